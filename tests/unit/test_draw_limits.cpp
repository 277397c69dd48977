// Drawings of more pieces than are drawn one by one: the layout drawing
// and the stacked pallet picture switch to blocks just past the limit, with
// a caption giving the count, and draw every piece up to it.
#include <gtest/gtest.h>

#include <string>

#include "RecordingCanvas.h"
#include "SampleSolution.h"
#include "project/RunState.h"
#include "render/DrawLimits.h"
#include "render/PalletPictures.h"

namespace {

struct DrawLimits : ::testing::Test {
    CurProject project;
    RecordingCanvas canvas;
    void SetUp() override {
        ClearProject(&project);
        canvas.Project = &project;
        Language = 2;
    }
    void TearDown() override { FreeProject(&project); }
    long Count(const char* prefix) const { return static_cast<long>(canvas.Matching(prefix).size()); }
};

TEST_F(DrawLimits, LayoutOfMorePartsThanTheLimitIsDrawnAsBlocks) {
    // (parts in rows of 100 on a 1000-wide panel, fills besides the base
    // part's, texts drawn; -1: every part's own): at the limit every part
    // with its labels; one more and the full rows make one block, the part
    // left over another, and the caption has a background of its own.
    struct Case {
        long parts;
        long fills, texts;
    };
    const Case cases[] = {
        {VO_MAX_DRAWN_PARTS, VO_MAX_DRAWN_PARTS, -1},
        {VO_MAX_DRAWN_PARTS + 1, 3, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.parts);
        FreeProject(&project);
        SetUp();
        canvas.Calls.clear();
        project.OptMode = VO_MODE_CUT;
        project.OptType = VO_OPT_STRIPE;
        AddBasePartValues(&project, 1, 1000, 2010, 19, "");
        AddPartValues(&project, 1, 10, 10, 19, 0, "");
        VoSolutionLayout* layout = sample::Layout(&project, 1, 90);
        for (long i = 0; i < k.parts; i++)
            sample::Piece(&project, layout, 10.0 * (i % 100), 10.0 * (i / 100), 10, 10, VO_SP_PART, 0);
        canvas.DrawWidth = 10000;  // parts of 100 x 100 with room for their labels
        canvas.DrawHeight = 30000;
        ASSERT_EQ(canvas.DrawLayout(layout, nullptr, 0), 1);
        EXPECT_EQ(Count("FillRect") - 1, k.fills);
        if (k.texts >= 0) {
            // The base part's two sizes and the caption; no part's text.
            EXPECT_EQ(Count("DrawText"), k.texts);  // DrawTextUp too
            const std::string caption = std::to_string(k.parts) + " parts: drawn as blocks, without labels";
            bool found = false;
            for (const std::string& c : canvas.Matching("DrawText "))
                found = found || c.find(caption) != std::string::npos;
            EXPECT_TRUE(found);
        } else {
            EXPECT_GT(Count("DrawText"), k.parts);  // each part's number and sizes
        }
    }
}

TEST_F(DrawLimits, StackedLayersPastTheLimitAreOneBlockEach) {
    // (boxes in the layer, stackings, sheet height, Box3D calls, caption
    // drawn): past the limit one block per stacking and a sheet between
    // two, or without sheets one block for all stackings of the layer.
    struct Case {
        long boxes;
        int stackings;
        double sheet;
        long calls;
        bool caption;
    };
    const Case cases[] = {
        {VO_MAX_DRAWN_PARTS / 2, 2, 5, VO_MAX_DRAWN_PARTS + 1, false},
        {VO_MAX_DRAWN_PARTS / 2 + 1, 2, 5, 3, true},
        {VO_MAX_DRAWN_PARTS / 2 + 1, 2, 0, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.boxes);
        FreeProject(&project);
        SetUp();
        canvas.Calls.clear();
        canvas.Boxes.clear();
        project.OptMode = VO_MODE_PALLET;
        project.OptType = VO_OPT_HOMOGEN_RECT;
        sample::Pallet(&project, 1200, 800, 1500, k.sheet, 0);
        VoSolutionLayout* layer = sample::Layout(&project, k.stackings, 90);
        layer->LayerHeight = 10;
        for (long i = 0; i < k.boxes; i++)
            sample::Box(&project, layer, 10.0 * (i % 120), 10.0 * (i / 120), 0, 10, 10, 10);
        PrintLayers3D(&canvas, 0, 1);
        EXPECT_EQ(static_cast<long>(canvas.Boxes.size()), k.calls);
        if (k.caption) {
            // Over the layer's footprint, as high as its stackings.
            EXPECT_EQ(canvas.Boxes[0].XL, 1200);
            if (k.sheet > 0) {
                EXPECT_EQ(canvas.Boxes[0].ZL, 10);
                EXPECT_EQ(canvas.Boxes[2].Z, 15);
            } else {
                EXPECT_EQ(canvas.Boxes[0].ZL, 20);
            }
            const std::string caption = std::to_string(2 * k.boxes) + " boxes: the layers drawn as blocks";
            ASSERT_EQ(Count("DrawText"), 1);
            EXPECT_NE(canvas.Matching("DrawText")[0].find(caption), std::string::npos);
        } else {
            EXPECT_EQ(Count("DrawText"), 0);
        }
    }
}

}  // namespace
