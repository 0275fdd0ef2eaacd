#pragma once
// The codes a text shows and what its font makes of each: the code, its CID
// (composite fonts) and the program's glyph. The composite encodings are
// read once per font and kept until Clear (the ToUnicode maps by the fonts
// themselves), so a check that judges many texts of one font reads its
// tables once.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GFCMapCID.h"
#include "GFEncoding.h"

class GBuffer;
class GInStream;
class GOFontResource;
class GOTextBase;
class GOType0FontResource;

class GOVShownGlyphs {
public:
    struct Shown {
        GFCMapCID::Code code;
        // Composite fonts: whether the CMap gives the code a CID, and that CID.
        bool hasCID;
        uint32_t cid;
        // The program's glyph as its metrics and outlines are asked for (see
        // GlyphIndex); 0 for none (and for a font without a program).
        uint32_t glyph;
    };

    void Clear();
    // The codes of the text in order; false when the codes cannot be told
    // apart (a composite font whose CMap is not loaded).
    bool Read(GOFontResource* font, GOTextBase* text, std::vector<Shown>& out);
    // Appends the codes of one string, in order; their lengths add up to the
    // bytes the font's encoding splits (a composite string may end in bytes
    // that fit no code). False as for Read.
    bool ReadString(GOFontResource* font, const GBuffer& bytes, std::vector<Shown>& out);
    // Whether the font's program parses (a Type 3 font has none).
    static bool HasProgram(GOFontResource* font);
    // The font's ToUnicode map; null when it has none, and an empty (not
    // loaded) map when it does not parse.
    const GFCMapCID* ToUnicode(GOFontResource* font);
    // The composite encoding of a composite font.
    const GFEncodingComposite& Composite(GOType0FontResource* font);

    // At most `max` bytes of a decoded stream into `out`; false when the
    // stream holds more or its data is damaged.
    static bool ReadAtMost(GInStream& in, int64_t max, GBuffer& out);

private:
    std::unordered_map<const void*, std::unique_ptr<GFEncodingComposite>> fComposites;
};
