// The one-page device status documents and the upload of a project's
// output files.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Output.h"
#include "platform/Platform.h"
#include "project/TestDirs.h"
#include "render/Labels.h"
#include "render/TestReport.h"

namespace {

// 62 x 19 mm and 34 x 19 mm, in points.
constexpr double kWideLabelWidth = 175.748;
constexpr double kNarrowLabelWidth = 96.378;
constexpr double kLabelHeight = 53.858;
constexpr double kTextX = 7;
// The box label's identifier; the device sets none.
constexpr const char* kDeviceId = "";

struct TextLine {
    double Size;
    double Y;
    const char* Text;
};

// Writes the saved document into a new file in dir and renames it over
// name, so whatever stood at name (a planted link too) is replaced and
// never written through.
bool SaveReplacing(HPDF_Doc doc, const char* dir, const char* name, char* path, size_t pathSize) {
    if (!JoinPath(path, pathSize, dir, name)) return false;
    if (HPDF_SaveToStream(doc) != HPDF_OK) return false;
    HPDF_ResetStream(doc);
    char tmp[VO_TEXT_LEN + 8];
    FILE* f = PlatformCreateFileBeside(path, tmp, sizeof(tmp));
    if (f == nullptr) return false;
    bool ok = true;
    for (;;) {
        HPDF_BYTE buf[4096];
        HPDF_UINT32 n = sizeof(buf);
        HPDF_STATUS st = HPDF_ReadFromStream(doc, buf, &n);
        if (st != HPDF_OK && st != HPDF_STREAM_EOF) {
            ok = false;
            break;
        }
        if (n > 0 && std::fwrite(buf, 1, n, f) != n) {
            ok = false;
            break;
        }
        if (st == HPDF_STREAM_EOF) break;
    }
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp, path) == 0;
    if (!ok) std::remove(tmp);
    return ok;
}

// One page of the given width with the lines, saved under the test root.
int PrintDevicePage(VoPDFCanvas* canvas, double width, const TextLine* lines, int lineCount, const char* name) {
    if (canvas == nullptr) return 0;
    if (canvas->Pdf != nullptr) HPDF_Free(canvas->Pdf);
    canvas->OutputPath[0] = 0;
    canvas->Pdf = HPDF_New(nullptr, nullptr);
    bool ok = canvas->Pdf != nullptr;
    if (ok) {
        canvas->PdfFont = HPDF_GetFont(canvas->Pdf, "Helvetica", "WinAnsiEncoding");
        canvas->Page = HPDF_AddPage(canvas->Pdf);
        ok = canvas->PdfFont != nullptr && canvas->Page != nullptr;
    }
    char path[VO_TEXT_LEN] = "";
    if (ok) {
        HPDF_Page_SetWidth(canvas->Page, static_cast<HPDF_REAL>(width));
        HPDF_Page_SetHeight(canvas->Page, static_cast<HPDF_REAL>(kLabelHeight));
        for (int i = 0; i < lineCount; i++) {
            HPDF_Page_SetFontAndSize(canvas->Page, canvas->PdfFont, static_cast<HPDF_REAL>(lines[i].Size));
            DrawFittedText(canvas, canvas->Page, kTextX, lines[i].Y, 0, lines[i].Text, 0);
        }
        ok = SaveReplacing(canvas->Pdf, TestRootDir(), name, path, sizeof(path));
    }
    if (canvas->Pdf != nullptr) HPDF_Free(canvas->Pdf);
    canvas->Pdf = nullptr;
    canvas->Page = nullptr;
    canvas->PdfFont = nullptr;
    if (!ok) {
        PrintFn("Could not write the device document %s in %s\n", name, TestRootDir());
        return 0;
    }
    SetCanvasOutputPath(canvas, path);
    return 1;
}

// A host name: letters, digits, '.' and '-', not starting with '-'.
bool IsHostName(const char* host) {
    if (host == nullptr || !host[0] || host[0] == '-' || std::strlen(host) > 253) return false;
    for (const char* c = host; *c; c++) {
        bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        bool digit = *c >= '0' && *c <= '9';
        if (!letter && !digit && *c != '.' && *c != '-') return false;
    }
    return true;
}

// The ftp command language has no quoting: a line feed would start a new
// command (and "!" runs a local shell), a '"' would end the quoted name.
bool IsFtpWord(const char* text) {
    if (text == nullptr || !text[0]) return false;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; c++)
        if (*c < 0x20 || *c == 0x7f || *c == '"') return false;
    return true;
}

// $1 local directory, $2 base name of the outputs, $3 host. The names
// reach ftp only as values of the positional parameters.
constexpr const char* kUploadScript =
    "#!/bin/sh\n"
    "ftp -i -n \"$3\" <<EOF\n"
    "binary\n"
    "cd user/default\n"
    "lcd \"$1\"\n"
    "mput \"$2\".*.*\n"
    "put \"$2.pre\"\n"
    "put \"$2.html\"\n"
    "quit\n"
    "EOF\n"
    "rm -f \"$0\"\n"
    "rmdir \"${0%/*}\"\n"
    "exit 0\n";

}  // namespace

int PrintVersionPage(VoPDFCanvas* canvas) {
    const TextLine lines[] = {{7, 12, "Pellom"}, {7, 2, "V 2.387"}};
    return PrintDevicePage(canvas, kWideLabelWidth, lines, 2, "version.pdf");
}

int PrintResetPage(VoPDFCanvas* canvas) {
    static const char kReset[] = "Power         |         Reset";
    const TextLine lines[] = {{8, 2, kReset}, {8, 12, kReset}, {8, 20, kReset}};
    return PrintDevicePage(canvas, kWideLabelWidth, lines, 3, "reset.pdf");
}

int PrintBoxPage(VoPDFCanvas* canvas) {
    char first[VO_TEXT_LEN];
    CopyText(first, sizeof(first), kDeviceId);
    const char* second = "";
    if (char* dash = std::strrchr(first, '-')) {
        *dash = 0;
        second = kDeviceId + (dash - first) + 1;
    }
    const TextLine lines[] = {{4, 28, first}, {4, 22, second}, {12, 42, "DreskOpt-Box"}};
    return PrintDevicePage(canvas, kNarrowLabelWidth, lines, 3, "dreskopt-box.pdf");
}

int UploadSolution(const CurProject* project) {
    if (project == nullptr) return 0;
    const char* host = std::getenv(VO_UPLOAD_HOST_VAR);
    if (host == nullptr || !host[0]) return 0;
    if (!IsHostName(host)) {
        PrintFn("Upload refused: %s is not a host name\n", host);
        return 0;
    }
    char name[VO_TEXT_LEN];
    CopyText(name, sizeof(name), project->FileName);
    char* dot = const_cast<char*>(ExtensionDot(name));
    if (dot == nullptr) return 0;
    *dot = 0;
    char dir[VO_TEXT_LEN] = ".";
    const char* base = name;
    if (char* slash = std::strrchr(name, '/')) {
        *slash = 0;
        CopyText(dir, sizeof(dir), slash == name ? "/" : name);
        base = slash + 1;
    }
    if (!IsFtpWord(dir) || !IsFtpWord(base)) {
        PrintFn("Upload refused: the file name %s holds a character the ftp commands cannot carry\n",
                project->FileName);
        return 0;
    }
    char scriptDir[VO_TEXT_LEN];
    char script[VO_TEXT_LEN];
    if (!PlatformMakeTempDir(PlatformTempDir(), "pellom-upload.", scriptDir, sizeof(scriptDir))) {
        PrintFn("Upload: could not make a directory for the upload script\n");
        return 0;
    }
    if (!JoinPath(script, sizeof(script), scriptDir, "tk-upload.sh") ||
        !PlatformWriteNewExecutable(script, kUploadScript)) {
        PrintFn("Upload: could not write the upload script in %s\n", scriptDir);
        std::remove(scriptDir);
        return 0;
    }
    const char* argv[] = {script, dir, base, host, nullptr};
    if (!PlatformSpawnDetached(argv)) {
        PrintFn("Upload: could not start %s\n", script);
        std::remove(script);
        std::remove(scriptDir);
        return 0;
    }
    return 1;
}
