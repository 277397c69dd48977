// Mounting of a compound document: header, sector allocation tables,
// directory and the small-sector container. The file is outside input:
// every sector number, chain and directory index is checked, and a cycle in
// a chain or in the directory tree is an error, never a loop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/lib/xls2txt/cole/cole.h"
#include "common/lib/xls2txt/cole/oleinternal.h"
#include "platform/Output.h"
#include "platform/Platform.h"

namespace {

const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr int kHeaderDepotSlots = 109;
constexpr int kWordsPerSector = OLE_SECTOR_SIZE / 4;      // 128
constexpr int kExtraSlots = kWordsPerSector - 1;          // 127 depot sectors per extra sector
constexpr int kEntriesPerSector = OLE_SECTOR_SIZE / 128;  // 4
// Sector n starts at (n + 1) * 512; offsets must fit a signed 32-bit value.
constexpr uint32_t kMaxSectors = 0x7FFFFFFFu / OLE_SECTOR_SIZE - 1;

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// A set of sector numbers, to notice a chain that comes back to a sector.
struct SectorSet {
    unsigned char* bits = nullptr;
    uint32_t count = 0;
    bool Init(uint32_t n) {
        count = n;
        bits = static_cast<unsigned char*>(std::calloc(n / 8 + 1, 1));
        return bits != nullptr;
    }
    // false when n was already in the set.
    bool Add(uint32_t n) {
        unsigned char mask = static_cast<unsigned char>(1u << (n % 8));
        if (bits[n / 8] & mask) return false;
        bits[n / 8] |= mask;
        return true;
    }
    ~SectorSet() { std::free(bits); }
};

bool SeekTo(FILE* f, uint64_t offset) { return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0; }

// Reads one whole sector of the file.
bool ReadSector(OleFileSystem* fs, uint32_t n, unsigned char* buf) {
    if (n >= fs->sectorCount) return false;
    uint64_t offset = (uint64_t(n) + 1) * OLE_SECTOR_SIZE;
    if (offset + OLE_SECTOR_SIZE > fs->inputSize) return false;
    if (!SeekTo(fs->input, offset)) return false;
    return std::fread(buf, 1, OLE_SECTOR_SIZE, fs->input) == size_t(OLE_SECTOR_SIZE);
}

// Follows a chain through the depot and lists its sectors (the list grows by
// 20 entries). Values of -1 and -3, numbers outside the depot or the file,
// and a sector met twice end with false.
bool ListChain(OleFileSystem* fs, uint32_t start, uint32_t** listOut, uint32_t* countOut, int* err) {
    *listOut = nullptr;
    *countOut = 0;
    SectorSet seen;
    if (!seen.Init(fs->sectorCount)) {
        OleSetError(err, OLE_ERR_MEMORY);
        return false;
    }
    uint32_t* list = nullptr;
    uint32_t count = 0, capacity = 0;
    for (uint32_t n = start; n != OLE_END_OF_CHAIN; n = fs->bigDepot[n]) {
        if (n >= fs->bigDepotCount || n >= fs->sectorCount || !seen.Add(n)) {
            std::free(list);
            OleSetError(err, OLE_ERR_DAMAGED);
            return false;
        }
        if (count == capacity) {
            capacity += 20;
            uint32_t* grown = static_cast<uint32_t*>(std::realloc(list, capacity * sizeof(uint32_t)));
            if (grown == nullptr) {
                std::free(list);
                OleSetError(err, OLE_ERR_MEMORY);
                return false;
            }
            list = grown;
        }
        list[count++] = n;
    }
    *listOut = list;
    *countOut = count;
    return true;
}

void FreeTables(OleFileSystem* fs) {
    std::free(fs->entries);
    std::free(fs->bigDepot);
    std::free(fs->smallDepot);
    fs->entries = nullptr;
    fs->bigDepot = fs->smallDepot = nullptr;
}

// Releases everything of a failed mount. The caller reports the code; the
// source position and the file handle's address are of no use to a user.
OleFileSystem* FailMount(OleFileSystem* fs, int code, int* err) {
    std::fclose(fs->input);
    if (fs->smallBlockFile) OleRemoveTempFile(fs->smallBlockFile, fs->smallBlockFileName, nullptr);
    FreeTables(fs);
    std::free(fs);
    OleSetError(err, code);
    return nullptr;
}

bool ReadDepot(OleFileSystem* fs, const unsigned char* header, int* err) {
    uint32_t depotCount = Le32(header + 0x2C);
    uint32_t extraStart = Le32(header + 0x44);
    uint32_t extraCount = Le32(header + 0x48);
    if (uint64_t(depotCount) > kHeaderDepotSlots + uint64_t(kExtraSlots) * extraCount || depotCount > fs->sectorCount ||
        depotCount == 0) {
        OleSetError(err, OLE_ERR_DAMAGED);
        return false;
    }
    fs->bigDepot = static_cast<uint32_t*>(std::malloc(size_t(depotCount) * OLE_SECTOR_SIZE));
    if (fs->bigDepot == nullptr) {
        OleSetError(err, OLE_ERR_MEMORY);
        return false;
    }
    unsigned char sector[OLE_SECTOR_SIZE];
    uint32_t read = 0;
    auto readDepotSector = [&](uint32_t n) {
        if (!ReadSector(fs, n, sector)) return false;
        for (int i = 0; i < kWordsPerSector; i++) fs->bigDepot[read * kWordsPerSector + i] = Le32(sector + 4 * i);
        read++;
        return true;
    };
    bool listEnded = false;
    for (int i = 0; i < kHeaderDepotSlots && read < depotCount && !listEnded; i++) {
        uint32_t n = Le32(header + 0x4C + 4 * i);
        if (n >= OLE_DEPOT_SECTOR - 1) {  // -1, -2, -3 and -4 end the list
            listEnded = true;
        } else if (!readDepotSector(n)) {
            OleSetError(err, OLE_ERR_DAMAGED);
            return false;
        }
    }
    // The extra-depot chain: 127 depot sector numbers per sector, then the
    // next extra sector. It can be no longer than its count in the header.
    unsigned char extra[OLE_SECTOR_SIZE];
    uint32_t extraSeen = 0;
    for (uint32_t x = extraStart; read < depotCount && !listEnded; x = Le32(extra + 4 * kExtraSlots)) {
        if (++extraSeen > extraCount || !ReadSector(fs, x, extra)) {
            OleSetError(err, OLE_ERR_DAMAGED);
            return false;
        }
        for (int i = 0; i < kExtraSlots && read < depotCount && !listEnded; i++) {
            uint32_t n = Le32(extra + 4 * i);
            if (n >= OLE_DEPOT_SECTOR - 1) {
                listEnded = true;
            } else if (!readDepotSector(n)) {
                OleSetError(err, OLE_ERR_DAMAGED);
                return false;
            }
        }
    }
    fs->bigDepotCount = read * kWordsPerSector;
    return true;
}

// Reads every sector of a chain: prepare(count) allocates room for count
// sectors (false: out of memory), take(k, sector) uses the k-th one.
template <class Prepare, class Take>
bool ReadChain(OleFileSystem* fs, uint32_t start, Prepare prepare, Take take, int* err) {
    uint32_t* list;
    uint32_t count;
    if (!ListChain(fs, start, &list, &count, err)) return false;
    bool ok = count > 0;
    int code = OLE_ERR_DAMAGED;
    if (ok && !prepare(count)) {
        ok = false;
        code = OLE_ERR_MEMORY;
    }
    unsigned char sector[OLE_SECTOR_SIZE];
    for (uint32_t k = 0; ok && k < count; k++) {
        ok = ReadSector(fs, list[k], sector);
        if (ok) take(k, sector);
    }
    std::free(list);
    if (!ok) OleSetError(err, code);
    return ok;
}

bool ReadSmallDepot(OleFileSystem* fs, uint32_t start, int* err) {
    if (start == OLE_END_OF_CHAIN) return true;
    auto prepare = [&](uint32_t count) {
        fs->smallDepot = static_cast<uint32_t*>(std::malloc(size_t(count) * OLE_SECTOR_SIZE));
        fs->smallDepotCount = count * kWordsPerSector;
        return fs->smallDepot != nullptr;
    };
    auto take = [&](uint32_t k, const unsigned char* sector) {
        for (int i = 0; i < kWordsPerSector; i++) fs->smallDepot[k * kWordsPerSector + i] = Le32(sector + 4 * i);
    };
    return ReadChain(fs, start, prepare, take, err);
}

void DecodeEntry(const unsigned char* p, int index, OleDirEntry* e) {
    std::memset(e, 0, sizeof(*e));
    int units = Le16(p + 64) / 2;
    if (units > 32) units = 32;
    int len = 0;
    for (int i = 0; i < units && len < 31; i++) {
        uint16_t c = Le16(p + 2 * i);
        if (c == 0) break;
        // The low byte; a character whose low byte is 0 must not end the text.
        e->name[len++] = (c & 0xFF) ? char(c & 0xFF) : '?';
    }
    e->name[len] = 0;
    e->type = p[66];
    e->previous = int32_t(Le32(p + 68));
    e->next = int32_t(Le32(p + 72));
    e->child = int32_t(Le32(p + 76));
    for (int i = 0; i < 4; i++) e->times[i] = Le32(p + 100 + 4 * i);
    e->start = Le32(p + 116);
    e->size = Le32(p + 120);
    e->index = index;
}

bool ReadDirectory(OleFileSystem* fs, uint32_t start, int* err) {
    auto prepare = [&](uint32_t count) {
        fs->entryCount = int(count * kEntriesPerSector);
        fs->entries = static_cast<OleDirEntry*>(std::calloc(size_t(fs->entryCount), sizeof(OleDirEntry)));
        return fs->entries != nullptr;
    };
    auto take = [&](uint32_t k, const unsigned char* sector) {
        for (int i = 0; i < kEntriesPerSector; i++) {
            int index = int(k) * kEntriesPerSector + i;
            DecodeEntry(sector + 128 * i, index, &fs->entries[index]);
        }
    };
    return ReadChain(fs, start, prepare, take, err);
}

bool Named(const OleFileSystem* fs, int32_t i) { return i >= 0 && i < fs->entryCount && fs->entries[i].name[0]; }
bool IsContainer(const OleDirEntry& e) { return e.type == OLE_TYPE_STORAGE || e.type == OLE_TYPE_ROOT; }

// Checks the tree below the root and links every row of siblings into one
// chain through next: the next-chain of the row's first child, then each
// left sibling met, appended with its own chain. Every entry may be reached
// once only, so a cycle is an error.
bool LinkTree(OleFileSystem* fs, int* err) {
    OleDirEntry* e = fs->entries;
    if (e[0].type != OLE_TYPE_ROOT || !e[0].name[0]) {
        OleSetError(err, OLE_ERR_NOT_OLE);
        return false;
    }
    for (int i = 1; i < fs->entryCount; i++) {
        if (e[i].name[0] && e[i].type == OLE_TYPE_ROOT) {
            OleSetError(err, OLE_ERR_NOT_OLE);
            return false;
        }
    }
    size_t n = size_t(fs->entryCount);
    int* storages = static_cast<int*>(std::malloc(n * sizeof(int)));
    int* row = static_cast<int*>(std::malloc(n * sizeof(int)));
    int* pending = static_cast<int*>(std::malloc(n * sizeof(int)));
    bool* reached = static_cast<bool*>(std::calloc(n, sizeof(bool)));
    bool ok = storages && row && pending && reached;
    if (!ok) OleSetError(err, OLE_ERR_MEMORY);
    int stackTop = 0;
    if (ok) {
        reached[0] = true;
        e[0].next = e[0].previous = OLE_NONE;
        e[0].level = 0;
        storages[stackTop++] = 0;
    }
    while (ok && stackTop > 0) {
        int parent = storages[--stackTop];
        int32_t first = e[parent].child;
        if (first == OLE_NONE) continue;
        int rowCount = 0, pendingHead = 0, pendingCount = 0;
        pending[pendingCount++] = first;
        while (ok && pendingHead < pendingCount) {
            for (int32_t x = pending[pendingHead++]; x != OLE_NONE; x = e[x].next) {
                if (!Named(fs, x) || reached[x]) {
                    ok = false;
                    break;
                }
                reached[x] = true;
                row[rowCount++] = x;
                e[x].level = e[parent].level + 1;
                if (e[x].previous != OLE_NONE) {
                    if (!Named(fs, e[x].previous) || reached[e[x].previous]) {
                        ok = false;
                        break;
                    }
                    pending[pendingCount++] = e[x].previous;
                }
                if (e[x].next != OLE_NONE && !Named(fs, e[x].next)) {
                    ok = false;
                    break;
                }
            }
        }
        if (!ok) {
            OleSetError(err, OLE_ERR_NOT_OLE);
            break;
        }
        e[parent].child = row[0];
        for (int i = 0; i < rowCount; i++) {
            OleDirEntry& r = e[row[i]];
            r.next = i + 1 < rowCount ? row[i + 1] : OLE_NONE;
            r.previous = OLE_NONE;
            if (IsContainer(r))
                storages[stackTop++] = row[i];
            else
                r.child = OLE_NONE;
        }
    }
    // Entries outside the tree are never walked; keep their links harmless.
    for (int i = 0; ok && i < fs->entryCount; i++) {
        if (!reached[i]) e[i].next = e[i].child = e[i].previous = OLE_NONE;
    }
    std::free(storages);
    std::free(row);
    std::free(pending);
    std::free(reached);
    return ok;
}

}  // namespace

FILE* OleCreateTempFile(char** nameOut, int* err) {
    char path[512];
    *nameOut = nullptr;
    FILE* f = PlatformCreateTempFile("ole", path, sizeof(path));
    if (f == nullptr) {
        if (JoinPath(path, sizeof(path), PlatformTempDir(), "oleXXXXXX")) PrintFn("FILE open err: '%s' \n", path);
        OleSetError(err, OLE_ERR_OPEN);
        return nullptr;
    }
    *nameOut = strdup(path);
    if (*nameOut == nullptr) {
        std::fclose(f);
        std::remove(path);
        OleSetError(err, OLE_ERR_MEMORY);
        return nullptr;
    }
    return f;
}

bool OleRemoveTempFile(FILE* file, char* name, int* err) {
    bool failed = false;
    if (file && std::fclose(file) != 0) {
        OleSetError(err, OLE_ERR_CLOSE);
        failed = true;
    }
    if (name && std::remove(name) != 0 && !failed) {
        OleSetError(err, OLE_ERR_DELETE);
        failed = true;
    }
    std::free(name);
    return failed;
}

bool OleCopyChain(OleFileSystem* fs, FILE* out, uint32_t start, uint32_t size, bool small, int readErr, int* err) {
    const uint32_t* table = small ? fs->smallDepot : fs->bigDepot;
    uint32_t tableCount = small ? fs->smallDepotCount : fs->bigDepotCount;
    uint32_t sectorSize = small ? OLE_SMALL_SECTOR_SIZE : OLE_SECTOR_SIZE;
    if (size == 0) return true;
    if (table == nullptr || (small && fs->smallBlockFile == nullptr)) {
        OleSetError(err, OLE_ERR_DAMAGED);
        return false;
    }
    SectorSet seen;
    if (!seen.Init(tableCount)) {
        OleSetError(err, OLE_ERR_MEMORY);
        return false;
    }
    FILE* in = small ? fs->smallBlockFile : fs->input;
    unsigned char buf[OLE_SECTOR_SIZE];
    uint32_t left = size;
    for (uint32_t n = start; left > 0; n = table[n]) {
        if (n >= tableCount || (!small && n >= kMaxSectors) || !seen.Add(n)) {
            OleSetError(err, OLE_ERR_DAMAGED);
            return false;
        }
        uint32_t chunk = left < sectorSize ? left : sectorSize;
        uint64_t offset = small ? uint64_t(n) * OLE_SMALL_SECTOR_SIZE : (uint64_t(n) + 1) * OLE_SECTOR_SIZE;
        // A sector of the table that lies (partly) past the end of the data
        // is a short read, as for a truncated file.
        if (offset + chunk > (small ? uint64_t(fs->smallBlockSize) : fs->inputSize)) {
            OleSetError(err, readErr);
            return false;
        }
        if (!SeekTo(in, offset)) {
            OleSetError(err, OLE_ERR_DAMAGED);
            return false;
        }
        if (std::fread(buf, 1, chunk, in) != chunk) {
            OleSetError(err, readErr);
            return false;
        }
        if (std::fwrite(buf, 1, chunk, out) != chunk) {
            OleSetError(err, OLE_ERR_WRITE);
            return false;
        }
        left -= chunk;
    }
    return true;
}

OleFileSystem* OleMount(const char* fileName, int* err) {
    OleFileSystem* fs = static_cast<OleFileSystem*>(std::calloc(1, sizeof(OleFileSystem)));
    if (fs == nullptr) {
        OleSetError(err, OLE_ERR_MEMORY);
        return nullptr;
    }
    fs->input = fileName ? std::fopen(fileName, "rb") : nullptr;
    if (fs->input == nullptr) {
        std::free(fs);
        OleSetError(err, OLE_ERR_OPEN);
        return nullptr;
    }
    unsigned char header[OLE_SECTOR_SIZE];
    size_t got = std::fread(header, 1, sizeof(header), fs->input);
    if (got == 0) return FailMount(fs, OLE_ERR_DAMAGED, err);
    if (header[0] != kSignature[0]) return FailMount(fs, OLE_ERR_NOT_OLE, err);
    if (got < sizeof(header)) return FailMount(fs, OLE_ERR_DAMAGED, err);
    if (std::memcmp(header, kSignature, sizeof(kSignature)) != 0) return FailMount(fs, OLE_ERR_NOT_OLE, err);

    if (fseeko(fs->input, 0, SEEK_END) != 0) return FailMount(fs, OLE_ERR_DAMAGED, err);
    off_t end = ftello(fs->input);
    if (end < OLE_SECTOR_SIZE) return FailMount(fs, OLE_ERR_DAMAGED, err);
    fs->inputSize = uint64_t(end);
    uint64_t sectors = (fs->inputSize - OLE_SECTOR_SIZE + OLE_SECTOR_SIZE - 1) / OLE_SECTOR_SIZE;
    fs->sectorCount = sectors > kMaxSectors ? kMaxSectors : uint32_t(sectors);

    int code = 0;
    if (!ReadDepot(fs, header, &code)) return FailMount(fs, code, err);
    if (!ReadSmallDepot(fs, Le32(header + 0x3C), &code)) return FailMount(fs, code, err);
    if (!ReadDirectory(fs, Le32(header + 0x30), &code)) return FailMount(fs, code, err);
    if (!LinkTree(fs, &code)) return FailMount(fs, code, err);
    fs->root = 0;

    // The root's stream holds every small sector; it is copied out whole.
    if (fs->smallDepot) {
        fs->smallBlockFile = OleCreateTempFile(&fs->smallBlockFileName, &code);
        if (fs->smallBlockFile == nullptr) return FailMount(fs, code, err);
        const OleDirEntry& root = fs->entries[0];
        // Here a failed write, like a failed read, is a damaged file.
        if (!OleCopyChain(fs, fs->smallBlockFile, root.start, root.size, false, OLE_ERR_DAMAGED, &code))
            return FailMount(fs, code == OLE_ERR_WRITE ? OLE_ERR_DAMAGED : code, err);
        if (std::fflush(fs->smallBlockFile) != 0) return FailMount(fs, OLE_ERR_DAMAGED, err);
        std::rewind(fs->smallBlockFile);
        fs->smallBlockSize = root.size;
    }
    return fs;
}

bool OleUnmount(OleFileSystem* fs, int* err) {
    if (fs == nullptr) return false;
    bool failed = false;
    if (fs->input && std::fclose(fs->input) != 0) {
        OleSetError(err, OLE_ERR_CLOSE);
        failed = true;
    }
    if (fs->smallBlockFile || fs->smallBlockFileName) {
        int code = 0;
        if (OleRemoveTempFile(fs->smallBlockFile, fs->smallBlockFileName, &code)) {
            if (!failed) OleSetError(err, code);
            failed = true;
        }
    }
    FreeTables(fs);
    std::free(fs);
    return failed;
}
