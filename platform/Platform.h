// Thin operating-system layer: files, processes, console colour, time.
// Everything that would differ between systems lives behind these calls.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Path separator used when joining; readers accept both '/' and '\\'.
constexpr char VO_PATH_SEP = '/';

bool PlatformFileExists(const char* path);
bool PlatformIsDirectory(const char* path);
// True for a regular file (following links): not a directory, pipe or device.
bool PlatformIsRegularFile(const char* path);
// True when the file may be run by this process.
bool PlatformIsExecutable(const char* path);
// Removes one file (never a directory); true when it was removed.
bool PlatformRemoveFile(const char* path);
// The names in a directory, "." and ".." left out, in the order the system
// lists them. False (names emptied) when the directory cannot be read.
bool PlatformListDirectory(const char* dir, std::vector<std::string>* names);
// Creates one directory level; true when it exists afterwards.
bool PlatformMakeDir(const char* path);
void PlatformSleepMs(int milliseconds);

// An exclusive advisory lock (flock) on the file at path, created when
// missing. It is held until PlatformUnlockFile or the end of the process and
// is not passed on to started programs. Answers the lock's handle (0 or
// more), VO_LOCK_BUSY when another process holds it, VO_LOCK_ERROR when the
// file cannot be opened or locked.
constexpr int VO_LOCK_BUSY = -1;
constexpr int VO_LOCK_ERROR = -2;
// The lock file is opened without following a link: a link planted in its
// place makes the lock fail instead of creating the file it points at.
int PlatformLockFile(const char* path);
void PlatformUnlockFile(int handle);
// True while a process with this id exists.
bool PlatformProcessAlive(int pid);

// Starts argv[0] with the argument vector (no shell) and waits for it.
// Answers the exit status, or -1 when it could not be started.
int PlatformSpawnWait(const char* const argv[]);
// Starts argv[0] without waiting (the child is reaped in the background).
bool PlatformSpawnDetached(const char* const argv[]);
// Opens a document in the desktop's viewer (xdg-open) when a display is
// there and CI is unset; false otherwise.
bool PlatformOpenDocument(const char* path);

// Case-blind comparison of ASCII letters; n == 0 compares whole texts.
int PlatformCaseCompare(const char* a, const char* b);
int PlatformCaseCompareN(const char* a, const char* b, size_t n);

// Console colour through ANSI escapes; the attribute uses the usual console
// bit layout (1 blue, 2 green, 4 red, 8 bright). Reset restores the default.
void PlatformSetConsoleColor(int attributes);
void PlatformResetConsoleColor();
// printf for the console: on a terminal that reads UTF-8 the ISO-8859-1
// texts are written as UTF-8; anywhere else (a log, a pipe) byte for byte.
int PlatformConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// System temp directory (TMPDIR or /tmp), without a trailing separator.
const char* PlatformTempDir();
// Creates a new temporary file with a unique name made from the prefix in
// the temp directory (mkstemp); its path goes to pathOut. nullptr on failure.
FILE* PlatformCreateTempFile(const char* prefix, char* pathOut, size_t pathSize);
// A new directory "<parent>/<prefix>XXXXXX" of mode 0700 (mkdtemp); its path
// goes to out. False on failure.
bool PlatformMakeTempDir(const char* parent, const char* prefix, char* out, size_t outSize);
// True when path is a directory this process may create files in.
bool PlatformDirWritable(const char* path);
// A private directory at path: made with mode 0700, or an existing one that
// is a real directory (not a link) owned by this user and writable by no one
// else. Otherwise a new one from mkdtemp beside it ("<path>.XXXXXX"). The
// directory used goes to out; answers 0 for path itself, 1 for a new one
// beside it, -1 when neither could be had (out emptied).
int PlatformPrivateDir(const char* path, char* out, size_t outSize);
// Writes text into a new file at path (never an existing file or link) and
// makes it executable by its owner alone. False, nothing left, on failure.
bool PlatformWriteNewExecutable(const char* path, const char* text);

// Creates a new file "<path>.XXXXXX" beside path, for writing it whole and
// renaming it into place; it gets the permissions an ordinary new file gets
// (0666 less the umask). Its name goes to tempOut; nullptr on failure.
FILE* PlatformCreateFileBeside(const char* path, char* tempOut, size_t tempSize);

// What PlatformReadOrderFile found.
enum VoOrderRead {
    VO_ORDER_READ = 0,         // a regular file, read whole
    VO_ORDER_NOT_OPENED = 1,   // missing or not readable
    VO_ORDER_NOT_REGULAR = 2,  // a link, pipe, device or directory: not read
    VO_ORDER_READ_FAILED = 3,  // opened, but reading failed
};
// Reads an order file of the server whole into text without following a
// link (O_NOFOLLOW) or waiting on a pipe (O_NONBLOCK); the kind of file is
// checked on the open descriptor, so it cannot be swapped in between. Its
// permission bits go to mode (when given).
VoOrderRead PlatformReadOrderFile(const char* path, std::string* text, unsigned* mode = nullptr);
// True when path names something (a link too, without following it).
bool PlatformEntryExists(const char* path);
// Creates an empty marker file, never through a link; true when created.
bool PlatformCreateMarker(const char* path);
// Outputs are created with at most these permission bits (0777: no limit
// beyond the umask). The server sets the order file's own bits per order.
void PlatformSetOutputModeLimit(unsigned mode);
// rename(2), write(2) and _exit(2) for the out-of-memory path, which must
// not allocate.
bool PlatformRenameRaw(const char* from, const char* to);
void PlatformWriteRaw(int fd, const char* data, size_t size);
[[noreturn]] void PlatformExitNow(int status);

// Joins dir and name with one separator into out. False (out emptied) when
// the result does not fit; never cuts a path.
bool JoinPath(char* out, size_t outSize, const char* dir, const char* name);
// Position of the last '/' or '\\' in a path, -1 when none.
int LastPathSeparator(const char* path);
// The '.' that starts the extension of the path's last component, or
// nullptr when that component has none (a dot in a directory name never counts).
const char* ExtensionDot(const char* path);
