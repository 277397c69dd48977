#include "opt/LinearPrograms.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "opt/OneRowDp.h"
#include "platform/Output.h"

namespace {

// One maximisation problem with integer columns and rows of upper bounds.
struct Model {
    // A model named `name` with n columns and the length row "p".
    Model(const char* name, int n, double capacity) : name(name), cols(n) { rowUpper.push_back(capacity); }
    const char* name;
    int cols = 0;
    std::vector<double> lower, upper, objective;
    std::vector<char> bounded;      // 0: the library's default (fixed at 0)
    std::vector<double> rowUpper;   // row r+1 has upper bound rowUpper[r]
    std::vector<int> ia{0}, ja{0};  // 1-based triplets
    std::vector<double> ar{0};
    void Entry(int row, int col, double value) {
        ia.push_back(row);
        ja.push_back(col);
        ar.push_back(value);
    }
};

enum SolveResult { SOLVED, INFEASIBLE, FAILED };

// Counts a program GLPK solved; one its time limit stopped is also reported.
void CountGlpk(const VoProgramOptions& options, const char* name, bool stopped) {
    if (options.Stats != nullptr) {
        options.Stats->Glpk++;
        if (stopped) options.Stats->GlpkStopped++;
    }
    if (stopped) VO_VERBOSE("Program \"%s\" stopped by its time limit: the best fill found is taken\n", name);
}

// A solver error inside GLPK comes back here instead of aborting.
void ErrorHook(void* info) { std::longjmp(*static_cast<std::jmp_buf*>(info), 1); }

// Branch and bound is bounded so that no input can stall a run; the best
// integer solution found by then is taken.
constexpr int MIP_TIME_LIMIT_MS = 10000;

// Ends branch and bound at the first integer solution that reaches the best
// value, when that value is known beforehand: GLPK keeps an incumbent until a
// strictly better one turns up, so this is the solution it would answer in
// the end, found without proving it optimal (which symmetric programs, many
// equal parts, can take longer than the time limit).
struct KnownBest {
    double Value;
};

void StopAtKnownBest(glp_tree* tree, void* info) {
    if (glp_ios_reason(tree) != GLP_IBINGO) return;
    const double best = static_cast<const KnownBest*>(info)->Value;
    if (glp_mip_obj_val(glp_ios_get_prob(tree)) >= best - 1e-9 * std::max(1.0, std::fabs(best)))
        glp_ios_terminate(tree);
}

// With the best value known the exact fill stands in when GLPK runs out of
// time, so GLPK gets only this long to pick among the best fills.
constexpr int TIE_TIME_LIMIT_MS = 1000;

// Builds and solves the model with the simplex method and branch and bound,
// releasing the problem and the library environment. values[j] (1-based)
// receives each column's integer value. knownBest, when given, is the
// program's best objective value.
SolveResult Solve(const Model& m, std::vector<double>& values, bool* stopped = nullptr,
                  const KnownBest* knownBest = nullptr) {
    values.assign(static_cast<size_t>(m.cols) + 1, 0.0);
    // GLPK takes an infinite bound or coefficient without complaint and
    // answers "optimal" with nothing chosen: such a program cannot be posed.
    // (A value that is not a number trips GLPK's own checks, see ErrorHook.)
    auto bounded = [](const std::vector<double>& v) {
        return std::none_of(v.begin(), v.end(), [](double x) { return std::isinf(x); });
    };
    if (!bounded(m.rowUpper) || !bounded(m.objective) || !bounded(m.ar)) return FAILED;
    static std::jmp_buf jump;
    if (setjmp(jump) != 0) {
        // GLPK's state is undefined after an error: release all of it.
        glp_free_env();
        return FAILED;
    }
    glp_error_hook(ErrorHook, &jump);
    glp_term_out(GLP_OFF);
    glp_prob* lp = glp_create_prob();
    glp_set_prob_name(lp, m.name);
    glp_set_obj_dir(lp, GLP_MAX);
    const int rows = static_cast<int>(m.rowUpper.size());
    glp_add_rows(lp, rows);
    for (int r = 0; r < rows; r++) {
        if (r == 0) glp_set_row_name(lp, r + 1, "p");
        glp_set_row_bnds(lp, r + 1, GLP_UP, 0.0, m.rowUpper[r]);
    }
    glp_add_cols(lp, m.cols);
    char colName[32];
    for (int j = 1; j <= m.cols; j++) {
        std::snprintf(colName, sizeof colName, "x%d", j);
        glp_set_col_name(lp, j, colName);
        glp_set_obj_coef(lp, j, m.objective[j - 1]);
        if (!m.bounded[j - 1]) continue;
        double lo = m.lower[j - 1], up = m.upper[j - 1];
        if (up < 0)
            glp_set_col_bnds(lp, j, GLP_LO, lo, 0.0);
        else if (up == lo)
            glp_set_col_bnds(lp, j, GLP_FX, lo, lo);
        else if (up > lo)
            glp_set_col_bnds(lp, j, GLP_DB, lo, up);
        else {
            glp_delete_prob(lp);
            glp_free_env();
            return INFEASIBLE;  // lower bound above the upper one
        }
        glp_set_col_kind(lp, j, GLP_IV);
    }
    glp_load_matrix(lp, static_cast<int>(m.ia.size()) - 1, m.ia.data(), m.ja.data(), m.ar.data());

    SolveResult result = FAILED;
    glp_smcp smcp;
    glp_init_smcp(&smcp);
    smcp.msg_lev = GLP_MSG_OFF;
    if (glp_simplex(lp, &smcp) == 0) {
        int lpStatus = glp_get_status(lp);
        if (lpStatus == GLP_NOFEAS) {
            result = INFEASIBLE;
        } else if (lpStatus == GLP_OPT) {
            glp_iocp iocp;
            glp_init_iocp(&iocp);
            iocp.msg_lev = GLP_MSG_OFF;
            iocp.tm_lim = knownBest != nullptr ? TIE_TIME_LIMIT_MS : MIP_TIME_LIMIT_MS;
            if (knownBest != nullptr) {
                iocp.cb_func = StopAtKnownBest;
                iocp.cb_info = const_cast<KnownBest*>(knownBest);
            }
            int ret = glp_intopt(lp, &iocp);
            int mipStatus = glp_mip_status(lp);
            if (stopped != nullptr) *stopped = ret == GLP_ETMLIM;
            if (ret == GLP_ENOPFS || mipStatus == GLP_NOFEAS) {
                result = INFEASIBLE;
            } else if ((ret == 0 || ret == GLP_ETMLIM || ret == GLP_EMIPGAP || (knownBest && ret == GLP_ESTOP)) &&
                       (mipStatus == GLP_OPT || mipStatus == GLP_FEAS)) {
                for (int j = 1; j <= m.cols; j++) values[j] = glp_mip_col_val(lp, j);
                result = SOLVED;
            } else if (ret == GLP_ETMLIM) {
                result = INFEASIBLE;  // nothing found in time: nothing chosen
            }
        }
    }
    glp_delete_prob(lp);
    glp_free_env();
    return result;
}

// The integer value of a column (the solver keeps integer columns integral;
// rounding guards against a value a hair below a whole number).
int ColumnCount(double v) {
    double r = std::floor(v + 0.5);
    if (r < 0) return 0;
    if (r > 2147483647.0) return 2147483647;
    return static_cast<int>(r);
}

// Bounds of one item column: lower = MinCount when positive, upper = MaxCount
// when positive (else none); an item without either keeps the default.
void ItemBounds(Model& m, int minCount, int maxCount, bool zeroKeepsDefault) {
    bool bounded = !(zeroKeepsDefault && minCount == 0 && maxCount == 0);
    m.bounded.push_back(bounded);
    m.lower.push_back(minCount > 0 ? minCount : 0);
    m.upper.push_back(maxCount > 0 ? maxCount : -1);
}

double UsedLength(const std::vector<int>& counts, const std::vector<double>& lengths, double saw) {
    double used = 0;
    const size_t n = counts.size();
    for (size_t j = 0; j < n; j++) {
        used += counts[j] * lengths[j];
        if (j + 1 < n && counts[j] > 0) used += saw;
    }
    return used;
}

void ClearCounts(VoStripe* problem) {
    for (int j = 0; j < problem->ItemCount; j++) problem->Items[j].Count = 0;
}

}  // namespace

// The one-row item of a program column: its bounds as GLPK gets them.
static VoOneRowItem RowItem(const VoStripeItem& it, double weight) {
    VoOneRowItem r{};
    r.Weight = weight;
    r.Lower = it.MinCount > 0 ? it.MinCount : 0;
    r.Upper = it.MaxCount > 0 ? it.MaxCount : -1;
    r.Fixed = it.MinCount == 0 && it.MaxCount == 0;
    return r;
}

double LenOpt(VoStripe* problem, double sawWidth, int alongXL) { return LenOpt(problem, sawWidth, alongXL, {}); }

double LenOpt(VoStripe* problem, double sawWidth, int alongXL, const VoProgramOptions& options) {
    if (problem == nullptr) return -1;
    const double L = alongXL ? problem->XL : problem->YL;
    const int n = problem->Items ? problem->ItemCount : 0;
    if (L <= 0 || n <= 0) {
        if (n > 0) ClearCounts(problem);
        return 0;
    }
    std::vector<double> lengths(n);
    std::vector<int> counts(n);
    std::vector<VoOneRowItem> row;
    for (int j = 0; j < n; j++) {
        const VoStripeItem& it = problem->Items[j];
        lengths[j] = alongXL ? it.XL : it.YL;
        row.push_back(RowItem(it, lengths[j] + sawWidth));
    }
    VoDpResult dp =
        options.GlpkOnly ? VoDpResult::NotApplicable : SolveLengthFill(row, L + sawWidth, counts, options.BoundFirst);
    if (dp != VoDpResult::NotApplicable) {
        if (options.Stats != nullptr) options.Stats->DynamicProgram++;
        ClearCounts(problem);
        if (dp == VoDpResult::Infeasible) return 0;
        for (int j = 0; j < n; j++) problem->Items[j].Count = counts[j];
    } else {
        Model m("lenopt", n, L + sawWidth);
        for (int j = 0; j < n; j++) {
            ItemBounds(m, problem->Items[j].MinCount, problem->Items[j].MaxCount, true);
            m.objective.push_back(lengths[j] + sawWidth);
            m.Entry(1, j + 1, lengths[j] + sawWidth);
        }
        std::vector<double> values;
        bool stopped = false;
        SolveResult r = Solve(m, values, &stopped);
        CountGlpk(options, "lenopt", stopped);
        ClearCounts(problem);
        if (r == FAILED) return VO_LP_FAILED;
        if (r == INFEASIBLE) return 0;
        for (int j = 0; j < n; j++) counts[j] = problem->Items[j].Count = ColumnCount(values[j + 1]);
    }
    double used = UsedLength(counts, lengths, sawWidth);
    return used < L ? used : L;
}

double LenOptXL(VoStripe* problem, double sawWidth) { return LenOpt(problem, sawWidth, 1); }
double LenOptYL(VoStripe* problem, double sawWidth) { return LenOpt(problem, sawWidth, 0); }

double AreaOpt(VoStripe* problem, double sawWidth, int horizontal) {
    return AreaOpt(problem, sawWidth, horizontal, {});
}

double AreaOpt(VoStripe* problem, double sawWidth, int horizontal, const VoProgramOptions& options) {
    if (problem == nullptr) return -1;
    const int n = problem->Items ? problem->ItemCount : 0;
    if (n <= 0) return 0;
    const double L = horizontal ? problem->XL : problem->YL;
    double W = horizontal ? problem->YL : problem->XL;
    if (W <= 0) W = 1;  // no width to weigh by
    std::vector<VoOneRowItem> row;
    for (int j = 0; j < n; j++) {
        VoStripeItem& it = problem->Items[j];
        if (it.MinCount < 0) it.MinCount = 0;
        VoOneRowItem r = RowItem(it, (horizontal ? it.XL : it.YL) + sawWidth);
        r.Width = horizontal ? it.YL : it.XL;
        row.push_back(r);
    }
    // The two orientations of one part share its count limit.
    std::vector<int> pairs;  // the first item of each pair
    for (int j = 0; j + 1 < n; j++) {
        const VoStripeItem& a = problem->Items[j];
        const VoStripeItem& b = problem->Items[j + 1];
        if (!a.Paired || !b.Paired || a.PartIndex != b.PartIndex) continue;
        pairs.push_back(j);
        row[j].Partner = j + 1;
        row[j].Shared = a.MaxCount;
        j++;
    }
    std::vector<int> counts(n);
    bool unique = false;
    const VoDpResult dp =
        options.GlpkOnly ? VoDpResult::NotApplicable : SolveStripeFill(row, L + sawWidth, counts, &unique);
    if (dp == VoDpResult::Infeasible || (dp == VoDpResult::Solved && unique)) {
        if (options.Stats != nullptr) options.Stats->DynamicProgram++;
        ClearCounts(problem);
        if (dp == VoDpResult::Infeasible) return 0;
    } else {
        Model m("areaopt", n, L + sawWidth);
        for (int j = 0; j < n; j++) {
            ItemBounds(m, problem->Items[j].MinCount, problem->Items[j].MaxCount, true);
            // The objective favours area: (length + saw) x width per piece.
            m.objective.push_back(row[j].Weight * row[j].Width / W);
            m.Entry(1, j + 1, row[j].Weight);
        }
        for (int j : pairs) {
            m.rowUpper.push_back(problem->Items[j].MaxCount);
            const int r = static_cast<int>(m.rowUpper.size());
            m.Entry(r, j + 1, 1.0);
            m.Entry(r, j + 2, 1.0);
        }
        // With several best fills the exact table still knows their value;
        // GLPK only picks which of them.
        KnownBest best{0};
        if (dp == VoDpResult::Solved)
            for (int j = 0; j < n; j++) best.Value += counts[j] * m.objective[j];
        std::vector<double> values;
        bool stopped = false;
        SolveResult r = Solve(m, values, &stopped, dp == VoDpResult::Solved ? &best : nullptr);
        CountGlpk(options, "areaopt", stopped);
        ClearCounts(problem);
        if (r == FAILED) return VO_LP_FAILED;
        // Stopped by its time limit, GLPK may hold a worse fill than the
        // exact table's best (or none): the table's fill is taken then.
        if (!(stopped && dp == VoDpResult::Solved)) {
            if (r == INFEASIBLE) return 0;
            for (int j = 0; j < n; j++) counts[j] = ColumnCount(values[j + 1]);
        }
    }
    double area = 0;
    for (int j = 0; j < n; j++) {
        VoStripeItem& it = problem->Items[j];
        it.Count = counts[j];
        area += it.Count * it.XL * it.YL;
    }
    return area;
}

double AreaOptHorizontal(VoStripe* problem, double sawWidth) { return AreaOpt(problem, sawWidth, 1); }
double AreaOptVertical(VoStripe* problem, double sawWidth) { return AreaOpt(problem, sawWidth, 0); }

double VoPalletLengthOpt(VoLayerProblem* problem, double spacerHeight) {
    if (problem == nullptr) return -1;
    const int n = problem->Candidates ? problem->CandidateCount : 0;
    const double M = problem->MaxLength;
    if (M <= 0 || n <= 0) return 0;
    Model m("palopt", n, M + spacerHeight);
    std::vector<double> lengths(n);
    for (int j = 0; j < n; j++) {
        const VoLayerCandidate& c = problem->Candidates[j];
        lengths[j] = c.Length;
        ItemBounds(m, c.MinCount, c.MaxCount, false);
        m.objective.push_back(c.PartsPerLayer);
        m.Entry(1, j + 1, c.Length + spacerHeight);
    }
    std::vector<double> values;
    SolveResult r = Solve(m, values);
    for (int j = 0; j < n; j++) problem->Candidates[j].Count = 0;
    if (r == FAILED) return VO_LP_FAILED;
    if (r == INFEASIBLE) return 0;
    std::vector<int> counts(n);
    for (int j = 0; j < n; j++) counts[j] = problem->Candidates[j].Count = ColumnCount(values[j + 1]);
    double length = UsedLength(counts, lengths, spacerHeight);
    if (M >= length) return length;
    PrintFn("VoPalletLengthOpt: MaxLength %g < CalculatedLength %g \n", M, length);
    return M;
}
