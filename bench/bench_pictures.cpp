// Google Benchmark of the isometric pallet picture: a three-dimensional load
// of 10,000 boxes drawn on the PDF and on the HTML surface (picture and
// document written to a scratch directory), for a plain grid of equal boxes
// and for staggered columns of two box heights, whose boxes start within each
// other's heights and make the painter switch boxes. The surface "order" is
// the base surface, which draws nothing: the painter's order alone.
//
//   pellom_bench_pictures [--benchmark_filter=grid/|staggered/|...]
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "SampleSolution.h"
#include "ScratchDir.h"
#include "render/PalletPictures.h"
#include "render/VoHTMLCanvas.h"
#include "render/VoPDFCanvas.h"

namespace {

// 20 x 20 columns of 25 boxes of 100 x 100: a grid of equal heights, or
// rows shifted by half a box with heights 100 and 150 by column.
void BuildLoad(CurProject* p, bool staggered) {
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    p->OptType = VO_OPT_3D_FAST;
    sample::Pallet(p, 2050, 2000, staggered ? 3750 : 2500, 0, 0);
    VoSolutionLayout* load = sample::Layout(p, 1, 90);
    for (int row = 0; row < 20; row++)
        for (int col = 0; col < 20; col++) {
            double height = staggered && col % 2 ? 150 : 100;
            double x = 100.0 * col + (staggered && row % 2 ? 50 : 0);
            for (int level = 0; level < 25; level++)
                sample::Box(p, load, x, 100.0 * row, height * level, 100, 100, height);
        }
}

enum Surface { kOrder, kPdf, kHtml };
const char* const kSurfaceNames[] = {"order", "pdf", "html"};

void Draw(benchmark::State& state, bool staggered, Surface surface) {
    CurProject p;
    BuildLoad(&p, staggered);
    ScratchDir scratch("pictures");
    for (auto _ : state) {
        VoCanvas base;
        VoPDFCanvas pdfCanvas;
        VoHTMLCanvas htmlCanvas(800, 800);
        VoCanvas& c = surface == kPdf    ? static_cast<VoCanvas&>(pdfCanvas)
                      : surface == kHtml ? static_cast<VoCanvas&>(htmlCanvas)
                                         : base;
        SetCanvasOutputPath(&c, scratch.Path(surface == kPdf ? "load.pdf" : "load.html").c_str());
        c.Project = &p;
        auto start = std::chrono::steady_clock::now();
        c.Open();
        PrintPallet3D(&c, p.SolutionParts, static_cast<int>(p.SolutionPartCount));
        c.Close();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["boxes"] = static_cast<double>(p.SolutionPartCount);
    FreeProject(&p);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (int staggered = 0; staggered < 2; staggered++)
        for (Surface surface : {kOrder, kPdf, kHtml})
            benchmark::RegisterBenchmark(
                (std::string(staggered ? "staggered/" : "grid/") + kSurfaceNames[surface]).c_str(), Draw,
                staggered != 0, surface)
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
