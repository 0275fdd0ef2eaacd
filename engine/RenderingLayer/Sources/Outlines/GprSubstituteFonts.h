#pragma once
// Glyph outlines for the simple fonts a file names but does not embed (or
// embeds in a program that does not read) and that are no standard-14 font: the installed font of the font's own name
// when there is one, else the standard-14 program of the font's kind
// (fixed pitch, serif or sans serif; bold and italic), chosen from its name
// and its descriptor. A glyph is taken by its glyph name, else by the
// Unicode value that name stands for. An unembedded composite font has only
// the installed font of its descendant's name. Fonts are loaded once per
// catalogue.
// A code that an embedded program has no glyph for shows the program's
// .notdef glyph.
#include <map>
#include <string>

#include "GFFont.h"
#include "GBuffer.h"
#include "GPathBuffer.h"

class GOFontResource;

// The standard-14 font that stands in for an unembedded font of this name
// and descriptor: "Flags" bits 1 (fixed pitch), 2 (serif), 7 (italic) and
// 19 (force bold), "ItalicAngle" and "FontWeight", and the words of the
// name ("Courier", "Mono", "Times", "Serif", "Bold", "Italic", ...).
std::string GprStandardSubstituteName(const std::string& fontName, int64_t flags, double italicAngle,
                                      double weight);

class GprSubstituteFonts {
public:
    // The outline (glyph space, thousandths of text space) of a code of an
    // unembedded simple font, or of one whose embedded program does not
    // read; false when the font is composite, Type 3 or has a program of
    // its own, or when its stand-in has no such glyph.
    bool GetGlyphOutline(GOFontResource& font, int32_t code, GPathBuffer& out);
    // The outline of the .notdef glyph (glyph 0) of the font's embedded
    // program, which a code the program has no glyph for shows; false when
    // the font embeds no program (or is Type 3).
    static bool GetNotdefOutline(GOFontResource& font, GPathBuffer& out);
    // The outline of a code (its bytes) of an unembedded composite font
    // whose CIDFontType2 maps its CIDs through Identity: the CID is the glyph
    // of the installed TrueType program of the font's own name. False when
    // there is no such program or glyph.
    bool GetCompositeGlyphOutline(GOFontResource& font, const GBuffer& code, GPathBuffer& out);

private:
    struct StandInFont {
        GFFont program;       // empty when the font has none
        bool ownName = false;  // the installed program of the font's own name
    };
    // The stand-in program of a font.
    const StandInFont& StandIn(GOFontResource& font);

    std::map<const void*, StandInFont> fFonts;
};
