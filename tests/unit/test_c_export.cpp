#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "ScratchDir.h"
#include "project/CExport.h"

namespace {

struct CExportTest : ::testing::Test {
    CurProject p;
    ScratchDir scratch{"cexport"};
    std::string dir = scratch.Path();
    void SetUp() override {
        ClearProject(&p);
        ASSERT_TRUE(scratch.Made());
    }
    void TearDown() override { FreeProject(&p); }
    std::string ReadOutput() {
        std::ifstream in(dir + "/a.opt.c", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    VoPart* AddRaw(bool basePart) {
        if (basePart) {
            VO_DYNAMIC_ARRAY_CHECK_SIZE(p.BaseParts, p.BasePartCount, p.BasePartSize, VoPart, 1);
            return &p.BaseParts[p.BasePartCount++];
        }
        VO_DYNAMIC_ARRAY_CHECK_SIZE(p.Parts, p.PartCount, p.PartSize, VoPart, 1);
        return &p.Parts[p.PartCount++];
    }
};

TEST_F(CExportTest, WritesSettingsBasePartsAndParts) {
    VO_COPY(p.FileName, (dir + "/a.opt").c_str());
    VO_COPY(p.ProjectName, "Kitchen");
    p.Settings.SawLimits.SawWidth = 4.4;
    p.Settings.SawLimits.SawMaxCutXL = 2800;
    p.Settings.MaxCutDepth = 3;
    p.Settings.PartMarginYL = 0.5;
    VoPart* b = AddRaw(true);
    *b = VoPart{};
    b->Count = 2147483647;
    b->XL = 2800;
    b->YL = 2070;
    b->ZL = 19;
    VO_COPY(b->Material, "Oak");
    VoPart* q = AddRaw(false);
    q->Count = 4;
    q->XL = 600.25;
    q->YL = 1234567.5;  // more digits than "%g" keeps
    q->ZL = 19;
    q->Turnable = 1;
    q->TurnableX = 1;
    VO_COPY(q->Material, "Oak");
    EXPECT_EQ(WriteCCase(&p), 1);
    EXPECT_EQ(ReadOutput(),
              "// project Kitchen \n"
              "// file " +
                  dir +
                  "/a.opt \n"
                  "CurProject.Settings.SawLimits.SawWidth=4.4 ;\n"
                  "CurProject.Settings.SawLimits.SawMaxCutXL=2800 ;\n"
                  "CurProject.Settings.SawLimits.SawMaxCutYL=0 ;\n"
                  "CurProject.Settings.MaxCutDepth=3 ;\n"
                  "CurProject.Settings.BasePartMarginXL=0 ;\n"
                  "CurProject.Settings.BasePartMarginYL=0 ;\n"
                  "CurProject.Settings.PartMarginXL=0 ;\n"
                  "CurProject.Settings.PartMarginYL=0.5 ;\n"
                  "// 1 baseparts \n"
                  "VO_DYNAMIC_ARRAY_CHECK_SIZE(CurProject.BaseParts,CurProject.BasePartCount,"
                  "CurProject.BasePartSize,VoPart,1);\n"
                  "ADD_BASEPART(2147483647,2800,2070,19,\"Oak\"); \n"
                  "// 1 parts \n"
                  "VO_DYNAMIC_ARRAY_CHECK_SIZE(CurProject.Parts,CurProject.PartCount,"
                  "CurProject.PartSize,VoPart,1); \n"
                  "ADD_PART(4,600.25,1234567.5,19,65537 ,\"Oak\"); \n");
}

TEST_F(CExportTest, HostileTextsStayInsideTheirLiteralsAndComments) {
    VO_COPY(p.FileName, (dir + "/a.opt").c_str());
    // A line break and a trailing backslash would end or continue the comment.
    VO_COPY(p.ProjectName, "x\nsystem(\"rm\");\\");
    VoPart* q = AddRaw(false);
    q->Count = 1;
    q->XL = 1;
    q->YL = 2;
    q->ZL = std::numeric_limits<double>::infinity();
    VO_COPY(q->Material, "a\"); exit(1); //\\ ?\?/ \t\xe4");
    EXPECT_EQ(WriteCCase(&p), 1);
    std::string out = ReadOutput();
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "// project x\\012system(\"rm\");\\134 \n");
    EXPECT_NE(out.find("// 0 baseparts \nVO_DYNAMIC_ARRAY_CHECK_SIZE(CurProject.BaseParts,CurProject.BasePartCount,"
                       "CurProject.BasePartSize,VoPart,0);\n// 1 parts \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("ADD_PART(1,1,2,(1.0/0.0),0 ,\"a\\\"); exit(1); //\\\\ ?\\?/ \\011\\344\"); \n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("ADD_BASEPART"), std::string::npos);
}

TEST_F(CExportTest, AnswersOneAndWritesNothingWhenTheFileCannotBeMade) {
    VO_COPY(p.FileName, (dir + "/missing/a.opt").c_str());
    EXPECT_EQ(WriteCCase(&p), 1);
    std::string longName(VO_TEXT_LEN - 2, 'n');  // fits the field, not with ".c"
    VO_COPY(p.FileName, longName.c_str());
    EXPECT_EQ(WriteCCase(&p), 1);
    EXPECT_NE(access((longName.substr(0, VO_TEXT_LEN - 3) + ".c").c_str(), F_OK), 0);
    EXPECT_EQ(WriteCCase(nullptr), 1);
}

}  // namespace
