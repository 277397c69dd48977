// Small integer programs that decide how many of each item fit along one
// length: "lenopt" (a length filled with items), "areaopt" (a stripe filled
// with parts, favouring area) and "palopt" (a pallet's load height filled with
// layers, favouring boxes). Solved with GLPK.
#pragma once

// One part orientation in a stripe, or one stripe in a base part.
struct VoStripeItem {
    int MinCount;   // lower bound of the program variable; 0 = none
    int MaxCount;   // upper bound; 0 = none
    int PartIndex;  // index into the group's parts
    unsigned char Turned;
    unsigned char Paired;  // shares one count limit with the item next to it
    double XL;             // extent along the stripe
    double YL;             // extent across it
    int Count;             // the program's result
    int StripeIndex;
    int PalletWork;
};

// One stripe; also the problem record of LenOpt and AreaOpt.
struct VoStripe {
    double XL;
    double YL;
    int Count;  // how many times the stripe is used
    VoStripeItem* Items;
    int ItemSize;  // capacity
    int ItemCount;
};

// One standing orientation of a box with its layer height and layer count
// bounds; the unit of exchange between the pallet loader and VoPalletLengthOpt.
struct VoLayerCandidate {
    int MinCount;  // 0: no lower bound
    int MaxCount;  // 0: no upper bound
    int Reserved;  // -1
    unsigned char Flag1;
    unsigned char Flag2;
    double Length;    // layer height
    double Area;      // layer area
    int Count;        // result: layers of this kind
    int Orientation;  // 0 upright, 1 on its side about the length axis, 2 about the width axis
    int PartsPerLayer;
    int Reserved2;
};

// The length problem of VoPalletLengthOpt.
struct VoLayerProblem {
    double MaxLength;  // the load height
    VoLayerCandidate* Candidates;
    int CandidateCount;
};

// Answer of the three programs when the solver failed (an error inside the
// library, an unbounded or undefined result): every Count is then 0.
constexpr double VO_LP_FAILED = -2;

// How the one-row programs are solved: by the exact dynamic programs of
// opt/OneRowDp.h where they apply ("areaopt" only when its best fill is the
// only one), else by GLPK; GlpkOnly: always GLPK. Stats, when given, counts the programs each solver
// took and the GLPK programs its time limit stopped (also reported in the
// verbose output).
struct VoProgramStats {
    long DynamicProgram = 0;
    long Glpk = 0;
    long GlpkStopped = 0;
};
struct VoProgramOptions {
    bool GlpkOnly = false;
    VoProgramStats* Stats = nullptr;
    // "lenopt" by its dynamic program: of equally long fills, the one where
    // the items with a lower bound take the most pieces (see SolveLengthFill).
    bool BoundFirst = false;
};

// Fills the problem's length (XL when alongXL, else YL) with items; used
// length out, -1 without a problem, 0 when the length is <= 0 or there are
// no items, VO_LP_FAILED on a solver failure.
double LenOpt(VoStripe* problem, double sawWidth, int alongXL);
double LenOpt(VoStripe* problem, double sawWidth, int alongXL, const VoProgramOptions& options);
double LenOptXL(VoStripe* problem, double sawWidth);  // along XL
double LenOptYL(VoStripe* problem, double sawWidth);  // along YL

// Fills a stripe (length XL when horizontal, else YL) with parts; area of the
// chosen items out, -1 without a problem, 0 without items, VO_LP_FAILED on a
// solver failure.
double AreaOpt(VoStripe* problem, double sawWidth, int horizontal);
double AreaOpt(VoStripe* problem, double sawWidth, int horizontal, const VoProgramOptions& options);
double AreaOptHorizontal(VoStripe* problem, double sawWidth);
double AreaOptVertical(VoStripe* problem, double sawWidth);

// Fills the load height with layers, maximizing the number of boxes; length
// reached out, -1 without a problem, 0 when the maximum length is <= 0 or
// there are no candidates (left untouched then), VO_LP_FAILED on a solver
// failure.
double VoPalletLengthOpt(VoLayerProblem* problem, double spacerHeight);
