#include "ReaderCheck.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "RecordPrint.h"
#include "platform/Output.h"
#include "project/AsciiImport.h"
#include "project/Project.h"
#include "project/RunState.h"

std::string ReaderMessages(const std::string& path) {
    CurProject project;
    ClearProject(&project);
    // The caller may record its own messages the same way: they are kept
    // aside while the reader prints.
    std::string callers = std::move(RecordedText());
    RecordedText().clear();
    const VoPrintFn old = PrintFn;
    const int language = Language;
    PrintFn = RecordPrint;
    const int result = ImportAscii(&project, path.c_str(), true, false);
    PrintFn = old;
    Language = language;  // the file sets it; the caller's run keeps its own
    FreeProject(&project);
    std::string printed = std::move(RecordedText());
    RecordedText() = std::move(callers);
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
