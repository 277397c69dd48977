// The HTML outputs of a run: the solution page or its compact preview, and
// the fixed output set of a built-in test run.
#include <cstdio>

#include "app/Globals.h"
#include "render/RenderOutputs.h"
#include "render/VoHTMLCanvas.h"

namespace {

constexpr int kPageWidth = 800;
constexpr int kPageHeight = 800;
constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 90;

// One page of the given picture size at path; OutputDir names the page
// afterwards. True when the page was written.
bool WritePage(CurProject* project, const char* path, bool preview, int width, int height) {
    if (project == nullptr || path == nullptr) return false;
    VoHTMLCanvas canvas(width, height);
    if (!SetCanvasOutputPath(&canvas, path)) {
        PrintFn("Output name too long for the HTML page: %s\n", path);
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

}  // namespace

bool WriteHtmlOutput(CurProject* project, const char* path, bool preview) {
    return preview ? WritePage(project, path, true, kPreviewWidth, kPreviewHeight)
                   : WritePage(project, path, false, kPageWidth, kPageHeight);
}
