#pragma once
// A font program (facade): the parsed file shared by every handle made from
// the same parse. An empty font has no program; asked for its kind it
// answers yes to every kind, as callers that build font dictionaries for a
// font not yet chosen expect.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GBuffer.h"
#include "GFParsedStream.h"

class GInStream;
class GFFontProgram;

// Uses asked of the embedding permissions (bits; 0 asks nothing).
constexpr int32_t kGFUseEmbed = 1;
constexpr int32_t kGFUseSubset = 2;

// One step of a glyph outline, in glyph space (1000 units per em).
struct GFPathOp {
    enum Kind { kMove, kLine, kCubic, kClose };
    Kind kind;
    double pts[6];
};

class GFFont {
public:
    GFFont() = default;
    // Parses the whole stream; throws GFException when it is no font.
    explicit GFFont(GInStream& in);
    // Shares an existing parse (an empty handle gives an empty font).
    explicit GFFont(const GFParsedStream& parsed);

    // Parses the bytes; `path` is remembered as the font's file path.
    static GFFont FromBuffer(const GBuffer& data, const std::string& path = std::string());
    // Parses the file at `path`; throws GFException when it cannot.
    static GFFont FromPath(const std::string& path);

    bool IsEmpty() const { return !fParsed.IsValid(); }
    // Whether the font can be used to show text: it holds a program and,
    // when it was read from a file, that file can still be read.
    bool IsUsable() const;
    const GFParsedStream& GetParsedStream() const { return fParsed; }
    GFFontProgram* GetProgram() const;

    std::string GetFilePath() const;
    // The PostScript name (or the family name when the program has none).
    std::string GetName() const;
    int32_t GetGlyphCount() const;
    // "FontTrueType", "FontCFF", "FontType1" or "Font" (any program).
    bool IsKindOf(const char* className) const;
    // Whether the embedding bits allow the uses (kGFUse... bits).
    bool IsEmbeddingAllowed(int32_t use) const;
    uint16_t GetEmbeddingBits() const;
    // The four-letter vendor of an sfnt program's OS/2 table, trailing blanks
    // and zeros removed; empty without one.
    std::string GetVendorID() const;
    // The notice of a Type 1 or CFF program (its copyright line, where the
    // foundry names itself); empty without one.
    std::string GetNotice() const;
    // The program's ascender and descender scaled to 1000 units per em (the
    // descender normally negative); 0 for an empty font.
    double GetAscender() const;
    double GetDescender() const;
    // The program's family name; false (out untouched) when it has none.
    bool GetFamilyName(std::string& out) const;

    // Glyph lookups for simple fonts: by PostScript glyph name, by Unicode,
    // by a code of the program's own (symbolic) cmap; 0 when none.
    uint32_t GlyphByName(const char* name) const;
    uint32_t GlyphByUnicode(uint32_t unicode) const;
    uint32_t GlyphByCode(uint32_t code) const;
    // The (platform, encoding) pairs of the program's cmap subtables, in the
    // program's order; none for programs without a cmap.
    std::vector<std::pair<uint16_t, uint16_t>> GetCharMaps() const;
    // The (character, glyph) pairs of an sfnt program's own Unicode cmap
    // subtable ((3,10), (3,1) or one of the Unicode platform), by
    // character; none for a program without one (the tables FreeType makes
    // up from a Type 1 program's glyph names are not the program's).
    std::vector<std::pair<uint32_t, uint32_t>> GetUnicodeCmap() const;
    // The glyph names of the codes 0 to 255 in a Type 1 or bare CFF
    // program's own encoding (empty for a code it leaves unencoded); false,
    // with `names` untouched, for a program that has none (TrueType,
    // OpenType, CID-keyed).
    bool GetBuiltInEncoding(std::vector<std::string>& names) const;
    // Whether a Type 1 or bare CFF program's own encoding is the standard
    // one.
    bool HasStandardEncoding() const;
    // The PostScript name of a glyph; empty when the program has no names or
    // no such glyph.
    std::string GetGlyphName(uint32_t glyph) const;
    // The outline of a glyph; false when the glyph has none (or the index is
    // out of range). With `pixelsPerEm` above 0 a TrueType program's
    // outline is grid-fitted by its instructions for an em of that many
    // pixels (and given back in glyph space), as text printed without
    // anti-aliasing shows it; the outlines of other programs are never
    // grid-fitted.
    bool GetOutline(uint32_t glyph, std::vector<GFPathOp>& out, double pixelsPerEm = 0) const;

private:
    GFParsedStream fParsed;
};

// A CFF font program: CID-keyed or not.
class GFFontCFF {
public:
    explicit GFFontCFF(const GFFont& font) : fFont(font) {}
    bool IsCIDKeyed() const;
    int32_t GetGlyphCount() const { return fFont.GetGlyphCount(); }
    // The CID of a glyph of a CID-keyed program (-1 when none); `glyph` is
    // the glyph's place in the program's charset.
    int32_t GetCIDOfGlyph(uint32_t glyph) const;
    // Whether the program's glyphs are loaded by their CID rather than by
    // their place in the charset: so FreeType reads a bare CID-keyed CFF
    // program (one not wrapped in an OpenType file), whose glyph count is
    // then its highest CID plus one.
    bool IsIndexedByCID() const;
    // The character collection of a CID-keyed program; false for others.
    bool GetRegistryOrdering(std::string& registry, std::string& ordering) const;

private:
    GFFont fFont;
};

// A TrueType font program's cmap table, read as the program holds it.
class GFFontTrueType {
public:
    explicit GFFontTrueType(const GFFont& font);
    // The number of subtables of the cmap table: 0 when the program has no
    // cmap table or its version is not 0. Only the records the table
    // really holds count.
    int32_t GetCmapSubtableCount() const { return static_cast<int32_t>(fSubtables.size()); }
    bool HasCmapSubtable(uint16_t platform, uint16_t encoding) const;

private:
    std::vector<std::pair<uint16_t, uint16_t>> fSubtables;
};

// The metrics of a program's glyphs, in glyph space (1000 units per em).
class GFGlyphMetrics {
public:
    explicit GFGlyphMetrics(const GFFont& font) : fFont(font) {}
    // w0 the horizontal advance, w1y the vertical advance (negative, down),
    // (vx, vy) the position vector from the horizontal to the vertical
    // origin. Programs without vertical metrics give w1y -1000, vx w0 / 2 and
    // vy 880. Throws GFException 700010 for a glyph the program lacks.
    void Get(uint32_t glyph, double& w0, double& w1y, double& vx, double& vy) const;
    // The glyph's box (left, bottom, right, top).
    void GetBox(uint32_t glyph, double box[4]) const;

private:
    GFFont fFont;
};
