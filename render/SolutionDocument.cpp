// The report pages of the solution document, written once on the drawing
// surface. Their bodies follow with the bilingual text table; until then
// they write nothing.
#include "render/VoCanvas.h"

int VoCanvas::PrintSolution() { return Project != nullptr; }
int VoCanvas::PrintCustomer() { return Project != nullptr; }
int VoCanvas::PrintSettings(int) { return Project != nullptr; }
int VoCanvas::PrintLayouts(int, int) { return 1; }
int VoCanvas::PrintSummary(int) { return 1; }
int VoCanvas::PrintInput(int, int show, int) { return show != 0; }
int VoCanvas::PrintPartList(VoSolutionLayout*) { return 1; }
int VoCanvas::PrintPreview() { return Project != nullptr; }
int VoCanvas::PrintErrorPage() { return Project != nullptr && Project->Status != 0; }
