#pragma once
// The parse of one font program: the FreeType face over the program's bytes,
// which the face reads from for as long as it lives.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "GBuffer.h"
#include "GFFont.h"
#include "GFFreeType.h"
#include "GFParsedData.h"

class GFFontProgram : public GFParsedData {
public:
    // Parses `data` (taken over); throws GFException.
    GFFontProgram(GBuffer& data, const std::string& path);
    ~GFFontProgram() override;
    GFFontProgram(const GFFontProgram&) = delete;
    GFFontProgram& operator=(const GFFontProgram&) = delete;

    FT_Face Face() const { return fFace; }
    // The program's bytes, as read.
    const GBuffer& Data() const { return fData; }
    const std::string& Path() const { return fPath; }
    const std::string& Name() const { return fName; }
    const std::string& Format() const { return fFormat; }
    int32_t GlyphCount() const { return fGlyphCount; }
    uint16_t EmbeddingBits() const { return fEmbeddingBits; }
    bool IsCIDKeyed() const { return fCIDKeyed; }
    // Factor from font units to glyph space.
    double Scale() const { return fScale; }
    // Loads a glyph unscaled; throws GFException 700010 for a bad index.
    void LoadGlyph(uint32_t glyph) const;
    // The glyph's box in glyph space (left, bottom, right, top); loaded once
    // per glyph, since text walks ask for the same glyphs over and over.
    // Throws as LoadGlyph does.
    void GetBox(uint32_t glyph, double box[4]) const;

    // A glyph's outline as GFFont::GetOutline made it, kept by glyph and
    // fitted size (26.6 pixels per em, 0 for the outline as designed):
    // text draws the same glyphs at the same sizes over and over, and each
    // fitting runs the program's instructions again. Past a bound the kept
    // outlines are dropped and made again.
    struct KeptOutline {
        bool drawn;
        std::vector<GFPathOp> ops;
    };
    // Null when the outline is not kept.
    const KeptOutline* FindOutline(uint32_t glyph, int64_t size) const;
    void KeepOutline(uint32_t glyph, int64_t size, bool drawn, const std::vector<GFPathOp>& ops) const;

private:
    GFFreeTypeLibrary fLibrary;
    GBuffer fData;
    FT_Face fFace;
    std::string fPath;
    std::string fName;
    std::string fFormat;
    int32_t fGlyphCount;
    uint16_t fEmbeddingBits;
    bool fCIDKeyed;
    double fScale;
    mutable std::unordered_map<uint32_t, std::array<double, 4>> fBoxes;
    static constexpr size_t kKeptOutlineOps = size_t{1} << 16;
    mutable std::unordered_map<uint64_t, KeptOutline> fOutlines;
    mutable size_t fKeptOps = 0;
};
