/*
 * Supplies installed system fonts for text that the alternate fonts cannot draw, and embeds the
 * glyphs used. fontconfig gives one process-wide list; a document's GrSystemFallbackFonts opens a
 * face and builds its PDF font when first asked. Converting text through the face's encoding notes
 * glyphs in the face's map, which feeds the widths at once and the subset and ToUnicode map in
 * Finish. Finish must therefore follow the last text and precede the document's closing, which
 * drops the fonts. GrReportFallbackFontIterator offers the alternate fonts first, then these.
 */
#include "GrSystemFallbackFonts.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GCharCode.h"
#include "GEncoding.h"
#include "GFFontNames.h"
#include "GFFontSystem.h"
#include "GFSubset.h"
#include "GName.h"
#include "GOType0FontResource.h"
#include "GADocSignals.h"
#include "GException.h"
#include "GReceiver.h"
#include "GrPDFReportAltFontHolder.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"

namespace {

// More would only be probed, one file each, for characters no font has.
constexpr size_t kGrSFMaxFonts = 24;

// Where to find one face: its file, its index within that file (a collection holds several) and
// the name it gets in the PDF.
struct GrSFInstalled {
    std::string file;
    int index;
    std::string name;
};

// A PDF name of the font's PostScript name: letters, digits and "-" only.
std::string GrSFPDFName(const char* text, size_t fallbackNumber) {
    // "Some_Sans Bold-1" becomes "SomeSansBold-1". A null or fully stripped name becomes
    // "Fallback" and the number, such as "Fallback3".
    std::string name;
    for (const char* c = text; c && *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-') name += *c;
    return name.empty() ? "Fallback" + std::to_string(fallbackNumber) : name;
}

// fontconfig's fonts for sans-serif text, in its order, trimmed to those
// that add characters; TrueType outlines only (the glyph ids of a CFF
// program are not its CIDs).
const std::vector<GrSFInstalled>& GrSFInstalledFonts() {
    // Built once on first use and then constant, so an index means the same font in the tables of
    // each document.
    static const std::vector<GrSFInstalled> fonts = [] {
        std::vector<GrSFInstalled> out;
        // The configuration the font catalogue and the font names' matching
        // share: loading another costs each process that writes a report
        // several milliseconds.
        GFWithFontConfig([&out](FcConfig* config) {
            // Without a configuration the list stays empty and the fallback count is 0.
            if (!config) return;
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
            FcFontSet* set = nullptr;
            if (pattern) {
                // fontconfig expects both substitutions before a sort: they add the configured
                // families for "sans-serif" and fill in unset properties.
                FcConfigSubstitute(config, pattern, FcMatchPattern);
                FcDefaultSubstitute(pattern);
                FcResult result = FcResultNoMatch;
                set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
                FcPatternDestroy(pattern);
            }
            if (!set) return;
            // The limit counts fonts accepted, not fonts examined: a skipped one does not use up a
            // place.
            for (int i = 0; i < set->nfont && out.size() < kGrSFMaxFonts; ++i) {
                FcChar8* file = nullptr;
                FcChar8* format = nullptr;
                FcChar8* name = nullptr;
                int index = 0;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                    FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
                    std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0)
                    continue;
                // Index and name are optional: a missing index stays 0, and a missing name stays
                // null and gets a numbered one.
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &name);
                // The strings belong to the font set, so they are copied into the entry before the
                // set is destroyed.
                out.push_back({reinterpret_cast<const char*>(file), index,
                               GrSFPDFName(reinterpret_cast<const char*>(name), out.size())});
            }
            FcFontSetDestroy(set);
        });
        return out;
    }();
    return fonts;
}

// Reads a big-endian number from a font table; bytes past the end count as 0, so a short table
// needs no separate check. The bytes 03 E8 give 1000.
uint32_t GrSFBigEndian(const char* data, unsigned length, unsigned at, unsigned bytes) {
    uint32_t value = 0;
    for (unsigned i = 0; i < bytes; ++i)
        value = (value << 8) | (at + i < length ? static_cast<uint8_t>(data[at + i]) : 0);
    return value;
}

// Narrowing to 16 bits first restores the sign of a table value: 0xFF38 gives -200.
double GrSFSigned16(uint32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

GANumber GrSFNumber(const GADoc& doc, double value) { return GANumber(doc, value, kGADirect); }
GAName GrSFName(const GADoc& doc, const std::string& text) {
    return GAName(doc, GBuffer(text.data(), static_cast<int32_t>(text.size())), kGADirect);
}

}  // namespace

// One opened font and what one document has drawn with it. The glyph map and the dictionaries
// belong to that document, so faces are not shared between documents even when they come from the
// same file.
struct GrSystemFallbackFonts::Face {
    ~Face() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
    }

    // False when the file is gone, has no TrueType outlines or may not be
    // embedded (OS/2 restricted licence).
    bool Load(const GrSFInstalled& installed) {
        name = installed.name;
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(installed.file.c_str());
        if (!blob) return false;
        face = hb_face_create(blob, static_cast<unsigned>(installed.index));
        // The face holds its own reference to the blob, so this one can be given up at once.
        hb_blob_destroy(blob);
        hb_blob_t* glyf = hb_face_reference_table(face, HB_TAG('g', 'l', 'y', 'f'));
        // A table that the font lacks comes back as an empty blob, so the length tells whether
        // there are TrueType outlines.
        const bool outlines = hb_blob_get_length(glyf) > 0;
        hb_blob_destroy(glyf);
        hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
        unsigned length = 0;
        const char* data = hb_blob_get_data(os2, &length);
        // Bytes 8 and 9 of OS/2 are fsType. The value 2 in its low four bits means restricted; 6
        // does not, since a more permissive bit is set too. A table too short to hold the field
        // does not exclude the font.
        const bool restricted = length >= 10 && (GrSFBigEndian(data, length, 8, 2) & 0x000F) == 0x0002;
        hb_blob_destroy(os2);
        if (!outlines || restricted) return false;
        font = hb_font_create(face);
        // Divides the widths and metrics below, which is why a face reporting 0 is refused.
        upem = hb_face_get_upem(face);
        return upem > 0;
    }

    // Returns 0, the missing-glyph id, for a character the font does not map; callers take 0 as
    // "cannot draw".
    uint32_t Glyph(uint32_t unicode) const {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(font, unicode, &glyph) ? glyph : 0;
    }

    double Width(uint32_t glyph) const {
        // A new hb_font is scaled to the font's own units, so the advance is in those units. With
        // 2048 units per em, an advance of 1229 gives 600.
        return std::round(hb_font_get_glyph_h_advance(font, glyph) * 1000.0 / upem);
    }

    // A glyph drawn for the character; its width is in the font's widths
    // at once, for the layout that measures it.
    void Use(uint32_t glyph, uint32_t unicode) {
        // The first character noted for a glyph stays. If space and no-break space share one
        // glyph, text extracted from the report shows whichever came first. A glyph already noted
        // needs no new widths.
        if (!used.emplace(glyph, unicode).second) return;
        WriteWidths();
    }

    void WriteWidths() {
        // Glyphs can be noted before GetFont has made the dictionary; GetFont calls this again
        // once it exists.
        if (!cidFont.IsValid()) return;
        const GADoc doc = cidFont.GetDoc();
        GAArray widths(doc, kGADirect);
        // Each glyph is written as a run of one, giving for example [36 [667] 40 [722]]. The map's
        // order keeps the ids ascending.
        for (const auto& entry : used) {
            widths.Append(GrSFNumber(doc, entry.first));
            GAArray one(doc, kGADirect);
            one.Append(GrSFNumber(doc, Width(entry.first)));
            widths.Append(one);
        }
        // Replaces the whole array. The resource's font data is released after this, so that what
        // it reads next comes from the new widths.
        cidFont.Put(GName("W"), widths);
        if (resource) resource->ReleaseFontData();
    }

    // The head table's box and the horizontal extents, in thousandths.
    void Metrics(double box[4], double& ascent, double& descent) const {
        hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
        unsigned length = 0;
        const char* data = hb_blob_get_data(head, &length);
        // The four signed values from byte 36 of the head table are xMin, yMin, xMax and yMax, the
        // order FontBBox needs. With 2048 units per em, 0xFC00 is -1024 and becomes -500.
        for (unsigned i = 0; i < 4; ++i)
            box[i] = std::round(GrSFSigned16(GrSFBigEndian(data, length, 36 + 2 * i, 2)) * 1000.0 / upem);
        hb_blob_destroy(head);
        hb_font_extents_t extents{};
        hb_font_get_h_extents(font, &extents);
        ascent = std::round(extents.ascender * 1000.0 / upem);
        descent = std::round(extents.descender * 1000.0 / upem);
    }

    std::string name;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    unsigned upem = 0;
    // Glyph id to the character it was drawn for, in glyph order.
    std::map<uint32_t, uint32_t> used;
    // Handles on the font's dictionaries, empty until GetFont sets them. They are kept so that
    // widths, names and the program can be put in after the font is in use.
    GADict type0;
    GADict cidFont;
    GADict descriptor;
    // The font's resource while it lives (it clears this when it goes).
    GOFontResource* resource = nullptr;
};

namespace {

using GrSFFace = GrSystemFallbackFonts::Face;

// Unicode to the two-byte glyph ids of the face, each glyph noted as used;
// back to Unicode through the glyphs noted.
class GrSFEncoding : public GEncoding {
public:
    // Shares ownership of the face, so the face lives as long as something still refers to the
    // encoding.
    explicit GrSFEncoding(std::shared_ptr<GrSFFace> face) : fFace(std::move(face)) {}

    // Although const, this changes the face: the glyphs it finds are noted as used, even when the
    // caller is just testing whether the text can be drawn. A character yields one two-byte code,
    // 0000 when the font lacks it, so the codes stay in step with the characters.
    int32_t ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const override {
        GBuffer unicode;
        int32_t status = kEncodingExact;
        if (sourceEncoding == GUnicodeEncoding::Instance()) {
            unicode = source;
        } else {
            status = sourceEncoding->ToUnicode(source, GUnicodeEncoding::Instance(), unicode);
            // Malformed input ends the conversion with `out` untouched.
            if (status & kEncodingMalformed) return status;
        }
        const int32_t units = unicode.Length() / 2;
        std::string codes;
        for (int32_t i = 0; i < units; ++i) {
            uint32_t value = Unit(unicode, i);
            if (value >= 0xD800 && value < 0xDC00 && i + 1 < units) {
                const uint32_t low = Unit(unicode, i + 1);
                if (low >= 0xDC00 && low < 0xE000) {
                    // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    // The low unit is then skipped. A surrogate without its partner is looked up
                    // by itself.
                    value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            const uint32_t glyph = fFace->Glyph(value);
            if (glyph == 0) {
                // One missing character is enough to turn the status from exact to substituted for
                // the whole text.
                status = (status & ~kEncodingExact) | kEncodingSubstituted;
            } else {
                fFace->Use(glyph, value);
            }
            // High byte first, as Identity-H reads codes: glyph 0x0123 becomes 01 23.
            codes += static_cast<char>(glyph >> 8);
            codes += static_cast<char>(glyph & 0xFF);
        }
        out = GBuffer(codes.data(), static_cast<int32_t>(codes.size()));
        return status;
    }

    // Knows just the glyphs noted so far; another code gives the replacement unit and the
    // substituted status. A trailing odd byte is ignored.
    int32_t ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const override {
        int32_t status = kEncodingExact;
        std::u16string text;
        for (int32_t i = 0; i + 1 < source.Length(); i += 2) {
            const uint32_t glyph = (static_cast<uint32_t>(source.Data()[i]) << 8) | source.Data()[i + 1];
            const auto found = fFace->used.find(glyph);
            if (found == fFace->used.end()) {
                text += kEncodingReplacementUnit;
                status = kEncodingSubstituted;
            } else if (found->second >= 0x10000) {
                // The reverse of the joining in ConvertFrom: 0x1F600 less 0x10000 is 0xF600, whose
                // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
                text += static_cast<char16_t>(0xD800 + ((found->second - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((found->second - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(found->second);
            }
        }
        out = GBuffer(reinterpret_cast<const char*>(text.data()), static_cast<int32_t>(2 * text.size()));
        return status;
    }

    // Codes here are glyph ids and the face's names are not consulted, so both name lookups report
    // nothing.
    bool GlyphNameOf(const GCharCode&, GBuffer& name) const override {
        name.Clear();
        return false;
    }
    void CodeOfGlyphName(const GBuffer&, GCharCode& code) const override { code = GCharCode(); }
    // Must agree with the Encoding entry that GetFont writes into the composite font.
    GBuffer Name() const override { return GBuffer("Identity-H"); }

private:
    // Reads in the machine's byte order, the one ToUnicode writes. Copying the bytes avoids
    // relying on the buffer's alignment.
    static uint32_t Unit(const GBuffer& unicode, int32_t index) {
        char16_t unit = 0;
        std::memcpy(&unit, unicode.Data() + 2 * index, 2);
        return unit;
    }

    std::shared_ptr<GrSFFace> fFace;
};

// The composite font whose text goes through the face's encoding.
class GrSFFontResource : public GOType0FontResource {
public:
    GrSFFontResource(const GAObject& dict, GrSFFace* face, GEncoding* encoding)
        : GOType0FontResource(dict), fFace(face), fEncoding(encoding) {
        // This reference also keeps the face alive, since the encoding shares its ownership; the
        // plain fFace pointer depends on it.
        fEncoding->AddRef();
        fFace->resource = this;
    }
    ~GrSFFontResource() override {
        // The face is touched before the encoding is released, because that release may destroy
        // the face. The comparison leaves the pointer alone if it already names another resource.
        if (fFace->resource == this) fFace->resource = nullptr;
        fEncoding->Release();
    }
    const GEncoding* GetTextEncoding() override { return fEncoding; }

private:
    // Kept alive by the encoding.
    GrSFFace* fFace;
    GEncoding* fEncoding;
};

// The documents' fonts, each dropped when its document closes (a document
// whose report was not finished, as when a test lays out text alone).
class GrSFDocumentTable : public GReceiver<GADoc> {
public:
    GrSFDocumentTable() { Connect(kGADocWillClose); }
    void Receive(int32_t id, const GADoc& document) override {
        // Dropping the entry destroys the fonts without writing their programs. After Finish there
        // is no entry left, and the erase does nothing.
        if (id == kGADocWillClose) fonts.erase(document.GetDocImp());
    }
    std::map<const void*, std::unique_ptr<GrSystemFallbackFonts>> fonts;
};

std::map<const void*, std::unique_ptr<GrSystemFallbackFonts>>& GrSFDocuments() {
    // Made once and kept to the end of the process, past the engine's stop.
    static GrSFDocumentTable* table = new GrSFDocumentTable();
    return table->fonts;
}

// Six capitals that stand for the glyphs of the subset.
std::string GrSFSubsetTag(const std::string& name, const std::map<uint32_t, uint32_t>& used) {
    // The tag is made from the font's name and the glyph ids; the characters they were drawn for
    // do not affect it.
    std::set<uint32_t> glyphs;
    for (const auto& entry : used) glyphs.insert(entry.first);
    return GFSubsetTag(name, glyphs);
}

}  // namespace

// The three tables run parallel to the installed list. Their entries start empty and are filled at
// the first request for an index.
GrSystemFallbackFonts::GrSystemFallbackFonts(const GADoc& document)
    : fDocument(document),
      fFaces(GrSFInstalledFonts().size()),
      fEncodings(GrSFInstalledFonts().size(), nullptr),
      fFonts(GrSFInstalledFonts().size()) {}

GrSystemFallbackFonts::~GrSystemFallbackFonts() {
    // The font resources go first, while the encodings and faces they point to are still held
    // here.
    fFonts.clear();
    for (GEncoding* encoding : fEncodings)
        if (encoding) encoding->Release();
}

GrSystemFallbackFonts& GrSystemFallbackFonts::Of(const GADoc& document) {
    // The lookup adds an empty entry for a new document, which the next line fills.
    std::unique_ptr<GrSystemFallbackFonts>& fonts = GrSFDocuments()[document.GetDocImp()];
    if (!fonts) fonts.reset(new GrSystemFallbackFonts(document));
    return *fonts;
}

void GrSystemFallbackFonts::Finish(const GADoc& document) {
    auto& documents = GrSFDocuments();
    const auto found = documents.find(document.GetDocImp());
    if (found == documents.end()) return;
    // Taken out of the table before the programs are written, so the entry is gone even if writing
    // throws. The object is destroyed on return, and a later Of for the same document starts anew.
    std::unique_ptr<GrSystemFallbackFonts> fonts = std::move(found->second);
    documents.erase(found);
    fonts->WritePrograms();
}

// Drops the document's fonts without embedding anything, for a report that is given up.
void GrSystemFallbackFonts::Forget(const GADoc& document) { GrSFDocuments().erase(document.GetDocImp()); }

int32_t GrSystemFallbackFonts::GetCount() const { return InstalledCount(); }

int32_t GrSystemFallbackFonts::InstalledCount() { return static_cast<int32_t>(GrSFInstalledFonts().size()); }

GrSystemFallbackFonts::Face* GrSystemFallbackFonts::FaceAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    std::shared_ptr<Face>& face = fFaces[static_cast<size_t>(index)];
    // A face is loaded at most once. If loading fails, the Face stays in its slot without an
    // encoding, so later calls return null without opening the file again.
    if (!face) {
        face = std::make_shared<Face>();
        if (face->Load(GrSFInstalledFonts()[static_cast<size_t>(index)])) {
            fEncodings[static_cast<size_t>(index)] = new GrSFEncoding(face);
            fEncodings[static_cast<size_t>(index)]->AddRef();
        }
    }
    return fEncodings[static_cast<size_t>(index)] ? face.get() : nullptr;
}

const GEncoding* GrSystemFallbackFonts::GetEncoding(int32_t index) {
    return FaceAt(index) ? fEncodings[static_cast<size_t>(index)] : nullptr;
}

// Builds three linked dictionaries: the composite font, its CID font and the descriptor. The
// program and the ToUnicode map are still absent, because the glyphs are not known until the text
// is laid out; WritePrograms adds them.
GOFontResource* GrSystemFallbackFonts::GetFont(int32_t index) {
    Face* face = FaceAt(index);
    if (!face) return nullptr;
    GSharedObject<GOFontResource>& font = fFonts[static_cast<size_t>(index)];
    if (font) return font.Get();
    const GADoc& doc = fDocument;
    double box[4];
    double ascent = 0;
    double descent = 0;
    face->Metrics(box, ascent, descent);
    GADict descriptor(doc, kGAIndirect);
    descriptor.Put(GName("Type"), GrSFName(doc, "FontDescriptor"));
    descriptor.Put(GName("FontName"), GrSFName(doc, face->name));
    descriptor.Put(GName("Flags"), GrSFNumber(doc, 4));  // symbolic: the glyphs are reached by id
    GAArray bbox(doc, kGADirect);
    for (double v : box) bbox.Append(GrSFNumber(doc, v));
    descriptor.Put(GName("FontBBox"), bbox);
    descriptor.Put(GName("ItalicAngle"), GrSFNumber(doc, 0));
    descriptor.Put(GName("Ascent"), GrSFNumber(doc, ascent));
    descriptor.Put(GName("Descent"), GrSFNumber(doc, descent));
    // The ascent stands in for the capital height, which is not read from the font.
    descriptor.Put(GName("CapHeight"), GrSFNumber(doc, ascent));
    descriptor.Put(GName("StemV"), GrSFNumber(doc, 80));

    GADict cidFont(doc, kGAIndirect);
    cidFont.Put(GName("Type"), GrSFName(doc, "Font"));
    cidFont.Put(GName("Subtype"), GrSFName(doc, "CIDFontType2"));
    cidFont.Put(GName("BaseFont"), GrSFName(doc, face->name));
    GADict system(doc, kGADirect);
    system.Put(GName("Registry"), GAString(doc, GBuffer("Adobe"), kGADirect));
    system.Put(GName("Ordering"), GAString(doc, GBuffer("Identity"), kGADirect));
    system.Put(GName("Supplement"), GrSFNumber(doc, 0));
    cidFont.Put(GName("CIDSystemInfo"), system);
    cidFont.Put(GName("FontDescriptor"), descriptor);
    // Identity makes a CID equal to the glyph id, so the codes written by the encoding select
    // glyphs directly. WritePrograms must keep the glyph ids for this to hold.
    cidFont.Put(GName("CIDToGIDMap"), GrSFName(doc, "Identity"));

    GADict type0(doc, kGAIndirect);
    type0.Put(GName("Type"), GrSFName(doc, "Font"));
    type0.Put(GName("Subtype"), GrSFName(doc, "Type0"));
    type0.Put(GName("BaseFont"), GrSFName(doc, face->name));
    type0.Put(GName("Encoding"), GrSFName(doc, "Identity-H"));
    GAArray descendants(doc, kGADirect);
    descendants.Append(cidFont);
    type0.Put(GName("DescendantFonts"), descendants);

    // Stored before WriteWidths is called below, which does nothing while cidFont is empty.
    face->type0 = type0;
    face->cidFont = cidFont;
    face->descriptor = descriptor;
    font = new GrSFFontResource(type0, face, fEncodings[static_cast<size_t>(index)]);
    // Glyphs noted before the font was made (while it was asked whether it
    // draws them) have their widths too.
    face->WriteWidths();
    return font.Get();
}

void GrSystemFallbackFonts::WritePrograms() {
    for (size_t i = 0; i < fFaces.size(); ++i) {
        // A face that was merely probed through its encoding has no font resource here, so no
        // program is written for it.
        Face* face = fFonts[i] ? fFaces[i].get() : nullptr;
        if (!face || face->used.empty()) continue;
        hb_subset_input_t* input = hb_subset_input_create_or_fail();
        if (!input) continue;
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        // Glyph 0 is the code ConvertFrom writes for a missing character, so it belongs in the
        // subset too.
        hb_set_add(glyphs, 0);
        for (const auto& entry : face->used) hb_set_add(glyphs, entry.first);
        // The text already written uses the full font's glyph ids as codes. Renumbering in the
        // subset would make that text show other glyphs.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        hb_face_t* subset = hb_subset_or_fail(face->face, input);
        hb_subset_input_destroy(input);
        // A face that cannot be subset is passed over: its font keeps the untagged name and gets
        // no embedded program, while the others are still written.
        if (!subset) continue;
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        const GBuffer program(data, static_cast<int32_t>(length));
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
        if (program.IsEmpty()) continue;

        const GADoc& doc = fDocument;
        // The PDF convention for a subset is six capitals, a plus sign and the name, as in
        // "ABCDEF+SomeSans". The same name has to go into all three dictionaries.
        const std::string name = GrSFSubsetTag(face->name, face->used) + "+" + face->name;
        face->type0.Put(GName("BaseFont"), GrSFName(doc, name));
        face->cidFont.Put(GName("BaseFont"), GrSFName(doc, name));
        face->descriptor.Put(GName("FontName"), GrSFName(doc, name));
        GADict fileDict(doc, kGADirect);
        // Length1 is the program's size before compression; the stream itself is deflated.
        fileDict.Put(GName("Length1"), GrSFNumber(doc, program.Length()));
        GTable<GAFilter> flate;
        flate.Append(GAFlateFilter(1, 1, 1, 8));
        face->descriptor.Put(GName("FontFile2"), GAStream(doc, fileDict, program, flate, 0));

        // Pairs of glyph id and character, in glyph order. If glyph 36 was drawn for "A", the map
        // turns code 0024 back into U+0041, which makes the text searchable and copyable.
        std::vector<std::pair<uint32_t, uint32_t>> entries(face->used.begin(), face->used.end());
        const std::string cmap = GFToUnicodeCMap(entries, 2);
        face->type0.Put(GName("ToUnicode"), GAStream(doc, GADict(doc, kGADirect),
                                                     GBuffer(cmap.data(), static_cast<int32_t>(cmap.size())), flate,
                                                     0));
        face->WriteWidths();
    }
}

GrReportFallbackFontIterator::GrReportFallbackFontIterator(const GADoc& target)
    : fTarget(target), fAlternates(new GrAltFontIterator(target)) {}

// The alternates are cloned rather than shared, so moving this iterator leaves the other's
// position alone.
GrReportFallbackFontIterator::GrReportFallbackFontIterator(const GrReportFallbackFontIterator& other)
    : GtxFontIterator(other),
      fTarget(other.fTarget),
      fAlternates(other.fAlternates->Clone()),
      fInstalled(other.fInstalled),
      fPastAlternates(other.fPastAlternates) {}

GrReportFallbackFontIterator::~GrReportFallbackFontIterator() = default;

GtxFontIterator* GrReportFallbackFontIterator::Clone() const { return new GrReportFallbackFontIterator(*this); }

// After Reset, with two alternates and three installed fonts, five calls return true. The third
// finds the alternates used up and moves on to installed font 0 within the same call, so no gap
// shows. The sixth returns false, and the position stays past the end.
bool GrReportFallbackFontIterator::Next() {
    if (!fPastAlternates) {
        if (fAlternates->Next()) return true;
        fPastAlternates = true;
    }
    const int32_t count = GrSystemFallbackFonts::InstalledCount();
    if (fInstalled < count) ++fInstalled;
    return fInstalled < count;
}

bool GrReportFallbackFontIterator::IsValid() const {
    const int32_t count = GrSystemFallbackFonts::InstalledCount();
    // Before the alternates are used up, either list having a font is enough; the installed ones
    // count although they are not reached yet.
    if (!fPastAlternates) return fAlternates->IsValid() || count > 0;
    return fInstalled < count;
}

GOFontResource* GrReportFallbackFontIterator::Font() {
    if (!fPastAlternates) return fAlternates->Font();
    // A face that could not be loaded gives null here and so an exception, whereas Encoding
    // returns null for it. Asking Encoding first lets a caller pass over such a font.
    GOFontResource* font = fInstalled >= 0 ? GrSystemFallbackFonts::Of(fTarget).GetFont(fInstalled) : nullptr;
    if (!font) throw GException(2450);
    return font;
}

const GEncoding* GrReportFallbackFontIterator::Encoding() {
    if (!fPastAlternates) return fAlternates->Encoding();
    // An installed font that cannot be read has none: it draws nothing.
    return fInstalled >= 0 ? GrSystemFallbackFonts::Of(fTarget).GetEncoding(fInstalled) : nullptr;
}

// Returns to before the first alternate. Faces already opened and glyphs already noted stay with
// the document.
void GrReportFallbackFontIterator::Reset() {
    fAlternates->Reset();
    fPastAlternates = false;
    fInstalled = -1;
}
