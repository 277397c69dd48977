// The layout drawing: one used base part to scale with its pieces, their
// dimensions and numbers, and the saw cuts with their positions. Made of
// surface primitives only, so it draws into the PDF and into PNG pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "render/DrawLimits.h"
#include "render/VoCanvas.h"

// The texts placed in one layout drawing: their boxes, kept in a grid of
// cells so that a drawing of many parts stays fast, and the frame they must
// keep within. Without a frame (a piece drawn on its own) only the texts
// themselves are kept apart.
struct VoTextBox {
    double X0, Y0, X1, Y1;
};

struct VoTextPlacer {
    bool Bounded = false;
    double FX0 = 0, FY0 = 0, FX1 = 0, FY1 = 0;
    double Cell = 16;
    int NX = 0, NY = 0;
    std::vector<VoTextBox> Boxes;
    std::vector<std::vector<int>> Grid;
    // Cut positions listed under the drawing: mark and text.
    std::vector<std::pair<std::string, std::string>> References;
    // The pieces' rectangles (a placer of their own): a dimension figure
    // that finds no room inside its part stands beside it, clear of them.
    VoTextPlacer* Pieces = nullptr;
    struct Beside {
        std::string Text;
        VoTextBox Part;
        bool Up;
    };
    std::vector<Beside> Besides;

    void SetFrame(double x0, double y0, double x1, double y1, double cell) {
        Bounded = true;
        FX0 = x0;
        FY0 = y0;
        FX1 = x1;
        FY1 = y1;
        Cell = cell > 1 ? cell : 1;
        // A few hundred cells across at most: a huge frame gets larger cells.
        Cell = std::max(Cell, std::max(x1 - x0, y1 - y0) / 400);
        NX = static_cast<int>(std::ceil((x1 - x0) / Cell)) + 1;
        NY = static_cast<int>(std::ceil((y1 - y0) / Cell)) + 1;
        Grid.assign(static_cast<size_t>(NX) * static_cast<size_t>(NY), {});
    }
    void CellRange(const VoTextBox& b, int* cx0, int* cy0, int* cx1, int* cy1) const {
        auto clampTo = [](double v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : static_cast<int>(v); };
        *cx0 = clampTo(std::floor((b.X0 - FX0) / Cell), NX);
        *cx1 = clampTo(std::floor((b.X1 - FX0) / Cell), NX);
        *cy0 = clampTo(std::floor((b.Y0 - FY0) / Cell), NY);
        *cy1 = clampTo(std::floor((b.Y1 - FY0) / Cell), NY);
    }
    // Texts on one line keep a small gap, so that two numbers never read
    // as one; lines may stack edge to edge.
    double GapX = 0;
    bool Meet(const VoTextBox& a, const VoTextBox& b) const {
        const double e = 1e-6;
        return a.X0 < b.X1 + GapX - e && b.X0 < a.X1 + GapX - e && a.Y0 < b.Y1 - e && b.Y0 < a.Y1 - e;
    }
    // Inside the frame and clear of every text placed.
    bool Fits(const VoTextBox& b) const {
        const double e = 1e-6;
        if (Bounded && (b.X0 < FX0 - e || b.Y0 < FY0 - e || b.X1 > FX1 + e || b.Y1 > FY1 + e)) return false;
        if (!Bounded) {
            for (const VoTextBox& o : Boxes)
                if (Meet(b, o)) return false;
            return true;
        }
        int cx0, cy0, cx1, cy1;
        CellRange(b, &cx0, &cy0, &cx1, &cy1);
        for (int cy = cy0; cy <= cy1; cy++)
            for (int cx = cx0; cx <= cx1; cx++)
                for (int i : Grid[static_cast<size_t>(cy) * NX + cx])
                    if (Meet(b, Boxes[i])) return false;
        return true;
    }
    void Take(const VoTextBox& b) {
        Boxes.push_back(b);
        if (!Bounded) return;
        int cx0, cy0, cx1, cy1;
        CellRange(b, &cx0, &cy0, &cx1, &cy1);
        for (int cy = cy0; cy <= cy1; cy++)
            for (int cx = cx0; cx <= cx1; cx++)
                Grid[static_cast<size_t>(cy) * NX + cx].push_back(static_cast<int>(Boxes.size()) - 1);
    }
    // Gives back the box taken last.
    void Untake() {
        if (Boxes.empty()) return;
        if (Bounded) {
            int cx0, cy0, cx1, cy1;
            CellRange(Boxes.back(), &cx0, &cy0, &cx1, &cy1);
            for (int cy = cy0; cy <= cy1; cy++)
                for (int cx = cx0; cx <= cx1; cx++) Grid[static_cast<size_t>(cy) * NX + cx].pop_back();
        }
        Boxes.pop_back();
    }
};

namespace {

// Label sizes on surfaces that size their font: the usual size, and the
// smallest a cut position and a part number may take.
constexpr int kLabelSize = 8;
constexpr int kSmallestCutSize = 4;
constexpr int kSmallestNumberSize = 5;

// One text of the drawing, placed and waiting to be drawn.
struct Label {
    std::string Text;
    double X, Y;
    int Size;
    bool Up;
    const VoColor* Color;
};

void Measure(VoCanvas* c, const char* text, int size, double* tw, double* th) {
    c->SetFont(nullptr, size);
    *tw = *th = 0;
    c->GetTextSize(text, tw, th, -1, &c->Font);
}

// The box the surface's glyphs of a text drawn at (x, y) take; upward text
// occupies x .. x + th and y - tw .. y before the glyph extents.
VoTextBox BoxOf(const VoCanvas* c, double x, double y, double tw, double th, bool up) {
    if (!up) return {x, y - c->TextDescent * th, x + tw, y + c->TextAscent * th};
    return {x + (1 - c->TextAscent) * th, y - tw, x + (1 + c->TextDescent) * th, y};
}

void DrawLabel(VoCanvas* c, const Label& l) {
    c->SetFont(nullptr, l.Size);
    if (l.Up)
        c->DrawTextUp(l.X, l.Y, l.Text.c_str(), l.Color, &c->Font);
    else
        c->DrawText(l.X, l.Y, l.Text.c_str(), l.Color, &c->Font);
}

// A text measured at one size, looking for its place.
struct Candidate {
    VoCanvas* Canvas;
    VoTextPlacer* Placer;
    std::string Text;
    int Size;
    bool Up;
    const VoColor* Color;
    double Tw = 0, Th = 0;

    Candidate(VoCanvas* c, VoTextPlacer* p, const char* text, int size, bool up, const VoColor* color)
        : Canvas(c), Placer(p), Text(text), Size(size), Up(up), Color(color) {
        Measure(c, text, size, &Tw, &Th);
    }
    // Takes (x, y) when the text's box is free there (and inside the
    // rectangle when one is given).
    bool TryAt(double x, double y, const VoTextBox* inside, Label* out) {
        VoTextBox b = BoxOf(Canvas, x, y, Tw, Th, Up);
        const double e = 1e-6;
        if (inside != nullptr &&
            (b.X0 < inside->X0 - e || b.Y0 < inside->Y0 - e || b.X1 > inside->X1 + e || b.Y1 > inside->Y1 + e))
            return false;
        if (!Placer->Fits(b)) return false;
        Placer->Take(b);
        *out = {Text, x, y, Size, Up, Color};
        return true;
    }
    // Somewhere inside the rectangle: rows from the bottom, at the centre,
    // the left and the right first, then across.
    bool TryInside(const VoTextBox& r, Label* out) {
        VoTextBox unit = BoxOf(Canvas, 0, 0, Tw, Th, Up);
        const double bw = unit.X1 - unit.X0, bh = unit.Y1 - unit.Y0;
        const double rw = r.X1 - r.X0, rh = r.Y1 - r.Y0;
        if (bw > rw || bh > rh || !(bw > 0) || !(bh > 0)) return false;
        std::vector<double> xs = {r.X0 + (rw - bw) / 2, r.X0 + std::min(1.0, rw - bw),
                                  r.X1 - bw - std::min(1.0, rw - bw)};
        const int steps = std::min(8, static_cast<int>((rw - bw) / (bw / 2)));
        for (int k = 1; k < steps; k++) xs.push_back(r.X0 + k * (rw - bw) / steps);
        const int rows = std::min(8, static_cast<int>((rh - bh) / (bh / 2)) + 1);
        for (int j = 0; j < rows; j++) {
            const double by = rows > 1 ? r.Y0 + j * (rh - bh) / (rows - 1) : r.Y0 + (rh - bh) / 2;
            for (double bx : xs)
                if (TryAt(bx - unit.X0, by - unit.Y0, &r, out)) return true;
        }
        return false;
    }
};

const VoPart* PartOf(const CurProject* project, const VoSolutionPart* sp) {
    if (sp->PartIndex < 0 || static_cast<unsigned>(sp->PartIndex) >= project->PartCount) return nullptr;
    return &project->Parts[sp->PartIndex];
}

bool IsSolid3D(int optType) { return optType == VO_OPT_3D_FAST || optType == VO_OPT_3D_EXACT; }

// The rectangle DrawPart gives a piece (a disc: the square around it).
VoTextBox PieceBox(const VoCanvas* c, const VoSolutionPart* sp) {
    const double x = sp->X * c->Scale + c->CursorX, y = sp->Y * c->Scale + c->CursorY, w = sp->XL * c->Scale;
    if (sp->Type == VO_SP_DISC) return {x - w / 2, y - w / 2, x + w / 2, y + w / 2};
    const double h = sp->YL * c->Scale;
    return {x, y, x + w, y + (h == 0 ? c->DrawHeight : h)};
}

void TakePieces(const VoCanvas* c, const VoSolutionLayout* layout, VoTextPlacer* pieces) {
    const CurProject* p = c->Project;
    for (int i = 0; i < layout->PartCount; i++) {
        long index = static_cast<long>(layout->PartNo) + i;
        if (index < 0 || index >= static_cast<long>(p->SolutionPartCount)) continue;
        VoTextBox b = PieceBox(c, &p->SolutionParts[index]);
        // Pieces meet at their edges; only their insides are taken.
        const double e = 1e-3;
        pieces->Take({b.X0 + e, b.Y0 + e, b.X1 - e, b.Y1 - e});
    }
}

// The dimension figures that found no room inside their parts: beside the
// part, above or below it (upward ones left or right), clear of every
// piece and text.
void PlaceBesides(VoCanvas* c, VoTextPlacer* placer) {
    const VoColor* black = &c->Colors[VO_COLOR_BLACK];
    for (const VoTextPlacer::Beside& b : placer->Besides) {
        Candidate k(c, placer, b.Text.c_str(), kLabelSize, b.Up, black);
        const VoTextBox& r = b.Part;
        const double a = c->TextAscent * k.Th, d = c->TextDescent * k.Th, gap = 0.5;
        std::vector<std::pair<double, double>> at;
        if (!b.Up) {
            const double cx = (r.X0 + r.X1 - k.Tw) / 2;
            for (double dx : {0.0, -k.Tw / 2, k.Tw / 2})
                for (double line = 0; line < 2; line++) {
                    at.push_back({cx + dx, r.Y1 + d + gap + line * k.Th});
                    at.push_back({cx + dx, r.Y0 - a - gap - line * k.Th});
                }
        } else {
            const double cy = (r.Y0 + r.Y1 + k.Tw) / 2;
            at.push_back({r.X0 - (1 + c->TextDescent) * k.Th - gap, cy});
            at.push_back({r.X1 + gap - (1 - c->TextAscent) * k.Th, cy});
        }
        Label l;
        for (const auto& pos : at) {
            VoTextBox box = BoxOf(c, pos.first, pos.second, k.Tw, k.Th, b.Up);
            if (!placer->Pieces->Fits(box)) continue;
            if (k.TryAt(pos.first, pos.second, nullptr, &l)) {
                DrawLabel(c, l);
                break;
            }
        }
    }
}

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
    LabelRoomMaxX = LabelRoomMaxY = 0;
    SetLayoutScale(basePart);
    const double yOffset = p->Settings.IsVerticalPanelSaw ? basePart->MarginYL : 0;
    MeasureLabelRoom(layout, basePart, !noCuts, yOffset);
    // The labels keep within a frame around the drawing: what they need
    // where they usually stand, with cuts two label lines on every side at
    // least (their positions may move), or all the room a page surface has.
    double tw = 0, th = 0;
    Measure(this, "0", kLabelSize, &tw, &th);
    const double band = noCuts ? 0 : 2 * th + 2;
    LabelRoomX = LabelRoomMaxX > 0 ? LabelRoomMaxX : std::max(LabelRoomX, band);
    LabelRoomY = LabelRoomMaxY > 0 ? LabelRoomMaxY : std::max(LabelRoomY, band);
    BeginLayoutImage();
    BasePart = *basePart;
    double savedX = CursorX;
    double savedY = CursorY;
    VoTextPlacer placer;
    placer.SetFrame(CursorX - LabelRoomX, CursorY - LabelRoomY, CursorX + DrawWidth + LabelRoomX,
                    CursorY + DrawHeight + LabelRoomY, 2 * th);
    placer.GapX = tw / 2;
    Placer = &placer;
    // Every layout starts its cut labels on the first line.
    CutLabelShifted = false;

    DrawPart(nullptr, basePart, false);
    VoTextPlacer pieces;
    pieces.SetFrame(placer.FX0, placer.FY0, placer.FX1, placer.FY1, 2 * th);
    TakePieces(this, layout, &pieces);
    placer.Pieces = &pieces;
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
    PlaceBesides(this, &placer);
    SetFont(nullptr, kLabelSize);

    EndLayoutImage();
    Placer = nullptr;
    // A page surface limits the labels' room: there the text that follows
    // the drawing starts under the lowest label, elsewhere the cursor comes
    // back to the drawing's lower left corner.
    const bool onPage = LabelRoomMaxY > 0;
    LabelRoomX = LabelRoomY = 0;
    LabelRoomMaxX = LabelRoomMaxY = 0;
    CursorX = savedX;
    CursorY = savedY;
    if (onPage)
        for (const VoTextBox& b : placer.Boxes) CursorY = std::min(CursorY, b.Y0);
    if (!placer.References.empty()) {
        // Under the drawing's labels, from the left edge of the text.
        CursorY -= th;
        CursorX = OriginX;
        PrintCutReferences(placer);
    }
    return 1;
}

void VoCanvas::PrintCutReferences(const VoTextPlacer& placer) {
    const int perRow = 6;
    TableBeginEnd(true, true);
    for (size_t i = 0; i < placer.References.size(); i++) {
        if (i > 0 && i % perRow == 0) NewRow(true, false);
        Format("%s = %s", placer.References[i].first.c_str(), placer.References[i].second.c_str());
        AddTextCell(TextBuffer, false);
    }
    TableBeginEnd(false, false);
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
        // The disc's number in the square inside it.
        VoTextPlacer own;
        VoTextPlacer* placer = Placer != nullptr ? Placer : &own;
        if (sp->PartIndex < 0) return 1;
        int number = sp->PartIndex + 1;
        if (Project != nullptr)
            number = EntryNumber(Project->Parts, Project->PartCount, static_cast<unsigned>(sp->PartIndex));
        const double half = w / 2 / std::sqrt(2.0);
        const VoTextBox square = {x - half, y - half, x + half, y + half};
        std::string text = Format("%c%d", '#', number);
        for (int size = kLabelSize; size >= kSmallestNumberSize; size--) {
            Candidate c(this, placer, text.c_str(), size, false, black);
            Label l;
            if (c.TryAt(x - c.Tw / 2, y - c.Th / 2 + TextDescent * c.Th, &square, &l) || c.TryInside(square, &l)) {
                DrawLabel(this, l);
                break;
            }
        }
        SetFont(nullptr, kLabelSize);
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

    VoTextPlacer own;
    VoTextPlacer* placer = Placer != nullptr ? Placer : &own;
    std::vector<Label> labels;
    Label l;
    const VoTextBox rect = {x, y, x + w, y + h};

    if (isBase) {
        // The base part's length above it, its width on its right.
        Candidate length(this, placer, FormatNumber(lx), kLabelSize, false, black);
        if (length.Tw < w && length.Th < h &&
            length.TryAt(x + (w - length.Tw) / 2, y + h + 0.3 * length.Th, nullptr, &l))
            labels.push_back(l);
        if (ly > 0) {
            Candidate width(this, placer, FormatNumber(ly), kLabelSize, true, black);
            if (width.TryAt(x + w, y + (h - width.Tw) / 2, nullptr, &l)) labels.push_back(l);
        }
    } else {
        // The length on the bottom edge, the number above it, the width
        // upwards on the left; each inside the piece, elsewhere in it when
        // its usual place is taken.
        Candidate length(this, placer, FormatNumber(lx), kLabelSize, false, black);
        const double d = TextDescent * length.Th;
        auto placeLength = [&]() {
            if (!(length.Tw < w && length.Th < h)) return false;
            if (length.TryAt(x + (w - length.Tw) / 2, y + 1 + d, &rect, &l) || length.TryInside(rect, &l)) {
                labels.push_back(l);
                return true;
            }
            return false;
        };
        bool lengthPlaced = placeLength();
        // A part with its number placed has its figures beside it where
        // they find no room inside; a part too small for its number has no
        // texts at all.
        bool besides = false;

        if (sp->Type == VO_SP_PART) {
            int number = sp->PartIndex + 1;
            if (Project != nullptr && sp->PartIndex >= 0)
                number = EntryNumber(Project->Parts, Project->PartCount, static_cast<unsigned>(sp->PartIndex));
            const char* name = "";
            if (part != nullptr) name = part->Info[0] ? part->Info : part->Comment;
            std::string shortText = Format("%c%d", '#', number);
            std::string longText = name[0] ? Format("%c%d %s", '#', number, name) : std::string();
            const double lengthHeight = length.Th;
            // Across first, then turned along the longer side, each size
            // down to the smallest before the number is left out.
            auto placeNumber = [&]() {
                for (int size = kLabelSize; size >= kSmallestNumberSize; size--) {
                    for (bool up : {false, true}) {
                        if (up && !(h > w)) continue;
                        for (int t = 0; t < 2; t++) {
                            const std::string& text = t == 0 ? longText : shortText;
                            if (text.empty() || (t == 0 && size != kLabelSize)) continue;
                            Candidate c(this, placer, text.c_str(), size, up, black);
                            bool ok;
                            if (!up)
                                ok = c.Tw < w &&
                                     c.TryAt(x + (w - c.Tw) / 2, y + lengthHeight + 1 + TextDescent * c.Th, &rect, &l);
                            else
                                ok = c.Tw < h && c.TryAt(x + (w - c.Th) / 2, y + (h + c.Tw) / 2, &rect, &l);
                            if (ok || c.TryInside(rect, &l)) {
                                labels.push_back(l);
                                return true;
                            }
                        }
                    }
                }
                return false;
            };
            bool numberPlaced = placeNumber();
            if (!numberPlaced && lengthPlaced) {
                // The number goes before the length where only one fits.
                placer->Untake();
                labels.pop_back();
                numberPlaced = placeNumber();
                lengthPlaced = placeLength();
            }
            besides = numberPlaced && Placer != nullptr;
        }
        if (!lengthPlaced && besides) Placer->Besides.push_back({FormatNumber(lx), rect, false});

        if (ly > 0) {
            Candidate width(this, placer, FormatNumber(ly), kLabelSize, true, black);
            const double tw = width.Tw, th = width.Th;
            bool ok = false;
            if (4 * th + tw < h && th < w) ok = width.TryAt(x + 1, y + (h + tw) / 2, &rect, &l);
            if (!ok && 2 * th + tw < h && th < w) ok = width.TryAt(x + 1, y + h - tw, &rect, &l);
            if (!ok && 2 * th + tw < h && th < w) ok = width.TryInside(rect, &l);
            if (ok)
                labels.push_back(l);
            else if (besides)
                Placer->Besides.push_back({FormatNumber(ly), rect, true});
        }
    }
    for (const Label& label : labels) DrawLabel(this, label);
    SetFont(nullptr, kLabelSize);
    return 1;
}

namespace {

// The mark of the n-th cut position listed under the drawing: a, b, ... z,
// aa, ab, ...
std::string ReferenceMark(size_t n) {
    std::string mark;
    for (n++; n > 0; n = (n - 1) / 26) mark.insert(mark.begin(), static_cast<char>('a' + (n - 1) % 26));
    return mark;
}

// Places a cut's text: its usual place first, then along its own cut line
// on either side, each size down to the smallest. shifted tells whether it
// went to the second line under a cut along y.
bool PlaceCutText(VoCanvas* c, VoTextPlacer* placer, const char* text, const VoColor* color, const VoSolutionCut* cut,
                  double X, double Y, double barW, double barH, Label* out, bool* shifted) {
    const double length = cut->Length * c->Scale;
    for (int size = kLabelSize; size >= kSmallestCutSize; size--) {
        Candidate k(c, placer, text, size, false, color);
        const double tw = k.Tw, th = k.Th, r = std::round(tw);
        const double a = c->TextAscent * th, d = c->TextDescent * th;
        std::vector<std::pair<double, double>> at;
        if (cut->Horizontal == 1) {
            at.push_back({X - 1.1 * r, Y - 0.8 * th});
            const int steps = std::max(1, std::min(12, static_cast<int>(length / (tw + 2))));
            for (int i = 0; i < steps; i++) {
                const double px = X + 1 + i * std::max(0.0, length - tw - 2) / std::max(1, steps - 1);
                at.push_back({px, Y - a});         // under the line
                at.push_back({px, Y + barH + d});  // over it
            }
            at.push_back({X + length + 1, Y - 0.8 * th});
        } else {
            at.push_back({X - r, Y - th});
            at.push_back({X - r, Y - 2 * th});
            at.push_back({X + barW, Y - th});
            at.push_back({X + barW, Y - 2 * th});
            const int steps = std::max(1, std::min(12, static_cast<int>(length / (th + 1))));
            for (int i = 0; i < steps; i++) {
                const double py = Y + d + i * std::max(0.0, length - a - d) / std::max(1, steps);
                at.push_back({X - tw - 0.5, py});    // beside the line, left
                at.push_back({X + barW + 0.5, py});  // and right
            }
            at.push_back({X - r, Y + length + d});
            at.push_back({X + barW, Y + length + d});
        }
        for (size_t i = 0; i < at.size(); i++) {
            if (k.TryAt(at[i].first, at[i].second, nullptr, out)) {
                *shifted = cut->Horizontal != 1 && i == 1;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int VoCanvas::DrawCut(const VoSolutionCut* firstCut, int n, double xOffset, double yOffset) {
    if (firstCut == nullptr || n < 0) return 0;
    const VoSolutionCut* c = &firstCut[n];
    double X = c->X * Scale + CursorX;
    double Y = c->Y * Scale + CursorY;
    double t = Project != nullptr ? Project->Settings.SawLimits.SawWidth : 0;
    double barW, barH;
    const VoColor* color;
    std::string text;
    if (c->Horizontal == 1) {
        color = &Colors[VO_COLOR_CUT_X];
        barW = c->Length * Scale;
        barH = t * Scale;
        text = FormatNumber(yOffset + c->Y);
    } else {
        color = &Colors[VO_COLOR_CUT_Y];
        barW = t * Scale;
        barH = c->Length * Scale;
        text = FormatNumber(xOffset + c->X);
    }
    VoTextPlacer own;
    VoTextPlacer* placer = Placer != nullptr ? Placer : &own;
    Label l;
    bool shifted = false;
    if (PlaceCutText(this, placer, text.c_str(), color, c, X, Y, barW, barH, &l, &shifted)) {
        DrawLabel(this, l);
    } else if (Placer != nullptr) {
        // No free place left: a mark at the line, the position in the
        // table under the drawing.
        std::string mark = ReferenceMark(Placer->References.size());
        Placer->References.push_back({mark, text});
        if (PlaceCutText(this, placer, mark.c_str(), color, c, X, Y, barW, barH, &l, &shifted)) DrawLabel(this, l);
    }
    CutLabelShifted = shifted;
    SetFont(nullptr, kLabelSize);
    FillRect(X, Y, barW, barH, color);
    return 1;
}
