#pragma once
// pdffonts' table of a file, one row per font, cut along the dashes of its
// second line: what the font tests compare against.
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "OvTestSupport.h"

namespace gofonttest {

struct PdffontsRow {
    std::string name, type;
    bool embedded = false, subset = false;
    int32_t object = 0;
};

inline std::string PdffontsTrim(const std::string& s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// False when pdffonts fails or prints no table.
inline bool PdffontsList(const std::string& pdf, std::vector<PdffontsRow>& out) {
    std::string text;
    if (ovtest::RunToolCapture({"pdffonts", pdf}, text) != 0) return false;
    std::istringstream in(text);
    std::string header, dashes, line;
    std::getline(in, header);
    std::getline(in, dashes);
    std::vector<std::pair<size_t, size_t>> columns;
    for (size_t i = 0; i < dashes.size();) {
        size_t end = dashes.find(' ', i);
        if (end == std::string::npos) end = dashes.size();
        columns.emplace_back(i, end - i);
        i = end + 1;
    }
    if (columns.size() < 7) return false;
    while (std::getline(in, line)) {
        if (line.size() < columns[6].first) continue;
        auto column = [&](size_t i) { return PdffontsTrim(line.substr(columns[i].first, columns[i].second)); };
        PdffontsRow row;
        row.name = column(0);
        row.type = column(1);
        row.embedded = column(3) == "yes";
        row.subset = column(4) == "yes";
        std::istringstream id(line.substr(columns[6].first));
        if (id >> row.object) out.push_back(row);
    }
    return true;
}

}  // namespace gofonttest
