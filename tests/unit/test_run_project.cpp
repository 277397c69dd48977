#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/RunProject.h"
#include "platform/Platform.h"

#include "RecordPrint.h"
#include "ScratchDir.h"

namespace {

std::string& Recorded = RecordedText();
const VoPrintFn Record = RecordPrint;

struct RunFixture : ::testing::Test {
    CurProject project;
    ScratchDir scratch{"run"};
    std::string dir = scratch.Path();
    void SetUp() override {
        PrintFn = Record;
        Recorded.clear();
        ClearProject(&project);
        ASSERT_TRUE(scratch.Made());
    }
    void TearDown() override {
        FreeProject(&project);
        EXPECT_TRUE(scratch.Remove());
    }
    void Touch(const std::string& path) { std::ofstream(path) << "x"; }
};

struct Entry {
    double xl, yl;
};

TEST_F(RunFixture, ValidationTable) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        int optType;
        std::vector<Entry> bases;
        std::vector<Entry> parts;
        int status;
    } cases[] = {
        {"nothing", 7, {}, {}, VO_OPT_NO_PARTS},
        {"parts without stock", 7, {}, {{10, 10}}, VO_OPT_NO_BASEPARTS},
        {"valid", 7, {{100, 100}}, {{10, 10}}, VO_OPT_OK},
        {"base part length", 7, {{100, 100}, {0, 100}}, {{10, 10}}, VO_OPT_BASEPART_LENGTH},
        {"base part width", 7, {{100, 100}, {100, -1}}, {{10, 10}}, VO_OPT_BASEPART_WIDTH},
        // Each base part's width is tested before the next one's length.
        {"width before next length", 7, {{100, 0}, {0, 100}}, {{10, 10}}, VO_OPT_BASEPART_WIDTH},
        {"stock before parts", 7, {{0, 100}}, {{0, 10}}, VO_OPT_BASEPART_LENGTH},
        {"part length", 7, {{100, 100}}, {{10, 10}, {-5, 10}}, VO_OPT_PART_LENGTH},
        {"part width", 7, {{100, 100}}, {{10, 10}, {10, 0}}, VO_OPT_PART_WIDTH},
        {"not finite", 7, {{100, 100}}, {{nan, 10}}, VO_OPT_PART_LENGTH},
        {"infinite", 7, {{100, INFINITY}}, {{10, 10}}, VO_OPT_BASEPART_WIDTH},
        {"homogeneous tests first entries only", 9, {{100, 100}, {0, 5}}, {{10, 10}, {10, 0}}, VO_OPT_OK},
        {"3D exact tests first entries only", 15, {{100, 100}}, {{10, 10}, {0, 10}}, VO_OPT_OK},
        {"homogeneous first part", 10, {{100, 100}}, {{10, 0}}, VO_OPT_PART_WIDTH},
        {"bars ignore widths", 13, {{6000, 0}}, {{500, 0}}, VO_OPT_OK},
        {"bars test lengths", 13, {{6000, 0}, {0, 5}}, {{500, 0}}, VO_OPT_BASEPART_LENGTH},
        {"circles ignore part widths", 6, {{100, 100}}, {{10, 0}}, VO_OPT_OK},
        {"circles test stock width", 6, {{100, 0}}, {{10, 10}}, VO_OPT_BASEPART_WIDTH},
        // Algorithm 16 cuts discs as 6 does: the first entries, the disc's diameter.
        {"circles type 16 ignore part widths", 16, {{100, 100}}, {{10, 0}}, VO_OPT_OK},
        {"circles type 16 test first entries only", 16, {{100, 100}, {0, 5}}, {{10, 0}, {-5, 10}}, VO_OPT_OK},
        {"circles type 16 test the disc's diameter", 16, {{100, 100}}, {{0, 10}}, VO_OPT_PART_LENGTH},
        {"circles type 16 test stock width", 16, {{100, 0}}, {{10, 0}}, VO_OPT_BASEPART_WIDTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurProject p;
        ClearProject(&p);
        p.OptMode = VO_MODE_CUT;
        p.OptType = c.optType;
        for (const Entry& e : c.bases) AddBasePartValues(&p, 1, e.xl, e.yl, 19, "M");
        for (const Entry& e : c.parts) AddPartValues(&p, 1, e.xl, e.yl, 19, 0, "M");
        ASSERT_EQ(p.BasePartCount, c.bases.size());
        ASSERT_EQ(p.PartCount, c.parts.size());
        EXPECT_EQ(ValidateProject(&p), c.status == VO_OPT_OK ? 1 : 0);
        EXPECT_EQ(p.Status, c.status);
        FreeProject(&p);
    }
    EXPECT_EQ(ValidateProject(nullptr), 0);
    EXPECT_EQ(Recorded, "");
}

TEST_F(RunFixture, InvalidProjectIsReportedAndWritten) {
    AddPartValues(&project, 1, 10, 10, 19, 0, "M");
    EXPECT_EQ(RunProject(&project), 0);
    EXPECT_EQ(project.Status, VO_OPT_NO_BASEPARTS);
    EXPECT_NE(Recorded.find("Invalid input data in project: status=3\n"), std::string::npos);
    EXPECT_EQ(Recorded.find("Optimization failed"), std::string::npos);
    EXPECT_EQ(RunProject(nullptr), 0);
}

TEST_F(RunFixture, UnsupportedAlgorithmFailsAndTheStatusSaysSo) {
    AddBasePartValues(&project, 1, 1000, 1000, 19, "M");
    AddPartValues(&project, 1, 100, 100, 19, 0, "M");
    project.OptMode = VO_MODE_CUT;
    project.OptType = VO_OPT_NO_MERGE;
    EXPECT_EQ(RunProject(&project), 0);
    EXPECT_NE(Recorded.find("Optimization failed: Error=1 \n"), std::string::npos);
    EXPECT_EQ(project.Status, VO_OPT_ERROR);
}

TEST_F(RunFixture, CommandLineAlgorithmOverridesTheProject) {
    AddBasePartValues(&project, 1, 1000, 1000, 19, "M");
    AddPartValues(&project, 1, 100, 100, 19, 0, "M");
    project.OptMode = VO_MODE_PALLET;
    project.OptType = VO_OPT_HOMOGEN_RECT;
    UseVerbose = true;
    CmdOptMode = VO_MODE_CUT;
    CmdOptType = VO_OPT_NO_MERGE;
    EXPECT_EQ(RunProject(&project), 0);
    EXPECT_EQ(project.OptMode, VO_MODE_CUT);
    EXPECT_EQ(project.OptType, VO_OPT_NO_MERGE);
    EXPECT_NE(Recorded.find("Option: cmdline overwrite !\n"), std::string::npos);
}

TEST_F(RunFixture, PalletProjectWithoutAlgorithmTakesTheFastLayers) {
    // An algorithm below 1 in pallet mode is the fast homogeneous layer,
    // as a pallet section gives, not the stripe heuristic.
    for (int type : {0, -3}) {
        SCOPED_TRACE(type);
        FreeProject(&project);
        ClearProject(&project);
        AddBasePartValues(&project, 1, 1200, 800, 150, "P");
        AddPartValues(&project, 0, 400, 300, 500, 0, "B");
        project.BaseParts[0].MaxHeight = 1800;
        project.OptMode = VO_MODE_PALLET;
        project.OptType = type;
        EXPECT_EQ(RunProject(&project), 1);
        EXPECT_EQ(project.OptType, VO_OPT_HOMOGEN_RECT);
        EXPECT_EQ(project.Status, VO_OPT_OK);
        ASSERT_EQ(project.SolutionPalletCount, 1u);
        EXPECT_EQ(project.Parts[0].Required, 24);
    }
}

TEST_F(RunFixture, PalletIncrementsAreRefused) {
    AddBasePartValues(&project, 1, 1200, 800, 150, "P");
    project.OptMode = VO_MODE_PALLET;
    project.OptType = VO_OPT_HOMOGEN_RECT;
    AddPartValues(&project, 1, 300, 200, 100, 0, "B");
    project.Settings.PalletIncrement[3] = 5;
    EXPECT_EQ(RunProject(&project), 0);
    EXPECT_NE(Recorded.find("PAL OPT: NO increment type supported so far \n"), std::string::npos);
    EXPECT_NE(Recorded.find("Optimization failed: Error=1 \n"), std::string::npos);
    EXPECT_EQ(project.Status, VO_OPT_ERROR);
}

TEST_F(RunFixture, DefaultsAreCuttingWithTheStripeHeuristic) {
    AddBasePartValues(&project, 1, 1000, 1000, 19, "M");
    AddPartValues(&project, 1, 100, 100, 19, 0, "M");
    project.PalletVolume = 12;
    RunProject(&project);
    EXPECT_EQ(project.OptMode, VO_MODE_CUT);
    EXPECT_EQ(project.OptType, VO_OPT_STRIPE);
    EXPECT_NE(Recorded.find("Option: stripe algo\n"), std::string::npos);
    EXPECT_EQ(project.PalletVolume, 0);
}

TEST_F(RunFixture, LabelModeRunsNoOptimizer) {
    AddBasePartValues(&project, 1, 1000, 1000, 19, "M");
    AddPartValues(&project, 1, 100, 100, 19, 0, "M");
    project.OptType = VO_OPT_STRIPE;
    VO_COPY(project.FileName, (dir + "/a.opt").c_str());
    VoLabelSettings& s = project.LabelSettings;
    s.LabelLength = 70;
    s.LabelWidth = 40;
    s.LabelCountX = s.LabelCountY = 1;
    s.LabelPageLength = 210;
    s.LabelPageWidth = 297;
    LabelIndex = 1;
    EXPECT_EQ(RunProject(&project), 1);
    EXPECT_NE(Recorded.find("print label for 1: file=" + dir + "/a.opt\n"), std::string::npos);
    EXPECT_EQ(Recorded.find("stripe"), std::string::npos);
    EXPECT_EQ(project.Status, VO_OPT_OK);
    EXPECT_TRUE(PlatformFileExists((dir + "/a.part0-label.pdf").c_str()));
    // A label that cannot be written (no part #2, no label settings) fails the run.
    for (bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "no part #2" : "no label settings");
        LabelIndex = settings ? 2 : 1;
        if (!settings) s = VoLabelSettings{};
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunProject(&project), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Recorded.find("stripe"), std::string::npos);
    }
}

TEST_F(RunFixture, UndoMarginsTakesOffWhatWasApplied) {
    project.OptMode = VO_MODE_CUT;
    project.Settings.PartMarginXL = 2;
    project.Settings.BasePartMarginYL = 10;
    VoPart part{};
    part.Count = 1;
    part.XL = 100;
    part.YL = 50;
    part.MarginYL = 3;
    AddPart(&project, &part, true);
    VoPart panel{};
    panel.XL = 2000;
    panel.YL = 1000;
    AddBasePart(&project, &panel, true);
    // A margin set after the entry was stored was never applied.
    VoPart late = part;
    AddPart(&project, &late, false);
    project.Parts[1].MarginXL = 7;
    ASSERT_DOUBLE_EQ(project.Parts[0].XL, 104);
    ASSERT_DOUBLE_EQ(project.BaseParts[0].YL, 980);

    CurProject pallet;
    ClearProject(&pallet);
    pallet.OptMode = VO_MODE_PALLET;
    VoPart p{};
    p.XL = 1200;
    p.YL = 800;
    p.MarginXL = p.MarginYL = 25;
    AddBasePart(&pallet, &p, true);
    ASSERT_DOUBLE_EQ(pallet.BaseParts[0].XL, 1250);

    for (int round = 0; round < 2; round++) {  // a second call changes nothing
        EXPECT_EQ(UndoMargins(&project), 1);
        EXPECT_DOUBLE_EQ(project.Parts[0].XL, 100);
        EXPECT_DOUBLE_EQ(project.Parts[0].YL, 50);
        EXPECT_DOUBLE_EQ(project.Parts[1].XL, 100);
        EXPECT_DOUBLE_EQ(project.BaseParts[0].XL, 2000);
        EXPECT_DOUBLE_EQ(project.BaseParts[0].YL, 1000);
        EXPECT_EQ(UndoMargins(&pallet), 1);
        EXPECT_DOUBLE_EQ(pallet.BaseParts[0].XL, 1200);
        EXPECT_DOUBLE_EQ(pallet.BaseParts[0].YL, 800);
    }
    EXPECT_EQ(UndoMargins(nullptr), 0);
    FreeProject(&pallet);
}

// Undone margins give every size back bit for bit, also where adding and
// subtracting them again would round or overflow; an entry an optimizer
// resized loses the margins by subtraction as before.
TEST_F(RunFixture, UndoMarginsGivesTheSizesBackExactly) {
    struct Case {
        int mode;
        bool base;
        double size, margin;
    } cases[] = {
        {VO_MODE_CUT, false, 0.7, 0.3},    {VO_MODE_CUT, false, 0.7, 0.2},   {VO_MODE_CUT, false, 720, 1e308},
        {VO_MODE_CUT, false, 720, 1e17},   {VO_MODE_CUT, true, 2800.7, 0.3}, {VO_MODE_PALLET, true, 0.7, 1.1},
        {VO_MODE_PALLET, false, 0.7, 2.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        CurProject p;
        ClearProject(&p);
        p.OptMode = c.mode;
        VoPart e{};
        e.Count = 1;
        e.XL = c.size;
        e.YL = 3 * c.size;
        e.MarginXL = e.MarginYL = c.margin;
        if (c.base)
            AddBasePart(&p, &e, true);
        else
            AddPart(&p, &e, true);
        VoPart& stored = c.base ? p.BaseParts[0] : p.Parts[0];
        EXPECT_NE(stored.XL, c.size);
        EXPECT_EQ(UndoMargins(&p), 1);
        EXPECT_EQ(stored.XL, c.size) << c.size << " " << c.margin;
        EXPECT_EQ(stored.YL, 3 * c.size) << c.size << " " << c.margin;
        FreeProject(&p);
    }
    CurProject p;
    ClearProject(&p);
    p.OptMode = VO_MODE_CUT;
    VoPart e{};
    e.Count = 1;
    e.XL = 100;
    e.YL = 50;
    e.MarginXL = 2;
    AddPart(&p, &e, true);
    p.Parts[0].XL = 204;
    UndoMargins(&p);
    EXPECT_EQ(p.Parts[0].XL, 200);
    FreeProject(&p);
}

TEST_F(RunFixture, ExtensionRules) {
    struct Case {
        const char* name;
        const char* ext;
        size_t size;
        bool ok;
        const char* result;
    } cases[] = {
        {"in/a.opt", ".xml", 250, true, "in/a.xml"},     {"a", ".pdf", 250, true, "a.pdf"},
        {"dir.d/a", ".html", 250, true, "dir.d/a.html"}, {"dir.d\\a.b.opt", ".pre", 250, true, "dir.d\\a.b.pre"},
        {"a.opt", ".html", 6, false, "a.opt"},           {"a.opt", ".html", 7, true, "a.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[250];
        std::snprintf(buffer, sizeof(buffer), "%s", c.name);
        EXPECT_EQ(ReplaceExtension(buffer, c.size, c.ext), c.ok);
        EXPECT_STREQ(buffer, c.result);
    }
    struct XmlCase {
        const char* output;
        const char* xml;
    } xmlCases[] = {
        {"in/a.opt", "in/a.xml"}, {"in/a.xml", "in/a-solution.xml"}, {"A.XML", "A-solution.xml"},
        {"a.xmlopt", "a.xml"},    {"x.xml/a", "x.xml/a.xml"},
    };
    for (const XmlCase& c : xmlCases) {
        SCOPED_TRACE(c.output);
        char out[250];
        ASSERT_TRUE(XmlSolutionName(c.output, out, sizeof(out))) << c.output;
        EXPECT_STREQ(out, c.xml);
    }
}

TEST_F(RunFixture, OutputNameRules) {
    ASSERT_EQ(mkdir((dir + "/in").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((dir + "/out").c_str(), 0777), 0);
    Touch(dir + "/out/b.opt");
    // A directory that fits the field, but not with the project's name joined.
    std::string longDir = dir + "/" + std::string(245 - dir.size(), 'd');
    ASSERT_EQ(mkdir(longDir.c_str(), 0777), 0);
    struct Case {
        std::string file;
        std::string outDir;
        std::string name;
        std::string outDirAfter;
        std::string message;
    } cases[] = {
        {dir + "/in/a.opt", "", dir + "/in/a.opt", "", ""},
        {dir + "/in/b.opt", dir + "/out/", dir + "/out/b.opt", dir + "/out", ""},
        {dir + "/in\\b.opt", dir + "/out\\", dir + "/out/b.opt", dir + "/out", ""},
        {"b.opt", dir + "/out", dir + "/out/b.opt", dir + "/out", ""},
        {dir + "/in/a.opt", dir + "/out", dir + "/in/a.opt", dir + "/out",
         "File not found " + dir + "/out/a.opt: using current dir. \n"},
        {dir + "/in/a.opt", longDir, dir + "/in/a.opt", longDir, "Output path too long: "},
        {dir + "/in/a.opt", dir + "/out/in", dir + "/in/a.opt", dir + "/out/in",
         "Output directory " + dir + "/out/in does not exist: the outputs go next to the project " + dir +
             "/in/a.opt\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " | " + c.outDir);
        Recorded.clear();
        CurProject p;
        ClearProject(&p);
        VO_COPY(p.FileName, c.file.c_str());
        VO_COPY(p.OutputDir, c.outDir.c_str());
        ASSERT_EQ(std::string(p.OutputDir), c.outDir.substr(0, 249));
        EXPECT_TRUE(SettleOutputName(&p));
        EXPECT_EQ(std::string(OutputName), c.name);
        EXPECT_EQ(std::string(p.OutputDir), c.outDirAfter.substr(0, 249));
        if (c.message.empty())
            EXPECT_EQ(Recorded, "");
        else
            EXPECT_NE(Recorded.find(c.message), std::string::npos) << Recorded;
    }
    CurProject empty;
    ClearProject(&empty);
    EXPECT_FALSE(SettleOutputName(&empty));
    // An output directory alone names nothing.
    VO_COPY(empty.OutputDir, (dir + "/out").c_str());
    EXPECT_FALSE(SettleOutputName(&empty));
    EXPECT_STREQ(OutputName, "");
    // A directory of the input's name in the output directory is no copy of it.
    ASSERT_EQ(mkdir((dir + "/out/c.opt").c_str(), 0777), 0);
    CurProject c;
    ClearProject(&c);
    VO_COPY(c.FileName, (dir + "/in/c.opt").c_str());
    VO_COPY(c.OutputDir, (dir + "/out").c_str());
    EXPECT_TRUE(SettleOutputName(&c));
    EXPECT_EQ(std::string(OutputName), dir + "/in/c.opt");
}

TEST_F(RunFixture, XmlSolutionNeverOverwritesTheXmlProject) {
    std::string input = dir + "/a.xml";
    Touch(input);
    AddPartValues(&project, 1, 10, 10, 19, 0, "M");  // invalid: no stock, still written
    VO_COPY(project.FileName, input.c_str());
    UseXml = true;
    RunProject(&project);
    EXPECT_EQ(access((dir + "/a-solution.xml").c_str(), F_OK), 0);
    std::ifstream in(input);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "x");
}

TEST_F(RunFixture, HtmlDeletesOldPagesInTheOutputDirectoryOnly) {
    ASSERT_EQ(mkdir((dir + "/in").c_str(), 0777), 0);
    for (const char* name : {"a.html", "a.html_L1.png", "b.html", "a.opt"}) Touch(dir + "/in/" + name);
    VO_COPY(OutputName, (dir + "/in/a.opt").c_str());
    UseHtmlPreview = false;
    WriteHtml(&project);
    EXPECT_EQ(std::string(OutputName), dir + "/in/a.html");
    EXPECT_NE(access((dir + "/in/a.html_L1.png").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/in/b.html").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/in/a.opt").c_str(), F_OK), 0);
    EXPECT_NE(Recorded.find("Deleting: " + dir + "/in/a.html_L1.png \n"), std::string::npos);
}

}  // namespace
