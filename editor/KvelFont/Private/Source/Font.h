#pragma once
// The font of a text object of the editable document. It stands for one PDF
// font dictionary and asks the engine's font resource of that dictionary,
// caching what it computes.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "GADict.h"
#include "Geometry.h"
#include "SystemServices.h"
#include "Uni16String.h"

class GOCloneStrategy;
class GOFontResource;

namespace KvelObj {
class Compound;
}

namespace KvelFont {

class FontManager;

// One character code: a length of 1 to 7 and the code bytes, most
// significant first; the remaining bytes are zero. Length 0: not computed.
struct CharacterCode {
    uint8_t length = 0;
    uint8_t bytes[7] = {};

    CharacterCode() = default;
    static CharacterCode OfByte(uint8_t byte);
    static CharacterCode OfBytes(const uint8_t* data, int32_t count);

    bool operator==(const CharacterCode& o) const;
    bool operator!=(const CharacterCode& o) const { return !(*this == o); }
    // The shorter code first, then the bytes as unsigned from the first.
    bool operator<(const CharacterCode& o) const;
};

enum FontType : int32_t {
    kFontOther = 0,
    kFontType1 = 1,
    kFontType3 = 2,
    kFontType0 = 3,
    kFontMultipleMaster = 4,
    kFontTrueType = 5
};

// The process-wide count of changes after which the engine may have
// forgotten codes announced to it.
int32_t GetFontGeneration();
void IncrementFontGeneration();

class Font : public KvelSys::IntrusiveRefCountedBase {
public:
    enum FontWritingMode : int32_t { kHorizontal = 0, kVertical = 1 };

    Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

    void SetFontResource(GOFontResource* resource);
    void SetName(const std::string& name);
    const std::string& GetName() const;
    int32_t GetId() const;
    void SetId(int32_t id);
    // The manager that made the font; may be null.
    FontManager* GetManager() const;
    void SetManager(FontManager* manager);
    // A better font of the same name that stands in for this one in menus;
    // may be empty.
    boost::intrusive_ptr<Font> GetRelatedFont() const;
    void SetRelatedFont(const boost::intrusive_ptr<Font>& font);

    // None when the font has no dictionary.
    GOFontResource* GetFontResource() const;
    FontType GetFontType() const;
    bool IsComposite() const;
    FontWritingMode GetWritingMode() const;
    KvelObj::Transformation GetFontMatrix() const;
    // KvelDoc::FontError (corrupt data) when the engine cannot read it.
    KvelObj::Rectangle GetFontBBox() const;
    CharacterCode GetNotdefCode() const;

    bool IsCreatedByManager() const;
    void SetCreatedByManager(bool created);
    bool IsToBeFinalised() const;
    void SetToBeFinalised(bool flag);
    // The engine resource of the latest re-encoded dictionary while the
    // font is to be finalised; else none.
    GOFontResource* GetReencodedResource() const;
    // Whether the resource is that of the previous or the latest re-encoded
    // dictionary.
    bool UsesResource(const GOFontResource* resource) const;
    void SetEditPermission(bool allowed);
    // 0 the font's text may be edited, 1 it may not, 2 not decided; worked
    // out once from the font's program, then remembered.
    int32_t GetEditPermission();

    // --- Installed fonts and substitutes ---
    // The resource's base font name without subset tag and, for a composite
    // font, without the name of its CMap at its end; empty without resource.
    static std::string GetBaseName(GOFontResource* resource);
    // A variant of the resource's base name under which the font may be
    // installed: index 0 without its style word ("Roman", "Regular",
    // "Normal") or with "-Regular", index 1 with "-Normal". False when the
    // index has none.
    static bool GetStyleVariant(GOFontResource* resource, int32_t index, std::string& out);
    // The name under which an installed font matches this one; the base name
    // when none does. Worked out once.
    const std::string& GetInstalledFontName();
    // The freely available equivalent of a standard PDF font name (exact,
    // case-sensitive look-up); none for other names.
    static const std::string* GetStandardFontEquivalent(const std::string& name);
    // The font of the document that supplies the glyphs this one cannot
    // give; looked up once through the manager. May be empty.
    boost::intrusive_ptr<Font> FindSubstituteFont();

    // --- Codes of text ---
    // The code of U+0020, or the no-space code ("space", five bytes) when
    // the font cannot write a space with a glyph of its own.
    CharacterCode GetSpaceCode();
    bool HasNoSpaceGlyph();
    // Appends the codes of the text; true when every character got one.
    bool UnicodeToCodes(const KvelSys::Core::uni16string& text, std::vector<CharacterCode>& out);
    // As UnicodeToCodes; characters the font cannot yet write are given the
    // codes that the font's encoding has free for their glyph names.
    bool UnicodeToCodesAddingCodes(const KvelSys::Core::uni16string& text, std::vector<CharacterCode>& out);
    // The code of "-"; length 0 when the font has none.
    CharacterCode GetHyphenCode();
    // Appends the text of the codes; true when every code was converted.
    // What was converted before a failure stays in `out`.
    bool CodesToUnicode(const std::vector<CharacterCode>& codes, KvelSys::Core::uni16string& out);
    // One ASCII character that is neither a letter nor a digit (space and
    // control characters included).
    bool IsPunctuationCode(const CharacterCode& code);
    // Codes of a composite font that the editor's text uses; the engine is
    // told of them before it is asked for their metrics or outlines.
    void AddUsedCode(const CharacterCode& code);
    void FlushUsedCodes();
    int32_t GetUsedCodeCount() const;
    bool IsUsedCode(const CharacterCode& code) const;
    // Whether the glyph of a one-byte code shows nothing; only simple fonts
    // are looked at, any other font answers true.
    static bool IsGlyphBlank(GOFontResource* resource, uint8_t code);

    // --- Metrics (the editor's lengths: glyph units times 1000) ---
    int32_t GetGlyphWidth(const CharacterCode& code);
    // Rethrows the engine's exceptions as the editor's text of its message.
    KvelObj::Rectangle GetGlyphBBox(const CharacterCode& code);
    KvelObj::Point GetVerticalOrigin(const CharacterCode& code);
    int32_t GetVerticalAdvance(const CharacterCode& code);
    int32_t GetAscent();
    int32_t GetDescent();
    int32_t GetMeasuredAscent();
    // Whether the width of the code has been worked out and kept.
    bool HasWidthEntry(const CharacterCode& code) const;
    // Once per font: asks the manager for the installed font of the font's
    // catalogue identifier.
    void ResolveInstalledFont();

    // --- Glyph outlines, in glyph space taken as points ---
    // False only for the space code of a font without space glyph. The
    // compound, when asked for, belongs to the font's cache (none when the
    // glyph has no outline). Missing: a replacement (.notdef glyph or box)
    // stands for the glyph; unavailable: not even a replacement from a font
    // program could be drawn. Engine exceptions are rethrown as the
    // editor's text of their message.
    bool GetGlyphOutline(const CharacterCode& code, bool& unavailable, bool& missing,
                         const KvelObj::Compound** outline);
    const KvelObj::Compound* GetGlyphOutline(const CharacterCode& code);
    // False also when the look-up throws.
    bool HasGlyph(const CharacterCode& code);
    bool IsGlyphMissing(const CharacterCode& code);
    // A new copy of the substitute's outline of the character of this
    // font's code, scaled to this font's width when asked; none when the
    // substitute cannot write the character.
    KvelObj::Compound* GetSubstituteOutline(Font& substitute, const CharacterCode& code, bool& unavailable,
                                            bool& missing, bool scaleToWidth);
    // A new box of two rectangles standing for a glyph that cannot be
    // drawn; none for a code of width 0.
    KvelObj::Compound* MakeMissingGlyphBox(const CharacterCode& code);

    void AddCode(const CharacterCode& code);
    void ClearAddedCodes();
    int32_t GetAddedCodeCount() const;
    // Makes a new copy of the font's resource in its own document whose
    // program has glyphs for the added codes; the latest copy before it
    // becomes the previous one. False when the copy could not take the
    // glyphs (it is kept as a plain copy).
    bool Reencode();
    // Clones the font's resource (and, while the font is to be finalised,
    // its re-encoded copy) with the strategy, and stands for the clones'
    // dictionaries from then on.
    void CloneResources(GOCloneStrategy& strategy);

    class Impl;

private:
    Impl* fImpl;
};

// The PostScript name of the installed font that fontconfig matches to the
// family and style of a standard font's equivalent; empty when the match is
// not of that family or its aliases.
std::string MatchStandardEquivalent(const std::string& equivalent);

}  // namespace KvelFont
