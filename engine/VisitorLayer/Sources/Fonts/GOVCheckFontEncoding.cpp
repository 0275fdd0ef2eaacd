/*
 * Judges the encoding of TrueType fonts by two separate sets of rules, chosen by the descriptor's
 * symbolic flag. The dictionary's Encoding entry is judged with or without an embedded program,
 * whereas the cmap subtables and the glyphs named in Differences are looked at only when there is
 * one. IsPartTwo switches on the looser Differences and (3,0) rules, but also the cmap demand on
 * non-symbolic fonts.
 */
#include "GOVCheckFontEncoding.h"

#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GCharCode.h"
#include "GFFont.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GUnicodeEncoding.h"

namespace {

constexpr int32_t kGOVEncodingMessage = 4301064;
constexpr int32_t kGOVEncodingNotCheckableMessage = 4301065;

bool GOVIsMacOrWinAnsi(const std::string& name) { return name == "MacRomanEncoding" || name == "WinAnsiEncoding"; }

bool GOVHasCharMap(const std::vector<std::pair<uint16_t, uint16_t>>& maps, uint16_t platform, uint16_t encoding) {
    for (const auto& map : maps)
        if (map.first == platform && map.second == encoding) return true;
    return false;
}

// Whether the program has the glyph a Differences name asks for: by name,
// or by the name's character in its Unicode cmap.
bool GOVProgramHasGlyph(const GFFont& program, const std::string& name) {
    if (program.GlyphByName(name.c_str())) return true;
    GCharCode unicode;
    GUnicodeEncoding::Instance()->CodeOfGlyphName(GBuffer(name.c_str()), unicode);
    // Zero means missing on both sides: no character for the name, or glyph 0, .notdef, for the
    // character.
    return unicode.Value() != 0 && program.GlyphByUnicode(unicode.Value()) != 0;
}

// `program` null: the font has none, so the Differences names cannot be
// judged.
bool GOVNonSymbolicEncodingAllowed(const GADict& font, const GFFont* program, bool partTwo) {
    std::string name;
    if (gofont::GetName(font, "Encoding", name)) return GOVIsMacOrWinAnsi(name);
    GADict encoding;
    // Encoding is either a name or a dictionary; a non-symbolic font with neither is not allowed.
    if (!gofont::GetDictOf(font, "Encoding", encoding)) return false;
    if (!gofont::GetName(encoding, "BaseEncoding", name) || !GOVIsMacOrWinAnsi(name)) return false;
    GAArray differences;
    // An absent or empty Differences array changes no code, so the base encoding alone decides, at
    // every level.
    if (!gofont::GetArrayOf(encoding, "Differences", differences) || differences.GetCount() == 0) return true;
    if (!partTwo) return false;
    if (!program) return true;
    for (const std::string& glyph : GOVFontFacts::DifferenceNames(differences))
        if (!GOVProgramHasGlyph(*program, glyph)) return false;
    return true;
}

}  // namespace

GOVCheckFontEncoding::GOVCheckFontEncoding(int32_t level)
    : GOVPDFALevelCheck(kIdentity, kGOVEncodingMessage, kGOVEncodingNotCheckableMessage, level) {}

void GOVCheckFontEncoding::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontEncoding(1)); }

GOVisitorBase* GOVCheckFontEncoding::Clone() const { return new GOVCheckFontEncoding(*this); }

int32_t GOVCheckFontEncoding::Judge(GOFontResource* font, GOTextBase*) {
    if (!font || font->GetFontType() != GOFontResource::kTrueType) return kPass;
    // Without a program only the dictionary can be judged.
    GAStream file;
    const bool embedded = font->GetFontFileStream(file);
    const GFFont& program = font->GetFont();
    // This has to come before the cmap rules, which would otherwise judge a program that could not
    // be read.
    if (embedded && program.IsEmpty()) return kNotCheckable;
    const GADict dict(font->GetObject());
    GADict descriptor;
    double flags = 0;
    if (gofont::GetDictOf(dict, "FontDescriptor", descriptor)) gofont::GetNumberOf(descriptor, "Flags", flags);
    // The value 4 is the Symbolic flag: Flags 36 (32 + 4) is symbolic, 32 is not. Without a
    // descriptor or Flags the value stays 0 and the font is judged as non-symbolic.
    const bool symbolic = (static_cast<int64_t>(flags) & 4) != 0;
    const bool partTwo = IsPartTwo();
    const std::vector<std::pair<uint16_t, uint16_t>> maps =
        embedded ? program.GetCharMaps() : std::vector<std::pair<uint16_t, uint16_t>>();
    if (symbolic) {
        if (dict.Has(GName("Encoding"))) return kHit;
        // A single subtable passes whatever its platform and encoding.
        if (!embedded || maps.size() == 1) return kPass;
        // Reached with no subtable or with several. (1,0) and (3,0) together pass from PDF/A-2 on
        // and hit before; an empty list hits at every level.
        return partTwo && GOVHasCharMap(maps, 3, 0) ? kPass : kHit;
    }
    if (!GOVNonSymbolicEncodingAllowed(dict, embedded ? &program : nullptr, partTwo)) return kHit;
    // Before PDF/A-2 the subtables of a non-symbolic font are not looked at.
    if (embedded && partTwo && !GOVHasCharMap(maps, 3, 1) && !GOVHasCharMap(maps, 1, 0)) return kHit;
    return kPass;
}
