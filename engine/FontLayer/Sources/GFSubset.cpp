#include "GFSubset.h"

#include <hb-subset.h>
#include <hb.h>

#include <memory>

#include "GBuffer.h"
#include "GException.h"
#include "GFFont.h"

namespace {

struct GFSubsetBlobFree {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct GFSubsetFaceFree {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
using GFSubsetBlob = std::unique_ptr<hb_blob_t, GFSubsetBlobFree>;
using GFSubsetFace = std::unique_ptr<hb_face_t, GFSubsetFaceFree>;

GFSubsetBlob GFSubsetBlobOf(const char* data, size_t length) {
    return GFSubsetBlob(hb_blob_create_or_fail(data, static_cast<unsigned>(length), HB_MEMORY_MODE_DUPLICATE, nullptr,
                                               nullptr));
}

// An OpenType face around a bare CFF program: its CFF table and a maxp
// table that gives the glyph count, which is all the subsetter reads.
GFSubsetFace GFSubsetCFFFace(const GBuffer& cff, uint32_t glyphCount) {
    GFSubsetFace builder(hb_face_builder_create());
    GFSubsetBlob table = GFSubsetBlobOf(reinterpret_cast<const char*>(cff.Data()), static_cast<size_t>(cff.Length()));
    if (!builder || !table) return nullptr;
    // maxp version 0.5: the version and the glyph count, big-endian.
    const char maxp[6] = {0, 0, 0x50, 0, static_cast<char>((glyphCount >> 8) & 0xFF),
                          static_cast<char>(glyphCount & 0xFF)};
    GFSubsetBlob count = GFSubsetBlobOf(maxp, sizeof maxp);
    if (!count) return nullptr;
    hb_face_builder_add_table(builder.get(), HB_TAG('C', 'F', 'F', ' '), table.get());
    hb_face_builder_add_table(builder.get(), HB_TAG('m', 'a', 'x', 'p'), count.get());
    GFSubsetBlob font(hb_face_reference_blob(builder.get()));
    return GFSubsetFace(hb_face_create(font.get(), 0));
}

}  // namespace

bool GFCanSubset(const GFFontFile& file) { return file.GetKind() != GFFontFile::kType1; }

bool GFSubsetFontFile(const GFFontFile& file, const std::set<uint32_t>& glyphs, GFFontFile& out) {
    if (!GFCanSubset(file)) return false;
    const GBuffer& data = file.GetData();
    const bool trueType = file.GetKind() == GFFontFile::kTrueType;
    uint32_t glyphCount = 0;
    try {
        glyphCount = static_cast<uint32_t>(GFFont::FromBuffer(data).GetGlyphCount());
    } catch (const GException&) {
        return false;
    }
    if (glyphCount == 0 || glyphCount > 0xFFFF) return false;
    GFSubsetFace face;
    if (trueType) {
        GFSubsetBlob blob =
            GFSubsetBlobOf(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
        if (blob) face.reset(hb_face_create(blob.get(), 0));
    } else {
        face = GFSubsetCFFFace(data, glyphCount);
    }
    if (!face || hb_face_get_glyph_count(face.get()) != glyphCount) return false;

    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return false;
    hb_set_t* kept = hb_subset_input_glyph_set(input);
    hb_set_add(kept, 0);
    for (uint32_t glyph : glyphs)
        if (glyph < glyphCount) hb_set_add(kept, glyph);
    if (trueType) {
        // The subsetter writes a cmap for the characters asked for only: ask
        // for every character the program maps to a kept glyph.
        hb_set_t* all = hb_set_create();
        hb_face_collect_unicodes(face.get(), all);
        hb_font_t* font = hb_font_create(face.get());
        hb_set_t* unicodes = hb_subset_input_unicode_set(input);
        for (hb_codepoint_t unicode = HB_SET_VALUE_INVALID; hb_set_next(all, &unicode);) {
            hb_codepoint_t glyph = 0;
            if (hb_font_get_nominal_glyph(font, unicode, &glyph) && hb_set_has(kept, glyph))
                hb_set_add(unicodes, unicode);
        }
        hb_font_destroy(font);
        hb_set_destroy(all);
    }
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_GLYPH_NAMES |
                                         HB_SUBSET_FLAGS_NOTDEF_OUTLINE | HB_SUBSET_FLAGS_NAME_LEGACY);
    GFSubsetFace subset(hb_subset_or_fail(face.get(), input));
    hb_subset_input_destroy(input);
    if (!subset) return false;
    GFSubsetBlob result(trueType ? hb_face_reference_blob(subset.get())
                                 : hb_face_reference_table(subset.get(), HB_TAG('C', 'F', 'F', ' ')));
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(result.get(), &length);
    if (!bytes || length == 0) return false;
    try {
        GFFontFile made = GFFontFile::FromProgram(GBuffer(bytes, static_cast<int32_t>(length)));
        if (made.GetKind() != file.GetKind()) return false;
        out = made;
    } catch (const GException&) {
        return false;
    }
    return true;
}

std::string GFSubsetTag(const std::string& name, const std::set<uint32_t>& glyphs) {
    // FNV-1a over the name and the glyph numbers, spelt in base 26.
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](uint32_t byte) { hash = (hash ^ (byte & 0xFF)) * 16777619u; };
    for (char c : name) mix(static_cast<uint8_t>(c));
    for (uint32_t glyph : glyphs)
        for (int shift = 0; shift < 32; shift += 8) mix(glyph >> shift);
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}
