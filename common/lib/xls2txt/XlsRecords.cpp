// Decoding of the BIFF records of a workbook stream (BIFF5 and BIFF8) into
// the tables of XlsBook. Records are outside input: every offset a handler
// reads is checked against the record's length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/lib/xls2txt/XlsBook.h"
#include "common/lib/xls2txt/cole/cole.h"

namespace {

constexpr int kSheetStart = 4, kStringStart = 256, kFontStart = 32, kXfStart = 64;

uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
double F64(const unsigned char* p) {
    uint64_t bits = uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof(d));
    return d;
}

void FreeString(XlsString* s) {
    std::free(s->bytes);
    std::free(s->runs);
    std::memset(s, 0, sizeof(*s));
}

// A text of n bytes, one a character; encoding 1 when any byte is 0x80 or more.
XlsString Text8(const unsigned char* p, size_t n) {
    XlsString s{};
    s.bytes = static_cast<unsigned char*>(std::malloc(n + 1));
    if (s.bytes == nullptr) return s;
    if (n) std::memcpy(s.bytes, p, n);
    s.bytes[n] = 0;
    s.length = int(n);
    for (size_t i = 0; i < n; i++)
        if (p[i] >= 0x80) s.encoding = XLS_8BIT_HIGH;
    return s;
}
XlsString TextUtf16(const unsigned char* p, size_t chars) {
    XlsString s{};
    s.bytes = static_cast<unsigned char*>(std::malloc(chars * 2 + 1));
    if (s.bytes == nullptr) return s;
    if (chars) std::memcpy(s.bytes, p, chars * 2);
    s.length = int(chars * 2);
    s.encoding = XLS_UTF16;
    return s;
}
XlsString TextOf(const char* text) { return Text8(reinterpret_cast<const unsigned char*>(text), std::strlen(text)); }

XlsString CopyString(const XlsString& from) {
    XlsString s = from.encoding == XLS_UTF16 ? TextUtf16(from.bytes, size_t(from.length) / 2)
                                             : Text8(from.bytes, size_t(from.length));
    if (s.bytes && from.runCount > 0) {
        s.runs = static_cast<unsigned char*>(std::malloc(size_t(from.runCount) * 4));
        if (s.runs) {
            std::memcpy(s.runs, from.runs, size_t(from.runCount) * 4);
            s.runCount = from.runCount;
        }
    }
    return s;
}

// A text of count characters at p, 8-bit or UTF-16 by the flags byte, cut
// to the bytes available.
XlsString FlaggedText(const unsigned char* p, size_t available, size_t count, bool wide) {
    if (wide) return TextUtf16(p, count < available / 2 ? count : available / 2);
    return Text8(p, count < available ? count : available);
}

// Grows a table of fixed-size entries by step entries; false (and the
// failure flag set) when memory runs out.
bool Grow(void** table, int* capacity, int step, size_t entrySize, bool* failed) {
    if (*failed) return false;
    void* grown = std::realloc(*table, size_t(*capacity + step) * entrySize);
    if (grown == nullptr) {
        *failed = true;
        return false;
    }
    std::memset(static_cast<char*>(grown) + size_t(*capacity) * entrySize, 0, size_t(step) * entrySize);
    *table = grown;
    *capacity += step;
    return true;
}

// The sheet entry of an index, created when missing.
XlsSheet* SheetAt(XlsBook* b, int index) {
    if (index < 0) return nullptr;
    if (index >= b->sheetCapacity) {
        int step = ((index - b->sheetCapacity) / 4 + 1) * 4;
        if (!Grow(reinterpret_cast<void**>(&b->sheets), &b->sheetCapacity, step, sizeof(XlsSheet*), &b->sheetsFailed))
            return nullptr;
        b->lastPage = b->sheetCapacity - 1;
    }
    if (b->sheets[index] == nullptr) {
        XlsSheet* s = static_cast<XlsSheet*>(std::calloc(1, sizeof(XlsSheet)));
        if (s == nullptr) return nullptr;
        s->lastRow = XLS_ROWS - 1;
        s->rowCapacity = XLS_ROWS;
        s->lastCol = XLS_COLS - 1;
        s->colCapacity = XLS_COLS;
        b->sheets[index] = s;
    }
    return b->sheets[index];
}

// Stores a cell of the current sheet; takes the text in every case. Only the
// page being converted keeps its cells, so that memory stays bounded by one
// grid whatever the number of sheets.
void SetCell(XlsBook* b, int row, int col, uint16_t xf, uint16_t type, XlsString text, bool onlyWhenEmpty = false) {
    bool keep = row <= b->rowLimit && col <= 256 && b->sheetCounter >= 0 && b->sheetCounter == b->extractPage;
    if (keep && (row >= XLS_ROWS || col >= XLS_COLS)) {
        b->outsideGrid = true;
        keep = false;
    }
    XlsSheet* sheet = keep ? SheetAt(b, b->sheetCounter) : nullptr;
    if (sheet && sheet->grid == nullptr) {
        sheet->grid = static_cast<XlsCell**>(std::calloc(size_t(XLS_ROWS) * XLS_COLS, sizeof(XlsCell*)));
        if (sheet->grid == nullptr) b->sheetsFailed = true;
    }
    if (sheet == nullptr || sheet->grid == nullptr || text.bytes == nullptr) {
        FreeString(&text);
        return;
    }
    XlsCell*& slot = sheet->grid[row * XLS_COLS + col];
    if (slot && onlyWhenEmpty) {
        FreeString(&text);
        return;
    }
    if (slot == nullptr) {
        slot = static_cast<XlsCell*>(std::calloc(1, sizeof(XlsCell)));
        if (slot == nullptr) {
            FreeString(&text);
            return;
        }
    } else {
        FreeString(&slot->text);
    }
    slot->xf = xf;
    slot->type = type;
    slot->text = text;
    slot->colSpan = 0;
}

const char* ErrorText(int value) {
    switch (value) {
        case 0:
            return "#NULL!";
        case 7:
            return "#DIV/0!";
        case 15:
            return "#VALUE!";
        case 23:
            return "#REF!";
        case 29:
            return "#NAME?";
        case 36:
            return "#NUM!";
        case 42:
            return "#N/A";
        default:
            return "#ERR";
    }
}
const char* BoolErrText(int value, int kind) {
    if (kind == 0) return value == 1 ? "TRUE" : "FALSE";
    return ErrorText(value);
}

XlsString NumberText(double d) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.15g", d);
    return TextOf(buf);
}

// RK value: the low two bits are flags (bit 0 divide by 100, bit 1 integer).
XlsString RkText(uint32_t rk, bool multiple) {
    bool hundredth = rk & 1;
    if (rk & 2) {
        int32_t i = int32_t(rk) >> 2;
        if (hundredth) return NumberText(i / 100.0);
        char buf[32];
        std::snprintf(buf, sizeof(buf), multiple ? " %ld" : "%ld", long(i));
        return TextOf(buf);
    }
    uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof(d));
    return NumberText(hundredth ? d / 100 : d);
}

// Keeps printable text of up to 250 bytes.
void KeepText(char* to, const unsigned char* p, size_t n) {
    size_t len = 0;
    for (size_t i = 0; i < n && len < 250; i++)
        if (p[i] >= 0x20) to[len++] = char(p[i]);
    to[len] = 0;
}

void HandleName(XlsBook* b, const unsigned char* d, size_t n) {
    static const char* const kKeys[2] = {"LastUpdate", "Title"};
    char* targets[2] = {b->lastUpdate, b->title};
    for (int k = 0; k < 2; k++) {
        size_t keyLen = std::strlen(kKeys[k]);
        for (size_t i = 0; i + keyLen <= n; i++) {
            if (std::memcmp(d + i, kKeys[k], keyLen) == 0) {
                KeepText(targets[k], d + i + keyLen, n - i - keyLen);
                return;
            }
        }
    }
}

void HandleFont(XlsBook* b, const unsigned char* d, size_t n) {
    if (n < 15) return;
    if (b->fontCount == 4) b->fontCount = 5;  // font index 4 does not exist in the file format
    if (b->fontCount >= b->fontCapacity &&
        !Grow(reinterpret_cast<void**>(&b->fonts), &b->fontCapacity, kFontStart, sizeof(XlsFont), &b->fontsFailed))
        return;
    XlsFont& f = b->fonts[b->fontCount++];
    int height = U16(d);
    f.sizeClass = height >= 720   ? 7
                  : height >= 480 ? 6
                  : height >= 360 ? 5
                  : height >= 240 ? 4
                  : height >= 200 ? 3
                  : height >= 160 ? 2
                                  : 1;
    f.attributes = U16(d + 2);
    f.colour = U16(d + 4);
    f.weight = U16(d + 6);
    f.underline = d[10];
    size_t len = d[14];
    if (b->version == XLS_BIFF8)
        f.name = n > 16 ? FlaggedText(d + 16, n - 16, len, d[15] & 1) : TextOf("");
    else
        f.name = Text8(d + 15, len < n - 15 ? len : n - 15);
}

void HandleXf(XlsBook* b, const unsigned char* d, size_t n) {
    if (n < 4) return;
    if (b->xfCount >= b->xfCapacity &&
        !Grow(reinterpret_cast<void**>(&b->xfs), &b->xfCapacity, kXfStart, sizeof(XlsXf), &b->xfsFailed))
        return;
    XlsXf& x = b->xfs[b->xfCount++];
    x.font = U16(d);
    x.format = U16(d + 2);
    for (int i = 0; i < 4; i++) x.words[i] = n >= size_t(6 + 2 * i) ? U16(d + 4 + 2 * i) : 0;
    x.extra = n >= 16 ? U32(d + 12) : 0;
}

void HandleBoundSheet(XlsBook* b, const unsigned char* d, size_t n) {
    if (n < 7 || (d[4] & 0x0F) != 0) return;
    XlsSheet* s = SheetAt(b, b->namedSheets);
    if (s == nullptr) return;
    b->namedSheets++;
    FreeString(&s->name);
    size_t len = d[6];
    if (b->version == XLS_BIFF8)
        s->name = n > 8 ? FlaggedText(d + 8, n - 8, len, d[7] & 1) : TextOf("");
    else
        s->name = Text8(d + 7, len < n - 7 ? len : n - 7);
}

void HandleWriteAccess(XlsBook* b, const unsigned char* d, size_t n) {
    if (b->userName[0] || n < 1) return;
    if (b->version == XLS_BIFF8) {
        if (n < 3) return;
        size_t count = U16(d);
        bool wide = d[2] & 1;
        size_t len = 0;
        for (size_t i = 0; i < count && len < 250; i++) {
            size_t at = 3 + (wide ? 2 * i : i);
            if (at + (wide ? 2 : 1) > n) break;
            b->userName[len++] = char(d[at]);
        }
        b->userName[len] = 0;
    } else {
        size_t count = d[0];
        KeepText(b->userName, d + 1, count < n - 1 ? count : n - 1);
    }
    size_t len = std::strlen(b->userName);
    while (len > 0 && b->userName[len - 1] == ' ') b->userName[--len] = 0;
}

// Adds a string to the shared string table; takes it in every case.
void AddSharedString(XlsBook* b, XlsString s) {
    XlsString* entry = nullptr;
    if (b->stringCount >= b->stringCapacity && !Grow(reinterpret_cast<void**>(&b->strings), &b->stringCapacity,
                                                     kStringStart, sizeof(XlsString*), &b->stringsFailed)) {
        FreeString(&s);
        return;
    }
    entry = static_cast<XlsString*>(std::malloc(sizeof(XlsString)));
    if (entry == nullptr || s.bytes == nullptr) {
        std::free(entry);
        FreeString(&s);
        entry = nullptr;  // an empty slot: cells that use it say so
    } else {
        *entry = s;
    }
    b->strings[b->stringCount++] = entry;
}

// The shared string table, with all its CONTINUE records appended. A string
// whose characters run on into a CONTINUE record has a new flags byte at the
// start of that record; a string can change between 8-bit and 16-bit
// characters there, and is then kept whole in 16-bit characters.
void HandleSst(XlsBook* b) {
    const unsigned char* d = b->record;
    size_t n = b->recordSize;
    size_t pos = 8;
    size_t nextContinue = 0;
    auto atContinue = [&](size_t p) {
        while (nextContinue < b->continueCount && b->continues[nextContinue] < p) nextContinue++;
        return nextContinue < b->continueCount && b->continues[nextContinue] == p;
    };
    while (pos + 3 <= n) {
        size_t count = U16(d + pos);
        unsigned flags = d[pos + 2];
        pos += 3;
        size_t runs = 0, ext = 0;
        if (flags & 8) {
            if (pos + 2 > n) return;
            runs = U16(d + pos);
            pos += 2;
        }
        if (flags & 4) {
            if (pos + 4 > n) return;
            ext = U32(d + pos);
            pos += 4;
        }
        bool wide = flags & 1, keptWide = wide;
        // At most two bytes a character, and no more than the record holds.
        size_t room = count * 2 < (n - pos) * 2 + 2 ? count * 2 : (n - pos) * 2 + 2;
        unsigned char* chars = static_cast<unsigned char*>(std::malloc(room + 1));
        if (chars == nullptr) return;
        size_t used = 0, got = 0;
        bool whole = true;
        while (got < count) {
            if (atContinue(pos)) {
                if (pos >= n) {
                    whole = false;
                    break;
                }
                wide = d[pos++] & 1;
                if (wide && !keptWide) {  // widen what was read so far
                    for (size_t i = used; i-- > 0;) {
                        chars[2 * i] = chars[i];
                        chars[2 * i + 1] = 0;
                    }
                    used *= 2;
                    keptWide = true;
                }
            }
            size_t width = wide ? 2 : 1;
            if (pos + width > n || used + (keptWide ? 2 : 1) > room) {
                whole = false;
                break;
            }
            chars[used++] = d[pos];
            if (keptWide) chars[used++] = wide ? d[pos + 1] : 0;
            pos += width;
            got++;
        }
        if (!whole || runs * 4 > n - pos) {
            std::free(chars);
            return;
        }
        XlsString s{};
        s.bytes = chars;
        s.length = int(used);
        s.encoding = keptWide ? XLS_UTF16 : XLS_8BIT;
        if (!keptWide)
            for (size_t i = 0; i < used; i++)
                if (chars[i] >= 0x80) s.encoding = XLS_8BIT_HIGH;
        if (runs > 0) {
            s.runs = static_cast<unsigned char*>(std::malloc(runs * 4));
            if (s.runs) {
                std::memcpy(s.runs, d + pos, runs * 4);
                s.runCount = int(runs);
            }
        }
        pos += runs * 4;
        if (ext > n - pos) {
            FreeString(&s);
            return;
        }
        pos += ext;
        AddSharedString(b, s);
    }
}

void HandleLabelSst(XlsBook* b, const unsigned char* d, size_t n) {
    if (n < 10) return;
    uint32_t index = U32(d + 6);
    if (index >= uint32_t(b->stringCount)) {
        b->stringIndexError = true;
        return;
    }
    const XlsString* s = b->strings[index];
    SetCell(b, U16(d), U16(d + 2), U16(d + 4), b->opcode, s ? CopyString(*s) : TextOf("String Table Error"));
}

void HandleFormula(XlsBook* b, const unsigned char* d, size_t n) {
    if (n < 14) return;
    int row = U16(d), col = U16(d + 2);
    uint16_t xf = U16(d + 4);
    b->formulaPending = false;
    if (U16(d + 12) != 0xFFFF) {
        SetCell(b, row, col, xf, XLS_FORMULA_NUMBER, NumberText(F64(d + 6)));
        return;
    }
    int kind = d[6];
    if (kind == 1 || kind == 2) {
        SetCell(b, row, col, xf, XLS_FORMULA_BOOL, TextOf(BoolErrText(d[8], kind - 1)));
    } else if (kind == 0 || kind == 3) {
        b->formulaPending = true;
        b->formulaRow = row;
        b->formulaCol = col;
        b->formulaXf = xf;
    }
}

void HandleString(XlsBook* b, const unsigned char* d, size_t n) {
    if (!b->formulaPending || n < 2) return;
    b->formulaPending = false;
    size_t len = U16(d);
    XlsString text;
    if (b->version == XLS_BIFF8)
        text = n >= 3 ? FlaggedText(d + 3, n - 3, len, d[2] & 1) : TextOf("");
    else if (b->version == XLS_BIFF5)
        text = Text8(d + 2, len < n - 2 ? len : n - 2);
    else
        text = TextOf("***String Formula");
    SetCell(b, b->formulaRow, b->formulaCol, b->formulaXf, b->opcode, text);
}

void HandleBof(XlsBook* b, const unsigned char* d, size_t n) {
    if (b->version == 0) {
        int high = b->opcode >> 8;
        b->version = high == 8 ? (n >= 2 ? U16(d) : 0) : uint16_t(high);
        if (b->version == 0) b->version = 0xFFFF;  // seen, but of no known kind
        if (b->version == XLS_BIFF5) b->rowLimit = 0x3FFF;
    }
    b->sheetCounter++;
    b->formulaPending = false;
    if (b->sheetCounter == b->extractPage) SheetAt(b, b->sheetCounter);
}

}  // namespace

void XlsResetBook(XlsBook* b) {
    std::memset(b, 0, sizeof(*b));
    b->sheetCounter = -2;
    b->lastPage = kSheetStart - 1;
    b->extractPage = 0;
    b->rowLimit = 0xFFFF;
    b->currency = '$';
}

bool XlsAllocateTables(XlsBook* b) {
    b->record = static_cast<unsigned char*>(std::calloc(XLS_RECORD_BUFFER, 1));
    b->recordCapacity = XLS_RECORD_BUFFER;
    b->sheets = static_cast<XlsSheet**>(std::calloc(kSheetStart, sizeof(XlsSheet*)));
    b->sheetCapacity = kSheetStart;
    b->strings = static_cast<XlsString**>(std::calloc(kStringStart, sizeof(XlsString*)));
    b->stringCapacity = kStringStart;
    b->fonts = static_cast<XlsFont*>(std::calloc(kFontStart, sizeof(XlsFont)));
    b->fontCapacity = kFontStart;
    b->xfs = static_cast<XlsXf*>(std::calloc(kXfStart, sizeof(XlsXf)));
    b->xfCapacity = kXfStart;
    return b->record && b->sheets && b->strings && b->fonts && b->xfs;
}

void XlsFreeBook(XlsBook* b) {
    for (int i = 0; b->sheets && i < b->sheetCapacity; i++) {
        XlsSheet* s = b->sheets[i];
        if (s == nullptr) continue;
        for (int c = 0; s->grid && c < XLS_ROWS * XLS_COLS; c++) {
            if (s->grid[c]) FreeString(&s->grid[c]->text);
            std::free(s->grid[c]);
        }
        std::free(s->grid);
        FreeString(&s->name);
        std::free(s);
    }
    for (int i = 0; b->strings && i < b->stringCount; i++) {
        if (b->strings[i]) FreeString(b->strings[i]);
        std::free(b->strings[i]);
    }
    for (int i = 0; b->fonts && i < b->fontCount; i++) FreeString(&b->fonts[i].name);
    std::free(b->sheets);
    std::free(b->strings);
    std::free(b->fonts);
    std::free(b->xfs);
    std::free(b->record);
    std::free(b->continues);
    b->sheets = nullptr;
    b->strings = nullptr;
    b->fonts = nullptr;
    b->xfs = nullptr;
    b->record = nullptr;
    b->continues = nullptr;
}

namespace {

// Feeds one complete record (with its CONTINUE records appended) to its
// handler.
void XlsHandleRecord(XlsBook* b) {
    const unsigned char* d = b->record;
    size_t n = b->recordSize;
    uint16_t op = b->opcode;
    int high = op >> 8;
    if (n == 0 || high == 0x10) return;  // chart records are skipped whole
    switch (op & 0xFF) {
        case 0x02:  // INTEGER
            if (n < 4) return;
            if (high == 2 && n >= 9) {
                char buf[16];
                std::snprintf(buf, sizeof(buf), "%d", int(U16(d + 7)));
                SetCell(b, U16(d), U16(d + 2), U16(d + 4), op, TextOf(buf));
            } else {
                SetCell(b, U16(d), U16(d + 2), n >= 6 ? U16(d + 4) : 0, XLS_PLACEHOLDER, TextOf("****INT"));
            }
            break;
        case 0x03:  // NUMBER
            if (n < 4) return;
            if (high == 2) {
                if (n >= 14) SetCell(b, U16(d), U16(d + 2), U16(d + 4), op, NumberText(F64(d + 6)));
            } else {
                char buf[32];
                std::snprintf(buf, sizeof(buf), "****FPv:%d", high);
                SetCell(b, U16(d), U16(d + 2), n >= 6 ? U16(d + 4) : 0, XLS_PLACEHOLDER, TextOf(buf));
            }
            break;
        case 0x04:  // LABEL
            if (n < 8) return;
            if (b->version == XLS_BIFF8) {
                if (n < 9) return;
                SetCell(b, U16(d), U16(d + 2), U16(d + 4), op, FlaggedText(d + 9, n - 9, U16(d + 6), d[8] & 1));
            } else {
                size_t len = U16(d + 6);
                SetCell(b, U16(d), U16(d + 2), U16(d + 4), op, Text8(d + 8, len < n - 8 ? len : n - 8));
            }
            break;
        case 0x05:  // BOOLERR
            if (n < 4) return;
            if (high == 2) {
                if (n >= 8) SetCell(b, U16(d), U16(d + 2), U16(d + 4), op, TextOf(BoolErrText(d[6], d[7])));
            } else {
                SetCell(b, U16(d), U16(d + 2), n >= 6 ? U16(d + 4) : 0, XLS_PLACEHOLDER, TextOf("****Bool"));
            }
            break;
        case 0x06:
            HandleFormula(b, d, n);
            break;
        case 0x07:
            HandleString(b, d, n);
            break;
        case 0x08:  // ROW: empty cells for the row's column range
            if (n >= 6) {
                int row = U16(d), last = U16(d + 4);
                if (last > XLS_COLS) last = XLS_COLS;
                for (int c = U16(d + 2); c < last; c++) SetCell(b, row, c, 0, op, TextOf(""), true);
            }
            break;
        case 0x09:
            HandleBof(b, d, n);
            break;
        case 0x18:
            HandleName(b, d, n);
            break;
        case 0x21:  // ARRAY
            if (n >= 6) {
                int lastRow = U16(d + 2), lastCol = d[5];
                if (lastRow >= XLS_ROWS || lastCol >= XLS_COLS) b->outsideGrid = true;
                if (lastRow >= XLS_ROWS) lastRow = XLS_ROWS - 1;
                if (lastCol >= XLS_COLS) lastCol = XLS_COLS - 1;
                for (int r = U16(d); r <= lastRow; r++)
                    for (int c = d[4]; c <= lastCol; c++) SetCell(b, r, c, 0, op, TextOf("***Array"));
            }
            break;
        case 0x22:
            if (n >= 2) b->date1904 = U16(d);
            break;
        case 0x31:
            HandleFont(b, d, n);
            break;
        case 0x42:
            if (n >= 2) b->codePage = U16(d) == 1200 ? 0 : U16(d);
            break;
        case 0x5C:
            HandleWriteAccess(b, d, n);
            break;
        case 0x7E:  // RK
            if (n >= 10) SetCell(b, U16(d), U16(d + 2), U16(d + 4), op, RkText(U32(d + 6), false));
            break;
        case 0x85:
            HandleBoundSheet(b, d, n);
            break;
        case 0xBD:  // MULRK: (XF, RK) pairs from the first column to the last
            if (n >= 6) {
                int row = U16(d), first = U16(d + 2), last = U16(d + n - 2);
                size_t pairs = (n - 6) / 6;
                for (size_t i = 0; i < pairs && first + int(i) <= last; i++) {
                    const unsigned char* p = d + 4 + 6 * i;
                    SetCell(b, row, first + int(i), U16(p), op, RkText(U32(p + 2), true));
                }
            }
            break;
        case 0xD6:  // RSTRING: the text without its runs
            if (n >= 8) {
                size_t len = U16(d + 6);
                SetCell(b, U16(d), U16(d + 2), U16(d + 4), op, Text8(d + 8, len < n - 8 ? len : n - 8));
            }
            break;
        case 0xE0:
            HandleXf(b, d, n);
            break;
        case 0xFC:
            HandleSst(b);
            break;
        case 0xFD:
            HandleLabelSst(b, d, n);
            break;
        default:
            break;  // BLANK, PALETTE, MULBLANK, MERGEDCELLS and others: nothing to keep
    }
}

// Buffered reading of the stream, one byte at a time.
struct ByteReader {
    ByteReader(XlsReadFn r, void* s) : read(r), source(s) {}
    XlsReadFn read;
    void* source;
    unsigned char buf[8192];
    size_t have = 0, at = 0;
    bool failed = false;
    bool Byte(unsigned char* c) {
        if (at == have) {
            have = read(source, buf, sizeof(buf), &failed);
            at = 0;
            if (have == 0) return false;
        }
        *c = buf[at++];
        return true;
    }
};

size_t ReadOleStream(void* source, unsigned char* buf, size_t n, bool* failed) {
    int code = 0;
    size_t got = OleReadStream(static_cast<OleStream*>(source), buf, n, &code);
    if (code == OLE_ERR_READ) *failed = true;
    return got;
}

// Appends a data byte to the record in progress: the shared string table
// grows as needed, any other record keeps its first 32960 bytes.
void AppendByte(XlsBook* b, unsigned char c) {
    if (b->recordSize == b->recordCapacity) {
        if ((b->opcode & 0xFF) != 0xFC) return;
        size_t capacity = b->recordCapacity * 2;
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(b->record, capacity));
        if (grown == nullptr) {
            b->stringsFailed = true;
            return;
        }
        b->record = grown;
        b->recordCapacity = capacity;
    }
    b->record[b->recordSize++] = c;
}

void MarkContinue(XlsBook* b) {
    if (b->continueCount == b->continueCapacity) {
        size_t capacity = b->continueCapacity + 64;
        size_t* grown = static_cast<size_t*>(std::realloc(b->continues, capacity * sizeof(size_t)));
        if (grown == nullptr) return;
        b->continues = grown;
        b->continueCapacity = capacity;
    }
    b->continues[b->continueCount++] = b->recordSize;
}

}  // namespace

void XlsDecodeRecords(XlsBook* b, XlsReadFn read, void* source) {
    ByteReader in(read, source);
    bool inProgress = false;  // a complete record waits for its handler
    for (;;) {
        unsigned char h[4];
        int got = 0;
        while (got < 4 && in.Byte(&h[got])) got++;
        if (got < 4) break;
        uint16_t op = U16(h);
        size_t length = U16(h + 2);
        if (length == 0) continue;  // no data bytes, no effect
        bool isContinue = (op & 0xFF) == 0x3C && inProgress;
        if (isContinue) {
            MarkContinue(b);
        } else {
            if (inProgress) XlsHandleRecord(b);
            std::memset(b->record, 0, b->recordSize);
            b->recordSize = 0;
            b->continueCount = 0;
            b->opcode = op;
        }
        bool chart = (b->opcode >> 8) == 0x10;
        size_t i = 0;
        unsigned char c;
        for (; i < length && in.Byte(&c); i++)
            if (!chart) AppendByte(b, c);
        inProgress = i == length;  // a record cut off by the stream's end is dropped
        if (!inProgress) break;
    }
    if (inProgress) XlsHandleRecord(b);
    if (in.failed) b->readFailed = true;
}

void XlsProcessRecords(OleFileSystem* fs, int entry, void* data) {
    XlsBook* b = static_cast<XlsBook*>(data);
    int code = 0;
    OleStream* stream = OleOpenStream(fs, entry, &code);
    if (stream == nullptr) {
        OlePrintError("xls2txt", code);
        b->readFailed = true;
        return;
    }
    XlsDecodeRecords(b, ReadOleStream, stream);
    if (OleCloseStream(stream, &code)) OlePrintError("xls2txt", code);
    XlsOutputCells(b, b->extractPage);
}
