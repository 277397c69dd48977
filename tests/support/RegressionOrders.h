// The recorded regression orders of the cutters: fixed projects with the
// panel count or usage the best known solution reaches. Used by the verdict
// tests of the cutters and by the order benchmark (bench/bench_orders.cpp).
#pragma once

#include <string>
#include <vector>

#include "project/Project.h"

struct OrderRow {
    int Count;
    double XL;
    double YL;
    const char* Info = "";
};

// Rows that share thickness, material and turnability.
struct OrderGroup {
    double ZL;
    const char* Material;
    int Turnable;
    std::vector<OrderRow> Rows;
};

enum class OrderVerdict {
    Panels,      // no more than Limit panels or bars, exactly Missing parts missing
    Usage,       // no part missing and usage at least Expected
    UsageAlone,  // usage at least Expected, missing parts allowed
};

struct RegressionOrder {
    const char* Name;
    bool Bars;         // a one-dimensional order (its default algorithm is 13)
    int FixedOptType;  // the case always runs with this algorithm (0: the caller's)
    VoSettings Settings;
    std::vector<OrderGroup> BaseParts;
    std::vector<OrderGroup> Parts;
    OrderVerdict Verdict;
    int Missing;
    int Limit;
    double Expected;
};

// All recorded orders, in a fixed order.
const std::vector<RegressionOrder>& RegressionOrders();
// The order of that name, or nullptr.
const RegressionOrder* FindRegressionOrder(const std::string& name);

// Fills a cleared project with the order (cutting mode, the given algorithm
// unless the order fixes one); the entries are appended as they stand, with
// no margins applied.
void BuildRegressionOrder(const RegressionOrder& order, int optType, CurProject* project);

// What a run of an order reached.
struct OrderResult {
    long long Panels;  // sum of the layout counts
    int Missing;
    double Usage;  // the project usage figure, percent
    bool Passed;
};
OrderResult JudgeRegressionOrder(const RegressionOrder& order, const CurProject* project);
