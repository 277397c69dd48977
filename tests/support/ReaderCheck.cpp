#include "ReaderCheck.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/Output.h"
#include "project/AsciiImport.h"
#include "project/Project.h"
#include "project/RunState.h"

namespace {

std::string printed;

int Record(const char* format, ...) {
    char buf[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    printed += buf;
    return n;
}

}  // namespace

std::string ReaderMessages(const std::string& path) {
    CurProject project;
    ClearProject(&project);
    printed.clear();
    const VoPrintFn old = PrintFn;
    const int language = Language;
    PrintFn = Record;
    const int result = ImportAscii(&project, path.c_str(), true, false);
    PrintFn = old;
    Language = language;  // the file sets it; the caller's run keeps its own
    FreeProject(&project);
    if (result != 0) printed += "could not be read (" + std::to_string(result) + ")\n";
    return printed;
}

std::string ReaderMessagesInDir(const std::string& dir, int* files) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".opt") paths.push_back(it->path().string());
    std::sort(paths.begin(), paths.end());
    std::string all;
    for (const std::string& p : paths) {
        const std::string said = ReaderMessages(p);
        if (!said.empty()) all += p + ": " + said;
    }
    if (files) *files = static_cast<int>(paths.size());
    return all;
}
