// Writers of compound files and BIFF records for the workbook import tests:
// the tests build their workbooks (and broken variants of them) in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint16_t v);
void Put32(Bytes& b, uint32_t v);
void PutDouble(Bytes& b, double v);
void Set32(Bytes& b, size_t offset, uint32_t v);
uint32_t Get32(const Bytes& b, size_t offset);

// A compound file of streams and storages below the root. Streams below
// 4096 bytes go to small sectors. Each row of siblings is stored as a
// balanced tree (left siblings through "previous", right ones through
// "next"), as real files do.
class CfbWriter {
  public:
    // path: "Workbook" or "Storage/Stream"; missing storages are created.
    void AddStream(const std::string& path, const Bytes& data);
    void AddStorage(const std::string& path);
    Bytes Build();

    // Where Build put things, for tests that damage a file.
    struct Layout {
        uint32_t dirStart = 0;
        uint32_t dirSectors = 0;
        std::vector<uint32_t> depotSectors;  // sector numbers of the allocation table
        uint32_t smallDepotStart = 0;
        uint32_t extraStart = 0;
        std::map<std::string, int> entryIndex;  // path -> directory index
        std::map<std::string, uint32_t> start;  // path -> first sector
    };
    const Layout& GetLayout() const { return layout_; }
    // Offsets into the built file.
    static size_t SectorOffset(uint32_t n) { return (size_t(n) + 1) * 512; }
    size_t EntryOffset(int index) const;
    size_t DepotEntryOffset(uint32_t sector) const;

  private:
    struct Node {
        std::string name;
        int type = 2;
        Bytes data;
        std::vector<int> children;
    };
    int Find(int parent, const std::string& name) const;
    int Ensure(const std::string& path, int type);
    std::vector<Node> nodes_{Node{"Root Entry", 5, {}, {}}};
    Layout layout_;
};

// Records of a BIFF stream.
class BiffWriter {
  public:
    explicit BiffWriter(uint16_t version = 0x0600) : version_(version) {}
    void Record(uint16_t opcode, const Bytes& data);
    void Bof(uint16_t type);  // 0x0005 workbook globals, 0x0010 worksheet
    void Eof() { Record(0x000A, {}); }
    void Xf(uint16_t font, uint16_t format);
    void Font(uint16_t height, const std::string& name);
    void BoundSheet(const std::string& name, uint8_t hidden = 0);
    void Number(int row, int col, int xf, double value);
    void Rk(int row, int col, int xf, uint32_t rk);
    void MulRk(int row, int firstCol, const std::vector<std::pair<int, uint32_t>>& xfRk);
    // BIFF8 LABEL: 8-bit when every character fits, else UTF-16.
    void Label(int row, int col, int xf, const std::u16string& text);
    // BIFF5 LABEL and RSTRING: the bytes as they are.
    void Label8(int row, int col, int xf, const std::string& bytes);
    void RString(int row, int col, int xf, const std::string& bytes);
    void LabelSst(int row, int col, int xf, uint32_t index);
    void BoolErr(int row, int col, int xf, uint8_t value, uint8_t kind);
    void FormulaNumber(int row, int col, int xf, double value);
    // kind 0 string (a STRING record follows), 1 boolean, 2 error.
    void FormulaOther(int row, int col, int xf, uint8_t kind, uint8_t value);
    void String(const std::u16string& text);
    void Array(int firstRow, int lastRow, int firstCol, int lastCol);
    void Date1904(bool on) { Record(0x0022, {uint8_t(on), 0}); }

    // Shared strings, split into CONTINUE records of at most recordLimit
    // data bytes. wideAfterSplit: the character width of the part of a
    // string that runs on into a CONTINUE record (-1: as it began).
    struct SstString {
        std::u16string text;
        bool wide = false;  // 16-bit characters (also when one needs them and no split is set)
        int wideAfterSplit = -1;
        int runs = 0;
        uint32_t extSize = 0;
    };
    void Sst(const std::vector<SstString>& strings, size_t recordLimit = 8224);

    const Bytes& Data() const { return data_; }

  private:
    uint16_t version_;
    Bytes data_;
};

Bytes Utf16(const std::u16string& s);
