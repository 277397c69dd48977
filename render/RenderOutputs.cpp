// The PDF outputs of a run: the solution document with its label
// documents, and the labels of label-only mode.
#include "render/RenderOutputs.h"

#include "platform/OutputFile.h"
#include "project/RunState.h"
#include "project/Utils.h"
#include "render/Labels.h"
#include "render/VoPDFCanvas.h"

bool WritePdfOutputs(CurProject* project, const char* pdfPath, bool openViewer) {
    if (project == nullptr || pdfPath == nullptr) return false;
    VoPDFCanvas canvas;
    canvas.Project = project;
    if (!SetCanvasOutputPath(&canvas, pdfPath)) {
        PrintFn("Output name too long for the PDF document: %s\n", pdfPath);
        NoteOutputFailure();
        return false;
    }
    VO_COPY(project->OutputDir, pdfPath);
    unsigned failures = OutputFailureCount();
    bool written = canvas.PrintSolution() == 1;
    // A document that failed before it could be saved has not been reported yet.
    if (!written && OutputFailureCount() == failures) ReportOutputFailure("the PDF document", pdfPath);
    failures = OutputFailureCount();
    PrintLabels(&canvas, &project->LabelSettings, openViewer, -1);
    for (unsigned i = 0; i < project->PartCount; i++)
        PrintLabels(&canvas, &project->LabelSettings, false, static_cast<int>(i));
    // A label document that could not be written fails the step as well.
    bool labelsWritten = OutputFailureCount() == failures;
    if (!written) return false;
    PrintFn("PDF success: %s \n", pdfPath);
    if (openViewer) StartLocalViewer(pdfPath);
    return labelsWritten;
}

bool WriteLabelsOnly(CurProject* project, const char* baseName, int partNumber, bool openViewer) {
    if (project == nullptr || baseName == nullptr) return false;
    int partIndex = -1;
    if (partNumber > 0) {
        partIndex = FindPartByNumber(project, partNumber);
        if (partIndex < 0) {
            PrintFn("No label document: the project has no part #%d\n", partNumber);
            return false;
        }
    }
    VoPDFCanvas canvas;
    canvas.Project = project;
    if (!SetCanvasOutputPath(&canvas, baseName)) {
        PrintFn("Output name too long for the label document: %s\n", baseName);
        NoteOutputFailure();
        return false;
    }
    const VoLabelSettings& s = project->LabelSettings;
    if (!(s.LabelLength > 0 && s.LabelWidth > 0 && s.LabelCountX > 0 && s.LabelCountY > 0)) {
        PrintFn("No label document: the project has no label settings\n");
        return false;
    }
    if (partIndex < 0 && project->SolutionLayoutCount == 0) {
        // Label-only mode runs no optimizer, so there are no layouts whose
        // parts could be labelled.
        PrintFn(
            "No label document: -label 0 labels the parts of the layouts, and label mode computes no layouts; "
            "use -label N for the label of part N\n");
        return false;
    }
    if (partIndex >= 0 && project->PartCount == 0) {
        PrintFn("No label document: the project has no parts\n");
        return false;
    }
    return PrintLabels(&canvas, &s, openViewer, partIndex) == 1;
}
