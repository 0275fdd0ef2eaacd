#pragma once
// What the font checks and fixes log, read back by the font tests.
#include <algorithm>
#include <string>
#include <vector>

namespace govfonttest {

using FixNames = std::vector<std::string>;

// The font names among logged values ("FontName=..."), sorted.
inline FixNames FontNames(const std::vector<std::string>& logged) {
    FixNames names;
    for (const std::string& value : logged)
        if (value.rfind("FontName=", 0) == 0) names.push_back(value.substr(9));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace govfonttest
