// Small services around files, directories, processes, the desktop, the
// console and key=value configuration files, plus geometry helpers on
// solution records.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include "project/Project.h"

// True when the path exists.
bool FileExists(const char* path);
// Appends the whole file (bytes as they are) to text; false with the
// system's reason in why when it is no regular file or cannot be read.
// Only regular files are opened: a directory "opens" and a named pipe
// would wait for a writer.
bool ReadWholeFile(const char* path, std::string* text, std::string* why);
// Creates one directory level when it does not exist; true when it exists afterwards.
bool MakeDirIfMissing(const char* path);

// The runtime's local time record of t (or of now), changed in place to hold
// the full year (tm_year + 1900) and the month from 1 to 12. The record is
// the runtime's own and is overwritten by the next call.
struct tm* LocalTimeOf(time_t t);
struct tm* LocalTimeNow();

// USERPROFILE, or HOME when that is unset; nullptr when neither is set.
const char* GetUserProfileDir();
// True while a process with this id exists.
bool IsProcessAlive(int pid);

// Opens a document in the desktop's viewer (no shell); true.
bool ShellOpen(const char* file);

// The mail script in the working directory and how it is started:
// ./mailsolution.bat <document> <address>, without a shell.
constexpr const char* VO_MAIL_SCRIPT = "mailsolution.bat";
// True when the text looks like one e-mail address: exactly one '@', no
// blanks or control characters, not starting with '-'.
bool IsMailAddress(const char* email);
// Stores an e-mail address read from a project into its field. An address
// longer than the field is refused with a message and the field left empty:
// a cut address is another one. False when refused.
bool StoreMailAddress(char* field, size_t fieldSize, const char* address);
// IsMailAddress, printing why an address is refused; false then.
bool CheckMailAddress(const char* email);
// Mail step: with a document and an address that contains '@' the mail
// script is started with both and waited for. False when the step was not
// taken (missing document or address, address refused, no script) or the
// script could not be started.
bool MailSolution(const char* file, const char* email);

// Deletes every file in dir whose name begins with prefix (case counts),
// printing "Deleting: %s \n" for each. The prefix is a plain file name: an
// empty prefix or one holding a path separator is refused. 0 when refused
// or an argument is missing, else 1.
int DeleteFilesByPrefix(const char* dir, const char* prefix);

// The files an HTML page writes: the page itself and its pictures
// "<page>_L<digits>.png" and "<page>_P<digits>.png".
bool IsHtmlOutputName(const char* name, const char* page);
// Deletes those files of page in dir (a look-alike such as "<page>.bak"
// stays), printing "Deleting: %s \n" for each. 0 when refused (page empty or
// holding a path separator) or an argument is missing, else 1.
int DeleteHtmlOutputs(const char* dir, const char* page);

// Opens a written document in the viewer; 0 when the path does not exist.
int StartLocalViewer(const char* path);

// printf in the given console attributes (1 blue, 2 green, 4 red, 8 bright),
// then back to the default colour.
int PrintColored(int attributes, const char* format, ...) __attribute__((format(printf, 2, 3)));

FILE* OpenFile(const char* path, const char* mode);
// Closes the file the holder keeps and clears the holder; the fclose result,
// 0 when there was none.
int CloseFile(FILE** holder);

// One configuration item: the name is not owned, the value (none until
// read) belongs to the configuration.
struct VoConfigItem {
    const char* Name;
    char* Value;
};

class VoBaseConfig {
  public:
    // A table of count items with the given names.
    VoBaseConfig(const char* const* names, unsigned short count);
    virtual ~VoBaseConfig();
    VoBaseConfig(const VoBaseConfig&) = delete;
    VoBaseConfig& operator=(const VoBaseConfig&) = delete;

    VoConfigItem* Items;
    unsigned short ItemCount;
};

class VoOptConfig : public VoBaseConfig {
  public:
    VoOptConfig(const char* const* names, unsigned short count) : VoBaseConfig(names, count) {}
    ~VoOptConfig() override = default;
};

// The first item whose name equals key (case ignored, leading blanks of
// both skipped), or nullptr.
VoConfigItem* ConfigFind(VoBaseConfig* config, const char* key);
// Reads key=value lines into the items of config; 0 when the file cannot
// be opened, else 1.
int ReadConfig(VoOptConfig* config, const char* path);
// Reads "test.ini" and prints its "dir.root" and "dir.order" values.
void PrintConfig();

// Geometry on runs of solution parts.
bool BoundingBox(const VoSolutionPart* parts, int n, double* minX, double* minY, double* maxX, double* maxY);
bool ShiftParts(VoSolutionPart* parts, int n, double dx, double dy);
bool AreaAtLeast(const VoPart* part, double area);
