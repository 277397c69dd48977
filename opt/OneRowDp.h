// Exact dynamic programs for the one-row programs: "lenopt", a bounded
// subset sum (fill a length with items whose weight and value are their
// length plus the saw width, each count between its lower and upper bound),
// and "areaopt" (below). They solve a program when every weight (and width)
// is whole on a grid of 1, 10, 100 or 1000 steps per unit and the tables stay
// small (capacity at most 4 million steps; lenopt: items x steps at most
// 2^28 bits; areaopt: at most 4 million choice cells); otherwise they answer
// NotApplicable and GLPK solves the program.
//
// The tie rule of "lenopt": of several fills of the same length, the one with the most
// pieces of the last item is taken, then of the item before it, and so on to
// the first. (This is the fill GLPK chose on every program of the recorded
// orders; "longest first" cut one of them on two panels more.) With
// boundFirst the items with a lower bound take the most pieces first, then
// the others from the first item to the last.
#pragma once

#include <vector>

struct VoOneRowItem {
    double Weight;     // length along the row plus the saw width
    int Lower;         // lower count bound (0: none)
    int Upper;         // upper count bound (-1: none)
    bool Fixed;        // no bounds at all: the item stays at 0
    double Width = 0;  // stripe program: extent across (value = Weight x Width)
    int Partner = -1;  // stripe program: the other orientation of the same part (on the first of the two)
    int Shared = 0;    // the bound of the two orientations together (on the first of the pair)
};

enum class VoDpResult { Solved, Infeasible, NotApplicable };

// Largest filled length not above capacity; counts[j] receives item j's
// count.
VoDpResult SolveLengthFill(const std::vector<VoOneRowItem>& items, double capacity, std::vector<int>& counts,
                           bool boundFirst = false);

// The stripe program "areaopt": the largest sum of Weight x Width x count
// with the summed weight not above capacity, the two orientations of a part
// (Partner) together at most Shared. counts[j] receives item j's count;
// *unique tells whether no other fill reaches that value. Of several best
// fills it takes the one with the most pieces of the longest item, but the
// stripe heuristic uses its answer only when the best fill is unique (then it
// is the one GLPK finds), since no simple order among equal fills matched
// GLPK's choices on the recorded orders.
VoDpResult SolveStripeFill(const std::vector<VoOneRowItem>& items, double capacity, std::vector<int>& counts,
                           bool* unique);
