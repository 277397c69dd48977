#include <gtest/gtest.h>

#include <cstdlib>

#include "project/Project.h"

namespace {

struct ProjectFixture : ::testing::Test {
    CurProject project;
    void SetUp() override { ClearProject(&project); }
    void TearDown() override { FreeProject(&project); }
};

VoPart MakePart(int count, double xl, double yl) {
    VoPart p{};
    p.Count = count;
    p.XL = xl;
    p.YL = yl;
    return p;
}

TEST_F(ProjectFixture, GrowthRuleAllocatesTwentyThenGrowsOneShortOfFull) {
    VoPart p = MakePart(1, 10, 10);
    project.OptMode = VO_MODE_CUT;
    ASSERT_TRUE(AddPart(&project, &p, false));
    EXPECT_EQ(project.PartSize, 20u);
    for (int i = 1; i < 19; i++) AddPart(&project, &p, false);
    EXPECT_EQ(project.PartCount, 19u);
    EXPECT_EQ(project.PartSize, 20u);
    AddPart(&project, &p, false);  // the 20th entry
    EXPECT_EQ(project.PartSize, 39u);
    // New entries are zeroed.
    EXPECT_EQ(project.Parts[30].Count, 0);
    EXPECT_EQ(project.Parts[19].SortIndex, 18);
}

// The needed count is room after the count, with the rule's spare entry:
// one append grows one short of full, more entries grow as far as they need.
TEST(GrowthRule, NeededEntriesFitWithOneSpare) {
    struct Case {
        const char* name;
        unsigned count, capacity, needed;
        bool grows;
        unsigned atLeast;
    } cases[] = {
        {"empty, one entry", 0, 0, 1, true, 20},    {"empty, fifty entries", 0, 0, 50, true, 51},
        {"room for ten", 5, 20, 10, false, 20},     {"fifteen reach the end", 5, 20, 15, true, 21},
        {"one short of full", 19, 20, 1, true, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int* values = c.capacity ? static_cast<int*>(std::calloc(c.capacity, sizeof(int))) : nullptr;
        unsigned capacity = c.capacity;
        VO_DYNAMIC_ARRAY_CHECK_SIZE(values, c.count, capacity, int, c.needed);
        EXPECT_EQ(capacity != c.capacity, c.grows);
        EXPECT_GE(capacity, c.atLeast);
        EXPECT_GT(capacity, c.count + c.needed);
        for (unsigned j = c.count; j < capacity; j++) ASSERT_EQ(values[j], 0) << j;
        std::free(values);
    }
}

TEST(GrowthRule, LongArraysGrowByHalfTheirCapacity) {
    int* values = nullptr;
    unsigned count = 0, capacity = 0, growths = 0;
    for (int i = 0; i < 100000; i++) {
        unsigned before = capacity;
        VO_DYNAMIC_ARRAY_CHECK_SIZE(values, count, capacity, int, 1);
        if (capacity != before) {
            growths++;
            // Never less than the old rule gives, and half again once that is more.
            EXPECT_GE(capacity, count + 20);
            EXPECT_GE(capacity, before + before / 2);
            // New entries are zeroed; old ones keep their values.
            for (unsigned j = before; j < capacity; j++) ASSERT_EQ(values[j], 0);
            for (unsigned j = 0; j < count; j++) ASSERT_EQ(values[j], static_cast<int>(j) + 1);
        }
        values[count++] = i + 1;
    }
    EXPECT_EQ(count, 100000u);
    EXPECT_LT(growths, 40u);
    EXPECT_LE(capacity, 2 * count);
    std::free(values);
}

TEST_F(ProjectFixture, CountRulesForPartsAndBaseParts) {
    struct Case {
        int mode;
        int count;
        bool basePart;
        unsigned stored;
        int storedCount;
    } cases[] = {
        {VO_MODE_CUT, 0, false, 0, 0},
        {VO_MODE_PALLET, 0, false, 1, 0},
        {VO_MODE_CUT, 0, true, 1, VO_UNLIMITED_COUNT},
        {VO_MODE_CUT, -4, true, 1, VO_UNLIMITED_COUNT},
        {VO_MODE_CUT, 3, true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - std::data(cases)));
        CurProject pr;
        ClearProject(&pr);
        pr.OptMode = c.mode;
        VoPart p = MakePart(c.count, 100, 50);
        if (c.basePart) {
            AddBasePart(&pr, &p, false);
            ASSERT_EQ(pr.BasePartCount, c.stored);
            EXPECT_EQ(pr.BaseParts[0].Count, c.storedCount);
            EXPECT_EQ(pr.BaseParts[0].Kind, VO_KIND_BASEPART);
            EXPECT_EQ(pr.BaseParts[0].RemainingCount, c.storedCount);
        } else {
            AddPart(&pr, &p, false);
            EXPECT_EQ(pr.PartCount, c.stored);
        }
        FreeProject(&pr);
    }
}

TEST_F(ProjectFixture, MarginsGrowPartsAndPalletsAndTrimPanels) {
    project.OptMode = VO_MODE_CUT;
    VoPart part = MakePart(1, 100, 50);
    part.MarginXL = part.MarginYL = 2;
    AddPart(&project, &part, true);
    EXPECT_DOUBLE_EQ(project.Parts[0].XL, 104);
    EXPECT_DOUBLE_EQ(project.Parts[0].YL, 54);

    project.Settings.BasePartMarginXL = project.Settings.BasePartMarginYL = 10;
    VoPart panel = MakePart(1, 2000, 1000);
    AddBasePart(&project, &panel, true);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].XL, 1980);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].YL, 980);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].AppliedMarginXL, -10);

    CurProject pal;
    ClearProject(&pal);
    pal.OptMode = VO_MODE_PALLET;
    VoPart pallet = MakePart(1, 1200, 800);
    pallet.MarginXL = pallet.MarginYL = 25;
    AddBasePart(&pal, &pallet, true);
    EXPECT_DOUBLE_EQ(pal.BaseParts[0].XL, 1250);
    EXPECT_DOUBLE_EQ(pal.BaseParts[0].YL, 850);
    FreeProject(&pal);
}

TEST_F(ProjectFixture, FreeTwiceIsHarmlessAndRecordCanBeRefilled) {
    VoPart p = MakePart(2, 10, 10);
    project.OptMode = VO_MODE_CUT;
    AddPart(&project, &p, false);
    EXPECT_EQ(FreeProject(&project), 1);
    EXPECT_EQ(project.PartCount, 0u);
    EXPECT_EQ(FreeProject(&project), 1);
    EXPECT_EQ(FreeProject(nullptr), 0);
    AddPart(&project, &p, false);
    EXPECT_EQ(project.PartCount, 1u);
}

TEST_F(ProjectFixture, CopyProjectGivesIndependentArrays) {
    VoPart p = MakePart(2, 10, 10);
    project.OptMode = VO_MODE_CUT;
    AddPart(&project, &p, false);
    AddBasePart(&project, &p, false);
    CurProject copy;
    CopyProject(&copy, &project, false, false);
    ASSERT_NE(copy.Parts, project.Parts);
    copy.Parts[0].XL = 99;
    EXPECT_DOUBLE_EQ(project.Parts[0].XL, 10);
    EXPECT_EQ(copy.SolutionParts, nullptr);
    FreeProject(&copy);
}

TEST_F(ProjectFixture, AppendedRecordsAreCopiedEvenFromTheirOwnArray) {
    VoSolutionPart first{};
    first.X = 7;
    first.PartIndex = 3;
    ASSERT_EQ(AppendSolutionPart(&project, first)->X, 7);
    VoSolutionCut cut{};
    cut.Length = 120;
    AppendSolutionCut(&project, cut);
    VoSolutionLayout layout{};
    layout.LayoutCount = 2;
    AppendSolutionLayout(&project, layout);
    AppendSolutionPallet(&project, VoSolutionPallet{1, 0, 2, 0, 1, 0.5, 75, 30, 20, 0});
    // Each array grows many times while the record appended is its own
    // first entry (the array moves under it).
    for (int i = 0; i < 200; i++) {
        AppendSolutionPart(&project, project.SolutionParts[0]);
        AppendSolutionCut(&project, project.SolutionCuts[0]);
        AppendSolutionLayout(&project, project.SolutionLayouts[0]);
        AppendSolutionPallet(&project, project.SolutionPallets[0]);
    }
    ASSERT_EQ(project.SolutionPartCount, 201u);
    ASSERT_EQ(project.SolutionCutCount, 201u);
    ASSERT_EQ(project.SolutionLayoutCount, 201u);
    ASSERT_EQ(project.SolutionPalletCount, 201u);
    EXPECT_GE(project.SolutionPartSize, 201u);
    for (unsigned i = 0; i < 201; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(project.SolutionParts[i].X, 7);
        EXPECT_EQ(project.SolutionParts[i].PartIndex, 3);
        EXPECT_EQ(project.SolutionCuts[i].Length, 120);
        EXPECT_EQ(project.SolutionLayouts[i].LayoutCount, 2);
        EXPECT_EQ(project.SolutionPallets[i].VolumeUsage, 75);
    }
}

}  // namespace
