#include "render/PalletPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Output.h"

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

void Print3DParts(VoCanvas* canvas, const VoSolutionPart* boxes, int count, double zOverride) {
    if (canvas == nullptr || boxes == nullptr || count <= 0) return;
    Box* copy = static_cast<Box*>(std::malloc(sizeof(Box) * static_cast<size_t>(count)));
    char* drawn = static_cast<char*>(std::calloc(static_cast<size_t>(count), 1));
    if (copy == nullptr || drawn == nullptr) {
        std::free(copy);
        std::free(drawn);
        return;
    }
    // A box without a proper size or position has no picture; left out
    // here, it cannot upset the order of the others either.
    size_t n = 0;
    for (int i = 0; i < count; i++) {
        const VoSolutionPart& b = boxes[i];
        if (!PositiveFinite(b.XL) || !PositiveFinite(b.YL) || !PositiveFinite(b.ZL) || !std::isfinite(b.X) ||
            !std::isfinite(b.Y) || !std::isfinite(b.Z))
            continue;
        copy[n++] = {b.X, b.Y, b.Z, b.XL, b.YL, b.ZL};
    }
    std::stable_sort(copy, copy + n, DrawnBefore);
    if (zOverride > 0)
        for (size_t i = 0; i < n; i++) copy[i].Z = zOverride;

    // Each switch to a box that has to come first costs one unit of the
    // budget; once it is spent such a box is drawn at once, so a tangle of
    // overlapping boxes ends after at most as many switches as boxes.
    long budget = static_cast<long>(n);
    int restarts = 0;
    size_t first = 0;
    for (;;) {
        while (first < n && drawn[first]) first++;
        if (first == n) break;
        size_t d = first;
        size_t j = d + 1;
        while (j < n && copy[j].Z <= copy[d].Z + copy[d].ZL) {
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
        }
        const Box& b = copy[d];
        canvas->DrawBox3D(canvas->Scale, b.X, b.Y, b.Z, b.XL, b.YL, b.ZL, nullptr);
        drawn[d] = 1;
    }
    std::free(copy);
    std::free(drawn);
    if (restarts > 0) VO_VERBOSE("==> Print3DParts(): Warning max restart reached %dx !\n", restarts);
}

void PrintPallet3D(VoCanvas* canvas, const VoSolutionPart* boxes, int count) {
    if (canvas == nullptr) return;
    const CurProject* p = canvas->Project;
    if (p == nullptr || p->BaseParts == nullptr || p->BasePartCount == 0) return;
    if (!BeginPicture(canvas, &p->BaseParts[0])) return;
    Print3DParts(canvas, boxes, count, -1);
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

    long stackings = 0;
    for (long l = first; l < end; l++) stackings += std::max(0, p->SolutionLayouts[l].LayoutCount);
    const bool sheets = PositiveFinite(pallet->SheetHeight);
    const long parts = static_cast<long>(p->SolutionPartCount);
    double z = 0;
    long stacked = 0;
    for (long l = first; l < end; l++) {
        const VoSolutionLayout& layer = p->SolutionLayouts[l];
        long from = std::clamp(static_cast<long>(layer.PartNo), 0L, parts);
        long to = std::clamp(from + std::max(0, layer.PartCount), from, parts);
        const VoSolutionPart* boxes = p->SolutionParts != nullptr ? p->SolutionParts + from : nullptr;
        for (int t = 0; t < layer.LayoutCount; t++) {
            // The first layer keeps its boxes' own z (the override is 0).
            Print3DParts(canvas, boxes, static_cast<int>(to - from), z);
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
    canvas->CursorX = canvas->OriginX;
    canvas->NewLine();
    canvas->EndPalletImage();
}
