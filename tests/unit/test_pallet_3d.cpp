// Three-dimensional pallet loads (OptType 14 and 15 with the layers stacked
// along the pallet's length or width): every box stands on the deck or on
// boxes below it, an order beyond full pallets ends in one rest pallet, and
// the XML solution holds the heights that rebuild the load.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BoxSpec.h"
#include "PalletChecker.h"
#include "RecordingCanvas.h"
#include "SolutionChecker.h"
#include "pallet/PalletLoading.h"
#include "project/XmlExport.h"

namespace {

constexpr double kPalletWeight = 25, kBoxWeight = 10, kBoxNetto = 8;

struct Order {
    double palXL, palYL, palZL, maxHeight;
    int stock;  // pallet row's Count, 0: unlimited
    double boxXL, boxYL, boxZL;
    int count, optType;
    double timeLimit;
};

// One pallet type and one box type that may lie on both sides, weighed.
void MakeOrder(CurProject* p, const Order& o) {
    ClearProject(p);
    p->OptMode = VO_MODE_PALLET;
    p->OptType = o.optType;
    p->Settings.TimeLimit = o.timeLimit;
    VoPart pallet{};
    pallet.XL = o.palXL;
    pallet.YL = o.palYL;
    pallet.ZL = o.palZL;
    pallet.MaxHeight = o.maxHeight;
    pallet.Count = o.stock;
    pallet.Weight = kPalletWeight;
    AddBasePart(p, &pallet, false);
    AddBoxType(p, {o.count, o.boxXL, o.boxYL, o.boxZL, BOX_TURNABLE_X | BOX_TURNABLE_Y, kBoxWeight, kBoxNetto});
}

std::string XmlOf(CurProject* p) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    {
        VoXMLExport exporter(p, f);
        exporter.Export(false);
    }
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

double Attr(const TiXmlElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v != nullptr ? std::atof(v) : NAN;
}

// The XML solution rebuilds the load: each box has Z (above the deck) and
// ZL in a three-dimensional load and none in a layered one, each layout
// its LayerHeight and the Z where its first stacking begins, and the boxes
// written (times their pallet's Count) are the Part's Required.
void ExpectXmlHoldsTheLoad(CurProject* p) {
    const bool threeD = p->OptType == VO_OPT_3D_FAST || p->OptType == VO_OPT_3D_EXACT;
    const std::string xml = XmlOf(p);
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    const TiXmlElement* root = doc.RootElement();
    const double deck = p->BaseParts[0].ZL;
    std::map<int, int> boxesOfLayout;
    int boxes = 0;
    for (const TiXmlElement* e = root->FirstChildElement("SolutionParts")->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const int k = std::atoi(e->Attribute("No"));
        ASSERT_LT(static_cast<unsigned>(k), p->SolutionPartCount);
        const VoSolutionPart& s = p->SolutionParts[k];
        if (threeD) {
            EXPECT_NEAR(Attr(e, "Z"), s.Z - deck, 1e-6) << "box " << k;
            EXPECT_NEAR(Attr(e, "ZL"), s.ZL, 1e-6) << "box " << k;
        } else {
            EXPECT_EQ(e->Attribute("Z"), nullptr) << "box " << k;
        }
        boxesOfLayout[std::atoi(e->Attribute("LayoutNo"))]++;
        boxes++;
    }
    EXPECT_EQ(boxes, static_cast<int>(p->SolutionPartCount));
    // The layouts of a pallet (no sheets here) each begin on top of the
    // stackings of the ones below them.
    std::map<int, double> base;
    for (unsigned i = 0; i < p->SolutionPalletCount; i++) {
        double z = 0;
        const VoSolutionPallet& rec = p->SolutionPallets[i];
        for (int l = rec.LayoutNo; l < rec.LayoutNo + rec.LayoutCount; l++) {
            base[l] = z;
            z += p->SolutionLayouts[l].LayerHeight * p->SolutionLayouts[l].LayoutCount;
        }
    }
    std::map<int, int> usesOfLayout;
    for (const TiXmlElement* e = root->FirstChildElement("SolutionLayouts")->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const int l = std::atoi(e->Attribute("No"));
        EXPECT_NEAR(Attr(e, "LayerHeight"), p->SolutionLayouts[l].LayerHeight, 1e-6) << "layout " << l;
        EXPECT_NEAR(Attr(e, "Z"), base[l], 1e-6) << "layout " << l;
        if (threeD) {
            EXPECT_EQ(base[l], 0) << "layout " << l;
        }
        usesOfLayout[l] = std::atoi(e->Attribute("LayoutCount"));
    }
    long long written = 0;
    for (const TiXmlElement* e = root->FirstChildElement("SolutionPallets")->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const int first = std::atoi(e->Attribute("LayoutNo")), n = std::atoi(e->Attribute("LayoutCount"));
        for (int l = first; l < first + n; l++)
            written += static_cast<long long>(std::atoi(e->Attribute("Count"))) * usesOfLayout[l] * boxesOfLayout[l];
    }
    const TiXmlElement* part = root->FirstChildElement("Parts")->FirstChildElement("Part");
    EXPECT_EQ(std::atoi(part->Attribute("Required")), p->Parts[0].Required);
    if (threeD) {
        EXPECT_EQ(written, p->Parts[0].Required);
    }
}

// The solution document draws each pallet record of a three-dimensional
// load as one picture of its own boxes, no box more.
void ExpectDocumentDrawsEachPallet(CurProject* p) {
    RecordingCanvas canvas;
    canvas.Project = p;
    ASSERT_EQ(canvas.PrintSolution(), 1);
    std::vector<int> drawn;
    bool open = false;
    for (const std::string& c : canvas.Calls) {
        if (c == "BeginPalletImage") {
            drawn.push_back(0);
            open = true;
        } else if (c == "EndPalletImage") {
            open = false;
        } else if (open && c.rfind("Box3D", 0) == 0) {
            drawn.back()++;
        }
    }
    ASSERT_EQ(drawn.size(), p->SolutionPalletCount);
    for (unsigned i = 0; i < p->SolutionPalletCount; i++)
        EXPECT_EQ(drawn[i], p->SolutionLayouts[p->SolutionPallets[i].LayoutNo].PartCount) << "pallet " << i;
}

class Pallet3D : public ::testing::Test {
  protected:
    void TearDown() override { FreeProject(&p); }
    CurProject p;
};

const Order kFloating12{1200, 800, 0, 1000, 0, 397, 407, 130, 0, VO_OPT_3D_FAST, 0};
const Order kHanging84{1200, 1000, 150, 1800, 0, 137, 91, 83, 0, VO_OPT_3D_EXACT, 1};

TEST_F(Pallet3D, LoadsStandAndHoldTheOrder) {
    struct Case {
        const char* name;
        Order order;
        int typeAfter;                             // -1: not checked (the exact search's time decides)
        std::vector<std::pair<int, int>> pallets;  // (Count, boxes) per record
        int missing;
    };
    Order box397 = kFloating12;
    box397.optType = VO_OPT_3D_EXACT;
    box397.timeLimit = 1;
    auto order = [&box397](int count, int stock) {
        Order o = box397;
        o.count = count;
        o.stock = stock;
        return o;
    };
    const Case cases[] = {
        // Once 12 of the 42 boxes stood on nothing; settled, the run stands.
        {"42 boxes settled", kFloating12, VO_OPT_3D_FAST, {{1, 42}}, 0},
        // Once 84 boxes hung 12 above the boxes below them.
        {"exact side layers", kHanging84, -1, {}, 0},
        // A side run tips a box: the other side run stands (444 boxes with
        // three boxes on less than half of their base before).
        {"the other side stands",
         {1200, 800, 0, 1000, 0, 187, 141, 80, 0, VO_OPT_3D_FAST, 0},
         VO_OPT_3D_FAST,
         {{1, 442}},
         0},
        // Both side runs tip boxes (90 boxes, 20 on nothing, before): the
        // upright layers stand.
        {"the upright layers stand",
         {1200, 800, 0, 1000, 0, 224, 182, 239, 0, VO_OPT_3D_FAST, 0},
         VO_OPT_HOMOGEN_RECT,
         {},
         0},
        // Upright layers hold 40 boxes, the side run 42.
        {"10: the upright layers hold it", order(10, 0), VO_OPT_HOMOGEN_RECT_EXACT, {}, 0},
        {"41: one rest pallet", order(41, 0), VO_OPT_3D_EXACT, {{1, 41}}, 0},
        {"126: full pallets only", order(126, 0), VO_OPT_3D_EXACT, {{3, 42}}, 0},
        {"130: full pallets and a rest", order(130, 0), VO_OPT_3D_EXACT, {{3, 42}, {1, 4}}, 0},
        {"130 on 3 pallets", order(130, 3), VO_OPT_3D_EXACT, {{3, 42}}, 4},
        {"130 on 2 pallets", order(130, 2), VO_OPT_3D_EXACT, {{2, 42}}, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOrder(&p, c.order);
        ASSERT_EQ(OptimizePallets(&p), 0);
        EXPECT_EQ(JoinViolations(CheckPalletSolution(&p)), "");
        if (c.typeAfter >= 0) {
            EXPECT_EQ(p.OptType, c.typeAfter);
        }
        EXPECT_EQ(p.MissingPartCount, c.missing);
        if (!c.pallets.empty()) {
            ASSERT_EQ(p.SolutionPalletCount, c.pallets.size());
            long long boxes = 0, pallets = 0;
            double weight = 0;
            for (unsigned i = 0; i < c.pallets.size(); i++) {
                const VoSolutionPallet& rec = p.SolutionPallets[i];
                EXPECT_EQ(rec.Count, c.pallets[i].first) << "record " << i;
                EXPECT_EQ(p.SolutionLayouts[rec.LayoutNo].PartCount, c.pallets[i].second) << "record " << i;
                EXPECT_DOUBLE_EQ(rec.Weight, c.pallets[i].second * kBoxWeight + kPalletWeight) << "record " << i;
                boxes += static_cast<long long>(c.pallets[i].first) * c.pallets[i].second;
                pallets += c.pallets[i].first;
                weight += c.pallets[i].first * (c.pallets[i].second * kBoxWeight + kPalletWeight);
            }
            EXPECT_EQ(p.Parts[0].Required, boxes);
            EXPECT_EQ(p.BaseParts[0].Required, pallets);
            EXPECT_DOUBLE_EQ(p.TotalWeight, weight);
        }
        ExpectXmlHoldsTheLoad(&p);
        if (p.OptType == VO_OPT_3D_FAST || p.OptType == VO_OPT_3D_EXACT) ExpectDocumentDrawsEachPallet(&p);
        FreeProject(&p);
    }
}

TEST_F(Pallet3D, CheckerFindsLoadsThatDoNotStandOrCountWrong) {
    struct Fault {
        const char* name;
        std::function<void(CurProject*)> spoil;
        const char* expected;  // part of a violation text
    };
    auto lifted = [](CurProject* q) {
        for (unsigned k = 0; k < q->SolutionPartCount; k++)
            if (q->SolutionParts[k].Z > 0) {
                q->SolutionParts[k].Z += 12;
                return;
            }
    };
    const Fault faults[] = {
        {"a box lifted off the boxes below", lifted, "rests on 0"},
        {"every pallet full", [](CurProject* q) { q->SolutionPallets[0].Count = 4; }, "Required"},
        {"rest pallet twice", [](CurProject* q) { q->SolutionPallets[1].Count = 2; }, "a rest pallet counted 2 times"},
        {"Required of ceil pallets", [](CurProject* q) { q->Parts[0].Required = 168; }, "Required 168"},
        {"weight of full pallets", [](CurProject* q) { q->TotalWeight = 4 * 445; }, "TotalWeight"},
        {"pallets counted", [](CurProject* q) { q->BaseParts[0].Required = 5; }, "pallet type: Required 5"},
        {"volume of a full pallet",
         [](CurProject* q) { q->SolutionPallets[1].VolumePartArea = q->SolutionPallets[0].VolumePartArea; },
         "VolumePartArea"},
        {"missing with pallets to spare",
         [](CurProject* q) {
             q->SolutionPallets[1].Count = 0;
             q->Parts[0].Required = 126;
             q->MissingPartCount = 4;
         },
         "4 boxes missing with 3 pallets"},
    };
    Order o = kFloating12;
    o.count = 130;
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        MakeOrder(&p, o);
        ASSERT_EQ(OptimizePallets(&p), 0);
        ASSERT_EQ(p.SolutionPalletCount, 2u);
        ASSERT_EQ(JoinViolations(CheckPalletSolution(&p)), "");
        f.spoil(&p);
        std::string v = JoinViolations(CheckPalletSolution(&p));
        EXPECT_NE(v.find(f.expected), std::string::npos) << v;
        FreeProject(&p);
    }
}

// The standing rule at its edge: a box on one box below it stands when
// that box holds at least half of its base.
TEST_F(Pallet3D, CheckerWantsHalfTheBaseHeld) {
    const struct {
        double x;  // of the upper box; the lower one lies at 0
        bool stands;
    } cases[] = {{0, true}, {150, true}, {200, true}, {240, false}, {400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Order o = kFloating12;
        o.boxXL = 400;
        o.boxYL = 300;
        o.boxZL = 200;
        o.count = 2;
        MakeOrder(&p, o);
        ASSERT_EQ(OptimizePallets(&p), 0);
        // The load as if laid by hand: two boxes, one on the other.
        ASSERT_GE(p.SolutionPartCount, 2u);
        p.SolutionPalletCount = p.SolutionLayoutCount = 1;
        p.SolutionPallets[0].LayoutNo = 0;
        p.SolutionPallets[0].LayoutCount = 1;
        p.SolutionLayouts[0].PartNo = 0;
        p.SolutionLayouts[0].PartCount = 2;
        p.SolutionLayouts[0].LayoutCount = 1;
        p.SolutionPartCount = 2;
        p.OptType = VO_OPT_3D_FAST;
        for (unsigned k = 0; k < 2; k++) {
            VoSolutionPart& s = p.SolutionParts[k];
            s.LayoutNo = 0;
            s.XL = 400;
            s.YL = 300;
            s.ZL = 200;
            s.X = k == 0 ? 0 : c.x;
            s.Y = 0;
            s.Z = k == 0 ? 0 : 200;
        }
        std::string v = JoinViolations(CheckPalletSolution(&p));
        EXPECT_EQ(v.find("rests on") == std::string::npos, c.stands) << v;
        FreeProject(&p);
    }
}

}  // namespace
