#include "project/Encoding.h"

// Length of the valid UTF-8 sequence at data[i] and its code point; 0 when
// the bytes there are not a valid sequence (overlong forms, surrogates and
// code points above U+10FFFF are invalid).
static size_t DecodeUtf8(const unsigned char* data, size_t size, size_t i, unsigned* codePoint) {
    const unsigned char c = data[i];
    if (c < 0x80) {
        *codePoint = c;
        return 1;
    }
    size_t len;
    unsigned cp, min;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (size - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char t = data[i + k];
        if ((t & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return len;
}

bool IsUtf8WithMultiByte(const char* data, size_t size) {
    if (!data) return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    bool multiByte = false;
    for (size_t i = 0; i < size;) {
        unsigned cp = 0;
        const size_t len = DecodeUtf8(bytes, size, i, &cp);
        if (len == 0) return false;
        if (len > 1) multiByte = true;
        i += len;
    }
    return multiByte;
}

std::string Utf8ToLatin1(const char* data, size_t size) {
    std::string out;
    if (!data) return out;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    out.reserve(size - i);
    while (i < size) {
        unsigned cp = 0;
        size_t len = DecodeUtf8(bytes, size, i, &cp);
        if (len == 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        if (cp <= 0xFF) {
            out.push_back(static_cast<char>(cp));
        } else if (cp == 0x20AC) {
            out.append("EUR");
        } else {
            out.push_back('?');
        }
        i += len;
    }
    return out;
}

bool ConvertUtf8ToLatin1IfNeeded(std::string& text) {
    if (!IsUtf8WithMultiByte(text)) return false;
    text = Utf8ToLatin1(text);
    return true;
}

// Mac OS Roman to ISO-8859-1 for 0x80 to 0xFF; characters that ISO-8859-1
// lacks have a look-alike.
static const unsigned char kMacRoman[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,  // 0x80
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,  // 0x90
    0x2B, 0xB0, 0xA2, 0xA3, 0xA7, 0xB7, 0xB6, 0xDF, 0xAE, 0xA9, 0x20, 0xB4, 0xA8, 0x23, 0xC6, 0xD8,  // 0xA0
    0x20, 0xB1, 0x3C, 0x3E, 0xA5, 0xB5, 0xF0, 0x53, 0x50, 0x70, 0x2F, 0xAA, 0xBA, 0x4F, 0xE6, 0xF8,  // 0xB0
    0xBF, 0xA1, 0xAC, 0x2F, 0x66, 0x7E, 0x44, 0xAB, 0xBB, 0x2E, 0x20, 0xC0, 0xC3, 0xD5, 0x4F, 0x6F,  // 0xC0
    0x2D, 0x2D, 0x22, 0x22, 0x60, 0x27, 0xF7, 0x20, 0xFF, 0x59, 0x2F, 0xA4, 0x3C, 0x3E, 0x66, 0x66,  // 0xD0
    0x23, 0xB7, 0x2C, 0x22, 0x25, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,  // 0xE0
    0x20, 0xD2, 0xDA, 0xDB, 0xD9, 0x69, 0x5E, 0x7E, 0xAF, 0x20, 0xB7, 0xB0, 0xB8, 0x22, 0xB8, 0x20,  // 0xF0
};

unsigned char MacRomanToLatin1(unsigned char c) { return c < 0x80 ? c : kMacRoman[c - 0x80]; }
