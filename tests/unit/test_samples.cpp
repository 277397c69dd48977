#include <gtest/gtest.h>

#include <string>

#include "DiscChecker.h"
#include "PalletChecker.h"
#include "SampleSolution.h"
#include "ScratchDir.h"
#include "SolutionChecker.h"
#include "app/RunProject.h"
#include "project/RunState.h"
#include "selftest/SelfTest.h"

namespace {

struct Sample {
    int (*make)(CurProject*);
    int mode, type;
    const char* german[3];  // ProjectName, Info, file name
    const char* english[3];
    unsigned bases, parts;
    bool bars;
};

const Sample kSamples[] = {
    {MakeSamplePalletMixed,
     2,
     9,
     {"Beispiel Palettierung gemischt", "", "Beispiel-Palettierung.opt"},
     {"Sample palletizing mixed", "", "Sample-palletizing.opt"},
     1,
     2,
     false},
    {MakeSamplePalletHomogen,
     2,
     9,
     {"Beispiel Palettierung sortenrein", "", "Beispiel-Palettierung.opt"},
     {"Sample palletizing homogenous", "", "Sample-palletizing.opt"},
     1,
     1,
     false},
    {MakeSampleCircles,
     1,
     6,
     {"Beispiel Zuschnitt Kreise", "", "Beispiel-Zuschnitt.opt"},
     {"Sample cutting circles", "", "Sample-cutting.opt"},
     1,
     1,
     false},
    {MakeSample2D3,
     1,
     12,
     {"Beispiel Projekt 2D-3", "Beispiel 2D Zuschnitt MDF Platte ohne Maserung", "Beispiel2D-3.opt"},
     {"Sample Project 2D-3", "Sample 2D cutting MDF Panel without grain", "Sample2D-3.opt"},
     3,
     4,
     false},
    {MakeSample2D2,
     1,
     12,
     {"Beispiel Projekt 2D-2", "Beispiel 2D Zuschnitt MDF Platte ohne Maserung mit Rand", "Beispiel2D-2.opt"},
     {"Sample Project 2D-2", "Sample 2D cutting MDF Panel without grain with margin", "Sample2D-2.opt"},
     1,
     2,
     false},
    {MakeSample2D1,
     1,
     12,
     {"Beispiel Projekt 2D", "Beispiel 2D Zuschnitt Ahorn Platte mit Maserung", "Beispiel2D-1.opt"},
     {"Sample Project 2D", "Sample 2D cutting maple Panel with grain", "Sample2D-1.opt"},
     1,
     6,
     false},
    {MakeSample1D2,
     1,
     13,
     {"Beispiel2 Projekt 1D", "Beispiel 1D Zuschnitt Stangen. Fehlende Teile. begrenzte Platte Anzahl",
      "Beispiel1D-2.opt"},
     {"Sample2 Project 1D", "Sample 1D cutting bars. Missing parts. limited Panel Quantity", "Sample1D-2.opt"},
     5,
     25,
     true},
    {MakeSample1D,
     1,
     13,
     {"Beispiel Projekt 1D", "Beispiel 1D Zuschnitt ALU Stangen", "Beispiel1D.opt"},
     {"Sample Project 1D", "Sample 1D cutting ALU bars", "Sample1D.opt"},
     1,
     3,
     true},
};

TEST(SampleProjects, NamesInBothLanguagesAndTheirEntries) {
    for (const Sample& s : kSamples) {
        for (int language : {1, 2}) {
            const char* const* want = language == 1 ? s.german : s.english;
            SCOPED_TRACE(want[0]);
            Language = language;
            CurProject p;
            ClearProject(&p);
            EXPECT_EQ(s.make(&p), static_cast<int>(std::string(want[2]).size()));
            EXPECT_STREQ(p.ProjectName, want[0]);
            EXPECT_STREQ(p.Info, want[1]);
            EXPECT_STREQ(p.FileName, want[2]);
            EXPECT_EQ(p.OptMode, s.mode);
            EXPECT_EQ(p.OptType, s.type);
            EXPECT_EQ(p.BasePartCount, s.bases);
            EXPECT_EQ(p.PartCount, s.parts);
            EXPECT_EQ(p.Paper, s.bars ? 1 : 0);
            for (unsigned i = 0; i < p.PartCount; i++) {
                const VoPart& q = p.Parts[i];
                EXPECT_EQ(q.RemainingCount, q.Count);
                EXPECT_EQ(q.No, static_cast<int>(i));
                EXPECT_EQ(q.ID, static_cast<int>(i));
                EXPECT_EQ(q.SortIndex, static_cast<int>(i));
                EXPECT_GT(q.Count, 0);
            }
            FreeProject(&p);
        }
    }
    Language = 2;
    EXPECT_EQ(MakeSample1D(nullptr), 0);
}

TEST(SampleProjects, WordsOfTheTextTableInTheMaterials) {
    Language = 1;
    CurProject p;
    ClearProject(&p);
    MakeSamplePalletMixed(&p);
    EXPECT_STREQ(p.BaseParts[0].Material, "Palette");
    EXPECT_STREQ(p.Parts[1].Material, "Kekse");
    EXPECT_EQ(p.Parts[1].TurnableX, 1);
    EXPECT_EQ(p.Parts[1].Weight, 1.2);
    MakeSample2D1(&p);
    EXPECT_STREQ(p.BaseParts[0].Material, "Ahorn");
    Language = 2;
    MakeSample2D1(&p);
    EXPECT_STREQ(p.Parts[5].Material, "maple");
    MakeSample1D2(&p);
    // The two entries of length 2920 stay apart.
    EXPECT_EQ(p.Parts[15].XL, 2920);
    EXPECT_EQ(p.Parts[15].Count, 93);
    EXPECT_EQ(p.Parts[16].XL, 2920);
    EXPECT_EQ(p.Parts[16].Count, 19);
    FreeProject(&p);
}

// A record that held an earlier project and its solution.
void FillEarlier(CurProject* p, unsigned parts) {
    ClearProject(p);
    for (unsigned i = 0; i < parts; i++) AddPartValues(p, 2, 100 + i, 50, 19, 1, "old");
    AddBasePartValues(p, 1, 1000, 500, 19, "old");
    VoSolutionLayout* l = sample::Layout(p, 3, 50);
    sample::Piece(p, l, 0, 0, 100, 50, VO_SP_PART, 0);
    p->Status = VO_OPT_NO_SOLUTION;
    p->MissingPartCount = 4;
    p->BasePartArea = p->PartArea = 10;
    p->Settings.MaxCutDepth = 6;
    p->Settings.MarginsGiven = 1;
    p->Settings.PartMarginXL = 3;
    VO_COPY(p->OutputDir, "out");
}

TEST(SampleProjects, ResetKeepsLargeStorageAndClearsTheEarlierRun) {
    struct Case {
        const char* name;
        int (*make)(CurProject*);
        unsigned earlierParts;
        unsigned partSize;  // 0: kept as it was
        int maxCutDepth;
        int marginsGiven;
    } cases[] = {
        {"100 parts kept", MakeSample2D3, 100, 0, 4, 0},
        {"5 parts made anew", MakeSample2D3, 5, 70, 4, 0},
        {"bars keep the cut depth", MakeSample1D, 5, 70, 6, 1},
        {"bars keep it too", MakeSample1D2, 60, 0, 6, 1},
        {"pallets clear it", MakeSamplePalletHomogen, 5, 70, 0, 0},
        {"circles clear it", MakeSampleCircles, 5, 70, 0, 0},
        {"2D-1 keeps the margins flag", MakeSample2D1, 5, 70, 4, 1},
        {"2D-2 sets it", MakeSample2D2, 5, 70, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurProject p;
        FillEarlier(&p, c.earlierParts);
        unsigned before = p.PartSize;
        c.make(&p);
        EXPECT_EQ(p.PartSize, c.partSize ? c.partSize : before);
        EXPECT_GE(p.PartSize, 52u);
        EXPECT_EQ(p.Settings.MaxCutDepth, c.maxCutDepth);
        EXPECT_EQ(p.Settings.MarginsGiven, c.marginsGiven);
        EXPECT_EQ(p.SolutionLayoutCount, 0u);
        EXPECT_EQ(p.SolutionPartCount, 0u);
        EXPECT_EQ(p.Status, 0);
        EXPECT_EQ(p.MissingPartCount, 0);
        EXPECT_EQ(p.BasePartArea, 0);
        EXPECT_STREQ(p.OutputDir, "");
        // The entries past the sample's own are zero.
        for (unsigned i = p.PartCount; i < p.PartSize; i++) EXPECT_EQ(p.Parts[i].Count, 0);
        FreeProject(&p);
    }
}

TEST(SampleProjects, CuttingSamplesRunToCheckedSolutions) {
    ScratchDir dir("samples");
    ASSERT_TRUE(dir.Made());
    for (int (*make)(CurProject*) : {MakeSample2D3, MakeSample2D2, MakeSample2D1, MakeSample1D2, MakeSample1D}) {
        CurProject p;
        ClearProject(&p);
        make(&p);
        SCOPED_TRACE(p.ProjectName);
        std::string name = dir.Path(p.FileName);
        VO_COPY(p.FileName, name.c_str());
        EXPECT_EQ(RunProject(&p), 1);
        EXPECT_EQ(p.Status, 0);
        EXPECT_GT(p.SolutionLayoutCount, 0u);
        EXPECT_EQ(JoinViolations(CheckSolution(&p)), "");
        FreeProject(&p);
    }
}

TEST(SampleProjects, PalletAndCircleSamplesRunToCheckedSolutions) {
    ScratchDir dir("samples");
    ASSERT_TRUE(dir.Made());
    struct Case {
        int (*make)(CurProject*);
        bool discs;
    } cases[] = {{MakeSamplePalletHomogen, false}, {MakeSamplePalletMixed, false}, {MakeSampleCircles, true}};
    for (const Case& c : cases) {
        CurProject p;
        ClearProject(&p);
        c.make(&p);
        SCOPED_TRACE(p.ProjectName);
        std::string name = dir.Path(p.FileName);
        VO_COPY(p.FileName, name.c_str());
        EXPECT_EQ(RunProject(&p), 1);
        EXPECT_EQ(p.Status, 0);
        EXPECT_GT(p.SolutionLayoutCount, 0u);
        if (c.discs) {
            DiscExpectation expect;
            expect.Diameter = expect.PackingDiameter = 334;
            EXPECT_EQ(JoinViolations(CheckDiscs(&p, expect)), "");
        } else {
            EXPECT_EQ(JoinViolations(CheckPalletSolution(&p)), "");
            EXPECT_EQ(p.MissingPartCount, 0);
        }
        FreeProject(&p);
    }
}

}  // namespace
