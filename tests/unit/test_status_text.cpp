#include <gtest/gtest.h>

#include <cstring>

#include "app/Globals.h"
#include "project/StatusText.h"

namespace {

TEST(StatusText, BothLanguages) {
    struct Case {
        int status;
        const char* english;
        const char* german;
    } cases[] = {
        {1, "#1: Common error", "#1: Allgemeiner Fehler"},
        {2, "#2: Parts Quantity =0", "#2: Teile Anzahl =0"},
        {3, "#3: Panels Quantity =0", "#3: Platten Anzahl =0"},
        {4, "#4: No project", "#4: Kein Projekt vorhanden"},
        {5, "#5: Optimzation aborted", "#5: Die Optimierung wurde abgebrochen"},
        {7, "#7: Panels Length =0", "#7: Platten L\xE4nge =0"},
        {8, "#8: Parts Length =0", "#8: Teile L\xE4nge =0"},
        {9, "#9: Panels Width =0", "#9: Platten Breite =0"},
        {10, "#10: Parts Width =0", "#10: Teile Breite =0"},
        {11, "#11: No solution found", "#11: Keine L\xF6sung gefunden"},
    };
    CurProject project;
    ClearProject(&project);
    char buffer[VO_TEXT_LEN];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status);
        project.Status = c.status;
        Language = 2;
        ASSERT_TRUE(GetStatusText(&project, buffer));
        EXPECT_STREQ(buffer, c.english);
        Language = 1;
        ASSERT_TRUE(GetStatusText(&project, buffer));
        EXPECT_STREQ(buffer, c.german);
    }
}

TEST(StatusText, NoTextCases) {
    CurProject project;
    ClearProject(&project);
    char buffer[VO_TEXT_LEN] = "unchanged";
    EXPECT_FALSE(GetStatusText(&project, buffer));  // status 0
    EXPECT_FALSE(GetStatusText(nullptr, buffer));
    project.Status = 3;
    EXPECT_FALSE(GetStatusText(&project, nullptr));
    for (int status : {6, 12, -1}) {
        project.Status = status;
        EXPECT_TRUE(GetStatusText(&project, buffer));
        EXPECT_STREQ(buffer, "unchanged");
    }
}

}  // namespace
