// Tables of a workbook being converted: sheets with their cell grids, shared
// strings, fonts and cell formats, filled from the BIFF records of the
// workbook stream and written out by XlsOutputCells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct OleFileSystem;

constexpr int XLS_ROWS = 512;
constexpr int XLS_COLS = 48;
constexpr int XLS_RECORD_BUFFER = 32960;
constexpr uint16_t XLS_BIFF5 = 0x0500;
constexpr uint16_t XLS_BIFF8 = 0x0600;
// Cell types beyond the record opcodes: formulas with a cached result.
constexpr uint16_t XLS_FORMULA_NUMBER = 0x103;
constexpr uint16_t XLS_FORMULA_BOOL = 0x105;
// Placeholder texts ("****INT" and the like) are text cells.
constexpr uint16_t XLS_PLACEHOLDER = 0;

enum XlsEncoding { XLS_8BIT = 0, XLS_8BIT_HIGH = 1, XLS_UTF16 = 2 };

struct XlsString {
    int encoding;          // XlsEncoding
    unsigned char* bytes;  // UTF-16LE for XLS_UTF16, else one byte a character
    int length;            // in bytes
    int runCount;          // rich-text runs, 4 bytes each
    unsigned char* runs;
};

struct XlsCell {
    uint16_t xf;
    uint16_t type;  // record opcode, or XLS_FORMULA_NUMBER / XLS_FORMULA_BOOL
    XlsString text;
    int colSpan;  // merged cells are not applied: always 0
};

struct XlsSheet {
    int firstRow, lastRow, rowCapacity;
    int firstCol, lastCol, colCapacity;
    XlsString name;
    XlsCell** grid;  // rowCapacity x colCapacity, row-major; null until a cell lands
};

struct XlsFont {
    int sizeClass;  // 1 to 7 from the height in twentieths of a point
    int attributes;
    int colour;
    int weight;
    int underline;
    XlsString name;
};

struct XlsXf {
    uint16_t font;
    uint16_t format;
    uint16_t words[4];  // the remaining attribute words
    uint32_t extra;
};

// All state of one conversion.
struct XlsBook {
    // Record in progress.
    unsigned char* record;  // XLS_RECORD_BUFFER bytes, or more for the shared strings
    size_t recordSize;      // bytes held
    size_t recordCapacity;
    uint16_t opcode;    // the record being continued
    size_t* continues;  // offsets in record where a CONTINUE record began
    size_t continueCount, continueCapacity;

    XlsSheet** sheets;
    int sheetCapacity;
    int lastPage;
    int sheetCounter;  // BOF records seen minus two: the first worksheet is 0
    int extractPage;   // the one page converted
    int namedSheets;   // sheet names taken from BOUNDSHEET records
    XlsString** strings;
    int stringCount, stringCapacity;
    XlsFont* fonts;
    int fontCount, fontCapacity;
    XlsXf* xfs;
    int xfCount, xfCapacity;
    bool sheetsFailed, stringsFailed, fontsFailed, xfsFailed;

    uint16_t version;
    int date1904;
    int codePage;
    int rowLimit;
    bool formulaPending;
    int formulaRow, formulaCol;
    uint16_t formulaXf;
    bool stringIndexError;
    bool outsideGrid;
    bool readFailed;   // the stream could not be read or processed
    bool noWorksheet;  // XlsOutputCells found no worksheet
    char currency;
    char lastUpdate[252];
    char title[252];
    char userName[252];
    FILE* out;
};

void XlsResetBook(XlsBook* book);
bool XlsAllocateTables(XlsBook* book);
void XlsFreeBook(XlsBook* book);
// Source of the workbook stream's bytes: up to n bytes into buf, 0 at the
// end; sets *failed on a read error.
typedef size_t (*XlsReadFn)(void* source, unsigned char* buf, size_t n, bool* failed);
// Decodes the BIFF records of a stream into the tables; a record and its
// CONTINUE records are handled together once complete.
void XlsDecodeRecords(XlsBook* book, XlsReadFn read, void* source);
// Locate action: decodes the workbook stream of the entry and writes the
// first worksheet.
void XlsProcessRecords(OleFileSystem* fs, int entry, void* book);
// Writes the given worksheet to book->out.
void XlsOutputCells(XlsBook* book, int page);
// The text of a numeric cell in a built-in number format; false when the
// format index has no built-in format (the stored text is written then).
bool XlsFormatNumber(const char* stored, int format, int date1904, char currency, char* out, size_t outSize);
// Writes a cell text so that the file keeps its rows and columns: control
// characters become blanks, characters above U+00FF "?" (U+20AC "EUR").
void XlsWriteText(FILE* out, const XlsString* text, uint16_t version);
