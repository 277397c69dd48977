// Where the built-in tests and the device status documents write: a root
// directory and private test directories below it.
#pragma once

#include <cstddef>

// The root: the directory in PELLOM_TEST_ROOT when set, else "/dev/shm"; the
// system temp directory when that root is not a writable directory. The
// text lives in a process-wide buffer until the next call.
const char* TestRootDir();
// The private test directory "<root>/<name>" (mode 0700). An existing one
// that is a link, belongs to someone else or is writable by others is left
// alone and a new one is made beside it, named in a message. Its path goes
// to out; false (out emptied) when no directory could be had or the path
// does not fit.
bool MakeTestDir(const char* name, char* out, size_t outSize);
