// The HTML drawing surface: text, headings and tables become markup written
// straight into the page file; every layout drawing and pallet picture
// becomes a libgd palette picture saved as a PNG beside the page and shown
// by an img tag.
//
// Every text the page receives is ISO-8859-1 and is escaped on the way out
// (the page declares that charset), so no project text can add markup.
#pragma once

#include <gd.h>

#include <cstdio>

#include "platform/OutputFile.h"
#include "render/VoCanvas.h"

constexpr int VO_HTML_IMG_TAG_PAD = 38;  // field width of "$SID" in an img tag
constexpr int VO_HTML_IMAGE_BORDER = 30;
constexpr int VO_HTML_FONT_WIDTH = 6;  // libgd's built-in small font
constexpr int VO_HTML_FONT_HEIGHT = 13;
constexpr int VO_HTML_LABEL_SIZE = 8;  // sizes below it take libgd's tiny font

class VoHTMLCanvas : public VoCanvas {
  public:
    // Largest picture 800 x 600.
    VoHTMLCanvas();
    // Largest picture width x height in pixels.
    VoHTMLCanvas(int width, int height);
    ~VoHTMLCanvas() override;
    VoHTMLCanvas(const VoHTMLCanvas&) = delete;
    VoHTMLCanvas& operator=(const VoHTMLCanvas&) = delete;

    // Allocates the colour table in the current picture (every new picture
    // gets its own palette).
    int InitColors() override;
    int MoveTo(double x, double y) override;
    int LineTo(double x, double y) override;
    int FillRect(double x, double y, double w, double h, const VoColor* color) override;
    int DrawRect(double x, double y, double w, double h, const VoColor* color) override;
    int DrawCircle(double cx, double cy, double diameter, const VoColor* color) override;
    int DrawDashedCircle(double cx, double cy, double diameter, const VoColor* color) override;
    int DrawDashedRect(double x, double y, double w, double h, const VoColor* color) override;
    int SetFont(const char* name, int size) override;
    int DrawText(double x, double y, const char* text, const VoColor* color, const VoFont* font) override;
    int GetTextSize(const char* text, double* width, double* height, int length, const VoFont* font) override;
    int DrawTextUp(double x, double y, const char* text, const VoColor* color, const VoFont* font) override;
    int IsOpen() override;
    int AddLabelTextCell(const char* label, const char* text, bool bold) override;
    int AddLabelValueCell(const char* label, double value, bool bold) override;
    int AddValueCell(double value, bool bold) override;
    int AddIntCell(int value, bool bold) override;
    int AddTextCell(const char* text, bool bold) override;
    int AddEmptyCell(bool first, bool second) override;
    int TableBeginEnd(bool begin, bool newRow) override;
    int NewRow(bool first, bool second) override;
    int PrintHeading(const char* text, int level) override;
    int PrintSeparator() override;
    int DocumentFrame(bool begin) override;
    int PrintLink(const char* target, const char* text) override;
    int BeginLayoutImage() override;
    int EndLayoutImage() override;
    int SetLayoutScale(const VoPart* basePart) override;
    int DrawBox3D(double scale, double x, double y, double z, double xl, double yl, double zl,
                  const VoColor* color) override;
    int BeginPalletImage() override;
    int EndPalletImage() override;
    int SetPalletScale(const VoPart* pallet) override;
    // 1 when the page was written completely; 0 without an open page or on
    // a write error. The page file is closed either way.
    int Close() override;
    // Creates the page file at OutputPath; 0 when it cannot be created.
    int Open() override;

    // A layout picture with the border added to its size only when asked.
    int BeginLayoutImage(bool withBorder);
    // Pen at the picture offsets, text cursor at 0, 0; answers 0.
    int ResetHtmlPen();

    int ImgTagPad;
    int ImageOffsetX;
    int ImageOffsetY;
    // Number of the next layout picture; negative: one picture named after
    // the page.
    int LayoutImageCount;
    FILE* PageFile;  // the page's temporary file while it is written
    VoOutputFile PageOut;
    char PalletMode;
    int ImageHeight;
    int ImageWidth;
    int ImageMaxHeight;
    int ImageMaxWidth;
    char ColorsAllocated;
    VoPart ImageBasePart;
    gdImagePtr Image;
    int PalletImageCount;
    int PenX;
    int PenY;
    // Set once a write to the page failed since Open.
    bool WriteFailed;
    // True once Close finished a page without a write error.
    bool PageWritten;
    // Set when Open could not create the page: the surface then makes no
    // pictures either.
    bool PageRefused;
    bool TinyFont = false;  // texts in the tiny font (SetFont below the label size)

  private:
    // The offsets before BeginLayoutImage widened them for the labels of
    // one picture; EndLayoutImage puts them back.
    int layoutOffsetX_ = VO_HTML_IMAGE_BORDER;
    int layoutOffsetY_ = VO_HTML_IMAGE_BORDER;
    // The page's markup helpers; all write nothing without a page.
    void Raw(const char* text);
    void Rawf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Escaped(const char* text);
    void BoldEscaped(const char* text, bool bold);
    void LabelCell(const char* label, bool bold);

    // Picture coordinates of a surface point (y up, origin at the lower
    // left of the drawing).
    int PixelX(double x) const;
    int PixelY(double y) const;
    // Corners of a rectangle in pixels, top left first.
    void PixelRect(double x, double y, double w, double h, int* x1, int* y1, int* x2, int* y2) const;
    int PaletteIndex(const VoColor* color, bool whiteWhenNull);
    int CreateImage(double width, double height);
    int SaveImage(bool layoutPicture);
    void FreeImage();
};

// Gives the surface's own fields their start values; the drawing surface
// fields stay as they are.
void InitHtmlSurface(VoHTMLCanvas* surface, int width, int height);

// The file name of a picture as an img src: the part after the last '/'
// or '\\', percent-encoded (every byte but letters, digits and "-._~") and
// so free of markup. False (out emptied) when it does not fit.
bool HtmlImageSource(const char* path, char* out, size_t outSize);
