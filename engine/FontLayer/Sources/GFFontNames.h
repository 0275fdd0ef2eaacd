#pragma once
// Font names: decoding a PDF "BaseFont" name into text, the standard 14
// names, alternative spellings, and the choice between a simple and a
// composite font for a program.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GString.h"

class GFFont;
typedef struct _FcConfig FcConfig;

// UTF-8 when the bytes are well-formed UTF-8 with some non-ASCII character,
// else WinAnsiEncoding.
GString GFDecodeBaseFontName(const GBuffer& bytes);
// The 14 standard Type 1 font names, "Times-Roman" first.
const std::vector<std::string>& GFStandardFontNames();
bool GFIsStandardFontName(const std::string& name);
// Whether the bytes begin with a subset tag (six capitals A to Z and "+")
// that a font name follows.
bool GFStartsWithSubsetTag(const uint8_t* bytes, size_t length);

// The PostScript name of the installed font whose metrics stand for a
// standard-14 font (Helvetica: NimbusSans-Regular); empty for other names.
std::string GFStandardFontEquivalent(const std::string& standardName);

// Other spellings of a font name to try, in order, after the name itself:
// the name without its subset tags ("ABCDEF+Times-Roman": Times-Roman), the
// style after a hyphen in place of a comma or run on ("Arial,Bold",
// "ArialBold": Arial-Bold), Italic and Oblique for each other, a plain
// style spelled out or left off (Foo: Foo-Regular; Foo-Roman: Foo), the
// standard-14 font a family stands for ("Arial,Bold": Helvetica-Bold) and
// that font's installed equivalent, and last the installed font that the
// font configuration matches to the family and style. The name itself is
// not among them, nor is any name twice. Names come from files: a name
// longer than any font name gives none.
std::vector<std::string> GFAlternativeFontNames(const std::string& name);

// A family and style to look for among the installed fonts.
struct GFInstalledFontQuery {
    std::string family;
    bool bold = false;
    bool italic = false;  // italic or oblique
    bool condensed = false;
};
// The PostScript name of the installed font that the font configuration
// (fontconfig, FONTCONFIG_FILE honoured) matches to the query, counting
// only a match of the family or of the families the configuration makes
// stand for it, in the weight and slant asked; empty when there is none
// (the configuration's fallback to some other font is not a match).
std::string GFMatchInstalledFont(const GFInstalledFontQuery& query);
// The PostScript name of the installed font whose glyphs stand in for an
// unembedded CID font of an Adobe character collection's ordering, read
// through the collection's Unicode text: the font the font configuration
// puts first for the ordering's language ("Japan1" Japanese, "GB1"
// simplified Chinese, "CNS1" traditional Chinese, "Korea1" Korean) in the
// look asked (serif or sans serif), counting only a font that covers the
// language; else the first that covers another of those languages (one
// font with the common ideographs is better than none). Any other ordering
// ("Identity") gives the same choice without a language of its own. Empty
// when no installed font covers any of them.
std::string GFMatchInstalledCollectionFont(const std::string& ordering, bool serif);
// Calls `use` with the process's one loaded font configuration (null when
// fontconfig cannot load one), under the lock that guards it: `use` calls
// fontconfig only. The configuration is loaded once and again when its
// files or font folders change or the environment names another one;
// `fresh` loads it again first, for a rescan that must see fonts installed
// within the same second.
void GFWithFontConfig(const std::function<void(FcConfig*)>& use, bool fresh = false);
// Whether showing `text` with `font` needs a composite (Type 0) font.
bool GFIsCompositeFontNeeded(const GFFont& font, bool embedding, const GString& text, bool forced);
