#include "project/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

int FormatNumberG(char* buffer, size_t size, double value) {
    char text[40];
    int n = std::snprintf(text, sizeof text, "%g", value);
    if (std::isfinite(value) && std::strtod(text, nullptr) != value) {
        // More than six significant digits: add digits until the text reads
        // back to the same value (17 always does).
        for (int digits = 7; digits <= 17; digits++) {
            n = std::snprintf(text, sizeof text, "%.*g", digits, value);
            if (std::strtod(text, nullptr) == value) break;
        }
    }
    if (buffer == nullptr || size == 0) return n;
    std::snprintf(buffer, size, "%s", text);
    return n;
}
