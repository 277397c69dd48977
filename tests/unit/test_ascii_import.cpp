#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "ScratchDir.h"
#include "app/Globals.h"
#include "platform/Platform.h"
#include "project/AsciiImport.h"

namespace {

struct ImportFixture : ::testing::Test {
    CurProject project;
    ScratchDir scratch{"import"};
    std::string dir = scratch.Path();

    void SetUp() override {
        ClearProject(&project);
        ASSERT_TRUE(scratch.Made());
    }
    void TearDown() override { FreeProject(&project); }

    std::string Write(const std::string& name, const std::string& text) {
        EXPECT_NE(scratch.Write(name, text), "") << name;
        return scratch.Path(name);
    }
    int Import(const std::string& text, bool applyMargins = false, bool partsOnly = false) {
        FreeProject(&project);
        ClearProject(&project);
        return ImportAscii(&project, Write("p.opt", text).c_str(), applyMargins, partsOnly);
    }
};

const char* kPanelTable = "Platten\nNr\tAnzahl\tLaenge\tBreite\tDicke\tMaterial\n1\t2\t2800\t2070\t19\tSpan\n";
const char* kPartTable = "Teile\nNr\tAnzahl\tLaenge\tBreite\tDicke\tMaterial\n1\t4\t500\t300\t19\tSpan\n";

TEST_F(ImportFixture, SettingsKeywords) {
    using Get = std::function<double(const CurProject&)>;
    struct Case {
        const char* line;
        Get get;
        double expected;
    } cases[] = {
        {"Saegeblattstaerke\t4,5", [](const CurProject& p) { return p.Settings.SawLimits.SawWidth; }, 4.5},
        {"S\xE4geblattst\xE4rke\t3", [](const CurProject& p) { return p.Settings.SawLimits.SawWidth; }, 3},
        {"  sawwidth\t\t\t2.5", [](const CurProject& p) { return p.Settings.SawLimits.SawWidth; }, 2.5},
        {"Distance\t6", [](const CurProject& p) { return p.Settings.SawLimits.SawWidth; }, 6},
        {"RestRangeXL\t300", [](const CurProject& p) { return p.Settings.RestRangeXL; }, 300},
        {"RestRangeYL\t200", [](const CurProject& p) { return double(p.Settings.RestRangesGiven); }, 1},
        {"SaegeMaxX\t3000", [](const CurProject& p) { return p.Settings.SawLimits.SawMaxCutXL; }, 3000},
        {"Maximale Schnittl\xE4nge in X\t2000", [](const CurProject& p) { return p.Settings.SawLimits.SawMaxCutXL; },
         2000},
        {"Maximale Schnittbreite in Y\t1500", [](const CurProject& p) { return p.Settings.SawLimits.SawMaxCutYL; },
         1500},
        {"VertikalSaege\tja", [](const CurProject& p) { return double(p.Settings.IsVerticalPanelSaw); }, 1},
        {"VerticalSaw\tnein", [](const CurProject& p) { return double(p.Settings.IsVerticalPanelSaw); }, 0},
        {"IsVerticalPanelSaw\t1", [](const CurProject& p) { return double(p.Settings.IsVerticalPanelSaw); }, 1},
        {"MaxSchnittebenen\t3", [](const CurProject& p) { return double(p.Settings.MaxCutDepth); }, 3},
        {"FilterMinLayoutUsage\t80", [](const CurProject& p) { return p.Settings.FilterMinLayoutUsage; }, 80},
        {"FilterMinVolumeUsage\t70", [](const CurProject& p) { return p.Settings.FilterMinVolumeUsage; }, 70},
        {"ZeitLimit\t12,5", [](const CurProject& p) { return p.Settings.TimeLimit; }, 12.5},
        {"MaxLoops\t9", [](const CurProject& p) { return double(p.Settings.MaxLoops); }, 9},
        {"auto_mode\t1", [](const CurProject& p) { return double(p.Settings.AutoMode); }, 1},
        {"AutoMode\t2", [](const CurProject& p) { return double(p.Settings.AutoMode); }, 0},
        {"RotationStepAngle\t15", [](const CurProject& p) { return p.Settings.RotationStepAngle; }, 15},
        {"Papier\t2", [](const CurProject& p) { return double(p.Paper); }, 2},
        {"Paper\t4", [](const CurProject& p) { return double(p.Paper); }, 0},
        {"EtikettenRandX\t5", [](const CurProject& p) { return p.LabelSettings.LabelMarginX; }, 5},
        {"LabelMarginY\t6", [](const CurProject& p) { return p.LabelSettings.LabelMarginY; }, 6},
        {"EtikettenAnzahlX\t3", [](const CurProject& p) { return double(p.LabelSettings.LabelCountX); }, 3},
        {"LabelCountY\t7", [](const CurProject& p) { return double(p.LabelSettings.LabelCountY); }, 7},
        {"EtikettenL\xE4nge\t70", [](const CurProject& p) { return p.LabelSettings.LabelLength; }, 70},
        {"LabelWidth\t36", [](const CurProject& p) { return p.LabelSettings.LabelWidth; }, 36},
        {"EtikettenSeitenL\xE4nge\t297", [](const CurProject& p) { return p.LabelSettings.LabelPageLength; }, 297},
        {"LabelPageWidth\t210", [](const CurProject& p) { return p.LabelSettings.LabelPageWidth; }, 210},
        {"OptMode\t2", [](const CurProject& p) { return double(p.OptMode); }, 2},
        {"OptMode\t3", [](const CurProject& p) { return double(p.OptMode); }, 1},  // ignored
        {"OptType\t8", [](const CurProject& p) { return double(p.OptType); }, 8},
        {"OptTyp\t19", [](const CurProject& p) { return double(p.OptType); }, 12},  // ignored: the default
        // A keyword without a value on its line is dropped.
        {"SawWidth\n4", [](const CurProject& p) { return p.Settings.SawLimits.SawWidth; }, 0},
        // Trailing blanks of a keyword count.
        {"SawWidth \t4", [](const CurProject& p) { return p.Settings.SawLimits.SawWidth; }, 0},
        // Settings keywords inside a section are not looked up.
        {"Teile\nSawWidth\t4", [](const CurProject& p) { return p.Settings.SawLimits.SawWidth; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Import(std::string(c.line) + "\n"), 0);
        EXPECT_DOUBLE_EQ(c.get(project), c.expected);
    }
}

TEST_F(ImportFixture, TextSettingsAndLanguage) {
    ASSERT_EQ(Import("ProjektName\tK\xFC"
                     "che\nID\tP-7\nInformation\tinfo text\nComment\tnote\nEmail\ta@b.de\n"
                     "LabelName\tL1\nOutputDir\tout\nSprache\tEN\n"),
              0);
    EXPECT_STREQ(project.ProjectName,
                 "K\xFC"
                 "che");
    EXPECT_STREQ(project.ProjectID, "P-7");
    EXPECT_STREQ(project.Info, "info text");
    EXPECT_STREQ(project.Comment, "note");
    EXPECT_STREQ(project.Customer.Email, "a@b.de");
    EXPECT_STREQ(project.LabelSettings.LabelName, "L1");
    EXPECT_STREQ(project.OutputDir, "out");
    EXPECT_EQ(Language, 2);
    struct Case {
        const char* text;
        int language;
    } languages[] = {{"Language\ten\n", 2}, {"Language\tde\n", 1}, {"Language\tenglish\n", 1}, {"x\n", 1}};
    for (const auto& c : languages) {
        SCOPED_TRACE(c.text);
        Language = 0;
        ASSERT_EQ(Import(c.text), 0);
        EXPECT_EQ(Language, c.language) << c.text;
    }
    // Texts are cut to their fields; an OutputDir or an e-mail address too
    // long for its field is refused, not cut (a cut address is another one).
    std::string longName(400, 'n');
    ASSERT_EQ(Import("Name\t" + longName + "\nEmail\t" + longName + "\nOutputDir\t" + longName + "\n"), 0);
    EXPECT_EQ(std::strlen(project.ProjectName), size_t(VO_TEXT_LEN - 1));
    EXPECT_STREQ(project.Customer.Email, "");
    EXPECT_STREQ(project.OutputDir, "");
    // The longest address that fits is kept whole.
    std::string fits = std::string(VO_CONTACT_LEN - 1 - 6, 'a') + "@b.org";
    ASSERT_EQ(Import("Email\t" + fits + "\n"), 0);
    EXPECT_EQ(std::string(project.Customer.Email), fits);
}

TEST_F(ImportFixture, CustomerBlockOfTheWriter) {
    ASSERT_EQ(Import("Pellom\n\nKunde\nName\tMeier\nKundenNr\tK42\nEmail\tm@x.de\n\nProjekt\nProjektName\tKueche\n"),
              0);
    EXPECT_STREQ(project.Customer.LastName, "Meier");
    EXPECT_STREQ(project.Customer.ID, "K42");
    EXPECT_STREQ(project.Customer.Email, "m@x.de");
    EXPECT_STREQ(project.ProjectName, "Kueche");
    // Outside the block "Name" is the project name.
    ASSERT_EQ(Import("Name\tP\nKundenNr\tK1\n"), 0);
    EXPECT_STREQ(project.ProjectName, "P");
    EXPECT_STREQ(project.Customer.LastName, "");
    EXPECT_STREQ(project.Customer.ID, "");
}

TEST_F(ImportFixture, SectionsSetModeAndType) {
    struct Case {
        std::string text;
        int mode, type;
        unsigned baseParts, parts;
    } cases[] = {
        {kPanelTable, 1, 12, 1, 0},
        {std::string(kPanelTable) + kPartTable, 1, 12, 1, 1},
        {"Stangen\nAnzahl\tLaenge\tMaterial\n1\t6000\tAlu\n", 1, 13, 1, 0},
        {"Paletten\nAnzahl\tLaenge\tBreite\tStauraumhoehe\n1\t1200\t800\t1500\n", 2, 9, 1, 0},
        {"OptType\t7\nPlatten\nLaenge\tBreite\n100\t100\nParts\nCount\txl\tyl\n1\t10\t10\n", 1, 7, 1, 1},
        {"OptType\t8\nPARTS\nCount\txl\tyl\n1\t10\t10\n", 1, 8, 0, 1},
        // A disc column sets circle cutting.
        {"Teile\nAnzahl\tradius\n3\t50\n", 1, 6, 0, 1},
        // Rows before a header and rows without a size are dropped.
        {"Teile\n1\t2\t3\nAnzahl\tLaenge\tBreite\n5\t0\t0\n5\tx\t\n", 1, 12, 0, 0},
        // A second header after stored base parts makes the rows parts.
        {std::string(kPanelTable) + "Platten\nAnzahl\tLaenge\tBreite\n2\t300\t200\n", 1, 12, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Import(c.text), 0);
        EXPECT_EQ(project.OptMode, c.mode);
        EXPECT_EQ(project.OptType, c.type);
        EXPECT_EQ(project.BasePartCount, c.baseParts);
        EXPECT_EQ(project.PartCount, c.parts);
    }
}

TEST_F(ImportFixture, TableCellsAndHeaderRules) {
    ASSERT_EQ(Import("Platten\nNr\tAnzahl\tLaenge\tBreite\tDicke\tMaterial\n1\t0\t2440,5\t1220\t19\t  Span  \n"
                     "Teile\n"
                     "Nr\tAnzahl\tL\xE4nge\tBreite\tKante_V\tDicke\tStaerke\tDrehbar\tInformation\tComment\tPrio\t"
                     "Belag_A\tBelag_I\tAuftrag\tKante_L_Dicke\n"
                     "1\t4\t500\t300\tABS\t2\t19\tnein\tinfo  \tcomment\t3\tA\tI\tA-1\t0.5\n"
                     "2\t1\t400\t200\t\t\t19\t0\n"
                     "3\t1\t400\t200\t\t\t19\tja\n"),
              0);
    ASSERT_EQ(project.BasePartCount, 1u);
    const VoPart& b = project.BaseParts[0];
    EXPECT_DOUBLE_EQ(b.XL, 2440.5);
    EXPECT_DOUBLE_EQ(b.ZL, 19);
    EXPECT_EQ(b.Count, VO_UNLIMITED_COUNT);
    EXPECT_STREQ(b.Material, "Span");
    ASSERT_EQ(project.PartCount, 3u);
    const VoPart& p = project.Parts[0];
    EXPECT_EQ(p.Count, 4);
    EXPECT_DOUBLE_EQ(p.XL, 500);
    EXPECT_STREQ(p.Kante_V.Name, "ABS");
    EXPECT_DOUBLE_EQ(p.Kante_V.Thickness, 2);  // "Dicke" after an edge column
    EXPECT_DOUBLE_EQ(p.ZL, 19);
    EXPECT_DOUBLE_EQ(p.Kante_L.Thickness, 0.5);
    EXPECT_EQ(p.Turnable, 0);
    EXPECT_STREQ(p.Info, "info");
    EXPECT_STREQ(p.Comment, "comment");
    EXPECT_EQ(p.Prio, 3);
    EXPECT_STREQ(p.Belag_A, "A");
    EXPECT_STREQ(p.Belag_I, "I");
    EXPECT_STREQ(p.Auftrag, "A-1");
    EXPECT_EQ(project.Parts[1].Turnable, 0);  // "0" is no in tables
    EXPECT_EQ(project.Parts[2].Turnable, 1);
}

TEST_F(ImportFixture, YesNoCellsOfTheTurnColumns) {
    // Only a first character "0", "n" or "N" is no; an empty cell is yes.
    struct Case {
        const char* cell;
        int yes;
    } cases[] = {{"0", 0}, {"n", 0}, {"N", 0}, {"nein", 0}, {"no", 0}, {"", 1},
                 {"1", 1}, {"j", 1}, {"Y", 1}, {"x", 1},    {"01", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cell '") + c.cell + "'");
        std::string text = std::string("Teile\nAnzahl\tLaenge\tBreite\tDrehbar\tDrehbarX\tDrehbarY\tMaterial\n") +
                           "1\t500\t300\t" + c.cell + "\t" + c.cell + "\t" + c.cell + "\tOak\n";
        ASSERT_EQ(Import(text.c_str()), 0);
        ASSERT_EQ(project.PartCount, 1u);
        EXPECT_EQ(project.Parts[0].Turnable, c.yes);
        EXPECT_EQ(project.Parts[0].TurnableX, c.yes);
        EXPECT_EQ(project.Parts[0].TurnableY, c.yes);
    }
    // Without a turn column a part is not turnable; settings keep their rule.
    ASSERT_EQ(Import("VertikalSaege\t0\nTeile\nAnzahl\tLaenge\tBreite\n1\t500\t300\n"), 0);
    EXPECT_EQ(project.Parts[0].Turnable, 0);
    EXPECT_EQ(project.Settings.IsVerticalPanelSaw, 0);
}

TEST_F(ImportFixture, EntriesAreNumberedByTheirRowInTheSection) {
    // Rows without a size are no entries and take no number; every section
    // counts from 1.
    ASSERT_EQ(Import("Platten\nNr\tAnzahl\tLaenge\tBreite\n7\t1\t2800\t2070\n\n8\t1\t2440\t1220\n"
                     "Teile\nNr\tAnzahl\tLaenge\tBreite\n5\t1\t500\t300\n\tSumme\n6\t2\t400\t200\n"
                     "7\t0\t300\t100\n8\t1\t200\t100\n"),
              0);
    ASSERT_EQ(project.BasePartCount, 2u);
    EXPECT_EQ(project.BaseParts[0].No, 1);
    EXPECT_EQ(project.BaseParts[1].No, 2);
    ASSERT_EQ(project.PartCount, 3u);  // the row of count 0 is dropped but keeps its line
    EXPECT_EQ(project.Parts[0].No, 1);
    EXPECT_EQ(project.Parts[1].No, 2);
    EXPECT_EQ(project.Parts[2].No, 4);
}

TEST_F(ImportFixture, DiscsAndPalletColumns) {
    ASSERT_EQ(Import("Teile\nAnzahl\tr\tRand\n3\t50\t2\n1\t20\n"), 0);
    ASSERT_EQ(project.PartCount, 2u);
    EXPECT_DOUBLE_EQ(project.Parts[0].XL, 100);
    EXPECT_DOUBLE_EQ(project.Parts[0].MarginXL, 2);
    EXPECT_EQ(project.OptType, VO_OPT_CIRCLE);
    EXPECT_EQ(project.Parts[0].Kind, VO_KIND_DISC);
    EXPECT_EQ(project.Parts[1].Kind, VO_KIND_DISC);
    EXPECT_EQ(project.Settings.MarginsGiven, 1);
    ASSERT_EQ(Import("Paletten\nAnzahl\txl\tyl\tLoadHeight\tGewicht\n1\t1200\t800\t1600\t25\n"
                     "Teile\nAnzahl\txl\tyl\tzl\tZwischenlage\tDrehbarX\tDrehbarY\tNetWeight\tWeight\n"
                     "10\t400\t300\t200\t2\tj\tn\t4\t5\n"),
              0);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].MaxHeight, 1600);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].Weight, 25);
    const VoPart& box = project.Parts[0];
    EXPECT_DOUBLE_EQ(box.SheetHeight, 2);
    EXPECT_EQ(box.TurnableX, 1);
    EXPECT_EQ(box.TurnableY, 0);
    EXPECT_DOUBLE_EQ(box.NettoWeight, 4);
    EXPECT_DOUBLE_EQ(box.Weight, 5);
}

TEST_F(ImportFixture, SettingsMarginsMoveIntoTheEntries) {
    ASSERT_EQ(Import("RandTeilX\t2\nRand in Y Teil\t3\nRandPlatteX\t10\nBasePartMarginYL\t5\n" +
                         std::string(kPanelTable) + kPartTable,
                     true),
              0);
    const VoSettings& s = project.Settings;
    EXPECT_EQ(s.MarginsGiven, 1);
    EXPECT_EQ(s.PartMarginXL, 0);
    EXPECT_EQ(s.BasePartMarginXL, 0);
    EXPECT_DOUBLE_EQ(project.Parts[0].MarginXL, 2);
    EXPECT_DOUBLE_EQ(project.Parts[0].MarginYL, 3);
    EXPECT_DOUBLE_EQ(project.Parts[0].XL, 504);  // grown on adding
    EXPECT_DOUBLE_EQ(project.Parts[0].AppliedMarginXL, 2);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].MarginXL, 10);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].XL, 2780);  // trimmed
}

TEST_F(ImportFixture, LineEndsAndTokenizer) {
    // CR LF, CR alone, no final line end, a section word with cells after it.
    ASSERT_EQ(Import("SawWidth\t3\r\nTeile\tAnzahl\tLaenge\tBreite\r1\t10\t20\r\n2\t30\t40"), 0);
    EXPECT_DOUBLE_EQ(project.Settings.SawLimits.SawWidth, 3);
    ASSERT_EQ(project.PartCount, 2u);
    EXPECT_DOUBLE_EQ(project.Parts[1].XL, 30);
    EXPECT_DOUBLE_EQ(project.Parts[1].YL, 40);
    // A cell longer than its limit is cut, not overrun.
    std::string big(5000, 'm');
    ASSERT_EQ(Import("Teile\nAnzahl\tLaenge\tBreite\tMaterial\n1\t10\t10\t" + big + "\n"), 0);
    EXPECT_EQ(std::strlen(project.Parts[0].Material), size_t(VO_TEXT_LEN - 1));
}

TEST_F(ImportFixture, Encodings) {
    // Two bytes between 127 and 159: MacRoman (0x8A is a-umlaut).
    ASSERT_EQ(Import("Teile\nAnzahl\tLaenge\tBreite\tMaterial\n1\t10\t10\tS\x8A\x8A"
                     "ge\n"),
              0);
    EXPECT_STREQ(project.Parts[0].Material, "S\xE4\xE4ge");
    // One such byte is left as it is.
    ASSERT_EQ(Import("Teile\nAnzahl\tLaenge\tBreite\tMaterial\n1\t10\t10\tS\x8A"
                     "ge\n"),
              0);
    EXPECT_STREQ(project.Parts[0].Material,
                 "S\x8A"
                 "ge");
    // A workbook marker switches the mapping off for the rest of the file.
    ASSERT_EQ(Import("Name\t\x8A\nXLSImportFile\tbook.xls\nTeile\nAnzahl\tLaenge\tBreite\tMaterial\n1\t10\t10\t\x8A\n"),
              0);
    EXPECT_STREQ(project.ProjectName, "\xE4");
    EXPECT_STREQ(project.Parts[0].Material, "\x8A");
    // UTF-8 is converted to ISO-8859-1, with its byte order mark skipped; the
    // euro sign becomes EUR (MacRoman is not applied to such files).
    ASSERT_EQ(Import("\xEF\xBB\xBFS\xC3\xA4geblattst\xC3\xA4rke\t4\nTeile\nAnzahl\tL\xC3\xA4nge\tBreite\tMaterial\n"
                     "1\t10\t10\tEiche \xE2\x82\xAC \xC3\x9C\xC3\x9C\n"),
              0);
    EXPECT_DOUBLE_EQ(project.Settings.SawLimits.SawWidth, 4);
    ASSERT_EQ(project.PartCount, 1u);
    EXPECT_STREQ(project.Parts[0].Material, "Eiche EUR \xDC\xDC");
    // ISO-8859-1 umlaut keywords.
    ASSERT_EQ(Import("Teile\nAnzahl\tL\xE4nge\tBreite\tH\xF6he\n1\t10\t20\t30\n"), 0);
    EXPECT_DOUBLE_EQ(project.Parts[0].ZL, 30);
}

TEST_F(ImportFixture, FailuresAndPartsOnly) {
    EXPECT_EQ(ImportAscii(&project, (dir + "/missing.opt").c_str(), true, false), 1);
    EXPECT_EQ(ImportAscii(&project, dir.c_str(), true, false), 1);  // a directory
    // A named pipe is refused at once instead of waiting for a writer.
    const std::string fifo = dir + "/pipe.opt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ImportAscii(&project, fifo.c_str(), true, false), 1);
    std::string longPath = dir + "/" + std::string(300, 'a') + ".opt";
    EXPECT_EQ(ImportAscii(&project, longPath.c_str(), true, false), 1);
    ASSERT_EQ(Import("OptMode\t2\nLanguage\ten\nAnzahl\tLaenge\tBreite\n1\t10\t10\n", false, true), 0);
    // partsOnly: no project changes, the rows are parts from the start.
    EXPECT_EQ(project.OptMode, 0);
    EXPECT_EQ(project.OptType, 0);
    EXPECT_EQ(project.PartCount, 1u);
    EXPECT_STREQ(project.FileName, (dir + "/p.opt").c_str());
}

TEST_F(ImportFixture, AutoAddBaseParts) {
    ASSERT_EQ(Import("Platten\nAnzahl\tLaenge\tBreite\tDicke\tMaterial\n1\t2800\t2070\t19\tSpan\n"
                     "Teile\nAnzahl\tLaenge\tBreite\tDicke\tMaterial\tInformation\n"
                     "1\t500\t300\t19\tSpan\n1\t500\t300\t16\tSpan\ti\n2\t100\t100\t16\tSpan\n1\t50\t50\t8\tMDF\n"),
              0);
    ASSERT_TRUE(AutoAddBaseParts(&project, true, false));
    ASSERT_EQ(project.BasePartCount, 3u);  // Span 16 and MDF 8 added once each
    const VoPart& added = project.BaseParts[1];
    EXPECT_DOUBLE_EQ(added.XL, 5440);
    EXPECT_DOUBLE_EQ(added.YL, 2048);
    EXPECT_DOUBLE_EQ(added.ZL, 16);
    EXPECT_EQ(added.Count, VO_UNLIMITED_COUNT);
    EXPECT_STREQ(added.Info, "");
    EXPECT_STREQ(project.BaseParts[2].Material, "MDF");
    // Added stock takes the next numbers, not those of the parts it came from.
    EXPECT_EQ(project.BaseParts[0].No, 1);
    EXPECT_EQ(added.No, 2);
    EXPECT_EQ(project.BaseParts[2].No, 3);
    EXPECT_FALSE(AutoAddBaseParts(&project, true, false));  // nothing more to add

    // From base parts: a part of size 0 per unmatched stock.
    VoPart stock{};
    stock.XL = 1000;
    stock.YL = 500;
    stock.ZL = 4;
    VO_COPY(stock.Material, "Glas");
    AddBasePart(&project, &stock, false);
    ASSERT_TRUE(AutoAddBaseParts(&project, false, true));
    const VoPart& part = project.Parts[project.PartCount - 1];
    EXPECT_STREQ(part.Material, "Glas");
    EXPECT_EQ(part.No, 5);  // after the four parts read
    EXPECT_EQ(part.XL, 0);
    EXPECT_EQ(part.Count, 0);

    // Bars get 6000 x 0; circle projects and pallets get nothing.
    ASSERT_EQ(
        Import("Stangen\nAnzahl\tLaenge\tMaterial\n1\t6000\tAlu\nTeile\nAnzahl\tLaenge\tMaterial\n2\t500\tStahl\n"), 0);
    ASSERT_TRUE(AutoAddBaseParts(&project, true, false));
    EXPECT_DOUBLE_EQ(project.BaseParts[1].XL, 6000);
    EXPECT_DOUBLE_EQ(project.BaseParts[1].YL, 0);
    ASSERT_EQ(Import("Teile\nAnzahl\td\tMaterial\n2\t500\tStahl\n"), 0);
    EXPECT_FALSE(AutoAddBaseParts(&project, true, false));
    ASSERT_EQ(Import("Paletten\nTeile\nAnzahl\txl\tyl\n2\t500\t300\n"), 0);
    EXPECT_FALSE(AutoAddBaseParts(&project, true, false));
}

TEST_F(ImportFixture, ImportFileWithAutoAdd) {
    AutoAdd = true;
    const std::string path = Write("a.opt", "Anzahl\tLaenge\tBreite\tDicke\tMaterial\n1\t500\t300\t19\tSpan\n");
    ASSERT_TRUE(ImportAsciiFile(&project, path.c_str()));
    EXPECT_EQ(project.OptMode, 1);
    EXPECT_EQ(project.OptType, 12);
    EXPECT_EQ(project.PartCount, 1u);
    EXPECT_EQ(project.BasePartCount, 1u);
    AutoAdd = false;
    EXPECT_FALSE(ImportAsciiFile(&project, (dir + "/none.opt").c_str()));
}

TEST_F(ImportFixture, ImportFromDirTakesOrdersInNameOrder) {
    int result = -1;
    EXPECT_FALSE(ImportFromDir(&project, (dir + "/nothing").c_str(), &result));
    EXPECT_FALSE(ImportFromDir(&project, dir.c_str(), &result));  // empty
    Write("b.opt", kPartTable);
    Write("a.xopt", kPanelTable);
    Write("c.txt", kPanelTable);
    Write("0.OPT", kPanelTable);  // case counts
    Write("opt", kPanelTable);    // no extension
    ASSERT_EQ(mkdir((dir + "/sub.opt").c_str(), 0700), 0);
    ASSERT_TRUE(ImportFromDir(&project, dir.c_str(), &result));
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(project.FileName, (dir + "/a.xopt").c_str());
    EXPECT_EQ(project.BasePartCount, 1u);
    FreeProject(&project);
    ClearProject(&project);
    std::set<std::string> skip = {"a.xopt"};
    ASSERT_TRUE(ImportFromDir(&project, dir.c_str(), &result, &skip));
    EXPECT_STREQ(project.FileName, (dir + "/b.opt").c_str());
    EXPECT_EQ(project.PartCount, 1u);
    skip.insert("b.opt");
    FreeProject(&project);
    ClearProject(&project);
    EXPECT_FALSE(ImportFromDir(&project, dir.c_str(), &result, &skip));
}

}  // namespace
