// The stripe heuristic: each base part is divided into parallel stripes, each
// stripe filled with a row of parts of nearly its width (AreaOpt), and the
// stripes stacked across the base part (LenOpt). Bars are the
// one-dimensional case.
#pragma once

#include "opt/LinearPrograms.h"
#include "opt/VoOpt.h"

class VoOptHeuristic : public VoOpt {
  public:
    VoOptHeuristic();
    bool CheckAbort() override;
    void Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    ~VoOptHeuristic() override;
    int Optimize(CurProject* project) override;

    char DefaultFileName[VO_TEXT_LEN];
    unsigned char DefaultFileFlag = 0;
    double BaseXL = 0;  // the current base part
    double BaseYL = 0;
    double BaseArea = 0;
    int BaseStartTime = 0;
    int BaseIndex = 0;  // within the group
    // Work array: the stripe list of the current base part (each stripe owns
    // its items).
    VoStripe* Stripes = nullptr;
    int StripeCount = 0;
    int StripeSize = 0;
    // Set while the current group is cut with horizontal stripes.
    bool Horizontal = true;
    // How the stripe and stacking programs are solved, and how many each
    // solver took (benchmarks and tests read them).
    VoProgramStats ProgramCounts;
    VoProgramOptions Programs{false, &ProgramCounts};

    void FreeStripes();
};

// Sets the stripe optimizer's own fields to their start values.
void InitStripeDefaults(VoOptHeuristic* opt);

// Fills the stripe's items with the group's parts that may share it (the 80
// percent width rule, or the exact width); number of items out.
int CollectStripeItems(VoOptHeuristic* opt, VoStripe* stripe, bool horizontal, bool exact);
// Repeats the chosen stripe as often as the remaining counts allow and takes
// its parts off them; true while some part still has pieces to place.
bool ApplyStripe(VoOptHeuristic* opt, VoStripe* stripe);
// Appends a usable rest or offcut to the last layout; 1 when added.
int AddRestPart(VoOptHeuristic* opt, double x, double y, double xl, double yl);
// Appends a saw cut to the last layout.
void AddSolutionCut(VoOptHeuristic* opt, double x, double y, bool horizontal, double length);
// Adds the rest of a rectangle beside a used length x (alongX) or width y.
void AddRestOfRect(VoOptHeuristic* opt, const VoSolutionPart* rect, double x, double y, bool alongX);
