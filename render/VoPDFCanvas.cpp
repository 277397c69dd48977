// The PDF drawing surface: pages with fixed margins and a footer, a text
// cursor that breaks pages, and tables printed in measured columns.
#include "render/VoPDFCanvas.h"

#include <cmath>
#include <cstdio>

#include "platform/OutputFile.h"
#include "project/Texts.h"
#include "render/PalletPictures.h"

namespace {

constexpr double kMm10 = 10 * VO_PT_PER_MM;
constexpr double kMm20 = 20 * VO_PT_PER_MM;
constexpr double kPalletBox = 100 * VO_PT_PER_MM;  // pallet pictures fit in 100 mm
constexpr double kDefaultFontSize = 9;
// Room for the labels above and below a layout drawing: two 8-point lines.
constexpr double kLabelBand = 18;

double Unit(int c) { return c / 255.0; }

}  // namespace

void FormatAlgorithmTag(const CurProject* project, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return;
    out[0] = 0;
    if (project == nullptr) return;
    int t = project->OptType;
    int u = project->UsedOptType;
    if (t == VO_OPT_BEST || t == VO_OPT_BAR) {
        if (u == VO_OPT_STRIPE)
            std::snprintf(out, outSize, "#%dS", t);
        else if (u == VO_OPT_BUB)
            std::snprintf(out, outSize, "#%dB", t);
        else
            std::snprintf(out, outSize, "#%d:%d", t, u);
    } else if (t == VO_OPT_STRIPE) {
        std::snprintf(out, outSize, "#%dS", t);
    } else if (t == VO_OPT_BUB) {
        std::snprintf(out, outSize, "#%dB", t);
    } else {
        std::snprintf(out, outSize, "#%d", t);
    }
}

VoPDFCanvas::VoPDFCanvas()
    : TextScale(1.0),
      Page(nullptr),
      Pdf(nullptr),
      PdfFont(nullptr),
      Table(this),
      MarginLeft(0),
      MarginTop(0),
      MarginRight(0),
      MarginBottom(0),
      PageCount(0),
      CurrentFontSize(kDefaultFontSize),
      PathX(0),
      PathY(0),
      KeptForDrawing(false),
      KeptPage(0) {
    // Helvetica's glyphs reach 0.718 of the size above the baseline and
    // 0.207 below it.
    TextAscent = 0.72;
    TextDescent = 0.21;
}

VoPDFCanvas::~VoPDFCanvas() {
    ClearCells(&Table);
    if (Pdf != nullptr) HPDF_Free(Pdf);
}

int VoPDFCanvas::Open() {
    if (Pdf != nullptr) HPDF_Free(Pdf);
    Page = nullptr;
    PdfFont = nullptr;
    Pdf = HPDF_New(nullptr, nullptr);
    if (Pdf == nullptr) return 0;
    PdfFont = HPDF_GetFont(Pdf, "Helvetica", "WinAnsiEncoding");
    if (PdfFont == nullptr) {
        HPDF_Free(Pdf);
        Pdf = nullptr;
        return 0;
    }
    return NewPage();
}

bool SavePdfDocument(HPDF_Doc pdf, const char* path, const char* what) {
    if (pdf == nullptr || path == nullptr) return false;
    // libharu's own file writing does not notice a failed final flush, so
    // the document is built in memory and written through an output file.
    if (HPDF_SaveToStream(pdf) != HPDF_OK) {
        ReportOutputFailure(what, path);
        return false;
    }
    VoOutputFile out;
    if (!out.Open(path, what)) return false;
    HPDF_ResetStream(pdf);
    HPDF_BYTE chunk[8192];
    for (;;) {
        HPDF_UINT32 n = sizeof chunk;
        HPDF_STATUS status = HPDF_ReadFromStream(pdf, chunk, &n);
        if (n > 0 && !out.Write(chunk, n)) break;
        if (status == HPDF_STREAM_EOF) break;
        if (status != HPDF_OK) {
            out.Discard();
            ReportOutputFailure(what, path);
            return false;
        }
    }
    return out.Commit();
}

int VoPDFCanvas::Close() {
    if (Pdf == nullptr) return 0;
    int result = 0;
    if (OutputPath[0] != 0) result = SavePdfDocument(Pdf, OutputPath, "the PDF document") ? 1 : 0;
    // The document is freed on every path, saved or not.
    HPDF_Free(Pdf);
    Pdf = nullptr;
    Page = nullptr;
    PdfFont = nullptr;
    return result;
}

int VoPDFCanvas::IsOpen() { return Pdf != nullptr ? 1 : 0; }

int VoPDFCanvas::NewPage() {
    if (Pdf == nullptr || PdfFont == nullptr) return 0;
    HPDF_Page page = HPDF_AddPage(Pdf);
    if (page == nullptr) return 0;
    Page = page;
    int paper = Project != nullptr ? Project->Paper : 0;
    HPDF_PageSizes size = paper == 2 || paper == 3 ? HPDF_PAGE_SIZE_LETTER : HPDF_PAGE_SIZE_A4;
    HPDF_PageDirection direction = paper == 1 || paper == 3 ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT;
    HPDF_Page_SetSize(Page, size, direction);
    if (paper == 0 || paper == 2) {
        MarginLeft = MarginBottom = kMm20;
        MarginTop = MarginRight = kMm10;
    } else {
        MarginLeft = MarginBottom = MarginTop = MarginRight = kMm10;
    }
    TextScale = 1.0;
    PageWidth = HPDF_Page_GetWidth(Page);
    PageHeight = HPDF_Page_GetHeight(Page);
    SetFont(nullptr, static_cast<int>(kDefaultFontSize));
    SetLineWidth(1);
    OriginX = MarginLeft;
    OriginY = PageHeight - MarginTop;
    CursorX = OriginX;
    CursorY = OriginY - CurrentFontSize * TextScale;
    PageCount++;
    WriteFooter();
    return 1;
}

void VoPDFCanvas::WriteFooter() {
    double labelWidth = 0, labelHeight = 0;
    char label[64];
    std::snprintf(label, sizeof(label), "%s %d", LocalPlainText(VoTxtPage), PageCount);
    GetTextSize(label, &labelWidth, &labelHeight, -1, &Font);
    double y = MarginBottom - labelHeight;
    const VoColor* black = &Colors[VO_COLOR_BLACK];
    DrawText(PageWidth - MarginRight - labelWidth, y, label, black, &Font);
    if (Project == nullptr) return;
    char tag[32];
    FormatAlgorithmTag(Project, tag, sizeof(tag));
    char product[64];
    std::snprintf(product, sizeof(product), "%s V%s %s", "Pellom", "2.387", tag);
    DrawText(MarginLeft, y, product, black, &Font);
}

void VoPDFCanvas::SetFill(const VoColor* color) {
    if (Page != nullptr && color != nullptr) HPDF_Page_SetRGBFill(Page, Unit(color->R), Unit(color->G), Unit(color->B));
}

void VoPDFCanvas::SetStroke(const VoColor* color) {
    if (Page != nullptr && color != nullptr)
        HPDF_Page_SetRGBStroke(Page, Unit(color->R), Unit(color->G), Unit(color->B));
}

// MoveTo sets the pen; LineTo strokes one segment from the pen and moves
// it, so no open path is ever left behind for the text operations.
int VoPDFCanvas::MoveTo(double x, double y) {
    if (Page == nullptr) return 0;
    PathX = x;
    PathY = y;
    return 1;
}

int VoPDFCanvas::LineTo(double x, double y) {
    if (Page == nullptr) return 0;
    HPDF_Page_MoveTo(Page, PathX, PathY);
    HPDF_Page_LineTo(Page, x, y);
    HPDF_Page_Stroke(Page);
    PathX = x;
    PathY = y;
    return 1;
}

int VoPDFCanvas::FillRect(double x, double y, double w, double h, const VoColor* color) {
    if (Page == nullptr) return 0;
    SetFill(color);
    HPDF_Page_Rectangle(Page, x, y, w, h);
    HPDF_Page_Fill(Page);
    return 1;
}

int VoPDFCanvas::DrawRect(double x, double y, double w, double h, const VoColor* color) {
    if (Page == nullptr) return 0;
    SetStroke(color);
    HPDF_Page_Rectangle(Page, x, y, w, h);
    HPDF_Page_Stroke(Page);
    return 1;
}

void VoPDFCanvas::CirclePath(double cx, double cy, double r) {
    const double k = 0.552 * r;
    HPDF_Page_MoveTo(Page, cx + r, cy);
    HPDF_Page_CurveTo(Page, cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    HPDF_Page_CurveTo(Page, cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    HPDF_Page_CurveTo(Page, cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    HPDF_Page_CurveTo(Page, cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    HPDF_Page_ClosePath(Page);
}

int VoPDFCanvas::DrawCircle(double cx, double cy, double diameter, const VoColor* color) {
    if (Page == nullptr) return 0;
    SetStroke(color != nullptr ? color : &Colors[VO_COLOR_BLACK]);
    HPDF_Page_SetLineWidth(Page, 1);
    CirclePath(cx, cy, diameter / 2);
    HPDF_Page_Stroke(Page);
    return 1;
}

int VoPDFCanvas::DrawDashedCircle(double cx, double cy, double diameter, const VoColor* color) {
    if (Page == nullptr) return 0;
    const HPDF_UINT16 dash[] = {3, 6};
    HPDF_Page_SetDash(Page, dash, 2, 0);
    DrawCircle(cx, cy, diameter, color);
    HPDF_Page_SetDash(Page, nullptr, 0, 0);
    return 1;
}

int VoPDFCanvas::DrawDashedRect(double x, double y, double w, double h, const VoColor*) {
    if (Page == nullptr) return 0;
    const HPDF_UINT16 dash[] = {3, 6};
    HPDF_Page_SetDash(Page, dash, 2, 2);
    HPDF_Page_Rectangle(Page, x, y, w, h);
    HPDF_Page_Stroke(Page);
    HPDF_Page_SetDash(Page, nullptr, 0, 0);
    return 1;
}

int VoPDFCanvas::SetFont(const char*, int size) {
    if (Page == nullptr || PdfFont == nullptr) return 0;
    CurrentFontSize = size;
    HPDF_Page_SetFontAndSize(Page, PdfFont, size);
    return 1;
}

int VoPDFCanvas::SetLineWidth(int width) {
    if (Page == nullptr) return 0;
    HPDF_Page_SetLineWidth(Page, width);
    return 1;
}

int VoPDFCanvas::DrawText(double x, double y, const char* text, const VoColor* color, const VoFont*) {
    if (Page == nullptr) return 0;
    if (text == nullptr || text[0] == 0) return 1;
    SetFill(color);
    HPDF_Page_BeginText(Page);
    HPDF_Page_TextOut(Page, x, y, text);
    HPDF_Page_EndText(Page);
    return 1;
}

int VoPDFCanvas::PrintText(const char* text, const VoColor* color, const VoFont* font) {
    if (Page == nullptr) return 0;
    if (text == nullptr) return 1;
    DrawText(CursorX, CursorY, text, color, font);
    double w = 0;
    GetTextSize(text, &w, nullptr, -1, font);
    CursorX += w;
    return 1;
}

int VoPDFCanvas::GetTextSize(const char* text, double* width, double* height, int, const VoFont*) {
    if (text == nullptr || Page == nullptr) return 0;
    if (height != nullptr) *height = CurrentFontSize * TextScale;
    if (width != nullptr) *width = (text[0] != 0 ? HPDF_Page_TextWidth(Page, text) : 0) * TextScale;
    return 1;
}

int VoPDFCanvas::DrawTextUp(double x, double y, const char* text, const VoColor* color, const VoFont* font) {
    if (Page == nullptr) return 0;
    if (text == nullptr || text[0] == 0) return 1;
    // The colour is applied when given: otherwise the text would take the
    // fill of the piece just drawn and a width label on a white part would
    // be white on white.
    SetFill(color);
    double w = 0, h = 0;
    GetTextSize(text, &w, &h, -1, font);
    HPDF_Page_BeginText(Page);
    HPDF_Page_SetTextMatrix(Page, 0, 1, -1, 0, x + h, y - w);
    HPDF_Page_ShowText(Page, text);
    HPDF_Page_EndText(Page);
    return 1;
}

int VoPDFCanvas::PrintTextUp(const char* text) { return DrawTextUp(CursorX, CursorY, text, nullptr, &Font); }

int VoPDFCanvas::NewLine() {
    double f = CurrentFontSize * TextScale;
    if (CursorY - 1.3 * f > MarginBottom)
        CursorY -= 0.3 * f;
    else
        NewPage();
    CursorX = OriginX;
    return 1;
}

int VoPDFCanvas::PrintSeparator() { return NewLine(); }
int VoPDFCanvas::DocumentFrame(bool) { return 1; }
int VoPDFCanvas::PrintLink(const char*, const char*) { return 1; }
int VoPDFCanvas::AddEmptyCell(bool, bool) { return 1; }

int VoPDFCanvas::HeadingSize(int level) { return level == 1 ? 14 : level == 2 ? 12 : level == 3 ? 10 : 9; }

int VoPDFCanvas::PrintHeading(const char* text, int level) {
    int size = HeadingSize(level);
    if (!(CursorY - size > MarginBottom)) NewPage();
    SetFont(nullptr, size);
    CursorY -= size;
    OriginY -= size;
    // A heading longer than the line ends in "..." at the right margin.
    std::string shortened;
    if (text != nullptr) text = Shortened(text, PageWidth - MarginRight - CursorX, &shortened);
    PrintText(text, &Colors[VO_COLOR_BLACK], &Font);
    CursorY -= size;
    OriginY -= size;
    SetFont(nullptr, static_cast<int>(kDefaultFontSize));
    OriginX = CursorX = MarginLeft;
    NewLine();
    return 1;
}

int VoPDFCanvas::AddTextCell(const char* text, bool) { return AddCell(&Table, text, true); }

int VoPDFCanvas::AddLabelTextCell(const char* label, const char* text, bool) {
    AddCell(&Table, label);
    return AddCell(&Table, text, true);
}

int VoPDFCanvas::AddLabelValueCell(const char* label, double value, bool) {
    AddCell(&Table, label);
    return AddCell(&Table, FormatNumber(value));
}

int VoPDFCanvas::AddValueCell(double value, bool) { return AddCell(&Table, FormatNumber(value)); }

int VoPDFCanvas::AddIntCell(int value, bool) { return AddCell(&Table, Format("%d", value)); }

int VoPDFCanvas::NewRow(bool first, bool second) {
    if (first || second) Table.NextRow();
    return 1;
}

int VoPDFCanvas::TableBeginEnd(bool begin, bool newRow) {
    if (begin) {
        ClearCells(&Table);
        CursorX = OriginX;
        if (newRow) NewRow(true, false);
        return 1;
    }
    EndTable(newRow);
    return 1;
}

void VoPDFCanvas::EndTable(bool newRow) {
    if (Table.WidestRow == 0 && Table.CurrentRow < 0) return;
    OriginY = CursorY;
    double f = CurrentFontSize * TextScale;
    int rows = Table.UsedRows();
    int columns = Table.WidestRow < VO_TABLE_CELLS ? Table.WidestRow : VO_TABLE_CELLS;
    const VoColor* black = &Colors[VO_COLOR_BLACK];
    // A table wider than the page shortens its text columns to fit.
    double widths[VO_TABLE_CELLS];
    FitColumns(&Table, columns, PageWidth - MarginRight - OriginX, widths);
    std::string shortened;
    for (int i = 0; i < rows; i++) {
        double x = OriginX;
        for (int j = 0; j < columns; j++) {
            if (const char* cell = Table.Cells[i][j]) {
                if (Table.TextCells[i][j] && widths[j] < Table.ColumnWidths[j])
                    cell = Shortened(cell, widths[j], &shortened);
                DrawText(x, OriginY, cell, black, &Font);
            }
            x += VO_TABLE_CELL_SPACING + widths[j];
        }
        OriginY -= VO_TABLE_CELL_SPACING + f;
        if (!(OriginY > MarginBottom)) NewPage();
    }
    ClearCells(&Table);
    CursorX = OriginX;
    CursorY = OriginY;
    if (newRow) NewRow(true, false);
}

const char* VoPDFCanvas::Shortened(const char* text, double width, std::string* out) {
    double w = 0;
    GetTextSize(text, &w, nullptr, -1, nullptr);
    if (w <= width) return text;
    // The longest start of the text that fits with "..." after it.
    size_t n = std::strlen(text);
    while (n > 0) {
        --n;
        *out = std::string(text, n) + "...";
        w = 0;
        GetTextSize(out->c_str(), &w, nullptr, -1, nullptr);
        if (w <= width) break;
    }
    if (n == 0) *out = "...";
    return out->c_str();
}

int VoPDFCanvas::BeginLayoutImage() { return SetFont(nullptr, 8); }

int VoPDFCanvas::EndLayoutImage() {
    SetFont(nullptr, static_cast<int>(kDefaultFontSize));
    SetFill(&Colors[VO_COLOR_BLACK]);
    return Page != nullptr;
}

int VoPDFCanvas::SetLayoutScale(const VoPart* basePart) {
    bool pallet = Project != nullptr && Project->OptMode == VO_MODE_PALLET;
    double usableWidth = PageWidth - MarginLeft - MarginRight;
    DrawHeight = (PageHeight - MarginBottom - MarginTop) * (pallet ? 0.35 : 0.45);
    DrawWidth = usableWidth * (pallet ? 0.6 : 0.9);
    if (!VoCanvas::SetLayoutScale(basePart)) return 0;
    // A drawing under the heading that was kept with it stays on the page.
    if (!KeptForDrawing || PageCount != KeptPage) NewPage();
    KeptForDrawing = false;
    // The labels have the band above and below the drawing and the margin
    // beside it that centring leaves.
    CursorY -= DrawHeight + kLabelBand - CurrentFontSize * TextScale;
    CursorX += (usableWidth - DrawWidth) * 0.5;
    LabelRoomMaxX = std::max(1.0, (usableWidth - DrawWidth) * 0.5);
    LabelRoomMaxY = kLabelBand;
    return 1;
}

int VoPDFCanvas::SetPalletScale(const VoPart* pallet) {
    DrawWidth = DrawHeight = 0;
    if (!FitPalletPicture(pallet, kPalletBox, kPalletBox, &Scale, &DrawWidth, &DrawHeight)) return 0;
    CursorY -= DrawHeight;
    if (CursorY < MarginBottom) {
        NewPage();
        CursorY -= DrawHeight;
    }
    CursorX = (PageWidth - 2 * GridGapY - DrawWidth) * 0.5;
    return 1;
}

int VoPDFCanvas::DrawBox3D(double scale, double x, double y, double z, double xl, double yl, double zl,
                           const VoColor* color) {
    if (Page == nullptr) return 0;
    VoBoxFaces faces;
    if (!IsometricBoxFaces(CursorX, CursorY, scale, x, y, z, xl, yl, zl, &faces)) return 0;
    const VoColor white = {255, 255, 255, 0};
    SetFill(color != nullptr ? color : &white);
    SetStroke(&Colors[VO_COLOR_BLACK]);
    for (const auto& face : faces.Corner) {
        HPDF_Page_MoveTo(Page, face[0][0], face[0][1]);
        for (int i = 1; i < 4; i++) HPDF_Page_LineTo(Page, face[i][0], face[i][1]);
        HPDF_Page_ClosePathFillStroke(Page);
    }
    return 1;
}

int VoPDFCanvas::KeepWithDrawing(const VoPart* drawn, bool palletPicture, const int* levels, int count) {
    if (Page == nullptr || drawn == nullptr) return 0;
    double need = 0;
    for (int i = 0; i < count; i++) need += 2 * HeadingSize(levels[i]) + 0.3 * kDefaultFontSize;
    if (palletPicture) {
        double scale = 0, w = 0, h = 0;
        if (!FitPalletPicture(drawn, kPalletBox, kPalletBox, &scale, &w, &h)) return 1;
        if (!(CursorY - need - h > MarginBottom)) NewPage();
        return 1;
    }
    // A layout drawing starts a page of its own, its headings with it.
    if (CursorY < PageHeight - MarginTop - CurrentFontSize * TextScale - 0.5) NewPage();
    KeptForDrawing = true;
    KeptPage = PageCount;
    return 1;
}

int VoPDFCanvas::BeginPalletImage() { return 1; }
int VoPDFCanvas::EndPalletImage() { return 1; }
