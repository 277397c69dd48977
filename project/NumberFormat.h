// Number text of the file writers: at most 15 significant digits ("%.15g"),
// so every decimal a person typed (up to 15 digits) reads back exactly,
// computed sums read as the figure they stand for (2186.9, not
// 2186.8999999999996) and no number below 10^15 takes an exponent.
#pragma once

#include <cstddef>

// Writes the text of value into buffer (NUL-terminated, cut to size) and
// answers its length. 32 bytes always suffice.
int FormatNumberG(char* buffer, size_t size, double value);
