// Label sheets: a grid of labels per page, one label per produced part,
// each with its sizes, numbers, texts and a small drawing of the part.
#include "render/Labels.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/Output.h"
#include "platform/OutputFile.h"
#include "platform/Platform.h"
#include "project/RunState.h"
#include "project/Texts.h"
#include "project/Utils.h"

namespace {

constexpr double k = VO_PT_PER_MM;
constexpr double kLineRatio = 0.2362204724409449;  // 12-point lines per millimetre
constexpr double kSmallLine = 9;                   // line step of the 8-point lines
// libharu accepts page sides from 3 to 14400 points.
constexpr double kMinPageSide = 3;
constexpr double kMaxPageSide = 14400;

const char* T(VoTextId id) { return LocalPlainText(id); }

struct Text {
    char S[2 * VO_TEXT_LEN + 64];
    const char* operator()(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(S, sizeof(S), format, args);
        va_end(args);
        return S;
    }
};

double Width(HPDF_Page page, const char* text) {
    return text != nullptr && text[0] != 0 ? HPDF_Page_TextWidth(page, text) : 0;
}

bool UsableSettings(const VoLabelSettings* s) {
    return s != nullptr && s->LabelLength > 0 && s->LabelWidth > 0 && s->LabelCountX > 0 && s->LabelCountY > 0;
}

HPDF_Page NewSheet(HPDF_Doc doc, const VoLabelSettings* s, HPDF_Font font) {
    HPDF_Page page = HPDF_AddPage(doc);
    if (page == nullptr) return nullptr;
    HPDF_Page_SetHeight(page, s->LabelPageWidth * k);
    HPDF_Page_SetWidth(page, s->LabelPageLength * k);
    HPDF_Page_SetFontAndSize(page, font, 12);
    HPDF_Page_SetLineWidth(page, 1);
    return page;
}

// The text lines under the first line of a label, in the order they give
// way when room runs out (the last first).
struct LabelLines {
    Text Lines[16];
    int Count = 0;
};

void CollectLines(VoPDFCanvas* canvas, HPDF_Page page, const VoPart* part, double room, LabelLines* out) {
    auto add = [out](const char* text) {
        if (text == nullptr || text[0] == 0 || out->Count >= 16) return;
        std::snprintf(out->Lines[out->Count++].S, sizeof(out->Lines[0].S), "%s", text);
    };
    Text t;
    add(part->Material);
    add(part->Comment);
    add(part->Info);
    if (part->Belag_I[0] && part->Belag_A[0]) {
        t("%s:%s/%s", T(VoTxtCoveringIO), part->Belag_I, part->Belag_A);
        double w = Width(page, t.S);
        if (w <= room) {
            add(t.S);
        } else {
            VO_VERBOSE("covering does not fit in one line: %g > %g\n", w, room);
            add(t("%s: %s", T(VoTxtInnerCovering), part->Belag_I));
            add(t("%s: %s", T(VoTxtOuterCovering), part->Belag_A));
        }
    } else {
        if (part->Belag_I[0]) add(t("%s: %s", T(VoTxtInnerCovering), part->Belag_I));
        if (part->Belag_A[0]) add(t("%s: %s", T(VoTxtOuterCovering), part->Belag_A));
    }
    const struct {
        VoTextId word;
        const VoEdge* edge;
    } edges[] = {{VoTxtEdgeFront, &part->Kante_V},
                 {VoTxtEdgeRear, &part->Kante_H},
                 {VoTxtEdgeLeft, &part->Kante_L},
                 {VoTxtEdgeRight, &part->Kante_R}};
    for (const auto& e : edges)
        if (e.edge->Thickness > 0) add(t("%s: %s %g", T(e.word), e.edge->Name, e.edge->Thickness));
    const CurProject* project = canvas->Project;
    if (project != nullptr && project->ProjectName[0]) {
        t("%s: %s", T(VoTxtProject), project->ProjectName);
        add(Width(page, t.S) <= room ? t.S : project->ProjectName);
    }
    if (part->Auftrag[0]) {
        t("%s: %s", T(VoTxtCustomer), part->Auftrag);
        add(Width(page, t.S) <= room ? t.S : part->Auftrag);
    }
}

// The part to scale in the box (x, y, w, h) points, centred.
void DrawPartSketch(HPDF_Page page, const VoPart* part, double x, double y, double w, double h) {
    double pl = part->XL, pw = part->YL;
    if (!(pl > 0)) return;
    double scale = w / pl;
    if (pw > 0 && pw * scale > h) scale = h / pw;
    double dw = pl * scale;
    double dh = pw > 0 ? pw * scale : (h < 3 ? h : 3);  // a bar is drawn as a thin strip
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
    HPDF_Page_Rectangle(page, x + (w - dw) / 2, y + (h - dh) / 2, dw, dh);
    HPDF_Page_Stroke(page);
}

}  // namespace

bool LabelFileName(const char* outputPath, int partIndex, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    out[0] = 0;
    if (outputPath == nullptr || outputPath[0] == 0) return false;
    const char* dot = ExtensionDot(outputPath);
    int stem = dot != nullptr ? static_cast<int>(dot - outputPath) : static_cast<int>(std::strlen(outputPath));
    int n = partIndex < 0
                ? std::snprintf(out, outSize, "%.*s%s", stem, outputPath, "-label.pdf")
                : std::snprintf(out, outSize, "%.*s%s%d%s", stem, outputPath, ".part", partIndex, "-label.pdf");
    if (n < 0 || static_cast<size_t>(n) >= outSize) {
        out[0] = 0;
        return false;
    }
    return true;
}

double DrawFittedText(VoPDFCanvas*, HPDF_Page page, double x, double y, double centreWidth, const char* text,
                      double maxWidth) {
    if (page == nullptr || text == nullptr || text[0] == 0) return 0;
    char line[2 * VO_TEXT_LEN + 64];
    std::snprintf(line, sizeof(line), "%s", text);
    size_t n = std::strlen(line);
    double w = Width(page, line);
    while (maxWidth > 0 && w > maxWidth && n > 0) {
        line[--n] = 0;
        w = Width(page, line);
    }
    if (n == 0) return 0;
    double at = centreWidth != 0 ? x + (centreWidth - w) / 2 : x;
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, at, y, line);
    HPDF_Page_EndText(page);
    return w;
}

void PrintLabel(VoPDFCanvas* canvas, HPDF_Doc, HPDF_Page page, const VoPart* part, const VoSolutionPart* sp, int,
                int repetition, double x, double y, double length, double width) {
    if (page == nullptr || part == nullptr || canvas == nullptr) return;
    HPDF_Font font = canvas->PdfFont;
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
    HPDF_Page_Rectangle(page, (x + 1) * k, (y + 1) * k, (length - 2) * k, (width - 2) * k);
    HPDF_Page_Stroke(page);

    HPDF_Page_SetFontAndSize(page, font, 10);
    const double left = x * k + 6;
    const double room = length * k - 12;
    double base = (y + width) * k - 12;
    const double bottom = (y + 1) * k + 3;  // lowest baseline inside the frame

    Text size, number, layout;
    if (part->ZL != 0)
        size("%g x %g x %g", part->XL, part->YL, part->ZL);
    else if (part->YL != 0)
        size("%g x %g", part->XL, part->YL);
    else
        size("%g", part->XL);
    // The same number as in the layout drawing and the part lists: the
    // part's order line.
    const CurProject* project = canvas->Project;
    int shown = project != nullptr && project->Parts != nullptr && part >= project->Parts &&
                        part < project->Parts + project->PartCount
                    ? EntryNumber(project->Parts, project->PartCount, static_cast<unsigned>(part - project->Parts))
                    : part->No;
    number("%c%d", '#', shown);
    double ws = Width(page, size.S), wn = Width(page, number.S);
    if (sp == nullptr) {
        double drawn = DrawFittedText(canvas, page, left, base, 0, size.S, room);
        if (room - drawn > wn) DrawFittedText(canvas, page, left + room - wn, base, 0, number.S, 0);
    } else {
        layout("L%d/%d", sp->LayoutNo + 1, repetition + 1);
        double wl = Width(page, layout.S);
        double gap = (room - ws - wn - wl) / 2;
        DrawFittedText(canvas, page, left, base, 0, size.S, room);
        if (gap > 0) {
            DrawFittedText(canvas, page, left + ws + gap, base, 0, number.S, 0);
            DrawFittedText(canvas, page, left + ws + gap + wn + gap, base, 0, layout.S, 0);
        }
    }

    HPDF_Page_SetFontAndSize(page, font, 8);
    LabelLines lines;
    CollectLines(canvas, page, part, room, &lines);
    double next = base - 10;
    for (int i = 0; i < lines.Count && next >= bottom; i++) {
        DrawFittedText(canvas, page, left, next, 0, lines.Lines[i].S, room);
        base = next;
        next -= kSmallLine;
    }

    // The drawing takes what is left between the last line and the frame.
    double top = base - 4;
    double boxBottom = (y + 1) * k + 3;
    double boxH = top - boxBottom;
    if (boxH >= 6 && room >= 6)
        DrawPartSketch(page, part, left, boxBottom, room, boxH);
    else
        VO_VERBOSE("no space for drawing %g x %g\n", room, boxH > 0 ? boxH : 0);
    HPDF_Page_SetFontAndSize(page, font, 12);
}

int PrintLabelPage(VoPDFCanvas* canvas, HPDF_Doc doc, const VoLabelSettings* s, int partIndex) {
    if (canvas == nullptr || doc == nullptr || !UsableSettings(s)) return 0;
    CurProject* p = canvas->Project;
    if (p == nullptr) return 0;
    long lines = std::lround(s->LabelWidth * kLineRatio);
    if (lines < 2) {
        PrintFn("Maxlines <= 1\n");
        return 0;
    }
    double pageL = s->LabelPageLength * k, pageW = s->LabelPageWidth * k;
    if (!(pageL >= kMinPageSide && pageL <= kMaxPageSide && pageW >= kMinPageSide && pageW <= kMaxPageSide)) {
        PrintFn("Label sheet of %g x %g mm cannot be printed: no label document\n", s->LabelPageLength,
                s->LabelPageWidth);
        return 0;
    }
    HPDF_Page page = NewSheet(doc, s, canvas->PdfFont);
    if (page == nullptr) return 0;
    canvas->Page = page;

    if (partIndex >= 0) {
        // No part, no label: the index never reaches before the array.
        if (p->PartCount == 0 || p->Parts == nullptr) return 0;
        if (static_cast<unsigned>(partIndex) >= p->PartCount) partIndex = static_cast<int>(p->PartCount) - 1;
        PrintLabel(canvas, doc, page, &p->Parts[partIndex], nullptr, -1, 0, s->LabelMarginX, s->LabelMarginY,
                   s->LabelLength, s->LabelWidth);
        return 1;
    }

    const long perSheet = static_cast<long>(s->LabelCountX) * s->LabelCountY;
    const double gx =
        s->LabelCountX > 1
            ? (s->LabelPageLength - 2 * s->LabelMarginX - s->LabelCountX * s->LabelLength) / (s->LabelCountX - 1)
            : 0;
    const double gy = s->LabelCountY > 1 ? (s->LabelPageWidth - 2 * s->LabelMarginY - s->LabelCountY * s->LabelWidth) /
                                               (s->LabelCountY - 1)
                                         : 0;
    long drawn = 0;
    double x = s->LabelMarginX, y = s->LabelMarginY;
    int column = 0;
    for (unsigned l = 0; l < p->SolutionLayoutCount && p->SolutionLayouts != nullptr; l++) {
        const VoSolutionLayout& layout = p->SolutionLayouts[l];
        for (int r = 0; r < layout.LayoutCount; r++) {
            for (int i = 0; i < layout.PartCount; i++) {
                long index = static_cast<long>(layout.PartNo) + i;
                if (index < 0 || index >= static_cast<long>(p->SolutionPartCount)) continue;
                const VoSolutionPart& sp = p->SolutionParts[index];
                if (sp.PartIndex < 0 || static_cast<unsigned>(sp.PartIndex) >= p->PartCount) continue;
                if (drawn > 0 && drawn % perSheet == 0) {
                    page = NewSheet(doc, s, canvas->PdfFont);
                    if (page == nullptr) return static_cast<int>(drawn);
                    canvas->Page = page;
                    x = s->LabelMarginX;
                    y = s->LabelMarginY;
                    column = 0;
                }
                PrintLabel(canvas, doc, page, &p->Parts[sp.PartIndex], &sp, static_cast<int>(index), r, x, y,
                           s->LabelLength, s->LabelWidth);
                drawn++;
                x += s->LabelLength + gx;
                if (++column >= s->LabelCountX) {
                    column = 0;
                    x = s->LabelMarginX;
                    y += s->LabelWidth + gy;
                }
            }
        }
    }
    return drawn > INT_MAX ? INT_MAX : static_cast<int>(drawn);
}

int PrintLabels(VoPDFCanvas* canvas, const VoLabelSettings* settings, bool openViewer, int partIndex) {
    if (canvas == nullptr || canvas->Project == nullptr || settings == nullptr) return 0;
    CurProject* p = canvas->Project;
    if (partIndex < 0 && p->SolutionLayoutCount == 0) return 0;
    if (partIndex >= 0 && p->PartCount == 0) return 0;
    if (!UsableSettings(settings)) return 0;
    if (canvas->Pdf != nullptr) return 0;  // the surface's own document is still open

    // A part's label file is named by the part's place in the order (the
    // rank of its number, so "part4" holds #5 of a list numbered from 1),
    // not by where the run's sorting left it.
    int fileIndex = partIndex;
    if (partIndex >= 0 && static_cast<unsigned>(partIndex) < p->PartCount) {
        const unsigned self = static_cast<unsigned>(partIndex);
        const int number = EntryNumber(p->Parts, p->PartCount, self);
        fileIndex = 0;
        for (unsigned j = 0; j < p->PartCount; j++) {
            const int other = EntryNumber(p->Parts, p->PartCount, j);
            if (other < number || (other == number && j < self)) fileIndex++;
        }
    }
    char name[VO_TEXT_LEN];
    if (!LabelFileName(canvas->OutputPath, fileIndex, name, sizeof(name))) {
        PrintFn("Label file name too long for %s: no label document\n", canvas->OutputPath);
        NoteOutputFailure();
        return 0;
    }
    VO_VERBOSE("label file='%s'\n", name);
    canvas->Pdf = HPDF_New(nullptr, nullptr);
    if (canvas->Pdf == nullptr) return 0;
    int result = 0;
    canvas->PdfFont = HPDF_GetFont(canvas->Pdf, "Helvetica", "WinAnsiEncoding");
    if (canvas->PdfFont != nullptr) {
        int labels = PrintLabelPage(canvas, canvas->Pdf, settings, partIndex);
        if (partIndex >= 0) VO_VERBOSE("draw single label #%d n=%d\n", partIndex, labels);
        if (labels > 0) {
            if (SavePdfDocument(canvas->Pdf, name, "the label document")) {
                result = 1;
                if (openViewer) StartLocalViewer(name);
            }
        }
    }
    // The borrowed fields are given back empty.
    HPDF_Free(canvas->Pdf);
    canvas->Pdf = nullptr;
    canvas->Page = nullptr;
    canvas->PdfFont = nullptr;
    return result;
}
