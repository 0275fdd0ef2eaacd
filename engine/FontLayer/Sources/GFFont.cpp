/*
 * Reads font programs through FreeType and answers for their names, embedding permissions,
 * encodings, glyph outlines and metrics. Bytes come from a stream, a buffer or a file into a
 * GFFontProgram, which the handle keeps in a GFParsedStream; the queries then go to that program's
 * FT_Face. The face is shared by the handles of one parse and carries state, namely the selected
 * charmap, the character size and the glyph slot, so a method sets what it depends on before
 * reading. Values leave in glyph space, 1000 units per em, whatever the program's own units are.
 * The methods test for an empty font before they touch the program.
 */
#include "GFFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GFException.h"
#include "GFFontProgram.h"
#include "GFFreeType.h"
#include FT_OUTLINE_H
#include FT_CID_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include "GFileSystem.h"
#include "GInStream.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"

namespace {

// Font programs larger than this are refused rather than read into memory.
constexpr int64_t kGFFontMaxBytes = int64_t(256) << 20;

// Above this size grid fitting moves no edge by a visible share of a
// stem.
constexpr double kGFFontMaxFittedPixelsPerEm = 256;

// What the four callbacks below share while FreeType walks one outline: they append to the list
// and note whether a contour is still waiting for its kClose.
struct GFFontOutlineSink {
    std::vector<GFPathOp>* ops;
    // Takes FreeType's coordinates to glyph space. They are font units for an unfitted glyph and
    // 1/64 pixels for a fitted one, so the factor differs between the two.
    double scale;
    bool open;
};

// FreeType reports no end of a contour, so the next move closes the one before it and GetOutline
// closes the last. The flag keeps an outline without contours from getting a stray kClose.
void GFFontOutlineClose(GFFontOutlineSink& sink) {
    if (sink.open) sink.ops->push_back({GFPathOp::kClose, {0, 0, 0, 0, 0, 0}});
    sink.open = false;
}

int GFFontOutlineMove(const FT_Vector* to, void* user) {
    auto& sink = *static_cast<GFFontOutlineSink*>(user);
    GFFontOutlineClose(sink);
    sink.ops->push_back({GFPathOp::kMove, {to->x * sink.scale, to->y * sink.scale, 0, 0, 0, 0}});
    sink.open = true;
    // A callback that returns anything but 0 stops the walk and makes FT_Outline_Decompose fail.
    return 0;
}

int GFFontOutlineLine(const FT_Vector* to, void* user) {
    auto& sink = *static_cast<GFFontOutlineSink*>(user);
    sink.ops->push_back({GFPathOp::kLine, {to->x * sink.scale, to->y * sink.scale, 0, 0, 0, 0}});
    return 0;
}

int GFFontOutlineCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& sink = *static_cast<GFFontOutlineSink*>(user);
    double s = sink.scale;
    sink.ops->push_back({GFPathOp::kCubic, {c1->x * s, c1->y * s, c2->x * s, c2->y * s, to->x * s, to->y * s}});
    return 0;
}

// A quadratic segment as the cubic that draws the same curve.
int GFFontOutlineConic(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto& sink = *static_cast<GFFontOutlineSink*>(user);
    // FreeType passes only the control and end points, so the start is the end of the last step.
    // There is one, because a contour begins with a move, which also means kClose is not met here.
    // The start is copied out before the push_back below, which may move the vector's storage and
    // leave this reference dangling.
    const GFPathOp& last = sink.ops->back();
    double x0 = 0, y0 = 0;
    switch (last.kind) {
        case GFPathOp::kMove:
        case GFPathOp::kLine: x0 = last.pts[0]; y0 = last.pts[1]; break;
        case GFPathOp::kCubic: x0 = last.pts[4]; y0 = last.pts[5]; break;
        case GFPathOp::kClose: break;
    }
    double s = sink.scale;
    double cx = c->x * s, cy = c->y * s, x = to->x * s, y = to->y * s;
    // Each cubic control point lies two thirds of the way from an end point to the quadratic's
    // one. From (0,0) by (300,600) to (600,0) the controls become (200,400) and (400,400).
    sink.ops->push_back({GFPathOp::kCubic,
                         {x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x + 2.0 / 3.0 * (cx - x),
                          y + 2.0 / 3.0 * (cy - y), x, y}});
    return 0;
}

}  // namespace

// A program that came from memory has no path and is usable as it is; one read from a file is
// usable while the file exists. The parse alone does not decide it.
bool GFFont::IsUsable() const {
    if (IsEmpty()) return false;
    const std::string path = GetFilePath();
    return path.empty() || GFileSystem::FileExistsNoThrow(GPathName(GString(path, GUTF8Encoding::Instance())));
}

// Collects the stream in pieces of up to 64 KiB until a read gives nothing more. The size is
// tested before a piece is added, in 64 bits, so the buffer does not pass the limit. The path
// stays empty, which is how IsUsable knows that there is no file to look for.
GFFont::GFFont(GInStream& in) {
    GBuffer data;
    GBuffer chunk;
    for (;;) {
        int32_t n = in.Read(chunk, 1 << 16);
        if (n <= 0) break;
        if (data.Length() + static_cast<int64_t>(n) > kGFFontMaxBytes) {
            throw GFException(kGFErrFontUnreadable, GFReport("font program too large"));
        }
        data.Append(chunk.Data(), n);
    }
    fParsed = GFParsedStream(new GFFontProgram(data, std::string()));
}

GFFont::GFFont(const GFParsedStream& parsed) {
    // GetProgram casts without a check, so a parse of any other kind must not get in here; it
    // leaves the font empty instead.
    if (parsed.IsValid() && dynamic_cast<GFFontProgram*>(parsed.Get())) fParsed = parsed;
}

GFFont GFFont::FromBuffer(const GBuffer& data, const std::string& path) {
    GBuffer copy(data);
    GFFont font;
    font.fParsed = GFParsedStream(new GFFontProgram(copy, path));
    return font;
}

GFFont GFFont::FromPath(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw GFException(kGFErrFontFileMissing, GFReport(path));
    GBuffer data;
    char block[1 << 16];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(block, 1, sizeof(block), file)) > 0) {
        if (data.Length() + static_cast<int64_t>(n) > kGFFontMaxBytes) {
            // Only noted here, so that the file is closed on the one path below before the
            // exception is thrown.
            tooLarge = true;
            break;
        }
        data.Append(block, static_cast<int32_t>(n));
    }
    std::fclose(file);
    if (tooLarge) throw GFException(kGFErrFontUnreadable, GFReport("font program too large: " + path));
    GFFont font;
    font.fParsed = GFParsedStream(new GFFontProgram(data, path));
    return font;
}

GFFontProgram* GFFont::GetProgram() const { return static_cast<GFFontProgram*>(fParsed.Get()); }

std::string GFFont::GetFilePath() const { return IsEmpty() ? std::string() : GetProgram()->Path(); }

std::string GFFont::GetName() const { return IsEmpty() ? std::string() : GetProgram()->Name(); }

int32_t GFFont::GetGlyphCount() const { return IsEmpty() ? 0 : GetProgram()->GlyphCount(); }

// An empty font says yes to any name, so a caller about to use the program must test IsEmpty as
// well. A font with a program says no to a name not listed here. The Type 1 answer takes in
// CID-keyed Type 1 programs.
bool GFFont::IsKindOf(const char* className) const {
    if (IsEmpty()) return true;
    const std::string& format = GetProgram()->Format();
    if (std::strcmp(className, "Font") == 0) return true;
    if (std::strcmp(className, "FontTrueType") == 0) return format == "TrueType";
    if (std::strcmp(className, "FontCFF") == 0) return format == "CFF";
    if (std::strcmp(className, "FontType1") == 0) return format == "Type 1" || format == "CID Type 1";
    return false;
}

uint16_t GFFont::GetEmbeddingBits() const { return IsEmpty() ? 0 : GetProgram()->EmbeddingBits(); }

std::string GFFont::GetVendorID() const {
    if (IsEmpty()) return std::string();
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(GetProgram()->Face(), FT_SFNT_OS2));
    if (!os2) return std::string();
    // The field is four bytes without a terminating zero, so its length is given explicitly. A
    // vendor stored as "AB" and two blanks comes back as "AB".
    std::string vendor(reinterpret_cast<const char*>(os2->achVendID), sizeof(os2->achVendID));
    while (!vendor.empty() && (vendor.back() == ' ' || vendor.back() == '\0')) vendor.pop_back();
    return vendor;
}

std::string GFFont::GetNotice() const {
    if (IsEmpty()) return std::string();
    // Filled by FreeType with pointers into the face's own memory, so the notice is returned as a
    // copied string.
    PS_FontInfoRec info;
    if (FT_Get_PS_Font_Info(GetProgram()->Face(), &info) != 0 || !info.notice) return std::string();
    return info.notice;
}

double GFFont::GetAscender() const {
    // The face states this in font units: 1536 in a program of 2048 units per em gives 750.
    return IsEmpty() ? 0 : GetProgram()->Face()->ascender * GetProgram()->Scale();
}

double GFFont::GetDescender() const {
    return IsEmpty() ? 0 : GetProgram()->Face()->descender * GetProgram()->Scale();
}

bool GFFont::GetFamilyName(std::string& out) const {
    if (IsEmpty()) return false;
    const char* family = GetProgram()->Face()->family_name;
    if (!family || !*family) return false;
    out = family;
    return true;
}

// Restricted and bitmap-only fonts refuse both uses, while the no-subsetting bit refuses
// subsetting alone. With only that bit set, kGFUseEmbed is allowed, but kGFUseEmbed | kGFUseSubset
// is not. An empty font has no bits set and allows everything.
bool GFFont::IsEmbeddingAllowed(int32_t use) const {
    if (use == 0) return true;
    uint16_t bits = GetEmbeddingBits();
    if ((use & (kGFUseEmbed | kGFUseSubset)) &&
        (bits & (FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING | FT_FSTYPE_BITMAP_EMBEDDING_ONLY))) {
        return false;
    }
    if ((use & kGFUseSubset) && (bits & FT_FSTYPE_NO_SUBSETTING)) return false;
    return true;
}

uint32_t GFFont::GlyphByName(const char* name) const {
    if (IsEmpty() || !FT_HAS_GLYPH_NAMES(GetProgram()->Face())) return 0;
    return FT_Get_Name_Index(GetProgram()->Face(), name);
}

uint32_t GFFont::GlyphByUnicode(uint32_t unicode) const {
    if (IsEmpty()) return 0;
    FT_Face face = GetProgram()->Face();
    // The selection stays on the shared face afterwards, so code that looks up characters has to
    // select its own charmap first, as the other lookups here do.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return 0;
    return FT_Get_Char_Index(face, unicode);
}

// Tries the charmaps in three passes, and the first glyph other than 0 wins. A table that lacks
// the code does not end the search, so a later table or pass can still supply it.
uint32_t GFFont::GlyphByCode(uint32_t code) const {
    if (IsEmpty()) return 0;
    FT_Face face = GetProgram()->Face();
    // Symbolic TrueType programs map codes into the private area (3,0), older
    // ones through the Macintosh table (1,0); Type 1 programs have their own.
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 0) {
            FT_Set_Charmap(face, map);
            // Symbol tables usually place their codes at 0xF000 and up: code 0x41 is sought at
            // 0xF041 first, then as plain 0x41 for tables that do not shift them.
            uint32_t g = FT_Get_Char_Index(face, 0xF000 + code);
            if (!g) g = FT_Get_Char_Index(face, code);
            if (g) return g;
        }
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 1 && map->encoding_id == 0) || map->encoding == FT_ENCODING_ADOBE_CUSTOM ||
            map->encoding == FT_ENCODING_ADOBE_STANDARD) {
            FT_Set_Charmap(face, map);
            if (uint32_t g = FT_Get_Char_Index(face, code)) return g;
        }
    }
    // A program with neither keeps its codes in a table of the Unicode
    // platform (0), as they are.
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 0) {
            FT_Set_Charmap(face, map);
            if (uint32_t g = FT_Get_Char_Index(face, code)) return g;
        }
    }
    return 0;
}

bool GFFont::GetOutline(uint32_t glyph, std::vector<GFPathOp>& out, double pixelsPerEm) const {
    out.clear();
    // Testing the range first gives false for an unknown glyph, where loading it would be an
    // error.
    if (IsEmpty() || glyph >= static_cast<uint32_t>(GetGlyphCount())) return false;
    GFFontProgram* program = GetProgram();
    double scale = program->Scale();
    // The instructions of a TrueType program fit its stems to the pixel
    // grid; a program whose instructions fail is drawn as designed. Other
    // kinds are drawn unfitted, as their hints are not followed in print
    // either. Every other use loads glyphs unscaled, so the size set here
    // changes nothing else.
    FT_F26Dot6 size = 0;
    // The size is in 1/64 pixel, rounded: 12 pixels per em give 768. It stays 0, meaning unfitted,
    // for other formats and for sizes outside the range.
    if (pixelsPerEm >= 1 && pixelsPerEm <= kGFFontMaxFittedPixelsPerEm && program->Format() == "TrueType")
        size = static_cast<FT_F26Dot6>(pixelsPerEm * 64 + 0.5);
    // Outlines are kept by glyph and size, with size 0 for the unfitted one. Glyphs that draw
    // nothing are kept too, so they are not loaded again.
    if (const GFFontProgram::KeptOutline* kept = program->FindOutline(glyph, size)) {
        out = kept->ops;
        return kept->drawn;
    }
    bool fitted = false;
    if (size > 0) {
        // At 72 dpi a point is a pixel, so the size in points is the em in pixels.
        // FT_LOAD_NO_BITMAP matters because an embedded bitmap for this size would otherwise fill
        // the slot and leave no outline; the mono target asks for fitting to whole pixels.
        fitted = FT_Set_Char_Size(program->Face(), size, size, 72, 72) == 0 &&
                 FT_Load_Glyph(program->Face(), glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0;
        // The fitted em is `size` units wide. At 12 pixels per em that is 768, so an edge at 64,
        // one pixel, lands at 83.3 in glyph space.
        if (fitted) scale = 1000.0 / static_cast<double>(size);
    }
    // Loads in font units, for which the program's own scale set above still holds. A fitted load
    // that failed ends up here too, and its designed outline is kept under the requested size.
    if (!fitted) program->LoadGlyph(glyph);
    FT_GlyphSlot slot = program->Face()->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        program->KeepOutline(glyph, size, false, out);
        return false;
    }
    // The two zeros are FreeType's shift and delta: the coordinates reach the callbacks unchanged.
    FT_Outline_Funcs funcs = {GFFontOutlineMove, GFFontOutlineLine, GFFontOutlineConic, GFFontOutlineCubic, 0, 0};
    GFFontOutlineSink sink = {&out, scale, false};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &sink) != 0) {
        // The callbacks may already have added steps, so the caller's list is emptied before the
        // throw. Nothing is kept for the glyph, and a later call tries it anew.
        out.clear();
        throw GFException(kGFErrFontUnreadable, GFReport("glyph outline " + std::to_string(glyph)));
    }
    GFFontOutlineClose(sink);
    // A glyph with an empty outline, such as a space, is kept as not drawn and gives false.
    program->KeepOutline(glyph, size, !out.empty(), out);
    return !out.empty();
}

std::vector<std::pair<uint16_t, uint16_t>> GFFont::GetCharMaps() const {
    std::vector<std::pair<uint16_t, uint16_t>> maps;
    if (IsEmpty()) return maps;
    FT_Face face = GetProgram()->Face();
    // Only sfnt programs have cmap subtables; FreeType makes up charmaps
    // for the others.
    if (!FT_IS_SFNT(face)) return maps;
    for (int i = 0; i < face->num_charmaps; ++i)
        maps.emplace_back(face->charmaps[i]->platform_id, face->charmaps[i]->encoding_id);
    return maps;
}

std::vector<std::pair<uint32_t, uint32_t>> GFFont::GetUnicodeCmap() const {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if (IsEmpty()) return pairs;
    FT_Face face = GetProgram()->Face();
    if (!FT_IS_SFNT(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return pairs;
    // A segment of a damaged table may claim every 32-bit code: the walk
    // stops at the last character Unicode has.
    constexpr FT_ULong kLastCharacter = 0x10FFFF;
    FT_UInt glyph = 0;
    // FreeType sets the glyph to 0 when no character is left, which ends the walk; an empty table
    // ends it at once.
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0 && c <= kLastCharacter;
         c = FT_Get_Next_Char(face, c, &glyph))
        pairs.emplace_back(static_cast<uint32_t>(c), static_cast<uint32_t>(glyph));
    return pairs;
}

bool GFFont::GetBuiltInEncoding(std::vector<std::string>& names) const {
    if (IsEmpty()) return false;
    FT_Face face = GetProgram()->Face();
    if (FT_IS_SFNT(face) || GetProgram()->IsCIDKeyed() || !FT_HAS_GLYPH_NAMES(face)) return false;
    // FreeType shows the program's encoding as the one charmap of an Adobe
    // kind; the Unicode charmap beside it is made up from glyph names.
    FT_CharMap own = nullptr;
    // Stops at the first charmap of an Adobe kind.
    for (int i = 0; i < face->num_charmaps && !own; ++i) {
        const FT_Encoding kind = face->charmaps[i]->encoding;
        if (kind == FT_ENCODING_ADOBE_CUSTOM || kind == FT_ENCODING_ADOBE_STANDARD ||
            kind == FT_ENCODING_ADOBE_EXPERT || kind == FT_ENCODING_ADOBE_LATIN_1)
            own = face->charmaps[i];
    }
    if (!own || FT_Set_Charmap(face, own) != 0) return false;
    // Filled aside and swapped in at the end, so `names` is replaced as a whole and has 256
    // entries whatever it held before.
    std::vector<std::string> read(256);
    for (uint32_t code = 0; code < 256; ++code) {
        // Glyph 0 is .notdef: a code that reaches it is not encoded.
        const FT_UInt glyph = FT_Get_Char_Index(face, code);
        if (glyph != 0) read[code] = GetGlyphName(glyph);
    }
    names.swap(read);
    return true;
}

// Looks only at the kinds of the charmaps and selects none, so the face stays as it was.
bool GFFont::HasStandardEncoding() const {
    if (IsEmpty()) return false;
    FT_Face face = GetProgram()->Face();
    if (FT_IS_SFNT(face) || GetProgram()->IsCIDKeyed()) return false;
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_ADOBE_STANDARD) return true;
    return false;
}

std::string GFFont::GetGlyphName(uint32_t glyph) const {
    if (IsEmpty() || glyph >= static_cast<uint32_t>(GetGlyphCount())) return std::string();
    FT_Face face = GetProgram()->Face();
    if (!FT_HAS_GLYPH_NAMES(face)) return std::string();
    // Room for 127 characters and the terminator; FreeType cuts a longer name to fit.
    char name[128] = {0};
    if (FT_Get_Glyph_Name(face, glyph, name, sizeof name) != 0) return std::string();
    return name;
}

GFFontTrueType::GFFontTrueType(const GFFont& font) {
    // The empty test is needed beside the kind test, because an empty font answers yes to
    // "FontTrueType" and has no face to read. Each early return leaves the list empty, which reads
    // as no subtables.
    if (font.IsEmpty() || !font.IsKindOf("FontTrueType")) return;
    FT_Face face = font.GetProgram()->Face();
    FT_ULong length = 0;
    // With a length of 0 FreeType only reports the table's size; the second call reads the bytes.
    // Four bytes are the least that hold the version and the count.
    if (FT_Load_Sfnt_Table(face, TTAG_cmap, 0, nullptr, &length) != 0 || length < 4) return;
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_cmap, 0, table.data(), &length) != 0) return;
    // Table values are big-endian. The callers keep `at` + 1 inside the table.
    auto word = [&table](size_t at) { return static_cast<uint16_t>((table[at] << 8) | table[at + 1]); };
    if (word(0) != 0) return;
    const size_t declared = word(2);
    // Each encoding record is 8 bytes: platform, encoding, subtable offset.
    const size_t present = std::min(declared, (table.size() - 4) / 8);
    // The records follow the 4-byte header. A table of 24 bytes that declares 5 records has room
    // for (24 - 4) / 8 = 2, so two are read, at offsets 4 and 12, and nothing past the end is
    // touched.
    for (size_t i = 0; i < present; ++i) fSubtables.emplace_back(word(4 + 8 * i), word(6 + 8 * i));
}

bool GFFontTrueType::HasCmapSubtable(uint16_t platform, uint16_t encoding) const {
    for (const auto& subtable : fSubtables)
        if (subtable.first == platform && subtable.second == encoding) return true;
    return false;
}

bool GFFontCFF::IsCIDKeyed() const { return !fFont.IsEmpty() && fFont.GetProgram()->IsCIDKeyed(); }

// The answer -1 also covers a program that is not CID-keyed and a glyph FreeType refuses; CID 0 is
// a real answer, so it cannot stand for none.
int32_t GFFontCFF::GetCIDOfGlyph(uint32_t glyph) const {
    if (!IsCIDKeyed()) return -1;
    FT_UInt cid = 0;
    if (FT_Get_CID_From_Glyph_Index(fFont.GetProgram()->Face(), glyph, &cid) != 0) return -1;
    return static_cast<int32_t>(cid);
}

bool GFFontCFF::IsIndexedByCID() const { return IsCIDKeyed() && !FT_IS_SFNT(fFont.GetProgram()->Face()); }

bool GFFontCFF::GetRegistryOrdering(std::string& registry, std::string& ordering) const {
    if (!IsCIDKeyed()) return false;
    const char* r = nullptr;
    const char* o = nullptr;
    FT_Int supplement = 0;
    // Both strings must be there before either output is written, so on false the caller's strings
    // are unchanged. They belong to the face and are copied.
    if (FT_Get_CID_Registry_Ordering_Supplement(fFont.GetProgram()->Face(), &r, &o, &supplement) != 0 || !r || !o)
        return false;
    registry = r;
    ordering = o;
    return true;
}

void GFGlyphMetrics::Get(uint32_t glyph, double& w0, double& w1y, double& vx, double& vy) const {
    if (fFont.IsEmpty()) throw GFException(kGFErrNoSuchGlyph, GFReport("no font program"));
    GFFontProgram* program = fFont.GetProgram();
    // An index past the end is refused here, before FreeType is asked.
    if (glyph >= static_cast<uint32_t>(program->GlyphCount())) {
        throw GFException(kGFErrNoSuchGlyph, GFReport("glyph " + std::to_string(glyph)));
    }
    FT_Face face = program->Face();
    double s = program->Scale();
    // The advance as the metrics table states it: composite glyphs that
    // borrow a component's metrics would otherwise report the component's.
    FT_Fixed advance = 0;
    // With FT_LOAD_NO_SCALE the advance comes in font units, not in 16.16 pixels, so the program's
    // scale applies directly: 1024 of 2048 units gives 500.
    FT_Error error = FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance);
    if (error) throw GFFreeTypeException(kGFErrNoSuchGlyph, error);
    w0 = advance * s;
    vx = w0 / 2;
    if (FT_HAS_VERTICAL(face)) {
        program->LoadGlyph(glyph);
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        // FreeType counts the vertical advance as positive downwards, while w1y is negative
        // downwards.
        w1y = -m.vertAdvance * s;
        // The height of the box's top above the baseline plus the distance from there up to the
        // vertical origin: 700 and 180 give 880.
        vy = (m.horiBearingY + m.vertBearingY) * s;
    } else {
        // These are the defaults PDF itself assumes for vertical writing when a font states no
        // others.
        w1y = -1000;
        vy = 880;
    }
}

void GFGlyphMetrics::GetBox(uint32_t glyph, double box[4]) const {
    if (fFont.IsEmpty()) throw GFException(kGFErrNoSuchGlyph, GFReport("no font program"));
    fFont.GetProgram()->GetBox(glyph, box);
}
