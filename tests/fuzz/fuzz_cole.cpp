// Fuzz target of the compound document reader: mounts the input, opens and
// reads every stream, walks and lists the directory, and decodes a workbook
// stream when there is one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/lib/xls2txt/XlsBook.h"
#include "common/lib/xls2txt/cole/cole.h"
#include "platform/Platform.h"

static void Drain(OleStream* s) {
    unsigned char buf[700];
    int code = 0;
    while (OleReadStream(s, buf, sizeof(buf), &code) > 0) {}
    OleSeekStream(s, 3, OLE_SEEK_FROM_END, &code);
    OleSeekStream(s, 1, OLE_SEEK_BACKWARD, &code);
    OleReadStream(s, buf, 2, &code);
}

// The reader reports failed mounts on standard output; keep the log to
// the fuzzer's own lines.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[512];
    FILE* f = PlatformCreateTempFile("fuzzcole", path, sizeof(path));
    if (f == nullptr) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    int code = 0;
    OleFileSystem* fs = OleMount(path, &code);
    if (fs) {
        for (int i = 0; i < fs->entryCount; i++) {
            OleStream* s = OleOpenStream(fs, i, &code);
            if (s == nullptr) continue;
            Drain(s);
            OleCloseStream(s, &code);
        }
        FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            OlePrintTree(fs, null);
            XlsBook* book = static_cast<XlsBook*>(std::malloc(sizeof(XlsBook)));
            XlsResetBook(book);
            book->out = null;
            if (XlsAllocateTables(book) && !OleLocatePath(fs, "/Workbook", XlsProcessRecords, book, &code))
                OleLocatePath(fs, "/Book", XlsProcessRecords, book, &code);
            XlsFreeBook(book);
            std::free(book);
            std::fclose(null);
        }
        OleUnmount(fs, &code);
    }
    std::remove(path);
    return 0;
}
