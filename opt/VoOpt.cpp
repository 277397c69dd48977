#include "opt/VoOpt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Memory.h"
#include "project/RunState.h"

VoOpt::VoOpt() = default;

VoOpt::~VoOpt() { FreeGroupTable(); }

bool VoOpt::CheckAbort() { return false; }

void VoOpt::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogToConsole(format, args);
    va_end(args);
}

int VoOpt::Optimize(CurProject* project) {
    if (project) Project = project;
    return VO_OPT_OK;
}

void VoOpt::FreeGroupTable() { std::vector<VoOptGroup>().swap(GroupTable); }

void LogToConsole(const char* format, va_list args) { VoPrintV(format, args); }

void LogToConsoleAndFile(const char* format, va_list args) {
    if (!CreateLogFile || LogFileName[0] == 0) {
        VoPrintV(format, args);
        return;
    }
    va_list copy;
    va_copy(copy, args);
    VoPrintV(format, args);
    if (FILE* f = std::fopen(LogFileName, "a")) {
        std::vfprintf(f, format, copy);
        std::fclose(f);
    }
    va_end(copy);
}

double ThicknessKey(double zl) { return std::floor(zl); }

bool SameMaterialThickness(const VoPart* a, const VoPart* b) {
    return ThicknessKey(a->ZL) == ThicknessKey(b->ZL) && std::strcmp(a->Material, b->Material) == 0;
}

bool MaterialThicknessLess(const VoPart& a, const VoPart& b) {
    int m = std::strcmp(a.Material, b.Material);
    if (m != 0) return m < 0;
    double ka = ThicknessKey(a.ZL), kb = ThicknessKey(b.ZL);
    if (ka != kb) return ka < kb;
    if (a.XL != b.XL) return a.XL < b.XL;
    return a.YL < b.YL;
}

void PrintBaseParts(VoOpt* opt) {
    CurProject* p = opt->Project;
    if (!UseVerbose || p == nullptr) return;
    opt->Log("\nBaseParts\n");
    for (unsigned i = 0; i < p->BasePartCount; i++) {
        const VoPart& b = p->BaseParts[i];
        opt->Log("[%d] %d x (%g x %g x %g) ", static_cast<int>(i), b.Count, b.XL, b.YL, b.ZL);
        if (p->OptMode == VO_MODE_PALLET)
            opt->Log(" MaxHeight %g ", b.MaxHeight);
        else
            opt->Log(" '%s'", b.Material);
        opt->Log("\n");
    }
}

void PrintParts(VoOpt* opt) {
    CurProject* p = opt->Project;
    if (!UseVerbose || p == nullptr) return;
    opt->Log("Parts\n");
    for (unsigned i = 0; i < p->PartCount; i++) {
        const VoPart& q = p->Parts[i];
        opt->Log("[%d] %d x (%g x %g x %g) '%s' '%s'\n", static_cast<int>(i), q.Count, q.XL, q.YL, q.ZL, q.Material,
                 q.Info);
    }
}

void PrintSolutionParts(VoOpt* opt) {
    CurProject* p = opt->Project;
    if (p == nullptr) return;
    opt->Log("\n\nSolutionParts: \n");
    for (unsigned i = 0; i < p->SolutionPartCount; i++) {
        const VoSolutionPart& s = p->SolutionParts[i];
        if (s.Type == VO_SP_PART) opt->Log("\t size (%g x %g) index %d \n", s.XL, s.YL, s.PartIndex);
    }
}

int GroupBaseParts(VoOpt* opt) {
    CurProject* p = opt->Project;
    if (p == nullptr) return 0;
    if (p->OptMode == VO_MODE_CUT) {
        PrintBaseParts(opt);
        PrintParts(opt);
    }
    opt->FreeGroupTable();
    opt->GroupTable.assign(p->BasePartCount, VoOptGroup{});
    if (p->BasePartCount) std::stable_sort(p->BaseParts, p->BaseParts + p->BasePartCount, MaterialThicknessLess);
    PrintBaseParts(opt);
    if (p->PartCount) std::stable_sort(p->Parts, p->Parts + p->PartCount, MaterialThicknessLess);
    PrintParts(opt);
    for (unsigned i = 0; i < p->BasePartCount; i++) {
        VoOptGroup& g = opt->GroupTable[i];
        g.FirstPart = -1;
        g.PartCount = 0;
        for (unsigned j = 0; j < p->PartCount; j++) {
            if (!SameMaterialThickness(&p->BaseParts[i], &p->Parts[j])) continue;
            if (g.FirstPart < 0) g.FirstPart = static_cast<int>(j);
            g.PartCount++;
        }
    }
    for (unsigned i = 0; i < p->BasePartCount; i++)
        p->BaseParts[i].SortIndex = p->BaseParts[i].SortIndex2 = static_cast<int>(i);
    for (unsigned j = 0; j < p->PartCount; j++) p->Parts[j].SortIndex = p->Parts[j].SortIndex2 = static_cast<int>(j);
    return 1;
}

int RunOptimizer(VoOpt* opt, CurProject* project) {
    if (opt == nullptr || project == nullptr) return VO_OPT_NO_PROJECT;
    opt->Project = project;
    if (project->PartCount == 0) {
        opt->Log("There are no parts.\n");
        project->Status = VO_OPT_NO_PARTS;
        return VO_OPT_NO_PARTS;
    }
    if (project->BasePartCount == 0) {
        opt->Log("There are no baseparts.\n");
        project->Status = VO_OPT_NO_BASEPARTS;
        return VO_OPT_NO_BASEPARTS;
    }
    time_t start = std::time(nullptr);
    project->ElapsedTime = static_cast<int>(start);
    int status = VO_OPT_OK;
    bool merge = project->OptType != VO_OPT_NO_MERGE;
    if (project->OptType != VO_OPT_NONE) {
        if (merge) CompressParts(opt, project);
        if (!GroupBaseParts(opt)) {
            status = VO_OPT_ERROR;
        } else {
            // Groups of base parts without any part of their material and
            // thickness are skipped: they neither cut nor decide the status.
            bool anyGroup = false;
            unsigned c = 0;
            while (c < project->BasePartCount) {
                unsigned end = c + 1;
                while (end < project->BasePartCount &&
                       SameMaterialThickness(&project->BaseParts[c], &project->BaseParts[end]))
                    end++;
                const VoOptGroup& g = opt->GroupTable[end - 1];
                if (g.PartCount > 0) {
                    opt->GroupSize = static_cast<int>(end - c);
                    opt->CurBasePart = &project->BaseParts[c];
                    opt->CurParts = &project->Parts[g.FirstPart < 0 ? 0 : g.FirstPart];
                    opt->CurPartCount = g.PartCount;
                    status = opt->Optimize(nullptr);
                    anyGroup = true;
                }
                c = end;
            }
            if (!anyGroup) {
                opt->Log("There are no parts.\n");
                status = VO_OPT_NO_PARTS;
            }
        }
    }
    // With merged parts the first figures are of the merged entries; only
    // the list after they are given back names the parts as ordered.
    const bool quiet = opt->QuietMissingParts;
    if (merge) opt->QuietMissingParts = true;
    PrintMissingParts(opt);
    opt->QuietMissingParts = quiet;
    if (merge) {
        DecompressParts(opt, project);
        PrintMissingParts(opt);
    }
    project->ElapsedTime = static_cast<int>(std::time(nullptr) - start);
    project->Status = status;
    opt->FreeGroupTable();
    opt->CurBasePart = nullptr;
    opt->CurParts = nullptr;
    opt->CurPartCount = 0;
    opt->GroupSize = 0;
    return status;
}

// ---- Optimizer library utilities ----

void TurnPart(VoPart* part) {
    std::swap(part->XL, part->YL);
    std::swap(part->MarginXL, part->MarginYL);
    part->Turned = part->Turned ? 0 : 1;
}

int* SnapshotRemainingCounts(const VoPart* parts, int n, int* length) {
    if (n < 0) n = 0;
    int* counts = VoMallocArray<int>(static_cast<size_t>(n ? n : 1));
    for (int i = 0; i < n; i++) counts[i] = parts[i].RemainingCount;
    if (length) *length = n;
    return counts;
}

void RestoreRemainingCounts(VoPart* parts, const int* counts, int length) {
    for (int i = 0; i < length; i++) parts[i].RemainingCount = counts[i];
}

void SortInts(int* values, int n) {
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; i++)
            for (int j = i - gap; j >= 0 && values[j] > values[j + gap]; j -= gap)
                std::swap(values[j], values[j + gap]);
}

int FindInt(const int* values, int n, int value) {
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (values[mid] == value) return mid;
        if (values[mid] < value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

double RasterMaximum(double a, double b, double limit) {
    if (limit <= 0) return 0;
    if (a <= 0 && b <= 0) return 0;
    if (a <= 0) return std::floor(limit / b) * b;
    if (b <= 0) return std::floor(limit / a) * a;
    if (a < b) std::swap(a, b);  // step over the larger size: fewer rounds
    double best = 0;
    // Bounded rounds, so that tiny steps never stall a run.
    for (double i = 0; i * a <= limit && i < 1e6; i += 1) {
        double rest = limit - i * a;
        double v = i * a + std::floor(rest / b) * b;
        if (v > best) best = v;
        if (best == limit) break;
    }
    return best;
}

void SwapParts(VoPart* parts, int i, int j) { std::swap(parts[i], parts[j]); }

long long LayoutsUsed(const CurProject* project) {
    long long sum = 0;
    for (unsigned i = 0; i < project->SolutionLayoutCount; i++) sum += project->SolutionLayouts[i].LayoutCount;
    return sum;
}

void ClearSolution(CurProject* project) {
    FreeAndClear(project->SolutionCuts);
    project->SolutionCutCount = project->SolutionCutSize = 0;
    FreeAndClear(project->SolutionLayouts);
    project->SolutionLayoutCount = project->SolutionLayoutSize = 0;
    FreeAndClear(project->SolutionParts);
    project->SolutionPartCount = project->SolutionPartSize = 0;
    FreeAndClear(project->SolutionPallets);
    project->SolutionPalletCount = project->SolutionPalletSize = 0;
}

void NewSolutionLayout(VoOpt* opt) {
    CurProject* p = opt->Project;
    if (p == nullptr || p->SolutionLayouts != nullptr) return;
    p->SolutionLayouts = VoCallocArray<VoSolutionLayout>(1);
    p->SolutionLayoutSize = 1;
    p->SolutionLayoutCount = 0;
}
