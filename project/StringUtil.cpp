#include "project/StringUtil.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Memory.h"

char* HtmlEntitiesToText(char* text) {
    if (!text) return text;
    static const char* const kEntities[][2] = {
        {"&amp;", "&"},     {"&lt;", "<"},      {"&gt;", ">"},      {"&uuml;", "\xFC"}, {"&Uuml;", "\xDC"},
        {"&auml;", "\xE4"}, {"&Auml;", "\xC4"}, {"&ouml;", "\xF6"}, {"&Ouml;", "\xD6"}, {"&szlig;", "\xDF"},
        {"&qoute;", "\""},  {"&euro;", "EUR"},  {"<br>", "\n"},
    };
    for (const auto& entity : kEntities) ReplaceAll(text, entity[0], entity[1]);
    return text;
}

int ReplaceAll(char* text, const char* pattern, const char* replacement) {
    if (!text || !pattern || !replacement) return -1;
    const size_t patLen = std::strlen(pattern);
    const size_t repLen = std::strlen(replacement);
    if (patLen == 0) return 0;
    if (repLen > patLen) return -1;
    int count = 0;
    char* pos = text;
    while ((pos = std::strstr(pos, pattern)) != nullptr) {
        std::memcpy(pos, replacement, repLen);
        if (repLen < patLen) std::memmove(pos + repLen, pos + patLen, std::strlen(pos + patLen) + 1);
        pos += repLen;
        ++count;
    }
    return count;
}

int ReplaceChar(char* text, char a, char b) {
    if (!text) return 0;
    int count = 0;
    for (char* p = text; *p; ++p) {
        if (*p == a) {
            *p = b;
            ++count;
        }
    }
    return count;
}

void RemoveChar(char* text, char c) {
    if (!text) return;
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (*p != c) *out++ = *p;
    }
    *out = '\0';
}

void RemoveAll(char* text, const char* pattern) { ReplaceAll(text, pattern, ""); }

int LastIndexOfChar(const char* text, char c) {
    if (!text || !*text) return -1;
    const char* p = std::strrchr(text, c);
    return (p && c != '\0') ? static_cast<int>(p - text) : -1;
}

int LastIndexOf(const char* text, const char* pattern) {
    if (!text || !pattern || !*pattern) return -1;
    int last = -1;
    for (const char* p = text; (p = std::strstr(p, pattern)) != nullptr; ++p) last = static_cast<int>(p - text);
    return last;
}

int TrimEnd(char* text) {
    if (!text) return 0;
    size_t len = std::strlen(text);
    int removed = 0;
    while (len > 0 && (text[len - 1] == '\n' || text[len - 1] == '\r' || text[len - 1] == ' ')) {
        text[--len] = '\0';
        ++removed;
    }
    return removed;
}

void TrimStart(char* text) {
    if (!text) return;
    size_t skip = 0;
    while (text[skip] == ' ') ++skip;
    if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

static void ChangeCaseFrom(char* text, int n, int (*change)(int)) {
    if (!text) return;
    const size_t len = std::strlen(text);
    size_t start = (n >= 0 && static_cast<size_t>(n) < len) ? static_cast<size_t>(n) : 0;
    for (size_t i = start; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 128) text[i] = static_cast<char>(change(c));
    }
}

void ToLowerFrom(char* text, int n) { ChangeCaseFrom(text, n, std::tolower); }
void ToUpperFrom(char* text, int n) { ChangeCaseFrom(text, n, std::toupper); }

// Finds the first sep in text; the head length and the answer of SplitAt.
static const char* FindSplit(const char* text, const char* sep, size_t* headLen) {
    const char* found = (sep && *sep) ? std::strstr(text, sep) : nullptr;
    *headLen = found ? static_cast<size_t>(found - text) : std::strlen(text);
    return found ? found + 1 : nullptr;
}

const char* SplitAt(const char* text, const char* sep, char* head, size_t headSize) {
    if (head && headSize) head[0] = '\0';
    if (!text) return nullptr;
    size_t len = 0;
    const char* rest = FindSplit(text, sep, &len);
    if (head && headSize) {
        const size_t n = len < headSize - 1 ? len : headSize - 1;
        std::memcpy(head, text, n);
        head[n] = '\0';
    }
    return rest;
}

const char* SplitAtNew(const char* text, const char* sep, char** head) {
    if (head) *head = nullptr;
    if (!text) return nullptr;
    size_t len = 0;
    const char* rest = FindSplit(text, sep, &len);
    if (head) {
        *head = VoMallocArray<char>(len + 1);
        std::memcpy(*head, text, len);
        (*head)[len] = '\0';
    }
    return rest;
}

static long ParseLongText(const char* text) {
    if (!text) return 0;
    const long value = std::strtol(text, nullptr, 10);
    return value;  // strtol clamps to LONG_MIN / LONG_MAX on overflow
}

int ParseInt(const char* text) {
    const long value = ParseLongText(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

const char* ParseIntCellCopy(const char* text, const char* sep, int* out, char* copy, size_t copySize) {
    char* head = nullptr;
    const char* rest = SplitAtNew(text, sep, &head);
    if (out) *out = ParseInt(head);
    if (copy && copySize) {
        copy[0] = '\0';
        if (head) {
            std::strncat(copy, head, copySize - 1);
        }
    }
    std::free(head);
    return rest;
}

const char* ParseIntCell(const char* text, const char* sep, int* out) {
    return ParseIntCellCopy(text, sep, out, nullptr, 0);
}

const char* ParseLongCell(const char* text, const char* sep, long* out) {
    char* head = nullptr;
    const char* rest = SplitAtNew(text, sep, &head);
    if (out) *out = ParseLongText(head);
    std::free(head);
    return rest;
}

// Where the number of a cell lies and which of its separators is the
// decimal one, found before reading it: the cell is read as far as the
// number rule reads it.
struct NumberShape {
    const char* decimalSeparator = nullptr;  // nullptr: the first separator met
    bool bothKinds = false;
    bool ambiguous = false;
    bool digits = false;
};

static NumberShape MeasureNumber(const char* text) {
    NumberShape shape;
    const char* lastSeparator = nullptr;
    bool sawDot = false, sawComma = false, inExponent = false;
    int separators = 0, before = 0, after = 0;
    char firstDigit = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (!inExponent) {
                if (separators == 0) {
                    if (before++ == 0) firstDigit = c;
                } else {
                    ++after;
                }
            }
            shape.digits = true;
        } else if ((c == '.' || c == ',') && !inExponent) {
            (c == '.' ? sawDot : sawComma) = true;
            lastSeparator = p;
            ++separators;
        } else if (c == '-' || c == '+' || c == '.' || c == ',') {
            // signs, and separators in the exponent, change nothing here
        } else if (c == 'e' && !inExponent) {
            inExponent = true;
        } else if (shape.digits) {
            break;
        }
    }
    shape.bothKinds = sawDot && sawComma;
    if (shape.bothKinds) shape.decimalSeparator = lastSeparator;
    // "1.200" or "2,800": a thousands group or three decimals.
    shape.ambiguous = separators == 1 && !inExponent && before >= 1 && before <= 3 && firstDigit != '0' && after == 3;
    return shape;
}

double ParseNumberRead(const char* text, bool bothSeparators, VoNumberRead* read) {
    // The digits are collected and converted at once (correctly rounded);
    // the exponent is held to +-400 so no input overflows or takes long.
    constexpr int kMaxExponent = 400;
    if (text == nullptr) text = "";
    const NumberShape shape = MeasureNumber(text);
    const char* decimalSeparator = bothSeparators && shape.bothKinds ? shape.decimalSeparator : nullptr;
    std::string digits;  // significant digits of the mantissa
    bool sawDigit = false, negative = false, decimals = false, inExponent = false, exponentNegative = false;
    long decimalCount = 0;
    int exponent = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (inExponent) {
                if (exponent <= kMaxExponent) exponent = exponent * 10 + (c - '0');
            } else {
                if (!digits.empty() || c != '0') digits.push_back(c);  // leading zeros add nothing
                if (decimals && decimalCount < 1000000) ++decimalCount;
            }
            sawDigit = true;
        } else if (c == '.' || c == ',') {
            // With both kinds in the number only the last separator is the
            // decimal one; the others group thousands.
            if (decimalSeparator == nullptr || p == decimalSeparator) decimals = true;
        } else if (c == '-') {
            (inExponent ? exponentNegative : negative) = true;
        } else if (c == '+') {
            // ignored
        } else if (c == 'e' && !inExponent) {
            inExponent = true;
        } else if (sawDigit) {
            break;
        }
    }
    double value = 0.0;
    if (!digits.empty()) {
        if (exponent > kMaxExponent) exponent = kMaxExponent;
        long scale = (exponentNegative ? -exponent : exponent) - decimalCount;
        if (scale > 100000) scale = 100000;
        if (scale < -100000) scale = -100000;
        std::string number = digits + "e" + std::to_string(scale);
        value = std::strtod(number.c_str(), nullptr);
        if (!std::isfinite(value)) value = 0.0;
        if (negative) value = -value;
        if (value == 0.0) value = 0.0;  // no negative zero
    }
    if (read) {
        read->digits = shape.digits;
        read->ambiguous = shape.ambiguous;
    }
    return value;
}

double ParseNumber(const char* text, double* out) {
    const double value = ParseNumberRead(text, true, nullptr);
    if (out) *out = value;
    return value;
}

char* CopyPrefix(const char* text, int n) {
    if (!text || n < 0) return nullptr;
    const size_t len = strnlen(text, static_cast<size_t>(n));
    char* copy = VoMallocArray<char>(len + 1);
    std::memcpy(copy, text, len);
    copy[len] = '\0';
    return copy;
}

static int LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

int CompareNoCase(const char* a, const char* b, size_t n) {
    if (!a || !b) return 1;
    size_t bLen = std::strlen(b);
    if (n != 0 && n < bLen) bLen = n;
    if (std::strlen(a) != bLen) return 1;
    for (size_t i = 0; i < bLen; ++i) {
        const int d = LowerAscii(static_cast<unsigned char>(a[i])) - LowerAscii(static_cast<unsigned char>(b[i]));
        if (d != 0) return d;
    }
    return 0;
}

int KeywordCompare(const char* a, const char* b) {
    if (!a || !b) return 1;
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    return CompareNoCase(a, b, 0);
}

double IntPower(double a, int n) {
    double result = 1.0;
    const bool reciprocal = n < 0;
    long e = reciprocal ? -static_cast<long>(n) : n;
    double base = a;
    while (e > 0) {
        if (e & 1) result *= base;
        base *= base;
        e >>= 1;
    }
    return reciprocal ? 1.0 / result : result;
}

double RoundTo(double x, int n) {
    const double scale = IntPower(10.0, n);
    return std::floor(x * scale + 0.5) / scale;
}

void FormatRounded(char* buffer, size_t size, double x, int n) {
    if (!buffer || size == 0) return;
    if (n < 1) n = 1;
    if (n > 4) n = 4;
    std::snprintf(buffer, size, "%g", RoundTo(x, n));
}

bool NearlyEqual(double a, double b, double eps) { return std::fabs(a - b) < eps; }

long CountHighBytes(FILE* file) {
    if (!file) return 0;
    long count = 0;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c >= 127 && c <= 159) ++count;
    }
    std::rewind(file);
    return count;
}

std::string EscapeControls(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; c++) {
        if (*c < 0x20 || *c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", *c);
            out += hex;
        } else if (*c == '\\') {
            out += "\\\\";
        } else {
            out.push_back(static_cast<char>(*c));
        }
    }
    return out;
}
