// The HTML outputs of a run: the solution page or its compact preview, and
// the fixed output set of a built-in test run.
#include <cstdio>

#include "platform/OutputFile.h"
#include "platform/Platform.h"
#include "project/AsciiExport.h"
#include "project/RunState.h"
#include "render/Labels.h"
#include "render/RenderOutputs.h"
#include "render/VoHTMLCanvas.h"
#include "render/VoPDFCanvas.h"

namespace {

constexpr int kPageWidth = 800;
constexpr int kPageHeight = 800;
constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 90;
constexpr int kTestPageHeight = 600;

// One page of the given picture size at path; OutputDir names the page
// afterwards. True when the page was written.
bool WritePage(CurProject* project, const char* path, bool preview, int width, int height) {
    if (project == nullptr || path == nullptr) return false;
    VoHTMLCanvas canvas(width, height);
    if (!SetCanvasOutputPath(&canvas, path)) {
        PrintFn("Output name too long for the HTML page: %s\n", path);
        NoteOutputFailure();
        return false;
    }
    canvas.Project = project;
    VO_COPY(project->OutputDir, path);
    if (preview)
        canvas.PrintPreview();
    else
        canvas.PrintSolution();
    canvas.Close();
    return canvas.PageWritten;
}

// "dir/name.ext" of a test output, or "name.ext" in the current directory
// when dir is empty. False when it does not fit: a cut name would name
// another file.
bool TestOutputPath(char* out, size_t outSize, const char* dir, const char* name, const char* ext) {
    int n = dir[0] ? std::snprintf(out, outSize, "%s%c%s%s", dir, VO_PATH_SEP, name, ext)
                   : std::snprintf(out, outSize, "%s%s", name, ext);
    if (n < 0 || static_cast<size_t>(n) >= outSize) {
        out[0] = 0;
        PrintFn("Test output name too long: %s %s\n", dir, name);
        return false;
    }
    return true;
}

}  // namespace

bool WriteHtmlOutput(CurProject* project, const char* path, bool preview) {
    return preview ? WritePage(project, path, true, kPreviewWidth, kPreviewHeight)
                   : WritePage(project, path, false, kPageWidth, kPageHeight);
}

void WriteTestOutput(CurProject* project, const char* name, bool openViewer, const char* dir) {
    if (project == nullptr) return;
    if (name == nullptr || name[0] == 0) {
        PrintFn("Test output without a name: nothing written\n");
        return;
    }
    if (dir == nullptr) dir = TestDir;
    char path[VO_TEXT_LEN];

    VoPDFCanvas pdf;
    pdf.Project = project;
    bool pdfWritten = false;
    if (TestOutputPath(path, sizeof(path), dir, name, ".pdf") && SetCanvasOutputPath(&pdf, path)) {
        VO_COPY(project->OutputDir, path);
        pdfWritten = pdf.PrintSolution() == 1;
        PrintLabels(&pdf, &project->LabelSettings, false, -1);
    }

    if (TestOutputPath(path, sizeof(path), dir, name, ".html"))
        WritePage(project, path, false, kPageWidth, kTestPageHeight);

    if (TestOutputPath(path, sizeof(path), dir, name, ".opt")) WriteAsciiProject(project, path);

    if (openViewer && pdfWritten) pdf.StartViewer();
}
