#include "project/TestDirs.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Output.h"
#include "platform/Platform.h"
#include "project/Project.h"

const char* TestRootDir() {
    static char root[VO_TEXT_LEN];
    const char* env = std::getenv("PELLOM_TEST_ROOT");
    const char* chosen = env != nullptr && env[0] ? env : "/dev/shm";
    if (!PlatformDirWritable(chosen)) chosen = PlatformTempDir();
    CopyText(root, sizeof(root), chosen);
    return root;
}

bool MakeTestDir(const char* name, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    out[0] = 0;
    char path[VO_TEXT_LEN];
    if (name == nullptr || !JoinPath(path, sizeof(path), TestRootDir(), name)) {
        PrintFn("Test directory name too long: %s\n", name ? name : "");
        return false;
    }
    int made = PlatformPrivateDir(path, out, outSize);
    if (made < 0) {
        PrintFn("Could not make the test directory %s\n", path);
        return false;
    }
    if (made == 1) PrintFn("Test directory %s is not private to this user: writing into %s\n", path, out);
    return true;
}
