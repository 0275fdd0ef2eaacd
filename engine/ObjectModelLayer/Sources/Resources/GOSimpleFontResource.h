#pragma once
// Base of the simple fonts: single-byte codes, each with a glyph name from
// the font's encoding ("Encoding": a base encoding and "Differences"), a
// width ("Widths", else the standard font's metrics, else "MissingWidth")
// and a glyph of the program.
#include <array>
#include <bitset>
#include <string>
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
    virtual bool GetGlyphOutline(int32_t code, std::vector<GFPathOp>& out);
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
    std::string GetEncodingName() const;
    // Whether the encoding forwards its code-to-glyph lookups to a second
    // encoding. The font layer attaches none while it reads encodings, so
    // no font has one.
    bool HasDelegateEncoding() const { return false; }
    // The codes' glyph names, with the characters those names stand for
    // (several for a ligature's name).
    const GEncoding* GetTextEncoding() override;

protected:
    void LoadFont(GFFont& out) override;
    // The program's glyph of a code (0 when none).
    virtual uint32_t GlyphOfCode(int32_t code);

private:
    uint32_t FindGlyphOfCode(int32_t code);
    double ReadWidth(int32_t code);

    void BuildEncoding();
    // The embedded program's own encoding, for a font without Encoding;
    // false when there is no such program or it has none.
    bool ReadBuiltInEncoding(std::vector<std::string>& names);
    // Whether the descriptor's Flags leave the symbolic bit clear (false
    // without Flags).
    bool IsNonsymbolic() const;

    bool fEncodingBuilt = false;
    std::vector<std::string> fNames;
    std::bitset<256> fNamed;
    GSharedObject<GSimpleEncoding> fTextEncoding;
    // Each code's glyph and width once worked out: every glyph of every text
    // asks for them.
    std::array<uint32_t, 256> fGlyphs{};
    std::array<double, 256> fWidths{};
    std::bitset<256> fGlyphKnown;
    std::bitset<256> fWidthKnown;
};
