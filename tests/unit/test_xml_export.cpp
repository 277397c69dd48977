#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SampleSolution.h"
#include "app/Globals.h"
#include "project/NumberFormat.h"
#include "project/XmlExport.h"

namespace {

// Runs the writer into memory and answers the bytes it wrote.
std::string ExportToString(CurProject* project, bool summaryOnly) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    {
        VoXMLExport exporter(project, f);
        exporter.Export(summaryOnly);
    }  // the destructor closes the stream
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// Every file the writer produces must be well-formed XML.
void ExpectWellFormed(const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc() << "\n" << xml;
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->Value(), "Project");
}

struct XmlExportTest : ::testing::Test {
    CurProject p;
    void SetUp() override { ClearProject(&p); }
    void TearDown() override { FreeProject(&p); }
    VoPart* AddRaw(bool basePart) {
        if (basePart) {
            VO_DYNAMIC_ARRAY_CHECK_SIZE(p.BaseParts, p.BasePartCount, p.BasePartSize, VoPart, 1);
            return &p.BaseParts[p.BasePartCount++];
        }
        VO_DYNAMIC_ARRAY_CHECK_SIZE(p.Parts, p.PartCount, p.PartSize, VoPart, 1);
        return &p.Parts[p.PartCount++];
    }
    VoSolutionLayout* AddLayout() { return AppendSolutionLayout(&p, VoSolutionLayout{}); }
    VoSolutionPart* AddSolutionPart(int partIndex, int layout, double x, double y, double xl, double yl, int type) {
        VoSolutionPart sp = sample::PieceRecord(x, y, xl, yl, type, partIndex);
        sp.LayoutNo = layout;
        return AppendSolutionPart(&p, sp);
    }
    // A small kitchen order: one panel type, one part type.
    void FillCuttingInput() {
        p.OptMode = VO_MODE_CUT;
        p.OptType = VO_OPT_STRIPE;
        p.No = 12;
        VO_COPY(p.ProjectID, "P-1");
        VO_COPY(p.ProjectName, "Kitchen");
        p.Customer.No = 5;
        VO_COPY(p.Customer.LastName, "Smith");
        VO_COPY(p.Customer.Email, "a@b.c");
        VoPart* b = AddRaw(true);
        b->No = 1;
        b->Count = VO_UNLIMITED_COUNT;
        b->XL = 2800;
        b->YL = 2070;
        b->ZL = 19;
        VO_COPY(b->Material, "Oak");
        b->Required = 1;
        VoPart* q = AddRaw(false);
        q->No = 1;
        q->ID = 7;
        q->Count = 4;
        q->XL = 600;
        q->YL = 400;
        q->ZL = 19;
        VO_COPY(q->Material, "Oak");
        q->Turnable = 1;
        VO_COPY(q->Info, "door");
        q->Required = 4;
        q->Prio = -1;
        p.Settings.TimeLimit = 10;
        p.Settings.SawLimits.SawWidth = 4.4;
        p.Settings.MaxCutDepth = 3;
    }
};

const char* const kHeader = "<?xml version='1.0' encoding='ISO-8859-1' standalone='yes' ?>\n";

TEST_F(XmlExportTest, SummaryOnlyWritesInputAndSettingsThenEndsTheProject) {
    FillCuttingInput();
    // Solution records are present but left out of a summary.
    AddLayout()->PartCount = 1;
    AddSolutionPart(0, 0, 0, 0, 600, 400, VO_SP_PART);
    std::string xml = ExportToString(&p, true);
    EXPECT_EQ(xml, std::string(kHeader) +
                       "<Project Mode='1' Type='7' No='12' ID='P-1' Name='Kitchen' Status='0' Language='en' >\n"
                       "<Customer No='5' LastName='Smith' Email='a@b.c' />\n"
                       "<Panels Count='1' >\n"
                       "\t<Panel No='1' Count='2147483647' XL='2800' YL='2070' ZL='19' Material='Oak' "
                       "Required='1' Prio='0' />\n"
                       "</Panels>\n"
                       "<Parts Count='1' >\n"
                       "\t<Part No='1' ID='7' Count='4' XL='600' YL='400' ZL='19' Material='Oak' Turnable='1' "
                       "Info='door' Required='4' />\n"
                       "</Parts>\n"
                       "<Settings TimeLimit='10' MaxCutDepth='3' SawWidth='4.4' />\n"
                       "</Project>\n");
    ExpectWellFormed(xml);
}

TEST_F(XmlExportTest, PalletProjectWithoutPalletsEndsAfterTheEmptyPalletList) {
    p.OptMode = VO_MODE_PALLET;
    p.OptType = VO_OPT_HOMOGEN_RECT;
    p.Status = 0;
    Language = 1;
    VoPart* pal = AddRaw(true);
    pal->No = 3;
    pal->ID = 30;
    pal->Count = 10;
    pal->XL = 1200;
    pal->YL = 800;
    pal->ZL = 144;
    pal->MaxHeight = 1800;
    pal->Weight = 25.5;
    pal->Prio = 0;
    VoPart* box = AddRaw(false);
    box->No = 1;
    box->Count = 0;
    box->XL = 300;
    box->YL = 200;
    box->ZL = 150;
    box->NettoWeight = 2.25;
    p.Settings.TimeLimit = 3;
    p.Settings.PartMarginXL = 1;
    p.Settings.SawLimits.SawWidth = 4;  // cutting settings are not written in pallet mode
    p.Settings.MaxCutDepth = 2;
    std::string xml = ExportToString(&p, false);
    EXPECT_EQ(xml, std::string(kHeader) +
                       "<Project Mode='2' Type='9' No='0' Status='0' Language='de' >\n"
                       "<Customer No='0' />\n"
                       "<Pallets Count='1' >\n"
                       "\t<Pallet No='3' ID='30' Count='10' XL='1200' YL='800' ZL='144' Weight='25.5' "
                       "MaxHeight='1800' SheetHeight='0' Required='0' Prio='0' />\n"
                       "</Pallets>\n"
                       "<Parts Count='1' >\n"
                       "\t<Part No='1' Count='0' XL='300' YL='200' ZL='150' NetWeight='2.25' Turnable='0' "
                       "Required='0' Prio='0' />\n"
                       "</Parts>\n"
                       "<Settings TimeLimit='3' PartMarginXL='1' />\n"
                       "<SolutionPallets Count='0' >\n"
                       "</SolutionPallets>\n"
                       "</Project>\n");
    ExpectWellFormed(xml);
}

TEST_F(XmlExportTest, NoMergeTypeWritesDistanceAndSolutionSteps) {
    FillCuttingInput();
    p.OptType = VO_OPT_NO_MERGE;
    p.Status = 0;
    p.BasePartArea = 5796000;
    p.PartArea = 240000;
    p.OffCutArea = 12.5;
    p.CutLength = 3400;
    VoSolutionLayout* lay = AddLayout();
    lay->No = 1;
    lay->BasePartNo = 0;
    lay->LayoutCount = 1;
    lay->PartNo = 0;
    lay->PartCount = 3;
    lay->CutNo = 0;
    lay->CutCount = 1;
    lay->Usage = 4.14078;
    lay->BasePartArea = 5796000;
    lay->PartArea = 240000;
    lay->RestArea = 0;
    lay->OffCutArea = 12.5;
    lay->CutLength = 3400;
    AddSolutionPart(0, 0, 0, 0, 600, 400, VO_SP_PART);
    AddSolutionPart(0, 0, 604.4, 0, 400, 600, VO_SP_PART)->Turned = 1;
    AddSolutionPart(-1, 0, 1008.8, 0, 1791.2, 2070, VO_SP_REST);
    AppendSolutionCut(&p, sample::CutRecord(600, 0, 2070, 0));
    std::string xml = ExportToString(&p, false);
    EXPECT_EQ(xml, std::string(kHeader) +
                       "<Project Mode='1' Type='11' No='12' ID='P-1' Name='Kitchen' Status='0' Language='en' >\n"
                       "<Customer No='5' LastName='Smith' Email='a@b.c' />\n"
                       "<Panels Count='1' >\n"
                       "\t<Panel No='1' Count='2147483647' XL='2800' YL='2070' ZL='19' Material='Oak' "
                       "Required='1' Prio='0' />\n"
                       "</Panels>\n"
                       "<Parts Count='1' >\n"
                       "\t<Part No='1' ID='7' Count='4' XL='600' YL='400' ZL='19' Material='Oak' Turnable='1' "
                       "Info='door' Required='4' />\n"
                       "</Parts>\n"
                       "<Settings TimeLimit='10' MaxCutDepth='3' Distance='4.4' />\n"
                       "<SolutionLayouts Count='1' BasePartArea='5796000' PartArea='240000' OffCutArea='12.5' "
                       "CutLength='3400' >\n"
                       "\t<SolutionLayout No='1' BasePartNo='1' LayoutCount='1' PartNo='0' PartCount='3' "
                       "Usage='4.14078' BasePartArea='5796000' PartArea='240000' CutNo='0' CutCount='1' "
                       "RestArea='0' OffCutArea='12.5' CutLength='3400' />\n"
                       "</SolutionLayouts>\n"
                       "<SolutionParts Count='3' >\n"
                       "\t<SolutionPart No='0' LayoutNo='0' PartNo='1' ID='7' X='0' Y='0' XL='600' YL='400' />\n"
                       "\t<SolutionPart No='1' LayoutNo='0' PartNo='1' ID='7' X='604.4' Y='0' XL='400' YL='600' "
                       "Angle='90' />\n"
                       "\t<SolutionPart No='2' LayoutNo='0' X='1008.8' Y='0' XL='1791.2' YL='2070' Type='REST' />\n"
                       "</SolutionParts>\n"
                       "<SolutionSteps Count='3' >\n"
                       "\t<SolutionStep No='0' PartNo='1' Info='door' AnchorPointX='0' AnchorPointY='0' Nx='1' "
                       "Ny='1' Dx='0' Dy='0' />\n"
                       "\t<SolutionStep No='1' PartNo='1' Info='door' AnchorPointX='604.4' AnchorPointY='0' "
                       "Nx='1' Ny='1' Dx='0' Dy='0' Angle='90' />\n"
                       "\t<SolutionStep No='2' AnchorPointX='1008.8' AnchorPointY='0' Nx='1' Ny='1' Dx='0' "
                       "Dy='0' />\n"
                       "</SolutionSteps>\n"
                       "<SolutionCuts Count='1' >\n"
                       "\t<SolutionCut No='0' LayoutNo='0' X='600' Y='0' Length='2070' Angle='90' />\n"
                       "</SolutionCuts>\n"
                       "</Project>\n");
    ExpectWellFormed(xml);
}

TEST_F(XmlExportTest, PalletWalkFollowsPalletsAndTheirLayers) {
    p.OptMode = VO_MODE_PALLET;
    p.OptType = VO_OPT_HOMOGEN_RECT;
    VoPart* pal = AddRaw(true);
    pal->No = 8;
    pal->Count = 5;
    pal->XL = 1200;
    pal->YL = 800;
    pal->SheetHeight = 5;
    VoPart* box = AddRaw(false);
    box->No = 4;
    box->ID = 44;
    box->Count = 10;
    box->XL = 600;
    box->YL = 400;
    box->Prio = -1;
    // Layers 0 (two boxes) and 1 (one box) and an offcut on layer 2; the
    // first pallet uses layers 1 and 2, the second layer 0: the walk must
    // follow the pallets, not the array order. A layer's Z is where its
    // first stacking begins on its own pallet (layers below and sheets).
    const double heights[] = {120, 200, 50};
    for (int i = 0; i < 3; i++) {
        VoSolutionLayout* l = AddLayout();
        l->No = i;
        l->LayoutCount = 1;
        l->CutCount = 1;  // cut data belongs to cutting mode only
        l->LayerHeight = heights[i];
    }
    p.SolutionLayouts[0].PartNo = 0;
    p.SolutionLayouts[0].PartCount = 2;
    p.SolutionLayouts[1].PartNo = 2;
    p.SolutionLayouts[1].PartCount = 1;
    p.SolutionLayouts[2].PartNo = 3;
    p.SolutionLayouts[2].PartCount = 1;
    AddSolutionPart(0, 0, 0, 0, 600, 400, VO_SP_PART);
    AddSolutionPart(0, 0, 600, 0, 600, 400, VO_SP_PART);
    AddSolutionPart(0, 1, 0, 0, 600, 400, VO_SP_PART);
    AddSolutionPart(-1, 2, 0, 400, 1200, 400, VO_SP_OFFCUT);
    AppendSolutionPallet(&p, VoSolutionPallet{1, 0, 2, 1, 2, 0.5, 75, 30, 20, 0});
    AppendSolutionPallet(&p, VoSolutionPallet{2, 0, 1, 0, 1, 0.25, 50, 10, 0, 0});
    std::string xml = ExportToString(&p, false);
    size_t start = xml.find("<SolutionPallets ");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(xml.substr(start),
              "<SolutionPallets Count='2' >\n"
              "\t<SolutionPallet No='1' BasePartNo='8' ID='0' Count='2' VolumeUsage='75' VolumePartArea='0.5' "
              "Weight='30' NettoWeight='20' LayoutNo='1' LayoutCount='2' />\n"
              "\t<SolutionPallet No='2' BasePartNo='8' ID='0' Count='1' VolumeUsage='50' VolumePartArea='0.25' "
              "Weight='10' NettoWeight='0' LayoutNo='0' LayoutCount='1' />\n"
              "</SolutionPallets>\n"
              "<SolutionLayouts Count='3' >\n"
              "\t<SolutionLayout No='1' BasePartNo='8' LayoutCount='1' PartNo='2' PartCount='1' Usage='0' "
              "BasePartArea='0' PartArea='0' LayerHeight='200' Z='0' />\n"
              "\t<SolutionLayout No='2' BasePartNo='8' LayoutCount='1' PartNo='3' PartCount='1' Usage='0' "
              "BasePartArea='0' PartArea='0' LayerHeight='50' Z='205' />\n"
              "\t<SolutionLayout No='0' BasePartNo='8' LayoutCount='1' PartNo='0' PartCount='2' Usage='0' "
              "BasePartArea='0' PartArea='0' LayerHeight='120' Z='0' />\n"
              "</SolutionLayouts>\n"
              "<SolutionParts Count='4' >\n"
              "\t<SolutionPart No='2' LayoutNo='1' PartNo='4' ID='44' X='0' Y='0' XL='600' YL='400' />\n"
              "\t<SolutionPart No='3' LayoutNo='2' X='0' Y='400' XL='1200' YL='400' Type='OFFCUT' />\n"
              "\t<SolutionPart No='0' LayoutNo='0' PartNo='4' ID='44' X='0' Y='0' XL='600' YL='400' />\n"
              "\t<SolutionPart No='1' LayoutNo='0' PartNo='4' ID='44' X='600' Y='0' XL='600' YL='400' />\n"
              "</SolutionParts>\n"
              "</Project>\n");
    ExpectWellFormed(xml);
}

TEST_F(XmlExportTest, SolutionIndicesOutsideTheArraysAreNotFollowed) {
    FillCuttingInput();
    VoSolutionLayout* lay = AddLayout();
    lay->BasePartNo = 5;  // no such base part
    lay->PartNo = 0;
    lay->PartCount = 9;                             // more than there are
    AddSolutionPart(3, 0, 0, 0, 1, 1, VO_SP_PART);  // no such part
    std::string xml = ExportToString(&p, false);
    EXPECT_NE(xml.find("\t<SolutionLayout No='0' BasePartNo='-1' LayoutCount='0' PartNo='0' PartCount='9' "),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("\t<SolutionPart No='0' LayoutNo='0' X='0' "), std::string::npos) << xml;
    ExpectWellFormed(xml);
}

TEST_F(XmlExportTest, SettingsConditions) {
    struct Case {
        const char* what;
        void (*fill)(VoSettings&);
        int mode;
        int type;
        const char* expected;
    } cases[] = {
        {"zeros and negatives are left out, TimeLimit stays",
         [](VoSettings& s) {
             s.TimeLimit = 0;
             s.BasePartMarginXL = -1;
             s.MaxStripeXL = 0;
             s.Multiple = -2;
         },
         1, 7, "<Settings TimeLimit='0' />\n"},
        {"rest ranges both written when given",
         [](VoSettings& s) {
             s.RestRangesGiven = 1;
             s.RestRangeXL = 300;
             s.RestRangeYL = 0;
         },
         1, 7, "<Settings TimeLimit='0' RestRangeXL='300' RestRangeYL='0' />\n"},
        {"first cut direction code 1 writes 0", [](VoSettings& s) { s.FirstCutDirectionAngle = 1; }, 1, 7,
         "<Settings TimeLimit='0' FirstCutDirectionAngle='0' />\n"},
        {"first cut direction code 2 writes 90", [](VoSettings& s) { s.FirstCutDirectionAngle = 2; }, 1, 7,
         "<Settings TimeLimit='0' FirstCutDirectionAngle='90' />\n"},
        {"every cutting attribute in order",
         [](VoSettings& s) {
             s.TimeLimit = 1;
             s.BasePartMarginXL = 2;
             s.BasePartMarginYL = 3;
             s.PartMarginXL = 4;
             s.PartMarginYL = 5;
             s.FilterMinLayoutUsage = 6;
             s.FilterMinVolumeUsage = 7;
             s.UseOverproduction = 1;
             s.UnlimitedOverproduction = 0x101;  // only the first byte counts
             s.MaxOverproductionPercent = 8;
             s.Multiple = 9;
             s.MinPanel = 10;
             s.MaxPanel = 11;
             s.MaxStripeXL = 12;
             s.MaxStripeYL = 13;
             s.MaxCutDepth = 14;
             s.RestRangesGiven = 1;
             s.RestRangeXL = 15;
             s.RestRangeYL = 16;
             s.FirstCutDirectionAngle = 1;
             s.SawLimits = {17, 18, 19, 20, 21};
             s.IsVerticalPanelSaw = 1;
             s.FillMode = -1;
             s.AutoMode = 0x203;  // first byte 3
             s.RotationStepAngle = 22.5;
         },
         1, 7,
         "<Settings TimeLimit='1' BasePartMarginXL='2' BasePartMarginYL='3' PartMarginXL='4' PartMarginYL='5' "
         "FilterMinLayoutUsage='6' FilterMinVolumeUsage='7' UseOverproduction='1' UnlimitedOverproduction='1' "
         "MaxOverproductionPercent='8' Multiple='9' MinPanel='10' MaxPanel='11' MaxStripeXL='12' "
         "MaxStripeYL='13' MaxCutDepth='14' RestRangeXL='15' RestRangeYL='16' FirstCutDirectionAngle='0' "
         "SawMaxCutXL='17' SawMaxCutYL='18' SawMinCutXL='19' SawMinCutYL='20' SawWidth='21' "
         "IsVerticalPanelSaw='1' FillMode='-1' AutoMode='3' RotationStepAngle='22.5' />\n"},
        {"flags whose first byte is 0 are not set",
         [](VoSettings& s) {
             s.UseOverproduction = 0x100;
             s.IsVerticalPanelSaw = 0x100;
             s.AutoMode = 0x100;
         },
         1, 7, "<Settings TimeLimit='0' />\n"},
        {"a mode other than cutting writes only the first seven",
         [](VoSettings& s) {
             s.FilterMinVolumeUsage = 50;
             s.MaxCutDepth = 3;
             s.UseOverproduction = 1;
         },
         0, 7, "<Settings TimeLimit='0' FilterMinVolumeUsage='50' />\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurProject q;
        ClearProject(&q);
        q.OptMode = c.mode;
        q.OptType = c.type;
        c.fill(q.Settings);
        std::string xml = ExportToString(&q, true);
        size_t start = xml.find("<Settings ");
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(xml.substr(start, xml.find('\n', start) + 1 - start), c.expected);
        ExpectWellFormed(xml);
    }
}

TEST_F(XmlExportTest, PartAttributeConditions) {
    FillCuttingInput();
    p.OptType = VO_OPT_CIRCLE;
    VoPart& q = p.Parts[0];
    q.ID = 0;
    q.MarginXL = 1.5;
    q.MarginYL = 0;
    q.Weight = 0;
    q.NettoWeight = 3;
    q.Prio = 2;
    VO_COPY(q.Comment, "c");
    p.BaseParts[0].MarginXL = 1.5;  // base parts carry no circle Margin
    std::string xml = ExportToString(&p, true);
    EXPECT_NE(xml.find("\t<Part No='1' Count='4' XL='600' YL='400' ZL='19' MarginXL='1.5' Margin='1.5' "
                       "NetWeight='3' Material='Oak' Turnable='1' Info='door' Comment='c' Required='4' "
                       "Prio='2' />\n"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("\t<Panel No='1' Count='2147483647' XL='2800' YL='2070' ZL='19' MarginXL='1.5' "
                       "Material='Oak' Required='1' Prio='0' />\n"),
              std::string::npos)
        << xml;
}

TEST_F(XmlExportTest, HostileTextsAreEscapedAndControlBytesDropped) {
    FillCuttingInput();
    const char* hostile =
        "a'b\"c<d>e&f\x01g\x1fh\ti\x0a"
        "j\x0dk\xe4l";
    VO_COPY(p.ProjectName, hostile);
    VO_COPY(p.Customer.Street, hostile);
    VO_COPY(p.Parts[0].Material, "' /><Evil x='1");
    std::string xml = ExportToString(&p, true);
    EXPECT_NE(xml.find("Name='a&apos;b&quot;c&lt;d&gt;e&amp;fgh\ti\nj\rk\xe4l' "), std::string::npos) << xml;
    EXPECT_NE(xml.find("Material='&apos; /&gt;&lt;Evil x=&apos;1' "), std::string::npos) << xml;
    ExpectWellFormed(xml);
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    const TiXmlElement* part = doc.RootElement()->FirstChildElement("Parts")->FirstChildElement();
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->Value(), "Part");
    EXPECT_STREQ(part->Attribute("Material"), "' /><Evil x='1");
    EXPECT_EQ(part->NextSiblingElement(), nullptr);
}

TEST_F(XmlExportTest, FullLengthTextFieldsAreWrittenWhole) {
    FillCuttingInput();
    std::memset(p.Info, 'x', sizeof p.Info - 1);
    p.Info[sizeof p.Info - 1] = 0;
    std::string xml = ExportToString(&p, true);
    EXPECT_NE(xml.find("Info='" + std::string(VO_TEXT_LEN - 1, 'x') + "' "), std::string::npos);
}

TEST_F(XmlExportTest, ErrorTextCarriesTheStatusTextInTheCurrentLanguage) {
    FillCuttingInput();
    struct Case {
        int status;
        int language;
        const char* expected;
    } cases[] = {
        {VO_OPT_NO_BASEPARTS, 2, "Status='3' ErrorText='#3: Panels Quantity =0' Language='en' >"},
        {VO_OPT_BASEPART_LENGTH, 1, "Status='7' ErrorText='#7: Platten L\xe4nge =0' Language='de' >"},
        {VO_OPT_ERROR, 2, "Status='1' ErrorText='#1: Common error' Language='en' >"},
        {VO_OPT_OK, 2, "Status='0' Language='en' >"},
        {6, 2, "Status='6' Language='en' >"},  // a code without text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        p.Status = c.status;
        Language = c.language;
        std::string xml = ExportToString(&p, true);
        EXPECT_NE(xml.find(c.expected), std::string::npos) << xml;
        ExpectWellFormed(xml);
    }
}

TEST_F(XmlExportTest, NumbersHaveAtMostFifteenSignificantDigits) {
    // A computed saw position: 596.3 + 590.3 + 0.3 + 1000 is 2186.8999999999996.
    double sum = 0;
    for (double v : {596.3, 590.3, 0.3, 1000.0}) sum += v;
    ASSERT_NE(sum, 2186.9);
    struct Case {
        double value;
        const char* text;
        bool exact;  // reads back to the same double
    } cases[] = {
        {0, "0", true},
        {19, "19", true},
        {0.7, "0.7", true},
        {-2.5, "-2.5", true},
        {1e-7, "1e-07", true},
        {2.5e-7, "2.5e-07", true},
        {2000000, "2000000", true},
        {1234567.891, "1234567.891", true},
        {2147483647, "2147483647", true},
        {999999999999999, "999999999999999", true},
        {123456789.012345, "123456789.012345", true},
        {1e15, "1e+15", true},
        {1e20, "1e+20", true},
        {sum, "2186.9", false},
        {87.32000000000001, "87.32", false},
        {0.1 + 0.2, "0.3", false},
        {1.0 / 3, "0.333333333333333", false},
        {12345678901234567890.0, "1.23456789012346e+19", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        char buffer[40];
        int n = FormatNumberG(buffer, sizeof buffer, c.value);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
        if (c.exact) {
            EXPECT_EQ(std::strtod(buffer, nullptr), c.value);
        }
    }
    FillCuttingInput();
    p.Parts[0].XL = 1234567.25;
    std::string xml = ExportToString(&p, true);
    EXPECT_NE(xml.find("XL='1234567.25' "), std::string::npos);
}

TEST_F(XmlExportTest, NothingIsWrittenWithoutProjectOrFile) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    {
        VoXMLExport exporter(nullptr, f);
        exporter.Export(false);
    }
    EXPECT_EQ(size, 0u);
    std::free(buffer);
    VoXMLExport noFile(&p, nullptr);
    noFile.Export(false);  // no stream: nothing to do, nothing to close
}

}  // namespace
