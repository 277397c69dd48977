// The fast layer of one box type: four kinds of block patterns of the box
// footprint on the pallet, the best one written as a layout, and the layer
// count of a pallet built from it.
#pragma once

#include "opt/VoOpt.h"
#include "project/Project.h"

// Pattern kinds (VoSolutionLayout::PatternKind).
enum {
    VO_PATTERN_BLOCK = 1,         // one block of upright boxes
    VO_PATTERN_BLOCK_TURNED = 2,  // one block of turned boxes
    VO_PATTERN_TWO_BLOCKS = 3,    // upright and turned blocks side by side
    VO_PATTERN_FOUR_BLOCKS = 4,   // pinwheel of two upright and two turned blocks
};

// Mark of layers written by the homogeneous pattern writer.
constexpr int VO_HOMOGEN_LAYER_MARK = 2;

class VoOptRectHomogen : public VoOpt {
  public:
    VoOptRectHomogen() = default;
    // Best pattern of the first part on the first base part, written as the
    // project's one layout; the result block holds the pallet figures.
    // 4 without a project, 2 without parts, 3 without base parts, 1 when a
    // footprint side is not positive, else 0.
    int Optimize(CurProject* project) override;
};

// Layers of height boxHeight that one pallet takes, with the box's sheet
// height (the pallet's when the box has none, negative as 0); fills the
// result block's LayerCount, PartCount and Usage for partsPerLayer boxes a
// layer, reduced to a smaller order as the layer optimizers report it.
void HomogenLayerFigures(const CurProject* project, int partsPerLayer, VoHomogenLayerResult* result);

// Kind 3: the better of an upright and a turned block side by side along x
// or along y. Counting, or placing unless the optimizer counts only.
int CalcTwoBlockPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout);
int CalcTwoBlockPatternX(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout);
int CalcTwoBlockPatternY(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout);
// Kind 4: two upright and two turned blocks around the centre.
int CalcFourBlockPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout);

// Counts the four kinds on rect and keeps the best in layout (more parts
// win; kind 2 also on a tie with a smaller balance). Answers the kind and
// sets the optimizer's PartsPerLayer.
int FindBestHomogenPattern(VoOpt* opt, VoPart* rect, VoPart* part, VoSolutionLayout* layout);
// The same on the project's first base part, first part and first layout
// (created when there is none).
int FindBestHomogenPatternOfProject(VoOpt* opt, CurProject* project);
// The project's solution becomes one layout of the kind; answers its
// PartCount.
int WriteHomogenSolution(VoOpt* opt, CurProject* project, int kind);
// The project's second layout becomes a layer of the kind; answers the
// parts per layer (0 and nothing written without parts, base parts or
// layouts).
int WriteHomogenLayer(VoOpt* opt, CurProject* project, int kind);
// Places the kind of the first part on the first base part into layout
// (none: the first one), appending its boxes; other kinds do nothing.
void WriteHomogenLayout(VoOpt* opt, int kind, VoSolutionLayout* layout);
// Lays the kind out again with the stored rectangle and part into the
// existing boxes of layout layoutIndex; answers the parts per layer.
int FillLayoutPattern(VoOpt* opt, CurProject* project, int layoutIndex, int kind);
