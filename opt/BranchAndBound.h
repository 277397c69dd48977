// The guillotine cutter ("BuB (Lintar2) Opt", algorithm code 8): for one base
// part at a time a depth-first branch and bound over blocks of equal pieces
// builds the best cut tree for the parts still to be produced; the layout
// loop of Optimize chooses among the base parts of a group, repeats the best
// layout and writes it into the project's solution arrays.
#pragma once

#include "opt/CutTree.h"
#include "opt/VoOpt.h"
#include "project/Project.h"

class VoBranchAndBoundOpt : public VoOpt {
  public:
    // chunkedNodes: where the search's nodes come from (VoCutNodePool); the
    // default is blocks, or single heap blocks under AddressSanitizer.
    explicit VoBranchAndBoundOpt(bool chunkedNodes = VoCutNodePool::DefaultChunked());
    ~VoBranchAndBoundOpt() override;

    bool CheckAbort() override;
    int Optimize(CurProject* project) override;

    // The construction defaults of the cutter's own settings and counters.
    void ResetCutterDefaults();
    // Copies the cutter's settings from a settings record, with the same
    // corrections as Optimize (also written back); 1, or 0 for none.
    int CopyCutterSettings(VoSettings* settings);

    // ---- search (one base part)
    bool IsTreeGoodEnough(const VoCutNode* node) const;
    VoCutNode* FillCutRect(const VoCutRect& rect, VoCutNode* parent, int start, bool skipExhausted);
    VoCutNode* ExpandBlock(const VoCutRect& rect, int partIndex, bool turned, VoCutNode* best, VoCutNode* parent);
    VoCutNode* CutVerticalFirst(const VoCutRect& rect, VoCutNode* node, VoCutNode* best, bool limited);
    VoCutNode* CutHorizontalFirst(const VoCutRect& rect, VoCutNode* node, VoCutNode* best, bool limited);
    VoCutNode* CompareCutTrees(VoCutNode* candidate, VoCutNode* best);
    int FillOpenRests(VoCutNode* node);

    // Prepares the search over the current work parts for a base rectangle
    // of xl x yl: builds the compact counts the search reads and resets the
    // search state. Used by the layout loop; tests call it directly.
    void BeginSearch(double xl, double yl);
    // Writes the search's counts back into WorkParts.
    void EndSearch();

    // ---- layout writing
    int WriteCutLayout(VoCutNode* root, const VoPart* basePart, int number);
    int WriteNodeParts(const VoCutNode* node);
    void WriteSubtreeCuts(const VoCutNode* node);
    void WriteBlockCuts(const VoCutNode* node);
    void WriteNodeCuts(const VoCutNode* node, const VoCutRect& rect);

    // Work parts: the cutter's copies of the parts that fit the current base
    // part. The search keeps the remaining counts in Remaining (same order).
    void SetWorkParts(const VoPart* parts, int count);
    VoPart* WorkParts = nullptr;
    int WorkPartCount = 0;

    // Part data of the tree being written: the work parts as they were when
    // that tree was searched (nodes refer to them by PartIndex).
    VoPart* TreeParts = nullptr;
    int TreePartCount = 0;
    void KeepTreeParts();  // TreeParts = copy of WorkParts

    VoCutNodePool& Pool() { return pool_; }

    int LayoutCounter = 0;
    long ExpansionCount = 0;  // FillCutRect calls that found a part to try
    double BaseArea = 0;
    double PartsUsage = 0;
    unsigned char EnoughParts = 0;
    unsigned char UseRestRange = 0;
    double RestRangeXL = 0;
    double RestRangeYL = 0;
    unsigned char NoTimeLimit = 0;
    unsigned char UnlimitedOverproduction = 0;
    double SawMaxCutXL = 0;
    double SawMaxCutYL = 0;
    double MaxStripeXL = 0;
    double MaxStripeYL = 0;
    unsigned char TimeLimitReached = 0;
    long TimeLimitHits = 0;  // searches the time limit ended (all base parts and layouts)
    int Level = -1;
    int MaxCutDepth = 3;
    int FirstCutDirectionAngle = 0;
    double FilterMinLayoutUsage = 0;
    VoCutNode* Root = nullptr;
    double SawWidth = 0;
    double TimeLimit = 1.0;
    unsigned char LimitCutDepth = 1;
    unsigned char DisableCut = 0;
    unsigned char DisableRestAndOffcut = 0;
    unsigned char UseOneLayout = 0;
    unsigned char UseLeadPartGrading = 1;
    int BaseRemaining = 0;

    // Compact search state, one entry per work part.
    int* Remaining = nullptr;

  private:
    // The steps of Optimize: the project and its checks, then the layout
    // loop (best tree over the base parts, its repetitions, the pieces
    // taken, the layout written) between its set-up and clean-up.
    struct LayoutLoop;
    int TakeProject(CurProject* project);
    void StartLayoutLoop(LayoutLoop& loop);
    double GatherFittingParts(const LayoutLoop& loop, const VoPart& base);
    VoCutNode* BestBaseTree(LayoutLoop& loop, int* bestBase);
    int LayoutRepetitions(LayoutLoop& loop, VoCutNode* best, const VoPart& base);
    bool TakeLayoutPieces(LayoutLoop& loop, int repetitions);
    void WriteBestLayout(VoCutNode* best, VoPart& base, int repetitions);
    void EndLayoutLoop(LayoutLoop& loop);

    struct Dim {
        double XL;
        double YL;
        unsigned char Turnable;
    };
    bool WithinX(double len) const;
    bool WithinY(double len) const;
    bool WithinEither(double len) const { return WithinX(len) || WithinY(len); }
    bool RestTakesPart(const VoCutRect& r) const;
    int PositiveCountParts() const;
    void CloseRest(VoCutRect* dst, const VoCutRect& rest, bool takesPart, double* offcut, double* restArea) const;
    VoCutNode* CutFirst(const VoCutRect& rect, VoCutNode* node, VoCutNode* best, bool limited, int order);
    // Every change of Remaining during a search goes through Take, which
    // logs the old count; UndoTo gives back all changes made since a mark
    // (what a copy of the whole array would restore, at the cost of the
    // entries that changed). The count of parts with pieces left follows.
    void Take(int part, int pieces);
    void UndoTo(size_t mark);
    void FreeWork();

    VoCutNodePool pool_;
    Dim* dims_ = nullptr;
    int dimCount_ = 0;
    // The smallest part shapes (both orientations of turnable parts): x
    // ascending, y strictly descending. A rest takes a part exactly when one
    // of them fits it.
    struct Shape {
        double XL;
        double YL;
    };
    Shape* shapes_ = nullptr;
    int shapeCount_ = 0;
    struct UndoEntry {
        int Part;
        int Count;  // the count before the change
    };
    UndoEntry* undo_ = nullptr;
    size_t undoTop_ = 0;
    size_t undoSize_ = 0;
    int positive_ = 0;        // entries of Remaining above 0
    bool barLayout_ = false;  // the layout being written is of a bar
};

// qsort order of work parts: larger XL x YL x RemainingCount first.
int CompareByArea(const void* a, const void* b);

// Adds part p to the first equal entry of the project's Parts (same
// thickness, sizes either way round, margins and material); 1, or 0 when no
// entry matches.
int MergeEqualPart(CurProject* project, const VoPart* p);
