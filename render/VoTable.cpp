// The cell store of the PDF text table: owned copies of the cell texts,
// measured as they arrive so the table can be printed in aligned columns.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Memory.h"
#include "render/VoPDFCanvas.h"

VoTable::VoTable(VoCanvas* canvas)
    : ColumnCount(0), WidestRow(0), CurrentRow(-1), Canvas(canvas), Cells{}, ColumnWidths{}, TextCells{} {}

VoTable::~VoTable() { ClearCells(this); }

int VoTable::UsedRows() const {
    if (CurrentRow < 0) return 0;
    return CurrentRow >= VO_TABLE_ROWS ? VO_TABLE_ROWS : CurrentRow + 1;
}

void VoTable::NextRow() {
    if (CurrentRow >= VO_TABLE_ROWS) return;  // full: stays full
    CurrentRow++;
    if (ColumnCount > WidestRow) WidestRow = ColumnCount;
    ColumnCount = 0;
}

namespace {

// Figures, signs, percent and number marks only ("12", "+2", "-", "85.28 %",
// "#3"): such a cell is never shortened.
bool NumberLike(const char* text) {
    for (const char* c = text; *c; c++)
        if (!std::strchr("0123456789+-.,% #", *c)) return false;
    return true;
}

}  // namespace

int AddCell(VoTable* table, const char* text, bool isText) {
    if (table == nullptr || text == nullptr) return 0;
    if (table->CurrentRow < 0) table->CurrentRow = 0;
    if (table->ColumnCount > VO_TABLE_CELLS - 1) {
        table->ColumnCount = 0;
        if (table->CurrentRow < VO_TABLE_ROWS) table->CurrentRow++;
    }
    if (table->CurrentRow >= VO_TABLE_ROWS) return 0;
    char*& cell = table->Cells[table->CurrentRow][table->ColumnCount];
    char* copy = VoStrdup(text);
    std::free(cell);
    cell = copy;
    if (table->Canvas != nullptr) {
        double width = 0;
        table->Canvas->GetTextSize(copy, &width, nullptr, -1, nullptr);
        if (width > table->ColumnWidths[table->ColumnCount]) table->ColumnWidths[table->ColumnCount] = width;
    }
    table->TextCells[table->CurrentRow][table->ColumnCount] = isText && !NumberLike(copy);
    table->ColumnCount++;
    if (table->ColumnCount > table->WidestRow) table->WidestRow = table->ColumnCount;
    return 1;
}

void FitColumns(const VoTable* table, int columns, double width, double out[VO_TABLE_CELLS]) {
    // Headings of a table of several rows up to this width stay whole.
    constexpr double kHeading = 60;
    const int rows = table->UsedRows();
    double floor[VO_TABLE_CELLS] = {}, total = VO_TABLE_CELL_SPACING * (columns > 0 ? columns - 1 : 0);
    double widest = 0;
    for (int j = 0; j < VO_TABLE_CELLS; j++) {
        out[j] = table->ColumnWidths[j];
        if (j >= columns) continue;
        total += out[j];
        widest = std::max(widest, out[j]);
        for (int i = 0; i < rows; i++) {
            const char* cell = table->Cells[i][j];
            if (cell == nullptr || table->Canvas == nullptr) continue;
            double w = 0;
            table->Canvas->GetTextSize(cell, &w, nullptr, -1, nullptr);
            bool keep = !table->TextCells[i][j] || (i == 0 && rows > 1 && w <= kHeading);
            if (keep) floor[j] = std::max(floor[j], w);
        }
    }
    if (total <= width) return;
    // The largest limit under which the table fits: every column is cut to
    // it, but not below its floor.
    auto fitted = [&](double limit) {
        double sum = VO_TABLE_CELL_SPACING * (columns - 1);
        for (int j = 0; j < columns; j++) sum += std::max(floor[j], std::min(out[j], limit));
        return sum;
    };
    double lo = 0, hi = widest;
    for (int step = 0; step < 60; step++) {
        double mid = (lo + hi) / 2;
        (fitted(mid) <= width ? lo : hi) = mid;
    }
    for (int j = 0; j < columns; j++) out[j] = std::max(floor[j], std::min(out[j], lo));
}

void ClearCells(VoTable* table) {
    if (table == nullptr) return;
    int rows = table->UsedRows();
    for (int i = 0; i < rows; i++) {
        for (int j = 0; j < VO_TABLE_CELLS; j++) {
            std::free(table->Cells[i][j]);
            table->Cells[i][j] = nullptr;
        }
    }
    table->ColumnCount = 0;
    table->CurrentRow = -1;
    table->WidestRow = 0;
    for (double& w : table->ColumnWidths) w = 0;
    for (int i = 0; i < rows; i++)
        for (bool& t : table->TextCells[i]) t = false;
}
