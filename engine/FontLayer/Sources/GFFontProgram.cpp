/*
 * Opens a font program held in memory with FreeType and measures its glyphs. The constructor
 * gathers the facts that stay fixed and throws for a program it cannot use. After that, glyph
 * loads refill the face's single glyph slot, while boxes and outlines are kept in mutable maps, so
 * const methods change shared state too.
 */
#include "GFFontProgram.h"

#include <limits>

#include FT_CID_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H

#include "GFException.h"

GFFontProgram::GFFontProgram(GBuffer& data, const std::string& path)
    : fLibrary(GFGetFreeTypeLibrary()), fFace(nullptr), fPath(path), fGlyphCount(0), fEmbeddingBits(0),
      fCIDKeyed(false), fScale(1) {
    // The bytes move in before the face opens, since FreeType reads them in place without a copy.
    fData.Swap(data);
    if (fData.IsEmpty()) throw GFException(kGFErrFontUnreadable, GFReport("empty font program"));
    FT_Error error = FT_New_Memory_Face(fLibrary.get(), fData.Data(), fData.Length(), 0, &fFace);
    if (error) {
        fFace = nullptr;
        throw GFFreeTypeException(kGFErrFontUnreadable, error);
    }
    if (fFace->num_glyphs <= 0 || fFace->units_per_EM == 0) {
        // The destructor does not run when a constructor throws, so the face is released here.
        FT_Done_Face(fFace);
        fFace = nullptr;
        throw GFException(kGFErrFontUnreadable, GFReport("font program without glyphs"));
    }
    fGlyphCount = static_cast<int32_t>(fFace->num_glyphs);
    // With 2048 units per em this is 0.48828125, so 1024 units become 500.
    fScale = 1000.0 / fFace->units_per_EM;
    const char* ps = FT_Get_Postscript_Name(fFace);
    if (ps) fName = ps;
    else if (fFace->family_name) fName = fFace->family_name;
    const char* format = FT_Get_Font_Format(fFace);
    fFormat = format ? format : "";
    fEmbeddingBits = FT_Get_FSType_Flags(fFace);
    FT_Bool cid = 0;
    if (FT_Get_CID_Is_Internally_CID_Keyed(fFace, &cid) == 0) fCIDKeyed = cid != 0;
}

GFFontProgram::~GFFontProgram() {
    if (fFace) FT_Done_Face(fFace);
}

void GFFontProgram::LoadGlyph(uint32_t glyph) const {
    if (glyph >= static_cast<uint32_t>(fGlyphCount)) {
        throw GFException(kGFErrNoSuchGlyph, GFReport("glyph " + std::to_string(glyph)));
    }
    FT_Error error = FT_Load_Glyph(fFace, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (error) throw GFFreeTypeException(kGFErrNoSuchGlyph, error);
}

namespace {

uint64_t GFOutlineKey(uint32_t glyph, int64_t size) {
    // Glyph 3 at size 768 gives 0x0000000300000300; the 32-bit cast keeps a negative size's sign
    // bits out of the glyph half.
    return (static_cast<uint64_t>(glyph) << 32) | static_cast<uint32_t>(size);
}

}  // namespace

const GFFontProgram::KeptOutline* GFFontProgram::FindOutline(uint32_t glyph, int64_t size) const {
    const auto found = fOutlines.find(GFOutlineKey(glyph, size));
    return found == fOutlines.end() ? nullptr : &found->second;
}

void GFFontProgram::KeepOutline(uint32_t glyph, int64_t size, bool drawn, const std::vector<GFPathOp>& ops) const {
    // The extra 1 makes outlines without operations count too. Clearing invalidates pointers that
    // FindOutline returned earlier.
    if (fKeptOps + ops.size() + 1 > kKeptOutlineOps) {
        fOutlines.clear();
        fKeptOps = 0;
    }
    fOutlines[GFOutlineKey(glyph, size)] = KeptOutline{drawn, ops};
    fKeptOps += ops.size() + 1;
}

void GFFontProgram::GetBox(uint32_t glyph, double box[4]) const {
    auto found = fBoxes.find(glyph);
    if (found == fBoxes.end()) {
        LoadGlyph(glyph);
        const FT_Glyph_Metrics& m = fFace->glyph->metrics;
        // The bottom is bearing less height: 700 - 710 gives -10 at 1000 units per em.
        const std::array<double, 4> measured = {m.horiBearingX * fScale, (m.horiBearingY - m.height) * fScale,
                                                (m.horiBearingX + m.width) * fScale, m.horiBearingY * fScale};
        found = fBoxes.emplace(glyph, measured).first;
    }
    for (int i = 0; i < 4; ++i) box[i] = found->second[static_cast<size_t>(i)];
}
