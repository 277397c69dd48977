// What the fuzz targets share: a PrintFn that prints nothing (a target's
// runs would flood the fuzzer's log) and a reader handing out the input's
// bytes one by one, 0 once they are used up.
#pragma once

#include <cstddef>
#include <cstdint>

inline int FuzzQuiet(const char*, ...) { return 0; }

struct FuzzReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    unsigned Next() { return pos < size ? data[pos++] : 0; }
    // A number below n.
    unsigned Pick(unsigned n) { return Next() % n; }
    // An entry of a table.
    template <size_t N>
    double Pick(const double (&table)[N]) {
        return table[Next() % N];
    }
};
