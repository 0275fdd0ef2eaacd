#pragma once
// The registry of the fonts that editable text uses: one font per PDF font
// dictionary, negative identifiers for fonts made from PDF resources, the
// catalogue's positive ones for installed fonts, new PDF fonts made from
// installed fonts, and horizontal copies of vertical composite fonts.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "Font.h"

class GODocument;
class GOFontResource;

namespace KvelFont {

using FontRef = boost::intrusive_ptr<Font>;
using FontsByName = std::map<std::string, std::vector<FontRef>>;

// Codes of text with the font that shows them.
struct FontRun {
    FontRef font;
    std::vector<CharacterCode> codes;
};

class FontManager {
public:
    // An empty registry over a new document of its own.
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    GODocument* GetDocument() const;
    // Moves every font's resources into the document, which the manager
    // does not own; its own document goes.
    void SetDocument(GODocument* document);

    FontRef GetFontForResource(GOFontResource* resource);
    FontRef GetFontById(int32_t identifier, Font::FontWritingMode mode);
    FontRef FindFontByName(const std::string& name, Font::FontWritingMode mode);
    FontRef CreateFontFromSystem(const std::string& name, Font::FontWritingMode mode);
    FontRef ImportFont(const Font& font);
    FontRef GetEquivalentFont(const Font& font);
    int32_t GetCatalogueId(const FontRef& font);
    void ListFonts(std::set<std::pair<std::string, int32_t>>& out) const;
    int32_t GetIdentifier(const Font& font) const { return font.GetId(); }
    void SwapFontsByName(FontsByName& other);
    void FinaliseCreatedFonts();
    FontRef GetHorizontalFont(const FontRef& font, bool wantSource);

    // Encodes the text into runs of codes, each with a font that shows it:
    // the font, another of its name, decomposed ligatures, else codes given
    // to the font. A run of the same font as the last run of `runs` joins
    // it. False when a character cannot be encoded at all (the runs already
    // made stay). `whole`: only the whole remaining text is tried in a font.
    bool SplitIntoRuns(const FontRef& font, const KvelSys::Core::uni16string& text, std::vector<FontRun>& runs,
                       bool whole);
    // The font's edit permission (0, 1, 2 undecided), an undecided one
    // resolved from the remembered answers by the font's name; 1 when no
    // font has the identifier.
    int32_t GetEditPermission(int32_t identifier, Font::FontWritingMode mode);
    // Remembers the user's answer under the name of the font.
    void SetEditPermission(int32_t identifier, bool answer);

    // The engine's tests of a font's resource.
    static bool IsEmbedded(const Font& font);
    static bool IsSubset(const Font& font);

    class Impl;

private:
    Impl* fImpl;
};

// A new font resource for the installed font of the name in the document:
// writing mode 1 horizontal, 2 vertical; the option codes are the object
// factory's font kinds that may be made. None when the engine cannot.
GOFontResource* CreateForSystemFont(const std::string& name, GODocument& document, int32_t writingMode,
                                    const std::vector<int32_t>& options);

}  // namespace KvelFont
