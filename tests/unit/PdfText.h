// Reads a written PDF back with poppler's pdftotext: its text, page by page.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"

// The text of every page (pdftotext separates pages by form feeds); empty
// when the file could not be read.
inline std::vector<std::string> PdfPages(const std::string& pdf, bool layout = false) {
    std::string txt = pdf + ".txt";
    std::vector<const char*> argv = {"pdftotext", "-q", "-enc", "Latin1"};
    if (layout) argv.push_back("-layout");
    argv.push_back(pdf.c_str());
    argv.push_back(txt.c_str());
    argv.push_back(nullptr);
    std::vector<std::string> pages;
    if (PlatformSpawnWait(argv.data()) != 0) return pages;
    std::ifstream in(txt, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string s = all.str();
    std::remove(txt.c_str());
    size_t start = 0;
    for (size_t ff; (ff = s.find('\f', start)) != std::string::npos; start = ff + 1) pages.push_back(s.substr(start, ff - start));
    return pages;
}
