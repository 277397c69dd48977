// Runs every case of the pallet and circle series and holds it to its
// expectation: a run that loads, with a sound pallet (pallet checker) or
// disc layout (disc checker), its documents written, well before a time
// limit could decide it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "DiscChecker.h"
#include "PalletChecker.h"
#include "ReaderCheck.h"
#include "ScratchDir.h"
#include "SolutionChecker.h"
#include "project/RunState.h"
#include "selftest/SelfTest.h"

namespace {

struct SeriesCase {
    const char* Name;
    int (*Run)();
    double Diameter;     // discs: the ordered diameter; 0 for boxes
    const char* Output;  // the PDF document it writes
    const char* Xml;     // the summary file it writes in the current directory
};

const SeriesCase kCases[] = {
    {"Pal3DLayerTest", Pal3DLayerTest, 0, "Pal3DLayerTest.pdf.pdf", nullptr},
    {"Pal3DTest", Pal3DTest, 0, "Pal3DTest.pdf.pdf", nullptr},
    {"PalCircleTest1", PalCircleTest1, 288, "PalCircleTest1.pdf.pdf", nullptr},
    {"PalCircleTest2", PalCircleTest2, 200, "PalCircleTest2.pdf.pdf", nullptr},
    {"Test3D", Test3D, 0, "3DTest.pdf.pdf", nullptr},
    {"Pal2DMixedMultiLayerStab1", Pal2DMixedMultiLayerStab1, 0, "Pal2DMixedMultiLayerStab1.pdf", nullptr},
    {"Pal2DMixedMulti1", Pal2DMixedMulti1, 0, "2DMixed-multi1.pdf", nullptr},
    {"Pal2DMixedMulti", Pal2DMixedMulti, 0, "2DMixed-multi.pdf", nullptr},
    {"Pal2DMixedOrderPicking5", Pal2DMixedOrderPicking5, 0, "Pal2DMixedOrderPicking5.pdf", nullptr},
    {"Pal2DMixedOrderPicking4", Pal2DMixedOrderPicking4, 0, "Pal2DMixedOrderPicking4.pdf", nullptr},
    {"Pal2DMixedOrderPicking3", Pal2DMixedOrderPicking3, 0, "Pal2DMixedOrderPicking3.pdf", nullptr},
    {"Pal2DMixedOrderPicking2", Pal2DMixedOrderPicking2, 0, "Pal2DMixedOrderPicking2.pdf", nullptr},
    {"Pal2DMixedOrderPicking1", Pal2DMixedOrderPicking1, 0, "Pal2DMixedOrderPicking1.pdf", nullptr},
    {"Pal2DMixedXmlTest1", Pal2DMixedXmlTest1, 0, "2DMixed1.pdf", "Pal2DMixedTest1.xml"},
    {"Pal2DMixedXmlTest", Pal2DMixedXmlTest, 0, "2DMixed.pdf", "Pal2DMixedTest.xml"},
};

struct Seen {
    bool Called = false;
    int Status = 0;
    unsigned Layouts = 0;
    double Seconds = 0;
    double TimeLimit = 0;
    std::string Violations;
};
Seen seen;
double diameter = 0;

void Observe(const char*, const CurProject* project, bool, double seconds) {
    seen.Called = true;
    seen.Status = project->Status;
    seen.Layouts = project->SolutionLayoutCount;
    seen.Seconds = seconds;
    seen.TimeLimit = project->Settings.TimeLimit;
    if (project->Status != 0) return;
    if (diameter > 0) {
        DiscExpectation expect;
        expect.Diameter = expect.PackingDiameter = diameter;
        seen.Violations = JoinViolations(CheckDiscs(project, expect));
    } else {
        seen.Violations = JoinViolations(CheckPalletSolution(project));
    }
}

class SeriesRun : public ::testing::TestWithParam<SeriesCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        VO_COPY(TestDir, dir.Path().c_str());
        VO_COPY(PalTestDir, dir.Path().c_str());
        CaseObserver = Observe;
        seen = Seen{};
        diameter = GetParam().Diameter;
        // The two summary files go into the current directory.
        ASSERT_TRUE(getcwd(cwd, sizeof(cwd)) != nullptr);
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(cwd), 0); }
    ScratchDir dir{"series"};
    char cwd[4096];
};

TEST_P(SeriesRun, MeetsItsExpectation) {
    const SeriesCase& c = GetParam();
    int passed = c.Run();
    ASSERT_TRUE(seen.Called);
    EXPECT_EQ(passed, 1) << "status " << seen.Status << ", " << seen.Layouts << " layouts";
    EXPECT_EQ(seen.Violations, "");
    double limit = seen.TimeLimit > 0 ? seen.TimeLimit : 3;
    EXPECT_LT(seen.Seconds, limit) << "the run came near its time limit: its result depends on the machine";
    EXPECT_TRUE(dir.Exists(c.Output)) << c.Output;
    // The project it wrote reads back without a word from the reader.
    int files = 0;
    EXPECT_EQ(ReaderMessagesInDir(dir.Path(), &files), "");
    EXPECT_GE(files, 1);
    if (c.Xml) {
        EXPECT_NE(ScratchDir::Read(dir.Path(c.Xml)).find("<?xml"), std::string::npos) << c.Xml;
    }
}

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.Name; }

std::string CaseName(const ::testing::TestParamInfo<SeriesCase>& info) { return info.param.Name; }

INSTANTIATE_TEST_SUITE_P(Regression, SeriesRun, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
