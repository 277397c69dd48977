// Decodes bytes into a small pallet project, runs it as the program does
// (no output files) and checks the solution: geometry and counts through the
// pallet checker, boxes neither counted twice nor lost, and a status a valid
// run can give. Any finding aborts.
//
// Sizes lie on a coarse grid with the edge values mixed in (a box as large
// as the footprint or larger, taller than the load height, without height,
// equal box types). The exact layer search and the mixed loader get boxes
// of at least a quarter of the longest pallet side in every way they may
// stand, so that each search ends long before its time limit.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "PalletChecker.h"
#include "app/Globals.h"
#include "app/RunProject.h"
#include "platform/Output.h"
#include "project/Project.h"

namespace {

void Show(const CurProject& p, const std::string& what) {
    std::fprintf(stderr, "fuzz_pallets: OptType %d, %u pallet types, %u box types, Status %d: %s\n", p.OptType,
                 p.BasePartCount, p.PartCount, p.Status, what.c_str());
    std::fprintf(stderr, "  filters: layout %g, volume %g\n", p.Settings.FilterMinLayoutUsage,
                 p.Settings.FilterMinVolumeUsage);
    for (unsigned i = 0; i < p.BasePartCount; i++) {
        const VoPart& b = p.BaseParts[i];
        std::fprintf(stderr, "  pallet %u: %g x %g x %g MaxHeight %g Sheet %g Count %d Margins %g %g\n", i, b.XL, b.YL,
                     b.ZL, b.MaxHeight, b.SheetHeight, b.Count, b.MarginXL, b.MarginYL);
    }
    for (unsigned i = 0; i < p.PartCount; i++) {
        const VoPart& b = p.Parts[i];
        std::fprintf(stderr, "  box %u: %g x %g x %g Count %d Required %d T%d X%d Y%d\n", i, b.XL, b.YL, b.ZL, b.Count,
                     b.Required, b.Turnable, b.TurnableX, b.TurnableY);
    }
    std::fprintf(stderr, "  MissingPartCount %d, %u pallets, %u layers, %u boxes\n", p.MissingPartCount,
                 p.SolutionPalletCount, p.SolutionLayoutCount, p.SolutionPartCount);
}

[[noreturn]] void Fail(const CurProject& p, const std::string& what) {
    Show(p, what);
    std::abort();
}

double Grid(unsigned code, double step, unsigned steps) { return step * (1 + code % steps); }

// At least min, rounded up to the grid of 25.
double AtLeast(double value, double min) { return value >= min ? value : std::ceil(min / 25) * 25; }

void BuildProject(CurProject* p, FuzzReader& in) {
    static const int types[] = {VO_OPT_HOMOGEN_RECT, VO_OPT_HOMOGEN_RECT_EXACT, VO_OPT_3D_FAST, VO_OPT_3D_EXACT,
                                VO_OPT_2D_MIXED_DISABLE_HOMOGEN};
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    p->OptType = types[in.Pick(5)];
    p->Settings.TimeLimit = 1;
    const unsigned shape = in.Next();
    const unsigned palletTypes = 1 + (shape & 1);
    const unsigned boxTypes = 1 + (shape >> 1) % 6;
    const unsigned filters = in.Next();
    static const double layoutFilters[] = {20, 50, 80, 100};
    static const double volumeFilters[] = {10, 40, 75, 95};
    if (filters & 1) p->Settings.FilterMinLayoutUsage = layoutFilters[(filters >> 1) & 3];
    if (filters & 8) p->Settings.FilterMinVolumeUsage = volumeFilters[(filters >> 4) & 3];

    for (unsigned i = 0; i < palletTypes; i++) {
        static const double decks[] = {0, 0, 50, 150};
        static const double loads[] = {100, 300, 600, 1000, 1650, 0, -50, 250};
        static const double sheets[] = {0, 0, 5, 20};
        static const double margins[] = {0, 10, 25, 50};
        VoPart pallet{};
        pallet.XL = Grid(in.Next(), 100, 12);
        pallet.YL = Grid(in.Next(), 100, 12);
        pallet.ZL = decks[in.Pick(4)];
        const double load = loads[in.Pick(8)];
        pallet.MaxHeight = load < 0 ? 0 : pallet.ZL + load;
        pallet.SheetHeight = sheets[in.Pick(4)];
        pallet.Count = static_cast<int>(in.Pick(6)) - 2;  // 0 and below: unlimited
        const unsigned m = in.Next();
        if (m & 1) pallet.MarginXL = margins[(m >> 2) & 3];
        if (m & 2) pallet.MarginYL = margins[(m >> 4) & 3];
        AddBasePart(p, &pallet, true);
    }
    // Sizes relative to the first pallet type, as it is stored (margins in).
    const VoPart& first = p->BaseParts[0];
    const double footX = first.XL, footY = first.YL;
    const double load = first.MaxHeight - first.ZL;
    const bool exact = p->OptType == VO_OPT_HOMOGEN_RECT_EXACT || p->OptType == VO_OPT_3D_EXACT;
    // The exact layer search and the guillotine cutter of mixed layers get
    // few boxes per layer.
    double longest = 0;
    for (unsigned i = 0; i < p->BasePartCount; i++)
        longest = std::max({longest, p->BaseParts[i].XL, p->BaseParts[i].YL});
    const double minSide = exact || boxTypes > 1 ? longest / 4 : 0;

    VoPart box{};
    for (unsigned j = 0; j < boxTypes; j++) {
        const unsigned flags = in.Next();
        if (j == 0 || !(flags & 8)) {  // else an equal box type
            auto side = [&](unsigned code) {
                switch (code % 8) {
                    case 0:
                        return footX;
                    case 1:
                        return footY;
                    case 2:
                        return std::max(footX, footY) + 50;
                    default:
                        return Grid(code >> 3, 50, 16);
                }
            };
            box = VoPart{};
            box.XL = side(in.Next());
            box.YL = side(in.Next());
            const unsigned z = in.Next();
            switch (z % 8) {
                case 0:
                    box.ZL = 0;
                    break;
                case 1:
                    box.ZL = load > 0 ? load : 100;
                    break;
                case 2:
                    box.ZL = (load > 0 ? load : 0) + 50;
                    break;
                case 3:
                    box.ZL = j > 0 ? p->Parts[p->PartCount - 1].ZL : 100;
                    break;
                default:
                    box.ZL = Grid(z >> 3, 50, 10);
            }
            box.Turnable = flags & 1;
            box.TurnableX = (flags >> 1) & 1;
            box.TurnableY = (flags >> 2) & 1;
            if (minSide > 0) {
                box.XL = AtLeast(box.XL, minSide);
                box.YL = AtLeast(box.YL, minSide);
                if ((box.TurnableX || box.TurnableY) && box.ZL > 0) box.ZL = AtLeast(box.ZL, minSide);
            }
        }
        box.Count = 1 + static_cast<int>(in.Pick(60));
        AddPart(p, &box, true);
    }
    // Weights last, so that the inputs before them keep their meaning.
    for (unsigned i = 0; i < p->BasePartCount; i++) p->BaseParts[i].Weight = 5.0 * in.Pick(8);
    for (unsigned j = 0; j < p->PartCount; j++) {
        const unsigned w = in.Next();
        p->Parts[j].Weight = 0.5 * (w % 16);
        p->Parts[j].NettoWeight = p->Parts[j].Weight * 0.25 * ((w >> 4) % 5);
        if ((w >> 7) & 1) p->Parts[j].SheetHeight = 10;  // a box's own sheet
    }
}

// What the solution's pallets hold of each box type.
std::vector<long long> Produced(const CurProject& p) {
    std::vector<long long> produced(p.PartCount, 0);
    for (unsigned pi = 0; pi < p.SolutionPalletCount; pi++) {
        const VoSolutionPallet& pal = p.SolutionPallets[pi];
        for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++) {
            if (l < 0 || static_cast<unsigned>(l) >= p.SolutionLayoutCount) continue;
            const VoSolutionLayout& lay = p.SolutionLayouts[l];
            for (int k = lay.PartNo; k < lay.PartNo + lay.PartCount; k++) {
                if (k < 0 || static_cast<unsigned>(k) >= p.SolutionPartCount) continue;
                int type = p.SolutionParts[k].PartIndex;
                if (type >= 0 && static_cast<unsigned>(type) < p.PartCount)
                    produced[type] += static_cast<long long>(lay.LayoutCount) * pal.Count;
            }
        }
    }
    return produced;
}

void Check(const CurProject& p, int answer) {
    const int s = p.Status;
    if (s != VO_OPT_OK && s != VO_OPT_ERROR && s != VO_OPT_NO_SOLUTION) Fail(p, "status a valid run cannot give");
    if ((answer == 1) != (s == VO_OPT_OK)) Fail(p, "RunProject answered " + std::to_string(answer));
    if (s != VO_OPT_OK) return;
    std::vector<std::string> found = CheckPalletSolution(&p);
    if (!found.empty()) {
        std::string all;
        for (const std::string& f : found) all += "\n    " + f;
        Fail(p, "checker:" + all);
    }
    // Placed plus missing is what was ordered.
    std::vector<long long> produced = Produced(p);
    long long missing = 0;
    for (unsigned i = 0; i < p.PartCount; i++) {
        const VoPart& box = p.Parts[i];
        if (produced[i] > box.Count && p.PartCount > 1) Fail(p, "box type " + std::to_string(i) + " placed too often");
        missing += std::max<long long>(box.Count - std::min<long long>(produced[i], box.Count), 0);
    }
    if (p.MissingPartCount != missing)
        Fail(p, "MissingPartCount " + std::to_string(p.MissingPartCount) + ", the pallets leave " +
                    std::to_string(missing));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loaders write their traces to standard output; libFuzzer reports
    // on standard error. FUZZ_PALLETS_SHOW keeps the traces.
    if (std::getenv("FUZZ_PALLETS_SHOW") != nullptr) return 0;
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64) return 0;
    PrintFn = FuzzQuiet;
    UseXml = UsePdf = UseHtml = UseHtmlPreview = UseStartViewer = false;
    LabelIndex = -1;
    FuzzReader in{data, size};
    CurProject p;
    BuildProject(&p, in);
    int answer = RunProject(&p);
    // FUZZ_PALLETS_SHOW=1 describes every run (to look into an input).
    if (std::getenv("FUZZ_PALLETS_SHOW") != nullptr) Show(p, "run");
    Check(p, answer);
    FreeProject(&p);
    return 0;
}
