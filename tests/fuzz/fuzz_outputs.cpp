// Decodes bytes into a small order with extreme sizes, margins and counts
// (cutting, bars, discs, pallets), runs it as the program does and writes
// every output (XML, PDF with labels, HTML page and preview with their
// pictures) into a scratch folder. A run that takes longer than a minute,
// an output of more than 64 MB, or a run that answers success without the
// outputs it was asked for is a finding and aborts. Memory is held by the
// fuzzer's own limit (-rss_limit_mb in scripts/test.sh).
#include <sys/stat.h>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "app/Globals.h"
#include "app/RunProject.h"
#include "platform/Output.h"
#include "platform/Platform.h"
#include "project/Project.h"

namespace {

const double kSizes[] = {0.01, 1, 3, 50, 333.3, 800, 1200, 1e4, 1e5, 1e6, 0, -1, NAN, 0.5};
const double kMargins[] = {0, 0, 0.5, 10, 1e5, -5};
const double kCounts[] = {1, 2, 7, 40, 25000};
const double kStockCounts[] = {0, 1, 3};

const std::string& ScratchDir() {
    static std::string dir = [] {
        char path[512];
        if (!PlatformMakeTempDir(PlatformTempDir(), "pellom-fuzz-outputs-", path, sizeof path)) std::abort();
        return std::string(path);
    }();
    return dir;
}

void ClearScratch() {
    std::vector<std::string> names;
    PlatformListDirectory(ScratchDir().c_str(), &names);
    for (const std::string& n : names) PlatformRemoveFile((ScratchDir() + "/" + n).c_str());
}

long FileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void BuildOrder(CurProject* p, FuzzReader& in) {
    static const int types[] = {VO_OPT_STRIPE, VO_OPT_BUB,          VO_OPT_BEST,    VO_OPT_BAR,
                                VO_OPT_CIRCLE, VO_OPT_HOMOGEN_RECT, VO_OPT_3D_FAST, VO_OPT_2D_MIXED_DISABLE_HOMOGEN};
    ClearProject(p);
    const int type = types[in.Next() % 8];
    const bool pallet =
        type == VO_OPT_HOMOGEN_RECT || type == VO_OPT_3D_FAST || type == VO_OPT_2D_MIXED_DISABLE_HOMOGEN;
    p->OptMode = pallet ? VO_MODE_PALLET : VO_MODE_CUT;
    p->OptType = type;
    p->Settings.TimeLimit = 1;
    if (in.Next() & 1) p->Settings.SawLimits.SawWidth = in.Pick(kMargins);
    std::snprintf(p->FileName, sizeof p->FileName, "%s/o.opt", ScratchDir().c_str());
    std::snprintf(p->ProjectName, sizeof p->ProjectName, "fuzz order");

    VoPart base{};
    base.XL = in.Pick(kSizes);
    base.YL = type == VO_OPT_BAR ? 0 : in.Pick(kSizes);
    base.ZL = pallet ? 100 : 19;
    base.Count = static_cast<int>(in.Pick(kStockCounts));
    base.MarginXL = in.Pick(kMargins);
    base.MarginYL = in.Pick(kMargins);
    if (pallet) {
        base.MaxHeight = base.ZL + in.Pick(kSizes);
        base.SheetHeight = in.Pick(kMargins);
    }
    AddBasePart(p, &base, true);

    const unsigned partTypes = 1 + in.Next() % 3;
    for (unsigned i = 0; i < partTypes; i++) {
        VoPart part{};
        part.XL = in.Pick(kSizes);
        part.YL = type == VO_OPT_BAR ? 0 : in.Pick(kSizes);
        part.ZL = pallet ? in.Pick(kSizes) : 19;
        part.Count = static_cast<int>(in.Pick(kCounts));
        part.MarginXL = in.Pick(kMargins);
        part.MarginYL = in.Pick(kMargins);
        part.Turnable = in.Next() & 1;
        if (type == VO_OPT_CIRCLE) part.Kind = VO_KIND_DISC;
        std::snprintf(part.Info, sizeof part.Info, "part %u", i + 1);
        AddPart(p, &part, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64) return 0;
    PrintFn = FuzzQuiet;
    UseStartViewer = false;
    UseXml = UsePdf = UseHtml = UseHtmlPreview = true;
    XmlSummaryOnly = false;
    LabelIndex = -1;
    FuzzReader in{data, size};
    CurProject p;
    BuildOrder(&p, in);
    const auto start = std::chrono::steady_clock::now();
    const int answer = RunProject(&p);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string base = ScratchDir() + "/o";
    if (seconds > 60) {
        std::fprintf(stderr, "fuzz_outputs: OptType %d took %.0f s\n", p.OptType, seconds);
        std::abort();
    }
    for (const char* ext : {".xml", ".pdf", ".html", ".pre"}) {
        const long bytes = FileSize(base + ext);
        if (answer == 1 && bytes < 0) {
            std::fprintf(stderr, "fuzz_outputs: OptType %d succeeded without %s\n", p.OptType, ext);
            std::abort();
        }
        if (bytes > 64L * 1024 * 1024) {
            std::fprintf(stderr, "fuzz_outputs: OptType %d wrote %ld bytes of %s\n", p.OptType, bytes, ext);
            std::abort();
        }
    }
    FreeProject(&p);
    ClearScratch();
    return 0;
}
