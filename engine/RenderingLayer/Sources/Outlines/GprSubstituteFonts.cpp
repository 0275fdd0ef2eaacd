#include "GprSubstituteFonts.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "GAObject.h"
#include "GBuffer.h"
#include "GFException.h"
#include "GFFontSystem.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOStandardFontMetrics.h"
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

const GFFont& GprSubstituteFonts::StandIn(GOFontResource& font) {
    const auto found = fFonts.find(&font);
    if (found != fFonts.end()) return found->second;
    GFFont& program = fFonts[&font];
    GAStream file;
    if (font.IsType3() || font.GetFontFileStream(file) || !dynamic_cast<GOSimpleFontResource*>(&font) ||
        !font.GetFont().IsEmpty())
        return program;
    const GADict dict(font.GetObject());
    std::string name;
    gofont::GetName(dict, "BaseFont", name);
    GBuffer bytes(name.data(), static_cast<int32_t>(name.size()));
    GOFontResource::StripSubsetPrefix(bytes);
    name.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    // The installed font of the font's own name first.
    const char* format = font.GetFontType() == GOFontResource::kTrueType ? "FontTrueType" : nullptr;
    if (!name.empty() && GFFontSystem::GetManager()->FindFont(name, format, false, program)) return program;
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
    return program;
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
    const GFFont& program = StandIn(font);
    if (program.IsEmpty()) return false;
    const std::string name = static_cast<GOSimpleFontResource&>(font).GetGlyphName(code);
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
