// The violations a checker finds, as readable texts (the first 50 kept).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

struct ViolationList {
    std::vector<std::string> out;

    void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buf[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buf, sizeof buf, format, args);
        va_end(args);
        if (out.size() < 50) out.emplace_back(buf);
    }
};
