// Fuzz target of the workbook record decoder: the input is a workbook
// stream (BIFF5 or BIFF8 records), decoded and written as text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/lib/xls2txt/XlsBook.h"

namespace {

struct Memory {
    const uint8_t* data;
    size_t size, at;
};

size_t ReadMemory(void* source, unsigned char* buf, size_t n, bool*) {
    Memory* m = static_cast<Memory*>(source);
    size_t left = m->size - m->at;
    if (n > left) n = left;
    if (n) std::memcpy(buf, m->data + m->at, n);
    m->at += n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* null = std::fopen("/dev/null", "w");
    if (null == nullptr) return 0;
    XlsBook* book = static_cast<XlsBook*>(std::malloc(sizeof(XlsBook)));
    XlsResetBook(book);
    book->out = null;
    if (XlsAllocateTables(book)) {
        Memory m{data, size, 0};
        XlsDecodeRecords(book, ReadMemory, &m);
        XlsOutputCells(book, book->extractPage);
    }
    XlsFreeBook(book);
    std::free(book);
    std::fclose(null);
    return 0;
}
