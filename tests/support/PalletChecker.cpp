#include "PalletChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

struct Checker {
    const CurProject* p;
    double tol;
    std::vector<std::string> out;

    void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[400];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        out.emplace_back(text);
    }

    bool Near(double a, double b) const {
        return std::fabs(a - b) <= tol * std::max({1.0, std::fabs(a), std::fabs(b)});
    }
    // a <= b within the tolerance.
    bool AtMost(double a, double b) const { return a <= b + tol * std::max({1.0, std::fabs(a), std::fabs(b)}); }
    // Open intervals [a0, a1) and [b0, b1) share more than the tolerance.
    bool Overlap(double a0, double a1, double b0, double b1) const {
        double slack = tol * std::max({1.0, std::fabs(a1), std::fabs(b1)});
        return a0 < b1 - slack && b0 < a1 - slack;
    }
};

// Size as written: the stored size without the margins it was given, plus
// both margins (the load may overhang the pallet by its margins).
double Footprint(double stored, double applied, double margin) { return stored - 2 * applied + 2 * margin; }

// The heights a box may stand with and the footprint each leaves.
struct Stand {
    double Height, A, B;
};

std::vector<Stand> Stands(const VoPart& box) {
    double xl = Footprint(box.XL, box.AppliedMarginXL, box.MarginXL);
    double yl = Footprint(box.YL, box.AppliedMarginYL, box.MarginYL);
    std::vector<Stand> s = {{box.ZL, xl, yl}};
    if (box.TurnableX) s.push_back({yl, xl, box.ZL});
    if (box.TurnableY) s.push_back({xl, box.ZL, yl});
    return s;
}

bool StandsAllowed(const Checker& c, const VoPart& box, const VoSolutionPart& s) {
    for (const Stand& st : Stands(box))
        if (c.Near(s.ZL, st.Height) &&
            ((c.Near(s.XL, st.A) && c.Near(s.YL, st.B)) || (c.Near(s.XL, st.B) && c.Near(s.YL, st.A))))
            return true;
    return false;
}

// Area of the part of rectangle (x, y, xl, yl) that boxes cover; the boxes
// of one layer do not overlap, so the sum of their intersections is it.
double CoveredArea(const CurProject* p, const VoSolutionLayout& l, double x, double y, double xl, double yl) {
    double area = 0;
    for (int k = l.PartNo; k < l.PartNo + l.PartCount; k++) {
        const VoSolutionPart& s = p->SolutionParts[k];
        double w = std::min(x + xl, s.X + s.XL) - std::max(x, s.X);
        double h = std::min(y + yl, s.Y + s.YL) - std::max(y, s.Y);
        if (w > 0 && h > 0) area += w * h;
    }
    return area;
}

// The extent of a layer's boxes.
struct Extent {
    double X0, Y0, X1, Y1;
};

Extent LayerExtent(const CurProject* p, const VoSolutionLayout& l) {
    Extent e{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int k = l.PartNo; k < l.PartNo + l.PartCount; k++) {
        const VoSolutionPart& s = p->SolutionParts[k];
        e.X0 = std::min(e.X0, s.X);
        e.Y0 = std::min(e.Y0, s.Y);
        e.X1 = std::max(e.X1, s.X + s.XL);
        e.Y1 = std::max(e.Y1, s.Y + s.YL);
    }
    return e;
}

// The bound rectangles of a layer against its boxes: outer is their extent,
// inner lies centred in it and is covered without a gap.
void CheckBounds(Checker& c, int index, const VoSolutionLayout& l) {
    if (l.PartCount <= 0) return;
    const Extent e = LayerExtent(c.p, l);
    if (!c.Near(l.OuterXL, e.X1 - e.X0) || !c.Near(l.OuterYL, e.Y1 - e.Y0))
        c.Fail("layer %d: outer rectangle %g x %g, its boxes span %g x %g", index, l.OuterXL, l.OuterYL, e.X1 - e.X0,
               e.Y1 - e.Y0);
    if (!c.AtMost(l.InnerXL, l.OuterXL) || !c.AtMost(l.InnerYL, l.OuterYL) || l.InnerXL < 0 || l.InnerYL < 0) {
        c.Fail("layer %d: inner rectangle %g x %g beyond the outer %g x %g", index, l.InnerXL, l.InnerYL, l.OuterXL,
               l.OuterYL);
        return;
    }
    const double cx = (e.X0 + e.X1) / 2, cy = (e.Y0 + e.Y1) / 2;
    const double area = l.InnerXL * l.InnerYL;
    const double covered = CoveredArea(c.p, l, cx - l.InnerXL / 2, cy - l.InnerYL / 2, l.InnerXL, l.InnerYL);
    if (!c.Near(covered, area))
        c.Fail("layer %d: inner rectangle %g x %g is covered only by %g of %g", index, l.InnerXL, l.InnerYL, covered,
               area);
}

// An upper layer that fits the lower one's inner rectangle must stand on
// its boxes: every upper box lies on boxes of the lower layer all over.
void CheckStanding(Checker& c, int lower, int upper) {
    const VoSolutionLayout& lo = c.p->SolutionLayouts[lower];
    const VoSolutionLayout& up = c.p->SolutionLayouts[upper];
    if (lo.PartCount <= 0 || up.PartCount <= 0) return;
    if (!c.AtMost(up.OuterXL, lo.InnerXL) || !c.AtMost(up.OuterYL, lo.InnerYL)) return;  // left unstable
    for (int k = up.PartNo; k < up.PartNo + up.PartCount; k++) {
        const VoSolutionPart& s = c.p->SolutionParts[k];
        double covered = CoveredArea(c.p, lo, s.X, s.Y, s.XL, s.YL);
        if (!c.Near(covered, s.XL * s.YL))
            c.Fail("layer %d: box %d at %g, %g stands on only %g of %g of layer %d", upper, k, s.X, s.Y, covered,
                   s.XL * s.YL, lower);
    }
}

// A three-dimensional pallet stands as loaded: every box lies on the deck
// or, over at least half of its base, on tops of boxes below it.
void CheckSettled(Checker& c, unsigned pallet, double deck, std::vector<const VoSolutionPart*> boxes) {
    auto top = [](const VoSolutionPart* s) { return s->Z + s->ZL; };
    std::sort(boxes.begin(), boxes.end(),
              [&top](const VoSolutionPart* a, const VoSolutionPart* b) { return top(a) < top(b); });
    for (const VoSolutionPart* s : boxes) {
        if (c.Near(s->Z, deck)) continue;
        const double slack = c.tol * std::max(1.0, std::fabs(s->Z));
        auto from = std::lower_bound(boxes.begin(), boxes.end(), s->Z - slack,
                                     [&top](const VoSolutionPart* b, double z) { return top(b) < z; });
        double held = 0;
        for (auto it = from; it != boxes.end() && top(*it) <= s->Z + slack; ++it) {
            const VoSolutionPart& b = **it;
            double w = std::min(s->X + s->XL, b.X + b.XL) - std::max(s->X, b.X);
            double h = std::min(s->Y + s->YL, b.Y + b.YL) - std::max(s->Y, b.Y);
            if (w > 0 && h > 0) held += w * h;
        }
        const double base = s->XL * s->YL;
        if (!c.AtMost(0.5 * base, held))
            c.Fail("pallet %u: box at %g, %g, %g rests on %g of its base of %g", pallet, s->X, s->Y, s->Z, held, base);
    }
}

bool LayoutRangeOk(const CurProject* p, const VoSolutionLayout& l) {
    return l.PartNo >= 0 && l.PartCount >= 0 &&
           static_cast<long long>(l.PartNo) + l.PartCount <= static_cast<long long>(p->SolutionPartCount);
}

// Boxes on one copy of a pallet record: its layers, each as often as used.
long long BoxesOf(const CurProject* p, const VoSolutionPallet& pal) {
    long long n = 0;
    for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++)
        if (l >= 0 && static_cast<unsigned>(l) < p->SolutionLayoutCount)
            n += static_cast<long long>(p->SolutionLayouts[l].PartCount) * p->SolutionLayouts[l].LayoutCount;
    return n;
}

// One box type, in layers or in three dimensions: full pallets and at most
// one rest pallet of Count 1 (one pallet for an order without a count), as
// many pallets as the order needs and the pallet type allows, no layer
// holding more boxes than the order, the missing boxes the rest, the
// project's totals the sums over the records.
void CheckOneTypeLoad(Checker& c) {
    const CurProject* p = c.p;
    const VoPart& box = p->Parts[0];
    const VoPart& type = p->BaseParts[0];
    const long long count = std::max(box.Count, 0);
    const long long stock = type.Count >= 1 && type.Count != VO_UNLIMITED_COUNT ? type.Count : -1;
    const double capacity = Footprint(type.XL, type.AppliedMarginXL, type.MarginXL) * (type.MaxHeight - type.ZL) *
                            Footprint(type.YL, type.AppliedMarginYL, type.MarginYL);
    long long pallets = 0, most = 0, rests = 0;
    double weight = 0, netto = 0, used = 0, volume = 0;
    for (unsigned q = 0; q < p->SolutionPalletCount; q++) {
        const VoSolutionPallet& pal = p->SolutionPallets[q];
        pallets += pal.Count;
        weight += pal.Count * pal.Weight;
        netto += pal.Count * pal.NettoWeight;
        used += pal.Count * pal.VolumePartArea;
        volume += pal.Count * capacity;
        most = std::max(most, BoxesOf(p, pal));
        for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++) {
            const VoSolutionLayout& lay = p->SolutionLayouts[l];
            if (count >= 1 && lay.PartCount > count)
                c.Fail("layer %d: %d boxes, more than the order of %lld", l, lay.PartCount, count);
        }
    }
    for (unsigned q = 0; q < p->SolutionPalletCount; q++) {
        const VoSolutionPallet& pal = p->SolutionPallets[q];
        if (BoxesOf(p, pal) == most) continue;
        if (pal.Count != 1) c.Fail("pallet %u: a rest pallet counted %d times", q, pal.Count);
        rests++;
    }
    if (rests > 1) c.Fail("%lld rest pallets", rests);
    if (p->SolutionPalletCount > 2) c.Fail("%u pallet records for one box type", p->SolutionPalletCount);
    if (count == 0 && (pallets != 1 || p->SolutionPalletCount != 1))
        c.Fail("an order without count loads %lld pallets", pallets);
    if (stock > 0 && pallets > stock) c.Fail("%lld pallets, the pallet type has %lld", pallets, stock);
    if (type.Required != pallets) c.Fail("pallet type: Required %d, %lld pallets", type.Required, pallets);
    const long long missing = count >= 1 ? count - box.Required : 0;
    if (p->MissingPartCount != std::max(missing, 0LL))
        c.Fail("MissingPartCount %d, %lld missing", p->MissingPartCount, std::max(missing, 0LL));
    if (missing > 0 && pallets != stock)
        c.Fail("%lld boxes missing with %lld pallets of %lld", missing, pallets, stock);
    if (!c.Near(p->TotalWeight, weight)) c.Fail("TotalWeight %g, the pallets weigh %g", p->TotalWeight, weight);
    if (!c.Near(p->TotalNettoWeight, netto))
        c.Fail("TotalNettoWeight %g, the pallets weigh %g", p->TotalNettoWeight, netto);
    if (!c.Near(p->UsedVolume, used)) c.Fail("UsedVolume %g, the pallets hold %g", p->UsedVolume, used);
    if (volume > 0 && !c.Near(p->VolumeUsage, used / volume * 100))
        c.Fail("project VolumeUsage %g, the pallets fill %g %%", p->VolumeUsage, used / volume * 100);
}

}  // namespace

std::vector<std::string> CheckPalletSolution(const CurProject* project, const PalletCheckOptions& options) {
    Checker c{project, options.Tolerance, {}};
    if (project == nullptr) {
        c.Fail("no project");
        return c.out;
    }
    const CurProject* p = project;
    // Several box types always go to the mixed loader, whose pallets are
    // layered whatever the algorithm code says.
    const bool threeD = (p->OptType == VO_OPT_3D_FAST || p->OptType == VO_OPT_3D_EXACT) && p->PartCount <= 1;
    if (p->SolutionPalletCount > 0 && p->SolutionPallets == nullptr) c.Fail("pallet count without pallets");
    if (p->SolutionLayoutCount > 0 && p->SolutionLayouts == nullptr) c.Fail("layout count without layouts");
    if (p->SolutionPartCount > 0 && p->SolutionParts == nullptr) c.Fail("box count without boxes");
    if (!c.out.empty()) return c.out;

    std::vector<long long> produced(p->PartCount, 0);
    std::vector<int> layerOwners(p->SolutionLayoutCount, 0), boxOwners(p->SolutionPartCount, 0);
    for (unsigned pi = 0; pi < p->SolutionPalletCount; pi++) {
        const VoSolutionPallet& pal = p->SolutionPallets[pi];
        if (pal.BasePartNo < 0 || static_cast<unsigned>(pal.BasePartNo) >= p->BasePartCount) {
            c.Fail("pallet %u: pallet type %d does not exist", pi, pal.BasePartNo);
            continue;
        }
        if (pal.LayoutNo < 0 || pal.LayoutCount < 1 ||
            static_cast<long long>(pal.LayoutNo) + pal.LayoutCount > static_cast<long long>(p->SolutionLayoutCount)) {
            c.Fail("pallet %u: layers %d..+%d outside the %u layouts", pi, pal.LayoutNo, pal.LayoutCount,
                   p->SolutionLayoutCount);
            continue;
        }
        if (pal.Count < 1) c.Fail("pallet %u: count %d", pi, pal.Count);
        const VoPart& type = p->BaseParts[pal.BasePartNo];
        const double footX = Footprint(type.XL, type.AppliedMarginXL, type.MarginXL);
        const double footY = Footprint(type.YL, type.AppliedMarginYL, type.MarginYL);
        const double sheet = type.SheetHeight > 0 ? type.SheetHeight : 0;
        double load = type.ZL, boxVolume = 0, weight = 0, netto = 0;
        std::vector<const VoSolutionPart*> all;
        for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++) {
            const VoSolutionLayout& lay = p->SolutionLayouts[l];
            if (!LayoutRangeOk(p, lay)) {
                c.Fail("layer %d: boxes %d..+%d outside the %u boxes", l, lay.PartNo, lay.PartCount,
                       p->SolutionPartCount);
                continue;
            }
            if (lay.LayoutCount < 1) c.Fail("layer %d: stacked %d times", l, lay.LayoutCount);
            if (lay.BasePartNo != pal.BasePartNo)
                c.Fail("layer %d: pallet type %d, its pallet's is %d", l, lay.BasePartNo, pal.BasePartNo);
            const long long uses = std::max(lay.LayoutCount, 0);
            load += static_cast<double>(uses) * lay.LayerHeight +
                    static_cast<double>(std::max<long long>(uses - 1, 0)) * sheet;
            if (l > pal.LayoutNo) load += sheet;
            for (int k = lay.PartNo; k < lay.PartNo + lay.PartCount; k++) {
                const VoSolutionPart& s = p->SolutionParts[k];
                all.push_back(&s);
                if (s.LayoutNo != l) c.Fail("box %d: layout number %d, it lies in layer %d", k, s.LayoutNo, l);
                if (s.Type != VO_SP_PART) c.Fail("box %d: type %d", k, s.Type);
                if (s.PartIndex < 0 || static_cast<unsigned>(s.PartIndex) >= p->PartCount) {
                    c.Fail("box %d: box type %d does not exist", k, s.PartIndex);
                    continue;
                }
                const VoPart& box = p->Parts[s.PartIndex];
                produced[s.PartIndex] += uses * static_cast<long long>(pal.Count);
                boxVolume += static_cast<double>(uses) * s.XL * s.YL * s.ZL;
                weight += static_cast<double>(uses) * box.Weight;
                netto += static_cast<double>(uses) * box.NettoWeight;
                if (!(s.XL > 0 && s.YL > 0) || !std::isfinite(s.X) || !std::isfinite(s.Y))
                    c.Fail("box %d: size %g x %g at %g, %g", k, s.XL, s.YL, s.X, s.Y);
                if (!c.AtMost(0, s.X) || !c.AtMost(0, s.Y) || !c.AtMost(s.X + s.XL, footX) ||
                    !c.AtMost(s.Y + s.YL, footY))
                    c.Fail("box %d: %g x %g at %g, %g leaves the footprint %g x %g", k, s.XL, s.YL, s.X, s.Y, footX,
                           footY);
                if (!StandsAllowed(c, box, s))
                    c.Fail("box %d: %g x %g x %g is no allowed way for box type %d (%g x %g x %g)", k, s.XL, s.YL, s.ZL,
                           s.PartIndex, box.XL, box.YL, box.ZL);
                if (threeD) {
                    if (!c.AtMost(type.ZL, s.Z) || !c.AtMost(s.Z + s.ZL, type.MaxHeight))
                        c.Fail("box %d: height %g..%g outside deck %g to MaxHeight %g", k, s.Z, s.Z + s.ZL, type.ZL,
                               type.MaxHeight);
                } else if (!c.Near(s.ZL, lay.LayerHeight) && s.ZL != 0) {
                    // (A box without height fills a layer of the load height.)
                    c.Fail("box %d: height %g in a layer of %g", k, s.ZL, lay.LayerHeight);
                }
            }
            if (!threeD) {
                for (int i = lay.PartNo; i < lay.PartNo + lay.PartCount; i++)
                    for (int j = i + 1; j < lay.PartNo + lay.PartCount; j++) {
                        const VoSolutionPart &a = p->SolutionParts[i], &b = p->SolutionParts[j];
                        if (c.Overlap(a.X, a.X + a.XL, b.X, b.X + b.XL) && c.Overlap(a.Y, a.Y + a.YL, b.Y, b.Y + b.YL))
                            c.Fail("layer %d: boxes %d and %d overlap", l, i, j);
                    }
            }
        }
        if (!threeD)
            for (int l = pal.LayoutNo; l < pal.LayoutNo + pal.LayoutCount; l++) {
                if (!LayoutRangeOk(p, p->SolutionLayouts[l])) continue;
                if (++layerOwners[l] > 1) c.Fail("layer %d: in more than one pallet", l);
                const VoSolutionLayout& lay = p->SolutionLayouts[l];
                for (int k = lay.PartNo; k < lay.PartNo + lay.PartCount; k++)
                    if (++boxOwners[k] > 1) c.Fail("box %d: in more than one layer", k);
                CheckBounds(c, l, lay);
                if (l > pal.LayoutNo && LayoutRangeOk(p, p->SolutionLayouts[l - 1])) CheckStanding(c, l - 1, l);
            }
        if (threeD) {
            CheckSettled(c, pi, type.ZL, all);
            std::sort(all.begin(), all.end(),
                      [](const VoSolutionPart* a, const VoSolutionPart* b) { return a->X < b->X; });
            for (size_t i = 0; i < all.size(); i++)
                for (size_t j = i + 1; j < all.size() && all[j]->X < all[i]->X + all[i]->XL; j++) {
                    const VoSolutionPart &a = *all[i], &b = *all[j];
                    if (c.Overlap(a.X, a.X + a.XL, b.X, b.X + b.XL) && c.Overlap(a.Y, a.Y + a.YL, b.Y, b.Y + b.YL) &&
                        c.Overlap(a.Z, a.Z + a.ZL, b.Z, b.Z + b.ZL))
                        c.Fail("boxes at %g, %g, %g and %g, %g, %g overlap in space", a.X, a.Y, a.Z, b.X, b.Y, b.Z);
                }
        } else if (!c.AtMost(load, type.MaxHeight)) {
            c.Fail("pallet %u: load height %g above MaxHeight %g", pi, load, type.MaxHeight);
        }
        const double volume = footX * (type.MaxHeight - type.ZL) * footY;
        const double usage = volume > 0 ? boxVolume / volume * 100 : 0;
        if (!c.Near(pal.VolumeUsage, usage))
            c.Fail("pallet %u: VolumeUsage %g, its boxes fill %g %%", pi, pal.VolumeUsage, usage);
        // VolumePartArea: the boxes of one pallet for one box type, of all
        // the record's pallets for mixed loads.
        const double partVolume = p->PartCount > 1 ? boxVolume * pal.Count : boxVolume;
        if (!c.Near(pal.VolumePartArea, partVolume))
            c.Fail("pallet %u: VolumePartArea %g, its boxes give %g", pi, pal.VolumePartArea, partVolume);
        if (!c.Near(pal.Weight, weight + type.Weight))
            c.Fail("pallet %u: Weight %g, its boxes give %g", pi, pal.Weight, weight + type.Weight);
        if (!c.Near(pal.NettoWeight, netto + type.NettoWeight))
            c.Fail("pallet %u: NettoWeight %g, its boxes give %g", pi, pal.NettoWeight, netto + type.NettoWeight);
    }
    // Every load writes the boxes it loads: what the pallets hold is the
    // type's Required, never more than its Count.
    for (unsigned i = 0; i < p->PartCount; i++) {
        const VoPart& box = p->Parts[i];
        if (box.Required < 0) c.Fail("box type %u: Required %d", i, box.Required);
        if (box.Count > 0 && box.Required > box.Count)
            c.Fail("box type %u: Required %d above its Count %d", i, box.Required, box.Count);
        if (box.Required != produced[i])
            c.Fail("box type %u: Required %d, the pallets hold %lld", i, box.Required, produced[i]);
    }
    if (p->PartCount == 1 && p->SolutionPalletCount > 0 && p->BasePartCount > 0) CheckOneTypeLoad(c);
    // Layered pallets: every layer and every box belongs to a pallet.
    if (!threeD && p->SolutionPalletCount > 0) {
        for (unsigned l = 0; l < p->SolutionLayoutCount; l++)
            if (layerOwners[l] == 0) c.Fail("layer %u: in no pallet", l);
        for (unsigned k = 0; k < p->SolutionPartCount; k++)
            if (boxOwners[k] == 0) c.Fail("box %u: in no layer", k);
    }
    return c.out;
}
