// The exact layer of one box type: the largest number of boxes, in both
// orientations, on the pallet footprint, found by a depth-first search over
// raster positions bounded by the area that can no longer be covered.
#pragma once

#include <vector>

#include "opt/VoOpt.h"
#include "project/Project.h"

// One place a box may take: its corner and orientation (0: the longer side
// along x, 1: the shorter one).
struct VoPlacementCandidate {
    int X;
    int Y;
    int Orientation;
};

// A placed box on the whole-unit grid: x1 = x0 + extent along x, likewise y.
struct VoBoxRect {
    int X0;
    int Y0;
    int X1;
    int Y1;
};

// Grid sides beyond which the search is not tried (the fast layer stands).
constexpr int VO_EXACT_MAX_SIDE = 1000000;
constexpr long long VO_EXACT_MAX_CANDIDATES = 4000000;

class VoOptHomogenExact : public VoOpt {
  public:
    // timeLimit in whole seconds; 0 or less: none.
    explicit VoOptHomogenExact(int timeLimit);
    // True once more whole seconds than the limit have passed since the
    // search began.
    bool CheckAbort() override;
    // Searches the layer of the first part on the first base part and
    // writes it as the project's one layout with the pallet figures.
    // 4 without a project, 2 without parts, 3 without base parts, 1 for a
    // footprint side that is not positive or a grid too large to search.
    int Optimize(CurProject* project) override;

    // Fills Placement with the largest layer found on an L x W grid for a
    // box of boxL x boxW (whole units). 0, or 1 when the grid is too large.
    int SolveLayer(int L, int W, int boxL, int boxW);
    // Target (boxes the search tries to reach) and allowed waste of a
    // container L x W for boxes a x b.
    void CalcUpperBound(int L, int W, int a, int b);
    // Waste left at the end of a line from position p on: the part of L - p
    // that no sum of box sides fills.
    int UnusableLength(int p) const;
    // Prints the raster points of a walk over length and width with step
    // (the first and the third argument are not read); answers 1.
    int PrintRasterTest(double unused1, double length, double unused2, double width, double step);

    int L = 0, W = 0;  // container on the grid
    int A = 0, B = 0;  // box sides, A >= B
    int Target = 0;
    long long AllowedWaste = 0;
    int TimeLimit = 0;
    // Boxes a layer already known to hold (the fast layer): the search only
    // looks for more and stops once more cannot be had.
    int Known = 0;
    bool TimedOut = false;        // the last search was ended by the limit
    long long Nodes = 0;          // candidates tried by the last search
    std::vector<int> XPositions;  // union of the x positions of both orientations
    std::vector<VoPlacementCandidate> Candidates;
    std::vector<VoBoxRect> Placement;  // the result of SolveLayer

  private:
    // One pass of the search towards Target; the largest placement seen
    // goes to Placement. True when Target was reached.
    bool Search();
    // Lower bound of the waste of every completion of the stack by
    // candidates from (x, y) on.
    long long WasteBound(int x, int y, int nextX);
    bool BuildRasterPoints();

    double StartSeconds = 0;
    long long PlacedArea = 0;
    std::vector<VoBoxRect> Stack;
    std::vector<int> StackCandidate;  // candidate index of each stacked box
    std::vector<int> Unusable;        // UnusableLength over 0..L
    std::vector<int> Front;           // stack indexes of boxes reaching past the current x
};
