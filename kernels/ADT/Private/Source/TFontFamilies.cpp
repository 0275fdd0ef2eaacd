/*
 * Sorts a font family name into one of two fixed groups, or neither, by comparing its beginning
 * with each listed name in turn.
 */
#include "TFontFamilies.h"

#include <cstring>

namespace ADT {

namespace {

const char* const kViewOnlyFamilies[] = {
    "Helvetica", "Optima", "Avenir", "Frutiger", "Univers", "Palatino", "Sabon", "Syntax", "Centennial",
    "Didot", "Linotype", "Neue Helvetica", "Vectora", "Aurelia", "Breughel", "Glypha", "Serifa",
};

const char* const kEditableFamilies[] = {
    "Minion", "Myriad", "Utopia", "Adobe Garamond", "Adobe Caslon", "Adobe Jenson", "Warnock", "Chaparral",
    "Kepler", "Trajan", "Lithos", "Tekton", "Poetica", "Caflisch", "Nueva", "Viva", "Penumbra",
};

template <size_t N>
bool BeginsWithOne(const std::string& name, const char* const (&families)[N]) {
    for (const char* family : families) {
        const size_t length = std::strlen(family);
        // There is no word boundary: "Universal" matches "Univers". A prefix must start the name,
        // so "Neue Helvetica" needs its own entry beside "Helvetica".
        if (name.size() >= length && name.compare(0, length, family) == 0) return true;
    }
    return false;
}

}  // namespace

int32_t ClassifyFamily(const std::string& name) {
    // "Minion Pro" finds nothing here and gets 2 from the next list.
    if (BeginsWithOne(name, kViewOnlyFamilies)) return 1;
    if (BeginsWithOne(name, kEditableFamilies)) return 2;
    return 0;
}

}  // namespace ADT
