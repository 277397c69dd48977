// Feeds bytes to the XML project reader through a temporary file. Inputs
// are kept small: the parser's own recursion over deeply nested elements is
// not this reader's to bound.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzInput.h"
#include "platform/Platform.h"
#include "project/RunState.h"
#include "project/XmlImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    char path[512];
    FILE* f = PlatformCreateTempFile("fuzzxml", path, sizeof path);
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    PrintFn = FuzzQuiet;
    int language = Language;
    CurProject project;
    ClearProject(&project);
    {
        VoXMLImport importer(&project);
        importer.Import(path);
    }
    FreeProject(&project);
    Language = language;
    unlink(path);
    return 0;
}
