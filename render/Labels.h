// The label printer: one sticker per produced part on label sheets of the
// project's label settings. It draws with libharu directly, borrowing the
// document, page and font fields of a PDF surface.
#pragma once

#include "render/VoPDFCanvas.h"

// Builds the label file name from the surface's OutputPath into out: the
// part up to the extension (the last '.' after the last path separator; the
// whole name when there is none), then "-label.pdf" (partIndex -1) or
// ".part<N>-label.pdf". False (out emptied) when it does not fit.
bool LabelFileName(const char* outputPath, int partIndex, char* out, size_t outSize);

// Writes the label document: every placed part of the solution (partIndex
// -1) or the one part given. 1 when a document was written; 0 when there
// was nothing to print, the settings were refused or saving failed.
int PrintLabels(VoPDFCanvas* canvas, const VoLabelSettings* settings, bool openViewer, int partIndex);

// Fills the borrowed document with label sheets; the number of labels drawn.
int PrintLabelPage(VoPDFCanvas* canvas, HPDF_Doc doc, const VoLabelSettings* settings, int partIndex);

// One label at (x, y) millimetres of the given length and width.
void PrintLabel(VoPDFCanvas* canvas, HPDF_Doc doc, HPDF_Page page, const VoPart* part,
                const VoSolutionPart* solutionPart, int solutionPartIndex, int repetition, double x, double y,
                double length, double width);

// One line in the page's current font at (x, y) points, shortened from its
// end until it fits maxWidth (when positive), centred in centreWidth when
// that is not 0. The width drawn; 0 for an empty text.
double DrawFittedText(VoPDFCanvas* canvas, HPDF_Page page, double x, double y, double centreWidth, const char* text,
                      double maxWidth);
