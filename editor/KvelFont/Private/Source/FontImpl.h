#pragma once
// The state of a font, shared by the files that implement its parts.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Compound.h"
#include "Font.h"
#include "GCharCode.h"
#include "GFCMapCID.h"
#include "GTable.h"
#include "ToUnicodeBuilder.h"

class GException;

namespace KvelFont {

// The engine's message as the editor's text.
KvelSys::Core::uni16string MessageOf(const GException& e);

// A cached glyph outline and whether a replacement stands for the glyph.
struct OutlineEntry {
    std::unique_ptr<KvelObj::Compound> outline;
    bool missing = false;
};

class Font::Impl {
public:
    explicit Impl(Font* owner) : owner(owner) {}
    virtual ~Impl() = default;

    // Forgets what was read from the resource (codes, metrics, outlines,
    // the ToUnicode map and the codes announced to it) when the font comes
    // to stand for another one; what the editor gave the font (its name,
    // links, added codes and answers) stays.
    void ForgetResourceCaches();

    int32_t id = 0;
    Font* owner;
    std::string name;
    GADict fontDictionary;
    FontManager* manager = nullptr;
    bool createdByManager = false;
    bool toBeFinalised = false;
    bool editPermissionKnown = false;
    int32_t editPermission = 2;
    GTable<GCharCode> addedCodes;
    GADict previousReencoded;
    GADict reencoded;
    CharacterCode notdefCode;
    boost::intrusive_ptr<Font> relatedFont;
    bool installedNameKnown = false;
    std::string installedFontName;
    bool substituteLookedUp = false;
    boost::intrusive_ptr<Font> substituteFont;
    bool spaceKnown = false;
    CharacterCode spaceCode;
    bool noSpaceGlyph = false;
    std::map<CharacterCode, int32_t> widthCache;
    // Glyph boxes by code: a composite font's box is read from its program,
    // which is expensive to reach, and text asks for the same codes again
    // and again.
    std::map<CharacterCode, KvelObj::Rectangle> boxCache;
    bool ascentKnown = false;
    int32_t ascent = 0;
    bool descentKnown = false;
    int32_t descent = 0;
    bool measuredAscentKnown = false;
    int32_t measuredAscent = 0;
    bool installedFontResolved = false;
    std::map<char16_t, CharacterCode> addedByCharacter;
    std::set<CharacterCode> addedCodesGiven;
    // Codes of text and text of codes.
    bool hyphenComputed = false;
    CharacterCode hyphenCode;
    bool spaceRegistered = false;
    std::set<CharacterCode> usedCodes;
    std::set<CharacterCode> registeredCodes;
    int32_t generationSeen = 0;
    bool toUnicodeLoaded = false;
    GFCMapCID toUnicodeMap;
    // The ToUnicode CMap through which a composite font's codes and text
    // convert; read once.
    bool compositeUnicodeLoaded = false;
    GFCMapCID compositeUnicode;
    std::map<uint16_t, KvelSys::Core::uni16string> codeToText;
    std::map<uint16_t, uint16_t> textToCode;
    bool builderTried = false;
    std::unique_ptr<ToUnicodeBuilder> builder;
    // Glyph outlines by code.
    std::map<uint8_t, OutlineEntry> smallOutlines;
    std::map<CharacterCode, OutlineEntry> outlines;
};

}  // namespace KvelFont
