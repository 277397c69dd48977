#include "project/Project.h"

#include <climits>
#include <cstdio>

#include "platform/Memory.h"
void* VoGrowArray(void* array, unsigned count, unsigned* capacity, size_t elemSize, unsigned needed,
                  unsigned step) {
    if (needed == 0) needed = 1;
    const unsigned long long end = static_cast<unsigned long long>(count) + needed;
    if (array != nullptr && *capacity != 0 && end < *capacity) return array;
    // At least step more than the count, one spare entry after the needed
    // ones, and at least half again the old capacity: appending n entries
    // one by one copies O(n) entries in all.
    unsigned oldCapacity = array != nullptr ? *capacity : 0;
    unsigned long long wanted = static_cast<unsigned long long>(count) + step;
    if (end + 1 > wanted) wanted = end + 1;
    unsigned long long geometric = oldCapacity + oldCapacity / 2ULL;
    if (geometric > wanted) wanted = geometric;
    if (wanted > UINT_MAX / 2) VoOutOfMemory();
    unsigned newCap = static_cast<unsigned>(wanted);
    void* grown = VoRealloc(array, static_cast<size_t>(newCap) * elemSize);
    if (oldCapacity < newCap)
        std::memset(static_cast<char*>(grown) + static_cast<size_t>(oldCapacity) * elemSize, 0,
                    static_cast<size_t>(newCap - oldCapacity) * elemSize);
    *capacity = newCap;
    return grown;
}

namespace {

// Appends a copy of the record; the copy is taken first because the record
// may lie in the array that moves while it grows.
template <typename T>
T* AppendRecord(T*& array, unsigned& count, unsigned& capacity, const T& record) {
    const T copy = record;
    VO_DYNAMIC_ARRAY_CHECK_SIZE(array, count, capacity, T, 1);
    T* stored = &array[count++];
    *stored = copy;
    return stored;
}

}  // namespace

VoSolutionPart* AppendSolutionPart(CurProject* p, const VoSolutionPart& part) {
    return AppendRecord(p->SolutionParts, p->SolutionPartCount, p->SolutionPartSize, part);
}

VoSolutionCut* AppendSolutionCut(CurProject* p, const VoSolutionCut& cut) {
    return AppendRecord(p->SolutionCuts, p->SolutionCutCount, p->SolutionCutSize, cut);
}

VoSolutionLayout* AppendSolutionLayout(CurProject* p, const VoSolutionLayout& layout) {
    return AppendRecord(p->SolutionLayouts, p->SolutionLayoutCount, p->SolutionLayoutSize, layout);
}

VoSolutionPallet* AppendSolutionPallet(CurProject* p, const VoSolutionPallet& pallet) {
    return AppendRecord(p->SolutionPallets, p->SolutionPalletCount, p->SolutionPalletSize, pallet);
}

void CopyText(char* dst, size_t dstSize, const char* src) {
    if (dst == nullptr || dstSize == 0) return;
    if (src == nullptr) {
        dst[0] = 0;
        return;
    }
    size_t n = strnlen(src, dstSize - 1);
    std::memmove(dst, src, n);
    dst[n] = 0;
}

bool AddPart(CurProject* project, const VoPart* part, bool applyMargins) {
    if (project == nullptr || part == nullptr) return false;
    if (project->OptMode == VO_MODE_CUT && part->Count <= 0) return true;
    if (part->XL <= 0 && part->YL <= 0) return true;
    VoPart p = *part;
    p.AppliedMarginXL = 0;
    p.AppliedMarginYL = 0;
    if (applyMargins) {
        if (p.MarginXL == 0 && project->Settings.PartMarginXL != 0) p.MarginXL = project->Settings.PartMarginXL;
        if (p.MarginYL == 0 && project->Settings.PartMarginYL != 0) p.MarginYL = project->Settings.PartMarginYL;
        p.MarginFreeXL = p.XL;
        p.MarginFreeYL = p.YL;
        p.XL += 2 * p.MarginXL;
        p.YL += 2 * p.MarginYL;
        p.AppliedMarginXL = p.MarginXL;
        p.AppliedMarginYL = p.MarginYL;
    }
    p.RemainingCount = p.Count;
    if (p.Kind == 0) p.Kind = VO_KIND_PART;
    p.Required = 0;
    p.SortIndex = static_cast<int>(project->PartCount) - 1;
    VO_DYNAMIC_ARRAY_CHECK_SIZE(project->Parts, project->PartCount, project->PartSize, VoPart, 1);
    project->Parts[project->PartCount++] = p;
    return true;
}

int EntryNumber(const VoPart* entries, unsigned count, unsigned index) {
    if (entries == nullptr || index >= count || entries[index].No == 0) return static_cast<int>(index) + 1;
    return entries[index].No;
}

int FindPartByNumber(const CurProject* project, int number) {
    if (project == nullptr) return -1;
    for (unsigned i = 0; i < project->PartCount; i++)
        if (EntryNumber(project->Parts, project->PartCount, i) == number) return static_cast<int>(i);
    return -1;
}

bool AddBasePart(CurProject* project, const VoPart* part, bool applyMargins) {
    if (project == nullptr || part == nullptr) return true;
    VoPart p = *part;
    if (p.Count < 1) p.Count = VO_UNLIMITED_COUNT;
    if (p.XL <= 0 && p.YL <= 0) return true;
    p.AppliedMarginXL = 0;
    p.AppliedMarginYL = 0;
    if (applyMargins) {
        if (p.MarginXL == 0 && project->Settings.BasePartMarginXL != 0) p.MarginXL = project->Settings.BasePartMarginXL;
        if (p.MarginYL == 0 && project->Settings.BasePartMarginYL != 0) p.MarginYL = project->Settings.BasePartMarginYL;
        double sign = project->OptMode == VO_MODE_PALLET ? 1.0 : -1.0;
        p.MarginFreeXL = p.XL;
        p.MarginFreeYL = p.YL;
        p.XL += sign * 2 * p.MarginXL;
        p.YL += sign * 2 * p.MarginYL;
        // Recorded signed: positive grew the entry, negative trimmed it.
        p.AppliedMarginXL = sign * p.MarginXL;
        p.AppliedMarginYL = sign * p.MarginYL;
    }
    p.RemainingCount = p.Count;
    p.Kind = VO_KIND_BASEPART;
    p.Required = 0;
    p.SortIndex = static_cast<int>(project->BasePartCount) - 1;
    VO_DYNAMIC_ARRAY_CHECK_SIZE(project->BaseParts, project->BasePartCount, project->BasePartSize, VoPart, 1);
    project->BaseParts[project->BasePartCount++] = p;
    return true;
}

// Subtracting the margins again could round (0.7 + 0.6 - 0.6) or overflow.
static double WithoutMargins(double size, double marginFree, double applied) {
    return applied != 0 && size == marginFree + 2 * applied ? marginFree : size - 2 * applied;
}

double LengthWithoutMargins(const VoPart& e) { return WithoutMargins(e.XL, e.MarginFreeXL, e.AppliedMarginXL); }
double WidthWithoutMargins(const VoPart& e) { return WithoutMargins(e.YL, e.MarginFreeYL, e.AppliedMarginYL); }

int FreeProject(CurProject* project) {
    if (project == nullptr) return 0;
    std::free(project->BaseParts);
    project->BaseParts = nullptr;
    std::free(project->Parts);
    project->Parts = nullptr;
    std::free(project->SolutionCuts);
    project->SolutionCuts = nullptr;
    std::free(project->SolutionLayouts);
    project->SolutionLayouts = nullptr;
    std::free(project->SolutionParts);
    project->SolutionParts = nullptr;
    std::free(project->SolutionPallets);
    project->SolutionPallets = nullptr;
    std::free(project->OrigParts);
    project->OrigParts = nullptr;
    // Counts and capacities go with the arrays so the record can be refilled.
    project->BasePartCount = project->BasePartSize = 0;
    project->PartCount = project->PartSize = 0;
    project->SolutionCutCount = project->SolutionCutSize = 0;
    project->SolutionLayoutCount = project->SolutionLayoutSize = 0;
    project->SolutionPartCount = project->SolutionPartSize = 0;
    project->SolutionPalletCount = project->SolutionPalletSize = 0;
    project->OrigPartCount = project->OrigPartSize = 0;
    project->Leading = 0;
    return 1;
}

template <typename T>
static T* DupArray(const T* src, unsigned count, unsigned capacity) {
    if (src == nullptr || capacity == 0) return nullptr;
    if (capacity < count) capacity = count;
    T* dst = VoCallocArray<T>(capacity);
    if (count) std::memcpy(static_cast<void*>(dst), src, static_cast<size_t>(count) * sizeof(T));
    return dst;
}

int CopyProject(CurProject* target, const CurProject* source, bool keepSolution, bool keepOrigParts) {
    std::memcpy(static_cast<void*>(target), source, sizeof(*target));
    target->BaseParts = DupArray(source->BaseParts, source->BasePartCount, source->BasePartSize);
    target->Parts = DupArray(source->Parts, source->PartCount, source->PartSize);
    if (!target->BaseParts) target->BasePartCount = target->BasePartSize = 0;
    if (!target->Parts) target->PartCount = target->PartSize = 0;
    if (keepSolution) {
        target->SolutionLayouts =
            DupArray(source->SolutionLayouts, source->SolutionLayoutCount, source->SolutionLayoutSize);
        target->SolutionCuts = DupArray(source->SolutionCuts, source->SolutionCutCount, source->SolutionCutSize);
        target->SolutionPallets =
            DupArray(source->SolutionPallets, source->SolutionPalletCount, source->SolutionPalletSize);
        target->SolutionParts = DupArray(source->SolutionParts, source->SolutionPartCount, source->SolutionPartSize);
    } else {
        target->SolutionLayouts = nullptr;
        target->SolutionLayoutCount = target->SolutionLayoutSize = 0;
        target->SolutionCuts = nullptr;
        target->SolutionCutCount = target->SolutionCutSize = 0;
        target->SolutionPallets = nullptr;
        target->SolutionPalletCount = target->SolutionPalletSize = 0;
        target->SolutionParts = nullptr;
        target->SolutionPartCount = target->SolutionPartSize = 0;
    }
    if (keepOrigParts) {
        target->OrigParts = DupArray(source->OrigParts, source->OrigPartCount, source->OrigPartSize);
    } else {
        target->OrigParts = nullptr;
        target->OrigPartCount = target->OrigPartSize = 0;
    }
    return 1;
}

template <typename T>
static void CopyInto(T*& dst, unsigned& dstCount, unsigned& dstSize, const T* src, unsigned count) {
    if (dst == nullptr || dstSize < count) {
        dst = VoReallocArray(dst, count ? count : 1);
        dstSize = count ? count : 1;
    }
    if (count) std::memcpy(static_cast<void*>(dst), src, static_cast<size_t>(count) * sizeof(T));
    dstCount = count;
}

int CopySolution(CurProject* target, const CurProject* source, bool skipParts) {
    if (!skipParts) {
        CopyInto(target->Parts, target->PartCount, target->PartSize, source->Parts, source->PartCount);
        CopyInto(target->BaseParts, target->BasePartCount, target->BasePartSize, source->BaseParts,
                 source->BasePartCount);
    }
    CopyInto(target->SolutionParts, target->SolutionPartCount, target->SolutionPartSize, source->SolutionParts,
             source->SolutionPartCount);
    CopyInto(target->SolutionLayouts, target->SolutionLayoutCount, target->SolutionLayoutSize, source->SolutionLayouts,
             source->SolutionLayoutCount);
    CopyInto(target->SolutionCuts, target->SolutionCutCount, target->SolutionCutSize, source->SolutionCuts,
             source->SolutionCutCount);
    target->Usage = source->Usage;
    target->BasePartArea = source->BasePartArea;
    target->PartArea = source->PartArea;
    target->OffCutArea = source->OffCutArea;
    target->RestArea = source->RestArea;
    target->HorCutLength = source->HorCutLength;
    target->VertCutLength = source->VertCutLength;
    target->CutLength = source->CutLength;
    target->VolumeUsage = source->VolumeUsage;
    target->PalletVolume = source->PalletVolume;
    target->UsedVolume = source->UsedVolume;
    target->TotalWeight = source->TotalWeight;
    target->TotalNettoWeight = source->TotalNettoWeight;
    return 1;
}

void AddBasePartValues(CurProject* project, int count, double xl, double yl, double zl, const char* material) {
    VoPart p{};
    p.Count = count;
    p.XL = xl;
    p.YL = yl;
    p.ZL = zl;
    VO_COPY(p.Material, material);
    AddBasePart(project, &p, false);
}

void AddPartValues(CurProject* project, int count, double xl, double yl, double zl, int turnFlags,
                   const char* material) {
    VoPart p{};
    p.Count = count;
    p.XL = xl;
    p.YL = yl;
    p.ZL = zl;
    p.Turnable = static_cast<unsigned char>(turnFlags & 0xff);
    p.TurnableY = static_cast<unsigned char>((turnFlags >> 8) & 0xff);
    p.TurnableX = static_cast<unsigned char>((turnFlags >> 16) & 0xff);
    VO_COPY(p.Material, material);
    AddPart(project, &p, false);
}
