// Writer of text project files in the reader's format, with German or
// English keywords by the program-wide Language.
#include "project/AsciiExport.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Output.h"
#include "platform/OutputFile.h"
#include "project/NumberFormat.h"
#include "project/RunState.h"
#include "project/StringUtil.h"
#include "project/Texts.h"

namespace {

bool German() { return Language == 1; }
const char* Word(const char* german, const char* english) { return German() ? german : english; }
bool IsSet(const char* text) { return text && text[0] != '\0'; }
bool IsPallet(const CurProject* p) { return p->OptMode == VO_MODE_PALLET; }
// The int flags of the settings carry their yes/no in the first byte.
bool FlagSet(int flag) { return (flag & 0xFF) != 0; }

// A text as one cell: tabs and line ends inside it would split the cell,
// so they are written as blanks.
std::string Cell(const char* text) {
    std::string cell = text ? text : "";
    for (char& c : cell)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return cell;
}

std::string Number(double value) {
    char buffer[40];
    FormatNumberG(buffer, sizeof buffer, value);
    return buffer;
}

// The reader takes a cell that equals a section word (case-blind, leading
// blanks ignored) as the start of a new section, wherever it stands. Such a
// table text gets a trailing blank, which the reader drops from text cells.
bool ReadsAsSectionWord(const std::string& cell) {
    static const char* const kSectionWords[] = {"Platten",  "Panels",  "Stangen", "bars",
                                                "Paletten", "Pallets", "Teile",   "Parts"};
    for (const char* word : kSectionWords)
        if (KeywordCompare(cell.c_str(), word) == 0) return true;
    return false;
}

void TabText(FILE* f, const char* text) {
    std::string cell = Cell(text);
    if (ReadsAsSectionWord(cell)) cell += ' ';
    std::fputc('\t', f);
    std::fputs(cell.c_str(), f);
}
void TabNumber(FILE* f, double value) { std::fprintf(f, "\t%s", Number(value).c_str()); }
void TabFlag(FILE* f, unsigned char flag) { std::fputs(flag ? "\tY" : "\tN", f); }

void KeyText(FILE* f, const char* key, const char* value) { std::fprintf(f, "%s\t%s\n", key, Cell(value).c_str()); }
void KeyNumber(FILE* f, const char* key, double value) { std::fprintf(f, "%s\t%s\n", key, Number(value).c_str()); }
void KeyInt(FILE* f, const char* key, int value) { std::fprintf(f, "%s\t%d\n", key, value); }
void KeyPositive(FILE* f, const char* key, double value) {
    if (value > 0) KeyNumber(f, key, value);
}

// Header cells joined by tabs (the first without a tab before it).
void Header(FILE* f, std::initializer_list<const char*> cells, bool* first) {
    for (const char* cell : cells) {
        if (!*first) std::fputc('\t', f);
        std::fputs(cell, f);
        *first = false;
    }
}

void SizeHeader(FILE* f, bool* first) {
    Header(f, {"XL", Word("RandXL", "MarginXL"), "YL", Word("RandYL", "MarginYL")}, first);
}

bool UsesEdges(const VoPart& p) {
    const VoEdge* edges[] = {&p.Kante_V, &p.Kante_H, &p.Kante_L, &p.Kante_R};
    for (const VoEdge* e : edges)
        if (IsSet(e->Name) || e->Thickness != 0) return true;
    return false;
}

void WriteHeaderLines(FILE* f, CurProject* project) {
    const VoCustomer& c = project->Customer;
    const VoSettings& s = project->Settings;
    std::fputs("Pellom\n", f);
    if (IsSet(c.LastName) || IsSet(c.ID) || IsSet(c.Email)) {
        std::fprintf(f, "\n%s\n", Word("Kunde", "Customer"));
        if (IsSet(c.LastName)) KeyText(f, "Name", c.LastName);
        if (IsSet(c.ID)) KeyText(f, "KundenNr", c.ID);
        if (IsSet(c.Email)) KeyText(f, "Email", c.Email);
    }
    std::fprintf(f, "\n%s\n", Word("Projekt", "Project"));
    if (IsSet(project->ProjectName)) KeyText(f, Word("ProjektName", "ProjectName"), project->ProjectName);
    if (IsSet(project->OutputDir)) KeyText(f, "OutputDir", project->OutputDir);
    if (IsSet(project->ProjectID)) KeyText(f, Word("ProjektID", "ProjectID"), project->ProjectID);
    KeyInt(f, "OptMode", project->OptMode);
    KeyInt(f, "OptType", project->OptType);
    // Two decimals, unless they would change the limit (a very short one
    // would otherwise read back as no limit).
    char limit[64];
    std::snprintf(limit, sizeof limit, "%.2f", s.TimeLimit);
    if (std::strtod(limit, nullptr) != s.TimeLimit) FormatNumberG(limit, sizeof limit, s.TimeLimit);
    KeyText(f, Word("ZeitLimit", "TimeLimit"), limit);
    if (IsSet(project->Info)) KeyText(f, "Information", project->Info);
    if (IsSet(project->Comment)) KeyText(f, Word("Beschreibung", "Comment"), project->Comment);

    std::fprintf(f, "\n%s\n", Word("Einstellungen", "Settings"));
    if (IsCircleCutting(project->OptType)) {
        KeyPositive(f, Word("RandTeil", "Margin"), s.PartMarginXL);
    } else {
        KeyPositive(f, Word("RandTeilX", "PartMarginXL"), s.PartMarginXL);
        KeyPositive(f, Word("RandTeilY", "PartMarginYL"), s.PartMarginYL);
        KeyPositive(f, Word("RandPlatteX", "BasePartMarginXL"), s.BasePartMarginXL);
        KeyPositive(f, Word("RandPlatteY", "BasePartMarginYL"), s.BasePartMarginYL);
    }
    if (!IsPallet(project)) {
        if (!IsCircleCutting(project->OptType)) {
            KeyPositive(f, "SaegeMaxX", s.SawLimits.SawMaxCutXL);
            KeyPositive(f, "SaegeMaxY", s.SawLimits.SawMaxCutYL);
            if (FlagSet(s.IsVerticalPanelSaw)) KeyInt(f, Word("VertikalSaege", "IsVerticalPanelSaw"), 1);
        }
        if (s.SawLimits.SawWidth > 0) {
            if (German()) KeyNumber(f, "Saegeblattstaerke", s.SawLimits.SawWidth);
            KeyNumber(f, "SawWidth", s.SawLimits.SawWidth);
        }
        KeyInt(f, "MaxCutDepth", s.MaxCutDepth);
    }
    const VoLabelSettings& l = project->LabelSettings;
    if (l.LabelCountX > 0 && l.LabelCountY > 0) {
        if (IsSet(l.LabelName)) KeyText(f, "EtikettenName", l.LabelName);
        KeyNumber(f, "EtikettenRandX", l.LabelMarginX);
        KeyNumber(f, "EtikettenRandY", l.LabelMarginY);
        KeyNumber(f, "EtikettenL\xE4nge", l.LabelLength);
        KeyNumber(f, "EtikettenBreite", l.LabelWidth);
        KeyInt(f, "EtikettenAnzahlX", l.LabelCountX);
        KeyInt(f, "EtikettenAnzahlY", l.LabelCountY);
        KeyNumber(f, "EtikettenSeitenL\xE4nge", l.LabelPageLength);
        KeyNumber(f, "EtikettenSeitenBreite", l.LabelPageWidth);
    }
    if (project->Paper != 0) std::fprintf(f, "%s\t%d \n", LocalPlainText(VoTxtPaper), project->Paper);
    std::fputs(German() ? "Language\tde\n" : "Language\ten\n", f);
}

void WriteBasePartTable(FILE* f, CurProject* project) {
    const bool pallet = IsPallet(project);
    std::fprintf(f, "\n%s\n", pallet ? "Paletten" : Word("Platten", "Panels"));
    bool first = true;
    Header(f, {Word("Nr", "No"), Word("Anzahl", "Count")}, &first);
    Header(f, {pallet ? "Stauraumh\xF6he" : "Material"}, &first);
    SizeHeader(f, &first);
    Header(f, {"ZL", "Information", Word("Beschreibung", "Comment")}, &first);
    if (pallet) Header(f, {Word("Gewicht", "Weight")}, &first);
    std::fputc('\n', f);
    int number = 0;
    for (unsigned i = 0; i < project->BasePartCount; ++i) {
        VoPart& b = project->BaseParts[i];
        if (!(b.XL > 0)) continue;
        b.SortIndex = number++;
        TabRow(f, project, &b, true, false, false, false);
    }
}

void WritePartTable(FILE* f, CurProject* project) {
    const bool pallet = IsPallet(project);
    const int type = project->OptType;
    if (German())
        std::fputs("\nTeile\n\n", f);
    else
        std::fputs("\nParts\n", f);
    bool first = true;
    Header(f, {Word("Nr", "No"), Word("Anzahl", "Count")}, &first);
    const bool threeD = type == VO_OPT_3D_FAST || type == VO_OPT_3D_EXACT;
    if (!pallet) {
        Header(f, {"Material"}, &first);
        if (IsCircleCutting(type)) {
            Header(f, {"D", Word("Rand", "Margin")}, &first);
        } else {
            Header(f, {Word("Drehung", "Turnable")}, &first);
            SizeHeader(f, &first);
        }
    } else if (IsCircleCutting(type)) {
        Header(f, {"Zwischenlage", "D", Word("Rand", "Margin")}, &first);
    } else {
        // Homogeneous layers and every other pallet type carry the sheet
        // height; three-dimensional loading does not.
        if (!threeD) Header(f, {"Zwischenlage"}, &first);
        SizeHeader(f, &first);
    }
    Header(f, {"ZL", "Information", Word("Beschreibung", "Comment")}, &first);
    if (pallet) {
        if (!IsCircleCutting(type)) Header(f, {"DrehbarX", "DrehbarY"}, &first);
        Header(f, {Word("Gewicht", "Weight"), Word("Nettogewicht", "NettoWeight")}, &first);
    }
    bool edges = false, coverings = false, order = false;
    if (!pallet) {
        for (unsigned i = 0; i < project->PartCount; ++i) {
            const VoPart& p = project->Parts[i];
            edges = edges || UsesEdges(p);
            coverings = coverings || IsSet(p.Belag_I) || IsSet(p.Belag_A);
            order = order || IsSet(p.Auftrag);
        }
        if (edges) {
            PrintFn("EdgesUsed\n");
            Header(f,
                   {"Kante_V", "Kante_V_Dicke", "Kante_H", "Kante_H_Dicke", "Kante_L", "Kante_L_Dicke", "Kante_R",
                    "Kante_R_Dicke"},
                   &first);
        }
        if (coverings) {
            PrintFn("CoveringsUsed\n");
            Header(f, {"Belag_I", "Belag_A"}, &first);
        }
        if (order) {
            PrintFn("CustomerUsed\n");
            Header(f, {"Auftrag"}, &first);
        }
    }
    std::fputc('\n', f);
    int number = 0;
    for (unsigned i = 0; i < project->PartCount; ++i) {
        VoPart& p = project->Parts[i];
        if (!(p.XL > 0)) continue;
        p.SortIndex = number++;
        TabRow(f, project, &p, false, coverings, edges, order);
    }
}

}  // namespace

int WriteAsciiProject(CurProject* project, const char* path) {
    if (!project || !path || !path[0]) return 0;
    VoOutputFile out;
    if (!out.Open(path, "the text project file")) return 0;
    FILE* f = out.File();
    WriteHeaderLines(f, project);
    WriteBasePartTable(f, project);
    WritePartTable(f, project);
    return out.Commit() ? 1 : 0;
}

int TabRow(FILE* file, const CurProject* project, const VoPart* part, bool isBasePart, bool withCoverings,
           bool withEdges, bool withOrder) {
    if (!file || !project || !part) return 0;
    const bool pallet = IsPallet(project);
    const int type = project->OptType;
    // The entry's own number (its order line); the running number for an
    // entry built without one.
    std::fprintf(file, "%d\t%d", part->No != 0 ? part->No : part->SortIndex + 1, part->Count);
    if (!pallet) TabText(file, part->Material);
    if (isBasePart) {
        if (pallet) TabNumber(file, part->MaxHeight);
        for (double v : {part->XL, part->MarginXL, part->YL, part->MarginYL, part->ZL}) TabNumber(file, v);
        TabText(file, part->Info);
        TabText(file, part->Comment);
        if (pallet) TabNumber(file, part->Weight);
    } else {
        if (pallet && type != VO_OPT_3D_FAST && type != VO_OPT_3D_EXACT) TabNumber(file, part->SheetHeight);
        if (!pallet && !IsCircleCutting(type)) TabFlag(file, part->Turnable);
        TabNumber(file, part->XL);
        TabNumber(file, part->MarginXL);
        if (!IsCircleCutting(type)) {
            TabNumber(file, part->YL);
            TabNumber(file, part->MarginYL);
        }
        TabNumber(file, part->ZL);
        TabText(file, part->Info);
        TabText(file, part->Comment);
        if (pallet) {
            if (!IsCircleCutting(type)) {
                TabFlag(file, part->TurnableX);
                TabFlag(file, part->TurnableY);
            }
            TabNumber(file, part->Weight);
            TabNumber(file, part->NettoWeight);
        } else {
            if (withEdges) {
                for (const VoEdge* e : {&part->Kante_V, &part->Kante_H, &part->Kante_L, &part->Kante_R}) {
                    TabText(file, e->Name);
                    TabNumber(file, e->Thickness);
                }
            }
            if (withCoverings) {
                TabText(file, part->Belag_I);
                TabText(file, part->Belag_A);
            }
            if (withOrder) TabText(file, part->Auftrag);
        }
    }
    std::fputc('\n', file);
    return 1;
}
