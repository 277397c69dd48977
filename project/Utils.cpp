#include "project/Utils.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Memory.h"
#include "platform/Output.h"
#include "platform/Platform.h"
#include "project/RunState.h"
#include "project/StringUtil.h"

bool FileExists(const char* path) { return PlatformFileExists(path); }

bool MakeDirIfMissing(const char* path) {
    if (path == nullptr || !path[0]) return false;
    if (PlatformIsDirectory(path)) return true;
    return PlatformMakeDir(path);
}

struct tm* LocalTimeOf(time_t t) {
    struct tm* tm = std::localtime(&t);
    if (tm == nullptr) return nullptr;
    tm->tm_year += 1900;
    tm->tm_mon += 1;
    return tm;
}

struct tm* LocalTimeNow() {
    return LocalTimeOf(std::time(nullptr));
}

const char* GetUserProfileDir() {
    const char* dir = std::getenv("USERPROFILE");
    if (dir == nullptr) dir = std::getenv("HOME");
    return dir;
}

bool IsProcessAlive(int pid) { return PlatformProcessAlive(pid); }

bool ShellOpen(const char* file) {
    PlatformOpenDocument(file);
    return true;
}

bool IsMailAddress(const char* email) {
    if (email == nullptr || !email[0] || email[0] == '-') return false;
    int ats = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(email); *c; c++) {
        if (*c <= ' ' || *c == 0x7f) return false;
        if (*c == '@') ats++;
    }
    return ats == 1;
}

bool StoreMailAddress(char* field, size_t fieldSize, const char* address) {
    if (field == nullptr || fieldSize == 0) return false;
    field[0] = 0;
    if (address == nullptr) return true;
    if (std::strlen(address) >= fieldSize) {
        PrintFn("E-mail address longer than %d characters, refused: '%s'\n", static_cast<int>(fieldSize) - 1,
                EscapeControls(address).c_str());
        return false;
    }
    std::strcpy(field, address);
    return true;
}

bool CheckMailAddress(const char* email) {
    if (IsMailAddress(email)) return true;
    PrintFn("Mail step skipped: '%s' is not a valid e-mail address\n", EscapeControls(email).c_str());
    return false;
}

bool MailSolution(const char* file, const char* email) {
    if (file == nullptr || !file[0] || email == nullptr || !email[0] || std::strchr(email, '@') == nullptr)
        return false;
    if (!CheckMailAddress(email)) return false;
    // Looked up in the working directory only; the path keeps posix_spawnp
    // from searching PATH.
    std::string script = std::string("./") + VO_MAIL_SCRIPT;
    if (!PlatformFileExists(script.c_str())) {
        VO_VERBOSE("Mail step: no %s in the working directory\n", VO_MAIL_SCRIPT);
        return false;
    }
    if (PlatformIsDirectory(script.c_str()) || !PlatformIsExecutable(script.c_str())) {
        PrintFn("Mail step skipped: %s is not executable\n", VO_MAIL_SCRIPT);
        return false;
    }
    const char* argv[] = {script.c_str(), file, email, nullptr};
    VO_VERBOSE("Mail step: %s %s %s\n", VO_MAIL_SCRIPT, file, email);
    std::fflush(stdout);
    if (PlatformSpawnWait(argv) < 0) {
        PrintFn("Mail step: could not start %s\n", VO_MAIL_SCRIPT);
        return false;
    }
    return true;
}

namespace {

// Deletes the plain files of dir whose names the predicate takes, printing
// each; directories stay.
template <typename Match>
void DeleteMatchingFiles(const char* dir, Match match) {
    // Names are listed first so the directory does not change while it is read.
    std::vector<std::string> names;
    if (!PlatformListDirectory(dir[0] ? dir : ".", &names)) return;
    for (const std::string& name : names) {
        if (!match(name.c_str())) continue;
        std::string path = dir[0] ? std::string(dir) + VO_PATH_SEP + name : name;
        if (PlatformIsDirectory(path.c_str())) continue;
        PrintFn("Deleting: %s \n", path.c_str());
        if (!PlatformRemoveFile(path.c_str())) PrintFn("Could not delete %s \n", path.c_str());
    }
}

bool PlainFileName(const char* name) { return name != nullptr && name[0] && LastPathSeparator(name) < 0; }

}  // namespace

int DeleteFilesByPrefix(const char* dir, const char* prefix) {
    if (dir == nullptr || prefix == nullptr) return 0;
    if (!PlainFileName(prefix)) {
        PrintFn("Refusing to delete files by the prefix '%s'\n", prefix);
        return 0;
    }
    size_t n = std::strlen(prefix);
    DeleteMatchingFiles(dir, [&](const char* name) { return std::strncmp(name, prefix, n) == 0; });
    return 1;
}

bool IsHtmlOutputName(const char* name, const char* page) {
    if (name == nullptr || page == nullptr) return false;
    size_t n = std::strlen(page);
    if (std::strncmp(name, page, n) != 0) return false;
    const char* rest = name + n;
    if (*rest == 0) return true;
    if (rest[0] != '_' || (rest[1] != 'L' && rest[1] != 'P')) return false;
    const char* digits = rest + 2;
    const char* end = digits;
    while (*end >= '0' && *end <= '9') end++;
    return end > digits && std::strcmp(end, ".png") == 0;
}

int DeleteHtmlOutputs(const char* dir, const char* page) {
    if (dir == nullptr || page == nullptr) return 0;
    if (!PlainFileName(page)) {
        PrintFn("Refusing to delete the outputs of the page '%s'\n", page);
        return 0;
    }
    DeleteMatchingFiles(dir, [&](const char* name) { return IsHtmlOutputName(name, page); });
    return 1;
}

int StartLocalViewer(const char* path) {
    std::fflush(stdout);
    if (path == nullptr || !path[0] || !PlatformFileExists(path)) {
        PrintFn("Starting local viewer: can't open file='%s' \n", path ? path : "");
        return 0;
    }
    VO_VERBOSE("Starting local viewer: file='%s' \n", path);
    PlatformOpenDocument(path);
    std::fflush(stdout);
    return 1;
}

int PrintColored(int attributes, const char* format, ...) {
    PlatformSetConsoleColor(attributes);
    va_list args;
    va_start(args, format);
    int n = VoPrintV(format, args);
    va_end(args);
    PlatformResetConsoleColor();
    return n;
}

FILE* OpenFile(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    return std::fopen(path, mode);
}

int CloseFile(FILE** holder) {
    if (holder == nullptr || *holder == nullptr) return 0;
    int r = std::fclose(*holder);
    *holder = nullptr;
    return r;
}

VoBaseConfig::VoBaseConfig(const char* const* names, unsigned short count) : Items(nullptr), ItemCount(count) {
    if (count == 0) return;
    Items = new VoConfigItem[count];
    for (unsigned short i = 0; i < count; i++) Items[i] = VoConfigItem{names ? names[i] : nullptr, nullptr};
}

VoBaseConfig::~VoBaseConfig() {
    for (unsigned short i = 0; i < ItemCount; i++) std::free(Items[i].Value);
    delete[] Items;
}

VoConfigItem* ConfigFind(VoBaseConfig* config, const char* key) {
    if (config == nullptr || key == nullptr) return nullptr;
    for (unsigned short i = 0; i < config->ItemCount; i++)
        if (config->Items[i].Name != nullptr && KeywordCompare(config->Items[i].Name, key) == 0)
            return &config->Items[i];
    return nullptr;
}

int ReadConfig(VoOptConfig* config, const char* path) {
    if (config == nullptr || path == nullptr) return 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return 0;
    constexpr size_t kMax = 1023;
    char key[kMax + 1];
    char value[kMax + 1];
    size_t keyLen = 0, valueLen = 0;
    bool hadEquals = false, inComment = false;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n' || c == '\r' || c == 0) {
            if (hadEquals) {
                key[keyLen] = value[valueLen] = 0;
                if (VoConfigItem* item = ConfigFind(config, key)) {
                    char* copy = VoStrdup(value);
                    std::free(item->Value);
                    item->Value = copy;
                    PrintFn("adding %s=%s \n", key, value);
                }
            }
            keyLen = valueLen = 0;
            hadEquals = inComment = false;
            continue;
        }
        if (inComment || c == ' ' || c == '\t') continue;
        if (c == '#') {
            inComment = true;
        } else if (c == '=') {
            hadEquals = true;  // later '=' are dropped
        } else if (hadEquals) {
            if (valueLen < kMax) value[valueLen++] = static_cast<char>(c);
        } else if (keyLen < kMax) {
            key[keyLen++] = static_cast<char>(c);
        }
    }
    std::fclose(f);
    return 1;
}

void PrintConfig() {
    static const char* const names[] = {"dir.root", "dir.order"};
    VoOptConfig config(names, 2);
    ReadConfig(&config, "test.ini");
    const char* root = config.Items[0].Value;
    const char* order = config.Items[1].Value;
    PrintFn("VoConfigDirRoot = %s \n", root ? root : "");
    PrintFn("VoConfigDirOrder = %s \n", order ? order : "");
}

bool BoundingBox(const VoSolutionPart* parts, int n, double* minX, double* minY, double* maxX, double* maxY) {
    if (parts == nullptr || n < 1 || !minX || !minY || !maxX || !maxY) return false;
    *minX = parts[0].X;
    *minY = parts[0].Y;
    *maxX = *maxY = 0;
    for (int i = 0; i < n; i++) {
        if (parts[i].X < *minX) *minX = parts[i].X;
        if (parts[i].Y < *minY) *minY = parts[i].Y;
        if (parts[i].X + parts[i].XL > *maxX) *maxX = parts[i].X + parts[i].XL;
        if (parts[i].Y + parts[i].YL > *maxY) *maxY = parts[i].Y + parts[i].YL;
    }
    return true;
}

bool ShiftParts(VoSolutionPart* parts, int n, double dx, double dy) {
    if (parts == nullptr || n < 1) return false;
    for (int i = 0; i < n; i++) {
        parts[i].X += dx;
        parts[i].Y += dy;
    }
    return true;
}

bool AreaAtLeast(const VoPart* part, double area) {
    if (part == nullptr) return false;
    return (part->XL + part->MarginXL) * part->Count * (part->YL + part->MarginYL) >= area;
}

bool ReadWholeFile(const char* path, std::string* text, std::string* why) {
    // Only regular files: opening a directory "succeeds" here, and opening a
    // named pipe would wait for a writer, stopping the server loop for good.
    if (!PlatformIsRegularFile(path)) {
        *why = !PlatformFileExists(path)   ? std::strerror(ENOENT)
               : PlatformIsDirectory(path) ? std::strerror(EISDIR)
                                           : "not a regular file";
        return false;
    }
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        *why = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
    const bool ok = !std::ferror(f);
    if (!ok) *why = std::strerror(errno);
    std::fclose(f);
    return ok;
}
