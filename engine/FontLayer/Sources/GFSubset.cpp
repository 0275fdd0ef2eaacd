#include "GFSubset.h"

#include <hb-subset.h>
#include <hb.h>

#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GFEncoding.h"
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

bool GFSubsetCIDGlyphs(const GFFont& program, const std::set<uint32_t>& cids, std::set<uint32_t>& glyphs,
                       uint32_t& glyphCount) {
    const GFFontCFF cff(program);
    if (!cff.IsCIDKeyed()) return false;
    // The charset's places run from 0 to the last glyph, each with its CID;
    // CIDs are 16-bit, so no program has more places.
    glyphCount = 0;
    glyphs.clear();
    for (uint32_t glyph = 0; glyph <= 0xFFFF; ++glyph) {
        const int32_t cid = cff.GetCIDOfGlyph(glyph);
        if (cid < 0) break;
        ++glyphCount;
        if (cids.count(static_cast<uint32_t>(cid))) glyphs.insert(glyph);
    }
    return glyphCount > 0;
}

namespace {

// The subsetter's run over `face`, keeping glyph 0 and `places`: the kept
// glyphs at their numbers unless `closeUp`; with `characters` the cmap
// entries of the kept glyphs too (the subsetter writes a cmap for the
// characters asked for only). Null when it fails.
GFSubsetFace GFSubsetRun(hb_face_t* face, const std::set<uint32_t>& places, bool characters, bool closeUp) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return nullptr;
    hb_set_t* kept = hb_subset_input_glyph_set(input);
    hb_set_add(kept, 0);
    for (uint32_t glyph : places) hb_set_add(kept, glyph);
    if (characters) {
        hb_set_t* all = hb_set_create();
        hb_face_collect_unicodes(face, all);
        hb_font_t* font = hb_font_create(face);
        hb_set_t* unicodes = hb_subset_input_unicode_set(input);
        for (hb_codepoint_t unicode = HB_SET_VALUE_INVALID; hb_set_next(all, &unicode);) {
            hb_codepoint_t glyph = 0;
            if (hb_font_get_nominal_glyph(font, unicode, &glyph) && hb_set_has(kept, glyph))
                hb_set_add(unicodes, unicode);
        }
        hb_font_destroy(font);
        hb_set_destroy(all);
    }
    hb_subset_input_set_flags(input, (closeUp ? 0u : static_cast<unsigned>(HB_SUBSET_FLAGS_RETAIN_GIDS)) |
                                         HB_SUBSET_FLAGS_GLYPH_NAMES | HB_SUBSET_FLAGS_NOTDEF_OUTLINE |
                                         HB_SUBSET_FLAGS_NAME_LEGACY);
    GFSubsetFace subset(hb_subset_or_fail(face, input));
    hb_subset_input_destroy(input);
    return subset;
}

}  // namespace

bool GFSubsetFontFile(const GFFontFile& file, const std::set<uint32_t>& glyphs, GFFontFile& out) {
    if (!GFCanSubset(file)) return false;
    const GBuffer& data = file.GetData();
    const bool trueType = file.GetKind() == GFFontFile::kTrueType;
    const bool byCID = file.GetKind() == GFFontFile::kCIDFontType0C;
    uint32_t glyphCount = 0;
    std::set<uint32_t> places;
    try {
        const GFFont program = GFFont::FromBuffer(data);
        if (byCID) {
            if (!GFSubsetCIDGlyphs(program, glyphs, places, glyphCount)) return false;
        } else {
            glyphCount = static_cast<uint32_t>(program.GetGlyphCount());
            for (uint32_t glyph : glyphs)
                if (glyph < glyphCount) places.insert(glyph);
        }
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
    // A CID-keyed program's charset keeps the CIDs of the glyphs kept, and
    // the CIDs are what select them: its glyphs close up rather than leave
    // an empty glyph in every place between two kept ones.
    GFSubsetFace subset = GFSubsetRun(face.get(), places, trueType, byCID);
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

bool GFSubsetOpenType(const GBuffer& sfnt, const std::set<uint32_t>& glyphs, GBuffer& out) {
    GFSubsetBlob blob = GFSubsetBlobOf(reinterpret_cast<const char*>(sfnt.Data()), static_cast<size_t>(sfnt.Length()));
    if (!blob) return false;
    GFSubsetFace face(hb_face_create(blob.get(), 0));
    const uint32_t count = face ? hb_face_get_glyph_count(face.get()) : 0;
    if (count == 0) return false;
    std::set<uint32_t> places;
    for (uint32_t glyph : glyphs)
        if (glyph < count) places.insert(glyph);
    GFSubsetFace subset = GFSubsetRun(face.get(), places, true, false);
    if (!subset) return false;
    GFSubsetBlob result(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(result.get(), &length);
    if (!bytes || length == 0) return false;
    const GBuffer made(bytes, static_cast<int32_t>(length));
    // Only an OpenType file of CFF outlines that still parses.
    try {
        if (GFFontFile::FromProgram(made).GetKind() != GFFontFile::kType1C) return false;
    } catch (const GException&) {
        return false;
    }
    out = made;
    return true;
}

GBuffer GFCIDSetOf(const GFEncodingComposite& encoding) {
    struct Drawn : GFEncodingComposite::CIDGIDProcessor {
        explicit Drawn(const GFFont& program) : program(program) {}
        void ProcessCID(uint32_t cid, uint32_t glyph) override {
            std::vector<GFPathOp> outline;
            // CIDs are 16-bit: the set never needs more than 8 KiB.
            if (cid > 0xFFFF || !program.GetOutline(glyph, outline)) return;
            if (bits.size() <= cid / 8) bits.resize(cid / 8 + 1, '\0');
            bits[cid / 8] = static_cast<char>(bits[cid / 8] | (0x80 >> (cid % 8)));
        }
        const GFFont& program;
        std::string bits = std::string(1, static_cast<char>(0x80));
    } drawn(encoding.GetFont());
    encoding.WalkCIDs(drawn);
    return GBuffer(drawn.bits.data(), static_cast<int32_t>(drawn.bits.size()));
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
