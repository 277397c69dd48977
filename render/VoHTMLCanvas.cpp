// The HTML page with its PNG pictures. Markup goes straight into the page
// file; each picture is a libgd palette image in the surface's y-up
// coordinates, flipped onto the picture's top-left origin, and saved beside
// the page when it ends.
#include "render/VoHTMLCanvas.h"

#include <gdfonts.h>
#include <gdfontt.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <utility>

#include "platform/OutputFile.h"
#include "platform/Platform.h"
#include "project/RunState.h"
#include "render/PalletPictures.h"

namespace {

// Both pages declare their charset: every text is written as ISO-8859-1.
const char kCharsetLine[] = "<meta charset='ISO-8859-1'>\n";

// Largest side of a picture; a larger one means a broken scale.
constexpr double kMaxImageSide = 20000;

// A surface coordinate as a pixel: rounded, and kept inside the int range
// (libgd clips whatever lies outside the picture).
int ToPixel(double v) {
    if (!(v == v)) return 0;
    if (v > 1e8) return 100000000;
    if (v < -1e8) return -100000000;
    return static_cast<int>(std::lround(v));
}

// The same, truncated toward zero, for the pen and the arc sizes.
int ToPixelTrunc(double v) {
    if (!(v == v)) return 0;
    if (v > 1e8) return 100000000;
    if (v < -1e8) return -100000000;
    return static_cast<int>(v);
}

// Diameter of a circle in pixels; far larger than any picture would only
// make libgd trace a curve that lies outside it.
int ArcSize(double diameter) {
    int d = ToPixelTrunc(diameter);
    return d < 0 ? 0 : d > 4 * kMaxImageSide ? static_cast<int>(4 * kMaxImageSide) : d;
}

unsigned char* GdText(const char* text) { return reinterpret_cast<unsigned char*>(const_cast<char*>(text)); }

}  // namespace

void InitHtmlSurface(VoHTMLCanvas* s, int width, int height) {
    if (s == nullptr) return;
    s->ImgTagPad = VO_HTML_IMG_TAG_PAD;
    s->ImageOffsetX = VO_HTML_IMAGE_BORDER;
    s->ImageOffsetY = VO_HTML_IMAGE_BORDER;
    s->LayoutImageCount = 0;
    s->PalletImageCount = 0;
    s->PageOut.Discard();
    s->PageFile = nullptr;
    s->Image = nullptr;
    s->ColorsAllocated = 0;
    s->ImageMaxWidth = width;
    s->ImageMaxHeight = height;
}

VoHTMLCanvas::VoHTMLCanvas() : VoHTMLCanvas(800, 600) {}

VoHTMLCanvas::VoHTMLCanvas(int width, int height)
    : ImgTagPad(VO_HTML_IMG_TAG_PAD),
      ImageOffsetX(VO_HTML_IMAGE_BORDER),
      ImageOffsetY(VO_HTML_IMAGE_BORDER),
      LayoutImageCount(0),
      PageFile(nullptr),
      PalletMode(0),
      ImageHeight(0),
      ImageWidth(0),
      ImageMaxHeight(height),
      ImageMaxWidth(width),
      ColorsAllocated(0),
      ImageBasePart{},
      Image(nullptr),
      PalletImageCount(0),
      PenX(0),
      PenY(0),
      WriteFailed(false),
      PageWritten(false),
      PageRefused(false) {
    // The small font's cells hold the glyphs from their top to their
    // bottom.
    TextAscent = 1;
    TextDescent = 0;
}

// An unfinished page is dropped with its temporary file.
VoHTMLCanvas::~VoHTMLCanvas() { FreeImage(); }

// ---------------------------------------------------------------- page file

int VoHTMLCanvas::Open() {
    if (PageFile != nullptr) Close();
    PalletMode = Project != nullptr && Project->OptMode == VO_MODE_PALLET;
    WriteFailed = false;
    PageWritten = false;
    PageRefused = true;
    if (OutputPath[0] == 0) return 0;
    // Written under a temporary name and renamed into place when complete.
    if (!PageOut.Open(OutputPath, Preview ? "the HTML preview" : "the HTML page")) return 0;
    PageFile = PageOut.File();
    PageRefused = false;
    // The compact page has no frame of its own; it declares its charset
    // here.
    if (Preview) Raw(kCharsetLine);
    return 1;
}

int VoHTMLCanvas::Close() {
    if (PageFile == nullptr) return 0;
    PageFile = nullptr;
    if (WriteFailed) {
        PageOut.Discard();
        ReportOutputFailure(Preview ? "the HTML preview" : "the HTML page", OutputPath);
    }
    PageWritten = !WriteFailed && PageOut.Commit();
    return PageWritten ? 1 : 0;
}

int VoHTMLCanvas::IsOpen() { return PageFile != nullptr; }

void VoHTMLCanvas::Raw(const char* text) {
    if (PageFile == nullptr || text == nullptr) return;
    if (std::fputs(text, PageFile) < 0) WriteFailed = true;
}

void VoHTMLCanvas::Rawf(const char* format, ...) {
    if (PageFile == nullptr) return;
    va_list args;
    va_start(args, format);
    if (std::vfprintf(PageFile, format, args) < 0) WriteFailed = true;
    va_end(args);
}

void VoHTMLCanvas::Escaped(const char* text) {
    if (PageFile == nullptr || text == nullptr) return;
    for (const char* c = text; *c; c++) {
        switch (*c) {
            case '&':
                Raw("&amp;");
                break;
            case '<':
                Raw("&lt;");
                break;
            case '>':
                Raw("&gt;");
                break;
            case '"':
                Raw("&quot;");
                break;
            case '\'':
                Raw("&#39;");
                break;
            default:
                if (std::fputc(*c, PageFile) == EOF) WriteFailed = true;
        }
    }
}

void VoHTMLCanvas::BoldEscaped(const char* text, bool bold) {
    if (bold) Raw("<b>");
    Escaped(text);
    if (bold) Raw("</b>");
}

void VoHTMLCanvas::LabelCell(const char* label, bool bold) {
    Raw("<td>");
    if (label == nullptr || label[0] == 0) return;
    if (bold) Raw("<b>");
    Escaped(label);
    Raw(":");
    if (bold) Raw("</b>");
}

// ---------------------------------------------------------------- markup

int VoHTMLCanvas::DocumentFrame(bool begin) {
    if (PageFile == nullptr) return 0;
    if (begin) {
        Raw("<html>\n");
        Raw(kCharsetLine);
        Raw("<link rel='stylesheet' type='text/css' href='/common/tkview.css'>\n"
            "<body><div style='display: table;margin-right: auto;margin-left: auto;'>");
    } else {
        Raw("</div></body></html>");
    }
    return 1;
}

int VoHTMLCanvas::PrintHeading(const char* text, int level) {
    if (PageFile == nullptr) return 0;
    if (text == nullptr) text = "";
    if (level >= 1 && level <= 3) {
        if (text[0] == 0) return 1;
        Rawf("<h%d>", level);
        Escaped(text);
        Rawf("</h%d>", level);
    } else {
        Escaped(text);
        Raw("<br>");
    }
    return 1;
}

int VoHTMLCanvas::PrintSeparator() {
    if (PageFile == nullptr) return 0;
    Raw("<hr noshade size='1'>\n");
    return 1;
}

int VoHTMLCanvas::PrintLink(const char* target, const char* text) {
    if (PageFile == nullptr) return 0;
    Raw("\n<a href='");
    Escaped(target);
    Raw("' >");
    Escaped(text);
    Raw("</a>\n");
    return 1;
}

int VoHTMLCanvas::TableBeginEnd(bool begin, bool newRow) {
    if (PageFile == nullptr) return 0;
    if (begin) {
        Raw("<table cellspacing='3'>\n");
        if (newRow) Raw("\n<tr>\n");
    } else {
        Raw("\n</table>\n");
    }
    return 1;
}

int VoHTMLCanvas::NewRow(bool first, bool second) {
    if (PageFile == nullptr) return 0;
    if (first || second) Raw("\n<tr>\n");
    return 1;
}

int VoHTMLCanvas::AddEmptyCell(bool first, bool second) {
    if (PageFile == nullptr) return 0;
    if (first) Raw("<td>");
    if (second) Raw("<td>");
    return 1;
}

int VoHTMLCanvas::AddTextCell(const char* text, bool bold) {
    if (PageFile == nullptr) return 0;
    Raw("<td>");
    if (bold) Raw("<b>");
    // The report pages' one piece of deliberate markup (an entity of the
    // compact page) comes through RawCellText and is written as it is.
    if (RawCellText != nullptr)
        Raw(RawCellText);
    else
        Escaped(text);
    if (bold) Raw("</b>");
    return 1;
}

int VoHTMLCanvas::AddIntCell(int value, bool bold) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return AddTextCell(text, bold);
}

int VoHTMLCanvas::AddValueCell(double value, bool bold) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return AddTextCell(text, bold);
}

int VoHTMLCanvas::AddLabelValueCell(const char* label, double value, bool bold) {
    if (PageFile == nullptr) return 0;
    LabelCell(label, bold);
    Rawf("<td>%g", value);
    return 1;
}

int VoHTMLCanvas::AddLabelTextCell(const char* label, const char* text, bool bold) {
    if (PageFile == nullptr) return 0;
    LabelCell(label, bold);
    Raw("<td>");
    Escaped(text);
    return 1;
}

// ---------------------------------------------------------------- pictures

int VoHTMLCanvas::PixelX(double x) const { return ToPixel(x + ImageOffsetX); }

int VoHTMLCanvas::PixelY(double y) const { return ToPixel(ImageOffsetY + DrawHeight - y); }

void VoHTMLCanvas::PixelRect(double x, double y, double w, double h, int* x1, int* y1, int* x2, int* y2) const {
    *x1 = PixelX(x);
    *x2 = PixelX(x + w);
    *y1 = PixelY(y + h);
    *y2 = PixelY(y);
    if (*x1 > *x2) std::swap(*x1, *x2);
    if (*y1 > *y2) std::swap(*y1, *y2);
}

int VoHTMLCanvas::InitColors() {
    VoCanvas::InitColors();
    if (Image == nullptr) return 1;
    // The palette as the pictures show it: the base part a little darker,
    // the cuts along x olive.
    static const int kPalette[VO_COLOR_COUNT][3] = {
        {0, 0, 0},       {222, 222, 222}, {255, 255, 255}, {128, 128, 0},   {4, 123, 253},
        {144, 238, 144}, {255, 239, 213}, {255, 255, 255}, {231, 224, 189},
    };
    for (int i = 0; i < VO_COLOR_COUNT; i++) {
        if (i == VO_COLOR_PART) {
            Colors[i] = Colors[VO_COLOR_BACKGROUND];
            continue;
        }
        Colors[i].Index = gdImageColorAllocate(Image, kPalette[i][0], kPalette[i][1], kPalette[i][2]);
    }
    ColorsAllocated = 1;
    return 1;
}

int VoHTMLCanvas::PaletteIndex(const VoColor* color, bool whiteWhenNull) {
    if (color == nullptr) color = &Colors[whiteWhenNull ? VO_COLOR_BACKGROUND : VO_COLOR_BLACK];
    bool inTable = color >= Colors && color < Colors + VO_COLOR_COUNT;
    if (inTable && ColorsAllocated) return color->Index;
    return gdImageColorResolve(Image, color->R, color->G, color->B);
}

void VoHTMLCanvas::FreeImage() {
    if (Image != nullptr) gdImageDestroy(Image);
    Image = nullptr;
    ColorsAllocated = 0;
}

int VoHTMLCanvas::CreateImage(double width, double height) {
    FreeImage();
    // No pictures beside a page that could not be created.
    if (PageRefused) return 0;
    if (!(width >= 1 && width <= kMaxImageSide && height >= 1 && height <= kMaxImageSide)) {
        PrintFn("Picture size %g x %g refused\n", width, height);
        return 0;
    }
    int w = static_cast<int>(std::lround(width));
    int h = static_cast<int>(std::lround(height));
    Image = gdImageCreate(w, h);
    if (Image == nullptr) return 0;
    ImageWidth = w;
    ImageHeight = h;
    // Every picture gets its own palette; the first colour is the
    // background, which is then painted white.
    InitColors();
    gdImageFilledRectangle(Image, 0, 0, w - 1, h - 1, Colors[VO_COLOR_BACKGROUND].Index);
    PenX = ImageOffsetX;
    PenY = ImageOffsetY;
    CursorX = 0;
    CursorY = 0;
    return 1;
}

int VoHTMLCanvas::BeginLayoutImage(bool withBorder) {
    if (Preview) ImageOffsetX = ImageOffsetY = 0;
    layoutOffsetX_ = ImageOffsetX;
    layoutOffsetY_ = ImageOffsetY;
    if (withBorder) {
        // Each margin is wide enough for the widest label drawn beyond the
        // drawing, so no position text is cut at the picture's edge.
        ImageOffsetX = std::max(ImageOffsetX, static_cast<int>(std::ceil(LabelRoomX)) + 1);
        ImageOffsetY = std::max(ImageOffsetY, static_cast<int>(std::ceil(LabelRoomY)) + 1);
    }
    double bx = withBorder ? 2.0 * ImageOffsetX : 0;
    double by = withBorder ? 2.0 * ImageOffsetY : 0;
    return CreateImage(DrawWidth + bx + 1, DrawHeight + by + 1);
}

int VoHTMLCanvas::BeginLayoutImage() { return BeginLayoutImage(true); }

int VoHTMLCanvas::EndLayoutImage() {
    int saved = SaveImage(true);
    ImageOffsetX = layoutOffsetX_;
    ImageOffsetY = layoutOffsetY_;
    return saved;
}

int VoHTMLCanvas::BeginPalletImage() {
    if (Preview) ImageOffsetX = ImageOffsetY = 0;
    // The drawing sits at the offsets, so the picture carries the border on
    // both sides; without it the far side of the load would be cut off.
    return CreateImage(DrawWidth + 2.0 * ImageOffsetX + 1, DrawHeight + 2.0 * ImageOffsetY + 1);
}

int VoHTMLCanvas::EndPalletImage() { return SaveImage(false); }

int VoHTMLCanvas::SaveImage(bool layoutPicture) {
    if (Image == nullptr) return 0;
    int& counter = layoutPicture ? LayoutImageCount : PalletImageCount;
    int n;
    if (layoutPicture && counter < 0) {
        if (std::strstr(OutputPath, ".png") != nullptr)
            n = std::snprintf(TextBuffer, sizeof(TextBuffer), "%s", OutputPath);
        else
            n = std::snprintf(TextBuffer, sizeof(TextBuffer), "%s.png", OutputPath);
    } else {
        n = std::snprintf(TextBuffer, sizeof(TextBuffer), layoutPicture ? "%s_L%d.png" : "%s_P%d.png", OutputPath,
                          counter);
    }
    // A cut name would name another file: refuse it.
    if (n < 0 || n >= VO_TEXT_LEN) {
        TextBuffer[0] = 0;
        PrintFn("Picture name too long for %s\n", OutputPath);
        NoteOutputFailure();
        FreeImage();
        return 0;
    }
    if (layoutPicture) VO_VERBOSE("creating file: %s\n", TextBuffer);

    int size = 0;
    void* png = gdImagePngPtr(Image, &size);
    bool saved = png != nullptr && size > 0;
    if (saved)
        saved = WriteOutputFile(TextBuffer, "the picture", png, static_cast<size_t>(size));
    else
        ReportOutputFailure("the picture", TextBuffer);
    if (png != nullptr) gdFree(png);
    FreeImage();
    // The number is used up either way: the next picture keeps its own.
    counter++;
    if (!saved) return 0;

    if (!Preview && PageFile != nullptr) {
        char src[3 * VO_TEXT_LEN + 1];
        if (HtmlImageSource(TextBuffer, src, sizeof(src)))
            Rawf("<p align=center><img %*s src='%s'></p>", ImgTagPad, "$SID", src);
    }
    return 1;
}

int VoHTMLCanvas::SetLayoutScale(const VoPart* basePart) {
    if (basePart == nullptr || basePart->XL == 0) return 0;
    // A negative or unmeasurable outline would give a mirrored or
    // undefined picture.
    if (!(basePart->XL > 0) || !std::isfinite(basePart->XL) || !(basePart->YL >= 0) || !std::isfinite(basePart->YL))
        return 0;
    // A length so small that the scale overflows has no picture either.
    if (!std::isfinite(ImageMaxWidth / basePart->XL)) return 0;
    ImageHeight = ImageMaxHeight;
    ImageWidth = ImageMaxWidth;
    ImageBasePart = *basePart;
    FitToHeight = 0;
    Scale = ImageWidth / basePart->XL;
    if (ImageHeight >= Scale * basePart->YL) {
        ImageHeight = static_cast<int>(Scale * basePart->YL);
    } else {
        FitToHeight = 1;
        Scale = ImageHeight / basePart->YL;
        ImageWidth = static_cast<int>(basePart->XL * Scale);
    }
    if (ImageHeight == 0) ImageHeight = 50;  // a bar
    DrawHeight = ImageHeight;
    DrawWidth = ImageWidth;
    ResetHtmlPen();
    return 1;
}

int VoHTMLCanvas::SetPalletScale(const VoPart* pallet) {
    DrawWidth = DrawHeight = 0;
    return FitPalletPicture(pallet, ImageMaxWidth, ImageMaxHeight, &Scale, &DrawWidth, &DrawHeight) ? 1 : 0;
}

int VoHTMLCanvas::ResetHtmlPen() {
    PenX = ImageOffsetX;
    PenY = ImageOffsetY;
    CursorX = 0;
    CursorY = 0;
    return 0;
}

// ---------------------------------------------------------------- drawing

int VoHTMLCanvas::MoveTo(double x, double y) {
    PenX = ToPixelTrunc(x + ImageOffsetX);
    PenY = ToPixelTrunc(y + ImageOffsetY);
    return Image != nullptr;
}

int VoHTMLCanvas::LineTo(double x, double y) {
    int tx = ToPixelTrunc(x + ImageOffsetX);
    int ty = ToPixelTrunc(y + ImageOffsetY);
    if (Image == nullptr) {
        PenX = tx;
        PenY = ty;
        return 0;
    }
    auto clamp = [](int v, int limit) { return v < 0 ? 0 : v > limit ? limit : v; };
    int maxX = gdImageSX(Image) - 1;
    int maxY = gdImageSY(Image) - 1;
    PenX = clamp(PenX, maxX);
    PenY = clamp(PenY, maxY);
    tx = clamp(tx, maxX);
    ty = clamp(ty, maxY);
    gdImageLine(Image, PenX, PenY, tx, ty, PaletteIndex(nullptr, false));
    PenX = tx;
    PenY = ty;
    return 1;
}

int VoHTMLCanvas::FillRect(double x, double y, double w, double h, const VoColor* color) {
    if (Image == nullptr) return 0;
    int x1, y1, x2, y2;
    PixelRect(x, y, w, h, &x1, &y1, &x2, &y2);
    gdImageFilledRectangle(Image, x1, y1, x2, y2, PaletteIndex(color, true));
    return 1;
}

int VoHTMLCanvas::DrawRect(double x, double y, double w, double h, const VoColor* color) {
    if (Image == nullptr) return 0;
    int c = PaletteIndex(color, false);
    int x1, y1, x2, y2;
    PixelRect(x, y, w, h, &x1, &y1, &x2, &y2);
    // Thick vertical lines reach half their thickness further, so that the
    // corners close.
    int extra = Image->thick >= 2 ? Image->thick / 2 : 0;
    gdImageLine(Image, x1, y1, x2, y1, c);
    gdImageLine(Image, x1, y2, x2, y2, c);
    gdImageLine(Image, x1, y1 - extra, x1, y2 + extra, c);
    gdImageLine(Image, x2, y1 - extra, x2, y2 + extra, c);
    return 1;
}

int VoHTMLCanvas::DrawDashedRect(double x, double y, double w, double h, const VoColor* color) {
    if (Image == nullptr) return 0;
    int style[2] = {gdTransparent, PaletteIndex(color, false)};
    gdImageSetStyle(Image, style, 2);
    int x1, y1, x2, y2;
    PixelRect(x, y, w, h, &x1, &y1, &x2, &y2);
    gdImageRectangle(Image, x1, y1, x2, y2, gdStyled);
    return 1;
}

int VoHTMLCanvas::DrawCircle(double cx, double cy, double diameter, const VoColor* color) {
    if (Image == nullptr) return 0;
    int d = ArcSize(diameter);
    gdImageArc(Image, PixelX(cx), PixelY(cy), d, d, 0, 720, PaletteIndex(color, false));
    return 1;
}

int VoHTMLCanvas::DrawDashedCircle(double cx, double cy, double diameter, const VoColor* color) {
    if (Image == nullptr) return 0;
    int style[2] = {gdTransparent, PaletteIndex(color, false)};
    gdImageSetStyle(Image, style, 2);
    int d = ArcSize(diameter);
    gdImageArc(Image, PixelX(cx), PixelY(cy), d, d, 0, 720, gdStyled);
    return 1;
}

// The small font for the usual size, the tiny one (5 x 8) for smaller
// texts: the only two sizes the picture has.
int VoHTMLCanvas::SetFont(const char*, int size) {
    TinyFont = size < VO_HTML_LABEL_SIZE;
    return 1;
}

namespace {
gdFontPtr PictureFont(bool tiny) { return tiny ? gdFontGetTiny() : gdFontGetSmall(); }
}  // namespace

int VoHTMLCanvas::DrawText(double x, double y, const char* text, const VoColor* color, const VoFont*) {
    if (Image == nullptr || text == nullptr) return 0;
    gdFontPtr font = PictureFont(TinyFont);
    gdImageString(Image, font, PixelX(x), PixelY(y) - font->h, GdText(text), PaletteIndex(color, false));
    return 1;
}

// As on the PDF page, upward text ends at (x, y): it occupies x .. x + the
// font height and y - its length .. y.
int VoHTMLCanvas::DrawTextUp(double x, double y, const char* text, const VoColor* color, const VoFont*) {
    if (Image == nullptr || text == nullptr) return 0;
    gdFontPtr font = PictureFont(TinyFont);
    const double length = static_cast<double>(std::strlen(text)) * font->w;
    gdImageStringUp(Image, font, PixelX(x), PixelY(y - length), GdText(text), PaletteIndex(color, false));
    return 1;
}

int VoHTMLCanvas::GetTextSize(const char* text, double* width, double* height, int length, const VoFont*) {
    if (text == nullptr) return 0;
    size_t n = std::strlen(text);
    if (length >= 0 && static_cast<size_t>(length) < n) n = static_cast<size_t>(length);
    gdFontPtr font = PictureFont(TinyFont);
    if (width != nullptr) *width = static_cast<double>(n) * font->w;
    if (height != nullptr) *height = font->h;
    return 1;
}

int VoHTMLCanvas::DrawBox3D(double k, double x, double y, double z, double xl, double yl, double zl,
                            const VoColor* color) {
    if (Image == nullptr) return 0;
    VoBoxFaces faces;
    if (!IsometricBoxFaces(CursorX, CursorY, k, x, y, z, xl, yl, zl, &faces)) return 0;
    int fill = PaletteIndex(color, true);
    int black = PaletteIndex(nullptr, false);
    for (const auto& face : faces.Corner) {
        gdPoint pts[4];
        for (int i = 0; i < 4; i++) {
            pts[i].x = PixelX(face[i][0]);
            pts[i].y = PixelY(face[i][1]);
        }
        gdImageFilledPolygon(Image, pts, 4, fill);
        gdImagePolygon(Image, pts, 4, black);
    }
    return 1;
}

// ---------------------------------------------------------------- names

bool HtmlImageSource(const char* path, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    out[0] = 0;
    if (path == nullptr) return false;
    int sep = LastPathSeparator(path);
    const char* name = path + sep + 1;
    static const char kHex[] = "0123456789ABCDEF";
    size_t o = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; c++) {
        bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-' ||
                     *c == '.' || *c == '_' || *c == '~';
        size_t need = plain ? 1 : 3;
        if (o + need >= outSize) {
            out[0] = 0;
            return false;
        }
        if (plain) {
            out[o++] = static_cast<char>(*c);
        } else {
            out[o++] = '%';
            out[o++] = kHex[*c >> 4];
            out[o++] = kHex[*c & 15];
        }
    }
    out[o] = 0;
    return true;
}
