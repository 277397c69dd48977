// Equal-part compression before a cutting run, its undoing afterwards, and
// the solution figures with the missing-parts report.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "opt/VoOpt.h"
#include "platform/Output.h"
#include "project/RunState.h"

static int ClampCount(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Two parts are equal for cutting when thickness, margins and material agree
// and their sizes agree as they are (both turnable or both grain-bound, since
// the merged entry turns as the first one does), or turned when both may turn:
// a part bound to its grain is never handed out turned.
static bool EqualForCutting(const VoPart& a, const VoPart& b) {
    if (a.ZL != b.ZL || a.MarginXL != b.MarginXL || a.MarginYL != b.MarginYL) return false;
    if (std::strcmp(a.Material, b.Material) != 0) return false;
    const bool turnA = a.Turnable != 0, turnB = b.Turnable != 0;
    if (a.XL == b.XL && a.YL == b.YL) return turnA == turnB;
    return turnA && turnB && a.XL == b.YL && a.YL == b.XL;
}

void CompressParts(VoOpt* opt, CurProject* project) {
    if (project == nullptr) return;
    for (unsigned i = 0; i < project->PartCount; i++) {
        unsigned j = i + 1;
        while (j < project->PartCount) {
            VoPart& a = project->Parts[i];
            const VoPart& b = project->Parts[j];
            // A merge whose count would pass the integer range is left out.
            if (!EqualForCutting(a, b) || static_cast<long long>(a.Count) + b.Count > INT_MAX ||
                static_cast<long long>(a.RemainingCount) + b.RemainingCount > INT_MAX) {
                j++;
                continue;
            }
            if (UseVerbose)
                opt->Log("Equal part found: %g x %g x %g M='%s' I='%s'\n", b.XL, b.YL, b.ZL, b.Material, b.Info);
            VO_DYNAMIC_ARRAY_CHECK_SIZE(project->OrigParts, project->OrigPartCount, project->OrigPartSize, VoPart, 1);
            VoPart& copy = project->OrigParts[project->OrigPartCount++];
            copy = b;
            copy.OrigIndex = static_cast<int>(i);
            if (a.OrigIndex == 0) {
                a.OrigIndex = static_cast<int>(project->OrigPartCount);
                a.SavedCount = a.Count;
            }
            a.Count = ClampCount(static_cast<long long>(a.Count) + b.Count);
            a.RemainingCount = ClampCount(static_cast<long long>(a.RemainingCount) + b.RemainingCount);
            std::memmove(static_cast<void*>(&project->Parts[j]), &project->Parts[j + 1],
                         static_cast<size_t>(project->PartCount - j - 1) * sizeof(VoPart));
            project->PartCount--;
            std::memset(static_cast<void*>(&project->Parts[project->PartCount]), 0, sizeof(VoPart));
        }
    }
    if (UseVerbose && project->OrigPartCount > 0) {
        opt->Log("\nCompressed Parts=%d\n", static_cast<int>(project->OrigPartCount));
        for (unsigned l = 0; l < project->OrigPartCount; l++) {
            const VoPart& c = project->OrigParts[l];
            opt->Log("[%d] %d x (%g x %g x %g) '%s' '%s' orgindex=%d\n", static_cast<int>(l), c.Count, c.XL, c.YL, c.ZL,
                     c.Material, c.Info, c.OrigIndex);
        }
        opt->Log("\n");
        opt->Log("\nParts with compression \n");
        for (unsigned i = 0; i < project->PartCount; i++) {
            const VoPart& q = project->Parts[i];
            opt->Log("[%d] %d x (%g x %g x %g) '%s' '%s' ci=%d i=%d prod=%d \n", static_cast<int>(i), q.Count, q.XL,
                     q.YL, q.ZL, q.Material, q.Info, q.OrigIndex, static_cast<int>(i), q.Required);
        }
        opt->Log("\n");
    }
}

// Gives the layouts from `from` on consecutive numbers; their pieces follow.
// A layout inserted by a split shares the cuts of the one before it (also
// when that one was inserted by an earlier split), so those cuts keep the
// number of the first layout that holds them.
static void RenumberLayouts(CurProject* p, unsigned from) {
    for (unsigned i = from; i < p->SolutionLayoutCount; i++) {
        VoSolutionLayout& l = p->SolutionLayouts[i];
        l.No = i > 0 ? p->SolutionLayouts[i - 1].No + 1 : 0;
        for (int k = 0; k < l.PartCount; k++) {
            unsigned s = static_cast<unsigned>(l.PartNo + k);
            if (l.PartNo >= 0 && s < p->SolutionPartCount) p->SolutionParts[s].LayoutNo = static_cast<int>(i);
        }
        if (i > 0 && l.CutNo == p->SolutionLayouts[i - 1].CutNo && l.CutCount == p->SolutionLayouts[i - 1].CutCount)
            continue;
        for (int k = 0; k < l.CutCount; k++) {
            unsigned c = static_cast<unsigned>(l.CutNo + k);
            if (l.CutNo >= 0 && c < p->SolutionCutCount) p->SolutionCuts[c].LayoutNo = static_cast<int>(i);
        }
    }
}

static bool LayoutPartsValid(const CurProject* p, const VoSolutionLayout& l) {
    return l.PartNo >= 0 && l.PartCount >= 0 &&
           static_cast<long long>(l.PartNo) + l.PartCount <= static_cast<long long>(p->SolutionPartCount);
}

void DecompressParts(VoOpt* opt, CurProject* project) {
    if (project == nullptr) return;
    if (project->OrigPartCount == 0) {
        FreeAndClear(project->OrigParts);
        project->OrigPartCount = project->OrigPartSize = 0;
        return;
    }
    if (UseVerbose) {
        opt->Log("Parts \n");
        for (unsigned i = 0; i < project->PartCount; i++) {
            const VoPart& q = project->Parts[i];
            opt->Log("\t %d x (%g x %g x %g) '%s' '%s' ci=%d i=%d\n", q.Count, q.XL, q.YL, q.ZL, q.Material, q.Info,
                     q.OrigIndex, static_cast<int>(i));
        }
        opt->Log("\n");
        opt->Log("Decompressing %d Parts \n", static_cast<int>(project->OrigPartCount));
    }
    const unsigned n = project->PartCount;
    const unsigned copies = project->OrigPartCount;
    for (unsigned i = 0; i < n; i++)
        if (project->Parts[i].OrigIndex > 0) project->Parts[i].Required = 0;
    std::vector<int> left(copies);  // pieces each copy still has to receive
    for (unsigned l = 0; l < copies; l++) {
        VO_DYNAMIC_ARRAY_CHECK_SIZE(project->Parts, project->PartCount, project->PartSize, VoPart, 1);
        VoPart& q = project->Parts[project->PartCount];
        q = project->OrigParts[l];
        q.SortIndex = q.SortIndex2 = static_cast<int>(project->PartCount);
        q.Required = 0;
        q.OrigIndex = 0;
        left[l] = project->OrigParts[l].Count;
        project->PartCount++;
    }
    std::vector<bool> restored(n, false);

    for (unsigned li = 0; li < project->SolutionLayoutCount; li++) {
        if (!LayoutPartsValid(project, project->SolutionLayouts[li])) continue;
        int k = 0;
        while (k < project->SolutionLayouts[li].PartCount) {
            VoSolutionLayout& lay = project->SolutionLayouts[li];
            const unsigned s = static_cast<unsigned>(lay.PartNo + k);
            VoSolutionPart& piece = project->SolutionParts[s];
            k++;
            int pi = piece.PartIndex;
            if (piece.Type != VO_SP_PART || pi < 0 || static_cast<unsigned>(pi) >= n) continue;
            VoPart& part = project->Parts[pi];
            const int ci = part.OrigIndex;
            if (ci <= 0 || static_cast<unsigned>(ci) > copies) continue;
            if (UseVerbose) opt->Log("\tCompressedPartIndex %d found: ", ci - 1);
            const int owner = project->OrigParts[ci - 1].OrigIndex;
            int found = -1;
            for (unsigned l = static_cast<unsigned>(ci - 1); l < copies && project->OrigParts[l].OrigIndex == owner;
                 l++)
                if (left[l] >= 1) {
                    found = static_cast<int>(l);
                    break;
                }
            const int g = lay.LayoutCount;
            if (found < 0) {
                if (UseVerbose)
                    opt->Log("\tRestore Part[%d]: count=%d prod=%d Layout=%d LC=%d \n", pi, part.Count, part.Required,
                             static_cast<int>(li), g);
                part.Count = part.SavedCount;
                restored[pi] = true;
                if (part.Count < g && UseVerbose)
                    opt->Log("\tCurProject->SolutionLayouts[i].EqualLayoutCount %d > OldCount %d \n", g, part.Count);
                part.Required = ClampCount(static_cast<long long>(part.Required) + std::min(part.Count, g));
                continue;
            }
            const unsigned target = n + static_cast<unsigned>(found);
            VoPart& twin = project->Parts[target];
            // A twin with swapped sizes gets the piece turned.
            const bool swapped = twin.XL != part.XL || twin.YL != part.YL;
            const int o = left[found];
            if (o >= g) {
                if (UseVerbose)
                    opt->Log("\tSimple replace Layout[%d] SolutionPart[%d] CompressedPart[%d]=%d info='%s' ",
                             static_cast<int>(li), static_cast<int>(s), found, o, twin.Info);
                piece.PartIndex = static_cast<int>(target);
                if (swapped) piece.Turned = piece.Turned ? 0 : 1;
                twin.Required = ClampCount(static_cast<long long>(twin.Required) + g);
                left[found] -= g;
                continue;
            }
            if (UseVerbose) opt->Log("\tCopy Layout CompressedPart[%d]=%d layoutcount=%d \n", found, o, g);
            // Split: the layout keeps o cuts for this twin; an inserted copy of it
            // takes the other g - o with copies of its pieces and the same cuts.
            VoSolutionLayout copy = lay;
            lay.LayoutCount = o;
            copy.LayoutCount = g - o;
            const int source = copy.PartNo;
            copy.PartNo = static_cast<int>(project->SolutionPartCount);
            for (int c = 0; c < copy.PartCount; c++) {
                // The record is copied before the array grows (and moves).
                AppendSolutionPart(project, project->SolutionParts[source + c]);
            }
            VoSolutionPart& moved = project->SolutionParts[s];
            moved.PartIndex = static_cast<int>(target);
            if (swapped) moved.Turned = moved.Turned ? 0 : 1;
            twin.Required = ClampCount(static_cast<long long>(twin.Required) + o);
            left[found] = 0;
            VO_DYNAMIC_ARRAY_CHECK_SIZE(project->SolutionLayouts, project->SolutionLayoutCount,
                                        project->SolutionLayoutSize, VoSolutionLayout, 1);
            std::memmove(static_cast<void*>(&project->SolutionLayouts[li + 2]), &project->SolutionLayouts[li + 1],
                         static_cast<size_t>(project->SolutionLayoutCount - li - 1) * sizeof(VoSolutionLayout));
            project->SolutionLayouts[li + 1] = copy;
            project->SolutionLayoutCount++;
            RenumberLayouts(project, li + 1);
            if (UseVerbose)
                opt->Log("\tAdd Layout[%d] count=%d and Layout=%d count=%d \n", static_cast<int>(li), o,
                         static_cast<int>(li + 1), g - o);
            k = 0;  // walk the split layout again
        }
    }
    for (unsigned i = 0; i < n; i++) {
        VoPart& q = project->Parts[i];
        if (q.OrigIndex <= 0) continue;
        if (!restored[i]) q.Count = q.SavedCount;
        // The compression is undone: a later run may compress again.
        q.OrigIndex = 0;
    }
    FreeAndClear(project->OrigParts);
    project->OrigPartCount = project->OrigPartSize = 0;
}

static double RectArea(double xl, double yl) { return yl == 0 ? xl : xl * yl; }

static double DiscArea(double diameter) { return diameter * diameter * M_PI / 4; }

static double RoundUsage(double partArea, double baseArea) {
    return std::floor(partArea / baseArea * 10000 + 0.5) * 0.01;
}

void PrintMissingPartList(const CurProject* p) {
    if (p == nullptr || p->OptMode == VO_MODE_PALLET) return;
    bool any = false;
    for (unsigned i = 0; i < p->PartCount; i++) {
        const VoPart& q = p->Parts[i];
        if (q.Count == 0) continue;
        long long missing = static_cast<long long>(q.Count) - q.Required;
        if (missing <= 0) continue;
        if (!any) PrintFn("\nMissing Parts:");
        any = true;
        // The part's order line, as the documents show it.
        PrintFn("\npart[%d] %.2f x %.2f %s  --> Diff %lld ", EntryNumber(p->Parts, p->PartCount, i), q.XL, q.YL,
                q.Material, missing);
    }
    if (any) PrintFn("\n");
    if (UseVerbose && PrintFn)
        PrintFn("\n Missing total: %d parts, %.2f area \n", p->MissingPartCount, p->MissingPartArea);
}

int PrintMissingParts(VoOpt* opt) {
    CurProject* p = opt ? opt->Project : nullptr;
    if (p == nullptr) return 0;
    p->Usage = p->BasePartArea = p->PartArea = p->OffCutArea = p->RestArea = 0;
    p->HorCutLength = p->VertCutLength = p->CutLength = 0;
    for (unsigned i = 0; i < p->BasePartCount; i++) p->BaseParts[i].Required = 0;
    for (unsigned i = 0; i < p->PartCount; i++) p->Parts[i].Required = 0;
    std::vector<long long> baseUsed(p->BasePartCount, 0), produced(p->PartCount, 0);
    const bool discs = IsCircleCutting(p->OptType);

    for (unsigned li = 0; li < p->SolutionLayoutCount; li++) {
        VoSolutionLayout& lay = p->SolutionLayouts[li];
        const long long g = lay.LayoutCount;
        double baseArea = 0, partArea = 0, restArea = 0, offcutArea = 0;
        if (lay.BasePartNo >= 0 && static_cast<unsigned>(lay.BasePartNo) < p->BasePartCount) {
            const VoPart& b = p->BaseParts[lay.BasePartNo];
            baseUsed[lay.BasePartNo] += g;
            baseArea = RectArea(b.XL, b.YL);
        }
        if (LayoutPartsValid(p, lay)) {
            for (int k = 0; k < lay.PartCount; k++) {
                const VoSolutionPart& s = p->SolutionParts[lay.PartNo + k];
                if (s.PartIndex < 0) {
                    if (s.Type == VO_SP_OFFCUT)
                        offcutArea += RectArea(s.XL, s.YL);
                    else if (s.Type == VO_SP_REST)
                        restArea += RectArea(s.XL, s.YL);
                    continue;
                }
                if (discs)
                    partArea += DiscArea(s.XL);
                else
                    partArea += RectArea(s.XL, s.YL);
                if (static_cast<unsigned>(s.PartIndex) < p->PartCount) produced[s.PartIndex] += g;
            }
        }
        double hor = 0, vert = 0;
        if (lay.CutNo >= 0 && lay.CutCount > 0 &&
            static_cast<long long>(lay.CutNo) + lay.CutCount <= static_cast<long long>(p->SolutionCutCount)) {
            VoSolutionCut* first = p->SolutionCuts + lay.CutNo;
            std::sort(first, first + lay.CutCount, [](const VoSolutionCut& a, const VoSolutionCut& b) {
                if (a.Y != b.Y) return a.Y < b.Y;
                return a.X < b.X;
            });
            for (int k = 0; k < lay.CutCount; k++) (first[k].Horizontal ? hor : vert) += first[k].Length;
        }
        lay.HorCutLength = hor;
        lay.VertCutLength = vert;
        lay.CutLength = hor + vert;
        lay.Usage = baseArea > 0 ? RoundUsage(partArea, baseArea) : 0;
        lay.BasePartArea = baseArea;
        lay.PartArea = partArea;
        lay.RestArea = restArea;
        lay.OffCutArea = offcutArea;
        const double gd = static_cast<double>(g);
        p->BasePartArea += baseArea * gd;
        p->PartArea += partArea * gd;
        p->RestArea += restArea * gd;
        p->OffCutArea += offcutArea * gd;
        p->HorCutLength += hor * gd;
        p->VertCutLength += vert * gd;
    }
    for (unsigned i = 0; i < p->BasePartCount; i++) p->BaseParts[i].Required = ClampCount(baseUsed[i]);
    for (unsigned i = 0; i < p->PartCount; i++) p->Parts[i].Required = ClampCount(produced[i]);
    if (p->BasePartArea > 0) p->Usage = RoundUsage(p->PartArea, p->BasePartArea);
    p->CutLength = p->HorCutLength + p->VertCutLength;
    p->MissingPartCount = 0;
    p->MissingPartArea = 0;

    // Discs not produced are missing as other parts are, counted by the area
    // of their ordered diameter.
    if (p->OptMode != VO_MODE_PALLET) {
        long long missingTotal = 0;
        for (unsigned i = 0; i < p->PartCount; i++) {
            const VoPart& q = p->Parts[i];
            if (q.Count == 0) continue;
            long long missing = static_cast<long long>(q.Count) - produced[i];
            if (missing <= 0) continue;
            missingTotal += missing;
            const double area = discs ? DiscArea(LengthWithoutMargins(q)) : q.YL <= 0 ? q.XL : q.XL * q.YL;
            p->MissingPartArea += static_cast<double>(missing) * area;
        }
        p->MissingPartCount = ClampCount(missingTotal);
        if (!opt->QuietMissingParts) PrintMissingPartList(p);
    }
    if (p->OptMode != VO_MODE_PALLET && UseVerbose && PrintFn)
        PrintFn("Total: base:%.2f part:%.2f rest:%.2f offcut:%.2f \n\n", p->BasePartArea, p->PartArea, p->RestArea,
                p->OffCutArea);
    return 1;
}
