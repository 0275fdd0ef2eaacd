#include "GprSubstituteFonts.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <unordered_map>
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

// The outline of one glyph of a program appended; a glyph without one (a
// space) or whose outline does not read draws nothing.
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

class GprSubstituteFonts::Program {
public:
    explicit Program(const GFFont& font) : fFont(font), fName(font.GetName()) {
        if (fName.empty()) fName = "(unnamed)";
    }
    const GFFont& Font() const { return fFont; }
    const std::string& Name() const { return fName; }

    // The glyph of a glyph name, else of the Unicode value that name stands
    // for; 0 when there is none.
    uint32_t GlyphOfName(const std::string& name) {
        const auto found = fGlyphs.find(name);
        if (found != fGlyphs.end()) return found->second;
        uint32_t glyph = fFont.GlyphByName(name.c_str());
        if (!glyph) {
            GCharCode unicode;
            GUnicodeEncoding::Instance()->CodeOfGlyphName(GBuffer(name.c_str()), unicode);
            if (uint32_t unit = unicode.Value()) glyph = fFont.GlyphByUnicode(unit);
        }
        fGlyphs.emplace(name, glyph);
        return glyph;
    }

    // The outline of one glyph at a size, as GprProgramOutline makes it.
    // Grid-fitting makes each size its own outline; a page shows a few
    // sizes, so past a bound the kept outlines are dropped and made again.
    void Outline(uint32_t glyph, GPathBuffer& out, double pixelsPerEm) {
        const std::pair<uint32_t, double> key(glyph, pixelsPerEm > 0 ? pixelsPerEm : 0);
        const auto found = fOutlines.find(key);
        if (found == fOutlines.end()) {
            GPathBuffer outline;
            GprProgramOutline(fFont, glyph, outline, pixelsPerEm);
            if (fOutlines.size() >= kKeptOutlines) fOutlines.clear();
            out = fOutlines.emplace(key, outline).first->second;
        } else {
            out = found->second;
        }
    }

private:
    GFFont fFont;
    std::string fName;
    std::unordered_map<std::string, uint32_t> fGlyphs;
    static constexpr size_t kKeptOutlines = 4096;
    std::map<std::pair<uint32_t, double>, GPathBuffer> fOutlines;
};

namespace {

// The standard programs parsed on this thread as stand-ins, the last used
// last. A program's handles count on one thread only, and so do its
// FreeType face's lookups: each thread keeps its own. A few programs are
// enough for the fonts of a file; a set that still holds an evicted program
// keeps it.
constexpr size_t kGprKeptPrograms = 16;

struct GprKeptProgram {
    std::string key;
    std::shared_ptr<GprSubstituteFonts::Program> program;
};

thread_local std::vector<GprKeptProgram> gGprKeptPrograms;

// The program kept under `key`, else the one `load` parses (kept unless it
// is empty); null when there is none.
std::shared_ptr<GprSubstituteFonts::Program> GprKept(const std::string& key, const std::function<GFFont()>& load) {
    std::vector<GprKeptProgram>& kept = gGprKeptPrograms;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].key != key) continue;
        std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    kept.end());
        return kept.back().program;
    }
    GFFont font;
    try {
        font = load();
    } catch (const GFException&) {
        font = GFFont();
    }
    if (font.IsEmpty()) return nullptr;
    if (kept.size() >= kGprKeptPrograms) kept.erase(kept.begin());
    kept.push_back({key, std::make_shared<GprSubstituteFonts::Program>(font)});
    return kept.back().program;
}

// Installed by PostScript name; null when there is none or it does not
// read. Asked anew by each set: which fonts are installed, and which
// catalogue tells, may change between renderings.
std::shared_ptr<GprSubstituteFonts::Program> GprInstalledProgram(const std::string& name, const char* format) {
    GFFont program;
    try {
        if (name.empty() || !GFFontSystem::GetManager()->FindFont(name, format, false, program)) return nullptr;
    } catch (const GFException&) {
        return nullptr;
    }
    return program.IsEmpty() ? nullptr : std::make_shared<GprSubstituteFonts::Program>(program);
}

// The standard program at a path (kept); null when it does not read.
std::shared_ptr<GprSubstituteFonts::Program> GprStandardProgram(const std::string& path) {
    return GprKept(path, [&] { return GFFont::FromPath(path); });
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
    standIn.program = GprInstalledProgram(name, trueType ? "FontTrueType" : nullptr);
    if (standIn.program) {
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
    if (metrics && !metrics->ProgramPath().empty()) standIn.program = GprStandardProgram(metrics->ProgramPath());
    return standIn;
}

void GprSubstituteFonts::Used(StandInFont& standIn, const Program& program) {
    const std::string& name = program.Name();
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

bool GprSubstituteFonts::GetNotdefOutline(GOFontResource& font, GPathBuffer& out, double pixelsPerEm) {
    out.Clear();
    if (font.IsType3()) return false;
    // The program is loaded once per font; whether the font embeds it is a
    // walk of its dictionaries, asked only of a font that has one.
    const GFFont& program = font.GetFont();
    if (program.IsEmpty()) return false;
    GAStream file;
    if (!font.GetFontFileStream(file)) return false;
    GprProgramOutline(program, 0, out, pixelsPerEm);
    return true;
}

bool GprSubstituteFonts::GetGlyphOutline(GOFontResource& font, int32_t code, GPathBuffer& out, double pixelsPerEm) {
    out.Clear();
    auto* simple = dynamic_cast<GOSimpleFontResource*>(&font);
    if (!simple) return false;
    StandInFont& standIn = StandIn(font);
    if (!standIn.program) return false;
    Program& program = *standIn.program;
    const std::string name = simple->GetGlyphName(code);
    if (name.empty()) return false;
    const uint32_t glyph = program.GlyphOfName(name);
    if (!glyph) return false;
    program.Outline(glyph, out, pixelsPerEm);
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
    const auto draw = [&](const std::shared_ptr<Program>& program, uint32_t glyph) {
        if (!program || glyph == 0 || glyph >= static_cast<uint32_t>(program->Font().GetGlyphCount())) return false;
        program->Outline(glyph, out, pixelsPerEm);
        Used(standIn, *program);
        return true;
    };
    // The glyph of a character in `program` (0 for none).
    const auto glyphOf = [](const std::shared_ptr<Program>& program, uint32_t character) {
        return program ? program->Font().GlyphByUnicode(character) : 0;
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
        return draw(standIn.collection, glyphOf(standIn.collection, GprFirstCharacter(text)));
    }
    if (encoding.GetText(value, text)) {
        const uint32_t character = GprFirstCharacter(text);
        if (character == 0) return false;
        return draw(standIn.program, glyphOf(standIn.program, character)) ||
               draw(standIn.collection, glyphOf(standIn.collection, character));
    }
    // CIDs that tell nothing are taken as glyphs of the collection font.
    return draw(standIn.collection, cid);
}
