// Number text of the file writers: exactly what "%g" writes, unless "%g"
// would lose digits of the value; then the shortest "%g"-style form with
// more significant digits that reads back to the same double.
#pragma once

#include <cstddef>

// Writes the text of value into buffer (NUL-terminated, cut to size) and
// answers its length. 32 bytes always suffice.
int FormatNumberG(char* buffer, size_t size, double value);
