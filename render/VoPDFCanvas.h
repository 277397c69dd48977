// The PDF drawing surface on libharu, and the buffered text table it prints
// its tables through.
#pragma once

#include <string>

#include <hpdf.h>

#include "render/VoCanvas.h"

// Writes a finished document to path through an output file (a temporary
// file renamed into place); what names it in the failure message.
bool SavePdfDocument(HPDF_Doc pdf, const char* path, const char* what);

constexpr int VO_TABLE_ROWS = 1000;
constexpr int VO_TABLE_CELLS = 20;
constexpr double VO_TABLE_CELL_SPACING = 5;
constexpr double VO_PT_PER_MM = 2.834645669291339;

// A text table buffered until it ends, so its columns can be measured:
// 1000 rows of 20 cells, each cell an owned copy of its text.
class VoTable {
  public:
    explicit VoTable(VoCanvas* canvas = nullptr);
    virtual ~VoTable();
    VoTable(const VoTable&) = delete;
    VoTable& operator=(const VoTable&) = delete;

    int ColumnCount;
    int WidestRow;
    // Current row; -1 while empty. VO_TABLE_ROWS once the table is full:
    // no row beyond the last is ever started.
    int CurrentRow;
    VoCanvas* Canvas;  // measures the cells; may be null
    char* Cells[VO_TABLE_ROWS][VO_TABLE_CELLS];
    double ColumnWidths[VO_TABLE_CELLS];
    // Cells that hold a text (not a number, not a label): the only cells a
    // table too wide for the page shortens.
    bool TextCells[VO_TABLE_ROWS][VO_TABLE_CELLS];

    // Rows that hold cells (0 to 1000).
    int UsedRows() const;
    // Starts the next row; a full table stays full.
    void NextRow();
};

// The cell store. AddCell: 1 when the text was stored, 0 when refused (no
// text, table full, no memory). isText: a text cell (not a number or label).
int AddCell(VoTable* table, const char* text, bool isText = false);
// The widths the columns get when the table must fit into width: columns
// are cut down, the widest first, until the table fits, but never below
// their widest number or label, nor below a short heading in the first row
// of a table of several rows; only text cells give way.
void FitColumns(const VoTable* table, int columns, double width, double out[VO_TABLE_CELLS]);
// Frees every cell text and empties the table.
void ClearCells(VoTable* table);

class VoPDFCanvas : public VoCanvas {
  public:
    VoPDFCanvas();
    ~VoPDFCanvas() override;
    VoPDFCanvas(const VoPDFCanvas&) = delete;
    VoPDFCanvas& operator=(const VoPDFCanvas&) = delete;

    int MoveTo(double x, double y) override;
    int LineTo(double x, double y) override;
    int FillRect(double x, double y, double w, double h, const VoColor* color) override;
    int DrawRect(double x, double y, double w, double h, const VoColor* color) override;
    int DrawCircle(double cx, double cy, double diameter, const VoColor* color) override;
    int DrawDashedCircle(double cx, double cy, double diameter, const VoColor* color) override;
    int DrawDashedRect(double x, double y, double w, double h, const VoColor* color) override;
    int SetFont(const char* name, int size) override;
    int SetLineWidth(int width) override;
    int DrawText(double x, double y, const char* text, const VoColor* color, const VoFont* font) override;
    int PrintText(const char* text, const VoColor* color, const VoFont* font) override;
    int GetTextSize(const char* text, double* width, double* height, int length, const VoFont* font) override;
    int DrawTextUp(double x, double y, const char* text, const VoColor* color, const VoFont* font) override;
    int PrintTextUp(const char* text) override;
    int IsOpen() override;
    int NewPage() override;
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
    int NewLine() override;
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
    // 1 when the document was saved to OutputPath; 0 without a path or a
    // document, or when saving failed. The document is freed either way.
    int Close() override;
    int Open() override;
    int KeepWithDrawing(const VoPart* drawn, bool palletPicture, const int* levels, int count) override;

    // Size of the current font in points (before TextScale).
    double FontSize() const { return CurrentFontSize; }

    double TextScale;
    HPDF_Page Page;
    HPDF_Doc Pdf;
    HPDF_Font PdfFont;
    VoTable Table;
    double MarginLeft;
    double MarginTop;
    double MarginRight;
    double MarginBottom;
    int PageCount;

  private:
    void SetFill(const VoColor* color);
    void SetStroke(const VoColor* color);
    void CirclePath(double cx, double cy, double radius);
    void WriteFooter();
    void EndTable(bool newRow);
    // text, or its longest start followed by "..." that fits into width
    // (kept in out).
    const char* Shortened(const char* text, double width, std::string* out);
    double CurrentFontSize;
    double PathX;  // pen position of MoveTo/LineTo
    double PathY;
    // Set by KeepWithDrawing for a layout drawing: its headings start the
    // page KeptPage, and the drawing follows them there.
    bool KeptForDrawing;
    int KeptPage;
    static int HeadingSize(int level);
};

// The tag of the algorithm used, as the page footer shows it ("#7S",
// "#12B", "#12:5", "#14").
void FormatAlgorithmTag(const CurProject* project, char* out, size_t outSize);
