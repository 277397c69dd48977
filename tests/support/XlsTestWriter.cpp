#include "XlsTestWriter.h"

#include <cstring>
#include <functional>

void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}
void PutDouble(Bytes& b, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    Put32(b, uint32_t(bits));
    Put32(b, uint32_t(bits >> 32));
}
void Set32(Bytes& b, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; i++) b.at(offset + i) = uint8_t(v >> (8 * i));
}
uint32_t Get32(const Bytes& b, size_t offset) {
    return uint32_t(b.at(offset)) | uint32_t(b.at(offset + 1)) << 8 | uint32_t(b.at(offset + 2)) << 16 |
           uint32_t(b.at(offset + 3)) << 24;
}
Bytes Utf16(const std::u16string& s) {
    Bytes b;
    for (char16_t c : s) Put16(b, uint16_t(c));
    return b;
}

// ---- compound file ----

int CfbWriter::Find(int parent, const std::string& name) const {
    for (int c : nodes_[parent].children)
        if (nodes_[c].name == name) return c;
    return -1;
}

int CfbWriter::Ensure(const std::string& path, int type) {
    int cur = 0;
    size_t from = 0;
    for (;;) {
        size_t slash = path.find('/', from);
        std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        bool last = slash == std::string::npos;
        int found = Find(cur, part);
        if (found < 0) {
            nodes_.push_back(Node{part, last ? type : 1, {}, {}});
            found = int(nodes_.size()) - 1;
            nodes_[cur].children.push_back(found);
        }
        cur = found;
        if (last) return cur;
        from = slash + 1;
    }
}

void CfbWriter::AddStream(const std::string& path, const Bytes& data) { nodes_[Ensure(path, 2)].data = data; }
void CfbWriter::AddStorage(const std::string& path) { Ensure(path, 1); }

size_t CfbWriter::EntryOffset(int index) const {
    return SectorOffset(layout_.dirStart + uint32_t(index) / 4) + size_t(index % 4) * 128;
}
size_t CfbWriter::DepotEntryOffset(uint32_t sector) const {
    return SectorOffset(layout_.depotSectors.at(sector / 128)) + size_t(sector % 128) * 4;
}

Bytes CfbWriter::Build() {
    const uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    layout_ = Layout{};
    // Directory order: breadth first from the root.
    std::vector<int> order{0};
    std::vector<std::string> paths{""};
    for (size_t i = 0; i < order.size(); i++)
        for (int c : nodes_[order[i]].children) {
            order.push_back(c);
            paths.push_back(paths[i].empty() ? nodes_[c].name : paths[i] + "/" + nodes_[c].name);
        }
    std::vector<int> indexOf(nodes_.size());
    for (size_t i = 0; i < order.size(); i++) indexOf[order[i]] = int(i);
    size_t entries = order.size();

    // Stream placement.
    std::vector<uint32_t> start(entries, kEnd);
    std::vector<uint32_t> bigChains;  // sector runs: pairs of (first, count)
    uint32_t bigNext = 0, smallNext = 0;
    Bytes mini;
    std::vector<std::pair<uint32_t, uint32_t>> smallRuns, bigRuns;
    for (size_t i = 1; i < entries; i++) {
        const Node& n = nodes_[order[i]];
        if (n.type != 2 || n.data.empty()) continue;
        if (n.data.size() < 4096) {
            uint32_t count = uint32_t((n.data.size() + 63) / 64);
            start[i] = smallNext;
            smallRuns.push_back({smallNext, count});
            smallNext += count;
            mini.insert(mini.end(), n.data.begin(), n.data.end());
            mini.resize(size_t(smallNext) * 64, 0);
        } else {
            uint32_t count = uint32_t((n.data.size() + 511) / 512);
            start[i] = bigNext;
            bigRuns.push_back({bigNext, count});
            bigNext += count;
        }
    }
    uint32_t miniSectors = uint32_t((mini.size() + 511) / 512);
    uint32_t miniStart = miniSectors ? bigNext : kEnd;
    uint32_t smallDepotSectors = smallNext ? (smallNext + 127) / 128 : 0;
    uint32_t smallDepotStart = smallDepotSectors ? bigNext + miniSectors : kEnd;
    uint32_t dirSectors = uint32_t((entries + 3) / 4);
    uint32_t dirStart = bigNext + miniSectors + smallDepotSectors;
    uint32_t data = dirStart + dirSectors;
    uint32_t fat = 1, extra = 0;
    for (;;) {
        extra = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (uint64_t(fat) * 128 >= uint64_t(data) + fat + extra) break;
        fat++;
    }
    uint32_t fatStart = data, extraStart = data + fat;
    uint32_t total = data + fat + extra;

    std::vector<uint32_t> depot(size_t(fat) * 128, kFree);
    auto chain = [&](uint32_t first, uint32_t count) {
        for (uint32_t s = 0; s < count; s++) depot[first + s] = s + 1 < count ? first + s + 1 : kEnd;
    };
    for (auto& r : bigRuns) chain(r.first, r.second);
    chain(miniStart, miniSectors);
    chain(smallDepotStart, smallDepotSectors);
    chain(dirStart, dirSectors);
    for (uint32_t s = 0; s < fat; s++) depot[fatStart + s] = 0xFFFFFFFD;
    for (uint32_t s = 0; s < extra; s++) depot[extraStart + s] = 0xFFFFFFFC;
    std::vector<uint32_t> smallDepot(size_t(smallDepotSectors) * 128, kFree);
    for (auto& r : smallRuns)
        for (uint32_t s = 0; s < r.second; s++) smallDepot[r.first + s] = s + 1 < r.second ? r.first + s + 1 : kEnd;

    Bytes out(SectorOffset(total), 0);
    auto sector = [&](uint32_t n) { return out.data() + SectorOffset(n); };
    // Header.
    const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), sig, 8);
    out[0x18] = 0x3E;
    out[0x1A] = 3;
    out[0x1C] = 0xFE;
    out[0x1D] = 0xFF;
    out[0x1E] = 9;
    out[0x20] = 6;
    Set32(out, 0x2C, fat);
    Set32(out, 0x30, dirStart);
    Set32(out, 0x38, 4096);
    Set32(out, 0x3C, smallDepotStart);
    Set32(out, 0x40, smallDepotSectors);
    Set32(out, 0x44, extra ? extraStart : kEnd);
    Set32(out, 0x48, extra);
    for (uint32_t i = 0; i < 109; i++) Set32(out, 0x4C + 4 * i, i < fat ? fatStart + i : kFree);
    for (uint32_t x = 0; x < extra; x++) {
        size_t at = SectorOffset(extraStart + x);
        for (uint32_t i = 0; i < 127; i++) {
            uint32_t f = 109 + x * 127 + i;
            Set32(out, at + 4 * i, f < fat ? fatStart + f : kFree);
        }
        Set32(out, at + 508, x + 1 < extra ? extraStart + x + 1 : kEnd);
    }
    for (uint32_t s = 0; s < fat; s++)
        for (uint32_t i = 0; i < 128; i++) Set32(out, SectorOffset(fatStart + s) + 4 * i, depot[s * 128 + i]);
    for (uint32_t s = 0; s < smallDepotSectors; s++)
        for (uint32_t i = 0; i < 128; i++)
            Set32(out, SectorOffset(smallDepotStart + s) + 4 * i, smallDepot[s * 128 + i]);
    // Stream data.
    for (size_t i = 1; i < entries; i++) {
        const Node& n = nodes_[order[i]];
        if (n.type == 2 && n.data.size() >= 4096) std::memcpy(sector(start[i]), n.data.data(), n.data.size());
    }
    if (!mini.empty()) std::memcpy(sector(miniStart), mini.data(), mini.size());

    // Directory: each row of siblings as a balanced tree.
    layout_.dirStart = dirStart;
    std::vector<int32_t> left(entries, -1), right(entries, -1), child(entries, -1);
    std::function<int32_t(const std::vector<int>&, int, int)> tree = [&](const std::vector<int>& row, int lo, int hi) {
        if (lo > hi) return int32_t(-1);
        int mid = (lo + hi) / 2;
        int32_t e = indexOf[row[mid]];
        left[e] = tree(row, lo, mid - 1);
        right[e] = tree(row, mid + 1, hi);
        return e;
    };
    for (size_t i = 0; i < entries; i++) {
        const auto& kids = nodes_[order[i]].children;
        child[i] = tree(kids, 0, int(kids.size()) - 1);
    }
    for (size_t i = 0; i < entries; i++) {
        const Node& n = nodes_[order[i]];
        size_t at = EntryOffset(int(i));
        size_t chars = n.name.size() < 31 ? n.name.size() : 31;
        for (size_t c = 0; c < chars; c++) out[at + 2 * c] = uint8_t(n.name[c]);
        out[at + 64] = uint8_t((chars + 1) * 2);
        out[at + 66] = uint8_t(n.type);
        out[at + 67] = 1;
        Set32(out, at + 68, uint32_t(left[i]));
        Set32(out, at + 72, uint32_t(right[i]));
        Set32(out, at + 76, uint32_t(child[i]));
        uint32_t first = i == 0 ? miniStart : start[i];
        uint32_t size = i == 0 ? uint32_t(mini.size()) : uint32_t(n.data.size());
        Set32(out, at + 116, first);
        Set32(out, at + 120, size);
        layout_.entryIndex[paths[i]] = int(i);
        layout_.start[paths[i]] = first;
    }
    // Unused slots of the last directory sector.
    for (size_t i = entries; i < size_t(dirSectors) * 4; i++) {
        size_t at = EntryOffset(int(i));
        Set32(out, at + 68, kFree);
        Set32(out, at + 72, kFree);
        Set32(out, at + 76, kFree);
    }
    layout_.dirSectors = dirSectors;
    for (uint32_t s = 0; s < fat; s++) layout_.depotSectors.push_back(fatStart + s);
    layout_.smallDepotStart = smallDepotStart;
    layout_.extraStart = extra ? extraStart : kEnd;
    return out;
}

// ---- BIFF records ----

void BiffWriter::Record(uint16_t opcode, const Bytes& data) {
    Put16(data_, opcode);
    Put16(data_, uint16_t(data.size()));
    data_.insert(data_.end(), data.begin(), data.end());
}

void BiffWriter::Bof(uint16_t type) {
    Bytes d;
    Put16(d, version_);
    Put16(d, type);
    Put16(d, 0x0DBB);
    Put16(d, 0x07CC);
    if (version_ == 0x0600) {
        Put32(d, 0);
        Put32(d, 0x0206);
    }
    Record(0x0809, d);
}

namespace {
Bytes Cell(int row, int col, int xf) {
    Bytes d;
    Put16(d, uint16_t(row));
    Put16(d, uint16_t(col));
    Put16(d, uint16_t(xf));
    return d;
}
bool Fits8(const std::u16string& s) {
    for (char16_t c : s)
        if (c > 0xFF) return false;
    return true;
}
// A BIFF8 text body: flags byte, then the characters.
void PutChars(Bytes& d, const std::u16string& s) {
    bool wide = !Fits8(s);
    d.push_back(wide ? 1 : 0);
    for (char16_t c : s) {
        if (wide)
            Put16(d, uint16_t(c));
        else
            d.push_back(uint8_t(c));
    }
}
}  // namespace

void BiffWriter::Xf(uint16_t font, uint16_t format) {
    Bytes d;
    Put16(d, font);
    Put16(d, format);
    d.resize(version_ == 0x0600 ? 20 : 16, 0);
    Record(0x00E0, d);
}

void BiffWriter::Font(uint16_t height, const std::string& name) {
    Bytes d;
    Put16(d, height);
    Put16(d, 0);
    Put16(d, 0x7FFF);
    Put16(d, 400);
    Put16(d, 0);
    d.push_back(0);
    d.push_back(0);
    d.push_back(0);
    d.push_back(0);
    d.push_back(uint8_t(name.size()));
    if (version_ == 0x0600) d.push_back(0);
    d.insert(d.end(), name.begin(), name.end());
    Record(0x0031, d);
}

void BiffWriter::BoundSheet(const std::string& name, uint8_t hidden) {
    Bytes d;
    Put32(d, 0);
    d.push_back(hidden);
    d.push_back(0);
    d.push_back(uint8_t(name.size()));
    if (version_ == 0x0600) d.push_back(0);
    d.insert(d.end(), name.begin(), name.end());
    Record(0x0085, d);
}

void BiffWriter::Number(int row, int col, int xf, double value) {
    Bytes d = Cell(row, col, xf);
    PutDouble(d, value);
    Record(0x0203, d);
}

void BiffWriter::Rk(int row, int col, int xf, uint32_t rk) {
    Bytes d = Cell(row, col, xf);
    Put32(d, rk);
    Record(0x027E, d);
}

void BiffWriter::MulRk(int row, int firstCol, const std::vector<std::pair<int, uint32_t>>& xfRk) {
    Bytes d;
    Put16(d, uint16_t(row));
    Put16(d, uint16_t(firstCol));
    for (auto& p : xfRk) {
        Put16(d, uint16_t(p.first));
        Put32(d, p.second);
    }
    Put16(d, uint16_t(firstCol + int(xfRk.size()) - 1));
    Record(0x00BD, d);
}

void BiffWriter::Label(int row, int col, int xf, const std::u16string& text) {
    Bytes d = Cell(row, col, xf);
    Put16(d, uint16_t(text.size()));
    PutChars(d, text);
    Record(0x0204, d);
}

void BiffWriter::Label8(int row, int col, int xf, const std::string& bytes) {
    Bytes d = Cell(row, col, xf);
    Put16(d, uint16_t(bytes.size()));
    d.insert(d.end(), bytes.begin(), bytes.end());
    Record(0x0204, d);
}

void BiffWriter::RString(int row, int col, int xf, const std::string& bytes) {
    Bytes d = Cell(row, col, xf);
    Put16(d, uint16_t(bytes.size()));
    d.insert(d.end(), bytes.begin(), bytes.end());
    d.push_back(1);  // one formatting run
    d.push_back(0);
    d.push_back(0);
    Record(0x00D6, d);
}

void BiffWriter::LabelSst(int row, int col, int xf, uint32_t index) {
    Bytes d = Cell(row, col, xf);
    Put32(d, index);
    Record(0x00FD, d);
}

void BiffWriter::BoolErr(int row, int col, int xf, uint8_t value, uint8_t kind) {
    Bytes d = Cell(row, col, xf);
    d.push_back(value);
    d.push_back(kind);
    Record(0x0205, d);
}

void BiffWriter::FormulaNumber(int row, int col, int xf, double value) {
    Bytes d = Cell(row, col, xf);
    PutDouble(d, value);
    Put16(d, 0);
    Put32(d, 0);
    Put16(d, 0);  // an empty parsed expression
    Record(0x0006, d);
}

void BiffWriter::FormulaOther(int row, int col, int xf, uint8_t kind, uint8_t value) {
    Bytes d = Cell(row, col, xf);
    d.push_back(kind);
    d.push_back(0);
    d.push_back(value);
    d.push_back(0);
    d.push_back(0);
    d.push_back(0);
    Put16(d, 0xFFFF);
    Put16(d, 0);
    Put32(d, 0);
    Put16(d, 0);
    Record(0x0006, d);
}

void BiffWriter::String(const std::u16string& text) {
    Bytes d;
    Put16(d, uint16_t(text.size()));
    if (version_ == 0x0600)
        PutChars(d, text);
    else
        for (char16_t c : text) d.push_back(uint8_t(c));
    Record(0x0207, d);
}

void BiffWriter::Array(int firstRow, int lastRow, int firstCol, int lastCol) {
    Bytes d;
    Put16(d, uint16_t(firstRow));
    Put16(d, uint16_t(lastRow));
    d.push_back(uint8_t(firstCol));
    d.push_back(uint8_t(lastCol));
    Put16(d, 0);
    Put32(d, 0);
    Put16(d, 0);
    Record(0x0221, d);
}

void BiffWriter::Sst(const std::vector<SstString>& strings, size_t recordLimit) {
    std::vector<Bytes> records(1);
    Put32(records[0], uint32_t(strings.size()));
    Put32(records[0], uint32_t(strings.size()));
    auto room = [&]() { return recordLimit - records.back().size(); };
    auto need = [&](size_t n) {
        if (room() < n) records.emplace_back();
    };
    for (const SstString& s : strings) {
        bool wide = s.wide || (s.wideAfterSplit < 0 && !Fits8(s.text));
        need(3 + (s.runs ? 2 : 0) + (s.extSize ? 4 : 0) + (wide ? 2 : 1));
        Bytes& h = records.back();
        Put16(h, uint16_t(s.text.size()));
        h.push_back(uint8_t((wide ? 1 : 0) | (s.runs ? 8 : 0) | (s.extSize ? 4 : 0)));
        if (s.runs) Put16(h, uint16_t(s.runs));
        if (s.extSize) Put32(h, s.extSize);
        for (char16_t c : s.text) {
            size_t width = wide ? 2 : 1;
            if (room() < width) {
                records.emplace_back();
                wide = s.wideAfterSplit < 0 ? wide : s.wideAfterSplit == 1;
                records.back().push_back(wide ? 1 : 0);
            }
            if (wide)
                Put16(records.back(), uint16_t(c));
            else
                records.back().push_back(uint8_t(c));
        }
        for (int r = 0; r < s.runs; r++) {
            need(4);
            Put16(records.back(), uint16_t(r));
            Put16(records.back(), 0);
        }
        for (uint32_t e = 0; e < s.extSize; e++) {
            need(1);
            records.back().push_back(0xEE);
        }
    }
    Record(0x00FC, records[0]);
    for (size_t i = 1; i < records.size(); i++) Record(0x003C, records[i]);
}
