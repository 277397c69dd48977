// The project as source lines of a built-in test case: settings, base parts
// and parts rebuilt through the project macros.
#include "project/CExport.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/OutputFile.h"
#include "project/NumberFormat.h"
#include "project/RunState.h"

namespace {

// Writes a project text so that it cannot change the generated code.
// Inside a string literal backslash and quote are escaped; in a comment
// they stay, except a backslash, which could join the next line to the
// comment. Bytes outside printable ASCII become three-digit octal escapes
// (exact bytes, pure ASCII source); "??" is broken up so that no trigraph
// forms.
void WriteCText(FILE* f, const char* text, size_t size, bool literal) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size && p[i]; i++) {
        unsigned char c = p[i];
        if (c == '\\' && literal)
            std::fputs("\\\\", f);
        else if (c == '"' && literal)
            std::fputs("\\\"", f);
        else if (c == '?' && i > 0 && p[i - 1] == '?')
            std::fputs("\\?", f);
        else if (c < 0x20 || c >= 0x7f || c == '\\')
            std::fprintf(f, "\\%03o", c);
        else
            std::fputc(c, f);
    }
}

// A number as a C expression: the writers' number text, and expressions
// for the values that have no literal.
void WriteCNumber(FILE* f, double value) {
    if (std::isnan(value)) {
        std::fputs("(0.0/0.0)", f);
    } else if (std::isinf(value)) {
        std::fputs(value > 0 ? "(1.0/0.0)" : "(-1.0/0.0)", f);
    } else {
        char text[40];
        FormatNumberG(text, sizeof text, value);
        std::fputs(text, f);
    }
}

void WriteSetting(FILE* f, const char* name, double value) {
    std::fprintf(f, "CurProject.Settings.%s=", name);
    WriteCNumber(f, value);
    std::fputs(" ;\n", f);
}

// "count,XL,YL,ZL," of an ADD_BASEPART or ADD_PART line.
void WriteCountAndSizes(FILE* f, const VoPart& part) {
    std::fprintf(f, "%d,", part.Count);
    WriteCNumber(f, part.XL);
    std::fputc(',', f);
    WriteCNumber(f, part.YL);
    std::fputc(',', f);
    WriteCNumber(f, part.ZL);
    std::fputc(',', f);
}

}  // namespace

int WriteCCase(CurProject* project) {
    if (project == nullptr) return 1;
    char name[VO_TEXT_LEN];
    int n = std::snprintf(name, sizeof name, "%.*s.c", VO_TEXT_LEN - 1, project->FileName);
    if (n < 0 || n >= static_cast<int>(sizeof name)) {
        // A cut name would name another file.
        PrintFn("Test-case file name too long: %.*s.c\n", VO_TEXT_LEN - 1, project->FileName);
        NoteOutputFailure();
        return 1;
    }
    VoOutputFile out;
    if (!out.Open(name, "the test-case source")) return 1;
    FILE* f = out.File();

    std::fputs("// project ", f);
    WriteCText(f, project->ProjectName, sizeof project->ProjectName, false);
    std::fputs(" \n// file ", f);
    WriteCText(f, project->FileName, sizeof project->FileName, false);
    std::fputs(" \n", f);

    const VoSettings& s = project->Settings;
    WriteSetting(f, "SawLimits.SawWidth", s.SawLimits.SawWidth);
    WriteSetting(f, "SawLimits.SawMaxCutXL", s.SawLimits.SawMaxCutXL);
    WriteSetting(f, "SawLimits.SawMaxCutYL", s.SawLimits.SawMaxCutYL);
    std::fprintf(f, "CurProject.Settings.MaxCutDepth=%d ;\n", s.MaxCutDepth);
    WriteSetting(f, "BasePartMarginXL", s.BasePartMarginXL);
    WriteSetting(f, "BasePartMarginYL", s.BasePartMarginYL);
    WriteSetting(f, "PartMarginXL", s.PartMarginXL);
    WriteSetting(f, "PartMarginYL", s.PartMarginYL);

    std::fprintf(f, "// %d baseparts \n", static_cast<int>(project->BasePartCount));
    std::fprintf(f,
                 "VO_DYNAMIC_ARRAY_CHECK_SIZE(CurProject.BaseParts,CurProject.BasePartCount,"
                 "CurProject.BasePartSize,VoPart,%d);\n",
                 static_cast<int>(project->BasePartCount));
    for (unsigned i = 0; i < project->BasePartCount; i++) {
        const VoPart& b = project->BaseParts[i];
        std::fputs("ADD_BASEPART(", f);
        WriteCountAndSizes(f, b);
        std::fputc('"', f);
        WriteCText(f, b.Material, sizeof b.Material, true);
        std::fputs("\"); \n", f);
    }

    std::fprintf(f, "// %d parts \n", static_cast<int>(project->PartCount));
    std::fprintf(f,
                 "VO_DYNAMIC_ARRAY_CHECK_SIZE(CurProject.Parts,CurProject.PartCount,CurProject.PartSize,"
                 "VoPart,%d); \n",
                 static_cast<int>(project->PartCount));
    for (unsigned i = 0; i < project->PartCount; i++) {
        const VoPart& q = project->Parts[i];
        int turn = q.Turnable | (q.TurnableY << 8) | (q.TurnableX << 16);
        std::fputs("ADD_PART(", f);
        WriteCountAndSizes(f, q);
        std::fprintf(f, "%d ,\"", turn);
        WriteCText(f, q.Material, sizeof q.Material, true);
        std::fputs("\"); \n", f);
    }
    out.Commit();
    return 1;
}
