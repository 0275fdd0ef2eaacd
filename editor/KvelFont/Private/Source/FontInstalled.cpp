// The links of a font to the fonts installed on the machine: the installed
// font that matches it, the substitute that supplies its missing glyphs and
// whether its text may be edited.
#include <algorithm>
#include <cctype>
#include <map>

#include "FontImpl.h"
#include "FontManager.h"
#include "GException.h"
#include "GFException.h"
#include "GFFontNames.h"
#include "GFFontSystem.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "TFontFamilies.h"

namespace KvelFont {

namespace {

const char* const kStyleWords[] = {"Roman", "Regular", "Normal"};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The style word the name ends with (never all of the name); none else.
const char* TrailingStyleWord(const std::string& name) {
    for (const char* word : kStyleWords) {
        const std::string w(word);
        if (name.size() > w.size() && EndsWith(name, w)) return word;
    }
    return nullptr;
}

bool StyleVariantOf(const std::string& base, int32_t index, std::string& out) {
    const char* word = TrailingStyleWord(base);
    const bool hyphen = base.find('-') != std::string::npos;
    if (index == 0) {
        if (word) {
            out = base.substr(0, base.size() - std::string(word).size());
            if (!out.empty() && out.back() == '-') out.pop_back();
            return true;
        }
        if (hyphen) return false;
        out = base + "-Regular";
        return true;
    }
    if (index == 1 && !word && !hyphen) {
        out = base + "-Normal";
        return true;
    }
    return false;
}

// Whether the engine's catalogue of installed font programs has one of the
// name (of any outline kind).
bool CatalogueHas(const std::string& name) {
    if (name.empty()) return false;
    GFFont program;
    try {
        return GFFontSystem::GetManager()->FindFont(name, "Font", true, program);
    } catch (const GException&) {
        return false;
    }
}

const std::map<std::string, std::string>& StandardFontTable() {
    static const std::map<std::string, std::string> table = {
        {"Times-Roman", "NimbusRomanNo9L-Regular"},
        {"Helvetica", "NimbusSansL-Regular"},
        {"Courier", "NimbusMonoL-Regular"},
        {"Symbol", "StandardSymbolsL"},
        {"Times-Bold", "NimbusRomanNo9L-Medium"},
        {"Helvetica-Bold", "NimbusSansL-Bold"},
        {"Courier-Bold", "NimbusMonoL-Bold"},
        {"ZapfDingbats", "ZapfDingbatsItcL"},
        {"Times-Italic", "NimbusRomanNo9L-RegularItalic"},
        {"Helvetica-Oblique", "NimbusSansL-RegularItalic"},
        {"Courier-Oblique", "NimbusMonoL-RegularOblique"},
        {"Times-BoldItalic", "NimbusRomanNo9L-MediumItalic"},
        {"Helvetica-BoldOblique", "NimbusSansL-BoldItalic"},
        {"Courier-BoldOblique", "NimbusMonoL-BoldOblique"},
        {"Helvetica-Narrow-Bold", "NimbusSansL-BoldCondensed"},
        {"Helvetica-Narrow-BoldOblique", "NimbusSansL-BoldCondensedItalic"},
        {"Helvetica-Narrow-Oblique", "NimbusSansL-RegularCondensedItalic"},
        {"Helvetica-Narrow", "NimbusSansL-RegularCondensed"},
    };
    return table;
}

// The family and style of an equivalent: the table names the older URW
// fonts, which newer systems install under other PostScript names while
// keeping the old family names as aliases. An empty family for a name of
// no such family.
GFInstalledFontQuery FamilyQueryOf(const std::string& equivalent) {
    static const std::pair<const char*, const char*> kFamilies[] = {
        {"NimbusRomanNo9L", "Nimbus Roman No9 L"}, {"NimbusSansL", "Nimbus Sans L"},
        {"NimbusMonoL", "Nimbus Mono L"},          {"StandardSymbolsL", "Standard Symbols L"},
        {"ZapfDingbatsItcL", "Dingbats"},
    };
    GFInstalledFontQuery query;
    for (const auto& family : kFamilies) {
        const std::string prefix(family.first);
        if (equivalent.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string style = equivalent.substr(prefix.size());
        query.family = family.second;
        query.bold = style.find("Medium") != std::string::npos || style.find("Bold") != std::string::npos;
        query.italic = style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos;
        query.condensed = style.find("Condensed") != std::string::npos;
        break;
    }
    return query;
}

}  // namespace

std::string MatchStandardEquivalent(const std::string& equivalent) {
    const GFInstalledFontQuery query = FamilyQueryOf(equivalent);
    return query.family.empty() ? std::string() : GFMatchInstalledFont(query);
}

namespace {

// The manager's font made from the installed font of an equivalent: under
// its own name when the catalogue has it, else under the name of the font
// that fontconfig matches to its family.
FontRef CreateFromEquivalent(FontManager& manager, const std::string& equivalent, Font::FontWritingMode mode) {
    if (FontRef font = manager.CreateFontFromSystem(equivalent, mode)) return font;
    if (CatalogueHas(equivalent)) return FontRef();
    const std::string matched = MatchStandardEquivalent(equivalent);
    return matched.empty() ? FontRef() : manager.CreateFontFromSystem(matched, mode);
}

}  // namespace

std::string Font::GetBaseName(GOFontResource* resource) {
    if (!resource) return std::string();
    GString text;
    try {
        GOFontResource::ReadFontName(GADict(resource->GetObject()), text, true);
    } catch (const GException&) {
        return std::string();
    }
    std::string name = text.ToStdString(GUTF8Encoding::Instance());
    if (auto* composite = dynamic_cast<GOType0FontResource*>(resource)) {
        // "Family-CMap" is the family's font.
        const std::string cmap = composite->GetCMapName();
        const size_t at = cmap.empty() ? std::string::npos : name.find(cmap);
        if (at != std::string::npos && at > 0) name.erase(name[at - 1] == '-' ? at - 1 : at);
    }
    return name;
}

bool Font::GetStyleVariant(GOFontResource* resource, int32_t index, std::string& out) {
    return StyleVariantOf(GetBaseName(resource), index, out);
}

const std::string& Font::GetInstalledFontName() {
    if (!fImpl->installedNameKnown) {
        fImpl->installedNameKnown = true;
        GOFontResource* resource = GetFontResource();
        const std::string base = GetBaseName(resource);
        fImpl->installedFontName = base;
        if (!CatalogueHas(base)) {
            std::string variant;
            for (int32_t index = 0; StyleVariantOf(base, index, variant); ++index)
                if (CatalogueHas(variant)) {
                    fImpl->installedFontName = variant;
                    break;
                }
        }
    }
    return fImpl->installedFontName;
}

const std::string* Font::GetStandardFontEquivalent(const std::string& name) {
    const auto& table = StandardFontTable();
    auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

boost::intrusive_ptr<Font> Font::FindSubstituteFont() {
    if (fImpl->substituteLookedUp) return fImpl->substituteFont;
    fImpl->substituteLookedUp = true;
    FontManager* manager = GetManager();
    if (!manager) return FontRef();
    const FontWritingMode mode = GetWritingMode();
    const std::string& installed = GetInstalledFontName();
    FontRef found = manager->CreateFontFromSystem(installed, mode);
    if (!found && GetFontType() == kFontType1 && !IsComposite()) {
        if (const std::string* equivalent = GetStandardFontEquivalent(installed)) {
            found = manager->FindFontByName(*equivalent, mode);
            if (!found) found = CreateFromEquivalent(*manager, *equivalent, mode);
            if (!found) found = manager->FindFontByName("Helvetica", mode);
            if (!found) found = manager->CreateFontFromSystem("Helvetica", mode);
        }
    }
    // A font never stands in for itself.
    if (found.get() == this) found.reset();
    fImpl->substituteFont = found;
    return found;
}

namespace {

// The permission that an embedded program gives: its embedding flags, then,
// for a program whose notice names the foundry that keeps the family lists,
// the lists.
int32_t PermissionOfProgram(const GFFont& program, const std::string& fontName) {
    const uint16_t flags = program.GetEmbeddingBits();
    int32_t permission = (flags & 8) ? 0 : flags == 0 ? 2 : 1;
    std::string notice = program.GetNotice();
    for (char& c : notice)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    if (notice.find("Adobe") != std::string::npos) {
        std::string family;
        if (!program.GetFamilyName(family)) family = fontName;
        const int32_t listed = ADT::ClassifyFamily(family);
        if (listed == 1) permission = 1;
        if (listed == 2) permission = 0;
    }
    return permission;
}

}  // namespace

int32_t Font::GetEditPermission() {
    if (fImpl->editPermissionKnown) return fImpl->editPermission;
    fImpl->editPermissionKnown = true;
    int32_t permission = 2;
    try {
        GOFontResource* resource = GetFontResource();
        const int32_t availability = resource ? resource->GetAvailability() : 0;
        if (availability == 0) {
            permission = FindSubstituteFont() ? 0 : 1;
        } else if (availability == 1 || availability == 2) {
            if (CatalogueHas(GetInstalledFontName())) {
                permission = 0;
            } else {
                std::unique_ptr<GFEncoding> encoding = resource->GetGlyphEncoding();
                const GFFont program = encoding ? encoding->GetFont() : resource->GetFont();
                permission = PermissionOfProgram(program, GetName());
            }
        } else {
            permission = 0;
        }
    } catch (const GException&) {
        permission = 2;
    }
    fImpl->editPermission = permission;
    return permission;
}

}  // namespace KvelFont
