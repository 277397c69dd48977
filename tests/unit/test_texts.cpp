#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Globals.h"
#include "project/Encoding.h"
#include "project/StringUtil.h"
#include "project/Texts.h"

namespace {

TEST(TextTable, HasEveryEntryWithBothHalves) {
    ASSERT_EQ(VoTxtCount, 296);
    for (int i = 0; i < VoTxtCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(std::strlen(VoTextTable[i].German), 0u);
        EXPECT_GT(std::strlen(VoTextTable[i].English), 0u);
        EXPECT_LT(std::strlen(VoTextTable[i].German), size_t(VO_TEXT_ENTRY_LEN));
    }
    // Spot checks at both ends and in the middle keep the constants aligned
    // with the table.
    EXPECT_STREQ(GermanText(VoTxtRequest), "Anfrage");
    EXPECT_STREQ(EnglishText(VoTxtLength), "Length");
    EXPECT_STREQ(GermanText(VoTxtLength), "L&auml;nge");
    EXPECT_STREQ(GermanText(VoTxtAbout), "&amp;Uuml;ber");
    EXPECT_STREQ(EnglishText(VoTxtThick), "Thick");
    EXPECT_STREQ(GermanText(VoTxtNoLimit), "unbegrenzt");
    EXPECT_STREQ(GermanText(VoTxtNoLimitShort), "unbegr.");
    EXPECT_STREQ(GermanText(VoTxtUploadToBox), "Datentransfer Box");
    EXPECT_STREQ(GermanText(VoTxtBoxesTheLayersDrawnAsBlocks), "Kisten: die Lagen als Bl&ouml;cke gezeichnet");
    // German forms taken from the documents where the table has only English.
    EXPECT_STREQ(GermanText(VoTxtSawWidth), "S&auml;geblattst&auml;rke");
    EXPECT_STREQ(GermanText(VoTxtOptimzationAborted), "Die Optimierung wurde abgebrochen");
    EXPECT_STREQ(GermanText(VoTxtNoSolutionFound), "Keine L&ouml;sung gefunden");
    EXPECT_STREQ(GermanText(VoTxtMaxCutDepth), "Maximale Schachtelungstiefe");
    EXPECT_STREQ(GermanText(VoTxtInfo), "Info");  // English only, no German form anywhere
}

TEST(TextTable, LocalTextFollowsLanguage) {
    Language = 1;
    EXPECT_STREQ(LocalText(VoTxtHeight), "H&ouml;he");
    Language = 2;
    EXPECT_STREQ(LocalText(VoTxtHeight), "Height");
    Language = 7;  // any value but 1 is English
    EXPECT_STREQ(LocalText(VoTxtHeight), "Height");
}

TEST(TextTable, LocalPlainTextIsDecodedOncePerLanguage) {
    Language = 1;
    const char* first = LocalPlainText(VoTxtPaperSize);
    EXPECT_STREQ(first,
                 "Papiergr\xF6\xDF"
                 "e");
    EXPECT_EQ(LocalPlainText(VoTxtPaperSize), first);  // the same kept copy
    Language = 2;
    const char* english = LocalPlainText(VoTxtPaperSize);
    EXPECT_STREQ(english, "Paper size");
    EXPECT_NE(english, first);
    Language = 1;
    EXPECT_EQ(LocalPlainText(VoTxtPaperSize), first);
    // The captions of block drawings, in the bytes the drawings print.
    EXPECT_STREQ(LocalPlainText(VoTxtPartsDrawnAsBlocksWithoutLabels),
                 "Teile: als Bl\xF6"
                 "cke gezeichnet, ohne Beschriftung");
    // The stored text keeps its entities.
    EXPECT_STREQ(GermanText(VoTxtPaperSize), "Papiergr&ouml;&szlig;e");
    EXPECT_STREQ(LocalPlainText(VoTxtAbout),
                 "\xDC"
                 "ber");
}

TEST(StringUtil, HtmlEntitiesToText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Gr&ouml;&szlig;e &amp; Breite<br>",
         "Gr\xF6\xDF"
         "e & Breite\n"},
        {"&amp;Uuml;ber",
         "\xDC"
         "ber"},
        {"&lt;b&gt; &qoute;x&qoute;", "<b> \"x\""},
        {"5 &euro;", "5 EUR"},
        {"&Auml;&auml;&Ouml;&uuml;", "\xC4\xE4\xD6\xFC"},
        {"&unknown; plain", "&unknown; plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char buf[200];
        std::strcpy(buf, c.in);
        EXPECT_STREQ(HtmlEntitiesToText(buf), c.out) << c.in;
    }
}

TEST(StringUtil, ReplaceAll) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* out;
        int count;
    } cases[] = {
        {"aabab", "ab", "x", "axx", 2},    {"aaaa", "aa", "bb", "bbbb", 2},  // equal lengths: overwrite, go on after it
        {"abcabc", "abc", "", "", 2},      {"xyz", "q", "", "xyz", 0},
        {"abab", "ab", "abc", "abab", -1},  // a longer replacement is refused
        {"abc", "", "", "abc", 0},
    };
    for (const Case& c : cases) {
        char buf[64];
        std::strcpy(buf, c.text);
        EXPECT_EQ(ReplaceAll(buf, c.pattern, c.replacement), c.count) << c.text;
        EXPECT_STREQ(buf, c.out) << c.text;
    }
}

TEST(StringUtil, InPlaceEdits) {
    char buf[64];
    std::strcpy(buf, "a.b.c");
    EXPECT_EQ(ReplaceChar(buf, '.', ','), 2);
    EXPECT_STREQ(buf, "a,b,c");
    RemoveChar(buf, ',');
    EXPECT_STREQ(buf, "abc");
    std::strcpy(buf, "x--y--z");
    RemoveAll(buf, "--");
    EXPECT_STREQ(buf, "xyz");
    std::strcpy(buf, "text \r\n \n");
    EXPECT_EQ(TrimEnd(buf), 5);
    EXPECT_STREQ(buf, "text");
    std::strcpy(buf, "   lead ");
    TrimStart(buf);
    EXPECT_STREQ(buf, "lead ");
    std::strcpy(buf, "ABCdef");
    ToLowerFrom(buf, 2);
    EXPECT_STREQ(buf, "ABcdef");
    ToUpperFrom(buf, 99);  // outside: from the start
    EXPECT_STREQ(buf, "ABCDEF");
}

TEST(StringUtil, Searches) {
    EXPECT_EQ(LastIndexOfChar("a/b/c", '/'), 3);
    EXPECT_EQ(LastIndexOfChar("abc", '/'), -1);
    EXPECT_EQ(LastIndexOfChar("", 'a'), -1);
    EXPECT_EQ(LastIndexOf("file.opt.opt", ".opt"), 8);
    EXPECT_EQ(LastIndexOf("file", ".opt"), -1);
}

TEST(StringUtil, SplitAndCells) {
    char head[8];
    const char* rest = SplitAt("12\t34", "\t", head, sizeof head);
    EXPECT_STREQ(head, "12");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "34");
    EXPECT_EQ(SplitAt("no sep", "\t", head, sizeof head), nullptr);
    EXPECT_STREQ(head, "no sep");
    SplitAt("a very long head\t", "\t", head, sizeof head);  // cut to the buffer
    EXPECT_STREQ(head, "a very ");

    char* newHead = nullptr;
    rest = SplitAtNew("ab;cd", ";", &newHead);
    EXPECT_STREQ(newHead, "ab");
    EXPECT_STREQ(rest, "cd");
    std::free(newHead);

    int value = 0;
    rest = ParseIntCell("42\tx", "\t", &value);
    EXPECT_EQ(value, 42);
    EXPECT_STREQ(rest, "x");
    ParseIntCell("99999999999\t", "\t", &value);  // clamped, no overflow
    EXPECT_EQ(value, 2147483647);
    long big = 0;
    ParseLongCell("-7;", ";", &big);
    EXPECT_EQ(big, -7);
    char copy[16];
    ParseIntCellCopy("15 mm\t", "\t", &value, copy, sizeof copy);
    EXPECT_EQ(value, 15);
    EXPECT_STREQ(copy, "15 mm");
}

TEST(StringUtil, Comparisons) {
    EXPECT_EQ(KeywordCompare("  Laenge", "laenge"), 0);
    EXPECT_NE(KeywordCompare("Laenge ", "Laenge"), 0);
    EXPECT_EQ(KeywordCompare("XL", "  xl"), 0);
    EXPECT_NE(KeywordCompare("xl", "xlx"), 0);
    EXPECT_EQ(CompareNoCase("abc", "ABCdef", 3), 0);
    EXPECT_NE(CompareNoCase("abcd", "ABCdef", 3), 0);
    EXPECT_EQ(CompareNoCase("abcdef", "ABCDEF", 0), 0);
    EXPECT_NE(CompareNoCase("abc", "ABCDEF", 0), 0);
    // Non-ASCII bytes compare exactly.
    EXPECT_NE(KeywordCompare("L\xE4nge", "L\xC4nge"), 0);
}

TEST(StringUtil, NumbersAndRounding) {
    EXPECT_DOUBLE_EQ(IntPower(2, 10), 1024);
    EXPECT_DOUBLE_EQ(IntPower(3, 0), 1);
    EXPECT_DOUBLE_EQ(IntPower(10, -2), 0.01);
    EXPECT_DOUBLE_EQ(RoundTo(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(RoundTo(-1.25, 1), -1.2);  // floor(x * 10 + 0.5)
    char buf[32];
    FormatRounded(buf, sizeof buf, 3.14159, 2);
    EXPECT_STREQ(buf, "3.14");
    FormatRounded(buf, sizeof buf, 3.14159, 9);  // held to 4 decimals
    EXPECT_STREQ(buf, "3.1416");
    EXPECT_TRUE(NearlyEqual(1.0, 1.0005, 0.001));
    EXPECT_FALSE(NearlyEqual(1.0, 1.002, 0.001));
    char* prefix = CopyPrefix("abcdef", 3);
    EXPECT_STREQ(prefix, "abc");
    std::free(prefix);
    EXPECT_EQ(CopyPrefix(nullptr, 3), nullptr);
}

TEST(StringUtil, ParseNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"2440,5", 2440.5},
        {"2440.5", 2440.5},
        {"1,5e2", 150},
        {"ca. 5", 0.5},  // a separator before the digits counts
        {"-3.25", -3.25},
        {"+7", 7},
        {"1.2.3", 1.23},  // later separators change nothing
        {"2e-3", 0.002},
        {"12mm 5", 12},  // a letter ends the number after digits
        {"abc", 0},
        {"", 0},
        {"0,3", 0.3},
        {"5E2", 5},             // only a lower-case e starts the exponent
        {"1e999999999999", 0},  // not finite: unparsable
        {"1e-999999999999", 0},
        {"-0", 0},
    };
    for (const Case& c : cases) {
        double out = -1;
        EXPECT_DOUBLE_EQ(ParseNumber(c.text, &out), c.value) << c.text;
        EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    }
    EXPECT_FALSE(std::signbit(ParseNumber("-0")));
    // Thousands of digits neither loop for long nor overflow.
    std::string longText = "0." + std::string(3000, '0') + "1";
    EXPECT_DOUBLE_EQ(ParseNumber(longText.c_str()), 0);
    std::string manyDigits(3000, '9');
    EXPECT_DOUBLE_EQ(ParseNumber(manyDigits.c_str()), 0);  // overflows to infinity: 0
}

// Both separators: the last is the decimal one. A single separator before
// exactly three digits after one to three digits reads as before, noted.
TEST(StringUtil, ParseNumberReadSeparators) {
    struct Case {
        const char* text;
        bool both;
        double value;
        bool ambiguous;
    } cases[] = {
        {"1.200,5", true, 1200.5, false},
        {"1,200.5", true, 1200.5, false},
        {"1.234.567,25", true, 1234567.25, false},
        {"1.200,5", false, 1.2005, false},
        {"1.200", true, 1.2, true},
        {"2,800", true, 2.8, true},
        {"-1.200", true, -1.2, true},
        {"1234.567", true, 1234.567, false},
        {"0.125", true, 0.125, false},
        {"1.25", true, 1.25, false},
        {"1.2000", true, 1.2, false},
        {"1.200e2", true, 120, false},
        {"1.2.3", true, 1.23, false},
        {"ca. 5", true, 0.5, false},
        {"12.345 mm", true, 12.345, true},
    };
    for (const Case& c : cases) {
        VoNumberRead read;
        EXPECT_DOUBLE_EQ(ParseNumberRead(c.text, c.both, &read), c.value) << c.text;
        EXPECT_EQ(read.ambiguous, c.ambiguous) << c.text;
        EXPECT_TRUE(read.digits) << c.text;
    }
    VoNumberRead none;
    ParseNumberRead("abc", true, &none);
    EXPECT_FALSE(none.digits);
}

TEST(StringUtil, CountHighBytesRewinds) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const unsigned char bytes[] = {'a', 127, 128, 159, 160, 0xFF, 0x8A};
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::rewind(f);
    EXPECT_EQ(CountHighBytes(f), 4);
    EXPECT_EQ(std::fgetc(f), 'a');
    std::fclose(f);
}

TEST(Encoding, Utf8Detection) {
    struct Case {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"plain ascii", false},
        {"L\xC3\xA4nge", true},
        {"\xEF\xBB\xBFxl", true},     // the byte order mark alone counts
        {"L\xE4nge", false},          // ISO-8859-1
        {"\x8A\x8A", false},          // MacRoman
        {"\xC3", false},              // cut sequence
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE2\x82\xAC", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUtf8WithMultiByte(c.bytes), c.utf8) << c.bytes;
}

TEST(Encoding, Utf8ToLatin1) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"\xEF\xBB\xBFS\xC3\xA4geblattst\xC3\xA4rke", "S\xE4geblattst\xE4rke"},
        {"5 \xE2\x82\xAC", "5 EUR"},
        {"\xE2\x80\x93 \xF0\x9F\x98\x80", "? ?"},
        {"\xC3\x9F\xC3\xBF", "\xDF\xFF"},
        {"a\xFF"
         "b",
         "a?b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToLatin1(c.in), c.out) << c.in;
    std::string text = "\xC3\x84";
    EXPECT_TRUE(ConvertUtf8ToLatin1IfNeeded(text));
    EXPECT_EQ(text, "\xC4");
    text = "\xC4";
    EXPECT_FALSE(ConvertUtf8ToLatin1IfNeeded(text));
    EXPECT_EQ(text, "\xC4");
}

TEST(Encoding, MacRoman) {
    struct Case {
        unsigned char in, out;
    } cases[] = {
        {'a', 'a'},   {0x7F, 0x7F}, {0x80, 0xC4}, {0x8A, 0xE4}, {0x9F, 0xFC}, {0xA7, 0xDF}, {0xA0, '+'},
        {0xA5, 0xB7}, {0xB6, 0xF0}, {0xCA, ' '},  {0xD2, '"'},  {0xD4, '`'},  {0xDB, 0xA4}, {0xE1, 0xB7},
        {0xFB, 0xB0}, {0xFE, 0xB8}, {0xFF, ' '},  {0xD8, 0xFF}, {0xF5, 'i'},
    };
    for (const Case& c : cases) EXPECT_EQ(MacRomanToLatin1(c.in), c.out) << int(c.in);
}

}  // namespace
