// Reads a written PDF back with poppler's pdftotext: its text, page by page.
#pragma once

#include <cstring>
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
    for (size_t ff; (ff = s.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(s.substr(start, ff - start));
    return pages;
}

// Where a word stands on a page (points from the top left), from
// pdftotext -bbox; false when the word is not on that page.
inline bool PdfWordPosition(const std::string& pdf, int page, const std::string& word, double* xMin, double* yMin) {
    std::string html = pdf + ".bbox.html";
    std::string number = std::to_string(page);
    const char* argv[] = {"pdftotext", "-q",           "-bbox",     "-f",         number.c_str(),
                          "-l",        number.c_str(), pdf.c_str(), html.c_str(), nullptr};
    if (PlatformSpawnWait(argv) != 0) return false;
    std::ifstream in(html, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string s = all.str();
    std::remove(html.c_str());
    size_t at = s.find(">" + word + "</word>");
    if (at == std::string::npos) return false;
    size_t tag = s.rfind("<word", at);
    if (tag == std::string::npos) return false;
    std::string attrs = s.substr(tag, at - tag);
    auto value = [&attrs](const char* name) {
        size_t p = attrs.find(name);
        return p == std::string::npos ? -1.0 : std::stod(attrs.substr(p + std::strlen(name) + 2));
    };
    *xMin = value("xMin");
    *yMin = value("yMin");
    return true;
}
