// Generated cutting projects with fixed seeds, for the tests and the benchmark.
#pragma once

#include "project/Project.h"

struct GeneratedProjectSpec {
    unsigned Seed = 1;
    int PartTypes = 10;
    bool Bars = false;          // one-dimensional: base parts and parts of width 0
    int Materials = 1;          // materials "M0", "M1", ...
    int Thicknesses = 1;        // thickness 16, 19, 22, ...
    int BaseSizes = 1;          // panel or bar sizes per material and thickness
    bool LimitedStock = false;  // base part counts of 1 to 4 instead of unlimited
    int MaxCount = 10;          // part counts 1..MaxCount
    double SawWidth = 4;
    int MaxCutDepth = 3;
    int FirstCutDirectionAngle = 0;
    int TurnablePercent = 50;
    bool Oversize = false;  // a few parts that fit no base part
    int SizePool = 0;       // > 0: part sizes drawn from this many sizes, either way round (equal parts)
};

// Clears the project and fills it: cutting mode, stripe heuristic, the given
// stock and random parts.
void GenerateProject(CurProject* project, const GeneratedProjectSpec& spec);

// True when the part fits some base part of its material and thickness (turned
// only when it may turn).
bool FitsSomeBasePart(const CurProject* project, const VoPart& part);

// Sum of the areas (lengths for bars) of all ordered parts that fit some base
// part of their material and thickness: a lower bound of the stock area used.
double OrderedPartArea(const CurProject* project);
