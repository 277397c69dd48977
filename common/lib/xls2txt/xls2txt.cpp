// Conversion of an Excel 97 workbook into a text project file beside it.
// The text is written to a temporary file in the same directory and renamed
// into place only when the whole conversion succeeded, so a failure leaves
// no stub and an older converted file survives.
#include "common/lib/xls2txt/xls2txt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/lib/xls2txt/XlsBook.h"
#include "common/lib/xls2txt/cole/cole.h"
#include "platform/Output.h"
#include "platform/OutputFile.h"
#include "platform/Platform.h"

namespace {

constexpr size_t kPathLimit = 250;

// The workbook path on the first line; tabs and line breaks in it would
// start new cells or lines, so they become blanks.
void WriteHeader(FILE* out, const char* path) {
    std::fputs("XLSImportFile\t", out);
    for (const char* p = path; *p; p++) std::fputc(*p == '\t' || *p == '\r' || *p == '\n' ? ' ' : *p, out);
    std::fputc('\n', out);
}

}  // namespace

int xls2txt(const char* workbookPath, const char* extension) {
    if (workbookPath == nullptr || extension == nullptr || !workbookPath[0]) return 1;
    if (std::strlen(workbookPath) > kPathLimit || std::strlen(extension) > kPathLimit) {
        PrintFn("file open err: '%s' \n", workbookPath);
        return 1;
    }
    // Only a dot of the file's own name starts its extension: one in a
    // directory name would put the output outside the workbook's directory.
    const char* dot = ExtensionDot(workbookPath);
    if (dot == nullptr) return 1;  // no output file can be named
    char outName[2 * kPathLimit + 2];
    std::snprintf(outName, sizeof(outName), "%.*s.%s", int(dot - workbookPath), workbookPath, extension);

    // A workbook that is not there is named itself, not the file it would
    // have given.
    if (!PlatformIsRegularFile(workbookPath)) {
        PrintFn("file open err: '%s' \n", workbookPath);
        return 1;
    }
    VoOutputFile output;
    if (!output.Open(outName, "the converted workbook")) return 1;
    FILE* out = output.File();
    WriteHeader(out, workbookPath);

    XlsBook* book = static_cast<XlsBook*>(std::malloc(sizeof(XlsBook)));
    int result = 1;
    if (book) {
        XlsResetBook(book);
        book->out = out;
    }
    if (book && XlsAllocateTables(book)) {
        int code = 0;
        OleFileSystem* fs = OleMount(workbookPath, &code);
        if (fs == nullptr) {
            OlePrintError(nullptr, code);
        } else {
            bool found = OleLocatePath(fs, "/Workbook", XlsProcessRecords, book, &code);
            if (!found && code == OLE_ERR_NOT_FOUND) found = OleLocatePath(fs, "/Book", XlsProcessRecords, book, &code);
            if (!found) {
                OlePrintError("xls2txt", code);
                if (code == OLE_ERR_NOT_FOUND) std::fputs("Section: Workbook\n", stderr);
            }
            // A compound file without a workbook stream, a stream that
            // cannot be read and a workbook without a worksheet are not
            // converted.
            result = found && !book->readFailed && !book->noWorksheet ? 0 : 1;
            if (OleUnmount(fs, &code)) {
                OlePrintError("xls2txt", code);
                result = 1;
            }
        }
    }
    if (book) {
        XlsFreeBook(book);
        std::free(book);
    }
    // Renamed into place only when complete; a failed write is reported.
    if (result == 0) {
        if (!output.Commit()) result = 1;
    } else {
        output.Discard();
    }
    return result;
}
