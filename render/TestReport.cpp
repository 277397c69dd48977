#include "render/TestReport.h"

#include <cmath>

int TestResultRowCount = 0;

double TestUsagePercent(const CurProject* project) {
    if (project == nullptr || !(project->BasePartArea > 0)) return 0;
    double u = std::floor(100 * (100 * project->PartArea / project->BasePartArea) + 0.5) * 0.01;
    return std::isfinite(u) ? u : 0;
}

const char* TestAlgorithmName(int optType) {
    switch (optType) {
        case VO_OPT_STRIPE:
            return "Stripe";
        case VO_OPT_BUB:
            return "BUB";
        case VO_OPT_NO_MERGE:
            return "OneLayout";
        case VO_OPT_BEST:
            return "AllCut";
        case VO_OPT_BAR:
            return "1D";
        default:
            return "";
    }
}

void PrintTestResultRow(FILE* report, const CurProject* project, double expected, const char* message) {
    if (report == nullptr || project == nullptr) return;
    std::fprintf(report, "\n<tr bgcolor='%s' ><td>", TestResultRowCount % 2 != 0 ? "#EDF3FE" : "#F9F9F9");
    TestResultRowCount++;
    std::fputs(TestAlgorithmName(project->OptType), report);
    std::fputs("<td>", report);
    double u = TestUsagePercent(project);
    if (expected <= 0)
        std::fprintf(report, "<b>%.2f </b>", u);
    else
        std::fprintf(report, "<b><font color='%s'>%.2f (%.2f)</font></b>", expected <= u ? "green" : "red", u,
                     expected);
    std::fprintf(report, "<td>%.2f", 100 - u);
    std::fprintf(report, "<td>%s ", message ? message : "");
}

void PrintTestResultCell(FILE* report, bool passed) {
    if (report != nullptr) std::fputs(passed ? "<td>OK" : "<td>FAILED", report);
}

void PrintTestReportFooter(FILE* report, time_t start) {
    if (report == nullptr) return;
    time_t now = std::time(nullptr);
    std::fputs("</table><br>", report);
    std::fprintf(report, "<p>Created:%s Needed secs:%d </p>\n", std::ctime(&now), static_cast<int>(now - start));
    std::fputs("</body></html>", report);
    std::fclose(report);
}
