#include "platform/Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {
constexpr size_t VO_TEMP_NAME_LEN = 64;
mode_t outputModeLimit = 0777;
}  // namespace

bool PlatformFileExists(const char* path) { return path != nullptr && path[0] && access(path, F_OK) == 0; }

bool PlatformIsDirectory(const char* path) {
    struct stat st {};
    return path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool PlatformIsRegularFile(const char* path) {
    struct stat st {};
    return path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool PlatformIsExecutable(const char* path) { return path != nullptr && path[0] && access(path, X_OK) == 0; }

bool PlatformRemoveFile(const char* path) { return path != nullptr && path[0] && unlink(path) == 0; }

bool PlatformListDirectory(const char* dir, std::vector<std::string>* names) {
    names->clear();
    DIR* d = dir != nullptr ? opendir(dir) : nullptr;
    if (d == nullptr) return false;
    while (const dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names->emplace_back(e->d_name);
    }
    closedir(d);
    return true;
}

bool PlatformMakeDir(const char* path) {
    if (path == nullptr || !path[0]) return false;
    if (mkdir(path, 0777) == 0) return true;
    return errno == EEXIST && PlatformIsDirectory(path);
}

void PlatformSleepMs(int milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    struct timespec ts {};
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

int PlatformLockFile(const char* path) {
    if (path == nullptr || !path[0]) return VO_LOCK_ERROR;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) return VO_LOCK_ERROR;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return VO_LOCK_ERROR;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int busy = errno == EWOULDBLOCK;
        close(fd);
        return busy ? VO_LOCK_BUSY : VO_LOCK_ERROR;
    }
    return fd;
}

void PlatformUnlockFile(int handle) {
    if (handle >= 0) close(handle);
}

bool PlatformProcessAlive(int pid) {
    if (pid <= 0) return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

static pid_t Spawn(const char* const argv[]) {
    if (argv == nullptr || argv[0] == nullptr) return -1;
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    return pid;
}

int PlatformSpawnWait(const char* const argv[]) {
    pid_t pid = Spawn(argv);
    if (pid < 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PlatformSpawnDetached(const char* const argv[]) {
    // A double fork keeps no zombie behind: the middle child exits at once.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t pid = Spawn(argv);
        _exit(pid < 0 ? 127 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PlatformOpenDocument(const char* path) {
    if (path == nullptr || !path[0]) return false;
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const char* ci = getenv("CI");
    if (ci != nullptr && ci[0]) return false;
    if ((display == nullptr || !display[0]) && (wayland == nullptr || !wayland[0])) return false;
    const char* argv[] = {"xdg-open", path, nullptr};
    return PlatformSpawnDetached(argv);
}

int PlatformCaseCompare(const char* a, const char* b) { return strcasecmp(a, b); }

int PlatformCaseCompareN(const char* a, const char* b, size_t n) {
    return n == 0 ? strcasecmp(a, b) : strncasecmp(a, b, n);
}

// Colour escapes only on a terminal: a redirected log holds plain text.
static bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void PlatformSetConsoleColor(int attributes) {
    if (!StdoutIsTerminal()) return;
    // Console attribute bits: 1 blue, 2 green, 4 red, 8 intensity.
    static const int ansi[8] = {30, 34, 32, 36, 31, 35, 33, 37};
    int colour = ansi[attributes & 7];
    if (attributes & 8) colour += 60;
    std::printf("\x1b[%dm", colour);
}

void PlatformResetConsoleColor() {
    if (StdoutIsTerminal()) std::printf("\x1b[0m");
}

// The program's texts are ISO-8859-1; a terminal that reads UTF-8 gets each
// byte above 127 as its two-byte sequence, so umlauts show as umlauts.
static bool TerminalReadsUtf8() {
    static const int answer = [] {
        if (!StdoutIsTerminal()) return 0;
        const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
        for (const char* name : names) {
            const char* v = getenv(name);
            if (v == nullptr || !v[0]) continue;
            return (strcasestr(v, "utf-8") != nullptr || strcasestr(v, "utf8") != nullptr) ? 1 : 0;
        }
        return 0;
    }();
    return answer == 1;
}

int PlatformConsolePrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n;
    if (!TerminalReadsUtf8()) {
        n = std::vprintf(format, args);
    } else {
        char small[1024];
        va_list again;
        va_copy(again, args);
        n = std::vsnprintf(small, sizeof small, format, args);
        std::string big;
        const char* text = small;
        if (n >= static_cast<int>(sizeof small)) {
            big.resize(static_cast<size_t>(n) + 1);
            std::vsnprintf(&big[0], big.size(), format, again);
            text = big.c_str();
        }
        va_end(again);
        if (n > 0) {
            for (const char* c = text; c < text + n; c++) {
                const unsigned char b = static_cast<unsigned char>(*c);
                if (b < 0x80) {
                    std::fputc(b, stdout);
                } else {
                    std::fputc(0xC0 | (b >> 6), stdout);
                    std::fputc(0x80 | (b & 0x3F), stdout);
                }
            }
        }
    }
    va_end(args);
    return n;
}

const char* PlatformTempDir() {
    static char dir[256];
    const char* env = getenv("TMPDIR");
    if (env == nullptr || !env[0] || std::strlen(env) >= sizeof(dir)) env = "/tmp";
    std::snprintf(dir, sizeof(dir), "%s", env);
    size_t n = std::strlen(dir);
    while (n > 1 && dir[n - 1] == '/') dir[--n] = 0;
    return dir;
}

FILE* PlatformCreateTempFile(const char* prefix, char* pathOut, size_t pathSize) {
    if (pathOut == nullptr || pathSize == 0) return nullptr;
    pathOut[0] = 0;
    char name[VO_TEMP_NAME_LEN];
    std::snprintf(name, sizeof(name), "%sXXXXXX", prefix ? prefix : "tmp");
    if (!JoinPath(pathOut, pathSize, PlatformTempDir(), name)) return nullptr;
    int fd = mkstemp(pathOut);
    if (fd < 0) {
        pathOut[0] = 0;
        return nullptr;
    }
    FILE* f = fdopen(fd, "w+b");
    if (f == nullptr) {
        close(fd);
        unlink(pathOut);
        pathOut[0] = 0;
    }
    return f;
}

FILE* PlatformCreateFileBeside(const char* path, char* tempOut, size_t tempSize) {
    if (path == nullptr || tempOut == nullptr || tempSize == 0) return nullptr;
    int n = std::snprintf(tempOut, tempSize, "%s.XXXXXX", path);
    if (n < 0 || static_cast<size_t>(n) >= tempSize) {
        tempOut[0] = 0;
        return nullptr;
    }
    int fd = mkstemp(tempOut);
    if (fd < 0) {
        tempOut[0] = 0;
        return nullptr;
    }
    // mkstemp makes the file private (0600); a written result is an ordinary file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask & outputModeLimit);
    FILE* f = fdopen(fd, "w");
    if (f == nullptr) {
        close(fd);
        unlink(tempOut);
        tempOut[0] = 0;
    }
    return f;
}

bool PlatformMakeTempDir(const char* parent, const char* prefix, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    char name[VO_TEMP_NAME_LEN];
    // A prefix that does not fit would cut the XXXXXX that mkdtemp fills in.
    int n = std::snprintf(name, sizeof(name), "%sXXXXXX", prefix ? prefix : "tmp");
    if (n < 0 || static_cast<size_t>(n) >= sizeof(name) || !JoinPath(out, outSize, parent, name)) {
        out[0] = 0;
        return false;
    }
    if (mkdtemp(out) == nullptr) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool PlatformDirWritable(const char* path) { return PlatformIsDirectory(path) && access(path, W_OK | X_OK) == 0; }

int PlatformPrivateDir(const char* path, char* out, size_t outSize) {
    if (path == nullptr || !path[0] || out == nullptr || outSize == 0) return -1;
    out[0] = 0;
    if (std::strlen(path) >= outSize) return -1;
    bool made = mkdir(path, 0700) == 0;
    struct stat st {};
    if (made || (errno == EEXIST && lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
                 (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)) {
        std::snprintf(out, outSize, "%s", path);
        return 0;
    }
    char prefix[VO_TEMP_NAME_LEN];
    const char* base = path + (LastPathSeparator(path) + 1);
    std::snprintf(prefix, sizeof(prefix), "%.40s.", base);
    // The parent directory: "." for a bare name, "/" for a name at the root.
    char parent[4096];
    int sep = LastPathSeparator(path);
    if (sep < 0)
        std::snprintf(parent, sizeof(parent), ".");
    else
        std::snprintf(parent, sizeof(parent), "%.*s", sep == 0 ? 1 : sep, path);
    return PlatformMakeTempDir(parent, prefix, out, outSize) ? 1 : -1;
}

bool PlatformWriteNewExecutable(const char* path, const char* text) {
    if (path == nullptr || text == nullptr) return false;
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t left = std::strlen(text);
    const char* at = text;
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            at += n;
            left -= static_cast<size_t>(n);
        }
    }
    ok = ok && fchmod(fd, 0700) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) unlink(path);
    return ok;
}

VoOrderRead PlatformReadOrderFile(const char* path, std::string* text, unsigned* mode) {
    if (text != nullptr) text->clear();
    if (path == nullptr || !path[0] || text == nullptr) return VO_ORDER_NOT_OPENED;
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ELOOP ? VO_ORDER_NOT_REGULAR : VO_ORDER_NOT_OPENED;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return VO_ORDER_NOT_REGULAR;
    }
    if (mode != nullptr) *mode = static_cast<unsigned>(st.st_mode & 07777);
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            text->clear();
            return VO_ORDER_READ_FAILED;
        }
        if (n == 0) break;
        text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return VO_ORDER_READ;
}

bool PlatformEntryExists(const char* path) {
    struct stat st {};
    return path != nullptr && path[0] && lstat(path, &st) == 0;
}

bool PlatformCreateMarker(const char* path) {
    if (path == nullptr || !path[0]) return false;
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void PlatformSetOutputModeLimit(unsigned mode) { outputModeLimit = static_cast<mode_t>(mode & 0777); }

bool PlatformRenameRaw(const char* from, const char* to) {
    return from != nullptr && to != nullptr && rename(from, to) == 0;
}

void PlatformWriteRaw(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void PlatformExitNow(int status) { _exit(status); }

bool JoinPath(char* out, size_t outSize, const char* dir, const char* name) {
    if (out == nullptr || outSize == 0) return false;
    int n = std::snprintf(out, outSize, "%s%c%s", dir ? dir : "", VO_PATH_SEP, name ? name : "");
    if (n < 0 || static_cast<size_t>(n) >= outSize) {
        out[0] = 0;
        return false;
    }
    return true;
}

const char* ExtensionDot(const char* path) {
    if (path == nullptr) return nullptr;
    return std::strrchr(path + (LastPathSeparator(path) + 1), '.');
}

int LastPathSeparator(const char* path) {
    if (path == nullptr) return -1;
    int last = -1;
    for (int i = 0; path[i]; i++)
        if (path[i] == '/' || path[i] == '\\') last = i;
    return last;
}
