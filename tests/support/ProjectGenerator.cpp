#include "ProjectGenerator.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

namespace {

// Uniform integer in [lo, hi] straight from the engine, so every standard
// library draws the same sequence.
int Draw(std::mt19937& rng, int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
}

const double PANELS[][2] = {{2800, 2070}, {2440, 1220}, {3050, 1830}, {2070, 2800}};
const double BARS[] = {6000, 4000, 5800};

}  // namespace

void GenerateProject(CurProject* p, const GeneratedProjectSpec& spec) {
    ClearProject(p);
    p->OptMode = VO_MODE_CUT;
    p->OptType = VO_OPT_STRIPE;
    p->Settings.SawLimits.SawWidth = spec.SawWidth;
    p->Settings.MaxCutDepth = spec.MaxCutDepth;
    p->Settings.FirstCutDirectionAngle = spec.FirstCutDirectionAngle;
    std::mt19937 rng(spec.Seed);
    char material[16];
    for (int m = 0; m < spec.Materials; m++)
        for (int t = 0; t < spec.Thicknesses; t++)
            for (int s = 0; s < spec.BaseSizes; s++) {
                std::snprintf(material, sizeof material, "M%d", m);
                int count = spec.LimitedStock ? Draw(rng, 1, 4) : 0;
                double zl = 16 + 3 * t;
                if (spec.Bars)
                    AddBasePartValues(p, count, BARS[s % 3], 0, zl, material);
                else
                    AddBasePartValues(p, count, PANELS[s % 4][0], PANELS[s % 4][1], zl, material);
            }
    for (int i = 0; i < spec.PartTypes; i++) {
        VoPart q{};
        std::snprintf(material, sizeof material, "M%d", Draw(rng, 0, spec.Materials - 1));
        VO_COPY(q.Material, material);
        q.ZL = 16 + 3 * Draw(rng, 0, spec.Thicknesses - 1);
        q.Count = Draw(rng, 1, spec.MaxCount);
        q.Turnable = Draw(rng, 0, 99) < spec.TurnablePercent;
        if (spec.Bars) {
            q.XL = Draw(rng, 20, 2500);
            q.YL = 0;
        } else if (spec.SizePool > 0) {
            // Sizes repeat (also turned), so that equal parts are merged.
            std::mt19937 pool(spec.Seed * 7919u + static_cast<unsigned>(Draw(rng, 0, spec.SizePool - 1)));
            q.XL = Draw(pool, 10, 120) * 10;
            q.YL = Draw(pool, 10, 80) * 10;
            if (Draw(rng, 0, 2) == 0) std::swap(q.XL, q.YL);
        } else {
            q.XL = Draw(rng, 10, 120) * 10;
            q.YL = Draw(rng, 10, 80) * 10;
        }
        if (spec.Oversize && i % 7 == 3) q.XL = 7000;
        std::snprintf(q.Info, sizeof q.Info, "P%d", i);
        AddPart(p, &q, false);
    }
}

bool FitsSomeBasePart(const CurProject* p, const VoPart& q) {
    for (unsigned b = 0; b < p->BasePartCount; b++) {
        const VoPart& s = p->BaseParts[b];
        if (std::floor(s.ZL) != std::floor(q.ZL) || std::string_view(s.Material) != q.Material) continue;
        if ((q.XL <= s.XL && q.YL <= s.YL) || (q.Turnable && q.YL <= s.XL && q.XL <= s.YL)) return true;
    }
    return false;
}

double OrderedPartArea(const CurProject* p) {
    double area = 0;
    for (unsigned i = 0; i < p->PartCount; i++) {
        const VoPart& q = p->Parts[i];
        if (FitsSomeBasePart(p, q)) area += q.Count * (q.YL <= 0 ? q.XL : q.XL * q.YL);
    }
    return area;
}
