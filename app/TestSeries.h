// The entry points of the built-in test series that the test options start.
// The run driver knows the series only through this table: they sit above
// it (selftest/ runs its cases through the run driver), and the program's
// main hands the table to RunMain.
#pragma once

struct VoTestSeries {
    bool (*CutTests)(bool only1D);  // "-cut1dtests" (true), "-cuttests" (false)
    int (*PerfTests)();             // "-perftests"
    int (*CircleTests)();           // "-circletests"
    int (*PalTests)();              // "-paltests"
    int (*AllTests)();              // "-tests"
};
