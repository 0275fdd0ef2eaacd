/*
 * Reads the widths of the standard fonts from AFM text files and keeps them for the life of the
 * process. Get turns a standard name into a URW file name, and Load fills two maps, glyph name to
 * width and code to glyph name. A code is therefore looked up in two steps, first its name and
 * then the width of that name. One mutex guards the table of loaded fonts.
 */
#include "GOStandardFontMetrics.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "GFFontNames.h"

namespace {

std::mutex gGOStdMetricsMutex;

}  // namespace

std::vector<std::string> GStandard14AlternativeNames(const std::string& standardName) {
    std::string equivalent = GFStandardFontEquivalent(standardName);
    if (equivalent.empty()) return {};
    // The list holds at most one name, the same one that Get uses as the file name.
    return {std::move(equivalent)};
}

std::string GOStandardFontMetrics::FontDirectory() {
    const char* dir = std::getenv("OV_URW_FONT_DIR");
    return dir && *dir ? dir : "/usr/share/fonts/type1/urw-base35";
}

const GOStandardFontMetrics* GOStandardFontMetrics::Get(const std::string& standardName) {
    const std::string urw = GFStandardFontEquivalent(standardName);
    if (urw.empty()) return nullptr;
    // Held across the lookup, the load and the insertion, so two threads asking for the same font
    // cannot both load it.
    std::lock_guard<std::mutex> lock(gGOStdMetricsMutex);
    static std::map<std::string, std::unique_ptr<GOStandardFontMetrics>> loaded;
    auto it = loaded.find(standardName);
    if (it != loaded.end()) return it->second.get();
    std::unique_ptr<GOStandardFontMetrics> metrics(new GOStandardFontMetrics());
    std::string base = FontDirectory() + "/" + urw;
    if (metrics->Load(base + ".afm")) {
        metrics->fProgramPath = base + ".t1";
        metrics->fSymbolic = standardName == "Symbol" || standardName == "ZapfDingbats";
    } else {
        metrics.reset();
    }
    GOStandardFontMetrics* result = metrics.get();
    // A failed load is stored as null too, so the file is not tried again. The pointer handed out
    // stays good because entries are never erased.
    loaded[standardName] = std::move(metrics);
    return result;
}

bool GOStandardFontMetrics::Load(const std::string& afmPath) {
    std::ifstream in(afmPath);
    if (!in) return false;
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        // Only lines starting with "C " describe a glyph here; a header such as "CapHeight 729" is
        // skipped.
        if (line.compare(0, 2, "C ") != 0) continue;
        // C code ; WX width ; N name ; B ...
        int32_t code = -1;
        double width = 0;
        std::string name;
        // "C 65 ; WX 722 ; N A ;" splits at the semicolons and gives code 65, width 722 and name
        // "A".
        std::istringstream fields(line);
        std::string part;
        while (std::getline(fields, part, ';')) {
            std::istringstream words(part);
            std::string key;
            words >> key;
            if (key == "C") words >> code;
            else if (key == "WX") words >> width;
            else if (key == "N") words >> name;
        }
        if (name.empty()) continue;
        fByName[name] = width;
        // A glyph outside the built-in encoding has code -1 and can be found by name only.
        if (code >= 0 && code < 256) fNameOfCode[code] = name;
        any = true;
    }
    return any;
}

bool GOStandardFontMetrics::WidthOfName(const std::string& glyphName, double& width) const {
    auto it = fByName.find(glyphName);
    if (it == fByName.end()) return false;
    width = it->second;
    return true;
}

bool GOStandardFontMetrics::WidthOfCode(int32_t code, double& width) const {
    auto it = fNameOfCode.find(code);
    return it != fNameOfCode.end() && WidthOfName(it->second, width);
}

std::string GOStandardFontMetrics::NameOfCode(int32_t code) const {
    auto it = fNameOfCode.find(code);
    return it == fNameOfCode.end() ? std::string() : it->second;
}
