// Checks a circle cutting solution in a project record as the optimizer left
// it (sizes still as stored for the run): the discs of the first part on the
// first base part.
#pragma once

#include <string>
#include <vector>

#include "project/Project.h"

struct DiscExpectation {
    double Diameter = 0;         // the ordered diameter every disc must carry as XL
    double PackingDiameter = 0;  // the room one disc takes: diameter, margins and saw width
};

// Every violation found, as a readable text; empty when the solution is sound:
// one layout whose ranges lie inside their arrays; every disc of Type 5 of
// the first part with XL the ordered diameter, YL 0 and ZL its height; every
// centre at least half the packing diameter from each edge of the usable
// area (the base part as stored) and a packing diameter from every other
// centre, within 1e-6 of the panel size; at least as many discs as a square
// grid gives; the usage figures of the disc areas; in cutting mode the
// produced and missing counts as reported, no more panels than the order
// needs and than the stock holds; on a pallet one pallet of one layer entry
// whose layers and sheets fit the load height with no room for another
// layer, and the pallet figures.
std::vector<std::string> CheckDiscs(const CurProject* project, const DiscExpectation& expect);

// The geometry alone, for n discs from first on a usable area of x by y:
// centres half a packing diameter from each edge and a packing diameter
// apart, within 1e-6 of the larger side.
std::vector<std::string> CheckDiscPlacement(const VoSolutionPart* first, int n, double x, double y,
                                            double packingDiameter);
