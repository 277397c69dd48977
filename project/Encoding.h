// Text encodings of project files. Inside the program every text is
// ISO-8859-1; files in UTF-8 are converted on reading, files written on a
// Mac (MacRoman) are mapped byte by byte.
#pragma once

#include <cstddef>
#include <string>

// True when the bytes are valid UTF-8 and hold at least one multi-byte
// sequence (a leading byte order mark counts as one).
bool IsUtf8WithMultiByte(const char* data, size_t size);
inline bool IsUtf8WithMultiByte(const std::string& text) { return IsUtf8WithMultiByte(text.data(), text.size()); }

// Converts valid UTF-8 to ISO-8859-1: a leading byte order mark is skipped,
// U+0000 to U+00FF become their byte, the euro sign becomes "EUR", every
// other character "?". Bytes that are not valid UTF-8 become "?".
std::string Utf8ToLatin1(const char* data, size_t size);
inline std::string Utf8ToLatin1(const std::string& text) { return Utf8ToLatin1(text.data(), text.size()); }

// Converts text in place when it is UTF-8 with multi-byte sequences;
// answers whether it did.
bool ConvertUtf8ToLatin1IfNeeded(std::string& text);

// The ISO-8859-1 byte for a MacRoman byte (bytes below 0x80 are unchanged;
// characters ISO-8859-1 lacks get a look-alike).
unsigned char MacRomanToLatin1(unsigned char c);
