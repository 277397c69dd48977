// Reader of OLE2 compound documents (512-byte sectors, a sector allocation
// table, a small-sector table for short streams and a directory of 128-byte
// entries). It only reads. Streams are handed to the caller as temporary
// files (mkstemp) that are removed when the stream is closed.
//
// Every failure is a small code through the error out-parameter (which may
// be null); OlePrintError prints the code's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum OleError {
    OLE_ERR_MEMORY = 1,             // out of memory
    OLE_ERR_OPEN = 2,               // a file cannot be opened or created
    OLE_ERR_CLOSE = 3,              // a file cannot be closed
    OLE_ERR_READ = 4,               // short read
    OLE_ERR_WRITE = 5,              // write failure
    OLE_ERR_DELETE = 6,             // a temporary file cannot be deleted
    OLE_ERR_TEMPNAME = 7,           // no temporary name
    OLE_ERR_SEEK = 8,               // seek failure
    OLE_ERR_SYSTEM = 9,             // other system error
    OLE_ERR_NOT_OLE = 10,           // not a compound document
    OLE_ERR_DAMAGED = 11,           // damaged or truncated structure
    OLE_ERR_NOT_STORAGE = 12,       // entry is not a storage
    OLE_ERR_BAD_STREAM = 13,        // entry cannot be opened as a stream
    OLE_ERR_NOT_FOUND = 14,         // path not found
    OLE_ERR_EOF = 15,               // end of stream
    OLE_ERR_PATH_NOT_STORAGE = 16,  // a path component before a separator is not a storage
    OLE_ERR_BAD_PATH = 17,          // path does not begin with "/"
    OLE_ERR_NOT_STREAM = 18,        // entry is not a stream
    OLE_ERR_SEEK_RANGE = 19,        // seek outside the stream
    OLE_ERR_SEEK_MODE = 20,         // unknown seek mode
    OLE_ERR_UNKNOWN = 21,           // any other internal failure
    OLE_FOUND = 23,                 // internal: a path walk found its entry
};

constexpr int OLE_SECTOR_SIZE = 512;
constexpr int OLE_SMALL_SECTOR_SIZE = 64;
constexpr uint32_t OLE_SMALL_LIMIT = 4096;  // streams below this live in small sectors
constexpr uint32_t OLE_FREE = 0xFFFFFFFFu;
constexpr uint32_t OLE_END_OF_CHAIN = 0xFFFFFFFEu;
constexpr uint32_t OLE_DEPOT_SECTOR = 0xFFFFFFFDu;
constexpr int32_t OLE_NONE = -1;

enum OleEntryType { OLE_TYPE_STORAGE = 1, OLE_TYPE_STREAM = 2, OLE_TYPE_ROOT = 5 };

struct OleDirEntry {
    char name[32];      // low byte of each UTF-16 character, at most 31
    int type;           // OleEntryType, or anything else for an unknown entry
    uint32_t size;      // stream size in bytes
    int32_t next;       // next sibling in the row, OLE_NONE at its end
    int32_t child;      // first child (storages and root), OLE_NONE when none
    int32_t previous;   // left sibling as stored; folded into next at mount
    int level;          // depth in the tree, root 0
    uint32_t times[4];  // creation and modification time words
    uint32_t start;     // first sector of the stream
    int index;          // own position in the directory
};

struct OleFileSystem {
    OleDirEntry* entries;
    int entryCount;
    int root;            // always 0
    uint32_t* bigDepot;  // sector allocation table
    uint32_t bigDepotCount;
    uint32_t* smallDepot;  // small-sector allocation table, or null
    uint32_t smallDepotCount;
    FILE* smallBlockFile;  // the root's stream, holding all small sectors
    char* smallBlockFileName;
    uint32_t smallBlockSize;
    FILE* input;
    uint64_t inputSize;
    uint32_t sectorCount;  // sectors present (wholly or partly) in the file
};

struct OleStream {
    int entry;
    FILE* file;  // the stream's bytes, open for reading
    char* fileName;
    uint32_t size;
    uint32_t position;
    OleFileSystem* fs;
};

// Opens and checks a compound file; null with the code set on failure.
OleFileSystem* OleMount(const char* fileName, int* err);
// Frees the file system and deletes its temporary file. false on success,
// true (code 3 or 6) when a close or a delete failed; freed in every case.
bool OleUnmount(OleFileSystem* fs, int* err);

// Tree walk below the root. visit is called for each entry of a row, in
// row order, and answers what to do next; leave (may be null) is called when
// the row of a storage the walk descended into has ended.
enum OleWalk { OLE_WALK_NEXT = 0, OLE_WALK_DESCEND = 1, OLE_WALK_STOP = 2 };
struct OleWalkHooks {
    int (*visit)(OleFileSystem* fs, int entry, void* data, int* err);
    int (*leave)(OleFileSystem* fs, int storage, void* data, int* err);
};
// 1 when a hook stopped the walk (the code tells why), 0 when it ended
// (code 1 when memory ran out).
int OleLocate(OleFileSystem* fs, void* data, const OleWalkHooks* hooks, int* err);

// Finds the entry of an absolute path ("/Storage/Stream", "\\" also
// separates) and calls action with it. true when found; otherwise false
// with code 14 (not found), 16 (a component before a separator is not a
// storage) or 17 (path not beginning with "/").
typedef void (*OleAction)(OleFileSystem* fs, int entry, void* data);
bool OleLocatePath(OleFileSystem* fs, const char* path, OleAction action, void* data, int* err);

// Copies the stream of a directory entry into a temporary file; null with a
// code on failure (13 when the entry is not a stream).
OleStream* OleOpenStream(OleFileSystem* fs, int entry, int* err);
// Opens the stream of a path: 17, 14, 16 as OleLocatePath, 18 when the
// entry is not a stream.
OleStream* OleOpenStreamPath(OleFileSystem* fs, const char* path, int* err);
// Deletes the temporary file and frees the stream. false on success, true
// (code 3 or 6) on failure.
bool OleCloseStream(OleStream* stream, int* err);
// Reads up to n bytes, no further than the stream's end. Answers the bytes
// read; 0 with code 15 at the end, code 4 on a read error.
size_t OleReadStream(OleStream* stream, void* buffer, size_t n, int* err);
enum OleSeekMode { OLE_SEEK_SET = 0, OLE_SEEK_FORWARD = 1, OLE_SEEK_BACKWARD = 2, OLE_SEEK_FROM_END = 3 };
// Moves the read position; false with code 19 (negative offset or a
// position outside the stream) or 20 (unknown mode).
bool OleSeekStream(OleStream* stream, long offset, int mode, int* err);
bool OleStreamEof(const OleStream* stream);

// Iteration over the entries of a storage (or the root).
struct OleStorageIter {
    OleFileSystem* fs;
    int current;
};
// false with code 12 when the entry is not a storage.
bool OleOpenStorage(OleFileSystem* fs, int entry, OleStorageIter* it, int* err);
// Next entry index of the storage, -1 at its end.
int OleNextEntry(OleStorageIter* it);

// One line per entry: indentation, kind, size, times and name.
void OlePrintTree(OleFileSystem* fs, FILE* out);
// Writes the code's text to the standard error stream.
void OlePrintError(const char* prefix, int code);
// Debug hex dump of length bytes at buffer; offsets are counted from start.
void OleDumpBuffer(const void* buffer, const void* start, size_t length, const char* title);
