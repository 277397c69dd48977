// XML project files: the Project element with its parts, base parts,
// settings and customer, parsed by TinyXML. Attributes are looked up by
// exact name; numbers that do not parse leave their field unchanged.
#include "project/XmlImport.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"
#include "project/Encoding.h"
#include "project/RunState.h"
#include "project/StringUtil.h"
#include "project/Texts.h"
#include "project/Utils.h"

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
// base part each; answers the result of the last append (0 for none), or
// -1 when the list holds more entries than a project may (refused).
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
        if (position >= VO_MAX_SECTION_ROWS) {
            PrintFn("Line %d: more than %d entries in one list: project refused\n", e->Row(), VO_MAX_SECTION_ROWS);
            return -1;
        }
        ++position;
        if (numbered)
            ReadInt(e, "No", &part.No);
        else
            part.No = position;
        ReadInt(e, "ID", &part.ID);
        ReadInt(e, "Count", &part.Count);
        if (part.Count < 0) {
            // Never read as unlimited: the element is left out.
            PrintFn("%s\n",
                    LocalMessage(VoMsgWarningElement, {p->FileName, e->Value(), std::to_string(position),
                                                       LocalMessage(VoMsgNegativeCount, {std::to_string(part.Count)})})
                        .c_str());
            continue;
        }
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
    // An address is never cut: a cut one would be another address.
    if (const char* v = e->Attribute("Email")) {
        std::string text(v);
        if (ctx.utf8) ConvertUtf8ToLatin1IfNeeded(text);
        StoreMailAddress(c.Email, sizeof c.Email, text.c_str());
    }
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

// Limits checked on the text before the parser sees it. The parser descends
// recursively, so a file nested deeper than any project needs could exhaust
// the stack; it also looks attributes up by walking a list, so thousands of
// attributes on one element take quadratic time.
constexpr int kMaxXmlDepth = 2000;
constexpr int kMaxXmlAttributes = 1000;

struct XmlShape {
    int depth = 0;       // deepest element nesting
    int attributes = 0;  // most attributes of one element
};

// The shape of the text, counted from its tags (comments, declarations and
// quoted attribute values skipped; an attribute is a '=' outside quotes).
XmlShape MeasureXml(const std::string& s) {
    XmlShape shape;
    int depth = 0;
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
            int attributes = 0;
            size_t j = i + 1;
            for (; j < n; j++) {
                char c = s[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    attributes++;
                } else if (c == '>') {
                    break;
                }
            }
            bool selfClosing = j < n && j > i + 1 && s[j - 1] == '/';
            if (!selfClosing && ++depth > shape.depth) shape.depth = depth;
            if (attributes > shape.attributes) shape.attributes = attributes;
            i = j < n ? j + 1 : n;
        }
    }
    return shape;
}

// How many bytes the parser takes for a character starting with this byte
// when it reads UTF-8 (it skips that many without looking at them).
int Utf8SequenceLength(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 1;
}

// True when every sequence the parser would skip as one character is
// complete: its continuation bytes are all there before the end.
bool Utf8SequencesComplete(const std::string& s) {
    for (size_t i = 0; i < s.size(); i++) {
        int len = Utf8SequenceLength(static_cast<unsigned char>(s[i]));
        if (len == 1) continue;
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; k++) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if (c < 0x80 || c > 0xBF) return false;
        }
        i += len - 1;
    }
    return true;
}

bool StartsWithBom(const std::string& s) { return s.compare(0, 3, "\xef\xbb\xbf") == 0; }

// The encoding named in the first XML declaration: true when there is one,
// with the name (empty when it names none) in *name.
bool DeclaredEncoding(const std::string& s, std::string* name) {
    size_t at = std::string::npos;
    for (size_t i = s.find("<?"); i != std::string::npos; i = s.find("<?", i + 2)) {
        if (i + 5 <= s.size() && PlatformCaseCompareN(s.c_str() + i + 2, "xml", 3) == 0) {
            at = i;
            break;
        }
    }
    if (at == std::string::npos) return false;
    size_t end = s.find('>', at);
    std::string decl = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
    name->clear();
    size_t key = decl.find("encoding");
    if (key == std::string::npos) return true;
    size_t q = decl.find_first_of("\"'", key);
    if (q == std::string::npos) return true;
    size_t close = decl.find(decl[q], q + 1);
    if (close == std::string::npos) return true;
    *name = decl.substr(q + 1, close - q - 1);
    return true;
}

// Whether the parser is to read the text as UTF-8: a byte order mark or a
// declaration decides (a declaration naming no encoding means UTF-8).
// Without either the text is taken as UTF-8 only when it is valid UTF-8
// holding multi-byte characters, else byte by byte.
bool ReadsAsUtf8(const std::string& s) {
    if (StartsWithBom(s)) return true;
    std::string enc;
    if (DeclaredEncoding(s, &enc))
        return enc.empty() || KeywordCompare(enc.c_str(), "UTF-8") == 0 || KeywordCompare(enc.c_str(), "UTF8") == 0;
    return IsUtf8WithMultiByte(s);
}

// Line ends as the parser's own file loading gives them: "\r\n" and a lone
// "\r" become "\n".
void NormalizeLineEnds(std::string* s) {
    std::string out;
    out.reserve(s->size());
    for (size_t i = 0; i < s->size(); i++) {
        char c = (*s)[i];
        if (c == '\r') {
            out.push_back('\n');
            if (i + 1 < s->size() && (*s)[i + 1] == '\n') i++;
        } else {
            out.push_back(c);
        }
    }
    s->swap(out);
}

// Reads the file once, checks the text and parses that copy; the parser
// never reads the file itself. *refusal names a check that failed; else a
// parse error is in the document.
bool LoadDocument(TiXmlDocument& doc, const char* fileName, bool* utf8, const char** refusal, std::string* why) {
    std::string data;
    if (!ReadWholeFile(fileName, &data, why)) {
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    XmlShape shape = MeasureXml(data);
    if (shape.depth > kMaxXmlDepth) {
        *refusal = "Elements nested too deeply";
        return false;
    }
    if (shape.attributes > kMaxXmlAttributes) {
        *refusal = "Too many attributes";
        return false;
    }
    *utf8 = ReadsAsUtf8(data);
    // Reading UTF-8, the parser steps over a whole sequence at once: one cut
    // short by the end of the text would take it past the buffer.
    if (*utf8 && !Utf8SequencesComplete(data)) {
        *refusal = "Incomplete UTF-8 character";
        return false;
    }
    NormalizeLineEnds(&data);
    // Zero bytes after the end stop every read that still runs on.
    data.append(8, '\0');
    doc.Parse(data.c_str(), nullptr, *utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
    return !doc.Error();
}

}  // namespace

bool VoXMLImport::Import(const char* fileName) {
    if (Project == nullptr || fileName == nullptr) return false;
    VO_VERBOSE("XML input file is %s \n", fileName);
    TiXmlDocument doc(fileName);
    bool utf8 = false;
    const char* refusal = nullptr;
    std::string why;
    ReaderFaults = VoReaderFaults{};
    if (!LoadDocument(doc, fileName, &utf8, &refusal, &why)) {
        PrintFn("Could not load XML file %s. Error='%s' \n", fileName, refusal ? refusal : doc.ErrorDesc());
        // Why: the system's reason, or where the parser stopped.
        if (!why.empty())
            PrintFn("%s: %s\n", fileName, why.c_str());
        else if (refusal == nullptr && doc.ErrorRow() > 0)
            PrintFn("%s\n", LocalMessage(VoMsgXmlParseError, {fileName, std::to_string(doc.ErrorRow()),
                                                              std::to_string(doc.ErrorCol()), doc.ErrorDesc()})
                                .c_str());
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

    if (ImportXmlPart(ctx, FirstListItem(root, "Parts", "Part"), false) < 0) return false;

    const TiXmlElement* base = nullptr;
    if (p->OptMode == VO_MODE_CUT) {
        base = FirstListItem(root, "BaseParts", "BasePart");
        if (base == nullptr) base = FirstListItem(root, "Panels", "Panel");
    } else if (p->OptMode == VO_MODE_PALLET) {
        base = FirstListItem(root, "Pallets", "Pallet");
    }
    if (ImportXmlPart(ctx, base, true) < 0) return false;

    const TiXmlNode* settings = root->FirstChild("Settings");
    if (settings != nullptr && settings->ToElement() != nullptr) ImportXmlSettings(ctx, settings->ToElement());
    const TiXmlNode* customer = root->FirstChild("Customer");
    if (customer != nullptr && customer->ToElement() != nullptr) ImportXmlCustomer(ctx, customer->ToElement());
    return true;
}
