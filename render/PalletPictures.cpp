#include "render/PalletPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Output.h"
#include "project/RunState.h"
#include "project/Texts.h"
#include "render/DrawLimits.h"

namespace {

bool PositiveFinite(double v) { return v > 0 && std::isfinite(v); }

// A box of the painter's copy.
struct Box {
    double X, Y, Z, XL, YL, ZL;
};

// Back to front for a viewer at low x, low y and above: z up, then y and x
// down.
bool DrawnBefore(const Box& a, const Box& b) {
    if (a.Z != b.Z) return a.Z < b.Z;
    if (a.Y != b.Y) return a.Y > b.Y;
    return a.X > b.X;
}

// b stands behind d and must be drawn first: it starts at d's height or
// within it, and its x and y ranges both reach beyond d's corner.
bool MustPrecede(const Box& d, const Box& b) {
    bool level = b.Z == d.Z || (b.Z > d.Z && b.Z < d.Z + d.ZL);
    return level && b.X + b.XL > d.X && b.Y + b.YL > d.Y;
}

// Sets the scale for the pallet and opens its picture, with the cursor
// moved right by the frame's y edge, which runs to the left. False when
// the pallet has no picture.
bool BeginPicture(VoCanvas* canvas, const VoPart* pallet) {
    double length = 0, width = 0;
    if (!PalletFrame(pallet, &length, &width)) return false;
    if (!canvas->SetPalletScale(pallet)) return false;
    canvas->BeginPalletImage();
    canvas->CursorX += canvas->Scale * width * VO_ISO_COS;
    return true;
}

}  // namespace

bool PalletFrame(const VoPart* pallet, double* length, double* width) {
    if (pallet == nullptr) return false;
    double l = pallet->XL + 2 * pallet->MarginXL;
    double w = pallet->YL + 2 * pallet->MarginYL;
    if (!PositiveFinite(l) || !PositiveFinite(w)) return false;
    *length = l;
    *width = w;
    return true;
}

bool FitPalletPicture(const VoPart* pallet, double maxWidth, double maxHeight, double* scale, double* width,
                      double* height) {
    double l = 0, w = 0;
    if (!PalletFrame(pallet, &l, &w) || !PositiveFinite(pallet->MaxHeight)) return false;
    double pictureWidth = (w + l) * VO_ISO_COS;
    double pictureHeight = l * VO_ISO_SIN + w * VO_ISO_SIN + pallet->MaxHeight;
    if (!PositiveFinite(pictureWidth) || !PositiveFinite(pictureHeight)) return false;
    double a = maxWidth / pictureWidth;
    double b = maxHeight / pictureHeight;
    double k = b <= a ? b : a;
    if (!PositiveFinite(k)) return false;
    *scale = k;
    if (b <= a) {
        *height = maxHeight;
        *width = pictureWidth * b;
    } else {
        *width = maxWidth;
        *height = pictureHeight * a;
    }
    return true;
}

bool IsometricBoxFaces(double cursorX, double cursorY, double k, double x, double y, double z, double xl, double yl,
                       double zl, VoBoxFaces* faces) {
    if (faces == nullptr || !PositiveFinite(k) || !PositiveFinite(xl) || !PositiveFinite(yl) || !PositiveFinite(zl))
        return false;
    const double px = cursorX + (x - y) * k * VO_ISO_COS;
    const double py = cursorY + z * k + (x + y) * k * VO_ISO_SIN;
    const double up = zl * k;
    const double xdx = xl * k * VO_ISO_COS, xdy = xl * k * VO_ISO_SIN;   // the x edge
    const double ydx = -yl * k * VO_ISO_COS, ydy = yl * k * VO_ISO_SIN;  // the y edge
    const double corners[3][4][2] = {
        {{px, py}, {px, py + up}, {px + ydx, py + up + ydy}, {px + ydx, py + ydy}},
        {{px, py}, {px, py + up}, {px + xdx, py + up + xdy}, {px + xdx, py + xdy}},
        {{px, py + up}, {px + xdx, py + up + xdy}, {px + xdx + ydx, py + up + xdy + ydy}, {px + ydx, py + up + ydy}},
    };
    for (int f = 0; f < 3; f++)
        for (int i = 0; i < 4; i++)
            for (int c = 0; c < 2; c++) {
                if (!std::isfinite(corners[f][i][c])) return false;
                faces->Corner[f][i][c] = corners[f][i][c];
            }
    return true;
}

namespace {

// How many later boxes the search for a box that has to come first looks
// at from where it starts. Boxes that hide each other lie close together in
// the drawing order, so the window finds them, and it bounds the cost of
// ordering a picture by its size times the window.
constexpr size_t kPrecedeWindow = 512;

// A box with a proper size and position; any other has no picture.
bool ProperBox(const VoSolutionPart& b) {
    return PositiveFinite(b.XL) && PositiveFinite(b.YL) && PositiveFinite(b.ZL) && std::isfinite(b.X) &&
           std::isfinite(b.Y) && std::isfinite(b.Z);
}

// The painter's order of the boxes: the proper ones, sorted back to front,
// then each box that stands behind the next one to draw moved before it.
// With flat set every box is taken to stand at one height (the stackings of
// a layer above the first), so each layer is ordered once for all of them.
std::vector<Box> PaintOrder(const VoSolutionPart* boxes, int count, bool flat, int* restartsOut) {
    std::vector<Box> copy;
    if (boxes == nullptr || count <= 0) return copy;
    copy.reserve(static_cast<size_t>(count));
    // A box without a proper size or position has no picture; left out
    // here, it cannot upset the order of the others either.
    for (int i = 0; i < count; i++) {
        const VoSolutionPart& b = boxes[i];
        if (!ProperBox(b)) continue;
        copy.push_back({b.X, b.Y, b.Z, b.XL, b.YL, b.ZL});
    }
    std::stable_sort(copy.begin(), copy.end(), DrawnBefore);
    const size_t n = copy.size();
    if (flat)
        for (Box& b : copy) b.Z = 0;

    // Each switch to a box that has to come first costs one unit of the
    // budget; once it is spent such a box is drawn at once, so a tangle of
    // overlapping boxes ends after at most as many switches as boxes.
    std::vector<Box> order;
    order.reserve(n);
    std::vector<char> drawn(n, 0);
    long budget = static_cast<long>(n);
    int restarts = 0;
    size_t first = 0;
    for (;;) {
        while (first < n && drawn[first]) first++;
        if (first == n) break;
        size_t d = first;
        size_t j = d + 1;
        size_t end = std::min(n, j + kPrecedeWindow);
        while (j < end && copy[j].Z <= copy[d].Z + copy[d].ZL) {
            if (drawn[j] || j == d || !MustPrecede(copy[d], copy[j])) {
                j++;
                continue;
            }
            d = j;
            if (budget == 0) {
                restarts++;
                break;
            }
            budget--;
            j = first;
            end = std::min(n, first + 1 + kPrecedeWindow);
        }
        order.push_back(copy[d]);
        drawn[d] = 1;
    }
    *restartsOut += restarts;
    return order;
}

void DrawInOrder(VoCanvas* canvas, const std::vector<Box>& order, double z) {
    for (const Box& b : order) canvas->DrawBox3D(canvas->Scale, b.X, b.Y, b.Z + z, b.XL, b.YL, b.ZL, nullptr);
}

void ReportRestarts(int restarts) {
    if (restarts > 0) VO_VERBOSE("==> Print3DParts(): Warning max restart reached %dx !\n", restarts);
}

// The bounding block of the proper boxes: false when there is none.
bool BoundingBlock(const VoSolutionPart* boxes, long count, Box* out) {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z0 = 0, z1 = 0;
    for (long i = 0; boxes != nullptr && i < count; i++) {
        const VoSolutionPart& b = boxes[i];
        if (!ProperBox(b)) continue;
        if (!any) {
            x0 = b.X, y0 = b.Y, z0 = b.Z, x1 = b.X + b.XL, y1 = b.Y + b.YL, z1 = b.Z + b.ZL;
            any = true;
            continue;
        }
        x0 = std::min(x0, b.X), y0 = std::min(y0, b.Y), z0 = std::min(z0, b.Z);
        x1 = std::max(x1, b.X + b.XL), y1 = std::max(y1, b.Y + b.YL), z1 = std::max(z1, b.Z + b.ZL);
    }
    if (!any) return false;
    *out = {x0, y0, z0, x1 - x0, y1 - y0, z1 - z0};
    return true;
}

// In a picture drawn as blocks, what it shows: in its upper left corner,
// which the load leaves free (its top face rises to the right).
void BlockCaption(VoCanvas* canvas, long boxes) {
    char text[128];
    std::snprintf(text, sizeof text, "%ld %s", boxes, LocalPlainText(VoTxtBoxesTheLayersDrawnAsBlocks));
    double tw = 0, th = 0;
    canvas->GetTextSize(text, &tw, &th, -1, &canvas->Font);
    canvas->DrawText(canvas->OriginX + 2, canvas->CursorY + canvas->DrawHeight - th - 2, text,
                     &canvas->Colors[VO_COLOR_BLACK], &canvas->Font);
}

}  // namespace

void Print3DParts(VoCanvas* canvas, const VoSolutionPart* boxes, int count, double zOverride) {
    if (canvas == nullptr || boxes == nullptr || count <= 0) return;
    int restarts = 0;
    const bool flat = zOverride > 0;
    DrawInOrder(canvas, PaintOrder(boxes, count, flat, &restarts), flat ? zOverride : 0);
    ReportRestarts(restarts);
}

void PrintPallet3D(VoCanvas* canvas, const VoSolutionPart* boxes, int count) {
    if (canvas == nullptr) return;
    const CurProject* p = canvas->Project;
    if (p == nullptr || p->BaseParts == nullptr || p->BasePartCount == 0) return;
    if (!BeginPicture(canvas, &p->BaseParts[0])) return;
    const bool blocks = count > VO_MAX_DRAWN_PARTS && boxes != nullptr;
    if (blocks) {
        // One block per height the boxes stand at, bottom to top.
        std::vector<long> byHeight(static_cast<size_t>(count));
        for (long i = 0; i < count; i++) byHeight[static_cast<size_t>(i)] = i;
        std::stable_sort(byHeight.begin(), byHeight.end(), [&](long a, long b) { return boxes[a].Z < boxes[b].Z; });
        std::vector<VoSolutionPart> level;
        for (size_t i = 0; i < byHeight.size();) {
            size_t k = i;
            level.clear();
            while (k < byHeight.size() && boxes[byHeight[k]].Z == boxes[byHeight[i]].Z)
                level.push_back(boxes[byHeight[k++]]);
            Box b;
            if (BoundingBlock(level.data(), static_cast<long>(level.size()), &b))
                canvas->DrawBox3D(canvas->Scale, b.X, b.Y, b.Z, b.XL, b.YL, b.ZL, nullptr);
            i = k;
        }
    } else {
        Print3DParts(canvas, boxes, count, -1);
    }
    if (blocks) BlockCaption(canvas, count);
    canvas->CursorX = canvas->OriginX;
    canvas->EndPalletImage();
    canvas->NewLine();
}

void PrintLayers3D(VoCanvas* canvas, int first, int count) {
    if (canvas == nullptr) return;
    const CurProject* p = canvas->Project;
    if (p == nullptr || p->BaseParts == nullptr || p->BasePartCount == 0 || p->SolutionLayouts == nullptr) return;
    const long layouts = static_cast<long>(p->SolutionLayoutCount);
    if (first < 0 || count <= 0 || first >= layouts) return;
    const long end = std::min(layouts, static_cast<long>(first) + count);
    // The layers lie on the pallet type they were made for.
    const int type = p->SolutionLayouts[first].BasePartNo;
    if (type < 0 || static_cast<unsigned>(type) >= p->BasePartCount) return;
    const VoPart* pallet = &p->BaseParts[type];
    if (!BeginPicture(canvas, pallet)) return;

    const long parts = static_cast<long>(p->SolutionPartCount);
    auto range = [&](const VoSolutionLayout& layer, long* from, long* to) {
        *from = std::clamp(static_cast<long>(layer.PartNo), 0L, parts);
        *to = std::clamp(*from + std::max(0, layer.PartCount), *from, parts);
    };
    long stackings = 0;
    double boxesShown = 0;
    for (long l = first; l < end; l++) {
        const VoSolutionLayout& layer = p->SolutionLayouts[l];
        long from, to;
        range(layer, &from, &to);
        stackings += std::max(0, layer.LayoutCount);
        boxesShown += static_cast<double>(to - from) * std::max(0, layer.LayoutCount);
    }
    const bool blocks = boxesShown > VO_MAX_DRAWN_PARTS;
    const bool sheets = PositiveFinite(pallet->SheetHeight);
    int restarts = 0;
    double z = 0;
    long stacked = 0;
    for (long l = first; l < end; l++) {
        const VoSolutionLayout& layer = p->SolutionLayouts[l];
        long from, to;
        range(layer, &from, &to);
        const VoSolutionPart* boxes = p->SolutionParts != nullptr ? p->SolutionParts + from : nullptr;
        Box block{};
        const bool hasBlock = blocks && BoundingBlock(boxes, to - from, &block);
        if (blocks && PositiveFinite(layer.LayerHeight)) block.ZL = layer.LayerHeight;
        // Ordered once: the first stacking keeps its boxes' own z, every
        // later one stands flat at its height.
        std::vector<Box> own, flat;
        // Without sheets the stackings of a layer drawn as blocks are one
        // block: thin layers would show only their outlines.
        if (blocks && !sheets && layer.LayoutCount > 0) {
            if (hasBlock)
                canvas->DrawBox3D(canvas->Scale, block.X, block.Y, z > 0 ? z : block.Z, block.XL, block.YL,
                                  block.ZL + layer.LayerHeight * (layer.LayoutCount - 1), nullptr);
            z += layer.LayerHeight * layer.LayoutCount;
            stacked += layer.LayoutCount;
            continue;
        }
        for (int t = 0; t < layer.LayoutCount; t++) {
            if (blocks) {
                if (hasBlock)
                    canvas->DrawBox3D(canvas->Scale, block.X, block.Y, z > 0 ? z : block.Z, block.XL, block.YL,
                                      block.ZL, nullptr);
            } else if (z > 0) {
                if (flat.empty()) flat = PaintOrder(boxes, static_cast<int>(to - from), true, &restarts);
                DrawInOrder(canvas, flat, z);
            } else {
                if (own.empty()) own = PaintOrder(boxes, static_cast<int>(to - from), false, &restarts);
                DrawInOrder(canvas, own, 0);
            }
            z += layer.LayerHeight;
            stacked++;
            // A sheet lies between two stackings, none on top of the load.
            if (sheets && stacked < stackings) {
                canvas->DrawBox3D(canvas->Scale, pallet->MarginXL, pallet->MarginYL, z, pallet->XL, pallet->YL,
                                  pallet->SheetHeight, &canvas->Colors[VO_COLOR_BASEPART]);
                z += pallet->SheetHeight;
            }
        }
    }
    ReportRestarts(restarts);
    if (blocks) BlockCaption(canvas, static_cast<long>(boxesShown));
    canvas->CursorX = canvas->OriginX;
    canvas->NewLine();
    canvas->EndPalletImage();
}
