#include "GprSubstituteFonts.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GFEncoding.h"
#include "GFException.h"
#include "GFFontNames.h"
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

namespace {

// Installed by PostScript name; empty when there is none or it does not
// read.
GFFont GprInstalledProgram(const std::string& name, const char* format) {
    GFFont program;
    try {
        if (name.empty() || !GFFontSystem::GetManager()->FindFont(name, format, false, program)) program = GFFont();
    } catch (const GFException&) {
        program = GFFont();
    }
    return program;
}

// Collections whose CIDs stand for known characters.
bool GprKnownCollection(const std::string& registry, const std::string& ordering) {
    return registry == "Adobe" &&
           (ordering == "Japan1" || ordering == "GB1" || ordering == "CNS1" || ordering == "Korea1");
}

}  // namespace

GprSubstituteFonts::StandInFont& GprSubstituteFonts::StandIn(GOFontResource& font) {
    const GAObject object = font.GetObject();
    // A direct object has no number to ask for.
    const FontKey key = object.IsIndirect() ? FontKey(object.GetObjectNumber(), object.GetGeneration(), nullptr)
                                            : FontKey(0, 0, &font);
    const auto found = fFonts.find(key);
    if (found != fFonts.end()) return found->second;
    StandInFont& standIn = fFonts[key];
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
        composite->GetCIDSystemInfo(standIn.registry, standIn.ordering);
    }
    std::string name;
    gofont::GetName(dict, "BaseFont", name);
    GBuffer bytes(name.data(), static_cast<int32_t>(name.size()));
    GOFontResource::StripSubsetPrefix(bytes);
    name.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    standIn.order = ++fAsked;
    standIn.name = name.empty() ? std::string("(unnamed)") : name;
    // The installed font of the font's own name first.
    program = GprInstalledProgram(name, trueType ? "FontTrueType" : nullptr);
    if (!program.IsEmpty()) {
        standIn.ownName = true;
        GAStream map;
        if (composite && gofont::GetStreamOf(dict, "CIDToGIDMap", map)) {
            standIn.mapped = true;
            map.GetData(standIn.table);
        }
        return standIn;
    }
    GADict descriptor;
    double flags = 0, angle = 0, weight = 0;
    if (gofont::GetDictOf(dict, "FontDescriptor", descriptor)) {
        gofont::GetNumberOf(descriptor, "Flags", flags);
        gofont::GetNumberOf(descriptor, "ItalicAngle", angle);
        gofont::GetNumberOf(descriptor, "FontWeight", weight);
    }
    const std::string standard = GprStandardSubstituteName(name, static_cast<int64_t>(flags), angle, weight);
    if (composite) {
        const bool serif = standard.compare(0, 5, "Times") == 0;
        standIn.collection =
            GprInstalledProgram(GFMatchInstalledCollectionFont(standIn.ordering, serif), nullptr);
        // A known collection's CIDs have their own characters; only the
        // text of other CIDs is shown in a font of the font's kind.
        if (GprKnownCollection(standIn.registry, standIn.ordering)) return standIn;
    }
    const GOStandardFontMetrics* metrics = GOStandardFontMetrics::Get(standard);
    if (metrics && !metrics->ProgramPath().empty()) {
        try {
            program = GFFont::FromPath(metrics->ProgramPath());
        } catch (const GFException&) {
            program = GFFont();
        }
    }
    return standIn;
}

void GprSubstituteFonts::Used(StandInFont& standIn, const GFFont& program) {
    std::string name = program.GetName();
    if (name.empty()) name = "(unnamed)";
    if (std::find(standIn.used.begin(), standIn.used.end(), name) == standIn.used.end()) standIn.used.push_back(name);
}

std::vector<GprSubstituteFonts::Substitution> GprSubstituteFonts::GetSubstitutions() const {
    std::vector<std::pair<size_t, Substitution>> ordered;
    for (const auto& entry : fFonts)
        if (entry.second.order) ordered.push_back({entry.second.order, {entry.second.name, entry.second.used}});
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Substitution> out;
    for (auto& entry : ordered) out.push_back(std::move(entry.second));
    return out;
}

namespace {

// The outline of one glyph of a program; a glyph without one (a space) or
// whose outline does not read draws nothing.
void GprProgramOutline(const GFFont& program, uint32_t glyph, GPathBuffer& out, double pixelsPerEm) {
    std::vector<GFPathOp> ops;
    try {
        if (!program.GetOutline(glyph, ops, pixelsPerEm)) ops.clear();
    } catch (const GFException&) {
        ops.clear();
    }
    GOAppendGlyphOutline(ops, out);
}

}  // namespace

bool GprSubstituteFonts::GetNotdefOutline(GOFontResource& font, GPathBuffer& out, double pixelsPerEm) {
    out.Clear();
    GAStream file;
    if (font.IsType3() || !font.GetFontFileStream(file)) return false;
    const GFFont& program = font.GetFont();
    if (program.IsEmpty()) return false;
    GprProgramOutline(program, 0, out, pixelsPerEm);
    return true;
}

bool GprSubstituteFonts::GetGlyphOutline(GOFontResource& font, int32_t code, GPathBuffer& out, double pixelsPerEm) {
    out.Clear();
    auto* simple = dynamic_cast<GOSimpleFontResource*>(&font);
    if (!simple) return false;
    StandInFont& standIn = StandIn(font);
    const GFFont& program = standIn.program;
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
    GprProgramOutline(program, glyph, out, pixelsPerEm);
    Used(standIn, program);
    return true;
}

namespace {

// The first character of UTF-16 text (0 when there is none).
uint32_t GprFirstCharacter(const std::vector<uint16_t>& text) {
    if (text.empty()) return 0;
    uint32_t value = text[0];
    if (value >= 0xD800 && value < 0xDC00 && text.size() >= 2 && text[1] >= 0xDC00 && text[1] < 0xE000)
        value = 0x10000 + ((value - 0xD800) << 10) + (text[1] - 0xDC00u);
    return value;
}

}  // namespace

bool GprSubstituteFonts::GetCompositeGlyphOutline(GOFontResource& font, const GBuffer& code, GPathBuffer& out,
                                                  double pixelsPerEm) {
    out.Clear();
    auto* composite = dynamic_cast<GOType0FontResource*>(&font);
    if (!composite || code.IsEmpty() || code.Length() > 4) return false;
    StandInFont& standIn = StandIn(font);
    if (!standIn.order) return false;
    GFCMapCID::Code value{0, code.Length()};
    for (int32_t i = 0; i < code.Length(); ++i) value.value = (value.value << 8) | code[i];
    uint32_t cid = 0;
    if (!composite->GetCID(value, cid)) return false;
    // A glyph of `program`; false when it has none.
    const auto draw = [&](const GFFont& program, uint32_t glyph) {
        if (program.IsEmpty() || glyph == 0 || glyph >= static_cast<uint32_t>(program.GetGlyphCount())) return false;
        GprProgramOutline(program, glyph, out, pixelsPerEm);
        Used(standIn, program);
        return true;
    };
    if (standIn.ownName) {
        // Glyphs are numbered as in the program the file was made with: the
        // installed program of that name, through Identity or the file's
        // table.
        if (composite->GetDescendantKind() != 2) return false;
        if (!standIn.mapped) return draw(standIn.program, cid);
        const GBuffer& table = standIn.table;
        if (static_cast<int64_t>(cid) * 2 + 1 >= table.Length()) return false;
        return draw(standIn.program, (static_cast<uint32_t>(table[cid * 2]) << 8) | table[cid * 2 + 1]);
    }
    const GFEncodingComposite& encoding = composite->GetCompositeEncoding();
    std::vector<uint16_t> text;
    if (GprKnownCollection(standIn.registry, standIn.ordering)) {
        if (!encoding.GetCIDText(cid, text)) return false;
        return draw(standIn.collection, standIn.collection.IsEmpty()
                                            ? 0
                                            : standIn.collection.GlyphByUnicode(GprFirstCharacter(text)));
    }
    if (encoding.GetText(value, text)) {
        const uint32_t character = GprFirstCharacter(text);
        if (character == 0) return false;
        return (!standIn.program.IsEmpty() && draw(standIn.program, standIn.program.GlyphByUnicode(character))) ||
               (!standIn.collection.IsEmpty() &&
                draw(standIn.collection, standIn.collection.GlyphByUnicode(character)));
    }
    // CIDs that tell nothing are taken as glyphs of the collection font.
    return draw(standIn.collection, cid);
}
