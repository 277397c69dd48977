#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "ScratchDir.h"
#include "app/Globals.h"
#include "project/AsciiExport.h"
#include "project/AsciiImport.h"
#include "project/XmlExport.h"
#include "project/XmlImport.h"

namespace {

std::string printed;

int CapturePrint(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    printed += buffer;
    return n;
}

struct XmlImportTest : ::testing::Test {
    CurProject p;
    ScratchDir scratch{"xmlimport"};
    std::string dir = scratch.Path();
    std::string file = scratch.Path("project.xml");
    void SetUp() override {
        ClearProject(&p);
        PrintFn = CapturePrint;
        printed.clear();
        ASSERT_TRUE(scratch.Made());
    }
    void TearDown() override { FreeProject(&p); }
    void Write(const std::string& bytes) {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    bool Import(const std::string& bytes) {
        Write(bytes);
        FreeProject(&p);
        ClearProject(&p);
        VoXMLImport importer(&p);
        return importer.Import(file.c_str());
    }
};

// A project element around the given children and attributes.
std::string ProjectXml(const std::string& attributes, const std::string& children,
                       const std::string& declaration = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n") {
    return declaration + "<Project " + attributes + ">\n" + children + "</Project>\n";
}

TEST_F(XmlImportTest, ReadsTheCasesOfTheTable) {
    struct Case {
        const char* what;
        std::string xml;
        std::function<void(const CurProject&)> check;
    } cases[] = {
        {"no Mode: parts read, base parts not",
         ProjectXml("Type='7'",
                    "<Parts Count='1'><Part No='1' Count='2' XL='100' YL='50' /></Parts>"
                    "<Panels><Panel Count='1' XL='2000' YL='1000' /></Panels>"),
         [](const CurProject& q) {
             EXPECT_EQ(q.OptMode, 0);
             EXPECT_EQ(q.OptType, 7);
             EXPECT_EQ(q.PartCount, 1u);
             EXPECT_EQ(q.BasePartCount, 0u);
         }},
        {"an element of another name after a Part is a part too; comments are skipped",
         ProjectXml("Mode='1'",
                    "<Parts><!-- c --><Part No='1' Count='1' XL='10' YL='10' /><!-- c -->"
                    "<Other No='2' Count='3' XL='20' YL='30' /></Parts>"),
         [](const CurProject& q) {
             ASSERT_EQ(q.PartCount, 2u);
             EXPECT_EQ(q.Parts[1].No, 2);
             EXPECT_EQ(q.Parts[1].Count, 3);
             EXPECT_EQ(q.Parts[1].YL, 30);
         }},
        {"numbers a list carries are kept; a list without numbers is numbered by position from 1",
         ProjectXml("Mode='1'",
                    "<Parts><Part No='0' Count='1' XL='10' YL='10' /><Part No='7' Count='1' XL='10' YL='10' />"
                    "</Parts><Panels><Panel No='0' XL='2000' YL='1000' /><Panel Count='0' XL='1000' YL='500' />"
                    "<Panel XL='500' YL='500' /></Panels>"),
         [](const CurProject& q) {
             ASSERT_EQ(q.PartCount, 2u);
             EXPECT_EQ(q.Parts[0].No, 0);
             EXPECT_EQ(q.Parts[1].No, 7);
             ASSERT_EQ(q.BasePartCount, 3u);
             for (unsigned i = 0; i < 3; i++) EXPECT_EQ(q.BaseParts[i].No, static_cast<int>(i) + 1);
         }},
        {"base parts with Count 0 or none are unlimited; cutting parts with Count 0 are left out",
         ProjectXml("Mode='1'",
                    "<Parts><Part Count='0' XL='10' YL='10' /><Part Count='1' XL='10' YL='10' /></Parts>"
                    "<Panels><Panel Count='0' XL='2000' YL='1000' /><Panel XL='1000' YL='500' />"
                    "<Panel Count='3' XL='500' YL='500' /></Panels>"),
         [](const CurProject& q) {
             EXPECT_EQ(q.PartCount, 1u);
             ASSERT_EQ(q.BasePartCount, 3u);
             EXPECT_EQ(q.BaseParts[0].Count, VO_UNLIMITED_COUNT);
             EXPECT_EQ(q.BaseParts[1].Count, VO_UNLIMITED_COUNT);
             EXPECT_EQ(q.BaseParts[2].Count, 3);
         }},
        {"BaseParts are tried first, an empty BaseParts falls back to Panels",
         ProjectXml("Mode='1'",
                    "<BaseParts Count='0'></BaseParts>"
                    "<Panels><Panel Count='1' XL='2000' YL='1000' ZL='19' /></Panels>"),
         [](const CurProject& q) {
             ASSERT_EQ(q.BasePartCount, 1u);
             EXPECT_EQ(q.BaseParts[0].ZL, 19);
         }},
        {"margins: one positive margin makes the margins given, Margin and Distance do not",
         ProjectXml("Mode='1'",
                    "<Parts><Part Count='1' XL='100' YL='50' MarginXL='0' MarginYL='2' />"
                    "<Part Count='1' XL='100' YL='50' Margin='2' />"
                    "<Part Count='1' XL='100' YL='50' Distance='2' /></Parts>"
                    "<Settings PartMarginXL='5' />"),
         [](const CurProject& q) {
             ASSERT_EQ(q.PartCount, 3u);
             EXPECT_EQ(q.Settings.MarginsGiven, 1);
             // Margins given: the part grows; the settings margin came too late to apply.
             EXPECT_EQ(q.Parts[0].XL, 100);
             EXPECT_EQ(q.Parts[0].YL, 54);
             EXPECT_EQ(q.Parts[1].MarginXL, 2);
             EXPECT_EQ(q.Parts[1].MarginYL, 0);
             EXPECT_EQ(q.Parts[1].XL, 100);
             EXPECT_EQ(q.Parts[2].MarginXL, 2);
             EXPECT_EQ(q.Parts[2].MarginYL, 2);
             EXPECT_EQ(q.Parts[2].XL, 100);
             EXPECT_EQ(q.Settings.PartMarginXL, 5);
         }},
        {"only Margin given: the margins-given flag stays clear",
         ProjectXml("Mode='1'", "<Parts><Part Count='1' XL='100' YL='50' Margin='2' /></Parts>"),
         [](const CurProject& q) { EXPECT_EQ(q.Settings.MarginsGiven, 0); }},
        {"Turnable 1x gives 1, true gives 0; Turnable is not read for base parts",
         ProjectXml("Mode='1'",
                    "<Parts><Part Count='1' XL='1' YL='1' Turnable='1x' />"
                    "<Part Count='1' XL='1' YL='1' Turnable='true' /></Parts>"
                    "<Panels><Panel XL='2' YL='2' Turnable='1' /></Panels>"),
         [](const CurProject& q) {
             ASSERT_EQ(q.PartCount, 2u);
             EXPECT_EQ(q.Parts[0].Turnable, 1);
             EXPECT_EQ(q.Parts[1].Turnable, 0);
             EXPECT_EQ(q.BaseParts[0].Turnable, 0);
         }},
        {"Type outside 1 to 18 and Mode outside 1 and 2 are ignored", ProjectXml("Mode='3' Type='19'", ""),
         [](const CurProject& q) {
             EXPECT_EQ(q.OptMode, 0);
             EXPECT_EQ(q.OptType, 0);
         }},
        {"Type 0 is ignored", ProjectXml("Mode='2' Type='0'", ""),
         [](const CurProject& q) { EXPECT_EQ(q.OptType, 0); }},
        {"header attributes and part attributes",
         ProjectXml("Mode='1' Type='12' No='42' ID='P-7' Name='Kitchen' Info='i' Comment='c' Status='3'",
                    "<Parts><Part No='3' ID='33' Count='2' XL='600.5' YL='400' ZL='19' Prio='2' Weight='1.5' "
                    "NettoWeight='1' NetWeight='1.25' Material='Oak' Comment='pc' Info='pi' Required='9' "
                    "MaxHeight='7' /></Parts>"),
         [](const CurProject& q) {
             EXPECT_EQ(q.No, 42);
             EXPECT_EQ(q.OptType, 12);
             EXPECT_STREQ(q.ProjectID, "P-7");
             EXPECT_STREQ(q.ProjectName, "Kitchen");
             EXPECT_STREQ(q.Info, "i");
             EXPECT_STREQ(q.Comment, "c");
             EXPECT_EQ(q.Status, 0);
             ASSERT_EQ(q.PartCount, 1u);
             const VoPart& r = q.Parts[0];
             EXPECT_EQ(r.No, 3);
             EXPECT_EQ(r.ID, 33);
             EXPECT_EQ(r.Count, 2);
             EXPECT_EQ(r.XL, 600.5);
             EXPECT_EQ(r.ZL, 19);
             EXPECT_EQ(r.Prio, 2);
             EXPECT_EQ(r.Weight, 1.5);
             EXPECT_EQ(r.NettoWeight, 1.25);
             EXPECT_EQ(r.MaxHeight, 0);
             EXPECT_EQ(r.Required, 0);
             EXPECT_STREQ(r.Material, "Oak");
             EXPECT_STREQ(r.Comment, "pc");
             EXPECT_STREQ(r.Info, "pi");
         }},
        {"numbers that do not parse leave their field; an oversized count is held to int",
         ProjectXml("Mode='1' No='x'", "<Parts><Part No='abc' Count='99999999999' XL='1e400x' YL='-' /></Parts>"),
         [](const CurProject& q) {
             EXPECT_EQ(q.No, 0);
             ASSERT_EQ(q.PartCount, 1u);
             EXPECT_EQ(q.Parts[0].No, 1);  // no entry carries a number: numbered by position
             EXPECT_EQ(q.Parts[0].Count, 2147483647);
             EXPECT_EQ(q.Parts[0].YL, 0);
         }},
        {"pallets: the pallet list, load and sheet height",
         ProjectXml("Mode='2'",
                    "<Parts><Part Count='0' XL='300' YL='200' ZL='100' MaxHeight='9' /></Parts>"
                    "<Panels><Panel XL='1' YL='1' /></Panels>"
                    "<Pallets><Pallet Count='4' XL='1200' YL='800' MaxHeight='1800' "
                    "SheetHeight='2' /></Pallets>"),
         [](const CurProject& q) {
             ASSERT_EQ(q.PartCount, 1u);
             EXPECT_EQ(q.Parts[0].MaxHeight, 0);
             ASSERT_EQ(q.BasePartCount, 1u);
             EXPECT_EQ(q.BaseParts[0].XL, 1200);
             EXPECT_EQ(q.BaseParts[0].MaxHeight, 1800);
             EXPECT_EQ(q.BaseParts[0].SheetHeight, 2);
         }},
        {"cutting settings",
         ProjectXml("Mode='1'",
                    "<Settings TimeLimit='30' PartMarginXL='1' PartMarginYL='2' BasePartMarginXL='3' "
                    "BasePartMarginYL='4' FilterMinLayoutUsage='5' FilterMinVolumeUsage='6' "
                    "MaxOverproductionPercent='7' UnlimitedOverproduction='1' Multiple='2' MinPanel='1' "
                    "MaxPanel='9' MaxCutDepth='3' SawWidth='4' Distance='4.4' SawMaxCutXL='2000' "
                    "SawMaxCutYL='1000' SawMinCutXL='10' SawMinCutYL='20' MaxStripeXL='500' MaxStripeYL='600' "
                    "IsVerticalPanelSaw='1' RestRangeXL='0' RestRangeYL='300' RotationStepAngle='15' "
                    "FillMode='-2' AutoMode='5' UseOverproduction='1' FirstCutDirectionAngle='90' />"),
         [](const CurProject& q) {
             const VoSettings& s = q.Settings;
             EXPECT_EQ(s.TimeLimit, 30);
             EXPECT_EQ(s.PartMarginXL, 1);
             EXPECT_EQ(s.PartMarginYL, 2);
             EXPECT_EQ(s.BasePartMarginXL, 3);
             EXPECT_EQ(s.BasePartMarginYL, 4);
             EXPECT_EQ(s.FilterMinLayoutUsage, 5);
             EXPECT_EQ(s.FilterMinVolumeUsage, 6);
             EXPECT_EQ(s.MaxOverproductionPercent, 7);
             EXPECT_EQ(s.UnlimitedOverproduction, 1);
             EXPECT_EQ(s.Multiple, 2);
             EXPECT_EQ(s.MinPanel, 1);
             EXPECT_EQ(s.MaxPanel, 9);
             EXPECT_EQ(s.MaxCutDepth, 3);
             EXPECT_EQ(s.SawLimits.SawWidth, 4.4);
             EXPECT_EQ(s.SawLimits.SawMaxCutXL, 2000);
             EXPECT_EQ(s.SawLimits.SawMaxCutYL, 1000);
             EXPECT_EQ(s.SawLimits.SawMinCutXL, 10);
             EXPECT_EQ(s.SawLimits.SawMinCutYL, 20);
             EXPECT_EQ(s.MaxStripeXL, 500);
             EXPECT_EQ(s.MaxStripeYL, 600);
             EXPECT_EQ(s.IsVerticalPanelSaw, 1);
             EXPECT_EQ(s.RestRangeYL, 300);
             EXPECT_EQ(s.RestRangesGiven, 1);
             EXPECT_EQ(s.RotationStepAngle, 15);
             EXPECT_EQ(s.FillMode, -2);
             EXPECT_EQ(s.AutoMode, 1);
             EXPECT_EQ(s.UseOverproduction, 0);
             EXPECT_EQ(s.FirstCutDirectionAngle, 0);
         }},
        {"flags other than 1 are not set; no rest ranges",
         ProjectXml("Mode='1'", "<Settings UnlimitedOverproduction='2' IsVerticalPanelSaw='2' AutoMode='0' />"),
         [](const CurProject& q) {
             EXPECT_EQ(q.Settings.UnlimitedOverproduction, 0);
             EXPECT_EQ(q.Settings.IsVerticalPanelSaw, 0);
             EXPECT_EQ(q.Settings.AutoMode, 0);
             EXPECT_EQ(q.Settings.RestRangesGiven, 0);
         }},
        {"pallet settings: only the first seven are read",
         ProjectXml("Mode='2'",
                    "<Settings TimeLimit='3' FilterMinVolumeUsage='50' SawWidth='4' MaxCutDepth='2' "
                    "AutoMode='1' />"),
         [](const CurProject& q) {
             EXPECT_EQ(q.Settings.TimeLimit, 3);
             EXPECT_EQ(q.Settings.FilterMinVolumeUsage, 50);
             EXPECT_EQ(q.Settings.SawLimits.SawWidth, 0);
             EXPECT_EQ(q.Settings.MaxCutDepth, 0);
             EXPECT_EQ(q.Settings.AutoMode, 0);
         }},
        {"customer; texts cut to their field",
         ProjectXml("Mode='1'",
                    "<Customer No='5' FirstName='Ann' LastName='Smith' ID='K1' Phone='1' Fax='2' "
                    "Street='" +
                        std::string(80, 's') +
                        "' Zip='3' State='4' Email='a@b.c' "
                        "MobilePhone='5' Phone1='6' Comment='7' Info='8' />"),
         [](const CurProject& q) {
             const VoCustomer& c = q.Customer;
             EXPECT_EQ(c.No, 5);
             EXPECT_STREQ(c.FirstName, "Ann");
             EXPECT_STREQ(c.LastName, "Smith");
             EXPECT_STREQ(c.ID, "K1");
             EXPECT_STREQ(c.Phone, "1");
             EXPECT_STREQ(c.Fax, "2");
             EXPECT_EQ(std::string(c.Street), std::string(VO_CONTACT_LEN - 1, 's'));
             EXPECT_STREQ(c.Zip, "3");
             EXPECT_STREQ(c.State, "4");
             EXPECT_STREQ(c.Email, "a@b.c");
             EXPECT_STREQ(c.MobilePhone, "5");
             EXPECT_STREQ(c.Phone1, "6");
             EXPECT_STREQ(c.Comment, "7");
             EXPECT_STREQ(c.Info, "8");
         }},
        {"UTF-8 without a declaration is converted to ISO-8859-1",
         ProjectXml("Mode='1' Name='K\xc3\xbc"
                    "che \xe2\x82\xac'",
                    "<Parts><Part Count='1' XL='1' YL='1' "
                    "Material='Eiche ge\xc3\xb6lt &amp; &#228;' /></Parts>",
                    ""),
         [](const CurProject& q) {
             EXPECT_STREQ(q.ProjectName,
                          "K\xfc"
                          "che EUR");
             ASSERT_EQ(q.PartCount, 1u);
             EXPECT_STREQ(q.Parts[0].Material, "Eiche ge\xf6lt & \xe4");
         }},
        {"declared UTF-8 is converted; the byte order mark is skipped",
         ProjectXml("Mode='1' Name='Gr\xc3\xb6\xc3\x9f"
                    "e'",
                    "", "\xef\xbb\xbf<?xml version='1.0' encoding='utf-8' ?>\n"),
         [](const CurProject& q) {
             EXPECT_STREQ(q.ProjectName,
                          "Gr\xf6\xdf"
                          "e");
         }},
        {"declared ISO-8859-1 keeps its bytes",
         ProjectXml("Mode='1' Name='K\xfc"
                    "che &#228;'",
                    ""),
         [](const CurProject& q) {
             EXPECT_STREQ(q.ProjectName,
                          "K\xfc"
                          "che \xe4");
         }},
        {"ISO-8859-1 without a declaration keeps its bytes",
         ProjectXml("Mode='1' Name='K\xfc"
                    "che &#228;'",
                    "", ""),
         [](const CurProject& q) {
             EXPECT_STREQ(q.ProjectName,
                          "K\xfc"
                          "che \xe4");
         }},
        {"UTF-8 bytes under a declared ISO-8859-1 are taken as they are",
         ProjectXml("Mode='1' Name='K\xc3\xbc"
                    "che'",
                    ""),
         [](const CurProject& q) {
             EXPECT_STREQ(q.ProjectName,
                          "K\xc3\xbc"
                          "che");
         }},
        {"texts are cut to 249 bytes", ProjectXml("Mode='1' Info='" + std::string(400, 'i') + "'", ""),
         [](const CurProject& q) { EXPECT_EQ(std::string(q.Info), std::string(VO_TEXT_LEN - 1, 'i')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Import(c.xml)) << printed;
        EXPECT_STREQ(p.FileName, file.c_str());
        c.check(p);
    }
}

TEST_F(XmlImportTest, LanguageDeSwitchesToGermanAndNothingSwitchesBack) {
    ASSERT_TRUE(Import(ProjectXml("Language=' DE'", "")));
    EXPECT_EQ(Language, 1);
    ASSERT_TRUE(Import(ProjectXml("Language='EN'", "")));
    EXPECT_EQ(Language, 1);
    Language = 2;
    ASSERT_TRUE(Import(ProjectXml("Language='deutsch'", "")));
    EXPECT_EQ(Language, 2);
}

TEST_F(XmlImportTest, RefusesFilesThatAreNoProject) {
    struct Case {
        const char* what;
        std::string xml;
        const char* error;
    } cases[] = {
        {"no Project element", "<?xml version='1.0' ?>\n<Order Mode='1'><Project /></Order>\n", "No Project element"},
        {"Project only as a comment", "<!--Project--><Other />", "No Project element"},
        {"not well-formed", "<Project Mode='1'><Parts></Project>", nullptr},
        {"empty file", "", nullptr},
        {"binary junk", std::string("\x00\x01<\xff\xfe", 5), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printed.clear();
        EXPECT_FALSE(Import(c.xml));
        std::string prefix = "Could not load XML file " + file + ". Error='";
        EXPECT_EQ(printed.substr(0, prefix.size()), prefix) << printed;
        if (c.error) {
            EXPECT_EQ(printed, prefix + c.error + "' \n");
        }
        EXPECT_EQ(p.FileName[0], 0);
        EXPECT_EQ(p.PartCount, 0u);
    }
    printed.clear();
    VoXMLImport importer(&p);
    EXPECT_FALSE(importer.Import(dir.c_str()));
    EXPECT_NE(printed.find("Could not load XML file " + dir + ". Error='"), std::string::npos);
    printed.clear();
    EXPECT_FALSE(importer.Import((dir + "/missing.xml").c_str()));
    EXPECT_NE(printed.find("Could not load XML file " + dir + "/missing.xml. Error='"), std::string::npos);
}

TEST_F(XmlImportTest, DeepNestingIsRefusedBeforeTheParserDescends) {
    // Nested far deeper than any project: refused with a message instead of
    // exhausting the stack inside the recursive parser.
    std::string deep = "<Project>";
    for (int i = 0; i < 60000; i++) deep += "<a>";
    for (int i = 0; i < 60000; i++) deep += "</a>";
    deep += "</Project>";
    EXPECT_FALSE(Import(deep));
    EXPECT_EQ(printed, "Could not load XML file " + file + ". Error='Elements nested too deeply' \n");

    // Comments, declarations, self-closing tags and quoted '>' do not count as nesting.
    std::string wide = "<?xml version='1.0' ?>\n<Project Name='a>b'>";
    for (int i = 0; i < 5000; i++) wide += "<!-- <x> --><Parts Count='0' /><x></x>";
    wide += "</Project>";
    printed.clear();
    EXPECT_TRUE(Import(wide)) << printed;
    EXPECT_STREQ(p.ProjectName, "a>b");
}

TEST_F(XmlImportTest, TextThatWouldTripTheParserIsRefusedBeforeParsing) {
    auto attributes = [](int n) {
        std::string a = "Mode='1'";
        for (int i = 0; i < n - 1; i++) a += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
        return a;
    };
    struct Case {
        const char* what;
        std::string xml;
        const char* error;  // nullptr: read
    } cases[] = {
        {"a byte order mark and a character cut by the end", std::string("\xef\xbb\xbf<a>\xf0", 7),
         "Incomplete UTF-8 character"},
        {"declared UTF-8, a three-byte character cut by the end",
         ProjectXml("Mode='1'", "", "<?xml version='1.0' encoding='UTF-8' ?>\n") + "\xe2\x82",
         "Incomplete UTF-8 character"},
        {"a declaration naming no encoding, a lead byte before plain text",
         ProjectXml("Mode='1' Name='K\xf0x'", "", "<?xml version='1.0' ?>\n"), "Incomplete UTF-8 character"},
        {"the same bytes under a declared ISO-8859-1 are characters of their own",
         ProjectXml("Mode='1' Name='K\xf0x'", ""), nullptr},
        {"ISO-8859-1 without a declaration ending in a lead byte", ProjectXml("Mode='1' Name='\xe4'", "", "") + "\xe4",
         nullptr},
        {"1000 attributes on one element", ProjectXml(attributes(1000), ""), nullptr},
        {"1001 attributes on one element", ProjectXml(attributes(1001), ""), "Too many attributes"},
        {"1001 attributes on a part", ProjectXml("Mode='1'", "<Parts><Part " + attributes(1001) + " /></Parts>"),
         "Too many attributes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printed.clear();
        bool read = Import(c.xml);
        if (c.error == nullptr) {
            EXPECT_TRUE(read) << printed;
            EXPECT_EQ(p.OptMode, 1);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(printed, "Could not load XML file " + file + ". Error='" + c.error + "' \n");
            EXPECT_EQ(p.FileName[0], 0);
        }
    }
}

TEST_F(XmlImportTest, LineEndsAndTheEndOfTheTextAsTheParserExpects) {
    // Carriage returns inside a value read as line feeds; the text after
    // the root's end is not read.
    ASSERT_TRUE(Import("<Project Mode='1' Name='a\r\nb\rc'/>\r\n")) << printed;
    EXPECT_STREQ(p.ProjectName, "a\nb\nc");
}

TEST_F(XmlImportTest, VerboseNamesTheFile) {
    UseVerbose = true;
    ASSERT_TRUE(Import(ProjectXml("", "")));
    EXPECT_EQ(printed, "XML input file is " + file + " \n");
}

// What the solution writer writes, the reader reads back as the same input.
TEST_F(XmlImportTest, ReadsBackTheInputOfAWrittenSolutionFile) {
    CurProject src;
    ClearProject(&src);
    src.OptMode = VO_MODE_CUT;
    src.OptType = VO_OPT_NO_MERGE;
    src.No = 9;
    VO_COPY(src.ProjectName, "A & B <'quoted'> \"x\"");
    VO_COPY(src.Customer.LastName, "M\xfcller");
    src.Settings.TimeLimit = 12;
    src.Settings.SawLimits.SawWidth = 3.2;
    src.Settings.MaxCutDepth = 2;
    VoPart b{};
    b.No = 1;
    b.Count = 5;
    b.XL = 2800.123456789;
    b.YL = 2070;
    b.ZL = 19;
    VO_COPY(b.Material, "Oak & Ash");
    AddBasePart(&src, &b, false);
    VoPart q{};
    q.No = 2;
    q.ID = 20;
    q.Count = 3;
    q.XL = 1234567.875;
    q.YL = 0.1 + 0.2;
    q.ZL = 19;
    q.Turnable = 1;
    q.Prio = 1;
    q.NettoWeight = 2.5;
    VO_COPY(q.Info, "tab\there");
    AddPart(&src, &q, false);
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    {
        VoXMLExport exporter(&src, f);
        exporter.Export(false);
    }
    VoXMLImport importer(&p);
    ASSERT_TRUE(importer.Import(file.c_str()));
    EXPECT_EQ(p.OptMode, src.OptMode);
    EXPECT_EQ(p.OptType, src.OptType);
    EXPECT_EQ(p.No, 9);
    EXPECT_STREQ(p.ProjectName, src.ProjectName);
    EXPECT_STREQ(p.Customer.LastName, src.Customer.LastName);
    EXPECT_EQ(p.Settings.TimeLimit, 12);
    EXPECT_EQ(p.Settings.SawLimits.SawWidth, 3.2);
    EXPECT_EQ(p.Settings.MaxCutDepth, 2);
    ASSERT_EQ(p.BasePartCount, 1u);
    EXPECT_EQ(p.BaseParts[0].XL, b.XL);
    EXPECT_EQ(p.BaseParts[0].Count, 5);
    EXPECT_STREQ(p.BaseParts[0].Material, "Oak & Ash");
    ASSERT_EQ(p.PartCount, 1u);
    EXPECT_EQ(p.Parts[0].XL, q.XL);
    EXPECT_EQ(p.Parts[0].YL, 0.3);  // a computed sum reads as the figure it stands for
    EXPECT_EQ(p.Parts[0].ID, 20);
    EXPECT_EQ(p.Parts[0].Turnable, 1);
    EXPECT_EQ(p.Parts[0].Prio, 1);
    EXPECT_EQ(p.Parts[0].NettoWeight, 2.5);
    EXPECT_STREQ(p.Parts[0].Info, "tab\there");
    FreeProject(&src);
}

}  // namespace

namespace {

TEST_F(XmlImportTest, NumbersReadBackThroughBothWriters) {
    double sum = 0;  // a computed position, 2186.8999999999996
    for (double v : {596.3, 590.3, 0.3, 1000.0}) sum += v;
    struct Case {
        double written;
        double read;
    } cases[] = {{0.7, 0.7}, {1e-7, 1e-7}, {sum, 2186.9}, {2000000, 2000000}, {1234567.891, 1234567.891}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.written);
        CurProject src;
        ClearProject(&src);
        src.OptMode = VO_MODE_CUT;
        AddBasePartValues(&src, 1, 3000000, 3000000, 19, "M");
        AddPartValues(&src, 1, c.written, 100, 19, 0, "M");
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        {
            VoXMLExport exporter(&src, f);
            exporter.Export(true);
        }
        FreeProject(&p);
        ClearProject(&p);
        VoXMLImport importer(&p);
        ASSERT_TRUE(importer.Import(file.c_str()));
        ASSERT_EQ(p.PartCount, 1u);
        EXPECT_EQ(p.Parts[0].XL, c.read);
        ASSERT_EQ(WriteAsciiProject(&src, file.c_str()), 1);
        FreeProject(&p);
        ClearProject(&p);
        ASSERT_EQ(ImportAscii(&p, file.c_str(), false, false), 0);
        ASSERT_EQ(p.PartCount, 1u);
        EXPECT_EQ(p.Parts[0].XL, c.read);
        FreeProject(&src);
    }
}

}  // namespace
