// Circle cutting: discs of one diameter cut from one panel, or stood in
// layers on one pallet. Five regular packings are counted, the best one is
// placed as a single layout.
#pragma once

#include "opt/VoOpt.h"

// Discs on one layout beyond which a project is refused (their entries alone
// would take more memory than any order needs).
constexpr long long VO_MAX_CIRCLES_PER_LAYOUT = 1000000;

class VoOptCircle : public VoOpt {
  public:
    bool CheckAbort() override;
    // 0 on success; 1 without project, base part or part, when the disc does
    // not fit or the layout would be too large; 11 when no layer fits on the
    // pallet. The status is also stored in the project.
    int Optimize(CurProject* project) override;
};

// Appends one disc of the first part centred at (x, y): its ordered diameter
// as XL, YL 0, its height as ZL.
void AddCircle(VoOpt* opt, double x, double y);

// The packings on a usable area of x by y with discs of radius r (the
// packing radius, saw width and margin included). Each answers its number of
// discs and, unless countOnly, appends them with AddCircle. The caller bounds
// the number of discs first (a square grid of x / 2r by y / 2r discs at most
// VO_MAX_CIRCLES_PER_LAYOUT): the counts walk the rows one by one.
//
// A square grid, plus an extra column and an extra row in the gaps.
long long CircleGridPlus(VoOpt* opt, bool countOnly, double x, double y, double r);
// Rows spread over their full length, offset by half a pitch; the rows run
// along XL, or along YL when alongYL is set.
long long CircleSpreadRows(VoOpt* opt, bool countOnly, double x, double y, double r, bool alongYL);
// Offset rows at the pitch of the diameter, r times the square root of 3
// apart; along XL, or along YL when alongYL is set.
long long CircleHexRows(VoOpt* opt, bool countOnly, double x, double y, double r, bool alongYL);
