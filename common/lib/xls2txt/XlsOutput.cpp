// Writing the first worksheet as tab-separated text: one line per grid row,
// numbers the way their built-in number format shows them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/lib/xls2txt/XlsBook.h"

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsNumericType(uint16_t type) {
    int low = type & 0xFF;
    return low == 0x02 || low == 0x03 || low == 0x7E || low == 0xBD;
}

// Thousands separators (the value with the given decimals): "," between groups of three digits of the integer
// part; the currency character first, then the sign.
void Thousands(char* out, size_t size, int decimals, double x, bool currency, char currencyChar) {
    char digits[400];
    std::snprintf(digits, sizeof(digits), "%.*f", decimals, std::fabs(x));
    size_t intLen = std::strcspn(digits, ".");
    const char* cur = currency ? &currencyChar : "";
    size_t curLen = currency ? 1 : 0;
    if (intLen < 4) {
        char value[400];
        std::snprintf(value, sizeof(value), "%.*f", decimals, x);
        std::snprintf(out, size, "%.*s%s", int(curLen), cur, value);
        return;
    }
    char grouped[600];
    size_t g = 0;
    for (size_t i = 0; i < intLen; i++) {
        if (i > 0 && (intLen - i) % 3 == 0) grouped[g++] = ',';
        grouped[g++] = digits[i];
    }
    grouped[g] = 0;
    std::snprintf(out, size, "%.*s%s%s%s", int(curLen), cur, x < 0 ? "-" : "", grouped, digits + intLen);
}

// A fraction with denominators and numerators up to limit; ties go to the
// pair found last.
void Fraction(char* out, size_t size, double x, int limit) {
    char whole[400] = "";
    double f = std::fabs(x);
    if (f >= 1) {
        std::snprintf(whole, sizeof(whole), "%.0f ", std::floor(f));
        f -= std::floor(f);
    }
    int bestN = 0, bestD = 1;
    double best = INFINITY;
    for (int d = limit; d >= 1; d--) {
        for (int n = limit; n >= 0; n--) {
            double distance = std::fabs(double(n) / d - f);
            if (distance <= best) {
                best = distance;
                bestN = n;
                bestD = d;
            }
        }
    }
    if (bestN != 0)
        std::snprintf(out, size, "%s%s%d/%d", x < 0 ? "-" : "", whole, bestN, bestD);
    else
        std::snprintf(out, size, "%s%s", x < 0 ? "-" : "", whole);
}

struct Date {
    int year, month, day;  // year modulo 100, month 1 to 12
};
// Serial day numbers counted from 1900, in which every fourth year from 1900
// on has 366 days (as the spreadsheet counts them).
Date SerialDate(double x, int date1904) {
    long long s = std::fabs(x) < 1e15 ? (long long)x : 0;
    s %= 36525;
    if (s < 0) s += 36525;
    int y = 0;
    for (;;) {
        int yearLength = y % 4 == 0 ? 366 : 365;
        if (s <= yearLength) break;
        s -= yearLength;
        y++;
    }
    static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = 0;
    for (; m < 11; m++) {
        int monthLength = kLengths[m] + (m == 1 && y % 4 == 0 ? 1 : 0);
        if (s <= monthLength) break;
        s -= monthLength;
    }
    Date d{(y + (date1904 ? 4 : 0)) % 100, m + 1, s == 0 ? 1 : int(s)};
    return d;
}

struct Time {
    int hours, minutes, seconds, tenths;
};
// halfUnit: half of the finest part written, in seconds.
Time DayTime(double x, double halfUnit) {
    double t = (x - std::floor(x) + halfUnit / 86400.0) * 24;
    Time r{};
    double whole = std::floor(t);
    r.hours = int(std::fmod(whole, 24.0));
    double rest = (t - whole) * 60;
    r.minutes = int(rest);
    rest = (rest - r.minutes) * 60;
    r.seconds = int(rest);
    r.tenths = int((rest - r.seconds) * 10);
    return r;
}

void ClockTime(char* out, size_t size, const Time& t, bool seconds) {
    const char* half = t.hours < 12 ? "AM" : "PM";
    int h = t.hours % 12 == 0 ? 12 : t.hours % 12;
    if (seconds)
        std::snprintf(out, size, "%d:%02d:%02d %s", h, t.minutes, t.seconds, half);
    else
        std::snprintf(out, size, "%d:%02d %s", h, t.minutes, half);
}

// Whole stored texts of an integer ("%ld" and " %ld").
bool IsIntegerText(const char* s, long* value) {
    char* end;
    *value = std::strtol(s, &end, 10);
    if (end == s) return false;
    while (*end == ' ') end++;
    return *end == 0;
}

void PutChar(FILE* out, unsigned c) {
    if (c < 0x20 || c == 0x7F)
        std::fputc(' ', out);
    else if (c == 0x20AC)
        std::fputs("EUR", out);
    else if ((c >= 0x80 && c <= 0x9F) || c > 0xFF)
        std::fputc('?', out);
    else
        std::fputc(int(c), out);
}

}  // namespace

bool XlsFormatNumber(const char* stored, int format, int date1904, char currency, char* out, size_t outSize) {
    if (format < 0 || format > 49 || outSize == 0) return false;
    char* end;
    double x = std::strtod(stored, &end);
    if (end == stored || !std::isfinite(x)) return false;
    switch (format) {
        case 0:
            std::snprintf(out, outSize, "%.15g", x);
            break;
        case 1:
            std::snprintf(out, outSize, "%.0f", x);
            break;
        case 2:
            std::snprintf(out, outSize, "%.2f", x);
            break;
        case 3:
        case 37:
        case 38:
            Thousands(out, outSize, 0, x, false, currency);
            break;
        case 4:
        case 39:
        case 40:
        case 41:
        case 43:
            Thousands(out, outSize, 2, x, false, currency);
            break;
        case 5:
        case 6:
        case 42:
            Thousands(out, outSize, 0, x, true, currency);
            break;
        case 7:
        case 8:
            Thousands(out, outSize, 2, x, true, currency);
            break;
        case 9:
            std::snprintf(out, outSize, "%.0f%%", x * 100);
            break;
        case 10:
            std::snprintf(out, outSize, "%.2f%%", x * 100);
            break;
        case 11:
            std::snprintf(out, outSize, "%.2E", x);
            break;
        case 12:
            Fraction(out, outSize, x, 9);
            break;
        case 13:
            Fraction(out, outSize, x, 99);
            break;
        case 14:
        case 15:
        case 16:
        case 17: {
            Date d = SerialDate(x, date1904);
            const char* month = kMonths[d.month - 1];
            if (format == 14) std::snprintf(out, outSize, "%d-%d-%02d", d.month, d.day, d.year);
            if (format == 15) std::snprintf(out, outSize, "%d-%s-%02d", d.day, month, d.year);
            if (format == 16) std::snprintf(out, outSize, "%d-%s", d.day, month);
            if (format == 17) std::snprintf(out, outSize, "%s-%02d", month, d.year);
            break;
        }
        case 18:
            ClockTime(out, outSize, DayTime(x, 30), false);
            break;
        case 19:
            ClockTime(out, outSize, DayTime(x, 0.5), true);
            break;
        case 20: {
            Time t = DayTime(x, 30);
            std::snprintf(out, outSize, "%d:%02d", t.hours, t.minutes);
            break;
        }
        case 21: {
            Time t = DayTime(x, 0.5);
            if (t.hours == 0 && t.minutes == 0 && t.seconds == 0)
                std::snprintf(out, outSize, " ");
            else
                std::snprintf(out, outSize, "%d:%02d:%02d", t.hours, t.minutes, t.seconds);
            break;
        }
        case 44: {
            char value[700];
            Thousands(value, sizeof(value), 2, std::fabs(x), true, currency);
            std::snprintf(out, outSize, x < 0 ? " (%s)" : " %s", value);
            break;
        }
        case 45: {
            Time t = DayTime(x, 0.5);
            std::snprintf(out, outSize, "%02d:%02d", t.minutes, t.seconds);
            break;
        }
        case 46: {
            Time t = DayTime(x, 0.5);
            if (t.hours == 0)
                std::snprintf(out, outSize, "%02d:%02d", t.minutes, t.seconds);
            else
                std::snprintf(out, outSize, "%d:%02d:%02d", t.hours, t.minutes, t.seconds);
            break;
        }
        case 47: {
            Time t = DayTime(x, 0.05);
            std::snprintf(out, outSize, "%02d:%02d.%01d", t.minutes, t.seconds, t.tenths);
            break;
        }
        case 49:
            std::snprintf(out, outSize, "%g", x);
            break;
        default: {  // built-in formats without a text form of their own
            long whole;
            if (IsIntegerText(stored, &whole))
                std::snprintf(out, outSize, "%ld *", whole);
            else
                std::snprintf(out, outSize, "%.15g *", x);
            break;
        }
    }
    return true;
}

void XlsWriteText(FILE* out, const XlsString* text, uint16_t version) {
    if (text == nullptr || text->bytes == nullptr || text->length <= 0) {
        std::fputc(' ', out);
        return;
    }
    const unsigned char* p = text->bytes;
    if (text->encoding == XLS_UTF16) {
        int units = text->length / 2;
        if (units == 0) {
            std::fputc(' ', out);
            return;
        }
        if (units == 1 && (p[0] | p[1] << 8) == 0x2026) {
            std::fputs("&#8230;", out);
            return;
        }
        for (int i = 0; i < units; i++) {
            unsigned c = unsigned(p[2 * i] | p[2 * i + 1] << 8);
            // A surrogate pair is one character beyond U+00FF.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
                unsigned low = unsigned(p[2 * i + 2] | p[2 * i + 3] << 8);
                if (low >= 0xDC00 && low <= 0xDFFF) i++;
            }
            PutChar(out, c);
        }
        return;
    }
    bool blank = true;
    for (int i = 0; i < text->length; i++)
        if (p[i] != ' ') blank = false;
    if (blank) {
        std::fputc(' ', out);
        return;
    }
    // BIFF8 8-bit texts are the first 256 Unicode characters; older
    // versions store the Windows code page, where 0x80 is the euro sign.
    for (int i = 0; i < text->length; i++) PutChar(out, p[i] == 0x80 && version != XLS_BIFF8 ? 0x20AC : p[i]);
}

void XlsOutputCells(XlsBook* b, int page) {
    if (b->sheetCounter < 0) {
        std::fputs("Error - Page not in range during extraction.\n", stderr);
        b->noWorksheet = true;
        return;
    }
    XlsSheet* sheet = page >= 0 && page < b->sheetCapacity ? b->sheets[page] : nullptr;
    if (sheet == nullptr) b->noWorksheet = true;  // its record could not be made
    if (sheet) {
        char number[1024];
        for (int r = sheet->firstRow; r <= sheet->lastRow && r < XLS_ROWS; r++) {
            for (int c = sheet->firstCol; c <= sheet->lastCol && c < XLS_COLS; c++) {
                const XlsCell* cell = sheet->grid ? sheet->grid[r * XLS_COLS + c] : nullptr;
                if (cell && IsNumericType(cell->type) && cell->xf < b->xfCount && cell->text.bytes &&
                    XlsFormatNumber(reinterpret_cast<const char*>(cell->text.bytes), b->xfs[cell->xf].format,
                                    b->date1904, b->currency, number, sizeof(number)))
                    std::fputs(number, b->out);
                else
                    XlsWriteText(b->out, cell ? &cell->text : nullptr, b->version);
                if (c < sheet->lastCol && c < XLS_COLS - 1) std::fputc('\t', b->out);
            }
            std::fputc('\n', b->out);
        }
    }
    std::fputs("\n\n", b->out);
}
