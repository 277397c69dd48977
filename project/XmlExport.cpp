// XML solution file: the project header, the customer, the input lists and
// settings and, unless only a summary is asked for, the solution records.
// Every attribute is written as name='value' followed by one blank; list
// entries are indented by one tab.
#include "project/XmlExport.h"

#include <cmath>
#include <cstring>

#include "project/NumberFormat.h"
#include "project/PalletLayers.h"
#include "project/RunState.h"
#include "project/StatusText.h"

namespace {

// Start tag without its closing bracket: "<Name ".
void OpenTag(FILE* f, const char* name, bool inList) { std::fprintf(f, "%s<%s ", inList ? "\t" : "", name); }
void CloseStart(FILE* f) { std::fputs(">\n", f); }
void CloseEmpty(FILE* f) { std::fputs("/>\n", f); }
void EndTag(FILE* f, const char* name) { std::fprintf(f, "</%s>\n", name); }

void AttrInt(FILE* f, const char* name, int value) { std::fprintf(f, "%s='%d' ", name, value); }

void AttrDouble(FILE* f, const char* name, double value) {
    char text[40];
    FormatNumberG(text, sizeof text, value);
    std::fprintf(f, "%s='%s' ", name, text);
}

void AttrDoubleIfPositive(FILE* f, const char* name, double value) {
    if (value > 0) AttrDouble(f, name, value);
}

// Text attribute, escaped so the file stays well-formed whatever the text
// holds; control bytes other than tab, line feed and carriage return are
// not allowed in XML and are left out.
void AttrText(FILE* f, const char* name, const char* text) {
    std::fprintf(f, "%s='", name);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        switch (*p) {
            case '&':
                std::fputs("&amp;", f);
                break;
            case '<':
                std::fputs("&lt;", f);
                break;
            case '>':
                std::fputs("&gt;", f);
                break;
            case '\'':
                std::fputs("&apos;", f);
                break;
            case '"':
                std::fputs("&quot;", f);
                break;
            default:
                if (*p >= 0x20 || *p == '\t' || *p == '\n' || *p == '\r') std::fputc(*p, f);
                break;
        }
    }
    std::fputs("' ", f);
}

// Fixed text fields: written only when set; the bound keeps a field without
// terminator from being read past its end.
template <size_t N>
void AttrTextIfSet(FILE* f, const char* name, const char (&field)[N]) {
    if (field[0] == 0) return;
    char text[N + 1];
    std::memcpy(text, field, N);
    text[N] = 0;
    AttrText(f, name, text);
}

// Yes/no flags kept in the first byte of an int field.
bool FlagByte(const int& field) { return *reinterpret_cast<const unsigned char*>(&field) != 0; }
int FirstByte(const int& field) { return *reinterpret_cast<const unsigned char*>(&field); }

const VoPart* PartAt(const CurProject* p, int index) {
    return index >= 0 && static_cast<unsigned>(index) < p->PartCount ? &p->Parts[index] : nullptr;
}
const VoPart* BasePartAt(const CurProject* p, int index) {
    return index >= 0 && static_cast<unsigned>(index) < p->BasePartCount ? &p->BaseParts[index] : nullptr;
}

// Entries [first, first + count) of an array of size total, cut to the
// array so a damaged solution record never reads outside it.
struct Range {
    unsigned begin, end;
};
Range ClipRange(int first, int count, unsigned total) {
    if (first < 0 || count <= 0 || static_cast<unsigned>(first) >= total) return {0, 0};
    unsigned end = static_cast<unsigned>(first) + static_cast<unsigned>(count);
    if (end > total || end < static_cast<unsigned>(first)) end = total;
    return {static_cast<unsigned>(first), end};
}

int WriteXmlSettings(const CurProject* project, FILE* f, const VoSettings* s) {
    if (s == nullptr || f == nullptr) return 0;
    OpenTag(f, "Settings", false);
    AttrDouble(f, "TimeLimit", s->TimeLimit);
    AttrDoubleIfPositive(f, "BasePartMarginXL", s->BasePartMarginXL);
    AttrDoubleIfPositive(f, "BasePartMarginYL", s->BasePartMarginYL);
    AttrDoubleIfPositive(f, "PartMarginXL", s->PartMarginXL);
    AttrDoubleIfPositive(f, "PartMarginYL", s->PartMarginYL);
    AttrDoubleIfPositive(f, "FilterMinLayoutUsage", s->FilterMinLayoutUsage);
    AttrDoubleIfPositive(f, "FilterMinVolumeUsage", s->FilterMinVolumeUsage);
    if (project->OptMode == VO_MODE_CUT) {
        if (FlagByte(s->UseOverproduction)) AttrInt(f, "UseOverproduction", 1);
        if (FlagByte(s->UnlimitedOverproduction)) AttrInt(f, "UnlimitedOverproduction", 1);
        AttrDoubleIfPositive(f, "MaxOverproductionPercent", s->MaxOverproductionPercent);
        if (s->Multiple > 0) AttrInt(f, "Multiple", s->Multiple);
        if (s->MinPanel > 0) AttrInt(f, "MinPanel", s->MinPanel);
        if (s->MaxPanel > 0) AttrInt(f, "MaxPanel", s->MaxPanel);
        AttrDoubleIfPositive(f, "MaxStripeXL", s->MaxStripeXL);
        AttrDoubleIfPositive(f, "MaxStripeYL", s->MaxStripeYL);
        if (s->MaxCutDepth > 0) AttrInt(f, "MaxCutDepth", s->MaxCutDepth);
        if (s->RestRangesGiven) {
            AttrDouble(f, "RestRangeXL", s->RestRangeXL);
            AttrDouble(f, "RestRangeYL", s->RestRangeYL);
        }
        if (s->FirstCutDirectionAngle != 0)
            AttrDouble(f, "FirstCutDirectionAngle", s->FirstCutDirectionAngle == 1 ? 0 : 90);
        AttrDoubleIfPositive(f, "SawMaxCutXL", s->SawLimits.SawMaxCutXL);
        AttrDoubleIfPositive(f, "SawMaxCutYL", s->SawLimits.SawMaxCutYL);
        AttrDoubleIfPositive(f, "SawMinCutXL", s->SawLimits.SawMinCutXL);
        AttrDoubleIfPositive(f, "SawMinCutYL", s->SawLimits.SawMinCutYL);
        AttrDoubleIfPositive(f, project->OptType == VO_OPT_NO_MERGE ? "Distance" : "SawWidth", s->SawLimits.SawWidth);
        if (FlagByte(s->IsVerticalPanelSaw)) AttrInt(f, "IsVerticalPanelSaw", 1);
        if (s->FillMode != 0) AttrInt(f, "FillMode", s->FillMode);
        if (FlagByte(s->AutoMode)) AttrInt(f, "AutoMode", FirstByte(s->AutoMode));
        AttrDoubleIfPositive(f, "RotationStepAngle", s->RotationStepAngle);
    }
    CloseEmpty(f);
    return 1;
}

int WriteXmlPart(const CurProject* project, FILE* f, const VoPart* part, bool basePart) {
    if (part == nullptr || f == nullptr) return 0;
    bool pallet = project->OptMode == VO_MODE_PALLET;
    OpenTag(f, !basePart ? "Part" : pallet ? "Pallet" : "Panel", true);
    AttrInt(f, "No", part->No);
    if (part->ID > 0) AttrInt(f, "ID", part->ID);
    AttrInt(f, "Count", part->Count);
    AttrDouble(f, "XL", part->XL);
    AttrDouble(f, "YL", part->YL);
    AttrDouble(f, "ZL", part->ZL);
    AttrDoubleIfPositive(f, "MarginXL", part->MarginXL);
    AttrDoubleIfPositive(f, "MarginYL", part->MarginYL);
    if (!basePart && IsCircleCutting(project->OptType)) AttrDouble(f, "Margin", part->MarginXL);
    AttrDoubleIfPositive(f, "Weight", part->Weight);
    AttrDoubleIfPositive(f, "NetWeight", part->NettoWeight);
    if (basePart && pallet) {
        AttrDouble(f, "MaxHeight", part->MaxHeight);
        AttrDouble(f, "SheetHeight", part->SheetHeight);
    }
    AttrTextIfSet(f, "Material", part->Material);
    if (!basePart) AttrInt(f, "Turnable", part->Turnable);
    AttrTextIfSet(f, "Info", part->Info);
    AttrTextIfSet(f, "Comment", part->Comment);
    AttrInt(f, "Required", part->Required);
    if (part->Prio >= 0) AttrInt(f, "Prio", part->Prio);
    CloseEmpty(f);
    return 1;
}

int WriteXmlSolutionPallet(const CurProject* project, FILE* f, unsigned index) {
    if (project == nullptr || f == nullptr || index >= project->SolutionPalletCount) return 0;
    const VoSolutionPallet& pal = project->SolutionPallets[index];
    const VoPart* base = BasePartAt(project, pal.BasePartNo);
    OpenTag(f, "SolutionPallet", true);
    AttrInt(f, "No", pal.No);
    AttrInt(f, "BasePartNo", base ? base->No : -1);
    AttrInt(f, "ID", base ? base->ID : 0);
    AttrInt(f, "Count", pal.Count);
    AttrDouble(f, "VolumeUsage", pal.VolumeUsage);
    AttrDouble(f, "VolumePartArea", pal.VolumePartArea);
    AttrDouble(f, "Weight", pal.Weight);
    AttrDouble(f, "NettoWeight", pal.NettoWeight);
    AttrInt(f, "LayoutNo", pal.LayoutNo);
    AttrInt(f, "LayoutCount", pal.LayoutCount);
    CloseEmpty(f);
    return 1;
}

// A load of one box type with OptType 14 or 15 that was not stacked in
// layers: its boxes carry their own heights.
bool IsThreeDimensionalLoad(const CurProject* p) {
    return p->OptMode == VO_MODE_PALLET && (p->OptType == VO_OPT_3D_FAST || p->OptType == VO_OPT_3D_EXACT) &&
           p->PartCount <= 1;
}

// The height above the deck at which the first stacking of a pallet's
// layout begins: the layouts of its pallet below it, each stacked as often
// as it is used, with a sheet on every stacking (the pallet's first layout,
// and a layout of no pallet, begin at 0).
double LayerBase(const CurProject* p, unsigned index) {
    for (unsigned i = 0; i < p->SolutionPalletCount; i++) {
        const VoSolutionPallet& pal = p->SolutionPallets[i];
        Range r = ClipRange(pal.LayoutNo, pal.LayoutCount, p->SolutionLayoutCount);
        if (index < r.begin || index >= r.end) continue;
        const VoPart* base = BasePartAt(p, pal.BasePartNo);
        const double sheet = base && std::isfinite(base->SheetHeight) && base->SheetHeight > 0 ? base->SheetHeight : 0;
        double z = 0;
        for (unsigned l = r.begin; l < index; l++) {
            const VoSolutionLayout& lay = p->SolutionLayouts[l];
            z += (lay.LayerHeight + sheet) * (lay.LayoutCount > 0 ? lay.LayoutCount : 0);
        }
        return z;
    }
    return 0;
}

int WriteXmlSolutionLayout(const CurProject* project, FILE* f, unsigned index) {
    if (project == nullptr || f == nullptr || index >= project->SolutionLayoutCount) return 0;
    const VoSolutionLayout& lay = project->SolutionLayouts[index];
    const VoPart* base = BasePartAt(project, lay.BasePartNo);
    OpenTag(f, "SolutionLayout", true);
    AttrInt(f, "No", lay.No);
    AttrInt(f, "BasePartNo", base ? base->No : -1);
    if (base && base->ID > 0) AttrInt(f, "ID", base->ID);
    AttrInt(f, "LayoutCount", lay.LayoutCount);
    AttrInt(f, "PartNo", lay.PartNo);
    AttrInt(f, "PartCount", lay.PartCount);
    AttrDouble(f, "Usage", lay.Usage);
    AttrDouble(f, "BasePartArea", lay.BasePartArea);
    AttrDouble(f, "PartArea", lay.PartArea);
    if (project->OptMode == VO_MODE_PALLET) {
        AttrDouble(f, "LayerHeight", lay.LayerHeight);
        AttrDouble(f, "Z", LayerBase(project, index));
    }
    if (LayerLeftUnstable(project, index)) AttrInt(f, "Stable", 0);  // does not stand on the layer below
    if (project->OptMode == VO_MODE_CUT && lay.CutCount > 0) {
        AttrInt(f, "CutNo", lay.CutNo);
        AttrInt(f, "CutCount", lay.CutCount);
        AttrDouble(f, "RestArea", lay.RestArea);
        AttrDouble(f, "OffCutArea", lay.OffCutArea);
        AttrDoubleIfPositive(f, "CutLength", lay.CutLength);
        AttrDoubleIfPositive(f, "HorCutLength", lay.HorCutLength);
        AttrDoubleIfPositive(f, "VertCutLength", lay.VertCutLength);
    }
    CloseEmpty(f);
    return 1;
}

int WriteXmlSolutionPart(const CurProject* project, FILE* f, unsigned index) {
    if (project == nullptr || f == nullptr || index >= project->SolutionPartCount) return 0;
    const VoSolutionPart& sp = project->SolutionParts[index];
    OpenTag(f, "SolutionPart", true);
    AttrInt(f, "No", static_cast<int>(index));
    AttrInt(f, "LayoutNo", sp.LayoutNo);
    if (const VoPart* part = PartAt(project, sp.PartIndex)) {
        AttrInt(f, "PartNo", part->No);
        if (part->ID > 0) AttrInt(f, "ID", part->ID);
    }
    AttrDouble(f, "X", sp.X);
    AttrDouble(f, "Y", sp.Y);
    AttrDouble(f, "XL", sp.XL);
    AttrDouble(f, "YL", sp.YL);
    if (IsThreeDimensionalLoad(project)) {
        // Heights above the deck of the pallet the box's layout lies on.
        const VoSolutionLayout* lay =
            sp.LayoutNo >= 0 && static_cast<unsigned>(sp.LayoutNo) < project->SolutionLayoutCount
                ? &project->SolutionLayouts[sp.LayoutNo]
                : nullptr;
        const VoPart* base = lay ? BasePartAt(project, lay->BasePartNo) : nullptr;
        AttrDouble(f, "Z", sp.Z - (base ? base->ZL : 0));
        AttrDouble(f, "ZL", sp.ZL);
    }
    if (sp.Turned) AttrDouble(f, "Angle", 90);
    if (sp.Type == VO_SP_REST) AttrText(f, "Type", "REST");
    if (sp.Type == VO_SP_OFFCUT) AttrText(f, "Type", "OFFCUT");
    CloseEmpty(f);
    return 1;
}

int WriteXmlSolutionStep(const CurProject* project, FILE* f, unsigned index) {
    if (project == nullptr || f == nullptr || index >= project->SolutionPartCount) return 0;
    const VoSolutionPart& sp = project->SolutionParts[index];
    OpenTag(f, "SolutionStep", true);
    AttrInt(f, "No", static_cast<int>(index));
    if (const VoPart* part = PartAt(project, sp.PartIndex)) {
        AttrInt(f, "PartNo", part->No);
        AttrTextIfSet(f, "Info", part->Info);
    }
    AttrDouble(f, "AnchorPointX", sp.X);
    AttrDouble(f, "AnchorPointY", sp.Y);
    AttrInt(f, "Nx", 1);
    AttrInt(f, "Ny", 1);
    AttrDouble(f, "Dx", 0);
    AttrDouble(f, "Dy", 0);
    if (sp.Turned) AttrDouble(f, "Angle", 90);
    CloseEmpty(f);
    return 1;
}

int WriteXmlSolutionCut(FILE* f, const VoSolutionCut* cut, int number) {
    if (cut == nullptr || f == nullptr) return 0;
    OpenTag(f, "SolutionCut", true);
    AttrInt(f, "No", number);
    AttrInt(f, "LayoutNo", cut->LayoutNo);
    AttrDouble(f, "X", cut->X);
    AttrDouble(f, "Y", cut->Y);
    AttrDouble(f, "Length", cut->Length);
    if (cut->Horizontal == 0) AttrDouble(f, "Angle", 90);
    CloseEmpty(f);
    return 1;
}

void WriteXmlCustomer(FILE* f, const VoCustomer& c) {
    OpenTag(f, "Customer", false);
    AttrInt(f, "No", c.No);
    AttrTextIfSet(f, "FirstName", c.FirstName);
    AttrTextIfSet(f, "LastName", c.LastName);
    AttrTextIfSet(f, "ID", c.ID);
    AttrTextIfSet(f, "Phone", c.Phone);
    AttrTextIfSet(f, "Fax", c.Fax);
    AttrTextIfSet(f, "Street", c.Street);
    AttrTextIfSet(f, "Zip", c.Zip);
    AttrTextIfSet(f, "State", c.State);
    AttrTextIfSet(f, "Email", c.Email);
    AttrTextIfSet(f, "MobilePhone", c.MobilePhone);
    AttrTextIfSet(f, "Phone1", c.Phone1);
    AttrTextIfSet(f, "Comment", c.Comment);
    AttrTextIfSet(f, "Info", c.Info);
    CloseEmpty(f);
}

// Calls write(index) for every solution-part index of a layout.
template <typename Fn>
void ForLayoutParts(const CurProject* p, unsigned layout, Fn write) {
    const VoSolutionLayout& lay = p->SolutionLayouts[layout];
    Range r = ClipRange(lay.PartNo, lay.PartCount, p->SolutionPartCount);
    for (unsigned k = r.begin; k < r.end; k++) write(k);
}

// Calls write(layer) for every layer of every pallet, pallets in order.
template <typename Fn>
void ForPalletLayers(const CurProject* p, Fn write) {
    for (unsigned i = 0; i < p->SolutionPalletCount; i++) {
        const VoSolutionPallet& pal = p->SolutionPallets[i];
        Range r = ClipRange(pal.LayoutNo, pal.LayoutCount, p->SolutionLayoutCount);
        for (unsigned l = r.begin; l < r.end; l++) write(l);
    }
}

int WriteXmlSolution(const CurProject* p, FILE* f, bool summaryOnly) {
    if (p == nullptr || f == nullptr) return 0;
    const bool cut = p->OptMode == VO_MODE_CUT;
    const bool pallet = p->OptMode == VO_MODE_PALLET;
    std::fputs("<?xml version='1.0' encoding='ISO-8859-1' standalone='yes' ?>\n", f);

    OpenTag(f, "Project", false);
    AttrInt(f, "Mode", p->OptMode);
    AttrInt(f, "Type", p->OptType);
    AttrInt(f, "No", p->No);
    AttrTextIfSet(f, "ID", p->ProjectID);
    AttrTextIfSet(f, "Name", p->ProjectName);
    AttrTextIfSet(f, "Info", p->Info);
    AttrInt(f, "Status", p->Status);
    char status[VO_TEXT_LEN + 1] = {};
    if (GetStatusText(p, status) && status[0] != 0) {
        status[VO_TEXT_LEN] = 0;
        AttrText(f, "ErrorText", status);
    }
    AttrText(f, "Language", Language == 1 ? "de" : "en");
    CloseStart(f);

    WriteXmlCustomer(f, p->Customer);

    const char* baseList = cut ? "Panels" : "Pallets";
    OpenTag(f, baseList, false);
    AttrInt(f, "Count", static_cast<int>(p->BasePartCount));
    CloseStart(f);
    for (unsigned i = 0; i < p->BasePartCount; i++) WriteXmlPart(p, f, &p->BaseParts[i], true);
    EndTag(f, baseList);

    OpenTag(f, "Parts", false);
    AttrInt(f, "Count", static_cast<int>(p->PartCount));
    CloseStart(f);
    for (unsigned i = 0; i < p->PartCount; i++) WriteXmlPart(p, f, &p->Parts[i], false);
    EndTag(f, "Parts");

    WriteXmlSettings(p, f, &p->Settings);

    bool solution = !summaryOnly;
    if (solution && pallet) {
        OpenTag(f, "SolutionPallets", false);
        AttrInt(f, "Count", static_cast<int>(p->SolutionPalletCount));
        CloseStart(f);
        for (unsigned i = 0; i < p->SolutionPalletCount; i++) WriteXmlSolutionPallet(p, f, i);
        EndTag(f, "SolutionPallets");
        if (p->SolutionPalletCount == 0) solution = false;
    }

    if (solution) {
        OpenTag(f, "SolutionLayouts", false);
        AttrInt(f, "Count", static_cast<int>(p->SolutionLayoutCount));
        AttrDoubleIfPositive(f, "BasePartArea", p->BasePartArea);
        AttrDoubleIfPositive(f, "PartArea", p->PartArea);
        if (cut) {
            AttrDoubleIfPositive(f, "RestArea", p->RestArea);
            AttrDoubleIfPositive(f, "OffCutArea", p->OffCutArea);
            AttrDoubleIfPositive(f, "HorCutLength", p->HorCutLength);
            AttrDoubleIfPositive(f, "VertCutLength", p->VertCutLength);
            AttrDoubleIfPositive(f, "CutLength", p->CutLength);
        }
        CloseStart(f);
        if (cut)
            for (unsigned i = 0; i < p->SolutionLayoutCount; i++) WriteXmlSolutionLayout(p, f, i);
        if (pallet) ForPalletLayers(p, [&](unsigned l) { WriteXmlSolutionLayout(p, f, l); });
        EndTag(f, "SolutionLayouts");

        OpenTag(f, "SolutionParts", false);
        AttrInt(f, "Count", static_cast<int>(p->SolutionPartCount));
        CloseStart(f);
        auto writePart = [&](unsigned k) { WriteXmlSolutionPart(p, f, k); };
        if (cut)
            for (unsigned i = 0; i < p->SolutionLayoutCount; i++) ForLayoutParts(p, i, writePart);
        if (pallet) ForPalletLayers(p, [&](unsigned l) { ForLayoutParts(p, l, writePart); });
        EndTag(f, "SolutionParts");

        if (cut && p->OptType == VO_OPT_NO_MERGE) {
            OpenTag(f, "SolutionSteps", false);
            AttrInt(f, "Count", static_cast<int>(p->SolutionPartCount));
            CloseStart(f);
            for (unsigned i = 0; i < p->SolutionLayoutCount; i++)
                ForLayoutParts(p, i, [&](unsigned k) { WriteXmlSolutionStep(p, f, k); });
            EndTag(f, "SolutionSteps");
        }

        if (cut && p->SolutionCutCount > 0) {
            OpenTag(f, "SolutionCuts", false);
            AttrInt(f, "Count", static_cast<int>(p->SolutionCutCount));
            CloseStart(f);
            for (unsigned i = 0; i < p->SolutionCutCount; i++)
                WriteXmlSolutionCut(f, &p->SolutionCuts[i], static_cast<int>(i));
            EndTag(f, "SolutionCuts");
        }
    }

    EndTag(f, "Project");
    return 1;
}

}  // namespace

VoXMLExport::~VoXMLExport() {
    if (File) std::fclose(File);
}

void VoXMLExport::Export(bool summaryOnly) { WriteXmlSolution(Project, File, summaryOnly); }
