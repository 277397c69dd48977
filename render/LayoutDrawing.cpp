// The layout drawing: one used base part to scale with its pieces, their
// dimensions and numbers, and the saw cuts with their positions. Made of
// surface primitives only, so it draws into the PDF and into PNG pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "render/DrawLimits.h"
#include "render/VoCanvas.h"

namespace {

const VoPart* PartOf(const CurProject* project, const VoSolutionPart* sp) {
    if (sp->PartIndex < 0 || static_cast<unsigned>(sp->PartIndex) >= project->PartCount) return nullptr;
    return &project->Parts[sp->PartIndex];
}

bool IsSolid3D(int optType) { return optType == VO_OPT_3D_FAST || optType == VO_OPT_3D_EXACT; }

}  // namespace

int VoCanvas::DrawLayoutPieces(const VoSolutionLayout* layout, bool layerBelow) {
    const CurProject* p = Project;
    bool solid = IsSolid3D(p->OptType);
    double baseHeight = p->BasePartCount > 0 ? p->BaseParts[0].ZL : 0;
    for (int i = 0; i < layout->PartCount; i++) {
        long index = static_cast<long>(layout->PartNo) + i;
        if (index < 0 || index >= static_cast<long>(p->SolutionPartCount)) continue;
        const VoSolutionPart* sp = &p->SolutionParts[index];
        // In a three-dimensional load only the boxes standing on the pallet
        // belong to the floor plan.
        if (!layerBelow && solid && sp->Z > baseHeight) continue;
        DrawPart(sp, PartOf(p, sp), layerBelow);
    }
    return 1;
}

int VoCanvas::DrawLayout(VoSolutionLayout* layout, VoSolutionLayout* layerBelow, int noCuts) {
    CurProject* p = Project;
    if (p == nullptr || layout == nullptr) return 0;
    if (LayoutTooLargeToDraw(layout, layerBelow)) return DrawLayoutAsBlocks(this, layout, layerBelow);
    if (layout->BasePartNo < 0 || static_cast<unsigned>(layout->BasePartNo) >= p->BasePartCount) return 0;
    const VoPart* basePart = &p->BaseParts[layout->BasePartNo];
    SetLayoutScale(basePart);
    const double yOffset = p->Settings.IsVerticalPanelSaw ? basePart->MarginYL : 0;
    MeasureLabelRoom(layout, basePart, !noCuts, yOffset);
    BeginLayoutImage();
    BasePart = *basePart;
    double savedX = CursorX;
    double savedY = CursorY;
    // Every layout starts its cut labels on the first line.
    CutLabelShifted = false;

    DrawPart(nullptr, basePart, false);
    if (layerBelow != nullptr && p->OptMode == VO_MODE_PALLET && !IsSolid3D(p->OptType))
        DrawLayoutPieces(layerBelow, true);
    DrawLayoutPieces(layout, false);

    if (!noCuts && layout->CutNo >= 0 && static_cast<unsigned>(layout->CutNo) < p->SolutionCutCount) {
        const VoSolutionCut* first = &p->SolutionCuts[layout->CutNo];
        for (int n = 0; n < layout->CutCount; n++) {
            if (static_cast<unsigned long>(layout->CutNo) + n >= p->SolutionCutCount) break;
            DrawCut(first, n, 0, yOffset);
        }
    }

    EndLayoutImage();
    LabelRoomX = LabelRoomY = 0;
    CursorX = savedX;
    CursorY = savedY;
    return 1;
}

void VoCanvas::MeasureLabelRoom(const VoSolutionLayout* layout, const VoPart* base, bool withCuts, double yOffset) {
    LabelRoomX = LabelRoomY = 0;
    if (!(DrawWidth > 0)) return;
    const double w = DrawWidth, h = DrawHeight;
    double left = 0, right = w, bottom = 0, top = h;
    auto box = [&](double x0, double x1, double y0, double y1) {
        left = std::min(left, x0);
        right = std::max(right, x1);
        bottom = std::min(bottom, y0);
        top = std::max(top, y1);
    };
    double tw = 0, th = 0;
    // The base part's length above it and its width on its right, placed
    // as DrawPart places them. Upward text is taken to reach its length on
    // either side of its start, as surfaces draw it one way or the other.
    GetTextSize(FormatNumber(base->XL), &tw, &th, -1, &Font);
    if (tw < w && th < h) box((w - tw) / 2, (w + tw) / 2, h + 0.3 * th, h + 1.3 * th);
    if (base->YL > 0) {
        tw = th = 0;
        GetTextSize(FormatNumber(base->YL), &tw, &th, -1, &Font);
        box(w, w + th, (h - tw) / 2 - tw, (h - tw) / 2 + tw);
    }
    const CurProject* p = Project;
    if (withCuts && p != nullptr && layout->CutNo >= 0) {
        // Cuts start inside the base part's trimmed edges in cutting mode.
        const bool margins = base->MarginXL > 0 || base->MarginYL > 0;
        const bool cutting = p->OptMode != VO_MODE_PALLET;
        const double mx = margins && cutting ? base->MarginXL * Scale : 0;
        const double my = margins && cutting ? base->MarginYL * Scale : 0;
        for (int n = 0; n < layout->CutCount; n++) {
            if (static_cast<unsigned long>(layout->CutNo) + n >= p->SolutionCutCount) break;
            const VoSolutionCut& c = p->SolutionCuts[layout->CutNo + n];
            const double X = c.X * Scale + mx, Y = c.Y * Scale + my;
            tw = th = 0;
            if (c.Horizontal == 1) {
                GetTextSize(FormatNumber(yOffset + c.Y), &tw, &th, -1, &Font);
                const double r = std::round(tw);
                box(X - 1.1 * r, X - 1.1 * r + tw, Y - 0.8 * th, Y + 0.2 * th);
            } else {
                GetTextSize(FormatNumber(c.X), &tw, &th, -1, &Font);
                const double r = std::round(tw);
                box(X - r, X - r + tw, Y - 2 * th, Y);  // the lower of its two lines
            }
        }
    }
    LabelRoomX = std::max(-left, right - w);
    LabelRoomY = std::max(-bottom, top - h);
}

int VoCanvas::DrawPart(const VoSolutionPart* sp, const VoPart* part, bool layerBelow) {
    if (!(BasePart.XL > 0) || !(DrawWidth > 0)) return 0;
    const bool isBase = sp == nullptr;
    if (isBase && part == nullptr) part = &BasePart;
    const VoColor* black = &Colors[VO_COLOR_BLACK];
    bool cutting = Project == nullptr || Project->OptMode != VO_MODE_PALLET;

    double x, y, w, h, lx, ly;
    if (isBase) {
        x = CursorX;
        y = CursorY;
        w = DrawWidth;
        h = DrawHeight;
        lx = part->XL;
        ly = part->YL;
    } else {
        x = sp->X * Scale + CursorX;
        y = sp->Y * Scale + CursorY;
        w = sp->XL * Scale;
        h = sp->YL * Scale;
        lx = sp->XL;
        ly = sp->YL;
    }
    if (h == 0) h = DrawHeight;  // a bar piece spans the drawing's height

    if (!isBase && sp->Type == VO_SP_DISC) {
        DrawCircle(x, y, w, black);
        if (part != nullptr && part->MarginXL != 0)
            DrawDashedCircle(x, y, (sp->XL + 2 * part->MarginXL) * Scale, black);
        return 1;
    }

    int fill = VO_COLOR_PART;
    if (isBase)
        fill = VO_COLOR_BASEPART;
    else if (sp->Type == VO_SP_PART)
        fill = layerBelow ? VO_COLOR_LAYER_BELOW : VO_COLOR_PART;
    else if (sp->Type == VO_SP_REST)
        fill = VO_COLOR_REST;
    else if (sp->Type == VO_SP_OFFCUT)
        fill = VO_COLOR_OFFCUT;
    FillRect(x, y, w, h, &Colors[fill]);

    bool hasMargin = part != nullptr && (part->MarginXL > 0 || part->MarginYL > 0);
    if (hasMargin)
        DrawDashedRect(x, y, w, h, black);
    else
        DrawRect(x, y, w, h, black);

    if (hasMargin && (isBase || sp->Type == VO_SP_PART)) {
        double mx = part->MarginXL * Scale;
        double my = part->MarginYL * Scale;
        if (!isBase && sp->Turned) std::swap(mx, my);
        DrawRect(x + mx, y + my, w - 2 * mx, h - 2 * my, black);
        if (isBase && cutting) {
            // Pieces and cuts are placed inside the trimmed edges.
            CursorX += mx;
            CursorY += my;
        }
    }
    if (layerBelow) return 1;

    double tw = 0, th = 0;
    const char* text = FormatNumber(lx);
    GetTextSize(text, &tw, &th, -1, &Font);
    const double lengthLabelHeight = th;
    if (tw < w && th < h) {
        if (isBase)
            DrawText(x + (w - tw) / 2, y + h + 0.3 * th, text, black, &Font);
        else
            DrawText(x + (w - tw) / 2, y + 1, text, black, &Font);
    }

    if (!isBase && sp->Type == VO_SP_PART) {
        int number = sp->PartIndex + 1;
        if (Project != nullptr && sp->PartIndex >= 0)
            number = EntryNumber(Project->Parts, Project->PartCount, static_cast<unsigned>(sp->PartIndex));
        const char* name = "";
        if (part != nullptr) name = part->Info[0] ? part->Info : part->Comment;
        bool drawn = false;
        for (int pass = name[0] ? 0 : 1; pass < 2 && !drawn; pass++) {
            if (pass == 0)
                Format("%c%d %s", '#', number, name);
            else
                Format("%c%d", '#', number);
            tw = th = 0;
            GetTextSize(TextBuffer, &tw, &th, -1, &Font);
            if (tw < w && lengthLabelHeight + th <= h) {
                DrawText(x + (w - tw) / 2, y + th + 1, TextBuffer, black, &Font);
                drawn = true;
            }
        }
    }

    if (ly > 0) {
        text = FormatNumber(ly);
        tw = th = 0;
        GetTextSize(text, &tw, &th, -1, &Font);
        if (isBase) {
            DrawTextUp(x + w, y + (h - tw) / 2, text, black, &Font);
        } else if (4 * th + tw < h && th < w) {
            DrawTextUp(x + 1, y + (h + tw) / 2, text, black, &Font);
        } else if (2 * th + tw < h && th < w) {
            DrawTextUp(x + 1, y + h - tw, text, black, &Font);
        }
    }
    return 1;
}

int VoCanvas::DrawCut(const VoSolutionCut* firstCut, int n, double xOffset, double yOffset) {
    if (firstCut == nullptr || n < 0) return 0;
    const VoSolutionCut* c = &firstCut[n];
    double X = c->X * Scale + CursorX;
    double Y = c->Y * Scale + CursorY;
    double t = Project != nullptr ? Project->Settings.SawLimits.SawWidth : 0;
    double tw = 0, th = 0;
    double barW, barH;
    const VoColor* color;
    if (c->Horizontal == 1) {
        color = &Colors[VO_COLOR_CUT_X];
        barW = c->Length * Scale;
        barH = t * Scale;
        const char* text = FormatNumber(yOffset + c->Y);
        GetTextSize(text, &tw, &th, -1, &Font);
        double r = std::round(tw);
        DrawText(X - 1.1 * r, Y - 0.8 * th, text, color, &Font);
    } else {
        color = &Colors[VO_COLOR_CUT_Y];
        barW = t * Scale;
        barH = c->Length * Scale;
        const char* text = FormatNumber(xOffset + c->X);
        GetTextSize(text, &tw, &th, -1, &Font);
        double r = std::round(tw);
        const VoSolutionCut* prev = n > 0 ? &firstCut[n - 1] : nullptr;
        if (prev != nullptr && !CutLabelShifted && prev->Y == c->Y && prev->Horizontal == c->Horizontal &&
            r > (c->X - prev->X) * Scale) {
            // The label would run into its neighbour's: one line lower.
            DrawText(X - r, Y - 2 * th, text, color, &Font);
            CutLabelShifted = true;
        } else {
            DrawText(X - r, Y - th, text, color, &Font);
            CutLabelShifted = false;
        }
    }
    FillRect(X, Y, barW, barH, color);
    return 1;
}
