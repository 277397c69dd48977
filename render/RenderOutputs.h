// Entry points the run driver uses to write the documents. Each makes its
// drawing surface on its own stack for one call.
#pragma once

#include "project/Project.h"

// The PDF step of the solution output: the solution document at pdfPath,
// then all labels into one document (viewer when openViewer), then one
// label document per part (no viewer); prints "PDF success: %s \n" and opens
// the viewer when openViewer. Sets OutputDir to pdfPath. False when the solution
// document or a label document could not be written (each failure is reported).
bool WritePdfOutputs(CurProject* project, const char* pdfPath, bool openViewer);
// Label-only mode: the label of the part whose number is partNumber (0 or
// less: all placed parts) into a document named after baseName. False when
// no label document was written.
bool WriteLabelsOnly(CurProject* project, const char* baseName, int partNumber, bool openViewer);
// One HTML page (preview false, 800 x 800) or the compact preview (120 x 90)
// at path. Sets OutputDir to path. False when the page could not be written.
bool WriteHtmlOutput(CurProject* project, const char* path, bool preview);
// The fixed output set of a test run: "%s/%s.pdf", "%s/%s.html" (800 x 600)
// and "%s/%s.opt" in dir (TestDir when dir is null).
void WriteTestOutput(CurProject* project, const char* name, bool openViewer, const char* dir);
