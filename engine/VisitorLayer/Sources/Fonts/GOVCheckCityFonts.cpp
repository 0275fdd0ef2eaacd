/*
 * Reduces a font's BaseFont name to a bare lower-case family and looks it up in a fixed list. Only
 * the font's dictionary is read, and a font without a BaseFont name passes.
 */
#include "GOVCheckCityFonts.h"

#include <cctype>
#include <string>

#include "GADict.h"
#include "GOFontResource.h"
#include "GOVRegistry.h"

GOVCheckCityFonts::GOVCheckCityFonts() : GOVFontCheck(kIdentity, 4301165, 0) {}

void GOVCheckCityFonts::Register() { GOVRegistry::RegisterPrototype(new GOVCheckCityFonts()); }

GOVisitorBase* GOVCheckCityFonts::Clone() const { return new GOVCheckCityFonts(*this); }

bool GOVCheckCityFonts::IsCityFontName(const std::string& name) {
    static const char* const kCities[] = {"athens", "cairo",   "chicago", "geneva",       "london",  "losangeles",
                                          "mobile", "monaco",  "newyork", "sanfrancisco", "toronto", "venice"};
    size_t start = 0;
    // A plus at index 6 ends a six-character tag. "ABCDEF+New York,Bold" is read from index 7 up
    // to the comma and becomes "newyork".
    if (name.size() > 7 && name[6] == '+') start = 7;
    std::string family;
    for (size_t i = start; i < name.size() && name[i] != ',' && name[i] != '-'; ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // could give.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c != ' ') family += static_cast<char>(std::tolower(c));
    }
    for (const char* city : kCities)
        if (family == city) return true;
    return false;
}

int32_t GOVCheckCityFonts::Judge(GOFontResource* font, GOTextBase*) {
    std::string name;
    if (!gofont::GetName(GADict(font->GetObject()), "BaseFont", name)) return kPass;
    return IsCityFontName(name) ? kHit : kPass;
}
