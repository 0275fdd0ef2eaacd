/*
 * Holds two indexes over the manager's fonts, by dictionary pointer and by name, beside the
 * current document and the names whose lookup or creation failed.
 */
#pragma once
// The registry of a font manager, shared by the files that implement it.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FontManager.h"
#include "GADict.h"

namespace KvelFont {

class FontManager::Impl {
public:
    virtual ~Impl() = default;

    struct Registered {
        GADict dict;
        FontRef font;
    };

    std::map<const void*, Registered> fontsByResource;
    FontsByName fontsByName;
    std::set<std::string> missingFromCatalogue;
    std::set<std::string> triedForCreation;
    std::map<std::string, bool> editAnswers;
    // Horizontal copy first, vertical source second.
    std::vector<std::pair<FontRef, FontRef>> horizontalCopies;
    GODocument* document = nullptr;
    bool ownsDocument = false;
    // Counts downwards; GetFontForResource takes the next value for each new font.
    int32_t nextIdentifier = -1;

    FontRef FindById(int32_t identifier) const {
        for (const auto& entry : fontsByName)
            for (const FontRef& font : entry.second)
                if (font->GetId() == identifier) return font;
        // Catches fonts missing from the name index, which SwapFontsByName can replace.
        for (const auto& entry : fontsByResource)
            if (entry.second.font->GetId() == identifier) return entry.second.font;
        return FontRef();
    }
};

}  // namespace KvelFont
