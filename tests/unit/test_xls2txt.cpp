// Workbook conversion: workbooks built by the tests, converted into text
// project files and read back cell by cell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RecordPrint.h"
#include "XlsTestSupport.h"
#include "XlsTestWriter.h"
#include "common/lib/xls2txt/XlsBook.h"
#include "common/lib/xls2txt/xls2txt.h"
#include "platform/Output.h"
#include "project/AsciiImport.h"
#include "project/Project.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// RK values: an integer, or the high half of a double; bit 0 divides by 100.
uint32_t RkInt(int32_t v, bool hundredth = false) { return uint32_t(v) << 2 | 2 | (hundredth ? 1 : 0); }
uint32_t RkDouble(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof(bits));
    return uint32_t(bits >> 32);
}

class XlsConvertTest : public XlsScratch {
  protected:
    // Writes the workbook stream into a compound file and converts it;
    // answers the result of xls2txt.
    int Convert(const Bytes& stream, const char* streamName = "Workbook") {
        CfbWriter w;
        w.AddStream(streamName, stream);
        w.AddStream("\x05SummaryInformation", Bytes(200, 0));
        return xls2txt(Write("book.xls", w.Build()).c_str(), "opt");
    }
    // The converted file as a grid; checks its layout on the way.
    Grid Converted() {
        std::string text = Read(Path("book.opt"));
        std::vector<std::string> lines = Split(text, '\n');
        Grid grid;
        EXPECT_EQ(lines.size(), 1u + 512 + 3);
        if (lines.size() != 516) return grid;
        EXPECT_EQ(lines[0], "XLSImportFile\t" + Path("book.xls"));
        for (int r = 1; r <= 512; r++) {
            grid.push_back(Split(lines[r], '\t'));
            EXPECT_EQ(grid.back().size(), 48u) << "row " << r - 1;
            grid.back().resize(48);
        }
        EXPECT_EQ(lines[513], "");
        EXPECT_EQ(lines[514], "");
        EXPECT_EQ(lines[515], "");
        return grid;
    }
    // Globals with one XF per number format (XF i has format formats[i]).
    static void Globals(BiffWriter& b, const std::vector<uint16_t>& formats, int sheets = 1) {
        b.Bof(0x0005);
        for (int i = 0; i < 5; i++) b.Font(200, "Arial");
        for (uint16_t f : formats) b.Xf(0, f);
        for (int s = 0; s < sheets; s++) b.BoundSheet("Sheet" + std::to_string(s + 1));
    }
};

struct CellCase {
    int row, col;
    std::string text;
};

void ExpectCells(const Grid& g, const std::vector<CellCase>& cases) {
    ASSERT_EQ(g.size(), 512u);
    std::vector<std::vector<bool>> expected(512, std::vector<bool>(48, false));
    for (const CellCase& c : cases) {
        EXPECT_EQ(g[c.row][c.col], c.text) << "cell " << c.row << "," << c.col;
        expected[c.row][c.col] = true;
    }
    for (int r = 0; r < 512; r++)
        for (int c = 0; c < 48; c++)
            if (!expected[r][c]) {
                EXPECT_EQ(g[r][c], " ") << "cell " << r << "," << c;
            }
}

TEST_F(XlsConvertTest, Biff8CellsOfEveryKind) {
    BiffWriter b;
    Globals(b, {0});
    b.BoundSheet("Second");
    std::vector<BiffWriter::SstString> sst(4);
    sst[0].text = u"Anzahl";
    // 8-bit characters that run on, as 16-bit ones, into a CONTINUE record.
    sst[1].text = u"Laenge 2440 x \u00e4\u03a9 Ende";
    sst[1].wideAfterSplit = 1;
    // 16-bit characters that run on as 8-bit ones, with runs and an extension.
    sst[2].text = u"\u4e2d\u00fcber mehr Text";
    sst[2].wide = true;
    sst[2].wideAfterSplit = 0;
    sst[2].runs = 2;
    sst[2].extSize = 6;
    sst[3].text = u"";
    // The first string fills the record so that the second one is split.
    b.Sst(sst, 8 + 9 + 3 + 10);
    b.Eof();
    b.Bof(0x0010);
    b.Label(0, 0, 0, u"Platten");
    b.LabelSst(0, 1, 0, 0);
    b.Number(1, 0, 0, 2440.5);
    b.Rk(1, 1, 0, RkInt(5));
    b.Rk(1, 2, 0, RkInt(125, true));
    b.MulRk(1, 3, {{0, RkInt(7)}, {0, RkInt(-3)}, {0, RkDouble(0.5)}});
    b.FormulaNumber(2, 0, 0, 3.5);
    b.FormulaOther(2, 1, 0, 0, 0);
    b.String(u"abc");
    b.FormulaOther(2, 2, 0, 1, 1);
    b.BoolErr(2, 3, 0, 7, 1);
    b.BoolErr(2, 4, 0, 0, 0);
    b.LabelSst(2, 5, 0, 99);  // beyond the shared strings
    b.FormulaOther(2, 6, 0, 2, 42);
    b.LabelSst(3, 0, 0, 1);
    b.LabelSst(3, 1, 0, 2);
    b.Label(3, 2, 0, u"Gr\u00f6\u00dfe\u20ac\u4e2d\tX\r\n\U0001F600");
    b.Label(3, 3, 0, u"\u2026");
    b.Label(3, 4, 0, u"   ");
    b.LabelSst(3, 5, 0, 3);
    b.Label(511, 47, 0, u"corner");
    b.Label(600, 0, 0, u"row 600");
    b.Label(5, 50, 0, u"column 50");
    b.Label(4, 0, 0, u"replaced");
    b.Number(4, 0, 0, 1);
    b.Array(6, 7, 1, 2);
    b.Record(0x1002, Bytes(16, 1));  // a chart record: skipped
    b.Record(0x0201, Bytes(6, 0));   // BLANK
    b.Eof();
    b.Bof(0x0010);
    b.Label(0, 0, 0, u"second sheet");
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);
    ExpectCells(Converted(), {
                                 {0, 0, "Platten"},
                                 {0, 1, "Anzahl"},
                                 {1, 0, "2440.5"},
                                 {1, 1, "5"},
                                 {1, 2, "1.25"},
                                 {1, 3, "7"},
                                 {1, 4, "-3"},
                                 {1, 5, "0.5"},
                                 {2, 0, "3.5"},
                                 {2, 1, "abc"},
                                 {2, 2, "TRUE"},
                                 {2, 3, "#DIV/0!"},
                                 {2, 4, "FALSE"},
                                 {2, 6, "#N/A"},
                                 {3, 0, "Laenge 2440 x \xe4? Ende"},
                                 {3, 1,
                                  "?\xfc"
                                  "ber mehr Text"},
                                 {3, 2,
                                  "Gr\xf6\xdf"
                                  "eEUR? X  ?"},
                                 {3, 3, "&#8230;"},
                                 {3, 4, " "},
                                 {4, 0, "1"},
                                 {6, 1, "***Array"},
                                 {6, 2, "***Array"},
                                 {7, 1, "***Array"},
                                 {7, 2, "***Array"},
                                 {511, 47, "corner"},
                             });
    EXPECT_EQ(TempFiles(), 0);
}

TEST_F(XlsConvertTest, SharedStringsHaveNoSizeCap) {
    BiffWriter b;
    Globals(b, {0});
    std::vector<BiffWriter::SstString> sst(3);
    sst[0].text = u"first";
    for (int i = 0; i < 40000; i++) sst[1].text += char16_t('a' + i % 26);
    sst[2].text = u"after";
    b.Sst(sst);  // 8224-byte records: the long string spans five of them
    b.Eof();
    b.Bof(0x0010);
    b.LabelSst(0, 0, 0, 1);
    b.LabelSst(0, 1, 0, 2);
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);
    Grid g = Converted();
    ASSERT_EQ(g.size(), 512u);
    EXPECT_EQ(g[0][0], std::string(sst[1].text.begin(), sst[1].text.end()));
    EXPECT_EQ(g[0][1], "after");
}

TEST_F(XlsConvertTest, NumbersFollowTheCellFormat) {
    BiffWriter b;
    // XF 0..5: formats 0, 4, 14, 22, 164 (user-defined), 18.
    Globals(b, {0, 4, 14, 22, 164, 18});
    b.Date1904(true);
    b.Eof();
    b.Bof(0x0010);
    b.Number(0, 0, 1, 1234567.891);
    b.Number(0, 1, 2, 45000);
    b.Number(0, 2, 3, 3.25);
    b.Number(0, 3, 4, 3.25);
    b.Number(0, 4, 9, 3.25);  // an XF beyond the table
    b.Rk(0, 5, 5, RkDouble(0.75));
    b.MulRk(0, 6, {{3, RkInt(12)}});
    b.FormulaNumber(0, 7, 1, 1234.5);
    b.Label(0, 8, 1, u"1234.5");  // a text keeps its text
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);
    Grid g = Converted();
    ASSERT_EQ(g.size(), 512u);
    const char* expected[] = {"1,234,567.89", "3-15-27", "3.25 *",   "3.25",  "3.25",
                              "6:00 PM",      "12 *",    "1,234.50", "1234.5"};
    for (int c = 0; c < 9; c++) EXPECT_EQ(g[0][c], expected[c]) << "column " << c;
}

TEST(XlsNumberFormat, BuiltInFormats) {
    struct Case {
        const char* stored;
        int format;
        int date1904;
        const char* text;  // null: no built-in format, the stored text is written
    };
    const Case cases[] = {
        {"1234.5", 0, 0, "1234.5"},
        {"2.6", 1, 0, "3"},
        {"2.3456", 2, 0, "2.35"},
        {"1234.6", 3, 0, "1,235"},
        {"999.6", 3, 0, "1,000"},
        {"-999", 3, 0, "-999"},
        {"1234567.891", 4, 0, "1,234,567.89"},
        {"-1234567.5", 4, 0, "-1,234,567.50"},
        {"1234", 5, 0, "$1,234"},
        {"-12", 6, 0, "$-12"},
        {"-1234.5", 7, 0, "$-1,234.50"},
        {"12.5", 7, 0, "$12.50"},
        {"-12.5", 8, 0, "$-12.50"},
        {"0.1234", 9, 0, "12%"},
        {"0.1234", 10, 0, "12.34%"},
        {"12345.678", 11, 0, "1.23E+04"},
        {"0.5", 12, 0, "1/2"},
        {"3", 12, 0, "3 "},
        {"-2.25", 12, 0, "-2 1/4"},
        {"0.333333333", 12, 0, "1/3"},
        {"0.75", 13, 0, "3/4"},
        {"3.14159", 13, 0, "3 14/99"},
        {"60", 14, 0, "2-29-00"},
        {"367", 14, 0, "1-1-01"},
        {"0", 14, 0, "1-1-00"},
        {"366", 14, 0, "12-31-00"},
        {"45000", 14, 0, "3-15-23"},
        {"45000.9", 14, 0, "3-15-23"},
        {"45000", 14, 1, "3-15-27"},
        {"45000", 15, 0, "15-Mar-23"},
        {"45000", 16, 0, "15-Mar"},
        {"45000", 17, 0, "Mar-23"},
        {"45108", 17, 0, "July-23"},
        {"45078", 15, 0, "1-June-23"},
        {"0.75", 18, 0, "6:00 PM"},
        {"0", 18, 0, "12:00 AM"},
        {"0.5", 18, 0, "12:00 PM"},
        {"0.0416666667", 18, 0, "1:00 AM"},
        {"0.9999999", 18, 0, "12:00 AM"},
        {"0.75", 19, 0, "6:00:00 PM"},
        {"0.5", 19, 0, "12:00:00 PM"},
        {"0.25", 20, 0, "6:00"},
        {"0", 21, 0, " "},
        {"1.5", 21, 0, "12:00:00"},
        {"3.25", 22, 0, "3.25 *"},
        {" 7", 22, 0, "7 *"},
        {"3.25", 36, 0, "3.25 *"},
        {"1234567", 38, 0, "1,234,567"},
        {"1234.5", 40, 0, "1,234.50"},
        {"1234", 42, 0, "$1,234"},
        {"1234.5", 44, 0, " $1,234.50"},
        {"-1234.5", 44, 0, " ($1,234.50)"},
        {"12", 44, 0, " $12.00"},
        {"0.000694444444", 45, 0, "01:00"},
        {"0.0423611111", 46, 0, "1:01:00"},
        {"0.000694444444", 46, 0, "01:00"},
        {"0.0000115740741", 47, 0, "00:01.0"},
        {"3.25", 48, 0, "3.25 *"},
        {"0.00001", 49, 0, "1e-05"},
        {"3.25", 50, 0, nullptr},
        {"3.25", 63, 0, nullptr},
        {"3.25", 164, 0, nullptr},
        {"nan", 0, 0, nullptr},
        {"****INT", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        char out[256] = "unchanged";
        bool ok = XlsFormatNumber(c.stored, c.format, c.date1904, '$', out, sizeof(out));
        if (c.text == nullptr) {
            EXPECT_FALSE(ok) << c.stored << " format " << c.format;
        } else {
            EXPECT_TRUE(ok) << c.stored << " format " << c.format;
            EXPECT_STREQ(out, c.text) << c.stored << " format " << c.format;
        }
    }
}

TEST_F(XlsConvertTest, Biff5WorkbookInTheBookStream) {
    BiffWriter b(0x0500);
    Globals(b, {0, 2});
    b.Eof();
    b.Bof(0x0010);
    b.Label8(0, 0, 0, "Stangen");
    b.Label8(0, 1, 0, "Preis \x80 5 \xe4 \x95");
    b.RString(0, 2, 0, "rich");
    b.Number(1, 0, 1, 6000);
    b.FormulaOther(1, 1, 0, 0, 0);
    b.String(u"Buche");
    b.Eof();
    ASSERT_EQ(Convert(b.Data(), "Book"), 0);
    ExpectCells(Converted(), {
                                 {0, 0, "Stangen"},
                                 {0, 1, "Preis EUR 5 \xe4 ?"},
                                 {0, 2, "rich"},
                                 {1, 0, "6000.00"},
                                 {1, 1, "Buche"},
                             });
}

TEST_F(XlsConvertTest, AnEmptyWorksheetGivesBlankFields) {
    BiffWriter b;
    Globals(b, {0});
    b.Eof();
    b.Bof(0x0010);
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);
    ExpectCells(Converted(), {});
}

TEST_F(XlsConvertTest, ASuccessfulConversionReplacesAnOlderFile) {
    Write("book.opt", Bytes{'o', 'l', 'd'});
    BiffWriter b;
    Globals(b, {0});
    b.Eof();
    b.Bof(0x0010);
    b.Label(0, 0, 0, u"new");
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);
    Grid g = Converted();
    ASSERT_EQ(g.size(), 512u);
    EXPECT_EQ(g[0][0], "new");
    // Renamed into place: no temporary file beside it, the usual permissions.
    EXPECT_EQ(Names(), (std::set<std::string>{"book.opt", "book.xls", "tmp"}));
    struct stat st;
    ASSERT_EQ(stat(Path("book.opt").c_str(), &st), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// Workbooks that cannot be converted: result 1, no converted file (an older
// one survives), no temporary files.
TEST_F(XlsConvertTest, FailuresLeaveNoFileBehind) {
    BiffWriter good;
    Globals(good, {0});
    good.Eof();
    good.Bof(0x0010);
    good.Label(0, 0, 0, u"x");
    good.Eof();
    BiffWriter globalsOnly;
    Globals(globalsOnly, {0});
    globalsOnly.Eof();
    struct Case {
        const char* what;
        std::function<Bytes()> file;
        const char* message;  // expected on the standard error stream
    };
    const Case cases[] = {
        {"a text file", [] { return Bytes{'P', 'l', 'a', 't', 't', 'e', 'n', '\n'}; }, "The file is not a OLE2 file"},
        {"no workbook stream",
         [] {
             CfbWriter w;
             w.AddStream("Other", Bytes(100, 1));
             return w.Build();
         },
         "xls2txt:  errno=14 OLE2 object not found\nSection: Workbook\n"},
        {"a workbook storage",
         [] {
             CfbWriter w;
             w.AddStream("Workbook/Inner", Bytes(100, 1));
             return w.Build();
         },
         "xls2txt:  errno=13 "},
        {"a broken workbook chain",
         [&] {
             CfbWriter w;
             w.AddStream("Workbook", good.Data());
             Bytes f = w.Build();
             Set32(f, w.EntryOffset(w.GetLayout().entryIndex.at("Workbook")) + 116, 5000);
             return f;
         },
         "xls2txt:  errno=11 "},
        {"no worksheet",
         [&] {
             CfbWriter w;
             w.AddStream("Workbook", globalsOnly.Data());
             return w.Build();
         },
         "Error - Page not in range during extraction.\n"},
    };
    for (const Case& c : cases) {
        for (bool older : {false, true}) {
            std::remove(Path("book.opt").c_str());
            if (older) Write("book.opt", Bytes{'o', 'l', 'd'});
            std::string xls = Write("book.xls", c.file());
            testing::internal::CaptureStderr();
            EXPECT_EQ(xls2txt(xls.c_str(), "opt"), 1) << c.what;
            std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
            EXPECT_EQ(Read(Path("book.opt")), older ? "old" : "") << c.what;
            EXPECT_EQ(TempFiles(), 0) << c.what;
            int files = 0;
            for (const std::string& name : Names()) files += name.rfind("book.opt.", 0) == 0;
            EXPECT_EQ(files, 0) << c.what;
        }
    }
    EXPECT_EQ(xls2txt(Path("missing.xls").c_str(), "opt"), 1);
    EXPECT_EQ(xls2txt(Path("noextension").c_str(), "opt"), 1);
    EXPECT_EQ(xls2txt(Path("nodir/book.xls").c_str(), "opt"), 1);
}

// A dot in a directory name is no extension: a workbook without one in its
// own name gets no converted file, and none lands beside its directory.
TEST_F(XlsConvertTest, DotOfADirectoryIsNoExtension) {
    ASSERT_EQ(mkdir(Path("w.xls").c_str(), 0777), 0);
    std::string data = Read(std::string(PELLOM_TEST_DATA) + "/fixtures/xls_order.xls");
    ASSERT_FALSE(data.empty());
    Write("w.opt", Bytes{'m', 'i', 'n', 'e'});
    std::string xls = Write("w.xls/book", Bytes(data.begin(), data.end()));
    EXPECT_EQ(xls2txt(xls.c_str(), "opt"), 1);
    EXPECT_EQ(Read(Path("w.opt")), "mine");
    // With an extension of its own the workbook is converted beside itself.
    ASSERT_EQ(std::rename(xls.c_str(), Path("w.xls/book.xls").c_str()), 0);
    EXPECT_EQ(xls2txt(Path("w.xls/book.xls").c_str(), "opt"), 0);
    EXPECT_EQ(Read(Path("w.xls/book.opt")).rfind("XLSImportFile\t", 0), 0u);
    EXPECT_EQ(Read(Path("w.opt")), "mine");
}

// A workbook laid out like a text project: converted, then read by the text
// project reader.
TEST_F(XlsConvertTest, WorkbookProjectIsReadAsATextProject) {
    BiffWriter b;
    Globals(b, {0, 2});
    std::vector<BiffWriter::SstString> sst(3);
    sst[0].text = u"Werkst\u00fcck";
    sst[1].text = u"Material";
    sst[2].text = u"Eiche \u20ac";
    b.Sst(sst);
    b.Eof();
    b.Bof(0x0010);
    b.Label(0, 0, 0, u"ProjectName");
    b.LabelSst(0, 1, 0, 0);
    b.Label(1, 0, 0, u"SawWidth");
    b.Number(1, 1, 1, 4.5);  // "4.50" by its format
    b.Label(2, 0, 0, u"Language");
    b.Label(2, 1, 0, u"en");
    b.Label(4, 0, 0, u"Panels");
    const char16_t* header[] = {u"Nr", u"Count", u"xl", u"yl", u"zl", u"Material", u"Turnable"};
    for (int c = 0; c < 6; c++) b.Label(5, c, 0, header[c]);
    b.MulRk(6, 0, {{0, RkInt(1)}, {0, RkInt(10)}, {0, RkInt(2800)}, {0, RkInt(2070)}, {0, RkInt(19)}});
    b.LabelSst(6, 5, 0, 2);
    b.Label(8, 0, 0, u"Parts");
    for (int c = 0; c < 7; c++) b.Label(9, c, 0, header[c]);
    const double parts[2][5] = {{1, 4, 600.5, 400, 19}, {2, 2, 1200, 300, 19}};
    for (int r = 0; r < 2; r++) {
        for (int c = 0; c < 5; c++) b.Number(10 + r, c, 0, parts[r][c]);
        b.LabelSst(10 + r, 5, 0, 2);
        b.Label(10 + r, 6, 0, r == 0 ? u"yes" : u"no");
    }
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);

    CurProject project;
    ClearProject(&project);
    ASSERT_EQ(ImportAscii(&project, Path("book.opt").c_str(), true, false), 0);
    EXPECT_STREQ(project.ProjectName,
                 "Werkst\xfc"
                 "ck");
    EXPECT_DOUBLE_EQ(project.Settings.SawLimits.SawWidth, 4.5);
    ASSERT_EQ(project.BasePartCount, 1u);
    EXPECT_EQ(project.BaseParts[0].Count, 10);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].XL, 2800);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].YL, 2070);
    EXPECT_DOUBLE_EQ(project.BaseParts[0].ZL, 19);
    EXPECT_STREQ(project.BaseParts[0].Material, "Eiche EUR");
    ASSERT_EQ(project.PartCount, 2u);
    EXPECT_EQ(project.Parts[0].Count, 4);
    EXPECT_DOUBLE_EQ(project.Parts[0].XL, 600.5);
    EXPECT_DOUBLE_EQ(project.Parts[1].YL, 300);
    EXPECT_STREQ(project.Parts[1].Material, "Eiche EUR");
    EXPECT_TRUE(project.Parts[0].Turnable);
    EXPECT_FALSE(project.Parts[1].Turnable);
    FreeProject(&project);
}

// Turn cells of a workbook: a number 0 means no, as a text "0" or "N" does;
// a number 1, "yes" and an empty cell mean yes.
TEST_F(XlsConvertTest, WorkbookTurnCellOfZeroMeansNo) {
    BiffWriter b;
    Globals(b, {0});
    b.Eof();
    b.Bof(0x0010);
    b.Label(0, 0, 0, u"Panels");
    const char16_t* header[] = {u"Count", u"xl", u"yl", u"zl", u"Turnable"};
    for (int c = 0; c < 5; c++) b.Label(1, c, 0, header[c]);
    b.MulRk(2, 0, {{0, RkInt(1)}, {0, RkInt(2800)}, {0, RkInt(2070)}, {0, RkInt(19)}});
    b.Label(4, 0, 0, u"Parts");
    for (int c = 0; c < 5; c++) b.Label(5, c, 0, header[c]);
    struct Case {
        const char* what;
        std::function<void(BiffWriter&, int row)> cell;
        bool turnable;
    };
    const Case cases[] = {
        {"number 0", [](BiffWriter& w, int row) { w.Number(row, 4, 0, 0); }, false},
        {"text 0", [](BiffWriter& w, int row) { w.Label(row, 4, 0, u"0"); }, false},
        {"text N", [](BiffWriter& w, int row) { w.Label(row, 4, 0, u"N"); }, false},
        {"number 1", [](BiffWriter& w, int row) { w.Number(row, 4, 0, 1); }, true},
        {"text yes", [](BiffWriter& w, int row) { w.Label(row, 4, 0, u"yes"); }, true},
        {"empty", [](BiffWriter&, int) {}, true},
    };
    int row = 6;
    for (const Case& c : cases) {
        b.MulRk(row, 0, {{0, RkInt(1)}, {0, RkInt(600)}, {0, RkInt(400)}, {0, RkInt(19)}});
        c.cell(b, row++);
    }
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);

    CurProject project;
    ClearProject(&project);
    ASSERT_EQ(ImportAscii(&project, Path("book.opt").c_str(), true, false), 0);
    ASSERT_EQ(project.PartCount, std::size(cases));
    for (unsigned i = 0; i < project.PartCount; i++) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(project.Parts[i].Turnable != 0, cases[i].turnable);
    }
    FreeProject(&project);
}

// Rows of a negative count are left out, never read as unlimited, and named
// by the workbook and their row in it; its numbers read as they always have
// ("1.234" is no thousands group there).
TEST_F(XlsConvertTest, WorkbookRowOfNegativeCountIsLeftOutAndNamed) {
    BiffWriter b;
    Globals(b, {0});
    b.Eof();
    b.Bof(0x0010);
    b.Label(0, 0, 0, u"Language");
    b.Label(0, 1, 0, u"en");
    b.Label(1, 0, 0, u"Panels");
    const char16_t* header[] = {u"Count", u"xl", u"yl", u"zl"};
    for (int c = 0; c < 4; c++) b.Label(2, c, 0, header[c]);
    b.MulRk(3, 0, {{0, RkInt(-3)}, {0, RkInt(2800)}, {0, RkInt(2070)}, {0, RkInt(19)}});
    b.MulRk(4, 0, {{0, RkInt(2)}, {0, RkInt(2500)}, {0, RkInt(2070)}, {0, RkInt(19)}});
    b.Label(6, 0, 0, u"Parts");
    for (int c = 0; c < 4; c++) b.Label(7, c, 0, header[c]);
    b.MulRk(8, 0, {{0, RkInt(-6)}, {0, RkInt(600)}, {0, RkInt(400)}, {0, RkInt(19)}});
    b.Number(9, 0, 0, 2);
    b.Label(9, 1, 0, u"1.234");
    b.Number(9, 2, 0, 400);
    b.Number(9, 3, 0, 19);
    b.Eof();
    ASSERT_EQ(Convert(b.Data()), 0);

    CurProject project;
    ClearProject(&project);
    PrintFn = RecordPrint;
    std::string& readerOutput = RecordedText();
    readerOutput.clear();
    ASSERT_EQ(ImportAscii(&project, Path("book.opt").c_str(), true, false), 0);
    const std::string book = Path("book.xls");
    EXPECT_EQ(readerOutput, "Warning: " + book + " row 4: \"-3\": count -3 below 0, left out\n" + "Warning: " + book +
                                " row 9: \"-6\": count -6 below 0, left out\n");
    ASSERT_EQ(project.BasePartCount, 1u);
    EXPECT_EQ(project.BaseParts[0].Count, 2);
    ASSERT_EQ(project.PartCount, 1u);
    EXPECT_DOUBLE_EQ(project.Parts[0].XL, 1.234);
    FreeProject(&project);
}

// Workbooks written by real spreadsheet programs (see
// scripts/make-xls-fixtures.sh): LibreOffice and Gnumeric, BIFF8 and BIFF5.
TEST_F(XlsConvertTest, WorkbooksOfSpreadsheetPrograms) {
    std::string longText;
    for (int i = 0; i < 10000; i++) longText += char('a' + i % 26);
    longText += "END";
    const std::vector<CellCase> formats = {
        {0, 0, "Text"}, {0, 1, "ab"},         {1, 0, "Num"},   {1, 1, "6"},         {2, 0, "Bool"}, {2, 1, "TRUE"},
        {3, 0, "Err"},  {3, 1, "#DIV/0!"},    {4, 0, "Pct"},   {4, 1, "25.00%"},    {5, 0, "Date"}, {5, 1, "45000"},
        {6, 0, "Time"}, {6, 1, "6:00:00 PM"}, {7, 0, "Money"}, {7, 1, "$1,234.50"},
    };
    struct Case {
        const char* file;
        std::vector<CellCase> cells;
    };
    const Case cases[] = {
        {"xls_formats_biff8.xls", formats},
        {"xls_formats_biff5.xls", formats},
        {"xls_longtext.xls", {{0, 0, "Umlaut \xe4\xf6\xfc EUR"}, {0, 1, longText}, {0, 2, "?"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string from = std::string(PELLOM_TEST_DATA) + "/fixtures/" + c.file;
        Bytes bytes;
        std::string data = Read(from);
        ASSERT_FALSE(data.empty());
        bytes.assign(data.begin(), data.end());
        ASSERT_EQ(xls2txt(Write("book.xls", bytes).c_str(), "opt"), 0);
        ExpectCells(Converted(), c.cells);
    }
}

}  // namespace
