// Project run and solution output: overrides, defaults and validation,
// the choice of the optimizer, and the writing of the XML, PDF and HTML
// outputs the option flags ask for.
#pragma once

#include <cstddef>

#include "project/Project.h"

// Runs one filled project and writes its outputs. 1 when the optimizer
// answered 0 (missing parts included) or the labels were printed, and every
// output asked for was written; 0 for no project, an invalid project, a
// failed optimization or an output that could not be written (the outputs
// are written in every case but the first).
int RunProject(CurProject* project);
// The longest time limit a project may set (a day, in seconds): a larger
// one, infinity included, is used as this with a message; a time limit
// that is not a number counts as none set.
constexpr double VO_MAX_TIME_LIMIT = 86400;
void LimitTimeLimit(VoSettings* settings);
// The validation of RunProject on its own: 1 with Status 0 for a valid
// project, else 0 with the failing status code in Status. Prints nothing.
int ValidateProject(CurProject* project);
// Takes off the margins that were added to the entries when they were
// stored (recorded per entry); 1, or 0 for no project.
int UndoMargins(CurProject* project);
// Undoes the margins, settles the output name and writes the outputs of the
// option flags; 1 when every output asked for was written, 0 for no project
// or when one could not be written.
int WriteSolution(CurProject* project);
// One HTML page (UseHtmlPreview off) or the preview page (on); 1 when written.
int WriteHtml(CurProject* project);

// Settles OutputName from the project's file name and OutputDir (a trailing
// separator is removed from OutputDir in the record). False when the project
// has no file name.
bool SettleOutputName(CurProject* project);
// Replaces the part of name from the last '.' of its last path component
// with ext (appends it when there is none). False, name unchanged, when the
// result does not fit in size.
bool ReplaceExtension(char* name, size_t size, const char* ext);
// The XML solution file name for an output name: the extension replaced by
// ".xml", or "-solution.xml" in place of the extension when the output name
// is itself an XML file, so the project file read is never overwritten.
bool XmlSolutionName(const char* outputName, char* out, size_t size);
