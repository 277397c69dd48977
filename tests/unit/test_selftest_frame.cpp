#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleSolution.h"
#include "ScratchDir.h"
#include "app/Globals.h"
#include "project/RunState.h"
#include "selftest/SelfTest.h"

namespace {

// The project of the last case as its run left it.
struct SeenProject {
    std::string name, projectName, info;
    int optType = 0, paper = 0, parts = 0;
    std::string infos, material;
};
SeenProject seen;

void Observe(const char* caseName, const CurProject* p, bool, double) {
    seen.name = caseName;
    seen.projectName = p->ProjectName;
    seen.info = p->Info;
    seen.optType = p->OptType;
    seen.paper = p->Paper;
    seen.parts = static_cast<int>(p->PartCount);
    // The run sorts the parts: the Info texts in the order of entry.
    std::vector<std::string> infos(p->PartCount);
    for (unsigned i = 0; i < p->PartCount; i++)
        if (p->Parts[i].ID >= 0 && static_cast<unsigned>(p->Parts[i].ID) < p->PartCount)
            infos[p->Parts[i].ID] = p->Parts[i].Info;
    for (const std::string& i : infos)
        if (!i.empty()) seen.infos += i + " ";
    seen.material = p->PartCount ? p->Parts[0].Material : "";
}

class CaseFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        VO_COPY(TestDir, dir.Path().c_str());
        CaseObserver = Observe;
        seen = SeenProject{};
    }
    ScratchDir dir{"frame"};
};

TEST_F(CaseFrame, ProjectsAsTheCasesEnterThem) {
    struct Case {
        TestCase run;
        int algorithm;
        const char* output;  // the PDF document written into TestDir
        const char* projectName;
        int optType, paper, parts;
        const char* infos;
        const char* material;
    } cases[] = {
        {TestOneLayoutPCB1, 12, "TestOneLayoutPCB1-Opt12.pdf", "", 12, 0, 2, "P1 P2 ", ""},
        {TestLengthOpt1, 13, "TestLengthOpt1-Opt13.pdf", "TestLengthOpt1", 13, 1, 3, "", "AL"},
        {TestCutGlas, 7, "TestCutGlas-Opt7.pdf", "", 12, 0, 36, "", ""},
        {TestOneLayoutPCB13, 12, "TestOneLayoutPCB13-Opt12.pdf", "", 8, 0, 8, "", ""},
        {TestStripeTurn, 13, "TestStripeTurn-Opt13.pdf.pdf", "TestStripeTurn", 13, 0, 1, "", ""},
        // 75 parts, more than one reservation of the growth rule.
        {TestMultiBaseLargeOrder, 8, "TestMultiBaseLargeOrder-Opt8.pdf.pdf", "TestMultiBaseLargeOrder", 8, 0, 75, "",
         "118039"},
        {TestK5, 8, "TestK5-Opt8.pdf", "TestK5", 8, 0, 2, "", "Material 1"},
        // The merged equal parts come back apart with their texts.
        {TestCompressedParts, 7, "TestCompressedParts-Opt7.pdf", "", 7, 0, 3, "A B C ", ""},
        {TestOneLayoutPCB, 8, "TestOneLayoutPCB-Opt8.pdf", "", 8, 0, 4, "P1 P2 P3 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        seen = SeenProject{};
        c.run(nullptr, c.algorithm);
        EXPECT_TRUE(dir.Exists(c.output));
        std::string base = std::string(c.output).substr(0, std::string(c.output).size() - 4);
        EXPECT_TRUE(dir.Exists(base + ".html"));
        EXPECT_TRUE(dir.Exists(base + ".opt"));
        EXPECT_EQ(seen.projectName, c.projectName);
        EXPECT_EQ(seen.optType, c.optType);
        EXPECT_EQ(seen.paper, c.paper);
        EXPECT_EQ(seen.parts, c.parts);
        EXPECT_EQ(seen.infos, c.infos);
        EXPECT_EQ(seen.material, c.material);
    }
    EXPECT_EQ(seen.info, "");
    TestCutGlas(nullptr, 8);
    EXPECT_EQ(seen.info, "Glas cutting");
}

TEST_F(CaseFrame, ReportRowWithItsCells) {
    FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(TestOneLayoutPCB1(report, 12));
    EXPECT_TRUE(TestOneLayoutPCB10(report, 12));
    std::fflush(report);
    std::rewind(report);
    std::string s;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof(buf), report)) > 0;) s.append(buf, n);
    std::fclose(report);
    EXPECT_NE(s.find("<td>Best panels=1 <td>OK<td> <a href='TestOneLayoutPCB1-Opt12.pdf' >TestOneLayoutPCB1-Opt12</a>"
                     "<td> <a href='TestOneLayoutPCB1-Opt12.html' >TestOneLayoutPCB1-Opt12.html</a>"
                     "<td>TestOneLayoutPCB1\n"),
              std::string::npos)
        << s;
    // The failing note stands in the row whether the case passes or not.
    EXPECT_NE(s.find("<td>Best panels=11 <br>[BUG in algo: this test fails at the moment] <td>OK"), std::string::npos)
        << s;
}

TEST_F(CaseFrame, PalletBoxWritesIntoThePalletDirectory) {
    VO_COPY(PalTestDir, dir.Path().c_str());
    PalletBoxSpec spec{1200, 800, 150, 1800, 400, 300, 250};
    bool ran3D = false;
    int boxes = TestPalletBox(spec, &ran3D);
    EXPECT_GT(boxes, 0);
    EXPECT_LE(boxes, 1200 * 800 * 1650 / (400 * 300 * 250));
    EXPECT_TRUE(dir.Exists("Pal_(1200x800x150)_max1800_(400x300x250).pdf"));
    EXPECT_TRUE(dir.Exists("Pal_(1200x800x150)_max1800_(400x300x250).opt"));
    // An algorithm from the command line replaces the pallet run.
    CmdOptMode = 1;
    CmdOptType = 12;
    ran3D = true;
    EXPECT_EQ(TestPalletBox(spec, &ran3D), 0);
    EXPECT_FALSE(ran3D);
}

}  // namespace

namespace {

// A side-view run: one pallet of ZL 0 and the layouts given as (uses, layer
// height, pieces as x, y, xl, yl).
struct SideLayout {
    int uses;
    double layerHeight;
    std::vector<std::vector<double>> pieces;
};

void SideViewRun(CurProject* p, const std::vector<SideLayout>& layouts) {
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    AddBasePartValues(p, 1, 800, 1650, 0, "");
    for (const SideLayout& s : layouts) {
        VoSolutionLayout* l = sample::Layout(p, s.uses, 0);
        l->LayerHeight = s.layerHeight;
        for (const std::vector<double>& x : s.pieces) sample::Box(p, l, x[0], x[1], 0, x[2], x[3], 0);
    }
}

TEST(SideViews, StackedIntoOnePallet) {
    CurProject p;
    SideViewRun(&p, {{3, 350, {{0, 0, 500, 350}, {0, 350, 500, 350}}}, {1, 500, {{0, 0, 350, 500}}}});
    StackSideViews(&p);
    ASSERT_EQ(p.SolutionPartCount, 7u);
    ASSERT_EQ(p.SolutionLayoutCount, 1u);
    EXPECT_EQ(p.SolutionLayouts[0].LayoutCount, 1);
    EXPECT_EQ(p.SolutionLayouts[0].PartCount, 7);
    EXPECT_EQ(p.SolutionLayouts[0].PartNo, 0);
    // Slices at depth 0, 350 and 700, then the second layout at 1050.
    const double depth[] = {0, 0, 350, 350, 700, 700, 1050};
    const double height[] = {0, 350, 0, 350, 0, 350, 0};
    for (unsigned i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        const VoSolutionPart& e = p.SolutionParts[i];
        EXPECT_EQ(e.Y, depth[i]);
        EXPECT_EQ(e.YL, i < 6 ? 350 : 500);
        EXPECT_EQ(e.Z, height[i]);
        EXPECT_EQ(e.ZL, i < 6 ? 350 : 500);
        EXPECT_EQ(e.LayoutNo, 0);
    }
    FreeProject(&p);
}

TEST(SideViews, RunsWithoutLayoutsOrWithPiecesOutsideAreLeftAlone) {
    CurProject p;
    SideViewRun(&p, {});
    StackSideViews(&p);
    EXPECT_EQ(p.SolutionLayoutCount, 0u);
    EXPECT_EQ(p.SolutionPartCount, 0u);
    FreeProject(&p);

    SideViewRun(&p, {{2, 100, {{0, 0, 10, 10}}}, {5, 100, {{0, 0, 10, 10}}}});
    p.SolutionLayouts[1].PartNo = 7;  // beyond the pieces
    StackSideViews(&p);
    EXPECT_EQ(p.SolutionPartCount, 2u);
    EXPECT_EQ(p.SolutionLayouts[0].PartCount, 2);
    FreeProject(&p);
}

}  // namespace
