#pragma once
// Base of the simple fonts: single-byte codes, each with a glyph name from
// the font's encoding ("Encoding": a base encoding and "Differences"), a
// width ("Widths", else the standard font's metrics, else "MissingWidth")
// and a glyph of the program.
#include <array>
#include <bitset>
#include <string>
#include <unordered_map>
#include <vector>

#include "GFFont.h"
#include "GOFontResource.h"
#include "GSharedObject.h"
#include "GSimpleEncoding.h"

class GOSimpleFontResource : public GOFontResource {
public:
    using GOFontResource::GOFontResource;

    static constexpr int32_t kKind = 36;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    // Forgets the codes' widths and glyphs too: fixes that change the
    // font's dictionary or program release its data.
    void ReleaseFontData() override;

    // The width of a code in glyph space (thousandths of text space).
    double GetWidth(int32_t code);
    // The glyph box of a code in glyph space; false when it has no glyph.
    virtual bool GetGlyphBox(int32_t code, double box[4]);
    // Whether the code has no glyph in the font.
    virtual bool IsGlyphMissing(int32_t code);
    // The program's glyph of a code (0 when none).
    uint32_t GetGlyph(int32_t code) { return GlyphOfCode(code); }
    bool HasMissingGlyphs(const GBuffer& bytes) override;
    // The outline of the code's glyph in glyph space; false when none.
    // `pixelsPerEm` above 0 asks for it grid-fitted for that size
    // (GFFont::GetOutline).
    virtual bool GetGlyphOutline(int32_t code, std::vector<GFPathOp>& out, double pixelsPerEm = 0);
    // The glyph name the encoding gives the code ("" when none, and for the
    // empty name).
    std::string GetGlyphName(int32_t code);
    // Whether the encoding gives the code a name, the empty name too (a
    // Differences entry "/").
    bool HasGlyphName(int32_t code);
    // The standard-14 name the font stands for ("" when it is no standard font).
    std::string GetStandardName() const;
    // The name of the font's encoding: the "Encoding" name or the
    // "BaseEncoding" of an Encoding dictionary; "BuiltInEncoding" when the
    // font names none and so takes its program's own, except for a
    // nonsymbolic font with Differences, which go over "StandardEncoding".
    // A symbolic font reports its embedded program's own encoding by name
    // where that is a known one: "MacRomanEncoding" for a TrueType program
    // with a Macintosh table and no symbolic one, "StandardEncoding" for a
    // Type 1 program of that encoding.
    std::string GetEncodingName() const;
    // Whether the encoding forwards its code-to-glyph lookups to a second
    // encoding. The font layer attaches none while it reads encodings, so
    // no font has one.
    bool HasDelegateEncoding() const { return false; }
    // Where GetUnicodeOfCode may look (bits).
    enum UnicodeSource : int32_t {
        kUnicodeFromMap = 1,
        kUnicodeFromProgram = 2,
        kUnicodeFromName = 4,
        kUnicodeFromAll = 7
    };
    // The characters a code stands for, as UTF-16 units, from the first of
    // the sources asked that knows them: the font's ToUnicode map; the
    // program's own Unicode cmap, for the code's glyph; the code's glyph
    // name (the glyph list, "uniXXXX" and "uXXXX" to "uXXXXXX" names, the
    // parts of a name joined by "_" one after the other). False, with
    // `out` empty, when none does. Every caller that asks what a code means
    // asks here.
    bool GetUnicodeOfCode(int32_t code, std::vector<uint16_t>& out, int32_t sources = kUnicodeFromAll);
    // The one character UTF-16 units hold (0 when they hold none or more).
    static uint32_t OneCharacter(const std::vector<uint16_t>& units);
    // The codes' glyph names, with the characters GetUnicodeOfCode gives
    // them (several for a ligature).
    const GEncoding* GetTextEncoding() override;

protected:
    void LoadFont(GFFont& out) override;
    // The program's glyph of a code (0 when none).
    virtual uint32_t GlyphOfCode(int32_t code);

private:
    uint32_t FindGlyphOfCode(int32_t code);
    double ReadWidth(int32_t code);

    // The character the glyph name of a code stands for, when it stands for
    // exactly one (0 otherwise).
    uint32_t NameCharacterOfCode(int32_t code);
    bool ProgramUnicodeOfCode(int32_t code, std::vector<uint16_t>& out);
    void BuildEncoding();
    // The embedded program's own encoding, for a font without Encoding;
    // false when there is no such program or it has none.
    bool ReadBuiltInEncoding(std::vector<std::string>& names);
    // The encoding name of the embedded program's own encoding (see
    // GetEncodingName).
    std::string ProgramEncodingName() const;
    // Whether a TrueType font's codes reach their glyphs by their names:
    // when its Flags say it is not symbolic, or, without Flags, when it
    // names WinAnsiEncoding or MacRomanEncoding.
    bool GoesByNames() const;
    // Whether the descriptor's Flags set the symbolic bit (false without
    // Flags).
    bool IsSymbolic() const;
    // Whether the descriptor's Flags leave the symbolic bit clear (false
    // without Flags).
    bool IsNonsymbolic() const;

    bool fEncodingBuilt = false;
    std::vector<std::string> fNames;
    std::bitset<256> fNamed;
    // The codes that Differences names.
    std::bitset<256> fDifferent;
    // The characters of each code from every source, once worked out.
    std::array<std::vector<uint16_t>, 256> fUnicodes;
    std::bitset<256> fUnicodeKnown;
    // The program's Unicode cmap read backwards: each glyph's first
    // character; read on first need.
    std::unordered_map<uint32_t, uint32_t> fGlyphCharacters;
    bool fGlyphCharactersRead = false;
    GSharedObject<GSimpleEncoding> fTextEncoding;
    GSharedObject<GSimpleEncoding> fRetiredTextEncoding;
    // Each code's glyph and width once worked out: every glyph of every text
    // asks for them.
    std::array<uint32_t, 256> fGlyphs{};
    std::array<double, 256> fWidths{};
    std::bitset<256> fGlyphKnown;
    std::bitset<256> fWidthKnown;
};
