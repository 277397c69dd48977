// Reader of text project files: tab-separated cells of settings lines and
// tables of base parts and parts, with keywords in German and English.
#include "project/AsciiImport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/Output.h"
#include "platform/Platform.h"
#include "project/Encoding.h"
#include "project/NumberFormat.h"
#include "project/RunState.h"
#include "project/StringUtil.h"
#include "project/Texts.h"
#include "project/Utils.h"

namespace {

constexpr size_t kMaxCellLen = 2047;

enum ValueType { kInt = 1, kNumber = 2, kYesNo = 3, kText = 4 };

// Targets of the settings keywords.
enum Setting {
    kSawWidth,
    kRestRangeXL,
    kRestRangeYL,
    kProjectName,
    kProjectID,
    kPartMarginXL,
    kPartMarginYL,
    kBasePartMarginXL,
    kBasePartMarginYL,
    kSawMaxCutXL,
    kSawMaxCutYL,
    kVerticalSaw,
    kInfo,
    kComment,
    kEmail,
    kLanguage,
    kOptMode,
    kOptType,
    kOutputDir,
    kMaxCutDepth,
    kFilterMinLayoutUsage,
    kFilterMinVolumeUsage,
    kTimeLimit,
    kMaxLoops,
    kAutoMode,
    kRotationStepAngle,
    kPaper,
    kLabelMarginX,
    kLabelMarginY,
    kLabelCountX,
    kLabelCountY,
    kLabelLength,
    kLabelWidth,
    kLabelPageLength,
    kLabelPageWidth,
    kLabelName,
    kXlsImportFile,
    kCustomerName,
    kCustomerID,
};

struct SettingKeyword {
    const char* word;
    ValueType type;
    Setting target;
};

// In lookup order. Umlaut forms in ISO-8859-1 and, where files carry them
// so, in UTF-8.
const SettingKeyword kSettings[] = {
    {"Saegeblattstaerke", kNumber, kSawWidth},
    {"S\xE4geblattst\xE4rke", kNumber, kSawWidth},
    {"SawWidth", kNumber, kSawWidth},
    {"Distance", kNumber, kSawWidth},
    {"RestRangeXL", kNumber, kRestRangeXL},
    {"RestRangeYL", kNumber, kRestRangeYL},
    {"S\xC3\xA4geblattst\xC3\xA4rke", kNumber, kSawWidth},
    {"ProjektName", kText, kProjectName},
    {"ProjectName", kText, kProjectName},
    {"Name", kText, kProjectName},
    {"ProjektID", kText, kProjectID},
    {"ID", kText, kProjectID},
    {"ProjectID", kText, kProjectID},  // the English form the writer uses
    {"RandTeilX", kNumber, kPartMarginXL},
    {"Rand in X Teil", kNumber, kPartMarginXL},
    {"PartMarginXL", kNumber, kPartMarginXL},
    {"RandTeil", kNumber, kPartMarginXL},
    {"Margin", kNumber, kPartMarginXL},  // the English form the writer uses
    {"RandTeilY", kNumber, kPartMarginYL},
    {"Rand in Y Teil", kNumber, kPartMarginYL},
    {"PartMarginYL", kNumber, kPartMarginYL},
    {"RandPlatteX", kNumber, kBasePartMarginXL},
    {"Rand in X Platte", kNumber, kBasePartMarginXL},
    {"BasePartMarginXL", kNumber, kBasePartMarginXL},
    {"RandPlatteY", kNumber, kBasePartMarginYL},
    {"Rand in Y Platte", kNumber, kBasePartMarginYL},
    {"BasePartMarginYL", kNumber, kBasePartMarginYL},
    {"SaegeMaxX", kNumber, kSawMaxCutXL},
    {"S\xE4geMaxX", kNumber, kSawMaxCutXL},
    {"Maximale Schnittl\xE4nge in X", kNumber, kSawMaxCutXL},
    {"Maximale Schnittl\xC3\xA4nge in X", kNumber, kSawMaxCutXL},
    {"SaegeMaxY", kNumber, kSawMaxCutYL},
    {"S\xE4geMaxY", kNumber, kSawMaxCutYL},
    {"Maximale Schnittbreite in Y", kNumber, kSawMaxCutYL},
    {"VertikalSaege", kYesNo, kVerticalSaw},
    {"VertikalS\xE4ge", kYesNo, kVerticalSaw},
    {"VerticalSaw", kYesNo, kVerticalSaw},
    {"IsVerticalPanelSaw", kYesNo, kVerticalSaw},  // the English form the writer uses
    {"Information", kText, kInfo},
    {"Beschreibung", kText, kComment},
    {"Comment", kText, kComment},
    {"Email", kText, kEmail},
    {"Language", kText, kLanguage},
    {"Sprache", kText, kLanguage},
    {"OptMode", kInt, kOptMode},
    {"OptType", kInt, kOptType},
    {"OptTyp", kInt, kOptType},
    {"OutputDir", kText, kOutputDir},
    {"MaxSchnittebenen", kInt, kMaxCutDepth},
    {"MaxCutDepth", kInt, kMaxCutDepth},
    {"FilterMinLayoutUsage", kNumber, kFilterMinLayoutUsage},
    {"FilterMinVolumeUsage", kNumber, kFilterMinVolumeUsage},
    {"TimeLimit", kNumber, kTimeLimit},
    {"ZeitLimit", kNumber, kTimeLimit},
    {"MaxLoops", kInt, kMaxLoops},
    {"AutoMode", kInt, kAutoMode},
    {"auto_mode", kInt, kAutoMode},
    {"RotationStepAngle", kNumber, kRotationStepAngle},
    {"Paper", kInt, kPaper},
    {"Papier", kInt, kPaper},
    {"EtikettenRandX", kNumber, kLabelMarginX},
    {"EtikettenRandY", kNumber, kLabelMarginY},
    {"EtikettenAnzahlX", kInt, kLabelCountX},
    {"EtikettenAnzahlY", kInt, kLabelCountY},
    {"EtikettenL\xE4nge", kNumber, kLabelLength},
    {"EtikettenBreite", kNumber, kLabelWidth},
    {"EtikettenSeitenL\xE4nge", kNumber, kLabelPageLength},
    {"EtikettenSeitenBreite", kNumber, kLabelPageWidth},
    {"EtikettenName", kText, kLabelName},
    {"LabelMarginX", kNumber, kLabelMarginX},
    {"LabelMarginY", kNumber, kLabelMarginY},
    {"LabelCountX", kInt, kLabelCountX},
    {"LabelCountY", kInt, kLabelCountY},
    {"LabelLength", kNumber, kLabelLength},
    {"LabelWidth", kNumber, kLabelWidth},
    {"LabelPageLength", kNumber, kLabelPageLength},
    {"LabelPageWidth", kNumber, kLabelPageWidth},
    {"LabelName", kText, kLabelName},
    {"XLSImportFile", kText, kXlsImportFile},
};

// Keywords of the customer block the writer puts between a "Kunde" /
// "Customer" line and the "Projekt" / "Project" line; looked up first there.
const SettingKeyword kCustomerSettings[] = {
    {"Name", kText, kCustomerName},
    {"KundenNr", kText, kCustomerID},
    {"Email", kText, kEmail},
};

// Table columns; several keywords may share a field.
enum Column {
    kColXL,
    kColYL,
    kColZL,
    kColCount,
    kColMarginXL,
    kColMarginYL,
    kColWeight,
    kColNettoWeight,
    kColMaxHeight,
    kColSheetHeight,
    kColRadius,
    kColDiameter,
    kColMaterial,
    kColInfo,
    kColComment,
    kColDrehung,
    kColTurnableX,
    kColTurnableY,
    kColTurnable,
    kColKanteV,
    kColKanteVDicke,
    kColKanteH,
    kColKanteHDicke,
    kColKanteR,
    kColKanteRDicke,
    kColKanteL,
    kColKanteLDicke,
    kColBelagA,
    kColBelagI,
    kColAuftrag,
    kColPrio,
    kColumnCount
};

struct ColumnKeyword {
    const char* word;
    ValueType type;
    Column column;
};

const ColumnKeyword kColumns[] = {
    {"xl", kNumber, kColXL},
    {"L\xE4nge", kNumber, kColXL},
    {"Laenge", kNumber, kColXL},
    {"L\xC3\xA4nge", kNumber, kColXL},
    {"yl", kNumber, kColYL},
    {"Breite", kNumber, kColYL},
    {"zl", kNumber, kColZL},
    {"H\xF6he", kNumber, kColZL},
    {"Hoehe", kNumber, kColZL},
    {"Staerke", kNumber, kColZL},
    {"St\xE4rke", kNumber, kColZL},
    {"Dicke", kNumber, kColZL},
    {"Anzahl", kInt, kColCount},
    {"Count", kInt, kColCount},
    {"randx", kNumber, kColMarginXL},
    {"randxl", kNumber, kColMarginXL},
    {"MarginXL", kNumber, kColMarginXL},
    {"rand", kNumber, kColMarginXL},
    {"Margin", kNumber, kColMarginXL},  // the English form the writer uses for discs
    {"randyl", kNumber, kColMarginYL},
    {"randy", kNumber, kColMarginYL},
    {"MarginYL", kNumber, kColMarginYL},
    {"Gewicht", kNumber, kColWeight},
    {"Weight", kNumber, kColWeight},
    {"NettoGewicht", kNumber, kColNettoWeight},
    {"NetWeight", kNumber, kColNettoWeight},
    {"NettoWeight", kNumber, kColNettoWeight},
    {"Stauraumh\xF6he", kNumber, kColMaxHeight},
    {"Stauraumhoehe", kNumber, kColMaxHeight},
    {"MaxHeight", kNumber, kColMaxHeight},
    {"LoadHeight", kNumber, kColMaxHeight},
    {"Zwischenlage", kNumber, kColSheetHeight},
    {"SheetHeight", kNumber, kColSheetHeight},
    {"radius", kNumber, kColRadius},
    {"r", kNumber, kColRadius},
    {"diameter", kNumber, kColDiameter},
    {"d", kNumber, kColDiameter},
    {"Material", kText, kColMaterial},
    {"Tr\xE4germaterial", kText, kColMaterial},
    {"Information", kText, kColInfo},
    {"Position", kText, kColInfo},
    {"Beschreibung", kText, kColComment},
    {"Bezeichnung", kText, kColComment},
    {"Baugruppe", kText, kColComment},
    {"Comment", kText, kColComment},
    {"Drehung", kYesNo, kColDrehung},
    {"DrehbarX", kYesNo, kColTurnableX},
    {"DrehbarY", kYesNo, kColTurnableY},
    {"Drehbar", kYesNo, kColTurnable},
    {"Turnable", kYesNo, kColTurnable},
    {"Kante_V", kText, kColKanteV},
    {"Kante_V_Dicke", kNumber, kColKanteVDicke},
    {"Kante_H", kText, kColKanteH},
    {"Kante_H_Dicke", kNumber, kColKanteHDicke},
    {"Kante_R", kText, kColKanteR},
    {"Kante_R_Dicke", kNumber, kColKanteRDicke},
    {"Kante_L", kText, kColKanteL},
    {"Kante_L_Dicke", kNumber, kColKanteLDicke},
    {"Belag_A", kText, kColBelagA},
    {"Belag_I", kText, kColBelagI},
    {"Auftrag", kText, kColAuftrag},
    {"Prio", kInt, kColPrio},
};

enum Section { kNoSection, kPanels, kBars, kPallets, kParts };

struct SectionWord {
    const char* word;
    Section section;
};

const SectionWord kSections[] = {
    {"Platten", kPanels},   {"Panels", kPanels},   {"Stangen", kBars}, {"bars", kBars},
    {"Paletten", kPallets}, {"Pallets", kPallets}, {"Teile", kParts},  {"Parts", kParts},
};

// Section words and keywords are compared case-blind after leading blanks.
bool IsWord(const char* cell, const char* word) { return KeywordCompare(cell, word) == 0; }

const SettingKeyword* FindSetting(const char* cell, bool inCustomerBlock) {
    if (inCustomerBlock) {
        for (const SettingKeyword& k : kCustomerSettings)
            if (IsWord(cell, k.word)) return &k;
    }
    for (const SettingKeyword& k : kSettings)
        if (IsWord(cell, k.word)) return &k;
    return nullptr;
}

const ColumnKeyword* FindColumn(const char* cell) {
    for (const ColumnKeyword& k : kColumns)
        if (IsWord(cell, k.word)) return &k;
    return nullptr;
}

Section FindSection(const char* cell) {
    for (const SectionWord& s : kSections)
        if (IsWord(cell, s.word)) return s.section;
    return kNoSection;
}

// Thickness column of an edge name column, or -1.
int EdgeThicknessColumn(Column c) {
    switch (c) {
        case kColKanteV:
            return kColKanteVDicke;
        case kColKanteH:
            return kColKanteHDicke;
        case kColKanteR:
            return kColKanteRDicke;
        case kColKanteL:
            return kColKanteLDicke;
        default:
            return -1;
    }
}

bool IsDiscColumn(Column c) { return c == kColRadius || c == kColDiameter; }

bool SettingsYes(const char* cell) { return std::strchr("1JYjy", cell[0]) != nullptr && cell[0] != '\0'; }
// A table cell is no only for a first character "0", "n" or "N"; an empty
// cell stays yes.
bool TableYes(const char* cell) { return cell[0] != '0' && cell[0] != 'n' && cell[0] != 'N'; }

void CopyTableText(char* field, size_t size, const char* cell) {
    CopyText(field, size, cell);
    TrimEnd(field);
}

// Words the writer puts on lines of their own before the sections: its
// first line, and the headings of the customer, project and settings blocks.
bool IsBlockWord(const char* cell) {
    for (const char* w : {"Kunde", "Customer", "Projekt", "Project", "Einstellungen", "Settings"})
        if (IsWord(cell, w)) return true;
    return false;
}

// A whole number as ParseInt reads it: blanks, a sign, then a digit.
bool HasLeadingInteger(const char* cell) {
    while (*cell == ' ') ++cell;
    if (*cell == '+' || *cell == '-') ++cell;
    return *cell >= '0' && *cell <= '9';
}

// The text before the first blank, when the cell has one.
std::string FirstWord(const char* cell) {
    while (*cell == ' ') ++cell;
    const char* blank = std::strchr(cell, ' ');
    return blank ? std::string(cell, blank) : std::string();
}

// One line the reader leaves out or only partly reads.
struct ReadWarning {
    int line;
    std::string cell;
    VoMessageId reason;
    std::vector<std::string> args;
};

class AsciiReader {
  public:
    AsciiReader(CurProject* project, bool applyMargins, bool partsOnly)
        : project_(project), applyMargins_(applyMargins), partsOnly_(partsOnly) {}

    // Runs over the whole text; 0, or 2 when a part was refused.
    int Read(const std::string& text, bool macRoman) {
        macRoman_ = macRoman;
        if (partsOnly_) {
            section_ = kParts;
            if (UseVerbose) PrintFn("Import PartsOnly\n");
        }
        std::string cell;
        int column = 0;
        for (const char raw : text) {
            unsigned char c = static_cast<unsigned char>(raw);
            if (c == '\t' || c == '\r' || c == '\n') {
                ++column;
                if (!cell.empty() && !Cell(cell.c_str(), &column)) return 2;
                cell.clear();
                if (c != '\t') {
                    if (!LineEnd()) return 2;
                    column = 0;
                }
                continue;
            }
            if (macRoman_ && c > 127) c = MacRomanToLatin1(c);
            if (cell.size() < kMaxCellLen) cell.push_back(static_cast<char>(c));
        }
        // A last line without a line end still counts.
        ++column;
        if (!cell.empty() && !Cell(cell.c_str(), &column)) return 2;
        if (!LineEnd()) return 2;
        if (!partsOnly_) FinishProject();
        return 0;
    }

  private:
    // One non-empty cell; false when a part was refused.
    bool Cell(const char* cell, int* column) {
        // A cell of blanks only (a converted workbook writes its empty cells
        // so) is read as before but never named.
        blankCell_ = cell[std::strspn(cell, " ")] == '\0';
        if (!blankCell_ && ++lineCells_ == 1) firstCell_ = cell;
        if (waiting_) {
            StoreSetting(*waiting_, cell);
            waiting_ = nullptr;
            return true;
        }
        const Section section = FindSection(cell);
        if (section != kNoSection) {
            StartSection(section);
            *column = 0;  // the following cells count from the section word
            return true;
        }
        if (section_ == kNoSection) {
            if (const SettingKeyword* k = FindSetting(cell, inCustomerBlock_)) {
                waiting_ = k;
            } else if (IsWord(cell, "Kunde") || IsWord(cell, "Customer")) {
                inCustomerBlock_ = true;
            } else if (IsWord(cell, "Projekt") || IsWord(cell, "Project")) {
                inCustomerBlock_ = false;
            } else if (!IsBlockWord(cell) && !(line_ == 1 && IsWord(cell, "Pellom"))) {
                const std::string head = FirstWord(cell);
                const bool blankSeparated = !head.empty() && FindSetting(head.c_str(), inCustomerBlock_) != nullptr;
                Warn(cell, blankSeparated ? VoMsgBlankNotTab : VoMsgNotAKeyword);
            }
            return true;
        }
        if (!headerComplete_) {
            HeaderCell(cell, *column);
            return true;
        }
        if (!blankCell_) ++lineDataCells_;
        for (int c = 0; c < kColumnCount; ++c) {
            if (columnOf_[c] == *column) StoreColumn(static_cast<Column>(c), cell);
        }
        return true;
    }

    void StartSection(Section section) {
        if (!partsOnly_) {
            switch (section) {
                case kPallets:
                    project_->OptMode = VO_MODE_PALLET;
                    project_->OptType = VO_OPT_HOMOGEN_RECT;
                    break;
                case kBars:
                    project_->OptMode = VO_MODE_CUT;
                    project_->OptType = VO_OPT_BAR;
                    break;
                case kPanels:
                    project_->OptMode = VO_MODE_CUT;
                    break;
                case kParts:
                    if (optType_ >= 1 && optType_ <= 18) project_->OptType = optType_;
                    break;
                case kNoSection:
                    break;
            }
        }
        section_ = section;
        std::fill(std::begin(columnOf_), std::end(columnOf_), 0);
        for (std::string& w : columnWord_) w.clear();
        headerComplete_ = false;
        discColumn_ = false;
        inCustomerBlock_ = false;
        rowNo_ = 0;
    }

    void HeaderCell(const char* cell, int column) {
        const ColumnKeyword* k = FindColumn(cell);
        if (!k) {
            // A leading number column is the order line's number.
            if (!(column == 1 && (IsWord(cell, "Nr") || IsWord(cell, "No")))) {
                Warn(cell, VoMsgNotAColumn);
                NoteTableFault(cell);
            }
            return;
        }
        int target = k->column;
        // "Dicke" after an edge column on the same line is that edge's thickness.
        if (target == kColZL && IsWord(cell, "Dicke") && lastEdgeOnLine_ >= 0) target = lastEdgeOnLine_;
        const int thickness = EdgeThicknessColumn(k->column);
        if (thickness >= 0) lastEdgeOnLine_ = thickness;
        columnOf_[target] = column;
        columnWord_[target] = cell;
        lineAssignedColumns_ = true;
        if (UseVerbose) PrintFn("set col '%s' [%d]\n", cell, column);
        if (IsDiscColumn(k->column)) {
            discColumn_ = true;
            if (!partsOnly_) project_->OptType = VO_OPT_CIRCLE;
        }
        // A header after stored base parts starts the parts.
        if (section_ != kParts && project_->BasePartCount > 0) {
            section_ = kParts;
            rowNo_ = 0;
        }
    }

    void StoreColumn(Column column, const char* cell) {
        VoPart& p = part_;
        const auto ParseNumber = [&](const char* text) { return Number(text, columnWord_[column]); };
        switch (column) {
            case kColXL:
                p.XL = ParseNumber(cell);
                break;
            case kColYL:
                p.YL = ParseNumber(cell);
                break;
            case kColZL:
                p.ZL = ParseNumber(cell);
                break;
            case kColCount:
                p.Count = ParseInt(cell);
                countCell_ = cell;
                break;
            case kColMarginXL:
                p.MarginXL = ParseNumber(cell);
                break;
            case kColMarginYL:
                p.MarginYL = ParseNumber(cell);
                break;
            case kColWeight:
                p.Weight = ParseNumber(cell);
                break;
            case kColNettoWeight:
                p.NettoWeight = ParseNumber(cell);
                break;
            case kColMaxHeight:
                p.MaxHeight = ParseNumber(cell);
                break;
            case kColSheetHeight:
                p.SheetHeight = ParseNumber(cell);
                break;
            case kColRadius:
                p.XL = 2 * ParseNumber(cell);
                break;
            case kColDiameter:
                p.XL = ParseNumber(cell);
                break;
            case kColMaterial:
                CopyTableText(p.Material, sizeof p.Material, cell);
                break;
            case kColInfo:
                CopyTableText(p.Info, sizeof p.Info, cell);
                break;
            case kColComment:
                CopyTableText(p.Comment, sizeof p.Comment, cell);
                break;
            case kColDrehung:
            case kColTurnable:
                p.Turnable = TableYes(cell);
                turnCellSeen_[0] = true;
                break;
            case kColTurnableX:
                p.TurnableX = TableYes(cell);
                turnCellSeen_[1] = true;
                break;
            case kColTurnableY:
                p.TurnableY = TableYes(cell);
                turnCellSeen_[2] = true;
                break;
            case kColKanteV:
                CopyTableText(p.Kante_V.Name, sizeof p.Kante_V.Name, cell);
                break;
            case kColKanteVDicke:
                p.Kante_V.Thickness = ParseNumber(cell);
                break;
            case kColKanteH:
                CopyTableText(p.Kante_H.Name, sizeof p.Kante_H.Name, cell);
                break;
            case kColKanteHDicke:
                p.Kante_H.Thickness = ParseNumber(cell);
                break;
            case kColKanteR:
                CopyTableText(p.Kante_R.Name, sizeof p.Kante_R.Name, cell);
                break;
            case kColKanteRDicke:
                p.Kante_R.Thickness = ParseNumber(cell);
                break;
            case kColKanteL:
                CopyTableText(p.Kante_L.Name, sizeof p.Kante_L.Name, cell);
                break;
            case kColKanteLDicke:
                p.Kante_L.Thickness = ParseNumber(cell);
                break;
            case kColBelagA:
                CopyTableText(p.Belag_A, sizeof p.Belag_A, cell);
                break;
            case kColBelagI:
                CopyTableText(p.Belag_I, sizeof p.Belag_I, cell);
                break;
            case kColAuftrag:
                CopyTableText(p.Auftrag, sizeof p.Auftrag, cell);
                break;
            case kColPrio:
                p.Prio = ParseInt(cell);
                break;
            case kColumnCount:
                break;
        }
    }

    void StoreSetting(const SettingKeyword& k, const char* cell) {
        VoSettings& s = project_->Settings;
        VoLabelSettings& l = project_->LabelSettings;
        const double number = k.type == kNumber ? Number(cell, k.word) : 0.0;
        const int integer = k.type == kInt ? ParseInt(cell) : 0;
        if (k.type == kInt && !HasLeadingInteger(cell)) Warn(cell, VoMsgNotAWholeNumber, {k.word});
        switch (k.target) {
            case kSawWidth:
                s.SawLimits.SawWidth = number;
                break;
            case kRestRangeXL:
                s.RestRangeXL = number;
                break;
            case kRestRangeYL:
                s.RestRangeYL = number;
                break;
            case kProjectName:
                VO_COPY(project_->ProjectName, cell);
                break;
            case kProjectID:
                VO_COPY(project_->ProjectID, cell);
                break;
            case kPartMarginXL:
                s.PartMarginXL = number;
                break;
            case kPartMarginYL:
                s.PartMarginYL = number;
                break;
            case kBasePartMarginXL:
                s.BasePartMarginXL = number;
                break;
            case kBasePartMarginYL:
                s.BasePartMarginYL = number;
                break;
            case kSawMaxCutXL:
                s.SawLimits.SawMaxCutXL = number;
                break;
            case kSawMaxCutYL:
                s.SawLimits.SawMaxCutYL = number;
                break;
            case kVerticalSaw:
                s.IsVerticalPanelSaw = SettingsYes(cell) ? 1 : 0;
                break;
            case kInfo:
                VO_COPY(project_->Info, cell);
                break;
            case kComment:
                VO_COPY(project_->Comment, cell);
                break;
            case kEmail:
                StoreMailAddress(project_->Customer.Email, sizeof project_->Customer.Email, cell);
                break;
            case kLanguage:
                language_ = cell;
                break;
            case kOptMode:
                optMode_ = integer;
                break;
            case kOptType:
                optType_ = integer;
                break;
            case kOutputDir:
                if (std::strlen(cell) >= VO_TEXT_LEN) {
                    PrintFn("OutputDir too long (at most %d characters), ignored: %s\n", VO_TEXT_LEN - 1, cell);
                } else {
                    outputDir_ = cell;
                }
                break;
            case kMaxCutDepth:
                s.MaxCutDepth = integer;
                break;
            case kFilterMinLayoutUsage:
                s.FilterMinLayoutUsage = number;
                break;
            case kFilterMinVolumeUsage:
                s.FilterMinVolumeUsage = number;
                break;
            case kTimeLimit:
                s.TimeLimit = number;
                break;
            case kMaxLoops:
                s.MaxLoops = integer;
                break;
            case kAutoMode:
                autoMode_ = integer;
                break;
            case kRotationStepAngle:
                s.RotationStepAngle = number;
                break;
            case kPaper:
                paper_ = integer;
                break;
            case kLabelMarginX:
                l.LabelMarginX = number;
                break;
            case kLabelMarginY:
                l.LabelMarginY = number;
                break;
            case kLabelCountX:
                l.LabelCountX = integer;
                break;
            case kLabelCountY:
                l.LabelCountY = integer;
                break;
            case kLabelLength:
                l.LabelLength = number;
                break;
            case kLabelWidth:
                l.LabelWidth = number;
                break;
            case kLabelPageLength:
                l.LabelPageLength = number;
                break;
            case kLabelPageWidth:
                l.LabelPageWidth = number;
                break;
            case kLabelName:
                VO_COPY(l.LabelName, cell);
                break;
            case kXlsImportFile:
                macRoman_ = false;  // a workbook's text is not MacRoman
                // Its rows are named by the workbook and their row there;
                // its numbers read as they always have.
                workbook_ = cell;
                break;
            case kCustomerName:
                VO_COPY(project_->Customer.LastName, cell);
                break;
            case kCustomerID:
                VO_COPY(project_->Customer.ID, cell);
                break;
        }
    }

    // False when a part was refused.
    bool LineEnd() {
        blankCell_ = false;
        if (waiting_) Warn(waiting_->word, VoMsgNoValue);
        waiting_ = nullptr;  // a keyword without a value on its line is dropped
        const bool dataLine = lineDataCells_ > 0 && !lineAssignedColumns_;
        if (lineAssignedColumns_) headerComplete_ = true;
        lineAssignedColumns_ = false;
        lastEdgeOnLine_ = -1;
        VoPart& p = part_;
        bool stored = true;
        // An empty cell of a turn column is yes, like any cell but a no.
        if (!turnCellSeen_[0] && (columnOf_[kColTurnable] != 0 || columnOf_[kColDrehung] != 0)) p.Turnable = 1;
        if (!turnCellSeen_[1] && columnOf_[kColTurnableX] != 0) p.TurnableX = 1;
        if (!turnCellSeen_[2] && columnOf_[kColTurnableY] != 0) p.TurnableY = 1;
        turnCellSeen_[0] = turnCellSeen_[1] = turnCellSeen_[2] = false;
        if ((p.XL > 0 || p.YL > 0) && p.Count < 0) {
            // Never read as unlimited: the row is left out.
            WarnRow(countCell_, VoMsgNegativeCount, {std::to_string(p.Count)});
        } else if (p.XL > 0 || p.YL > 0) {
            if (rowNo_ >= VO_MAX_SECTION_ROWS) {
                PrintFn("Line %d: more than %d rows in one section: project refused\n", line_, VO_MAX_SECTION_ROWS);
                part_ = VoPart{};
                return false;
            }
            if (section_ == kParts && project_->OptMode == VO_MODE_CUT && p.Count == 0)
                WarnRow(countCell_.empty() ? "0" : countCell_, VoMsgZeroCountPart);
            // The entry's number is its row in the section, from 1: the
            // order line the shop sees in every output.
            p.No = ++rowNo_;
            TrimEnd(p.Material);
            TrimStart(p.Material);
            if (p.MarginXL != 0 || p.MarginYL != 0) project_->Settings.MarginsGiven = 1;
            if (section_ == kParts) {
                if (discColumn_) p.Kind = VO_KIND_DISC;
                const unsigned before = project_->PartCount;
                stored = AddPart(project_, &p, applyMargins_);
                if (project_->PartCount > before) partLines_.push_back({before, line_, countCell_});
            } else {
                AddBasePart(project_, &p, applyMargins_);
            }
        } else if (dataLine) {
            WarnRow(firstCell_, VoMsgRowNoSize);
        }
        part_ = VoPart{};
        EndWarningLine();
        return stored;
    }

    // The value of a number cell; a cell without digits, and one whose
    // separator may be meant for thousands, are named.
    double Number(const char* cell, const std::string& keyword) {
        VoNumberRead read;
        const double value = ParseNumberRead(cell, workbook_.empty(), &read);
        if (!read.digits) {
            Warn(cell, VoMsgNotANumber, {keyword});
        } else if (read.ambiguous && workbook_.empty()) {
            std::string whole;
            for (const char* c = cell; *c; ++c)
                if (*c != '.' && *c != ',') whole += *c;
            char asRead[40], asThousands[40];
            FormatNumberG(asRead, sizeof asRead, value);
            FormatNumberG(asThousands, sizeof asThousands, ParseNumberRead(whole.c_str(), true, nullptr));
            Warn(cell, VoMsgAmbiguousNumber, {asRead, asThousands});
        }
        return value;
    }

    // The first warning of a line stands; a row left out replaces it.
    void Warn(const std::string& cell, VoMessageId reason, std::vector<std::string> args = {}) {
        if (blankCell_) return;
        if (!lineWarning_) lineWarning_ = ReadWarning{line_, cell, reason, std::move(args)};
    }
    void WarnRow(const std::string& cell, VoMessageId reason, std::vector<std::string> args = {}) {
        lineWarning_ = ReadWarning{line_, cell, reason, std::move(args)};
        NoteTableFault(cell);
    }
    // The first row or header cell at fault of the stock and of the parts.
    void NoteTableFault(const std::string& cell) {
        Fault& f = section_ == kParts ? partsFault_ : stockFault_;
        if (f.line == 0) f = Fault{line_, cell};
    }

    void EndWarningLine() {
        if (lineWarning_) {
            // A word alone on its line before the sections may be a misspelt section word.
            if (lineWarning_->reason == VoMsgNotAKeyword && lineCells_ == 1 && loneWord_.line == 0)
                loneWord_ = Fault{line_, lineWarning_->cell};
            warnings_.push_back(std::move(*lineWarning_));
            lineWarning_.reset();
        }
        ++line_;
        lineCells_ = lineDataCells_ = 0;
        firstCell_.clear();
        countCell_.clear();
    }

  public:
    // Prints the warnings (in the language the file chose) and notes where
    // the stock and the parts went wrong; with noTab one message stands for all.
    void Report(const char* path, bool noTab) {
        const CurProject* p = project_;
        // Boxes of count 0 among several box types are loaded nowhere.
        if (p->OptMode == VO_MODE_PALLET && p->PartCount > 1) {
            for (const PartLine& pl : partLines_)
                if (pl.index < p->PartCount && p->Parts[pl.index].Count == 0)
                    warnings_.push_back(
                        {pl.line, pl.countCell.empty() ? "0" : pl.countCell, VoMsgZeroCountMixedBox, {}});
            std::stable_sort(warnings_.begin(), warnings_.end(),
                             [](const ReadWarning& a, const ReadWarning& b) { return a.line < b.line; });
        }
        ReaderFaults.File = p->FileName;
        ReaderFaults.Stock = Where(stockFault_);
        ReaderFaults.Parts = Where(partsFault_);
        ReaderFaults.LoneWord = Where(loneWord_);
        if (noTab) {
            PrintFn("%s\n", LocalMessage(VoMsgNoTab, {path}).c_str());
            return;
        }
        for (const ReadWarning& w : warnings_) {
            std::vector<std::string> args = w.args;
            std::string why;
            switch (args.size()) {
                case 0:
                    why = LocalMessage(w.reason, {});
                    break;
                case 1:
                    why = LocalMessage(w.reason, {args[0]});
                    break;
                default:
                    why = LocalMessage(w.reason, {args[0], args[1]});
                    break;
            }
            const std::string cell = EscapeControls(w.cell.c_str());
            if (!workbook_.empty() && w.line > 1)
                PrintFn("%s\n",
                        LocalMessage(VoMsgWarningRow, {workbook_, std::to_string(w.line - 1), cell, why}).c_str());
            else
                PrintFn("%s\n", LocalMessage(VoMsgWarningLine, {path, std::to_string(w.line), cell, why}).c_str());
        }
    }

  private:
    struct Fault {
        int line = 0;
        std::string cell;
    };
    struct PartLine {
        unsigned index;
        int line;
        std::string countCell;
    };

    std::string Where(const Fault& f) const {
        if (f.line == 0) return std::string();
        const std::string cell = EscapeControls(f.cell.c_str());
        if (!workbook_.empty() && f.line > 1) return LocalMessage(VoMsgAtRow, {std::to_string(f.line - 1), cell});
        return LocalMessage(VoMsgAtLine, {std::to_string(f.line), cell});
    }

    void FinishProject() {
        CurProject* p = project_;
        VoSettings& s = p->Settings;
        Language = PlatformCaseCompare(language_.c_str(), "en") == 0 ? 2 : 1;
        if (s.BasePartMarginXL > 0 || s.PartMarginXL > 0 || s.BasePartMarginYL > 0 || s.PartMarginYL > 0) {
            s.MarginsGiven = 1;
            for (unsigned i = 0; i < p->BasePartCount; ++i) {
                p->BaseParts[i].MarginXL = s.BasePartMarginXL;
                p->BaseParts[i].MarginYL = s.BasePartMarginYL;
            }
            for (unsigned i = 0; i < p->PartCount; ++i) {
                p->Parts[i].MarginXL = s.PartMarginXL;
                p->Parts[i].MarginYL = s.PartMarginYL;
            }
            s.BasePartMarginXL = s.BasePartMarginYL = s.PartMarginXL = s.PartMarginYL = 0;
        }
        if (optMode_ == 1 || optMode_ == 2) p->OptMode = optMode_;
        if (optType_ >= 1 && optType_ <= 18) p->OptType = optType_;
        if (!outputDir_.empty()) VO_COPY(p->OutputDir, outputDir_.c_str());
        if (p->OptMode == VO_MODE_PALLET && p->OptType == 0) p->OptType = VO_OPT_HOMOGEN_RECT;
        if (paper_ >= 0 && paper_ <= 3) p->Paper = paper_;
        s.AutoMode = autoMode_ == 1 ? 1 : 0;
        s.FillMode = 0;
        if (s.RestRangeYL > 0 || s.RestRangeXL > 0) s.RestRangesGiven = 1;
    }

    CurProject* project_;
    bool applyMargins_;
    bool partsOnly_;
    bool macRoman_ = false;
    Section section_ = kNoSection;
    const SettingKeyword* waiting_ = nullptr;
    bool inCustomerBlock_ = false;
    int columnOf_[kColumnCount] = {};
    std::string columnWord_[kColumnCount];  // the header cell of each column
    bool headerComplete_ = false;
    bool lineAssignedColumns_ = false;
    int lastEdgeOnLine_ = -1;
    bool discColumn_ = false;
    int rowNo_ = 0;              // data rows of the current section so far
    bool turnCellSeen_[3] = {};  // Turnable, TurnableX, TurnableY cells of this row
    VoPart part_{};
    // What the warnings need: the line (from 1), its cells so far, and what
    // was found at fault.
    int line_ = 1;
    int lineCells_ = 0;  // cells of the line that are not blank
    bool blankCell_ = false;
    int lineDataCells_ = 0;
    std::string firstCell_;
    std::string countCell_;
    std::optional<ReadWarning> lineWarning_;
    std::vector<ReadWarning> warnings_;
    std::vector<PartLine> partLines_;
    Fault stockFault_, partsFault_, loneWord_;
    std::string workbook_;  // the workbook a converted file came from
    // Values applied at the end of the file.
    std::string language_;
    std::string outputDir_;
    int optMode_ = 0;
    int optType_ = 0;
    int autoMode_ = 0;
    int paper_ = -1;
};

long CountMacRomanBytes(const std::string& text) {
    long count = 0;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 127 && u <= 159) ++count;
    }
    return count;
}

}  // namespace

int ImportAscii(CurProject* project, const char* path, bool applyMargins, bool partsOnly) {
    if (!project || !path) return 1;
    if (std::strlen(path) >= VO_TEXT_LEN) {
        PrintFn("Path too long (at most %d characters): %s\n", VO_TEXT_LEN - 1, path);
        return 1;
    }
    std::string text, why;
    if (!ReadWholeFile(path, &text, &why)) {
        PrintFn("%s: %s\n", path, why.c_str());
        return 1;
    }
    return ImportAsciiText(project, path, std::move(text), applyMargins, partsOnly);
}

int ImportAsciiText(CurProject* project, const char* path, std::string text, bool applyMargins, bool partsOnly) {
    if (!project || !path || std::strlen(path) >= VO_TEXT_LEN) return 1;
    ReaderFaults = VoReaderFaults{};
    // A file in UTF-8 is converted to the internal ISO-8859-1; only other
    // files are looked at for MacRoman bytes.
    bool macRoman = false;
    if (!ConvertUtf8ToLatin1IfNeeded(text) && CountMacRomanBytes(text) > 1) {
        PrintFn("MacRoman detected !\n");
        macRoman = true;
    }
    VO_COPY(project->FileName, path);
    if (!partsOnly) {
        project->OptMode = VO_MODE_CUT;
        project->OptType = VO_OPT_BEST;
    }
    // "\r\n" ends one line, so the warnings count lines as an editor does.
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) text[kept++] = text[i];
    text.resize(kept);
    AsciiReader reader(project, applyMargins, partsOnly);
    const int result = reader.Read(text, macRoman);
    // A file without any tab holds no columns at all: one message for it.
    const bool noTab = text.find('\t') == std::string::npos && text.find_first_not_of(" \r\n") != std::string::npos;
    reader.Report(path, noTab);
    return result;
}

bool ImportAsciiFile(CurProject* project, const char* path) {
    if (ImportAscii(project, path, true, AutoAdd) != 0) {
        PrintFn("VoOpt ascii import error file %s\n", path ? path : "");
        return false;
    }
    if (AutoAdd) {
        if (project->OptMode == 0) {
            project->OptMode = VO_MODE_CUT;
            project->OptType = VO_OPT_BEST;
        }
        if (AutoAddBaseParts(project, true, false)) PrintFn("auto add: added baseparts !\n");
    }
    return true;
}

bool FindNextOrder(const char* dir, const std::set<std::string>* skipNames, std::string* orderPath) {
    if (!dir) return false;
    std::vector<std::string> listed, names;
    if (!PlatformListDirectory(dir, &listed)) return false;
    for (const std::string& name : listed) {
        const char* dot = ExtensionDot(name.c_str());
        if (!dot || !std::strstr(dot, "opt")) continue;
        if (skipNames && skipNames->count(name)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string whole = std::string(dir) + VO_PATH_SEP + name;
        if (PlatformIsDirectory(whole.c_str())) continue;
        if (orderPath) *orderPath = whole;
        return true;
    }
    return false;
}

bool ImportFromDir(CurProject* project, const char* dir, int* importResult, const std::set<std::string>* skipNames,
                   std::string* orderPath) {
    if (!project || !dir) return false;
    std::string whole;
    if (!FindNextOrder(dir, skipNames, &whole)) return false;
    if (orderPath) *orderPath = whole;
    if (whole.size() >= VO_TEXT_LEN) {
        // Read under a cut name it would be another file; the caller sets
        // it aside by its whole path.
        if (importResult) *importResult = VO_IMPORT_PATH_TOO_LONG;
        return true;
    }
    const int result = ImportAscii(project, whole.c_str(), true, false);
    VO_COPY(project->FileName, whole.c_str());
    if (importResult) *importResult = result;
    return true;
}

namespace {

// The number after the highest of a list: an added entry takes its own line.
int NextNumber(const VoPart* entries, unsigned count) {
    int highest = 0;
    for (unsigned i = 0; i < count; ++i) highest = std::max(highest, EntryNumber(entries, count, i));
    return highest + 1;
}

}  // namespace

bool AutoAddBaseParts(CurProject* project, bool fromParts, bool fromBaseParts) {
    if (!project || project->OptMode != VO_MODE_CUT) return false;
    if (IsCircleCutting(project->OptType)) return false;
    bool added = false;
    if (fromParts) {
        for (unsigned i = 0; i < project->PartCount; ++i) {
            const VoPart part = project->Parts[i];  // a copy: the arrays may move
            if (part.XL == 0 && part.YL == 0 && part.ZL == 0 && part.Count == 0) continue;
            bool found = false;
            for (unsigned b = 0; b < project->BasePartCount && !found; ++b) {
                const VoPart& base = project->BaseParts[b];
                found = std::strcmp(base.Material, part.Material) == 0 && base.ZL == part.ZL;
            }
            if (found) continue;
            VoPart base = part;
            const bool bars = project->OptType == VO_OPT_BAR;
            base.XL = bars ? 6000 : 5440;
            base.YL = bars ? 0 : 2048;
            base.Count = VO_UNLIMITED_COUNT;
            base.MarginXL = base.MarginYL = 0;
            base.AppliedMarginXL = base.AppliedMarginYL = 0;
            base.Info[0] = base.Comment[0] = '\0';
            base.No = NextNumber(project->BaseParts, project->BasePartCount);
            AddBasePart(project, &base, false);
            added = true;
        }
    }
    if (fromBaseParts) {
        for (unsigned b = 0; b < project->BasePartCount; ++b) {
            const VoPart base = project->BaseParts[b];
            if (base.XL == 0 && base.YL == 0 && base.ZL == 0 && base.Count == 0) continue;
            bool found = false;
            for (unsigned i = 0; i < project->PartCount && !found; ++i) {
                const VoPart& part = project->Parts[i];
                found = std::strcmp(base.Material, part.Material) == 0 && base.ZL == part.ZL;
            }
            if (found) continue;
            VoPart part = base;
            part.XL = part.YL = 0;
            part.Count = part.RemainingCount = part.Required = 0;
            part.AppliedMarginXL = part.AppliedMarginYL = 0;
            part.Kind = VO_KIND_PART;
            part.No = NextNumber(project->Parts, project->PartCount);
            VO_DYNAMIC_ARRAY_CHECK_SIZE(project->Parts, project->PartCount, project->PartSize, VoPart, 1);
            part.SortIndex = static_cast<int>(project->PartCount) - 1;
            project->Parts[project->PartCount++] = part;
            added = true;
        }
    }
    return added;
}
