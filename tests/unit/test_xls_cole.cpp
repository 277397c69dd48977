// The compound document reader over files built by the tests, whole and
// damaged.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include "XlsTestSupport.h"
#include "XlsTestWriter.h"
#include "common/lib/xls2txt/cole/cole.h"

namespace {

Bytes Pattern(size_t n, unsigned seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = uint8_t((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return b;
}

class ColeTest : public XlsScratch {
  protected:
    // Reads a whole stream by path; empty with *err set on failure.
    Bytes ReadStream(OleFileSystem* fs, const char* path, int* err) {
        Bytes out;
        OleStream* s = OleOpenStreamPath(fs, path, err);
        if (!s) return out;
        unsigned char buf[1000];
        int code = 0;
        size_t n;
        while ((n = OleReadStream(s, buf, sizeof(buf), &code)) > 0) out.insert(out.end(), buf, buf + n);
        EXPECT_EQ(code, OLE_ERR_EOF);
        EXPECT_TRUE(OleStreamEof(s));
        EXPECT_FALSE(OleCloseStream(s, &code));
        return out;
    }
    int MountCode(const Bytes& file) {
        int code = 0;
        OleFileSystem* fs = OleMount(Write("f.xls", file).c_str(), &code);
        if (fs) {
            OleUnmount(fs, nullptr);
            return 0;
        }
        return code;
    }
};

TEST_F(ColeTest, StreamsOfBigAndSmallSectorsReadBackWhole) {
    // 4096 bytes and more live in big sectors, shorter streams in small ones.
    const size_t sizes[] = {0, 1, 64, 65, 4095, 4096, 4097, 10000};
    CfbWriter w;
    for (size_t i = 0; i < std::size(sizes); i++) w.AddStream("S" + std::to_string(i), Pattern(sizes[i], unsigned(i)));
    w.AddStream("Dir/Inner", Pattern(5000, 77));
    w.AddStream("Dir/Deeper/Small", Pattern(100, 78));
    int code = 0;
    OleFileSystem* fs = OleMount(Write("a.xls", w.Build()).c_str(), &code);
    ASSERT_NE(fs, nullptr) << code;
    EXPECT_EQ(TempFiles(), 1);  // the small-sector container
    for (size_t i = 0; i < std::size(sizes); i++) {
        std::string path = "/S" + std::to_string(i);
        EXPECT_EQ(ReadStream(fs, path.c_str(), &code), Pattern(sizes[i], unsigned(i))) << path;
    }
    EXPECT_EQ(ReadStream(fs, "/Dir/Inner", &code), Pattern(5000, 77));
    EXPECT_EQ(ReadStream(fs, "\\Dir\\Deeper\\Small", &code).size(), 0u) << "a path begins with '/'";
    EXPECT_EQ(code, OLE_ERR_BAD_PATH);
    EXPECT_EQ(ReadStream(fs, "/Dir\\Deeper/Small", &code), Pattern(100, 78));
    EXPECT_FALSE(OleUnmount(fs, &code));
}

TEST_F(ColeTest, DepotBeyondTheHeaderListIsReadThroughExtraSectors) {
    // More than 109 depot sectors: the rest is listed in extra-depot sectors.
    CfbWriter w;
    Bytes big = Pattern(110 * 128 * 512, 5);
    w.AddStream("Big", big);
    Bytes file = w.Build();
    ASSERT_GT(w.GetLayout().depotSectors.size(), 109u);
    int code = 0;
    OleFileSystem* fs = OleMount(Write("big.xls", file).c_str(), &code);
    ASSERT_NE(fs, nullptr) << code;
    EXPECT_EQ(fs->smallDepot, nullptr);
    OleStream* s = OleOpenStreamPath(fs, "/Big", &code);
    ASSERT_NE(s, nullptr) << code;
    unsigned char tail[600];
    ASSERT_TRUE(OleSeekStream(s, sizeof(tail), OLE_SEEK_FROM_END, &code));
    ASSERT_EQ(OleReadStream(s, tail, sizeof(tail), &code), sizeof(tail));
    EXPECT_TRUE(std::equal(tail, tail + sizeof(tail), big.end() - sizeof(tail)));
    EXPECT_FALSE(OleCloseStream(s, &code));
    EXPECT_FALSE(OleUnmount(fs, &code));
}

TEST_F(ColeTest, SiblingTreesAreFoldedIntoOneRow) {
    CfbWriter w;
    std::set<std::string> names;
    for (int i = 0; i < 9; i++) {
        std::string n = std::to_string(i).insert(0, 1, 'E');
        names.insert(n);
        w.AddStream(n, Pattern(10, unsigned(i)));
    }
    int code = 0;
    OleFileSystem* fs = OleMount(Write("t.xls", w.Build()).c_str(), &code);
    ASSERT_NE(fs, nullptr);
    OleStorageIter it;
    ASSERT_TRUE(OleOpenStorage(fs, 0, &it, &code));
    std::set<std::string> seen;
    for (int e; (e = OleNextEntry(&it)) >= 0;) {
        seen.insert(fs->entries[e].name);
        EXPECT_EQ(fs->entries[e].level, 1);
        EXPECT_EQ(fs->entries[e].previous, OLE_NONE);
    }
    EXPECT_EQ(seen, names);
    int first = fs->entries[0].child;
    EXPECT_FALSE(OleOpenStorage(fs, first, &it, &code));
    EXPECT_EQ(code, OLE_ERR_NOT_STORAGE);
    OleUnmount(fs, nullptr);
}

struct Damage {
    const char* what;
    std::function<void(Bytes&, const CfbWriter&)> apply;
    int code;
};

TEST_F(ColeTest, DamagedFilesFailToMountWithTheirCode) {
    auto entry = [](const CfbWriter& w, const char* path) { return w.EntryOffset(w.GetLayout().entryIndex.at(path)); };
    const Damage cases[] = {
        {"a text file",
         [](Bytes& f, const CfbWriter&) {
             f.assign({'N', 'r', '\t', 'L', '\n'});
         },
         OLE_ERR_NOT_OLE},
        {"an empty file", [](Bytes& f, const CfbWriter&) { f.clear(); }, OLE_ERR_DAMAGED},
        {"a partial header", [](Bytes& f, const CfbWriter&) { f.resize(100); }, OLE_ERR_DAMAGED},
        {"a wrong signature", [](Bytes& f, const CfbWriter&) { f[3] = 0; }, OLE_ERR_NOT_OLE},
        {"more depot sectors than listable", [](Bytes& f, const CfbWriter&) { Set32(f, 0x2C, 110); }, OLE_ERR_DAMAGED},
        {"more depot sectors than the file", [](Bytes& f, const CfbWriter&) { Set32(f, 0x2C, 100); }, OLE_ERR_DAMAGED},
        {"a depot sector beyond the file", [](Bytes& f, const CfbWriter&) { Set32(f, 0x4C, 5000); }, OLE_ERR_DAMAGED},
        {"a directory beyond the file", [](Bytes& f, const CfbWriter&) { Set32(f, 0x30, 9999); }, OLE_ERR_DAMAGED},
        {"no directory", [](Bytes& f, const CfbWriter&) { Set32(f, 0x30, OLE_END_OF_CHAIN); }, OLE_ERR_DAMAGED},
        {"a free sector in the directory chain", [](Bytes& f, const CfbWriter&) { Set32(f, 0x30, OLE_FREE); },
         OLE_ERR_DAMAGED},
        {"a directory chain cycle",
         [](Bytes& f, const CfbWriter& w) {
             uint32_t d = w.GetLayout().dirStart;
             Set32(f, w.DepotEntryOffset(d + 1), d);
         },
         OLE_ERR_DAMAGED},
        {"a depot marker in the small depot chain",
         [](Bytes& f, const CfbWriter& w) {
             Set32(f, w.DepotEntryOffset(w.GetLayout().smallDepotStart), OLE_DEPOT_SECTOR);
         },
         OLE_ERR_DAMAGED},
        {"a small depot chain cycle",
         [](Bytes& f, const CfbWriter& w) {
             uint32_t s = w.GetLayout().smallDepotStart;
             Set32(f, w.DepotEntryOffset(s), s);
         },
         OLE_ERR_DAMAGED},
        {"a child index beyond the directory",
         [](Bytes& f, const CfbWriter& w) { Set32(f, w.EntryOffset(0) + 76, 1000); }, OLE_ERR_NOT_OLE},
        {"a sibling cycle",
         [&](Bytes& f, const CfbWriter& w) {
             Set32(f, entry(w, "Dir/B") + 72, uint32_t(w.GetLayout().entryIndex.at("Dir/A")));
         },
         OLE_ERR_NOT_OLE},
        {"a storage that contains itself",
         [&](Bytes& f, const CfbWriter& w) {
             Set32(f, entry(w, "Dir") + 76, uint32_t(w.GetLayout().entryIndex.at("Dir")));
         },
         OLE_ERR_NOT_OLE},
        {"a sibling that is an empty slot", [&](Bytes& f, const CfbWriter& w) { Set32(f, entry(w, "S") + 68, 7); },
         OLE_ERR_NOT_OLE},
        {"a root that is not the first entry", [](Bytes& f, const CfbWriter& w) { f[w.EntryOffset(0) + 66] = 1; },
         OLE_ERR_NOT_OLE},
        {"a second root", [&](Bytes& f, const CfbWriter& w) { f[entry(w, "S") + 66] = 5; }, OLE_ERR_NOT_OLE},
        {"a small-sector container beyond the file",
         [](Bytes& f, const CfbWriter& w) { Set32(f, w.EntryOffset(0) + 116, 4000); }, OLE_ERR_DAMAGED},
        {"a truncated directory",
         [](Bytes& f, const CfbWriter& w) { f.resize(CfbWriter::SectorOffset(w.GetLayout().dirStart) + 100); },
         OLE_ERR_DAMAGED},
    };
    for (const Damage& c : cases) {
        CfbWriter w;
        w.AddStream("S", Pattern(100, 1));
        w.AddStream("Dir/A", Pattern(200, 2));
        w.AddStream("Dir/B", Pattern(300, 3));
        w.AddStream("Dir/C", Pattern(5000, 4));
        w.AddStream("T", Pattern(10, 5));
        Bytes f = w.Build();
        ASSERT_EQ(MountCode(f), 0) << "the intact file";
        c.apply(f, w);
        EXPECT_EQ(MountCode(f), c.code) << c.what;
        EXPECT_EQ(TempFiles(), 0) << c.what;
    }
}

// A failed write of the small-sector container is reported like a damaged
// file; a failed write of a stream as a write failure. Writes fail here
// through the file size limit.
TEST_F(ColeTest, WriteFailuresOfTheTemporaryFiles) {
    CfbWriter w;
    for (int i = 0; i < 6; i++) w.AddStream("S" + std::to_string(i), Pattern(3500, unsigned(i)));
    w.AddStream("Big", Pattern(20000, 9));
    std::string file = Write("w.xls", w.Build());
    int code = 0;
    OleFileSystem* fs = OleMount(file.c_str(), &code);
    ASSERT_NE(fs, nullptr) << code;

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = old;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    OleStream* s = OleOpenStreamPath(fs, "/Big", &code);
    int streamCode = code;
    code = 0;
    OleFileSystem* second = OleMount(file.c_str(), &code);
    int mountCode = code;
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(streamCode, OLE_ERR_WRITE);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(mountCode, OLE_ERR_DAMAGED);
    OleCloseStream(s, nullptr);
    OleUnmount(second, nullptr);
    EXPECT_FALSE(OleUnmount(fs, &code));
}

TEST_F(ColeTest, DamagedStreamsFailToOpenWithTheirCode) {
    auto entry = [](const CfbWriter& w, const char* path) { return w.EntryOffset(w.GetLayout().entryIndex.at(path)); };
    const Damage cases[] = {
        {"big: a chain cycle",
         [](Bytes& f, const CfbWriter& w) {
             uint32_t s = w.GetLayout().start.at("Big");
             Set32(f, w.DepotEntryOffset(s + 1), s);
         },
         OLE_ERR_DAMAGED},
        {"big: a chain that ends before the size",
         [&](Bytes& f, const CfbWriter& w) { Set32(f, entry(w, "Big") + 120, 9000); }, OLE_ERR_DAMAGED},
        {"big: a size beyond the file",
         [&](Bytes& f, const CfbWriter& w) { Set32(f, entry(w, "Big") + 120, 0x7FFFFFF0); }, OLE_ERR_DAMAGED},
        {"big: a start beyond the file", [&](Bytes& f, const CfbWriter& w) { Set32(f, entry(w, "Big") + 116, 123456); },
         OLE_ERR_DAMAGED},
        // Sectors the tables list but the file does not hold: a short read.
        {"big: a sector past the end of the file",
         [](Bytes& f, const CfbWriter& w) {
             uint32_t s = w.GetLayout().start.at("Big");
             Set32(f, w.DepotEntryOffset(s + 1), uint32_t(f.size() / 512 + 3));
         },
         OLE_ERR_READ},
        {"small: a sector beyond the container",
         [&](Bytes& f, const CfbWriter& w) { Set32(f, entry(w, "Small") + 116, 100); }, OLE_ERR_READ},
        {"small: a chain beyond the small depot",
         [&](Bytes& f, const CfbWriter& w) { Set32(f, entry(w, "Small") + 116, 200); }, OLE_ERR_DAMAGED},
        {"small: a stream in a file without small depot",
         [](Bytes& f, const CfbWriter&) { Set32(f, 0x3C, OLE_END_OF_CHAIN); }, OLE_ERR_DAMAGED},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        CfbWriter w;
        w.AddStream("Big", Pattern(6000, 1));
        w.AddStream("Small", Pattern(300, 2));
        Bytes f = w.Build();
        c.apply(f, w);
        int code = 0;
        OleFileSystem* fs = OleMount(Write("s.xls", f).c_str(), &code);
        ASSERT_NE(fs, nullptr) << c.what << " " << code;
        // The first word of the case names the stream it damages.
        const char* path = std::string(c.what).rfind("small", 0) == 0 ? "/Small" : "/Big";
        OleStream* s = OleOpenStreamPath(fs, path, &code);
        EXPECT_EQ(s, nullptr) << c.what;
        OleCloseStream(s, nullptr);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_FALSE(OleUnmount(fs, &code));
        EXPECT_EQ(TempFiles(), 0) << c.what;
    }
}

TEST_F(ColeTest, PathsAndEntryKinds) {
    CfbWriter w;
    w.AddStream("Book", Pattern(100, 1));
    w.AddStream("Dir/Inner", Pattern(100, 2));
    Bytes f = w.Build();
    // A name of 32 characters with no terminator is cut to 31.
    size_t at = w.EntryOffset(w.GetLayout().entryIndex.at("Dir/Inner"));
    for (int i = 0; i < 32; i++) {
        f[at + 2 * i] = uint8_t('a' + i % 26);
        f[at + 2 * i + 1] = 0;
    }
    f[at + 64] = 64;
    int code = 0;
    OleFileSystem* fs = OleMount(Write("p.xls", f).c_str(), &code);
    ASSERT_NE(fs, nullptr);
    struct Case {
        const char* path;
        int code;
    };
    const Case cases[] = {
        {"/Workbook", OLE_ERR_NOT_FOUND}, {"Book", OLE_ERR_BAD_PATH},        {"/Book/x", OLE_ERR_PATH_NOT_STORAGE},
        {"/Dir", OLE_ERR_NOT_STREAM},     {"/Dir/Inner", OLE_ERR_NOT_FOUND}, {"/Dir/Book", OLE_ERR_NOT_FOUND},
        {"/", OLE_ERR_NOT_FOUND},         {"/book", OLE_ERR_NOT_FOUND},      {"/Boo", OLE_ERR_NOT_FOUND},
        {"/Books", OLE_ERR_NOT_FOUND},
    };
    for (const Case& c : cases) {
        code = 0;
        EXPECT_EQ(OleOpenStreamPath(fs, c.path, &code), nullptr) << c.path;
        EXPECT_EQ(code, c.code) << c.path;
    }
    std::string cut = "/Dir/abcdefghijklmnopqrstuvwxyzabcde";
    EXPECT_EQ(ReadStream(fs, cut.c_str(), &code), Pattern(100, 2));
    EXPECT_EQ(OleOpenStream(fs, w.GetLayout().entryIndex.at("Dir"), &code), nullptr);
    EXPECT_EQ(code, OLE_ERR_BAD_STREAM);
    EXPECT_EQ(OleOpenStream(fs, 999, &code), nullptr);
    EXPECT_EQ(code, OLE_ERR_BAD_STREAM);
    OleUnmount(fs, nullptr);
}

TEST_F(ColeTest, SeekModesAndLimits) {
    CfbWriter w;
    Bytes data = Pattern(5000, 3);
    w.AddStream("S", data);
    int code = 0;
    OleFileSystem* fs = OleMount(Write("k.xls", w.Build()).c_str(), &code);
    ASSERT_NE(fs, nullptr);
    OleStream* s = OleOpenStreamPath(fs, "/S", &code);
    ASSERT_NE(s, nullptr);
    struct Case {
        long offset;
        int mode;
        int code;       // 0: accepted
        long position;  // afterwards
    };
    const Case cases[] = {
        {100, OLE_SEEK_SET, 0, 100},
        {50, OLE_SEEK_FORWARD, 0, 150},
        {20, OLE_SEEK_BACKWARD, 0, 130},
        {10, OLE_SEEK_FROM_END, 0, 4990},
        {5000, OLE_SEEK_SET, 0, 5000},
        {5001, OLE_SEEK_SET, 19, 5000},
        {-1, OLE_SEEK_SET, 19, 5000},
        {1, OLE_SEEK_FORWARD, 19, 5000},
        {5001, OLE_SEEK_BACKWARD, 19, 5000},
        {5001, OLE_SEEK_FROM_END, 19, 5000},
        {0, 7, 20, 5000},
        {4999, OLE_SEEK_BACKWARD, 0, 1},
    };
    for (const Case& c : cases) {
        code = 0;
        bool ok = OleSeekStream(s, c.offset, c.mode, &code);
        EXPECT_EQ(ok, c.code == 0) << c.offset << " mode " << c.mode;
        EXPECT_EQ(code, c.code) << c.offset << " mode " << c.mode;
        EXPECT_EQ(long(s->position), c.position) << c.offset << " mode " << c.mode;
    }
    unsigned char b[3];
    ASSERT_EQ(OleReadStream(s, b, 3, &code), 3u);
    EXPECT_EQ(b[0], data[1]);
    EXPECT_EQ(b[2], data[3]);
    OleCloseStream(s, nullptr);
    OleUnmount(fs, nullptr);
}

TEST_F(ColeTest, ErrorTextsGoToStandardError) {
    struct Case {
        const char* prefix;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"xls2txt", 14, "xls2txt:  errno=14 OLE2 object not found\n"},
        {nullptr, 10, " errno=10 The file is not a OLE2 file\n"},
        {nullptr, 11, " errno=11 The file has a short OLE2 header or it is not really an OLE2 file.\n"},
        {"x", 16, "x:  errno=16 cole - The OLE2 object searched for is not a substorage object\n"},
        {nullptr, 21, " errno=21 An unknown error ocurred in the cole libary (might be a bug)\n"},
        {nullptr, 42, " errno=42 An unknown error 42 ocurred in the cole libabry (might be a bug)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        testing::internal::CaptureStderr();
        OlePrintError(c.prefix, c.code);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    }
}

TEST_F(ColeTest, DirectoryListingAndHexDump) {
    CfbWriter w;
    w.AddStream("A", Pattern(10, 1));
    w.AddStream("Dir/X", Pattern(5, 2));
    Bytes f = w.Build();
    f[w.EntryOffset(w.GetLayout().entryIndex.at("Dir/X"))] = 5;  // "\x05" as the first character
    int code = 0;
    OleFileSystem* fs = OleMount(Write("l.xls", f).c_str(), &code);
    ASSERT_NE(fs, nullptr);
    std::string listing = Path("listing.txt");
    FILE* out = std::fopen(listing.c_str(), "w");
    OlePrintTree(fs, out);
    std::fclose(out);
    const char* z = " 00000000-00000000 00000000-00000000";
    EXPECT_EQ(Read(listing), std::string("DIR      128") + z + " 'Root Entry'\n" + "|--FILE      10" + z + " 'A'\n" +
                                 "\\--DIR        0" + z + " 'Dir'\n" + "|  \\--FILE       5" + z + " '\\x05'\n");
    OleUnmount(fs, nullptr);

    const char* bytes = "ABCDEFGHIJKLMNOP\x01\x02qr";
    testing::internal::CaptureStdout();
    OleDumpBuffer(bytes, bytes, 20, "t");
    OleDumpBuffer(nullptr, bytes, 1, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "VERBOSE: t (from 0x00000000 length 0x00000014 (20)):\n"
              "00000000  41 42 43 44 45 46 47 48-49 4a 4b 4c 4d 4e 4f 50  ABCDEFGH-IJKLMNOP\n"
              "00000010  01 02 71 72 " +
                  std::string(35, ' ') + "  ..qr\n" + "VERBOSE: can't dump because m is NULL\n");
}

}  // namespace
