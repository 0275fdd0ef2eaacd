#include "GOSimpleFontResource.h"

#include <cstring>

#include "GAArray.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GCharCode.h"
#include "GException.h"
#include "GFCMapCID.h"
#include "GFException.h"
#include "GMacExpertEncoding.h"
#include "GMacRomanEncoding.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GOStandardFontMetrics.h"
#include "GOVisitor.h"
#include "GStandardEncoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"

namespace {

const GEncoding* GOSimpleFontBaseEncoding(const std::string& name) {
    if (name == "WinAnsiEncoding") return GWinAnsiEncoding::Instance();
    if (name == "MacRomanEncoding") return GMacRomanEncoding::Instance();
    if (name == "MacExpertEncoding") return GMacExpertEncoding::Instance();
    if (name == "StandardEncoding") return GStandardEncoding::Instance();
    return nullptr;
}

// Appends a code point as UTF-16 units.
void GOSimpleFontAppendCharacter(uint32_t c, std::vector<uint16_t>& out) {
    if (c < 0x10000) {
        out.push_back(static_cast<uint16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
    }
}

}  // namespace

uint32_t GOSimpleFontResource::OneCharacter(const std::vector<uint16_t>& units) {
    if (units.size() == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) return units[0];
    if (units.size() == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
        return 0x10000 + ((static_cast<uint32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00u);
    return 0;
}

std::string GOSimpleFontResource::ProgramEncodingName() const {
    // Only a program the file holds speaks for the font's codes.
    GAStream file;
    if (!GetFontFileStream(file)) return "BuiltInEncoding";
    const GFFont& program = const_cast<GOSimpleFontResource*>(this)->GetFont();
    if (program.IsEmpty()) return "BuiltInEncoding";
    if (program.IsKindOf("FontTrueType")) {
        // Codes reach the glyphs through the symbolic table when there is
        // one; a program with only the Macintosh table reads them as Mac
        // Roman codes.
        const GFFontTrueType tables(program);
        if (!tables.HasCmapSubtable(3, 0) && tables.HasCmapSubtable(1, 0)) return "MacRomanEncoding";
        return "BuiltInEncoding";
    }
    return program.HasStandardEncoding() ? "StandardEncoding" : "BuiltInEncoding";
}

const GOTypeSet& GOSimpleFontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSimpleFontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOSimpleFontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitFontResource(this); });
}

std::string GOSimpleFontResource::GetStandardName() const {
    std::string name;
    if (!gofont::GetName(GADict(GetObject()), "BaseFont", name)) return std::string();
    GBuffer bytes(name.data(), static_cast<int32_t>(name.size()));
    StripSubsetPrefix(bytes);
    std::string stripped(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    return GOStandardFontMetrics::Get(stripped) ? stripped : std::string();
}

bool GOSimpleFontResource::ReadBuiltInEncoding(std::vector<std::string>& names) {
    // A program the file does not hold (a standard font's stand-in) is not
    // the font's: its encoding says nothing of the font's codes.
    GAStream file;
    if (!GetFontFileStream(file)) return false;
    const GFFont& program = GetFont();
    return !program.IsEmpty() && !program.IsKindOf("FontTrueType") && program.GetBuiltInEncoding(names);
}

void GOSimpleFontResource::BuildEncoding() {
    if (fEncodingBuilt) return;
    fNames.assign(256, std::string());
    fNamed.reset();
    GADict font(GetObject());
    std::string baseName;
    GADict encodingDict;
    bool hasDict = false;
    if (!gofont::GetName(font, "Encoding", baseName)) {
        hasDict = gofont::GetDictOf(font, "Encoding", encodingDict);
        if (hasDict) gofont::GetName(encodingDict, "BaseEncoding", baseName);
    }
    // The codes of a symbolic TrueType font whose program has a Macintosh
    // table and no symbolic one go through that table: they are named as
    // Mac Roman names them.
    if (baseName.empty() && IsSymbolic() && ProgramEncodingName() == "MacRomanEncoding")
        baseName = "MacRomanEncoding";
    const GEncoding* base = GOSimpleFontBaseEncoding(baseName);
    const GOStandardFontMetrics* standard = GOStandardFontMetrics::Get(GetStandardName());
    std::vector<std::string> builtIn;
    if (baseName.empty() && (!hasDict || IsSymbolic()) && ReadBuiltInEncoding(builtIn)) {
        // A font that names no encoding takes its program's own, and so do
        // the Differences of a symbolic font that names no base.
        fNames.swap(builtIn);
    } else if (!base && standard && standard->IsSymbolic()) {
        for (int32_t c = 0; c < 256; ++c) fNames[static_cast<size_t>(c)] = standard->NameOfCode(c);
    } else {
        if (!base) base = GStandardEncoding::Instance();
        for (int32_t c = 0; c < 256; ++c) {
            GBuffer name;
            if (base->GlyphNameOf(GCharCode(static_cast<uint8_t>(c)), name)) {
                fNames[static_cast<size_t>(c)].assign(reinterpret_cast<const char*>(name.Data()),
                                                      static_cast<size_t>(name.Length()));
            }
        }
    }
    for (size_t c = 0; c < 256; ++c) fNamed[c] = !fNames[c].empty();
    fDifferent.reset();
    GAArray differences;
    if (hasDict && gofont::GetArrayOf(encodingDict, "Differences", differences)) {
        int64_t code = -1;
        for (int32_t i = 0; i < differences.GetCount(); ++i) {
            GAObject item;
            differences.Get(item, i);
            if (item.GetType() == kGANumber) {
                code = GANumber(item).GetInt64();
            } else if (item.GetType() == kGAName && code >= 0) {
                if (code < 256) {
                    GBuffer bytes;
                    GAName(item).GetString(bytes);
                    fNames[static_cast<size_t>(code)].assign(reinterpret_cast<const char*>(bytes.Data()),
                                                             static_cast<size_t>(bytes.Length()));
                    // The empty name "/" is a name too: a Type 3 font may
                    // keep a glyph procedure under it.
                    fNamed[static_cast<size_t>(code)] = true;
                    fDifferent[static_cast<size_t>(code)] = true;
                }
                ++code;
            }
        }
    }
    fEncodingBuilt = true;
}

std::string GOSimpleFontResource::GetGlyphName(int32_t code) {
    BuildEncoding();
    return fNames[static_cast<size_t>(code & 0xFF)];
}

bool GOSimpleFontResource::HasGlyphName(int32_t code) {
    BuildEncoding();
    return fNamed[static_cast<size_t>(code & 0xFF)];
}

bool GOSimpleFontResource::GetUnicodeOfCode(int32_t code, std::vector<uint16_t>& out, int32_t sources) {
    out.clear();
    code &= 0xFF;
    const size_t slot = static_cast<size_t>(code);
    const bool all = (sources & kUnicodeFromAll) == kUnicodeFromAll;
    if (all && fUnicodeKnown[slot]) {
        out = fUnicodes[slot];
        return !out.empty();
    }
    if (sources & kUnicodeFromMap) {
        if (const GFCMapCID* map = GetToUnicodeMap()) {
            // Some producers write the maps of one-byte fonts for two-byte
            // codes.
            if (!map->GetUnicode(GFCMapCID::Code{static_cast<uint32_t>(code), 1}, out))
                map->GetUnicode(GFCMapCID::Code{static_cast<uint32_t>(code), 2}, out);
        }
    }
    if (out.empty() && (sources & kUnicodeFromProgram)) ProgramUnicodeOfCode(code, out);
    if (out.empty() && (sources & kUnicodeFromName)) {
        BuildEncoding();
        const std::string& name = fNames[slot];
        GBuffer units;
        if (!name.empty() && name != ".notdef" &&
            GUnicodeEncoding::Instance()->TextOfGlyphName(GBuffer(name.c_str()), units)) {
            for (int32_t i = 0; i + 1 < units.Length(); i += 2) {
                char16_t unit;
                std::memcpy(&unit, units.Data() + i, 2);
                out.push_back(static_cast<uint16_t>(unit));
            }
        }
    }
    if (all) {
        fUnicodes[slot] = out;
        fUnicodeKnown[slot] = true;
    }
    return !out.empty();
}

uint32_t GOSimpleFontResource::NameCharacterOfCode(int32_t code) {
    std::vector<uint16_t> units;
    return GetUnicodeOfCode(code, units, kUnicodeFromName) ? OneCharacter(units) : 0;
}

bool GOSimpleFontResource::ProgramUnicodeOfCode(int32_t code, std::vector<uint16_t>& out) {
    if (IsType3()) return false;
    try {
        const GFFont& font = GetFont();
        if (font.IsEmpty()) return false;
        const uint32_t glyph = GlyphOfCode(code);
        if (glyph == 0) return false;
        if (!fGlyphCharactersRead) {
            fGlyphCharactersRead = true;
            // By character: each glyph keeps the first that reaches it.
            for (const auto& pair : font.GetUnicodeCmap()) fGlyphCharacters.emplace(pair.second, pair.first);
        }
        const auto found = fGlyphCharacters.find(glyph);
        if (found == fGlyphCharacters.end()) return false;
        uint32_t character = found->second;
        // Of the characters that share a glyph (a space and a no-break
        // space), the one the glyph name names, when it reaches the glyph.
        const uint32_t named = NameCharacterOfCode(code);
        if (named != 0 && named != character && font.GlyphByUnicode(named) == glyph) character = named;
        GOSimpleFontAppendCharacter(character, out);
        return true;
    } catch (const GException&) {
        // A program that cannot be read says nothing of the code.
        out.clear();
        return false;
    }
}

const GEncoding* GOSimpleFontResource::GetTextEncoding() {
    if (!fTextEncoding) {
        BuildEncoding();
        GSimpleEncoding* encoding = new GSimpleEncoding(GBuffer("FontEncoding"));
        fTextEncoding = encoding;
        std::vector<uint16_t> units;
        // Text converts to the first code of a character: the codes the map
        // or the names give characters come first, so that a code the
        // program alone reaches (a tab on the space glyph) does not take a
        // character from the code that names it.
        const int32_t stated = kUnicodeFromMap | kUnicodeFromName;
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t code = 0; code < 256; ++code) {
                if (GetUnicodeOfCode(code, units, stated) != (pass == 0)) continue;
                const std::string& name = fNames[static_cast<size_t>(code)];
                const GBuffer glyphName(name == ".notdef" ? "" : name.c_str());
                if (!GetUnicodeOfCode(code, units)) {
                    if (!glyphName.IsEmpty()) encoding->SetEntry(code, glyphName);
                } else if (units.size() == 1) {
                    encoding->SetEntry(code, glyphName, units[0]);
                } else {
                    GBuffer text;
                    for (uint16_t unit : units) text.AppendUnit(static_cast<char16_t>(unit));
                    encoding->SetEntryText(code, glyphName, text);
                }
            }
        }
    }
    return fTextEncoding.Get();
}

void GOSimpleFontResource::ReleaseFontData() {
    fGlyphKnown.reset();
    fWidthKnown.reset();
    // The dictionary may have changed: its encoding is read again.
    fEncodingBuilt = false;
    fNames.clear();
    // Reading a code's characters may load the program and so let another
    // font go: an encoding a caller still holds stays alive until the next
    // release.
    if (fTextEncoding) fRetiredTextEncoding = fTextEncoding;
    fTextEncoding = GSharedObject<GSimpleEncoding>();
    fUnicodeKnown.reset();
    for (std::vector<uint16_t>& units : fUnicodes) units.clear();
    fGlyphCharacters.clear();
    fGlyphCharactersRead = false;
    GOFontResource::ReleaseFontData();
}

double GOSimpleFontResource::GetWidth(int32_t code) {
    code &= 0xFF;
    const size_t slot = static_cast<size_t>(code);
    if (!fWidthKnown[slot]) {
        fWidths[slot] = ReadWidth(code);
        fWidthKnown[slot] = true;
    }
    return fWidths[slot];
}

double GOSimpleFontResource::ReadWidth(int32_t code) {
    GADict font(GetObject());
    GAArray widths;
    double first = 0;
    if (gofont::GetArrayOf(font, "Widths", widths)) {
        gofont::GetNumberOf(font, "FirstChar", first);
        int64_t index = code - static_cast<int64_t>(first);
        if (index >= 0 && index < widths.GetCount()) {
            GAObject w;
            widths.Get(w, static_cast<int32_t>(index));
            if (w.GetType() == kGANumber) return GANumber(w).GetValue();
        }
    } else if (const GOStandardFontMetrics* standard = GOStandardFontMetrics::Get(GetStandardName())) {
        double w = 0;
        std::string name = GetGlyphName(code);
        if (!name.empty() && standard->WidthOfName(name, w)) return w;
        if (name.empty() && standard->WidthOfCode(code, w)) return w;
    }
    GADict descriptor;
    double missing = 0;
    if (gofont::GetDictOf(font, "FontDescriptor", descriptor)) gofont::GetNumberOf(descriptor, "MissingWidth", missing);
    return missing;
}

void GOSimpleFontResource::LoadFont(GFFont& out) {
    GAStream file;
    if (GetFontFileStream(file)) {
        GOFontResource::LoadFont(out);
        return;
    }
    if (const GOStandardFontMetrics* standard = GOStandardFontMetrics::Get(GetStandardName())) {
        out = GFFont::FromPath(standard->ProgramPath());
    }
}

uint32_t GOSimpleFontResource::GlyphOfCode(int32_t code) {
    // Codes outside a byte keep their own lookup: the program's cmap may
    // answer for them.
    if (code < 0 || code > 0xFF) return FindGlyphOfCode(code);
    const size_t slot = static_cast<size_t>(code);
    if (!fGlyphKnown[slot]) {
        fGlyphs[slot] = FindGlyphOfCode(code);
        fGlyphKnown[slot] = true;
    }
    return fGlyphs[slot];
}

uint32_t GOSimpleFontResource::FindGlyphOfCode(int32_t code) {
    const GFFont& font = GetFont();
    if (font.IsEmpty()) return 0;
    std::string name = GetGlyphName(code);
    uint32_t glyph = 0;
    if (font.IsKindOf("FontTrueType")) {
        const bool nonsymbolic = GoesByNames();
        if (nonsymbolic && !name.empty() && fDifferent[static_cast<size_t>(code & 0xFF)]) {
            // A name that Differences gives a code of a non-symbolic font is
            // the program's own glyph name where its post table has one,
            // else the character the name stands for in its Unicode cmap.
            glyph = font.GlyphByName(name.c_str());
            if (!glyph) {
                if (uint32_t unit = NameCharacterOfCode(code)) glyph = font.GlyphByUnicode(unit);
            }
            if (glyph) return glyph;
        }
        // TrueType programs of simple fonts are reached through their cmap:
        // symbolic ones by code, the others by the Unicode of the glyph name.
        if ((code & 0xFF) >= 0x80 && !name.empty() && nonsymbolic) {
            // Above ASCII the codes of a Macintosh table are Mac Roman codes,
            // not the encoding's: a non-symbolic font goes by the glyph name
            // alone there, or it would answer another glyph for a glyph it
            // lacks.
            if (uint32_t unit = NameCharacterOfCode(code)) glyph = font.GlyphByUnicode(unit);
            if (!glyph) {
                GCharCode mac;
                GMacRomanEncoding::Instance()->CodeOfGlyphName(GBuffer(name.c_str()), mac);
                if (!mac.IsEmpty()) glyph = font.GlyphByCode(mac.Value());
            }
            if (!glyph) glyph = font.GlyphByName(name.c_str());
        } else {
            glyph = font.GlyphByCode(static_cast<uint32_t>(code & 0xFF));
            if (!glyph && !name.empty()) {
                if (uint32_t unit = NameCharacterOfCode(code)) glyph = font.GlyphByUnicode(unit);
            }
            if (!glyph && !name.empty()) glyph = font.GlyphByName(name.c_str());
        }
        if (!glyph && nonsymbolic) {
            // Last, the character the ToUnicode map gives the code.
            std::vector<uint16_t> units;
            if (GetUnicodeOfCode(code, units, kUnicodeFromMap))
                if (uint32_t unit = OneCharacter(units)) glyph = font.GlyphByUnicode(unit);
        }
        return glyph;
    }
    if (!name.empty()) glyph = font.GlyphByName(name.c_str());
    if (!glyph) glyph = font.GlyphByCode(static_cast<uint32_t>(code & 0xFF));
    return glyph;
}

bool GOSimpleFontResource::IsGlyphMissing(int32_t code) { return GlyphOfCode(code) == 0; }

bool GOSimpleFontResource::GoesByNames() const {
    if (IsNonsymbolic()) return true;
    if (IsSymbolic()) return false;
    // Without Flags, a font that names one of the Latin encodings is read
    // as a non-symbolic one.
    std::string name;
    return gofont::GetName(GADict(GetObject()), "Encoding", name) &&
           (name == "WinAnsiEncoding" || name == "MacRomanEncoding");
}

bool GOSimpleFontResource::IsSymbolic() const {
    GADict descriptor;
    double flags = 0;
    return gofont::GetDictOf(GADict(GetObject()), "FontDescriptor", descriptor) &&
           gofont::GetNumberOf(descriptor, "Flags", flags) && (static_cast<int64_t>(flags) & 4) != 0;
}

bool GOSimpleFontResource::IsNonsymbolic() const {
    GADict descriptor;
    double flags = 0;
    return gofont::GetDictOf(GADict(GetObject()), "FontDescriptor", descriptor) &&
           gofont::GetNumberOf(descriptor, "Flags", flags) && (static_cast<int64_t>(flags) & 4) == 0;
}

bool GOSimpleFontResource::HasMissingGlyphs(const GBuffer& bytes) {
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        if (IsGlyphMissing(bytes[i])) return true;
    }
    return false;
}

bool GOSimpleFontResource::GetGlyphBox(int32_t code, double box[4]) {
    uint32_t glyph = GlyphOfCode(code);
    if (!glyph) return false;
    GFGlyphMetrics(GetFont()).GetBox(glyph, box);
    return true;
}

bool GOSimpleFontResource::GetGlyphOutline(int32_t code, std::vector<GFPathOp>& out, double pixelsPerEm) {
    out.clear();
    uint32_t glyph = GlyphOfCode(code);
    return glyph != 0 && GetFont().GetOutline(glyph, out, pixelsPerEm);
}

std::string GOSimpleFontResource::GetEncodingName() const {
    const GADict font(GetObject());
    std::string name;
    if (gofont::GetName(font, "Encoding", name)) return name;
    GADict encoding;
    if (!gofont::GetDictOf(font, "Encoding", encoding))
        return IsSymbolic() ? ProgramEncodingName() : "BuiltInEncoding";
    if (gofont::GetName(encoding, "BaseEncoding", name)) return name;
    return IsSymbolic() ? ProgramEncodingName() : "StandardEncoding";
}
