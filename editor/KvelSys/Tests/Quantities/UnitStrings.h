/*
 * Gives the tests a unit registry with known symbols by writing a strings table to a scratch
 * folder and putting that folder on the resource stack. The table is written once per process, on
 * the first request for the folder's path. A provider answers every folder request with that path,
 * and a scope object pushes it and pops it again. Registry() holds such a scope only while it
 * fetches the shared instance, so tests call it before they parse or look up units.
 */
#pragma once
// The unit registry of the tests, built over a "KvelSystem" table whose
// abbreviations are the units' symbols (names stay the key texts).
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "FileSpec.h"
#include "OvTestSupport.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"
#include "UnitRegistry.h"

namespace unittest {

class FolderProvider : public KvelSys::ResourceProvider {
public:
    explicit FolderProvider(const std::string& path) {
        KvelSys::Core::uni16string text;
        KvelSys::Core::Utf8ToUni16String(path, text);
        fFolder = KvelSys::FileSpec(text);
    }
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = fFolder;
        return true;
    }

private:
    KvelSys::FileSpec fFolder;
};

inline const std::string& StringsFolder() {
    static ovtest::ScratchDir dir;
    // A static initialiser runs once, even when several threads arrive together, and after dir
    // above it exists. Later calls skip the writing.
    static bool written = [] {
        ::mkdir(dir.File("en.lproj").c_str(), 0755);
        const char16_t* pairs[][2] = {
            {u"MILLIMETER", u"mm"}, {u"CENTIMETER", u"cm"}, {u"DECIMETER", u"dm"}, {u"METER", u"m"},
            {u"INCH", u"in"}, {u"POINT", u"pt"}, {u"MIL", u"mil"}, {u"PICAPOINT", u"picapt"},
            {u"PICA", u"pica"}, {u"DIDOTPOINT", u"didot"}, {u"Q", u"Q"}, {u"BAI", u"Bai"},
            {u"MILLISECOND", u"ms"}, {u"SECOND", u"s"}, {u"MINUTE", u"min"}, {u"HOUR", u"h"},
            {u"DAY", u"d"}, {u"WEEK", u"wk"}, {u"RADIAN", u"rad"}, {u"DEGREE", u"\u00B0"},
            {u"BYTE", u"B"}, {u"KILOBYTE", u"KB"}, {u"MEGABYTE", u"MB"}, {u"GIGABYTE", u"GB"},
            {u"TERABYTE", u"TB"}, {u"PERCENTAGE", u"%"}, {u"PIXELS_PER_INCH", u"ppi"},
            {u"PIXELS_PER_MILLIMETER", u"ppmm"}, {u"DOTS_PER_INCH", u"dpi"}, {u"DOTS_PER_MILLIMETER", u"dpmm"},
            {u"LINES_PER_INCH", u"lpi"}, {u"LINES_PER_MILLIMETER", u"lpmm"}, {u"PIXEL", u"px"}};
        std::u16string table;
        for (const auto& pair : pairs)
            table += std::u16string(u"\"") + pair[0] + u"_ABREVIATION\" = \"" + pair[1] + u"\";\n";
        // FF FE is the byte order mark of little-endian UTF-16. The loop below keeps to that
        // order, low byte first: the degree sign U+00B0 becomes B0 00.
        std::string bytes = "\xFF\xFE";
        for (char16_t unit : table) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone can read the table.
        std::ofstream(dir.File("en.lproj/KvelSystem.strings"), std::ios::binary) << bytes;
        return true;
    }();
    (void)written;
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string path = dir.Path();
    return path;
}

// The folder of the table on the resource stack while it lives.
class PushedStrings {
public:
    // The provider member is complete before the body pushes its address. The stack is given that
    // address, so the destructor must pop it before the member goes.
    PushedStrings() : fProvider(StringsFolder()) { KvelSys::ResourceLocations::Push(&fProvider); }
    ~PushedStrings() { KvelSys::ResourceLocations::Pop(&fProvider); }

private:
    FolderProvider fProvider;
};

inline const KvelSys::UnitRegistry& Registry() {
    PushedStrings strings;
    return KvelSys::UnitRegistry::Instance();
}

}  // namespace unittest
