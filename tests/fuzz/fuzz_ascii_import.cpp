// Feeds arbitrary bytes as a text project file to the reader.
#include <cstdint>
#include <cstdio>

#include "FuzzInput.h"
#include "platform/Platform.h"
#include "project/AsciiImport.h"
#include "project/RunState.h"

// The reader's notices go to standard output; keep the fuzzer's log clean.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrintFn = FuzzQuiet;
    char path[512];
    FILE* f = PlatformCreateTempFile("fuzzopt", path, sizeof path);
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const int savedLanguage = Language;
    CurProject project;
    ClearProject(&project);
    const bool partsOnly = size > 0 && (data[0] & 1);
    if (ImportAscii(&project, path, true, partsOnly) == 0) AutoAddBaseParts(&project, true, true);
    FreeProject(&project);
    std::remove(path);
    Language = savedLanguage;
    return 0;
}
