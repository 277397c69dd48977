#include "opt/PalletSolution.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Memory.h"

long long FitCount(double length, double size) {
    if (!(size > 0) || !std::isfinite(size) || !(length > 0)) return 0;
    if (!std::isfinite(length)) return VO_MAX_PALLET_BOXES + 1;
    double q = length / size;
    if (!(q < static_cast<double>(VO_MAX_PALLET_BOXES + 1))) return VO_MAX_PALLET_BOXES + 1;
    return static_cast<long long>(std::floor(q * (1 + 1e-9)));
}

// The block (columns, rows) that holds at least count of an n x m raster with
// the fewest spare places.
static void ReduceBlock(long long n, long long m, long long count, long long* cols, long long* rows) {
    long long a = n, b = m;
    do {
        if (b < a) {
            if (b > 1 && count == (b - 1) * a) {
                *cols = a;
                *rows = b - 1;
                return;
            }
            a -= 1;
        } else {
            if (a > 1 && count == (a - 1) * b) {
                *cols = a - 1;
                *rows = b;
                return;
            }
            b -= 1;
        }
    } while (count < a * b);
    if (a * b == count) {
        *cols = a;
        *rows = b;
        return;
    }
    long long ca = a + 1, cb = b;
    if (ca > n) {
        ca = n;
        cb = m;
    }
    if (b + 1 <= m && a * (b + 1) >= count && a * (b + 1) - count < ca * cb - count) {
        ca = a;
        cb = b + 1;
    }
    *cols = ca;
    *rows = cb;
}

// Next position of a row or column: spread evenly (mode 2), the second half
// pushed to the far edge (mode 1), or packed.
static double NextPosition(int mode, double pos, double start, double extent, double size, long long steps,
                           long long j) {
    if (mode == 2 && steps > 1)
        return start + static_cast<double>(j) * (extent - size) / static_cast<double>(steps - 1);
    if (mode == 1) {
        if (j < steps / 2) return pos + size;
        return start + extent - static_cast<double>(steps - j) * size;
    }
    return pos + size;
}

void SetBlockFigures(VoSolutionLayout* layout, const VoPart* rect, double blockXL, double blockYL) {
    if (layout == nullptr || rect == nullptr) return;
    // Free margins in single precision, as the balance was always compared.
    float dx = static_cast<float>((rect->XL - blockXL) / 2);
    float dy = static_cast<float>((rect->YL - blockYL) / 2);
    if (0 < dx && dx < dy)
        layout->PatternBalance = dy / dx;
    else if (0 < dy && dy < dx)
        layout->PatternBalance = dx / dy;
    else
        layout->PatternBalance = 10000.0;
    layout->BlockXL = blockXL;
    layout->BlockYL = blockYL;
    layout->BlockArea = blockXL * blockYL;
}

int CalcHomogenPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    if (rect == nullptr || part == nullptr) return 0;
    long long n = FitCount(rect->XL, part->XL), m = FitCount(rect->YL, part->YL);
    // A block beyond the limit is refused: no pattern.
    if (n > VO_MAX_PALLET_BOXES || m > VO_MAX_PALLET_BOXES || n * m > VO_MAX_PALLET_BOXES) n = m = 0;
    long long cols = n, rows = m, count = n * m;
    long long wanted = part->Count;
    if (wanted > 0 && wanted < count) {
        ReduceBlock(n, m, wanted, &cols, &rows);
        count = wanted;
    }
    if (layout != nullptr) {
        layout->PatternKind = 1;
        SetBlockFigures(layout, rect, static_cast<double>(cols) * part->XL, static_cast<double>(rows) * part->YL);
        layout->PartCount = static_cast<int>(count);
    }
    if (opt != nullptr && !opt->CountOnly && count > 0) {
        const int mode = opt->PlacementMode;
        long long placed = 0;
        double x = rect->X;
        for (long long i = 0; i < cols && placed < count; i++) {
            double y = rect->Y;
            for (long long j = 0; j < rows && placed < count; j++) {
                part->X = x;
                part->Y = y;
                AddHomogenPart(opt, part);
                placed++;
                y = NextPosition(mode, y, rect->Y, rect->YL, part->YL, rows, j + 1);
            }
            x = NextPosition(mode, x, rect->X, rect->XL, part->XL, cols, i + 1);
        }
    }
    return static_cast<int>(count);
}

int CalcHomogenPatternTurned(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout) {
    if (part == nullptr) return CalcHomogenPattern(opt, rect, nullptr, layout);
    TurnPart(part);
    int count = CalcHomogenPattern(opt, rect, part, layout);
    TurnPart(part);
    return count;
}

void AddHomogenPart(VoOpt* opt, VoPart* part) {
    if (opt == nullptr || part == nullptr || opt->Project == nullptr) return;
    CurProject* p = opt->Project;
    unsigned index;
    int partIndex = 0;
    if (opt->UseSlot) {
        if (opt->SlotIndex < 0) return;
        index = static_cast<unsigned>(opt->SlotIndex++);
        partIndex = part->SortIndex2;
        while (p->SolutionParts == nullptr || index + 1 >= p->SolutionPartSize)
            VO_DYNAMIC_ARRAY_CHECK_SIZE_STEP(p->SolutionParts, std::max(index, p->SolutionPartCount),
                                             p->SolutionPartSize, VoSolutionPart, 50);
        if (index >= p->SolutionPartCount) p->SolutionPartCount = index + 1;
    } else {
        VO_DYNAMIC_ARRAY_CHECK_SIZE_STEP(p->SolutionParts, p->SolutionPartCount, p->SolutionPartSize, VoSolutionPart,
                                         50);
        index = p->SolutionPartCount++;
    }
    VoSolutionPart& s = p->SolutionParts[index];
    s = VoSolutionPart{};
    s.X = part->X;
    s.Y = part->Y;
    s.XL = part->XL;
    s.YL = part->YL;
    s.ZL = part->ZL;
    s.Turned = part->Turned ? 1 : 0;
    s.PartIndex = partIndex;
    s.LayoutNo = p->SolutionLayoutCount > 0 ? static_cast<int>(p->SolutionLayoutCount) - 1 : 0;
    s.Type = VO_SP_PART;
}

int WritePalletSolution(VoOpt* opt, CurProject* project, int partsPerPallet, int layers) {
    (void)opt;
    const int a = partsPerPallet;
    if (a < 1 || project == nullptr || project->BasePartCount == 0 || project->PartCount == 0) return 1;
    VoPart& pallet = project->BaseParts[0];
    VoPart& part = project->Parts[0];
    // XL and YL of the pallet already hold the overhang margins.
    double load = pallet.MaxHeight - pallet.ZL;
    double volume = pallet.XL * load * pallet.YL;
    double partVolume = IsCircleCutting(project->OptType) ? a * part.XL * part.XL * M_PI / 4 * part.ZL
                                                          : a * part.XL * part.YL * part.ZL;
    double usage = volume > 0 && std::isfinite(volume) && std::isfinite(partVolume) ? partVolume / volume * 100 : 0;
    project->Usage = usage;

    long long count = part.Count > 0 ? part.Count : 0;
    long long pallets = count >= 1 ? (count + a - 1) / a : 1;
    long long stock = pallet.Count >= 1 ? pallet.Count : VO_UNLIMITED_COUNT;
    if (pallets > stock) pallets = stock;
    long long loaded = pallets * a;
    long long required = count >= 1 ? std::min(count, loaded) : a;
    part.Required = static_cast<int>(std::min<long long>(required, std::numeric_limits<int>::max()));
    pallet.Required = static_cast<int>(pallets);
    long long missing = count - required;
    if (missing < 0) missing = 0;
    project->MissingPartCount = static_cast<int>(missing);
    double pieceArea = IsCircleCutting(project->OptType) ? part.XL * part.XL * M_PI / 4 : part.XL * part.YL;
    project->MissingPartArea = static_cast<double>(missing) * pieceArea;

    if (project->SolutionPallets == nullptr || project->SolutionPalletSize == 0) {
        project->SolutionPallets = VoCallocArray<VoSolutionPallet>(1);
        project->SolutionPalletSize = 1;
    }
    project->SolutionPalletCount = 1;
    VoSolutionPallet& rec = project->SolutionPallets[0];
    rec = VoSolutionPallet{};
    rec.No = 0;
    rec.BasePartNo = 0;
    rec.Count = static_cast<int>(pallets);
    rec.LayoutNo = 0;
    rec.LayoutCount = layers;
    rec.VolumePartArea = partVolume;
    rec.VolumeUsage = usage;
    rec.Weight = a * part.Weight + pallet.Weight;
    rec.NettoWeight = a * part.NettoWeight + pallet.NettoWeight;

    const double n = static_cast<double>(pallets);
    project->VolumeUsage = usage;
    project->PalletVolume = n * volume;
    project->UsedVolume = n * partVolume;
    project->TotalWeight = n * rec.Weight;
    project->TotalNettoWeight = n * rec.NettoWeight;
    return static_cast<int>(pallets);
}

void WriteHomogenPallets(CurProject* project, const VoPalletRun* runs, int count, long long ordered) {
    if (project == nullptr || project->BasePartCount == 0 || project->PartCount == 0) return;
    VoPart& pallet = project->BaseParts[0];
    VoPart& part = project->Parts[0];
    const double volume = pallet.XL * (pallet.MaxHeight - pallet.ZL) * pallet.YL;
    const double boxVolume = part.XL * part.YL * part.ZL;
    VoReserve(project->SolutionPallets, &project->SolutionPalletSize, static_cast<unsigned>(std::max(count, 1)));
    project->SolutionPalletCount = 0;
    project->PalletVolume = project->UsedVolume = project->TotalWeight = project->TotalNettoWeight = 0;
    long long loaded = 0, pallets = 0;
    for (int i = 0; i < count; i++) {
        const VoPalletRun& run = runs[i];
        VoSolutionPallet& rec = project->SolutionPallets[project->SolutionPalletCount++];
        rec = VoSolutionPallet{};
        rec.No = i;
        rec.BasePartNo = 0;
        rec.Count = run.Count;
        rec.LayoutNo = run.LayoutNo;
        rec.LayoutCount = run.LayoutCount;
        const double boxes = static_cast<double>(run.Boxes);
        rec.VolumePartArea = boxes * boxVolume;
        rec.VolumeUsage = volume > 0 && std::isfinite(volume) ? rec.VolumePartArea / volume * 100 : 0;
        rec.Weight = boxes * part.Weight + pallet.Weight;
        rec.NettoWeight = boxes * part.NettoWeight + pallet.NettoWeight;
        const double n = run.Count;
        project->PalletVolume += n * volume;
        project->UsedVolume += n * rec.VolumePartArea;
        project->TotalWeight += n * rec.Weight;
        project->TotalNettoWeight += n * rec.NettoWeight;
        loaded += run.Count * run.Boxes;
        pallets += run.Count;
    }
    project->VolumeUsage = project->PalletVolume > 0 ? project->UsedVolume / project->PalletVolume * 100 : 0;
    project->Usage = project->VolumeUsage;
    part.Required = static_cast<int>(std::min<long long>(loaded, std::numeric_limits<int>::max()));
    pallet.Required = static_cast<int>(std::min<long long>(pallets, std::numeric_limits<int>::max()));
    const long long missing = ordered > loaded ? ordered - loaded : 0;
    project->MissingPartCount = static_cast<int>(std::min<long long>(missing, std::numeric_limits<int>::max()));
    project->MissingPartArea = static_cast<double>(missing) * part.XL * part.YL;
}

// True when the layout's parts lie inside the solution part array.
static bool LayoutRangeValid(const CurProject* p, const VoSolutionLayout& lay) {
    return lay.PartNo >= 0 && lay.PartCount > 0 && p->SolutionParts != nullptr &&
           static_cast<long long>(lay.PartNo) + lay.PartCount <= static_cast<long long>(p->SolutionPartCount);
}

CurProject* CenterLayers(CurProject* project) {
    if (project == nullptr || project->SolutionLayouts == nullptr) return project;
    for (unsigned i = 0; i < project->SolutionPalletCount && project->SolutionPallets != nullptr; i++) {
        const VoSolutionPallet& pal = project->SolutionPallets[i];
        if (pal.LayoutNo < 0 || pal.LayoutCount <= 0) continue;
        long long end =
            std::min<long long>(static_cast<long long>(pal.LayoutNo) + pal.LayoutCount, project->SolutionLayoutCount);
        for (long long l = pal.LayoutNo; l < end; l++) {
            const VoSolutionLayout& lay = project->SolutionLayouts[l];
            if (!LayoutRangeValid(project, lay)) continue;
            if (lay.BasePartNo < 0 || static_cast<unsigned>(lay.BasePartNo) >= project->BasePartCount) continue;
            const VoPart& base = project->BaseParts[lay.BasePartNo];
            VoSolutionPart* parts = project->SolutionParts + lay.PartNo;
            double minX = parts[0].X, minY = parts[0].Y, maxX = 0, maxY = 0;
            for (int k = 0; k < lay.PartCount; k++) {
                minX = std::min(minX, parts[k].X);
                minY = std::min(minY, parts[k].Y);
                maxX = std::max(maxX, parts[k].X + parts[k].XL);
                maxY = std::max(maxY, parts[k].Y + parts[k].YL);
            }
            double dx = base.XL / 2 - minX - (maxX - minX) / 2;
            double dy = base.YL / 2 - minY - (maxY - minY) / 2;
            for (int k = 0; k < lay.PartCount; k++) {
                parts[k].X += dx;
                parts[k].Y += dy;
            }
        }
    }
    return project;
}

void SetLayoutAreas(CurProject* project, VoSolutionLayout* layout) {
    if (project == nullptr || layout == nullptr) return;
    double base = 0, parts = 0;
    if (layout->BasePartNo >= 0 && static_cast<unsigned>(layout->BasePartNo) < project->BasePartCount)
        base = project->BaseParts[layout->BasePartNo].XL * project->BaseParts[layout->BasePartNo].YL;
    if (LayoutRangeValid(project, *layout))
        for (int k = 0; k < layout->PartCount; k++) {
            const VoSolutionPart& s = project->SolutionParts[layout->PartNo + k];
            parts += s.XL * s.YL;
        }
    layout->BasePartArea = base;
    layout->PartArea = parts;
    layout->Usage = base > 0 ? std::floor(parts / base * 10000 + 0.5) * 0.01 : 0;
}
