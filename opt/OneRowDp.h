// An exact dynamic program for the one-row program "lenopt", a bounded
// subset sum: fill a length with items whose weight and value are their
// length plus the saw width, each count between its lower and upper bound.
// It solves a program when every weight is whole on a grid of 1, 10, 100 or
// 1000 steps per unit and the table stays small (capacity at most 4 million
// steps, items x steps at most 2^28); otherwise it answers NotApplicable and
// GLPK solves the program.
//
// The tie rule: of several fills of the same length, the one with the most
// pieces of the last item is taken, then of the item before it, and so on to
// the first. (This is the fill GLPK chose on every program of the recorded
// orders; "longest first" cut one of them on two panels more.)
#pragma once

#include <vector>

struct VoOneRowItem {
    double Weight;  // length along the row plus the saw width
    int Lower;      // lower count bound (0: none)
    int Upper;      // upper count bound (-1: none)
    bool Fixed;     // no bounds at all: the item stays at 0
};

enum class VoDpResult { Solved, Infeasible, NotApplicable };

// Largest filled length not above capacity; counts[j] receives item j's
// count.
VoDpResult SolveLengthFill(const std::vector<VoOneRowItem>& items, double capacity, std::vector<int>& counts);
