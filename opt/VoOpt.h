// The optimizer family and its common run frame: grouping of the stock by
// material and thickness, equal-part compression, the missing-parts report,
// the optimizer log and small utilities shared by the optimizers.
#pragma once

#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "project/Project.h"

// One entry per base part after sorting: the parts of equal material and
// thickness key.
struct VoOptGroup {
    int FirstPart;  // index into Parts of the first such part; -1 when there is none
    int PartCount;  // number of such parts
};

// Result block of the homogeneous layer optimizers.
struct VoHomogenLayerResult {
    int LayerCount;
    int PartCount;
    double Usage;
    int PartsPerLayer;
    int Reserved;  // always 0
    double LayerHeight;
    double LayerArea;
};

class VoOpt {
  public:
    VoOpt();
    VoOpt(const VoOpt&) = delete;
    VoOpt& operator=(const VoOpt&) = delete;

    // Virtual operations in slot order.
    virtual bool CheckAbort();
    virtual void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual ~VoOpt();
    virtual int Optimize(CurProject* project);

    std::vector<VoOptGroup> GroupTable;  // one entry per base part
    VoPart* CurBasePart = nullptr;       // first base part of the group being optimized
    VoPart* CurParts = nullptr;          // first part of that group
    int CurPartCount = 0;                // parts in the group
    int GroupSize = 0;                   // consecutive equal base parts in the group
    int AlgorithmCode = 0;               // 7 stripe heuristic, 8 branch and bound, 0 otherwise
    CurProject* Project = nullptr;
    int StartTime = 0;  // wall-clock seconds when the current search began
    VoHomogenLayerResult Result{};
    int PlacementMode = 0;
    // Working fields of the homogeneous pattern code.
    int PartsPerLayer = 0;
    bool CountOnly = false;
    int SlotIndex = 0;
    bool UseSlot = false;
    VoPart* Rect = nullptr;
    VoPart* Part = nullptr;
    // Set by a driver that runs several optimizers: the missing-parts report
    // only computes its figures and the driver prints the list it keeps.
    bool QuietMissingParts = false;

    // Frees the group table.
    void FreeGroupTable();
};

// Formatted output to standard output.
void LogToConsole(const char* format, va_list args);
// The same; with "-log" (CreateLogFile) also appended to LogFileName.
void LogToConsoleAndFile(const char* format, va_list args);

// The run frame: checks the project, merges equal parts, sorts and groups the
// stock, optimizes each group, reports missing parts, restores the merged
// parts and records elapsed seconds and the status. Returns the status, also
// stored in project->Status.
int RunOptimizer(VoOpt* opt, CurProject* project);

// Sorts BaseParts and Parts by material, thickness key, XL, YL and original
// position, and fills the group table. 1 on success (0 without a project).
int GroupBaseParts(VoOpt* opt);

// The thickness key that sorting, grouping and matching use: ZL rounded down
// to a whole unit.
double ThicknessKey(double zl);
// True when a base part and a part (or two entries) have the same material
// and thickness key.
bool SameMaterialThickness(const VoPart* a, const VoPart* b);
// Strict order of the run frame's sort: material, thickness key, XL, YL.
// Equal entries keep their order (stable sort).
bool MaterialThicknessLess(const VoPart& a, const VoPart& b);

// Verbose dumps (through the optimizer's Log, only with UseVerbose; the
// solution part list always).
void PrintBaseParts(VoOpt* opt);
void PrintParts(VoOpt* opt);
void PrintSolutionParts(VoOpt* opt);

// Merges parts equal for cutting into one entry with the summed count; the
// merged copies go to OrigParts.
void CompressParts(VoOpt* opt, CurProject* project);
// Gives the merged copies back to Parts and re-points (or splits) layouts so
// that every placed part names a part as it was read. Frees OrigParts.
void DecompressParts(VoOpt* opt, CurProject* project);
// Computes the area, usage and cut-length figures of every layout and of the
// project, what each part and base part produced, and reports missing parts.
// 1, or 0 without a project.
int PrintMissingParts(VoOpt* opt);
// Prints the list of parts a cutting solution produces fewer of than
// ordered ("Missing Parts:" and one line per part, numbered by its order
// line) from the Required figures PrintMissingParts left; nothing when none
// is missing.
void PrintMissingPartList(const CurProject* project);

// Optimizer library utilities.
void TurnPart(VoPart* part);                                            // swaps sizes and margins, toggles Turned
int* SnapshotRemainingCounts(const VoPart* parts, int n, int* length);  // new array (free with std::free)
void RestoreRemainingCounts(VoPart* parts, const int* counts, int length);
void SortInts(int* values, int n);                       // ascending
int FindInt(const int* values, int n, int value);        // ascending array; index or -1
double RasterMaximum(double a, double b, double limit);  // largest i*a + j*b <= limit
void SwapParts(VoPart* parts, int i, int j);
long long LayoutsUsed(const CurProject* project);  // sum of LayoutCount
void ClearSolution(CurProject* project);
template <typename T>
inline void FreeAndClear(T*& pointer) {
    std::free(pointer);
    pointer = nullptr;
}

// Gives the optimizer's project one zeroed layout when it has none yet.
void NewSolutionLayout(VoOpt* opt);
