// The abstract drawing surface. Every report is written once on it: the
// report pages, the layout drawing and the pallet pictures are expressed in
// its primitives, and the PDF and HTML surfaces only supply those.
//
// Texts handed to the text and cell operations are plain ISO-8859-1 (HTML
// entities already decoded); a surface that writes markup escapes them. The
// one piece of markup the report pages write on purpose goes through
// AddRawTextCell.
#pragma once

#include "project/Project.h"

// RGB from 0 to 255; Index is the palette entry a picture surface allocated.
struct VoColor {
    int R;
    int G;
    int B;
    int Index;
};

// Font selector carried through the text operations; surfaces ignore it.
struct VoFont {
    int Words[3];
};

// Entries of the colour table.
enum {
    VO_COLOR_BLACK = 0,
    VO_COLOR_BASEPART = 1,
    VO_COLOR_BACKGROUND = 2,
    VO_COLOR_CUT_X = 3,
    VO_COLOR_CUT_Y = 4,
    VO_COLOR_REST = 5,
    VO_COLOR_OFFCUT = 6,
    VO_COLOR_PART = 7,
    VO_COLOR_LAYER_BELOW = 8,
    VO_COLOR_COUNT = 9,
};

constexpr int VO_CANVAS_TEXT_LEN = 252;  // TextBuffer; 250 characters are used

// Records that the last cut label was moved one line down to clear its
// neighbour. Cleared by the first cut of every layout.
extern bool CutLabelShifted;

class VoCanvas {
  public:
    VoCanvas();
    // The virtual operations, in their fixed slot order.
    virtual ~VoCanvas();
    virtual int InitColors();
    virtual int MoveTo(double x, double y);
    virtual int LineTo(double x, double y);
    virtual int FillRect(double x, double y, double w, double h, const VoColor* color);
    virtual int DrawRect(double x, double y, double w, double h, const VoColor* color);
    virtual int DrawCircle(double cx, double cy, double diameter, const VoColor* color);
    virtual int DrawDashedCircle(double cx, double cy, double diameter, const VoColor* color);
    virtual int Reserved1();
    virtual int DrawDashedRect(double x, double y, double w, double h, const VoColor* color);
    virtual int SetFont(const char* name, int size);
    virtual int SetLineWidth(int width);
    virtual int DrawText(double x, double y, const char* text, const VoColor* color, const VoFont* font);
    virtual int PrintText(const char* text, const VoColor* color, const VoFont* font);
    // Width and height of the text in drawing units; either output may be
    // null. length -1 means the whole text.
    virtual int GetTextSize(const char* text, double* width, double* height, int length, const VoFont* font);
    // Text turned 90 degrees counter-clockwise, reading upwards.
    virtual int DrawTextUp(double x, double y, const char* text, const VoColor* color, const VoFont* font);
    virtual int PrintTextUp(const char* text);
    virtual int IsOpen();
    virtual int Reserved2();
    virtual int NewPage();
    virtual int Reserved3();
    virtual int CalcLayoutGrid();
    virtual int PrintSolution();
    virtual int PrintCustomer();
    virtual int PrintSettings(int compact);
    virtual int PrintLayouts(int first, int count);
    virtual int PrintSummary(int compact);
    virtual int DrawLayout(VoSolutionLayout* layout, VoSolutionLayout* layerBelow, int noCuts);
    virtual int PrintInput(int baseParts, int show, int compact);
    virtual int EndFrame();
    virtual int PrintPartList(VoSolutionLayout* layout);
    virtual int AddLabelTextCell(const char* label, const char* text, bool bold);
    virtual int AddLabelValueCell(const char* label, double value, bool bold);
    virtual int AddValueCell(double value, bool bold);
    virtual int AddIntCell(int value, bool bold);
    virtual int AddTextCell(const char* text, bool bold);
    // Each true flag asks for one empty cell.
    virtual int AddEmptyCell(bool first, bool second);
    virtual int TableBeginEnd(bool begin, bool newRow);
    // Starts a row when either flag is true.
    virtual int NewRow(bool first, bool second);
    // Level 1, 2, 3: headings; any other level: a plain line.
    virtual int PrintHeading(const char* text, int level);
    virtual int PrintSeparator();
    virtual int NewLine();
    virtual int DocumentFrame(bool begin);
    virtual int PrintLink(const char* target, const char* text);
    // One piece of a layout drawing; a null solution part draws the base
    // part whose record is given. layerBelow: the beige unlabelled boxes of
    // the pallet layer underneath.
    virtual int DrawPart(const VoSolutionPart* solutionPart, const VoPart* part, bool layerBelow);
    // Cut number n counted from firstCut, with the offsets added to its
    // position labels.
    virtual int DrawCut(const VoSolutionCut* firstCut, int n, double xOffset, double yOffset);
    virtual int BeginLayoutImage();
    virtual int EndLayoutImage();
    virtual int SetLayoutScale(const VoPart* basePart);
    virtual int DrawBox3D(double scale, double x, double y, double z, double xl, double yl, double zl,
                          const VoColor* color);
    virtual int BeginPalletImage();
    virtual int EndPalletImage();
    virtual int SetPalletScale(const VoPart* pallet);
    virtual int StartViewer();
    virtual int Close();
    virtual int Open();
    // Called before the headings that belong to a drawing: starts a new page
    // when the headings (levels given) and the drawing of drawn (a layout's
    // base part, or the pallet of a pallet picture) would not fit below the
    // cursor together, so that no heading ends a page. Surfaces without
    // pages do nothing.
    virtual int KeepWithDrawing(const VoPart* drawn, bool palletPicture, const int* levels, int count);

    // Report pages that are not slots of their own.
    int PrintPreview();
    int PrintErrorPage();
    // A cell whose markup form is written as it is by surfaces that write
    // markup; every other surface gets the plain form.
    int AddRawTextCell(const char* markup, const char* plain, bool bold);

    VoFont Font;
    double PageWidth;
    double PageHeight;
    VoPart BasePart;
    double DrawWidth;
    double DrawHeight;
    int FitToHeight;
    double OriginX;
    double OriginY;
    double CursorX;
    double CursorY;
    char TextBuffer[VO_CANVAS_TEXT_LEN];
    VoColor Colors[VO_COLOR_COUNT];
    double Scale;
    int GridCountX;
    int GridCountY;
    int GridGapX;
    int GridGapY;
    char Preview;
    char OutputPath[VO_TEXT_LEN];
    CurProject* Project;
    // Set while AddRawTextCell hands its plain form to AddTextCell: the
    // markup form for surfaces that write markup; null otherwise.
    const char* RawCellText;
    // Room the labels of the layout drawing being made need beyond the
    // drawing on its left or right (X) and below or above it (Y), measured
    // with this surface's font; set by DrawLayout before BeginLayoutImage,
    // so a picture surface can give its margins that much.
    double LabelRoomX;
    double LabelRoomY;
    // Most room a surface has for the labels beyond the drawing (0: as
    // much as they need); set by SetLayoutScale.
    double LabelRoomMaxX;
    double LabelRoomMaxY;
    // Where this surface's glyphs reach above and below the baseline of a
    // text, as parts of its measured height: the layout labels keep their
    // boxes clear of each other with these.
    double TextAscent;
    double TextDescent;
    // The texts already placed in the layout drawing being made; null
    // outside DrawLayout.
    struct VoTextPlacer* Placer;

  protected:
    // Shared by the text drawing of the layout labels: the "%g" text of a
    // value into TextBuffer.
    const char* FormatNumber(double value);
    // Bounded formatting into TextBuffer (a longer text is cut to it).
    const char* Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  private:
    // Draws the reference table of cut positions that found no place in
    // the drawing, under it.
    void PrintCutReferences(const struct VoTextPlacer& placer);
    int DrawLayoutPieces(const VoSolutionLayout* layout, bool layerBelow);
    // Sets LabelRoomX and LabelRoomY for the drawing of layout on base (the
    // scale already set); cuts only when withCuts.
    void MeasureLabelRoom(const VoSolutionLayout* layout, const VoPart* base, bool withCuts, double yOffset);
};

// Exchanges two solution part records in place.
void SwapSolutionParts(VoSolutionPart* parts, int i, int j);
// Sorts a run of solution parts by part index ascending (pieces without a
// part first) by exchanging neighbours; stable.
void SortSolutionPartsByPart(VoSolutionPart* parts, int count);
// Stores the path of the output document in the surface. False (the path
// left empty) when it does not fit: a cut path would name another file.
bool SetCanvasOutputPath(VoCanvas* canvas, const char* path);
