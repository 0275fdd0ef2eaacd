#include "GprSubstituteFonts.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GFException.h"
#include "GFFontSystem.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOStandardFontMetrics.h"
#include "GOType0FontResource.h"
#include "GFCMapCID.h"
#include "GOTextIterator.h"
#include "GUnicodeEncoding.h"

namespace {

bool Contains(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

}  // namespace

std::string GprStandardSubstituteName(const std::string& fontName, int64_t flags, double italicAngle,
                                      double weight) {
    std::string lower(fontName);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool fixed = (flags & 1) != 0 || Contains(lower, "courier") || Contains(lower, "mono");
    const bool sansByName = Contains(lower, "sans") || Contains(lower, "arial") || Contains(lower, "helvetica");
    const bool serif = !fixed && !sansByName &&
                       ((flags & 2) != 0 || Contains(lower, "times") || Contains(lower, "roman") ||
                        Contains(lower, "serif") || Contains(lower, "georgia") || Contains(lower, "garamond"));
    const bool bold = (flags & (int64_t{1} << 18)) != 0 || weight >= 600 || Contains(lower, "bold") ||
                      Contains(lower, "black") || Contains(lower, "heavy") || Contains(lower, "semibold") ||
                      Contains(lower, "demi");
    const bool italic =
        (flags & (int64_t{1} << 6)) != 0 || italicAngle != 0 || Contains(lower, "italic") || Contains(lower, "oblique");
    if (fixed) return bold ? (italic ? "Courier-BoldOblique" : "Courier-Bold") : (italic ? "Courier-Oblique" : "Courier");
    if (serif)
        return bold ? (italic ? "Times-BoldItalic" : "Times-Bold") : (italic ? "Times-Italic" : "Times-Roman");
    return bold ? (italic ? "Helvetica-BoldOblique" : "Helvetica-Bold") : (italic ? "Helvetica-Oblique" : "Helvetica");
}

const GprSubstituteFonts::StandInFont& GprSubstituteFonts::StandIn(GOFontResource& font) {
    const auto found = fFonts.find(&font);
    if (found != fFonts.end()) return found->second;
    StandInFont& standIn = fFonts[&font];
    GFFont& program = standIn.program;
    auto* composite = dynamic_cast<GOType0FontResource*>(&font);
    // A font whose embedded program does not read stands in as an
    // unembedded one does.
    if (font.IsType3() || (!composite && !dynamic_cast<GOSimpleFontResource*>(&font)) || !font.GetFont().IsEmpty())
        return standIn;
    // A composite font's name and descriptor are its descendant's.
    GADict dict(font.GetObject());
    bool trueType = font.GetFontType() == GOFontResource::kTrueType;
    if (composite) {
        if (!composite->GetDescendant(dict)) return standIn;
        trueType = composite->GetDescendantKind() == 2;
    }
    std::string name;
    gofont::GetName(dict, "BaseFont", name);
    GBuffer bytes(name.data(), static_cast<int32_t>(name.size()));
    GOFontResource::StripSubsetPrefix(bytes);
    name.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    // The installed font of the font's own name first.
    const char* format = trueType ? "FontTrueType" : nullptr;
    if (!name.empty() && GFFontSystem::GetManager()->FindFont(name, format, false, program)) {
        standIn.ownName = true;
        return standIn;
    }
    // Another program cannot tell a composite font's glyphs apart.
    if (composite) return standIn;
    GADict descriptor;
    double flags = 0, angle = 0, weight = 0;
    if (gofont::GetDictOf(dict, "FontDescriptor", descriptor)) {
        gofont::GetNumberOf(descriptor, "Flags", flags);
        gofont::GetNumberOf(descriptor, "ItalicAngle", angle);
        gofont::GetNumberOf(descriptor, "FontWeight", weight);
    }
    const GOStandardFontMetrics* standard =
        GOStandardFontMetrics::Get(GprStandardSubstituteName(name, static_cast<int64_t>(flags), angle, weight));
    if (standard && !standard->ProgramPath().empty()) {
        try {
            program = GFFont::FromPath(standard->ProgramPath());
        } catch (const GFException&) {
            program = GFFont();
        }
    }
    return standIn;
}

namespace {

// The outline of one glyph of a program; a glyph without one (a space) or
// whose outline does not read draws nothing.
void GprProgramOutline(const GFFont& program, uint32_t glyph, GPathBuffer& out) {
    std::vector<GFPathOp> ops;
    try {
        if (!program.GetOutline(glyph, ops)) ops.clear();
    } catch (const GFException&) {
        ops.clear();
    }
    GOAppendGlyphOutline(ops, out);
}

}  // namespace

bool GprSubstituteFonts::GetNotdefOutline(GOFontResource& font, GPathBuffer& out) {
    out.Clear();
    GAStream file;
    if (font.IsType3() || !font.GetFontFileStream(file)) return false;
    const GFFont& program = font.GetFont();
    if (program.IsEmpty()) return false;
    GprProgramOutline(program, 0, out);
    return true;
}

bool GprSubstituteFonts::GetGlyphOutline(GOFontResource& font, int32_t code, GPathBuffer& out) {
    out.Clear();
    auto* simple = dynamic_cast<GOSimpleFontResource*>(&font);
    if (!simple) return false;
    const GFFont& program = StandIn(font).program;
    if (program.IsEmpty()) return false;
    const std::string name = simple->GetGlyphName(code);
    if (name.empty()) return false;
    uint32_t glyph = program.GlyphByName(name.c_str());
    if (!glyph) {
        GCharCode unicode;
        GUnicodeEncoding::Instance()->CodeOfGlyphName(GBuffer(name.c_str()), unicode);
        if (uint32_t unit = unicode.Value()) glyph = program.GlyphByUnicode(unit);
    }
    if (!glyph) return false;
    GprProgramOutline(program, glyph, out);
    return true;
}

bool GprSubstituteFonts::GetCompositeGlyphOutline(GOFontResource& font, const GBuffer& code, GPathBuffer& out) {
    out.Clear();
    auto* composite = dynamic_cast<GOType0FontResource*>(&font);
    if (!composite || code.IsEmpty() || code.Length() > 4) return false;
    const StandInFont& standIn = StandIn(font);
    GADict descendant;
    GAStream map;
    if (standIn.program.IsEmpty() || !standIn.ownName || composite->GetDescendantKind() != 2 ||
        !composite->GetDescendant(descendant) || gofont::GetStreamOf(descendant, "CIDToGIDMap", map))
        return false;
    // Glyphs mapped through Identity are numbered as in the program the file
    // was made with: the installed program of that name.
    GFCMapCID::Code value{0, code.Length()};
    for (int32_t i = 0; i < code.Length(); ++i) value.value = (value.value << 8) | code[i];
    uint32_t cid = 0;
    if (!composite->GetCID(value, cid) || cid == 0 || cid >= static_cast<uint32_t>(standIn.program.GetGlyphCount()))
        return false;
    GprProgramOutline(standIn.program, cid, out);
    return true;
}
