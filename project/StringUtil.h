// In-place operations on zero-terminated 8-bit texts, and the number rule
// of the text project files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Decodes, in this order, "&amp;", "&lt;", "&gt;", the umlaut entities and
// "&szlig;" (to ISO-8859-1), "&qoute;" (to '"'), "&euro;" (to "EUR") and
// "<br>" (to a line feed), in place. Answers text.
char* HtmlEntitiesToText(char* text);

// Replaces every occurrence of pattern by replacement, in place. The
// replacement must not be longer than the pattern (else nothing changes and
// -1 is answered); answers the number of replacements.
int ReplaceAll(char* text, const char* pattern, const char* replacement);

// Every a becomes b; answers the number replaced.
int ReplaceChar(char* text, char a, char b);
// Removes every c.
void RemoveChar(char* text, char c);
// Removes every occurrence of pattern.
void RemoveAll(char* text, const char* pattern);
// Position of the last c, -1 when none or the text is empty.
int LastIndexOfChar(const char* text, char c);
// Position of the last occurrence of pattern, -1 when none.
int LastIndexOf(const char* text, const char* pattern);
// Removes trailing line feeds, carriage returns and blanks; answers how many.
int TrimEnd(char* text);
// Removes leading blanks.
void TrimStart(char* text);
// Changes case from position n to the end (from 0 when n is not inside the text).
void ToLowerFrom(char* text, int n);
void ToUpperFrom(char* text, int n);

// Copies the text before the first sep into head (all of it when sep is
// absent; cut to headSize) and answers the position just after the first
// character of sep, or nullptr when sep is absent.
const char* SplitAt(const char* text, const char* sep, char* head, size_t headSize);
// The same with head newly allocated (malloc; the caller frees it).
const char* SplitAtNew(const char* text, const char* sep, char** head);
// SplitAt reading the head as a decimal integer (clamped to the type's range).
const char* ParseIntCell(const char* text, const char* sep, int* out);
const char* ParseLongCell(const char* text, const char* sep, long* out);
// The same, also keeping the head text in copy.
const char* ParseIntCellCopy(const char* text, const char* sep, int* out, char* copy, size_t copySize);
// Decimal integer at the start of text, like atoi but clamped to int.
int ParseInt(const char* text);

// The number rule of the text project files: digits, "." or "," for the
// decimals, "-" for the sign (or the exponent's sign after "e"), "e" for the
// exponent; other characters end the number once a digit was met. Answers
// the value (0 for a text without digits or a result that is not finite)
// and also stores it in *out when out is given.
// A number holding both "." and "," takes the last of them as the decimal
// separator and the others as thousands separators ("1.200,5" and
// "1,200.5" are 1200.5).
double ParseNumber(const char* text, double* out = nullptr);
// What the number rule met in a cell besides the value.
struct VoNumberRead {
    bool digits = false;     // the cell holds a digit
    bool ambiguous = false;  // one separator after 1 to 3 digits (no leading 0) and
                             // before exactly 3: "1.200" may be meant as 1200
};
// ParseNumber, telling what it met; with bothSeparators false a number with
// both separators reads as before (the first separator starts the decimals).
double ParseNumberRead(const char* text, bool bothSeparators, VoNumberRead* read);

// A new text (malloc) of the first n characters of text, or nullptr.
char* CopyPrefix(const char* text, int n);
// 0 when a equals the first n characters of b (n 0: all of b), case ignored,
// and of the same length; non-zero otherwise.
int CompareNoCase(const char* a, const char* b, size_t n);
// 0 when a and b are equal, case ignored, after skipping leading blanks of
// each; trailing blanks count.
int KeywordCompare(const char* a, const char* b);

// a to the power n (1 for n 0; negative n gives the reciprocal).
double IntPower(double a, int n);
// x rounded to n decimals: floor(x * 10^n + 0.5) / 10^n.
double RoundTo(double x, int n);
// x rounded to n decimals (n held to 1 to 4) written with "%g" into buffer.
void FormatRounded(char* buffer, size_t size, double x, int n);
// True when |a - b| < eps.
bool NearlyEqual(double a, double b, double eps);
// Counts the bytes of value 127 to 159 in an open file and rewinds it.
long CountHighBytes(FILE* file);

// The text with control characters and DEL written as "\xNN" (and a
// backslash doubled), safe to print on a terminal or into a log line.
std::string EscapeControls(const char* text);
