#pragma once
// The text of a PDF's pages as pdftotext gives it: the peer that the font
// benchmarks run beside their own conversions of the same text.
#include <chrono>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "Uni16Conversions.h"

namespace ovbench {

// One text a page (form feeds separate pages, line ends dropped); the
// program's time is added to `seconds` and its characters to `characters`.
// False when pdftotext fails on the file.
inline bool PdftotextPages(const std::string& file, const std::string& out,
                           std::vector<KvelSys::Core::uni16string>& pages, double& seconds, size_t& characters) {
    const auto start = std::chrono::steady_clock::now();
    if (!Run({"/usr/bin/pdftotext", "-q", "-enc", "UTF-8", file, out})) return false;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(out, std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KvelSys::Core::uni16string all;
    KvelSys::Core::Utf8ToUni16String(utf8, all);
    characters += all.size();
    pages.assign(1, KvelSys::Core::uni16string());
    for (char16_t unit : all) {
        if (unit == u'\f')
            pages.emplace_back();
        else if (unit != u'\n')
            pages.back().push_back(unit);
    }
    return true;
}

}  // namespace ovbench
