#include "GuillotineCheck.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kEps = 1e-6;

struct Box {
    double X, Y, XL, YL;
    double X2() const { return X + XL; }
    double Y2() const { return Y + YL; }
};

struct Cut {
    double X, Y, Length;
    bool Horizontal;
    bool Used;
};

std::string Fmt(const char* format, double a, double b, double c = 0, double d = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Bars are stored with width 0; they are checked as strips of width 1.
double Width(double yl) { return yl == 0 ? 1 : yl; }

bool LoadLayout(const CurProject& p, unsigned layout, Box* base, std::vector<Box>* pieces, std::vector<Cut>* cuts,
                std::string* err) {
    if (layout >= p.SolutionLayoutCount) {
        *err = "no such layout";
        return false;
    }
    const VoSolutionLayout& l = p.SolutionLayouts[layout];
    if (l.BasePartNo < 0 || static_cast<unsigned>(l.BasePartNo) >= p.BasePartCount) {
        *err = "layout names no base part";
        return false;
    }
    const VoPart& b = p.BaseParts[l.BasePartNo];
    *base = {0, 0, b.XL, Width(b.YL)};
    if (l.PartNo < 0 || l.PartCount < 0 || static_cast<unsigned>(l.PartNo + l.PartCount) > p.SolutionPartCount) {
        *err = "layout pieces out of range";
        return false;
    }
    for (int i = l.PartNo; i < l.PartNo + l.PartCount; i++) {
        const VoSolutionPart& s = p.SolutionParts[i];
        pieces->push_back({s.X, s.Y, s.XL, Width(s.YL)});
    }
    if (cuts != nullptr) {
        if (l.CutNo < 0 || l.CutCount < 0 || static_cast<unsigned>(l.CutNo + l.CutCount) > p.SolutionCutCount) {
            *err = "layout cuts out of range";
            return false;
        }
        for (int i = l.CutNo; i < l.CutNo + l.CutCount; i++) {
            const VoSolutionCut& c = p.SolutionCuts[i];
            // Cuts across a bar have the bar's stored width 0.
            double length = b.YL == 0 && !c.Horizontal && c.Length == 0 ? 1 : c.Length;
            cuts->push_back({c.X, c.Y, length, c.Horizontal != 0, false});
        }
    }
    for (const Box& q : *pieces) {
        if (q.XL <= 0 || q.YL <= 0 || q.X < -kEps || q.Y < -kEps || q.X2() > base->X2() + kEps ||
            q.Y2() > base->Y2() + kEps) {
            *err = Fmt("piece at (%g, %g) size %g x %g is not on the base part", q.X, q.Y, q.XL, q.YL);
            return false;
        }
    }
    return true;
}

// A straight line at c (vertical when !horizontal) that no piece crosses.
bool Crosses(const Box& q, bool horizontal, double c) {
    return horizontal ? (q.Y + kEps < c && c < q.Y2() - kEps) : (q.X + kEps < c && c < q.X2() - kEps);
}

bool SplitPieces(const std::vector<Box>& items, std::string* err) {
    if (items.size() <= 1) return true;
    for (bool horizontal : {false, true}) {
        for (const Box& edge : items) {
            double c = horizontal ? edge.Y2() : edge.X2();
            std::vector<Box> low, high;
            bool ok = true;
            for (const Box& q : items) {
                if (Crosses(q, horizontal, c)) {
                    ok = false;
                    break;
                }
                ((horizontal ? q.Y2() : q.X2()) <= c + kEps ? low : high).push_back(q);
            }
            if (!ok || low.empty() || high.empty()) continue;
            return SplitPieces(low, err) && SplitPieces(high, err);
        }
    }
    *err = Fmt("%g pieces near (%g, %g) cannot be separated by an edge-to-edge cut", static_cast<double>(items.size()),
               items[0].X, items[0].Y);
    return false;
}

struct CutSplitter {
    std::vector<Cut>& cuts;
    double saw;
    std::string* err;

    bool Spans(const Cut& c, const Box& r) const {
        if (c.Horizontal)
            return c.Y > r.Y + kEps && c.Y < r.Y2() - kEps && c.X <= r.X + kEps && c.X + c.Length >= r.X2() - kEps;
        return c.X > r.X + kEps && c.X < r.X2() - kEps && c.Y <= r.Y + kEps && c.Y + c.Length >= r.Y2() - kEps;
    }
    bool Touches(const Cut& c, const Box& r) const {
        if (c.Horizontal)
            return c.Y > r.Y + kEps && c.Y < r.Y2() - kEps && c.X < r.X2() - kEps && c.X + c.Length > r.X + kEps;
        return c.X > r.X + kEps && c.X < r.X2() - kEps && c.Y < r.Y2() - kEps && c.Y + c.Length > r.Y + kEps;
    }

    bool Split(const Box& r, const std::vector<Box>& items) {
        for (Cut& c : cuts) {
            if (!Spans(c, r)) continue;
            c.Used = true;
            double at = c.Horizontal ? c.Y : c.X;
            double end = c.Horizontal ? r.Y2() : r.X2();
            double next = std::min(at + saw, end);
            Box low = r, high = r;
            if (c.Horizontal) {
                low.YL = at - r.Y;
                high.Y = next;
                high.YL = end - next;
            } else {
                low.XL = at - r.X;
                high.X = next;
                high.XL = end - next;
            }
            std::vector<Box> lowItems, highItems;
            for (const Box& q : items) {
                double q1 = c.Horizontal ? q.Y : q.X, q2 = c.Horizontal ? q.Y2() : q.X2();
                if (q2 <= at + kEps) {
                    lowItems.push_back(q);
                } else if (q1 >= next - kEps) {
                    highItems.push_back(q);
                } else {
                    *err = Fmt("cut at (%g, %g) runs through the piece at (%g, %g) or its saw gap", c.X, c.Y, q.X, q.Y);
                    return false;
                }
            }
            return Split(low, lowItems) && Split(high, highItems);
        }
        for (const Cut& c : cuts) {
            if (Touches(c, r)) {
                *err = Fmt("cut at (%g, %g) of length %g does not run from edge to edge of %g wide piece", c.X, c.Y,
                           c.Length, r.XL);
                return false;
            }
        }
        if (items.size() > 1) {
            *err = Fmt("pieces at (%g, %g) and (%g, %g) are not separated by a cut", items[0].X, items[0].Y, items[1].X,
                       items[1].Y);
            return false;
        }
        return true;
    }
};

}  // namespace

std::string CheckGuillotinePieces(const CurProject& project, unsigned layout) {
    Box base;
    std::vector<Box> pieces;
    std::string err;
    if (!LoadLayout(project, layout, &base, &pieces, nullptr, &err)) return err;
    SplitPieces(pieces, &err);
    return err;
}

std::string CheckGuillotineCuts(const CurProject& project, unsigned layout) {
    Box base;
    std::vector<Box> pieces;
    std::vector<Cut> cuts;
    std::string err;
    if (!LoadLayout(project, layout, &base, &pieces, &cuts, &err)) return err;
    CutSplitter splitter{cuts, project.Settings.SawLimits.SawWidth, &err};
    if (!splitter.Split(base, pieces)) return err;
    for (const Cut& c : cuts)
        if (!c.Used) return Fmt("cut at (%g, %g) of length %g separates nothing", c.X, c.Y, c.Length);
    return "";
}

std::string CheckGuillotineSolution(const CurProject& project) {
    for (unsigned l = 0; l < project.SolutionLayoutCount; l++) {
        std::string err = CheckGuillotinePieces(project, l);
        if (err.empty()) err = CheckGuillotineCuts(project, l);
        if (!err.empty()) return "layout " + std::to_string(l) + ": " + err;
    }
    return "";
}
