/*
 * Answers questions about a font by reading its PDF dictionaries, and holds the helpers that font
 * visitors share for settings and names. Most font questions start from the font's own dictionary,
 * but those about the descriptor go through DescriptorHolder, which steps down to the descendant
 * of a composite font. Nothing is cached or written back to the font, so the functions can be
 * called in any order. Those that take a font resource accept null and answer it with false, zero
 * or an empty name.
 */
#include "GOVFontFacts.h"

#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GAStream.h"
#include "GAString.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOVDocumentSupport.h"
#include "GOVisitorBase.h"
#include "GOType0FontResource.h"
#include "GPDFEncodingTables.h"
#include "GStringTable.h"

namespace {

GADict FontDict(GOFontResource* font) { return GADict(font->GetObject()); }

// The dictionary that carries the descriptor: the descendant of a composite
// font, the font itself otherwise; false when a composite font has none.
bool DescriptorHolder(GOFontResource* font, GADict& out) {
    // For a composite font the result is that of GetDescendant, so callers must test it before
    // they read the dictionary.
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font)) return composite->GetDescendant(out);
    out = FontDict(font);
    return true;
}

bool Descriptor(GOFontResource* font, GADict& out) {
    GADict holder;
    return DescriptorHolder(font, holder) && gofont::GetDictOf(holder, "FontDescriptor", out);
}

// Six capitals A to Z and then a plus sign: "ABCDEF+Arial" passes, "ABCDE1+Arial" does not. A bare
// "ABCDEF+" of seven characters passes too.
bool IsSubsetTag(const std::string& name) {
    if (name.size() < 7 || name[6] != '+') return false;
    for (size_t i = 0; i < 6; ++i)
        if (name[i] < 'A' || name[i] > 'Z') return false;
    return true;
}

bool IsLatinEncodingName(const std::string& name) {
    return name == "WinAnsiEncoding" || name == "MacRomanEncoding" || name == "StandardEncoding";
}

bool IsStandardLatinGlyph(const std::string& glyph) {
    for (int32_t i = 0; i < gLatinEncodingRowCount; ++i) {
        const GLatinEncodingRow& row = gLatinEncodingRows[i];
        // The first row with the glyph's name decides. A nonzero code in one of the three
        // encodings is enough; a name found in no row is not standard.
        if (glyph == row.name) return row.standard != 0 || row.macRoman != 0 || row.winAnsi != 0;
    }
    return false;
}

// Encoding may be a name or a dictionary. A font with neither fails here, because its encoding is
// then known only to the font program.
bool HasLatinEncoding(const GADict& font) {
    std::string name;
    if (gofont::GetName(font, "Encoding", name)) return IsLatinEncodingName(name);
    GADict encoding;
    if (!gofont::GetDictOf(font, "Encoding", encoding)) return false;
    // A missing base is the standard encoding of a non-symbolic font.
    GAObject base;
    // The raw entry is fetched first to tell a missing base, which is accepted, from one that is
    // present but is no name or names another encoding, such as MacExpertEncoding, which is
    // refused.
    encoding.Get(base, GName("BaseEncoding"));
    if (base.IsValid() && !(gofont::GetName(encoding, "BaseEncoding", name) && IsLatinEncodingName(name)))
        return false;
    GAArray differences;
    if (!gofont::GetArrayOf(encoding, "Differences", differences)) return true;
    // One glyph outside the Latin tables is enough to refuse the font, whatever its base encoding
    // is.
    for (const std::string& glyph : GOVFontFacts::DifferenceNames(differences))
        if (!IsStandardLatinGlyph(glyph)) return false;
    return true;
}

}  // namespace

namespace GOVFontFacts {

GOFontResource* FontOf(GOTextBase* text) { return text ? text->GetFont() : nullptr; }

bool PaintsNothing(GOTextBase* text) {
    // A null text, or an object that is no GOText, fails the cast and so counts as painting.
    auto* shown = dynamic_cast<GOText*>(text);
    return shown && !shown->IsFilled() && !shown->IsStroked();
}

bool GetDescriptor(GOFontResource* font, GADict& out) { return font && Descriptor(font, out); }

bool IsEmbedded(GOFontResource* font) {
    if (!font) return false;
    // The glyphs of a Type 3 font are content streams inside the font itself, so there is no font
    // file to look for.
    if (font->GetFontType() == GOFontResource::kType3) return true;
    GAStream program;
    return font->GetFontFileStream(program);
}

bool IsOpenTypeEmbedded(GOFontResource* font) {
    GADict descriptor, program;
    std::string subtype;
    return font && Descriptor(font, descriptor) && gofont::GetDictOf(descriptor, "FontFile3", program) &&
           gofont::GetName(program, "Subtype", subtype) && subtype == "OpenType";
}

bool IsSubset(GOFontResource* font) { return font && HasSubsetTag(FontDict(font)); }

bool HasSubsetTag(const GADict& dict) {
    std::string name;
    return gofont::GetName(dict, "BaseFont", name) && IsSubsetTag(name);
}

bool IsStandard14(GOFontResource* font) {
    if (!font || font->GetFontType() == GOFontResource::kType3) return false;
    std::string name;
    if (!gofont::GetName(FontDict(font), "BaseFont", name)) return false;
    // The tag has to go before the lookup, so that "ABCDEF+Helvetica" is found as "Helvetica".
    GString stripped(name.c_str());
    GOFontResource::StripSubsetPrefix(stripped);
    return GOFontResource::IsStandardFontName(stripped);
}

int32_t GetTypeCode(GOFontResource* font) {
    if (!font) return 0;
    switch (font->GetFontType()) {
        case GOFontResource::kType1: return kCodeType1;
        case GOFontResource::kTrueType: return kCodeTrueType;
        case GOFontResource::kType3: return kCodeType3;
        case GOFontResource::kType0: return kCodeComposite;
        case GOFontResource::kMMType1: return kCodeMultipleMaster;
        default: return 0;
    }
}

// Codes 1 to 5 are compared with the font's own type, 6 and 7 with the Subtype of the descendant.
// A composite font over a CIDFontType2 is therefore of types 3 and 7, but not of 5 or 6. An
// unknown font has code 0 and matches nothing, not even a requested 0.
bool IsOfType(GOFontResource* font, int32_t code) {
    const int32_t own = GetTypeCode(font);
    if (code != kCodeCompositeType1 && code != kCodeCompositeTrueType) return own != 0 && own == code;
    GADict descendant;
    std::string subtype;
    if (own != kCodeComposite || !DescriptorHolder(font, descendant) || !gofont::GetName(descendant, "Subtype", subtype))
        return false;
    return subtype == (code == kCodeCompositeType1 ? "CIDFontType0" : "CIDFontType2");
}

// Each test is a reason to refuse; an entry that is missing counts as much as one with a wrong
// value.
bool CanBeEmulated(GOFontResource* font) {
    if (!font) return false;
    const int32_t type = font->GetFontType();
    if (type != GOFontResource::kType1 && type != GOFontResource::kTrueType) return false;
    GADict descriptor;
    if (!Descriptor(font, descriptor)) return false;
    double flags = 0;
    // Bit 3 marks a symbolic font, whose glyphs no substitute has.
    if (!gofont::GetNumberOf(descriptor, "Flags", flags) || (static_cast<int64_t>(flags) & 4) != 0) return false;
    GAArray box;
    if (!gofont::GetArrayOf(descriptor, "FontBBox", box) || box.GetCount() != 4) return false;
    double value = 0;
    // Only the presence of a number matters; the values are overwritten and never judged.
    for (const char* key : {"ItalicAngle", "Ascent", "Descent", "CapHeight", "StemV"})
        if (!gofont::GetNumberOf(descriptor, key, value)) return false;
    return HasLatinEncoding(FontDict(font));
}

// For [39 /quotesingle 96 /grave] the result is quotesingle and grave. Duplicates are kept, and
// items that are not names are passed over.
std::vector<std::string> DifferenceNames(const GAArray& differences) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < differences.GetCount(); ++i) {
        GAObject item;
        differences.Get(item, i);
        if (!item.IsValid() || item.GetType() != kGAName) continue;
        GBuffer bytes;
        GAName(item).GetString(bytes);
        // The length is given explicitly, so the name does not depend on a closing zero byte.
        names.emplace_back(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    return names;
}

std::string TextOf(const GADict& dict, const char* key) {
    GAObject value;
    dict.Get(value, GName(key));
    if (!value.IsValid() || value.GetType() != kGAString) return std::string();
    GBuffer bytes;
    GAString(value).GetBytes(bytes);
    // Built from pointer and length because a PDF text string may be UTF-16, where zero bytes are
    // part of the text.
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

GString ReportName(GOFontResource* font) {
    GString name;
    if (font) font->GetFontName(name, 1);
    return name;
}

void PublishSetting(GOVisitorBase& visitor, const char* name, int32_t value, bool isBoolean, bool replace) {
    // The published value carries its type: a boolean setting goes out as true for any nonzero
    // value, an integer setting as the number itself.
    const GValue published = isBoolean ? GValue(value != 0) : GValue(value);
    if (replace)
        visitor.ReplaceParameter(GBuffer(name), published);
    else
        visitor.SetParameter(GBuffer(name), published);
}

void ApplySetting(GOVisitorBase& visitor, const char* name, int32_t& value, bool isBoolean) {
    if (!isBoolean) {
        GOVDocumentSupport::ReadParameter(visitor, name, value);
        return;
    }
    // The boolean is read through a local of type bool, so that the overload for booleans is used.
    // Afterwards the setting is exactly 0 or 1, even if it held another nonzero value before.
    bool on = value != 0;
    GOVDocumentSupport::ReadParameter(visitor, name, on);
    value = on ? 1 : 0;
}

bool GetActionName(int32_t identity, GString& out) {
    static const struct {
        int32_t identity;
        int32_t name;
    } kNames[] = {
        {1180, 472700}, {1181, 472701}, {1182, 472702}, {1183, 472703}, {1184, 472704}, {1185, 472705},
        {1186, 472706}, {1187, 472707}, {1188, 472708}, {1128, 472709}, {1129, 472710}, {1130, 472711},
        {1131, 472712}, {1132, 472713}, {3304, 472714}, {3305, 472715}, {3126, 472716}, {3128, 472717},
        {3188, 472718}, {4603, 472719}, {4752, 472720}, {4748, 472721}, {4507, 472722}, {4726, 472723},
        {4407, 472724}, {4324, 472725}, {3301, 472726}, {1121, 472727}, {1122, 472727}, {1147, 472727},
        {1034, 472730}, {1038, 472730}, {1036, 472731}, {1039, 472732}, {3196, 472733}, {1040, 472734},
        {4751, 472735}, {4508, 472736}, {4766, 472737}, {4700, 472738}, {1234, 472740}, {1235, 472741},
        {1237, 472742}, {1238, 472743}, {3302, 472744}, {4747, 472745}, {1233, 472746},
        {1236, 472747}, {4601, 472728}, {4602, 472729},
    };
    // Several identities may share one name: 1121, 1122 and 1147 all give 472727. The first
    // matching row wins, so an identity should be listed once.
    for (const auto& row : kNames)
        if (row.identity == identity) {
            GStringTable::GetString(row.name, out);
            return true;
        }
    return false;
}

}  // namespace GOVFontFacts
