// Directory walks, streams and messages of the compound document reader.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/lib/xls2txt/cole/cole.h"
#include "common/lib/xls2txt/cole/oleinternal.h"
#include "platform/Output.h"

namespace {

bool IsContainer(const OleDirEntry& e) { return e.type == OLE_TYPE_STORAGE || e.type == OLE_TYPE_ROOT; }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

struct PathWalk {
    const char* rest;  // the path from the current component on
    OleAction action;
    void* data;
};

int VisitPath(OleFileSystem* fs, int entry, void* data, int* err) {
    PathWalk* w = static_cast<PathWalk*>(data);
    const OleDirEntry& e = fs->entries[entry];
    int i = 0;
    while (w->rest[i] && !IsSeparator(w->rest[i]) && e.name[i] == w->rest[i]) i++;
    if (e.name[i] != 0 || (w->rest[i] && !IsSeparator(w->rest[i]))) return OLE_WALK_NEXT;
    if (IsSeparator(w->rest[i])) {
        if (e.type != OLE_TYPE_STORAGE) {
            OleSetError(err, OLE_ERR_PATH_NOT_STORAGE);
            return OLE_WALK_STOP;
        }
        w->rest += i + 1;
        return OLE_WALK_DESCEND;
    }
    if (w->action) w->action(fs, entry, w->data);
    OleSetError(err, OLE_FOUND);
    return OLE_WALK_STOP;
}

// Names are unique within a storage: once the walk has entered the storage
// of a matching component, the end of its row means the path is not there.
int LeavePath(OleFileSystem*, int, void*, int* err) {
    OleSetError(err, OLE_ERR_NOT_FOUND);
    return OLE_WALK_STOP;
}

void KeepEntry(OleFileSystem*, int entry, void* data) { *static_cast<int*>(data) = entry; }

int PrintEntry(OleFileSystem* fs, int entry, void* data, int*) {
    FILE* out = static_cast<FILE*>(data);
    const OleDirEntry& e = fs->entries[entry];
    for (int i = 1; i < e.level; i++) std::fputs("|  ", out);
    if (e.level > 0) std::fputs(e.next == OLE_NONE ? "\\--" : "|--", out);
    const char* kind = IsContainer(e) ? "DIR " : e.type == OLE_TYPE_STREAM ? "FILE" : "????";
    std::fprintf(out, "%s %7u %08lx-%08lx %08lx-%08lx", kind, e.size, (unsigned long)e.times[0],
                 (unsigned long)e.times[1], (unsigned long)e.times[2], (unsigned long)e.times[3]);
    unsigned char first = static_cast<unsigned char>(e.name[0]);
    if (first && !std::isprint(first))
        std::fprintf(out, " '\\x%02x%s'\n", first, e.name + 1);
    else
        std::fprintf(out, " '%s'\n", e.name);
    return OLE_WALK_DESCEND;
}

}  // namespace

int OleLocate(OleFileSystem* fs, void* data, const OleWalkHooks* hooks, int* err) {
    if (fs == nullptr || hooks == nullptr || hooks->visit == nullptr) {
        OleSetError(err, OLE_ERR_UNKNOWN);
        return 0;
    }
    // The tree was checked at mount: no cycles, so the depth is bounded by
    // the number of entries.
    int* parents = static_cast<int*>(std::malloc(size_t(fs->entryCount) * sizeof(int)));
    if (parents == nullptr) {
        OleSetError(err, OLE_ERR_MEMORY);
        return 0;
    }
    int depth = 0;
    int result = 0;
    int32_t cur = fs->entries[fs->root].child;
    for (;;) {
        if (cur == OLE_NONE) {
            if (depth == 0) break;
            int parent = parents[--depth];
            if (hooks->leave && hooks->leave(fs, parent, data, err) == OLE_WALK_STOP) {
                result = 1;
                break;
            }
            cur = fs->entries[parent].next;
            continue;
        }
        int what = hooks->visit(fs, cur, data, err);
        if (what == OLE_WALK_STOP) {
            result = 1;
            break;
        }
        if (what == OLE_WALK_DESCEND && IsContainer(fs->entries[cur]) && depth < fs->entryCount) {
            parents[depth++] = cur;
            cur = fs->entries[cur].child;
            continue;
        }
        cur = fs->entries[cur].next;
    }
    std::free(parents);
    return result;
}

bool OleLocatePath(OleFileSystem* fs, const char* path, OleAction action, void* data, int* err) {
    if (path == nullptr || path[0] != '/') {
        OleSetError(err, OLE_ERR_BAD_PATH);
        return false;
    }
    PathWalk walk{path + 1, action, data};
    OleWalkHooks hooks{VisitPath, LeavePath};
    int code = OLE_ERR_NOT_FOUND;
    if (OleLocate(fs, &walk, &hooks, &code) == 0 && code != OLE_ERR_MEMORY) code = OLE_ERR_NOT_FOUND;
    OleSetError(err, code);
    return code == OLE_FOUND;
}

OleStream* OleOpenStream(OleFileSystem* fs, int entry, int* err) {
    if (fs == nullptr || entry < 0 || entry >= fs->entryCount || fs->entries[entry].type != OLE_TYPE_STREAM) {
        OleSetError(err, OLE_ERR_BAD_STREAM);
        return nullptr;
    }
    OleStream* s = static_cast<OleStream*>(std::calloc(1, sizeof(OleStream)));
    if (s == nullptr) {
        OleSetError(err, OLE_ERR_MEMORY);
        return nullptr;
    }
    s->file = OleCreateTempFile(&s->fileName, err);
    if (s->file == nullptr) {
        std::free(s);
        return nullptr;
    }
    const OleDirEntry& e = fs->entries[entry];
    bool small = e.size < OLE_SMALL_LIMIT;
    int code = 0;
    bool ok = OleCopyChain(fs, s->file, e.start, e.size, small, OLE_ERR_READ, &code);
    if (ok && std::fflush(s->file) != 0) {
        code = OLE_ERR_WRITE;
        ok = false;
    }
    if (!ok) {
        OleRemoveTempFile(s->file, s->fileName, nullptr);
        std::free(s);
        OleSetError(err, code);
        return nullptr;
    }
    std::rewind(s->file);
    s->entry = entry;
    s->size = e.size;
    s->position = 0;
    s->fs = fs;
    return s;
}

OleStream* OleOpenStreamPath(OleFileSystem* fs, const char* path, int* err) {
    int entry = -1;
    if (!OleLocatePath(fs, path, KeepEntry, &entry, err)) return nullptr;
    if (fs->entries[entry].type != OLE_TYPE_STREAM) {
        OleSetError(err, OLE_ERR_NOT_STREAM);
        return nullptr;
    }
    return OleOpenStream(fs, entry, err);
}

bool OleCloseStream(OleStream* stream, int* err) {
    if (stream == nullptr) return false;
    bool failed = OleRemoveTempFile(stream->file, stream->fileName, err);
    std::free(stream);
    return failed;
}

size_t OleReadStream(OleStream* stream, void* buffer, size_t n, int* err) {
    uint32_t left = stream->size - stream->position;
    if (left == 0) {
        OleSetError(err, OLE_ERR_EOF);
        return 0;
    }
    if (n > left) n = left;
    size_t got = std::fread(buffer, 1, n, stream->file);
    stream->position += uint32_t(got);
    if (got != n) OleSetError(err, OLE_ERR_READ);
    return got;
}

bool OleSeekStream(OleStream* stream, long offset, int mode, int* err) {
    if (mode < OLE_SEEK_SET || mode > OLE_SEEK_FROM_END) {
        OleSetError(err, OLE_ERR_SEEK_MODE);
        return false;
    }
    long long size = stream->size, pos = stream->position, target = 0;
    switch (mode) {
        case OLE_SEEK_SET:
            target = offset;
            break;
        case OLE_SEEK_FORWARD:
            target = pos + offset;
            break;
        case OLE_SEEK_BACKWARD:
            target = pos - offset;
            break;
        default:
            target = size - offset;
            break;
    }
    if (offset < 0 || target < 0 || target > size) {
        OleSetError(err, OLE_ERR_SEEK_RANGE);
        return false;
    }
    if (fseeko(stream->file, off_t(target), SEEK_SET) != 0) {
        OleSetError(err, OLE_ERR_SEEK);
        return false;
    }
    stream->position = uint32_t(target);
    return true;
}

bool OleStreamEof(const OleStream* stream) { return stream->position >= stream->size; }

bool OleOpenStorage(OleFileSystem* fs, int entry, OleStorageIter* it, int* err) {
    if (fs == nullptr || entry < 0 || entry >= fs->entryCount || !IsContainer(fs->entries[entry])) {
        OleSetError(err, OLE_ERR_NOT_STORAGE);
        return false;
    }
    it->fs = fs;
    it->current = fs->entries[entry].child;
    return true;
}

int OleNextEntry(OleStorageIter* it) {
    int entry = it->current;
    if (entry != OLE_NONE) it->current = it->fs->entries[entry].next;
    return entry;
}

void OlePrintTree(OleFileSystem* fs, FILE* out) {
    PrintEntry(fs, fs->root, out, nullptr);
    OleWalkHooks hooks{PrintEntry, nullptr};
    OleLocate(fs, out, &hooks, nullptr);
}

void OlePrintError(const char* prefix, int code) {
    if (prefix) std::fprintf(stderr, "%s: ", prefix);
    std::fprintf(stderr, " errno=%d ", code);
    const char* text = nullptr;
    switch (code) {
        case OLE_ERR_OPEN:
            text = "Cannot open the file\n";
            break;
        case OLE_ERR_READ:
            text = "Short read length returned...the file is probably corrupted\n";
            break;
        case OLE_ERR_NOT_OLE:
            text = "The file is not a OLE2 file\n";
            break;
        case OLE_ERR_DAMAGED:
            text = "The file has a short OLE2 header or it is not really an OLE2 file.\n";
            break;
        case OLE_ERR_NOT_STORAGE:
            text = "The OLE2 entry is not a substorage object\n";
            break;
        case OLE_ERR_BAD_STREAM:
            text = "The substorage object is not valid\n";
            break;
        case OLE_ERR_NOT_FOUND:
            text = "OLE2 object not found\n";
            break;
        case OLE_ERR_EOF:
            text = "End of stream object has been reached\n";
            break;
        case OLE_ERR_PATH_NOT_STORAGE:
            text = "cole - The OLE2 object searched for is not a substorage object\n";
            break;
        case OLE_ERR_BAD_PATH:
            text = "Illegal OLE object name\n";
            break;
        case OLE_ERR_NOT_STREAM:
            text = "The OLE2 object is not a stream\n";
            break;
        case OLE_ERR_SEEK_RANGE:
            text = "The seek offset is an illegal value\n";
            break;
        case OLE_ERR_SEEK_MODE:
            text = "The Seek Flag is not valid\n";
            break;
        case OLE_ERR_UNKNOWN:
            text = "An unknown error ocurred in the cole libary (might be a bug)\n";
            break;
        case OLE_ERR_MEMORY:
        case OLE_ERR_CLOSE:
        case OLE_ERR_WRITE:
        case OLE_ERR_DELETE:
        case OLE_ERR_TEMPNAME:
        case OLE_ERR_SEEK:
        case OLE_ERR_SYSTEM:
            std::perror("cole");
            return;
        default:
            std::fprintf(stderr, "An unknown error %d ocurred in the cole libabry (might be a bug)\n", code);
            return;
    }
    std::fputs(text, stderr);
}

void OleDumpBuffer(const void* buffer, const void* start, size_t length, const char* title) {
    if (buffer == nullptr) {
        PrintFn("VERBOSE: can't dump because m is NULL\n");
        return;
    }
    if (start == nullptr) {
        PrintFn("VERBOSE: can't dump because start is NULL\n");
        return;
    }
    const unsigned char* m = static_cast<const unsigned char*>(buffer);
    unsigned from = unsigned(m - static_cast<const unsigned char*>(start));
    if (title) PrintFn("VERBOSE: %s (from 0x%08x length 0x%08x (%d)):\n", title, from, unsigned(length), int(length));
    for (size_t line = 0; line < length; line += 16) {
        size_t count = length - line < 16 ? length - line : 16;
        char chars[18];
        int c = 0;
        PrintFn("%08x  ", unsigned(from + line));
        for (size_t j = 0; j < 16; j++) {
            if (j < count) {
                unsigned char b = m[line + j];
                PrintFn(j == 7 ? "%02x-" : j == 15 ? "%02x" : "%02x ", b);
                chars[c++] = std::isprint(b) ? char(b) : '.';
                if (j == 7 && count > 8) chars[c++] = '-';
            } else {
                std::fputs(j == 15 ? "  " : "   ", stdout);
            }
        }
        chars[c] = 0;
        PrintFn("  %s\n", chars);
    }
}
