#include "pallet/LayerTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "platform/Output.h"

namespace {

constexpr double VO_EDGE_TOLERANCE = 1e-6;

bool ValidPallet(const CurProject* project, int pallet) {
    return project != nullptr && pallet >= 0 && static_cast<unsigned>(pallet) < project->SolutionPalletCount;
}

// Sorted coordinates with values closer than the tolerance merged into one.
std::vector<double> MergedLines(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::vector<double> lines;
    for (double v : values)
        if (lines.empty() || v - lines.back() > VO_EDGE_TOLERANCE) lines.push_back(v);
    return lines;
}

// Index of the merged line nearest to v.
int LineIndex(const std::vector<double>& lines, double v) {
    auto it = std::lower_bound(lines.begin(), lines.end(), v - VO_EDGE_TOLERANCE);
    if (it == lines.end()) return static_cast<int>(lines.size()) - 1;
    return static_cast<int>(it - lines.begin());
}

// Coverage of the compressed grid of a layer's box edges: counts of
// uncovered cells summed over rectangles, so that a test of any rectangle
// on grid lines takes constant time.
class CoverageGrid {
  public:
    CoverageGrid(const VoSolutionPart* boxes, int count, std::vector<double> xs, std::vector<double> ys)
        : xs_(MergedLines(std::move(xs))), ys_(MergedLines(std::move(ys))) {
        const size_t nx = xs_.size() > 0 ? xs_.size() - 1 : 0, ny = ys_.size() > 0 ? ys_.size() - 1 : 0;
        std::vector<int> marks((nx + 1) * (ny + 1), 0);
        auto at = [&](size_t i, size_t j) -> int& { return marks[j * (nx + 1) + i]; };
        for (int b = 0; b < count; b++) {
            const VoSolutionPart& s = boxes[b];
            int x0 = LineIndex(xs_, s.X), x1 = LineIndex(xs_, s.X + s.XL);
            int y0 = LineIndex(ys_, s.Y), y1 = LineIndex(ys_, s.Y + s.YL);
            if (x1 <= x0 || y1 <= y0) continue;
            at(x0, y0) += 1;
            at(x1, y0) -= 1;
            at(x0, y1) -= 1;
            at(x1, y1) += 1;
        }
        // Cover counts per cell, then a running sum of the uncovered cells.
        uncovered_.assign((nx + 1) * (ny + 1), 0);
        std::vector<int> cover(nx * ny, 0);
        for (size_t j = 0; j < ny; j++)
            for (size_t i = 0; i < nx; i++) {
                int c = at(i, j);
                if (i > 0) c += cover[j * nx + i - 1];
                if (j > 0) c += cover[(j - 1) * nx + i];
                if (i > 0 && j > 0) c -= cover[(j - 1) * nx + i - 1];
                cover[j * nx + i] = c;
            }
        for (size_t j = 0; j < ny; j++)
            for (size_t i = 0; i < nx; i++)
                uncovered_[(j + 1) * (nx + 1) + i + 1] =
                    (cover[j * nx + i] <= 0 ? 1 : 0) + uncovered_[j * (nx + 1) + i + 1] +
                    uncovered_[(j + 1) * (nx + 1) + i] - uncovered_[j * (nx + 1) + i];
    }

    // True when the rectangle between the given coordinates (lines of the
    // grid) is covered without a gap.
    bool Covered(double x0, double y0, double x1, double y1) const {
        const size_t w = xs_.size();
        int i0 = LineIndex(xs_, x0), i1 = LineIndex(xs_, x1), j0 = LineIndex(ys_, y0), j1 = LineIndex(ys_, y1);
        if (i1 <= i0 || j1 <= j0) return true;
        long gaps =
            uncovered_[j1 * w + i1] - uncovered_[j0 * w + i1] - uncovered_[j1 * w + i0] + uncovered_[j0 * w + i0];
        return gaps == 0;
    }

  private:
    std::vector<double> xs_, ys_;
    std::vector<long> uncovered_;
};

// Distances from the centre to every edge, merged: the half sizes that a
// centred rectangle can take before its coverage changes.
std::vector<double> HalfSizes(const std::vector<double>& edges, double centre) {
    std::vector<double> half;
    half.reserve(edges.size());
    for (double e : edges) half.push_back(std::fabs(e - centre));
    return MergedLines(std::move(half));
}

}  // namespace

double PalletLoadHeight(const CurProject* project, int pallet) {
    if (!ValidPallet(project, pallet)) return 0;
    const VoSolutionPallet& p = project->SolutionPallets[pallet];
    if (p.BasePartNo < 0 || static_cast<unsigned>(p.BasePartNo) >= project->BasePartCount) return 0;
    const VoPart& type = project->BaseParts[p.BasePartNo];
    double sheet = std::isfinite(type.SheetHeight) && type.SheetHeight > 0 ? type.SheetHeight : 0;
    double height = type.ZL;
    for (int k = 0; k < p.LayoutCount; k++) {
        int l = p.LayoutNo + k;
        if (l < 0 || static_cast<unsigned>(l) >= project->SolutionLayoutCount) break;
        const VoSolutionLayout& layer = project->SolutionLayouts[l];
        height += layer.LayoutCount * layer.LayerHeight + (layer.LayoutCount - 1) * sheet;
        if (k + 1 < p.LayoutCount) height += sheet;
    }
    return height;
}

int AddLayer(CurProject* project, int pallet) {
    if (!ValidPallet(project, pallet)) {
        PrintFn("invalid pallet [%d] \n", pallet);
        return -1;
    }
    // Two free entries at least: the one inserted and the growth rule's spare.
    if (project->SolutionLayouts == nullptr || project->SolutionLayoutCount + 2 > project->SolutionLayoutSize)
        project->SolutionLayouts =
            static_cast<VoSolutionLayout*>(VoGrowArray(project->SolutionLayouts, project->SolutionLayoutCount + 1,
                                                       &project->SolutionLayoutSize, sizeof(VoSolutionLayout), 1, 11));
    VoSolutionPallet& p = project->SolutionPallets[pallet];
    unsigned at = static_cast<unsigned>(std::max(0, p.LayoutNo + p.LayoutCount));
    if (at > project->SolutionLayoutCount) at = project->SolutionLayoutCount;
    VoSolutionLayout* layouts = project->SolutionLayouts;
    std::memmove(static_cast<void*>(layouts + at + 1), layouts + at,
                 (project->SolutionLayoutCount - at) * sizeof(VoSolutionLayout));
    std::memset(static_cast<void*>(layouts + at), 0, sizeof(VoSolutionLayout));
    for (unsigned q = 0; q < project->SolutionPalletCount; q++)
        if (static_cast<int>(q) != pallet && project->SolutionPallets[q].LayoutNo >= static_cast<int>(at))
            project->SolutionPallets[q].LayoutNo++;
    // Boxes name their layer by index: those of the moved entries move too.
    for (unsigned s = 0; s < project->SolutionPartCount; s++)
        if (project->SolutionParts[s].LayoutNo >= static_cast<int>(at)) project->SolutionParts[s].LayoutNo++;
    project->SolutionLayoutCount++;
    p.LayoutCount++;
    PrintFn("added layer[%u] \n", at);
    return static_cast<int>(at);
}

int DeleteLayer(CurProject* project, int pallet, int layer) {
    if (!ValidPallet(project, pallet)) {
        PrintFn("invalid pallet [%d] \n", pallet);
        return -1;
    }
    VoSolutionPallet& p = project->SolutionPallets[pallet];
    int end = p.LayoutNo + p.LayoutCount;
    if (layer < p.LayoutNo || layer >= end || static_cast<unsigned>(end) > project->SolutionLayoutCount) {
        PrintFn("invalid layer [%d] \n", layer);
        return -2;
    }
    VoSolutionLayout* layouts = project->SolutionLayouts;
    std::memmove(static_cast<void*>(layouts + layer), layouts + layer + 1,
                 static_cast<size_t>(end - layer - 1) * sizeof(VoSolutionLayout));
    std::memset(static_cast<void*>(layouts + end - 1), 0, sizeof(VoSolutionLayout));
    p.LayoutCount--;
    PrintFn("deleted layer [%d] \n", layer);
    return 0;
}

void ComputeLayerBounds(CurProject* project, int layout) {
    if (project == nullptr || layout < 0 || static_cast<unsigned>(layout) >= project->SolutionLayoutCount) return;
    ComputeLayoutBounds(project, &project->SolutionLayouts[layout]);
}

void ComputeLayoutBounds(const CurProject* project, VoSolutionLayout* layout) {
    if (project == nullptr || layout == nullptr) return;
    VoSolutionLayout& l = *layout;
    l.OuterXL = l.OuterYL = l.InnerXL = l.InnerYL = 0;
    if (l.PartNo < 0 || l.PartCount <= 0 ||
        static_cast<unsigned>(l.PartNo) + static_cast<unsigned>(l.PartCount) > project->SolutionPartCount)
        return;
    const VoSolutionPart* boxes = project->SolutionParts + l.PartNo;
    double minX = boxes[0].X, minY = boxes[0].Y, maxX = boxes[0].X + boxes[0].XL, maxY = boxes[0].Y + boxes[0].YL;
    std::vector<double> xs, ys;
    for (int b = 0; b < l.PartCount; b++) {
        const VoSolutionPart& s = boxes[b];
        minX = std::min(minX, s.X);
        minY = std::min(minY, s.Y);
        maxX = std::max(maxX, s.X + s.XL);
        maxY = std::max(maxY, s.Y + s.YL);
        xs.push_back(s.X);
        xs.push_back(s.X + s.XL);
        ys.push_back(s.Y);
        ys.push_back(s.Y + s.YL);
    }
    l.OuterXL = maxX - minX;
    l.OuterYL = maxY - minY;
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    std::vector<double> hx = HalfSizes(xs, cx), hy = HalfSizes(ys, cy);
    // The grid holds the edges, their mirror images about the centre and
    // the centre itself, so every centred candidate lies on grid lines.
    std::vector<double> gx = xs, gy = ys;
    for (double h : hx) {
        gx.push_back(cx - h);
        gx.push_back(cx + h);
    }
    for (double h : hy) {
        gy.push_back(cy - h);
        gy.push_back(cy + h);
    }
    CoverageGrid grid(boxes, l.PartCount, gx, gy);
    // The widest covered height shrinks as the width grows: one pass with
    // the height index falling.
    double bestArea = -1, bestX = 0, bestY = 0;
    int j = static_cast<int>(hy.size()) - 1;
    for (double w : hx) {
        while (j >= 0 && !grid.Covered(cx - w, cy - hy[j], cx + w, cy + hy[j])) j--;
        if (j < 0) break;
        double area = (2 * w) * (2 * hy[j]);
        if (area > bestArea || (area == bestArea && w > bestX / 2)) {
            bestArea = area;
            bestX = 2 * w;
            bestY = 2 * hy[j];
        }
    }
    if (bestArea > 0) {
        l.InnerXL = bestX;
        l.InnerYL = bestY;
    }
}
