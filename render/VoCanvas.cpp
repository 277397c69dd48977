// Base behaviour of the drawing surface: the colour table, the layout grid
// and the scale of a layout drawing. The primitives do nothing here; the PDF
// and HTML surfaces supply them.
#include "render/VoCanvas.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "project/Utils.h"

bool CutLabelShifted = false;

namespace {

struct Rgb {
    int R, G, B;
};

constexpr Rgb kColorTable[VO_COLOR_COUNT] = {
    {0, 0, 0},        // outlines and labels
    {235, 235, 235},  // base part
    {255, 255, 255},  // picture background
    {128, 0, 0},      // cuts along x
    {4, 123, 253},    // cuts along y
    {144, 238, 144},  // usable rests
    {255, 239, 213},  // offcuts
    {255, 255, 255},  // parts
    {231, 224, 189},  // parts of the layer below
};

bool IsPalletMode(const CurProject* project) { return project != nullptr && project->OptMode == VO_MODE_PALLET; }

}  // namespace

VoCanvas::VoCanvas()
    : Font{},
      PageWidth(0),
      PageHeight(0),
      BasePart{},
      DrawWidth(0),
      DrawHeight(0),
      FitToHeight(0),
      OriginX(0),
      OriginY(0),
      CursorX(0),
      CursorY(0),
      TextBuffer{},
      Colors{},
      Scale(0),
      GridCountX(1),
      GridCountY(1),
      GridGapX(5),
      GridGapY(5),
      Preview(0),
      OutputPath{},
      Project(nullptr),
      RawCellText(nullptr),
      LabelRoomX(0),
      LabelRoomY(0),
      LabelRoomMaxX(0),
      LabelRoomMaxY(0),
      TextAscent(1),
      TextDescent(0),
      Placer(nullptr) {
    VoCanvas::InitColors();
}

VoCanvas::~VoCanvas() = default;

int VoCanvas::InitColors() {
    for (int i = 0; i < VO_COLOR_COUNT; i++) {
        Colors[i].R = kColorTable[i].R;
        Colors[i].G = kColorTable[i].G;
        Colors[i].B = kColorTable[i].B;
    }
    Colors[VO_COLOR_PART].Index = Colors[VO_COLOR_BACKGROUND].Index;
    return 1;
}

int VoCanvas::MoveTo(double, double) { return 1; }
int VoCanvas::LineTo(double, double) { return 1; }
int VoCanvas::FillRect(double, double, double, double, const VoColor*) { return 1; }
int VoCanvas::DrawRect(double, double, double, double, const VoColor*) { return 1; }
int VoCanvas::DrawCircle(double, double, double, const VoColor*) { return 1; }
int VoCanvas::DrawDashedCircle(double, double, double, const VoColor*) { return 1; }
int VoCanvas::Reserved1() { return 1; }
int VoCanvas::DrawDashedRect(double, double, double, double, const VoColor*) { return 1; }
int VoCanvas::SetFont(const char*, int) { return 1; }
int VoCanvas::SetLineWidth(int) { return 1; }
int VoCanvas::DrawText(double, double, const char*, const VoColor*, const VoFont*) { return 1; }
int VoCanvas::PrintText(const char*, const VoColor*, const VoFont*) { return 1; }
int VoCanvas::GetTextSize(const char*, double*, double*, int, const VoFont*) { return 1; }
int VoCanvas::DrawTextUp(double, double, const char*, const VoColor*, const VoFont*) { return 1; }
int VoCanvas::PrintTextUp(const char*) { return 1; }
int VoCanvas::IsOpen() { return 1; }
int VoCanvas::Reserved2() { return 1; }
int VoCanvas::NewPage() { return 1; }
int VoCanvas::Reserved3() { return 1; }

int VoCanvas::CalcLayoutGrid() {
    if (GridCountX < 1) GridCountX = 1;
    if (GridCountY < 1) GridCountY = 1;
    bool pallet = IsPalletMode(Project);
    if (DrawHeight <= 0) {
        double k = pallet ? 0.35 : 0.45;
        DrawHeight = std::trunc((PageHeight * k - GridGapY * (GridCountY - 1)) / GridCountY);
    }
    if (DrawWidth <= 0) {
        double k = pallet ? 0.6 : 0.9;
        DrawWidth = std::trunc((PageWidth * k - GridGapX * (GridCountX - 1)) / GridCountX);
    }
    OriginX = std::trunc((PageWidth - GridCountX * DrawWidth - GridGapX * (GridCountX - 1)) * 0.5);
    OriginY = std::trunc((PageHeight - GridCountY * DrawHeight - GridGapY * (GridCountY - 1)) * 0.5);
    return 1;
}

int VoCanvas::EndFrame() { return DocumentFrame(false); }

int VoCanvas::AddLabelTextCell(const char*, const char*, bool) { return 1; }
int VoCanvas::AddLabelValueCell(const char*, double, bool) { return 1; }
int VoCanvas::AddValueCell(double, bool) { return 1; }
int VoCanvas::AddIntCell(int, bool) { return 1; }
int VoCanvas::AddTextCell(const char*, bool) { return 1; }
int VoCanvas::AddEmptyCell(bool, bool) { return 1; }
int VoCanvas::TableBeginEnd(bool, bool) { return 1; }
int VoCanvas::NewRow(bool, bool) { return 1; }

int VoCanvas::PrintHeading(const char* text, int) {
    PrintText(text, &Colors[VO_COLOR_OFFCUT], &Font);
    NewLine();
    return 1;
}

int VoCanvas::PrintSeparator() { return 1; }
int VoCanvas::NewLine() { return 1; }
int VoCanvas::DocumentFrame(bool) { return 1; }
int VoCanvas::PrintLink(const char*, const char*) { return 1; }
int VoCanvas::BeginLayoutImage() { return 1; }
int VoCanvas::EndLayoutImage() { return 1; }

int VoCanvas::SetLayoutScale(const VoPart* basePart) {
    if (basePart == nullptr || basePart->XL == 0) return 0;
    double length = basePart->XL;
    double width = basePart->YL;
    if (IsPalletMode(Project)) {
        length += 2 * basePart->MarginXL;
        width += 2 * basePart->MarginYL;
    }
    // A negative or non-finite outline would give a mirrored or undefined
    // drawing: refuse it like a missing length.
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(width)) return 0;
    BasePart = *basePart;
    FitToHeight = 0;
    Scale = DrawWidth / length;
    if (DrawHeight >= Scale * width) {
        DrawHeight = std::trunc(Scale * width);
    } else {
        FitToHeight = 1;
        Scale = DrawHeight / width;
        DrawWidth = std::trunc(length * Scale);
    }
    if (DrawHeight == 0) {
        double h = 0;
        GetTextSize("W", nullptr, &h, -1, &Font);
        DrawHeight = 2 * h;
    }
    return 1;
}

int VoCanvas::DrawBox3D(double, double, double, double, double, double, double, const VoColor*) { return 1; }
int VoCanvas::BeginPalletImage() { return 1; }
int VoCanvas::EndPalletImage() { return 1; }
int VoCanvas::SetPalletScale(const VoPart*) { return 1; }

int VoCanvas::StartViewer() {
    Close();
    // The document goes to the viewer as one argument; no command
    // processor sees the path.
    StartLocalViewer(OutputPath);
    return 1;
}

int VoCanvas::Close() { return 1; }
int VoCanvas::KeepWithDrawing(const VoPart*, bool, const int*, int) { return 1; }
int VoCanvas::Open() { return 1; }

int VoCanvas::AddRawTextCell(const char* markup, const char* plain, bool bold) {
    RawCellText = markup;
    int result = AddTextCell(plain, bold);
    RawCellText = nullptr;
    return result;
}

const char* VoCanvas::FormatNumber(double value) { return Format("%g", value); }

const char* VoCanvas::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(TextBuffer, sizeof(TextBuffer), format, args);
    va_end(args);
    return TextBuffer;
}

bool SetCanvasOutputPath(VoCanvas* canvas, const char* path) {
    if (canvas == nullptr) return false;
    canvas->OutputPath[0] = 0;
    if (path == nullptr) return false;
    size_t n = std::strlen(path);
    if (n >= sizeof(canvas->OutputPath)) return false;
    std::memcpy(canvas->OutputPath, path, n + 1);
    return true;
}

void SwapSolutionParts(VoSolutionPart* parts, int i, int j) {
    if (parts == nullptr || i == j) return;
    VoSolutionPart t = parts[i];
    parts[i] = parts[j];
    parts[j] = t;
}

void SortSolutionPartsByPart(VoSolutionPart* parts, int count) {
    if (parts == nullptr) return;
    // Neighbour exchanges until the order holds: stable, and the runs of
    // equal pieces stay in their drawing order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < count; i++) {
            if (parts[i].PartIndex > parts[i + 1].PartIndex) {
                SwapSolutionParts(parts, i, i + 1);
                swapped = true;
            }
        }
    }
}
