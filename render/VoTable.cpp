// The cell store of the PDF text table: owned copies of the cell texts,
// measured as they arrive so the table can be printed in aligned columns.
#include <cstdlib>
#include <cstring>

#include "render/VoPDFCanvas.h"

VoTable::VoTable(VoCanvas* canvas)
    : ColumnCount(0), WidestRow(0), CurrentRow(-1), Canvas(canvas), Cells{}, ColumnWidths{} {}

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

int AddCell(VoTable* table, const char* text) {
    if (table == nullptr || text == nullptr) return 0;
    if (table->CurrentRow < 0) table->CurrentRow = 0;
    if (table->ColumnCount > VO_TABLE_CELLS - 1) {
        table->ColumnCount = 0;
        if (table->CurrentRow < VO_TABLE_ROWS) table->CurrentRow++;
    }
    if (table->CurrentRow >= VO_TABLE_ROWS) return 0;
    char*& cell = table->Cells[table->CurrentRow][table->ColumnCount];
    char* copy = strdup(text);
    if (copy == nullptr) return 0;
    std::free(cell);
    cell = copy;
    if (table->Canvas != nullptr) {
        double width = 0;
        table->Canvas->GetTextSize(copy, &width, nullptr, -1, nullptr);
        if (width > table->ColumnWidths[table->ColumnCount]) table->ColumnWidths[table->ColumnCount] = width;
    }
    table->ColumnCount++;
    if (table->ColumnCount > table->WidestRow) table->WidestRow = table->ColumnCount;
    return 1;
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
}
