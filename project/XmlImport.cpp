// XML project files: the Project element with its parts, base parts,
// settings and customer, parsed by TinyXML. Attributes are looked up by
// exact name; numbers that do not parse leave their field unchanged.
#include "project/XmlImport.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "project/Encoding.h"
#include "project/RunState.h"
#include "project/StringUtil.h"

namespace {

// What one file's texts need: UTF-8 files get them converted to ISO-8859-1.
struct XmlReadContext {
    CurProject* project;
    bool utf8;
};

// "%d": leading blanks, a sign and digits; the value is held to the range
// of int. False (target unchanged) when no digit is there.
bool ReadInt(const TiXmlElement* e, const char* name, int* target) {
    const char* v = e->Attribute(name);
    if (v == nullptr) return false;
    char* end = nullptr;
    long value = std::strtol(v, &end, 10);
    if (end == v) return false;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    *target = static_cast<int>(value);
    return true;
}

// "%lf": false (target unchanged) when no number is there.
bool ReadDouble(const TiXmlElement* e, const char* name, double* target) {
    const char* v = e->Attribute(name);
    if (v == nullptr) return false;
    char* end = nullptr;
    double value = std::strtod(v, &end);
    if (end == v) return false;
    *target = value;
    return true;
}

// A text attribute into a fixed field: converted from UTF-8 when the file
// is UTF-8, then cut to the field and NUL-terminated.
template <size_t N>
void ReadText(const XmlReadContext& ctx, const TiXmlElement* e, const char* name, char (&field)[N]) {
    const char* v = e->Attribute(name);
    if (v == nullptr) return;
    std::string text(v);
    if (ctx.utf8) ConvertUtf8ToLatin1IfNeeded(text);
    CopyText(field, N, text.c_str());
}

// Yes/no flags kept in the first byte of an int field.
void SetFirstByte(int& field, unsigned char value) { reinterpret_cast<unsigned char*>(&field)[0] = value; }

// Reads the element and every following sibling element as one part or
// base part each; answers the result of the last append (0 for none).
int ImportXmlPart(const XmlReadContext& ctx, const TiXmlElement* element, bool basePart) {
    CurProject* p = ctx.project;
    int result = 0;
    // A list whose entries carry no numbers of their own is numbered by
    // position from 1, so every output names the same order line.
    bool numbered = false;
    for (const TiXmlElement* e = element; e != nullptr && !numbered; e = e->NextSiblingElement()) {
        int no = 0;
        numbered = ReadInt(e, "No", &no) && no != 0;
    }
    int position = 0;
    for (const TiXmlElement* e = element; e != nullptr; e = e->NextSiblingElement()) {
        VoPart part{};
        ++position;
        if (numbered)
            ReadInt(e, "No", &part.No);
        else
            part.No = position;
        ReadInt(e, "ID", &part.ID);
        ReadInt(e, "Count", &part.Count);
        if (basePart && part.Count == 0) part.Count = VO_UNLIMITED_COUNT;
        ReadDouble(e, "XL", &part.XL);
        ReadDouble(e, "YL", &part.YL);
        ReadDouble(e, "ZL", &part.ZL);
        ReadInt(e, "Prio", &part.Prio);
        ReadDouble(e, "MarginXL", &part.MarginXL);
        ReadDouble(e, "MarginYL", &part.MarginYL);
        bool marginsGiven = part.MarginXL > 0 || part.MarginYL > 0;
        if (marginsGiven) p->Settings.MarginsGiven = 1;
        ReadDouble(e, "Margin", &part.MarginXL);
        ReadDouble(e, "Weight", &part.Weight);
        ReadDouble(e, "NettoWeight", &part.NettoWeight);
        ReadDouble(e, "NetWeight", &part.NettoWeight);
        if (basePart && p->OptMode == VO_MODE_PALLET) {
            ReadDouble(e, "MaxHeight", &part.MaxHeight);
            ReadDouble(e, "SheetHeight", &part.SheetHeight);
        }
        if (!basePart) {
            const char* turnable = e->Attribute("Turnable");
            part.Turnable = turnable != nullptr && turnable[0] == '1' ? 1 : 0;
            double distance = 0;
            if (ReadDouble(e, "Distance", &distance) && distance > 0) part.MarginXL = part.MarginYL = distance;
        }
        ReadText(ctx, e, "Material", part.Material);
        ReadText(ctx, e, "Comment", part.Comment);
        ReadText(ctx, e, "Info", part.Info);
        result = basePart ? AddBasePart(p, &part, marginsGiven) : AddPart(p, &part, marginsGiven);
    }
    return result;
}

void ImportXmlSettings(const XmlReadContext& ctx, const TiXmlElement* e) {
    VoSettings& s = ctx.project->Settings;
    ReadDouble(e, "TimeLimit", &s.TimeLimit);
    ReadDouble(e, "PartMarginXL", &s.PartMarginXL);
    ReadDouble(e, "PartMarginYL", &s.PartMarginYL);
    ReadDouble(e, "BasePartMarginXL", &s.BasePartMarginXL);
    ReadDouble(e, "BasePartMarginYL", &s.BasePartMarginYL);
    ReadDouble(e, "FilterMinLayoutUsage", &s.FilterMinLayoutUsage);
    ReadDouble(e, "FilterMinVolumeUsage", &s.FilterMinVolumeUsage);
    if (ctx.project->OptMode != VO_MODE_CUT) return;
    ReadDouble(e, "MaxOverproductionPercent", &s.MaxOverproductionPercent);
    int value = 0;
    SetFirstByte(s.UnlimitedOverproduction, 0);
    if (ReadInt(e, "UnlimitedOverproduction", &value) && value == 1) SetFirstByte(s.UnlimitedOverproduction, 1);
    ReadInt(e, "Multiple", &s.Multiple);
    ReadInt(e, "MinPanel", &s.MinPanel);
    ReadInt(e, "MaxPanel", &s.MaxPanel);
    ReadInt(e, "MaxCutDepth", &s.MaxCutDepth);
    ReadDouble(e, "SawWidth", &s.SawLimits.SawWidth);
    ReadDouble(e, "Distance", &s.SawLimits.SawWidth);
    ReadDouble(e, "SawMaxCutXL", &s.SawLimits.SawMaxCutXL);
    ReadDouble(e, "SawMaxCutYL", &s.SawLimits.SawMaxCutYL);
    ReadDouble(e, "SawMinCutXL", &s.SawLimits.SawMinCutXL);
    ReadDouble(e, "SawMinCutYL", &s.SawLimits.SawMinCutYL);
    ReadDouble(e, "MaxStripeXL", &s.MaxStripeXL);
    ReadDouble(e, "MaxStripeYL", &s.MaxStripeYL);
    value = 0;
    if (ReadInt(e, "IsVerticalPanelSaw", &value) && value == 1) SetFirstByte(s.IsVerticalPanelSaw, 1);
    ReadDouble(e, "RestRangeXL", &s.RestRangeXL);
    ReadDouble(e, "RestRangeYL", &s.RestRangeYL);
    s.RestRangesGiven = s.RestRangeXL > 0 || s.RestRangeYL > 0;
    ReadDouble(e, "RotationStepAngle", &s.RotationStepAngle);
    s.FillMode = 0;
    ReadInt(e, "FillMode", &s.FillMode);
    value = 0;
    ReadInt(e, "AutoMode", &value);
    SetFirstByte(s.AutoMode, value != 0 ? 1 : 0);
}

void ImportXmlCustomer(const XmlReadContext& ctx, const TiXmlElement* e) {
    VoCustomer& c = ctx.project->Customer;
    ReadInt(e, "No", &c.No);
    ReadText(ctx, e, "FirstName", c.FirstName);
    ReadText(ctx, e, "LastName", c.LastName);
    ReadText(ctx, e, "ID", c.ID);
    ReadText(ctx, e, "Phone", c.Phone);
    ReadText(ctx, e, "Fax", c.Fax);
    ReadText(ctx, e, "Street", c.Street);
    ReadText(ctx, e, "Zip", c.Zip);
    ReadText(ctx, e, "State", c.State);
    ReadText(ctx, e, "Email", c.Email);
    ReadText(ctx, e, "MobilePhone", c.MobilePhone);
    ReadText(ctx, e, "Phone1", c.Phone1);
    ReadText(ctx, e, "Comment", c.Comment);
    ReadText(ctx, e, "Info", c.Info);
}

// The first element named item inside the first child named list.
const TiXmlElement* FirstListItem(const TiXmlNode* parent, const char* list, const char* item) {
    const TiXmlNode* container = parent->FirstChild(list);
    return container != nullptr ? container->FirstChildElement(item) : nullptr;
}

// The declaration of the document, or nullptr.
const TiXmlDeclaration* FindDeclaration(const TiXmlDocument& doc) {
    for (const TiXmlNode* n = doc.FirstChild(); n != nullptr; n = n->NextSibling())
        if (const TiXmlDeclaration* decl = n->ToDeclaration()) return decl;
    return nullptr;
}

// The whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const char* fileName, std::string* data) {
    FILE* f = std::fopen(fileName, "rb");
    if (f == nullptr) return false;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data->append(chunk, n);
    std::fclose(f);
    return true;
}

// Deepest element nesting of the text, counted from its tags (comments,
// declarations and quoted attribute values skipped). The parser descends
// recursively, so a file nested deeper than any project needs is refused
// before it can exhaust the stack.
constexpr int kMaxXmlDepth = 2000;

int XmlNestingDepth(const std::string& s) {
    int depth = 0, deepest = 0;
    size_t i = 0, n = s.size();
    auto skipPast = [&](const char* end) {
        size_t at = s.find(end, i);
        i = at == std::string::npos ? n : at + std::strlen(end);
    };
    while (i < n) {
        if (s[i] != '<') {
            i++;
            continue;
        }
        if (s.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (i + 1 < n && (s[i + 1] == '!' || s[i + 1] == '?')) {
            skipPast(">");
        } else if (i + 1 < n && s[i + 1] == '/') {
            if (depth > 0) depth--;
            skipPast(">");
        } else {
            // A start tag: find its end outside quotes; "/>" closes it at once.
            char quote = 0;
            size_t j = i + 1;
            for (; j < n; j++) {
                char c = s[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            bool selfClosing = j < n && j > i + 1 && s[j - 1] == '/';
            if (!selfClosing && ++depth > deepest) deepest = depth;
            i = j < n ? j + 1 : n;
        }
    }
    return deepest;
}

// Loads the document and tells whether its texts are UTF-8. A declaration
// decides (no encoding named means UTF-8). Without one the parser reads
// bytes as they are, which turns character references into single bytes;
// a file that holds UTF-8 is then read again as UTF-8 so that its texts
// and references come out alike.
bool LoadDocument(TiXmlDocument& doc, const char* fileName, bool* utf8, const char** refusal) {
    // The parser sizes its buffer by seeking to the end, which a directory
    // or device answers with nonsense: only regular files are handed over.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) {
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::string data;
    if (!ReadWholeFile(fileName, &data)) {
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (XmlNestingDepth(data) > kMaxXmlDepth) {
        *refusal = "Elements nested too deeply";
        return false;
    }
    if (!doc.LoadFile()) return false;
    if (const TiXmlDeclaration* decl = FindDeclaration(doc)) {
        const char* enc = decl->Encoding();
        *utf8 = enc == nullptr || enc[0] == 0 || KeywordCompare(enc, "UTF-8") == 0 || KeywordCompare(enc, "UTF8") == 0;
        return true;
    }
    *utf8 = IsUtf8WithMultiByte(data);
    if (*utf8) {
        doc.Clear();
        return doc.LoadFile(TIXML_ENCODING_UTF8);
    }
    return true;
}

}  // namespace

bool VoXMLImport::Import(const char* fileName) {
    if (Project == nullptr || fileName == nullptr) return false;
    VO_VERBOSE("XML input file is %s \n", fileName);
    TiXmlDocument doc(fileName);
    bool utf8 = false;
    const char* refusal = nullptr;
    if (!LoadDocument(doc, fileName, &utf8, &refusal)) {
        PrintFn("Could not load XML file %s. Error='%s' \n", fileName, refusal ? refusal : doc.ErrorDesc());
        return false;
    }
    const TiXmlNode* projectNode = doc.FirstChild("Project");
    const TiXmlElement* root = projectNode != nullptr ? projectNode->ToElement() : nullptr;
    if (root == nullptr) {
        // Not a project file: refused, the record stays as it was.
        PrintFn("Could not load XML file %s. Error='%s' \n", fileName, "No Project element");
        return false;
    }
    XmlReadContext ctx{Project, utf8};
    CurProject* p = Project;
    VO_COPY(p->FileName, fileName);

    if (const char* language = root->Attribute("Language"))
        if (KeywordCompare(language, "de") == 0) Language = 1;
    int value = 0;
    if (ReadInt(root, "Mode", &value) && (value == VO_MODE_CUT || value == VO_MODE_PALLET)) p->OptMode = value;
    if (ReadInt(root, "Type", &value) && value >= 1 && value <= 18) p->OptType = value;
    ReadInt(root, "No", &p->No);
    ReadText(ctx, root, "ID", p->ProjectID);
    ReadText(ctx, root, "Name", p->ProjectName);
    ReadText(ctx, root, "Info", p->Info);
    ReadText(ctx, root, "Comment", p->Comment);

    ImportXmlPart(ctx, FirstListItem(root, "Parts", "Part"), false);

    const TiXmlElement* base = nullptr;
    if (p->OptMode == VO_MODE_CUT) {
        base = FirstListItem(root, "BaseParts", "BasePart");
        if (base == nullptr) base = FirstListItem(root, "Panels", "Panel");
    } else if (p->OptMode == VO_MODE_PALLET) {
        base = FirstListItem(root, "Pallets", "Pallet");
    }
    ImportXmlPart(ctx, base, true);

    const TiXmlNode* settings = root->FirstChild("Settings");
    if (settings != nullptr && settings->ToElement() != nullptr) ImportXmlSettings(ctx, settings->ToElement());
    const TiXmlNode* customer = root->FirstChild("Customer");
    if (customer != nullptr && customer->ToElement() != nullptr) ImportXmlCustomer(ctx, customer->ToElement());
    return true;
}
