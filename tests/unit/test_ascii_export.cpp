#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/Platform.h"
#include "project/AsciiExport.h"
#include "project/AsciiImport.h"

namespace {

struct ExportFixture : ::testing::Test {
    CurProject project, back;
    std::string path;

    void SetUp() override {
        ClearProject(&project);
        ClearProject(&back);
        char name[512];
        FILE* f = PlatformCreateTempFile("pellom-export", name, sizeof name);
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        path = name;
    }
    void TearDown() override {
        FreeProject(&project);
        FreeProject(&back);
        std::remove(path.c_str());
    }
    std::string WriteAndLoad() {
        EXPECT_EQ(WriteAsciiProject(&project, path.c_str()), 1);
        return LoadFile();
    }
    std::string LoadFile() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);) lines.push_back(line);
        return lines;
    }
    static size_t Find(const std::vector<std::string>& lines, const std::string& line) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return i;
        return std::string::npos;
    }
    void Add(bool base, int count, double xl, double yl, double zl, const char* material) {
        if (base)
            AddBasePartValues(&project, count, xl, yl, zl, material);
        else
            AddPartValues(&project, count, xl, yl, zl, 0, material);
    }
};

TEST_F(ExportFixture, GermanCuttingTables) {
    Language = 1;
    project.OptMode = 1;
    project.OptType = 12;
    project.Settings.SawLimits.SawWidth = 4.5;
    Add(true, 0, 0, 1000, 19, "Leer");  // length 0: not written
    Add(true, 2, 2800, 2070, 19, "Span");
    Add(false, 4, 500, 300, 19, "Span");
    Add(false, 1, 400, 200, 19, "Span");
    const std::vector<std::string> lines = Lines(WriteAndLoad());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Pellom");
    EXPECT_NE(Find(lines, "Saegeblattstaerke\t4.5"), std::string::npos);
    EXPECT_NE(Find(lines, "SawWidth\t4.5"), std::string::npos);
    EXPECT_NE(Find(lines, "ZeitLimit\t0.00"), std::string::npos);
    EXPECT_NE(Find(lines, "Language\tde"), std::string::npos);
    const size_t panels = Find(lines, "Platten");
    ASSERT_NE(panels, std::string::npos);
    EXPECT_EQ(lines[panels - 1], "");
    EXPECT_EQ(lines[panels + 1], "Nr\tAnzahl\tMaterial\tXL\tRandXL\tYL\tRandYL\tZL\tInformation\tBeschreibung");
    EXPECT_EQ(lines[panels + 2], "1\t2\tSpan\t2800\t0\t2070\t0\t19\t\t");  // numbered from 1, no gap
    const size_t parts = Find(lines, "Teile");
    ASSERT_NE(parts, std::string::npos);
    EXPECT_EQ(lines[parts + 1], "");
    EXPECT_EQ(lines[parts + 2], "Nr\tAnzahl\tMaterial\tDrehung\tXL\tRandXL\tYL\tRandYL\tZL\tInformation\tBeschreibung");
    EXPECT_EQ(lines[parts + 3], "1\t4\tSpan\tN\t500\t0\t300\t0\t19\t\t");
    EXPECT_EQ(lines[parts + 4], "2\t1\tSpan\tN\t400\t0\t200\t0\t19\t\t");
    EXPECT_EQ(project.BaseParts[1].SortIndex, 0);
}

TEST_F(ExportFixture, EnglishKeywordsAndHeaders) {
    Language = 2;
    project.OptMode = 1;
    project.OptType = 6;
    project.Settings.SawLimits.SawWidth = 3;
    project.Settings.SawLimits.SawMaxCutXL = 1000;  // not written for discs
    project.Settings.PartMarginXL = 2;
    project.Paper = 2;
    Add(true, 1, 1000, 1000, 4, "Steel");
    Add(false, 3, 100, 0, 4, "Steel");
    const std::string text = WriteAndLoad();
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(Find(lines, "Saegeblattstaerke\t3"), std::string::npos);
    EXPECT_NE(Find(lines, "SawWidth\t3"), std::string::npos);
    EXPECT_NE(Find(lines, "Margin\t2"), std::string::npos);
    EXPECT_NE(Find(lines, "Paper\t2 "), std::string::npos);
    EXPECT_EQ(text.find("SaegeMaxX"), std::string::npos);
    const size_t parts = Find(lines, "Parts");
    ASSERT_NE(parts, std::string::npos);
    EXPECT_EQ(lines[parts + 1], "No\tCount\tMaterial\tD\tMargin\tZL\tInformation\tComment");
    EXPECT_EQ(lines[parts + 2], "1\t3\tSteel\t100\t0\t4\t\t");
}

TEST_F(ExportFixture, PalletHeadersMatchRows) {
    struct Case {
        int type;
        const char* header;
        const char* row;
    } cases[] = {
        {9,
         "No\tCount\tZwischenlage\tXL\tMarginXL\tYL\tMarginYL\tZL\tInformation\tComment\tDrehbarX\tDrehbarY\t"
         "Weight\tNettoWeight",
         "1\t10\t2\t400\t0\t300\t0\t200\t\t\tY\tN\t5\t4"},
        {14, "No\tCount\tXL\tMarginXL\tYL\tMarginYL\tZL\tInformation\tComment\tDrehbarX\tDrehbarY\tWeight\tNettoWeight",
         "1\t10\t400\t0\t300\t0\t200\t\t\tY\tN\t5\t4"},
        {6, "No\tCount\tZwischenlage\tD\tMargin\tZL\tInformation\tComment\tWeight\tNettoWeight",
         "1\t10\t2\t400\t0\t200\t\t\t5\t4"},
    };
    Language = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FreeProject(&project);
        ClearProject(&project);
        project.OptMode = 2;
        project.OptType = c.type;
        VoPart pallet{};
        pallet.XL = 1200;
        pallet.YL = 800;
        pallet.MaxHeight = 1500;
        pallet.Weight = 25;
        AddBasePart(&project, &pallet, false);
        VoPart box{};
        box.Count = 10;
        box.XL = 400;
        box.YL = 300;
        box.ZL = 200;
        box.SheetHeight = 2;
        box.TurnableX = 1;
        box.Weight = 5;
        box.NettoWeight = 4;
        AddPart(&project, &box, false);
        const std::vector<std::string> lines = Lines(WriteAndLoad());
        const size_t pallets = Find(lines, "Paletten");
        ASSERT_NE(pallets, std::string::npos);
        EXPECT_EQ(lines[pallets + 1],
                  "No\tCount\tStauraumh\xF6he\tXL\tMarginXL\tYL\tMarginYL\tZL\tInformation\tComment\tWeight");
        EXPECT_EQ(lines[pallets + 2], "1\t2147483647\t1500\t1200\t0\t800\t0\t0\t\t\t25");
        const size_t parts = Find(lines, "Parts");
        ASSERT_NE(parts, std::string::npos);
        EXPECT_EQ(lines[parts + 1], c.header);
        EXPECT_EQ(lines[parts + 2], c.row);
        EXPECT_EQ(Find(lines, "MaxCutDepth\t0"), std::string::npos);  // cutting only
    }
}

TEST_F(ExportFixture, MissingArguments) {
    EXPECT_EQ(WriteAsciiProject(nullptr, path.c_str()), 0);
    EXPECT_EQ(WriteAsciiProject(&project, nullptr), 0);
    EXPECT_EQ(WriteAsciiProject(&project, "/nonexistent-dir/x.opt"), 0);
    VoPart p{};
    EXPECT_EQ(TabRow(nullptr, &project, &p, false, false, false, false), 0);
    EXPECT_EQ(TabRow(stdout, &project, nullptr, false, false, false, false), 0);
}

void ExpectSamePart(const VoPart& a, const VoPart& b) {
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_DOUBLE_EQ(a.XL, b.XL);
    EXPECT_DOUBLE_EQ(a.YL, b.YL);
    EXPECT_DOUBLE_EQ(a.ZL, b.ZL);
    EXPECT_DOUBLE_EQ(a.MarginXL, b.MarginXL);
    EXPECT_DOUBLE_EQ(a.MarginYL, b.MarginYL);
    EXPECT_DOUBLE_EQ(a.MaxHeight, b.MaxHeight);
    EXPECT_DOUBLE_EQ(a.SheetHeight, b.SheetHeight);
    EXPECT_DOUBLE_EQ(a.Weight, b.Weight);
    EXPECT_DOUBLE_EQ(a.NettoWeight, b.NettoWeight);
    EXPECT_STREQ(a.Material, b.Material);
    EXPECT_STREQ(a.Info, b.Info);
    EXPECT_STREQ(a.Comment, b.Comment);
    EXPECT_EQ(a.Turnable, b.Turnable);
    EXPECT_EQ(a.TurnableX, b.TurnableX);
    EXPECT_EQ(a.TurnableY, b.TurnableY);
    EXPECT_EQ(a.Kind, b.Kind);
    for (auto edge : {&VoPart::Kante_V, &VoPart::Kante_H, &VoPart::Kante_L, &VoPart::Kante_R}) {
        EXPECT_STREQ((a.*edge).Name, (b.*edge).Name);
        EXPECT_DOUBLE_EQ((a.*edge).Thickness, (b.*edge).Thickness);
    }
    EXPECT_STREQ(a.Belag_A, b.Belag_A);
    EXPECT_STREQ(a.Belag_I, b.Belag_I);
    EXPECT_STREQ(a.Auftrag, b.Auftrag);
}

TEST_F(ExportFixture, RoundTrip) {
    using Fill = std::function<void(CurProject&)>;
    auto part = [](CurProject& p, bool base, int count, double xl, double yl, double zl, const char* material,
                   const std::function<void(VoPart&)>& more = nullptr) {
        if (base)
            AddBasePartValues(&p, count, xl, yl, zl, material);
        else
            AddPartValues(&p, count, xl, yl, zl, 0, material);
        if (more) more(base ? p.BaseParts[p.BasePartCount - 1] : p.Parts[p.PartCount - 1]);
    };
    struct Case {
        const char* name;
        Fill fill;
    } cases[] = {
        {"cutting with every setting",
         [&](CurProject& p) {
             p.OptMode = 1;
             p.OptType = 12;
             VO_COPY(p.ProjectName,
                     "K\xFC"
                     "che 1");
             VO_COPY(p.ProjectID, "P-17");
             VO_COPY(p.Info, "info");
             VO_COPY(p.Comment, "comment text");
             VO_COPY(p.OutputDir, "out/dir");
             VO_COPY(p.Customer.LastName, "M\xFCller");
             VO_COPY(p.Customer.ID, "K-9");
             VO_COPY(p.Customer.Email, "mail@example.org");
             p.Settings.TimeLimit = 12.5;
             p.Settings.SawLimits.SawWidth = 4.2;
             p.Settings.SawLimits.SawMaxCutXL = 3100;
             p.Settings.SawLimits.SawMaxCutYL = 2100.25;
             p.Settings.IsVerticalPanelSaw = 1;
             p.Settings.MaxCutDepth = 3;
             p.LabelSettings.LabelCountX = 3;
             p.LabelSettings.LabelCountY = 8;
             p.LabelSettings.LabelLength = 70;
             p.LabelSettings.LabelWidth = 36.5;
             p.LabelSettings.LabelMarginX = 5;
             p.LabelSettings.LabelMarginY = 6;
             p.LabelSettings.LabelPageLength = 297;
             p.LabelSettings.LabelPageWidth = 210;
             VO_COPY(p.LabelSettings.LabelName, "Etikett");
             p.Paper = 3;
             part(p, true, 2, 2800, 2070, 19, "Span", [](VoPart& v) {
                 v.MarginXL = 10;
                 VO_COPY(v.Info, "stock");
                 VO_COPY(v.Comment, "rest");
             });
             part(p, true, 0, 2440.5, 1220, 8, "MDF");
             // Fifteen significant digits, the most a typed size keeps.
             part(p, false, 4, 0.333333333333333, 300.123456789, 19, "Span", [](VoPart& v) {
                 v.Turnable = 1;
                 v.MarginXL = 1.5;
                 v.MarginYL = 2;
                 VO_COPY(v.Info, "Info 1");
                 VO_COPY(v.Kante_V.Name, "ABS");
                 v.Kante_V.Thickness = 2;
                 v.Kante_R.Thickness = 0.4;
                 VO_COPY(v.Belag_A, "HPL");
                 VO_COPY(v.Auftrag, "A-100");
             });
             part(p, false, 1, 1e-7, 123456789012.0, 8, "MDF");
         }},
        {"table texts that read as section words",
         [&](CurProject& p) {
             p.OptMode = 1;
             p.OptType = 7;
             part(p, true, 1, 2800, 2070, 19, "Panels", [](VoPart& v) { VO_COPY(v.Info, "teile"); });
             part(p, false, 2, 500, 300, 19, "Platten", [](VoPart& v) {
                 VO_COPY(v.Info, " Parts");
                 VO_COPY(v.Comment, "PALETTEN");
                 VO_COPY(v.Kante_V.Name, "Stangen");
                 VO_COPY(v.Auftrag, "bars");
             });
             part(p, false, 1, 400, 200, 19, "Platten");
         }},
        {"bars",
         [&](CurProject& p) {
             p.OptMode = 1;
             p.OptType = 13;
             p.Settings.SawLimits.SawWidth = 3;
             part(p, true, 5, 6000, 0, 0, "Alu");
             part(p, false, 7, 1234.5, 0, 0, "Alu");
         }},
        {"discs",
         [&](CurProject& p) {
             p.OptMode = 1;
             p.OptType = 6;
             part(p, true, 1, 1000, 1000, 2, "Blech");
             part(p, false, 12, 99.5, 0, 2, "Blech", [](VoPart& v) {
                 v.MarginXL = 1;
                 v.Kind = VO_KIND_DISC;
             });
         }},
        {"homogeneous pallet",
         [&](CurProject& p) {
             p.OptMode = 2;
             p.OptType = 10;
             part(p, true, 0, 1200, 800, 144, "", [](VoPart& v) {
                 v.MaxHeight = 1600;
                 v.Weight = 25;
             });
             part(p, false, 40, 400, 300, 200, "", [](VoPart& v) {
                 v.SheetHeight = 2;
                 v.TurnableX = 1;
                 v.TurnableY = 1;
                 v.Weight = 5.5;
                 v.NettoWeight = 5;
             });
         }},
        {"3D pallet",
         [&](CurProject& p) {
             p.OptMode = 2;
             p.OptType = 15;
             part(p, true, 3, 1200, 1000, 150, "", [](VoPart& v) { v.MaxHeight = 2000; });
             part(p, false, 20, 600, 400, 300, "", [](VoPart& v) { v.TurnableY = 1; });
             part(p, false, 0, 300, 200, 100, "");  // pallet boxes of count 0 are kept
         }},
    };
    for (int language : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == 1 ? " (German)" : " (English)"));
            FreeProject(&project);
            ClearProject(&project);
            FreeProject(&back);
            ClearProject(&back);
            Language = language;
            c.fill(project);
            ASSERT_EQ(WriteAsciiProject(&project, path.c_str()), 1);
            Language = 0;
            ASSERT_EQ(ImportAscii(&back, path.c_str(), false, false), 0);
            EXPECT_EQ(Language, language);
            EXPECT_EQ(back.OptMode, project.OptMode);
            EXPECT_EQ(back.OptType, project.OptType);
            EXPECT_STREQ(back.ProjectName, project.ProjectName);
            EXPECT_STREQ(back.ProjectID, project.ProjectID);
            EXPECT_STREQ(back.Info, project.Info);
            EXPECT_STREQ(back.Comment, project.Comment);
            EXPECT_STREQ(back.OutputDir, project.OutputDir);
            EXPECT_STREQ(back.Customer.LastName, project.Customer.LastName);
            EXPECT_STREQ(back.Customer.ID, project.Customer.ID);
            EXPECT_STREQ(back.Customer.Email, project.Customer.Email);
            const VoSettings &a = project.Settings, &b = back.Settings;
            EXPECT_DOUBLE_EQ(b.TimeLimit, a.TimeLimit);
            EXPECT_DOUBLE_EQ(b.SawLimits.SawWidth, a.SawLimits.SawWidth);
            EXPECT_DOUBLE_EQ(b.SawLimits.SawMaxCutXL, a.SawLimits.SawMaxCutXL);
            EXPECT_DOUBLE_EQ(b.SawLimits.SawMaxCutYL, a.SawLimits.SawMaxCutYL);
            EXPECT_EQ(b.IsVerticalPanelSaw, a.IsVerticalPanelSaw);
            EXPECT_EQ(b.MaxCutDepth, a.MaxCutDepth);
            EXPECT_EQ(0, std::memcmp(&back.LabelSettings, &project.LabelSettings, sizeof(VoLabelSettings)));
            EXPECT_EQ(back.Paper, project.Paper);
            ASSERT_EQ(back.BasePartCount, project.BasePartCount);
            for (unsigned i = 0; i < back.BasePartCount; ++i) ExpectSamePart(back.BaseParts[i], project.BaseParts[i]);
            ASSERT_EQ(back.PartCount, project.PartCount);
            for (unsigned i = 0; i < back.PartCount; ++i) ExpectSamePart(back.Parts[i], project.Parts[i]);
        }
    }
}

TEST_F(ExportFixture, NrColumnIsThePartNumber) {
    Language = 2;
    Add(true, 1, 2800, 2070, 19, "Oak");
    Add(false, 1, 500, 300, 19, "Oak");
    Add(false, 2, 400, 200, 19, "Oak");
    Add(false, 3, 300, 100, 19, "Oak");
    // Parts sorted by a run keep their numbers; an entry without one gets
    // its running number.
    project.Parts[0].No = 3;
    project.Parts[1].No = 1;
    std::vector<std::string> lines = Lines(WriteAndLoad());
    size_t header = Find(lines, "No\tCount\tMaterial\tTurnable\tXL\tMarginXL\tYL\tMarginYL\tZL\tInformation\tComment");
    ASSERT_NE(header, std::string::npos);
    ASSERT_GT(lines.size(), header + 3);
    EXPECT_EQ(lines[header + 1].substr(0, 4), "3\t1\t");
    EXPECT_EQ(lines[header + 2].substr(0, 4), "1\t2\t");
    EXPECT_EQ(lines[header + 3].substr(0, 4), "3\t3\t");
    // The reader numbers rows by their line; written again, those numbers
    // stand in the Nr column and read back the same.
    ASSERT_EQ(ImportAscii(&back, path.c_str(), false, false), 0);
    ASSERT_EQ(back.PartCount, 3u);
    ASSERT_EQ(WriteAsciiProject(&back, path.c_str()), 1);
    lines = Lines(LoadFile());
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(lines[header + 1 + i].substr(0, 2), std::to_string(i + 1) + "\t");
    FreeProject(&back);
    ClearProject(&back);
    ASSERT_EQ(ImportAscii(&back, path.c_str(), false, false), 0);
    ASSERT_EQ(back.PartCount, 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(back.Parts[i].No, static_cast<int>(i) + 1);
    EXPECT_EQ(back.BaseParts[0].No, 1);
}

TEST_F(ExportFixture, SettingsMarginsAndCellTexts) {
    Language = 1;
    project.OptMode = 1;
    project.OptType = 7;
    project.Settings.PartMarginXL = 2;
    project.Settings.BasePartMarginYL = 5;
    project.Settings.TimeLimit = 0.004;  // two decimals would make it no limit
    Add(true, 1, 2000, 1000, 19, "a\tb");
    Add(false, 1, 500, 300, 19, "a\tb");
    VO_COPY(project.Parts[0].Comment, "line1\nline2");
    const std::vector<std::string> lines = Lines(WriteAndLoad());
    EXPECT_NE(Find(lines, "RandTeilX\t2"), std::string::npos);
    EXPECT_NE(Find(lines, "RandPlatteY\t5"), std::string::npos);
    EXPECT_EQ(Find(lines, "RandTeilY\t0"), std::string::npos);
    ASSERT_EQ(ImportAscii(&back, path.c_str(), false, false), 0);
    EXPECT_DOUBLE_EQ(back.Settings.TimeLimit, 0.004);
    // The reader moves the settings margins into the entries.
    EXPECT_DOUBLE_EQ(back.Parts[0].MarginXL, 2);
    EXPECT_DOUBLE_EQ(back.BaseParts[0].MarginYL, 5);
    // A tab or line feed inside a text is written as a blank, so the table stays intact.
    EXPECT_STREQ(back.Parts[0].Material, "a b");
    EXPECT_STREQ(back.Parts[0].Comment, "line1 line2");
    EXPECT_DOUBLE_EQ(back.Parts[0].ZL, 19);
}

}  // namespace
