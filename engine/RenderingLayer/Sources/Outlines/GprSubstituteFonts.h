#pragma once
// Glyph outlines for the fonts a file names but does not embed (or embeds
// in a program that does not read) and that are no standard-14 font.
// A simple font takes the installed font of its own name when there is
// one, else the standard-14 program of its kind (fixed pitch, serif or
// sans serif; bold and italic), chosen from its name and its descriptor; a
// glyph is taken by its glyph name, else by the Unicode value that name
// stands for.
// A composite font takes the installed program of its descendant's name
// when there is one (its CIDs, mapped through Identity, are that program's
// glyphs). Else the font layer's font for the character collection shows
// the text of the CIDs of an Adobe collection (Japan1, GB1, CNS1, Korea1);
// the CIDs of any other collection ("Identity") show the text the font's
// ToUnicode map gives them, in the standard font of the font's kind or else
// the collection font, and without a text they are taken as glyphs of the
// collection font, as the reference renderers take them.
// A code that an embedded program has no glyph for shows the program's
// .notdef glyph; a glyph that no stand-in has draws nothing.
// A set chooses the stand-ins of a rendering; a rendered image keeps one set
// for all its bands and the sub-blenders of its groups, soft masks, pattern
// cells and Type 3 glyphs, and a new image (a new page) chooses again. A set
// looks each glyph of a stand-in up once; the standard-14 programs, with
// what was looked up in them, are parsed once per thread and kept for the
// renderings after (the few last used), so that the pages of a file set in
// unembedded fonts do not parse the same programs again.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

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
    // `pixelsPerEm` above 0 asks for the glyph grid-fitted for that size
    // where its program fits glyphs (GFFont::GetOutline), here and below.
    bool GetGlyphOutline(GOFontResource& font, int32_t code, GPathBuffer& out, double pixelsPerEm = 0);
    // The outline of the .notdef glyph (glyph 0) of the font's embedded
    // program, which a code the program has no glyph for shows; false when
    // the font embeds no program (or is Type 3).
    static bool GetNotdefOutline(GOFontResource& font, GPathBuffer& out, double pixelsPerEm = 0);
    // The outline of a code (its bytes) of an unembedded composite font, as
    // the header tells. False when the font is not composite, embeds a
    // program that reads, or no stand-in has a glyph for the code.
    bool GetCompositeGlyphOutline(GOFontResource& font, const GBuffer& code, GPathBuffer& out,
                                  double pixelsPerEm = 0);

    // A font drawn with stand-ins: its name (without a subset tag) and the
    // names of the installed fonts that stood in for it, in the order first
    // used; none when no stand-in had a glyph for its codes.
    struct Substitution {
        std::string font;
        std::vector<std::string> standIns;
    };
    // The fonts asked for stand-in glyphs so far, in the order first asked.
    std::vector<Substitution> GetSubstitutions() const;

    // A stand-in program with what was looked up in it.
    class Program;

private:
    struct StandInFont {
        // The program standing in for the font; null when it has none.
        std::shared_ptr<Program> program;
        bool ownName = false;  // the installed program of the font's own name
        // A composite font's CIDs mapped to that program's glyphs by a table
        // of the file's (two bytes a CID).
        bool mapped = false;
        GBuffer table;
        // A composite font's: the collection font (null when there is
        // none), and the character collection of its CIDs.
        std::shared_ptr<Program> collection;
        std::string registry, ordering;
        size_t order = 0;  // when the font was first asked for
        std::string name;
        std::vector<std::string> used;
    };
    // Notes that `program` stood in for the font.
    static void Used(StandInFont& standIn, const Program& program);
    // The stand-in program of a font.
    StandInFont& StandIn(GOFontResource& font);

    // Fonts by their PDF object (number and generation), a direct one by
    // its resource: resources may be made again over the same object while
    // a set lives.
    using FontKey = std::tuple<uint32_t, uint32_t, const void*>;
    std::map<FontKey, StandInFont> fFonts;
    size_t fAsked = 0;
};
