// Layout drawings of more pieces than are drawn one by one.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/RunState.h"
#include "project/Texts.h"
#include "render/DrawLimits.h"

namespace {

struct Rect {
    double X0, Y0, X1, Y1;
};

// The footprint of a solution piece in project units: discs are placed by
// their centre, a bar piece (no width) spans the base part's width.
bool Footprint(const VoSolutionPart& sp, double baseWidth, Rect* r) {
    if (!std::isfinite(sp.X) || !std::isfinite(sp.Y) || !std::isfinite(sp.XL) || !std::isfinite(sp.YL)) return false;
    if (sp.Type == VO_SP_DISC) {
        const double h = sp.XL / 2;
        *r = {sp.X - h, sp.Y - h, sp.X + h, sp.Y + h};
    } else {
        *r = {sp.X, sp.Y, sp.X + sp.XL, sp.Y + (sp.YL > 0 ? sp.YL : baseWidth)};
    }
    return r->X1 > r->X0 && r->Y1 > r->Y0;
}

// Draws the pieces of one layout as blocks, in one pass: a block grows by
// the next piece while that piece has the block's piece size and type and
// the grown bounding rectangle is still covered by the pieces in it.
void DrawBlocks(VoCanvas* c, const VoSolutionLayout* layout, int fill, double baseWidth) {
    const CurProject* p = c->Project;
    const long parts = static_cast<long>(p->SolutionPartCount);
    const long from = std::clamp(static_cast<long>(layout->PartNo), 0L, parts);
    const long to = std::clamp(from + std::max(0, layout->PartCount), from, parts);
    bool open = false;
    Rect block{};
    double covered = 0, xl = 0, yl = 0;
    int type = 0;
    // A finished block waits for the next one: a row of pieces that lies
    // on a row of the same width (or a column beside one of the same
    // height) joins it.
    bool waiting = false;
    Rect held{};
    auto draw = [&](const Rect& r) {
        const double x = r.X0 * c->Scale + c->CursorX, y = r.Y0 * c->Scale + c->CursorY;
        const double w = (r.X1 - r.X0) * c->Scale, h = (r.Y1 - r.Y0) * c->Scale;
        c->FillRect(x, y, w, h, &c->Colors[fill]);
        c->DrawRect(x, y, w, h, &c->Colors[VO_COLOR_BLACK]);
    };
    auto flush = [&] {
        if (!open) return;
        open = false;
        if (waiting && held.X0 == block.X0 && held.X1 == block.X1 && held.Y1 == block.Y0) {
            held.Y1 = block.Y1;
            return;
        }
        if (waiting && held.Y0 == block.Y0 && held.Y1 == block.Y1 && held.X1 == block.X0) {
            held.X1 = block.X1;
            return;
        }
        if (waiting) draw(held);
        held = block;
        waiting = true;
    };
    for (long i = from; i < to; i++) {
        const VoSolutionPart& sp = p->SolutionParts[i];
        Rect r;
        if (!Footprint(sp, baseWidth, &r)) continue;
        const double area = (r.X1 - r.X0) * (r.Y1 - r.Y0);
        if (open && sp.Type == type && sp.XL == xl && sp.YL == yl) {
            Rect grown = {std::min(block.X0, r.X0), std::min(block.Y0, r.Y0), std::max(block.X1, r.X1),
                          std::max(block.Y1, r.Y1)};
            const double grownArea = (grown.X1 - grown.X0) * (grown.Y1 - grown.Y0);
            if (grownArea <= (covered + area) * (1 + 1e-9)) {
                block = grown;
                covered += area;
                continue;
            }
        }
        flush();
        open = true;
        block = r;
        covered = area;
        xl = sp.XL;
        yl = sp.YL;
        type = sp.Type;
    }
    flush();
    if (waiting) draw(held);
}

long PieceCount(const VoSolutionLayout* layout) { return layout != nullptr ? std::max(0, layout->PartCount) : 0; }

}  // namespace

bool LayoutTooLargeToDraw(const VoSolutionLayout* layout, const VoSolutionLayout* layerBelow) {
    return PieceCount(layout) > VO_MAX_DRAWN_PARTS || PieceCount(layerBelow) > VO_MAX_DRAWN_PARTS;
}

int DrawLayoutAsBlocks(VoCanvas* c, VoSolutionLayout* layout, VoSolutionLayout* layerBelow) {
    CurProject* p = c != nullptr ? c->Project : nullptr;
    if (p == nullptr || layout == nullptr) return 0;
    if (layout->BasePartNo < 0 || static_cast<unsigned>(layout->BasePartNo) >= p->BasePartCount) return 0;
    const VoPart* basePart = &p->BaseParts[layout->BasePartNo];
    c->SetLayoutScale(basePart);
    c->LabelRoomX = c->LabelRoomY = 0;
    c->BeginLayoutImage();
    c->BasePart = *basePart;
    const double savedX = c->CursorX, savedY = c->CursorY;
    c->DrawPart(nullptr, basePart, false);
    const double baseWidth = basePart->YL;
    const bool solid3D = p->OptType == VO_OPT_3D_FAST || p->OptType == VO_OPT_3D_EXACT;
    if (layerBelow != nullptr && p->OptMode == VO_MODE_PALLET && !solid3D)
        DrawBlocks(c, layerBelow, VO_COLOR_LAYER_BELOW, baseWidth);
    DrawBlocks(c, layout, VO_COLOR_PART, baseWidth);
    if (c->DrawWidth > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%d %s", layout->PartCount,
                      LocalPlainText(VoTxtPartsDrawnAsBlocksWithoutLabels));
        double tw = 0, th = 0;
        c->GetTextSize(text, &tw, &th, -1, &c->Font);
        const double x = savedX + 2, y = savedY + c->DrawHeight - th - 2;
        c->FillRect(x - 1, y - 1, tw + 2, th + 2, &c->Colors[VO_COLOR_PART]);
        c->DrawText(x, y, text, &c->Colors[VO_COLOR_BLACK], &c->Font);
    }
    c->EndLayoutImage();
    c->CursorX = savedX;
    c->CursorY = savedY;
    return 1;
}
