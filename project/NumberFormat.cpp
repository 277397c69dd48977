#include "project/NumberFormat.h"

#include <cstdio>

int FormatNumberG(char* buffer, size_t size, double value) {
    char text[40];
    int n = std::snprintf(text, sizeof text, "%.15g", value);
    if (buffer == nullptr || size == 0) return n;
    std::snprintf(buffer, size, "%s", text);
    return n;
}
