// Pallets loaded with several box types: layers of boxes of one height,
// stacked onto pallets of one type, and the choice among pallet types.
#pragma once

#include "pallet/LayerStability.h"
#include "project/Project.h"

// Loads all box types (Parts) onto pallets of the project's pallet type
// (the first base part): groups of equal height become layers, the layers
// are stacked by a one-dimensional cut of the load height. Answers a status
// (0 success, 11 when no pallet could be loaded).
int Opt2DMixed(CurProject* project);

// Runs Opt2DMixed once per pallet type (a type of a Count below 0 is left
// out) and keeps the run with the fewest boxes missing, of those the
// highest volume usage (equal keeps the earlier type). 0 when a type gave a
// solution, else 1.
int OptimizeBestPallet(CurProject* project);

// A depth-first search over sequences of stable layers; reports its search
// and the totals of the solution the project holds, writes no pallets and
// answers 1.
int Opt2DMixedStable(CurProject* project);

// The strict order of box and pallet types of mixed loading: Material
// (bytes), floor(ZL), ZL, XL, YL; equal entries keep their input order.
// Sorts count entries in place.
void SortMixedTypes(VoPart* parts, unsigned count);

// A node of the stable search: a step of one box type's layers.
struct VoSearchNode {
    int index;
    int stack;  // level of its remaining-count vector
    int depth;
    int hi;                                     // box type of its layer, -1 for the root
    int mi;                                     // the other candidate of the choice, -1 for none
    int next;                                   // -1 not expanded, -2 leaf, else the child last entered
    int prev;                                   // parent, -1 for the root
    int count;                                  // layers of this node
    int lastc;                                  // layers of all ancestors
    double outerXL, outerYL, innerXL, innerYL;  // its layer's bound rectangles
    int tried;                                  // children tried so far
};

// The stable search's own print formats (standard output): count nodes of
// its node table, one node, and a remaining-count vector.
void PrintSearchNodes(const VoSearchNode* nodes, int count);
void PrintSearchNode(const VoSearchNode& node);
void PrintCountVector(const int* vector, int count);
