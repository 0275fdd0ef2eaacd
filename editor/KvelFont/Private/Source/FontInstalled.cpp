// The links of a font to the fonts installed on the machine: the installed
// font that matches it, the substitute that supplies its missing glyphs and
// whether its text may be edited.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "FontImpl.h"
#include "FontManager.h"
#include "GException.h"
#include "GFException.h"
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

// The fontconfig pattern of an equivalent's family and style: the table
// names the older URW fonts, which newer systems install under other
// PostScript names while keeping the old family names as aliases.
std::string FamilyPatternOf(const std::string& equivalent) {
    static const std::pair<const char*, const char*> kFamilies[] = {
        {"NimbusRomanNo9L", "Nimbus Roman No9 L"}, {"NimbusSansL", "Nimbus Sans L"},
        {"NimbusMonoL", "Nimbus Mono L"},          {"StandardSymbolsL", "Standard Symbols L"},
        {"ZapfDingbatsItcL", "Dingbats"},
    };
    for (const auto& family : kFamilies) {
        const std::string prefix(family.first);
        if (equivalent.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string style = equivalent.substr(prefix.size());
        std::string pattern(family.second);
        // fontconfig's parser takes "-" as the start of a size.
        for (char& c : pattern)
            if (c == '-') c = ' ';
        if (style.find("Medium") != std::string::npos || style.find("Bold") != std::string::npos)
            pattern += ":bold";
        if (style.find("Italic") != std::string::npos) pattern += ":italic";
        if (style.find("Oblique") != std::string::npos) pattern += ":oblique";
        if (style.find("Condensed") != std::string::npos) pattern += ":condensed";
        return pattern;
    }
    return std::string();
}

// The families fontconfig would try for the pattern, in its order.
std::vector<std::string> SubstitutedFamilies(FcConfig* config, const std::string& text) {
    std::vector<std::string> families;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (!pattern) return families;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        families.emplace_back(reinterpret_cast<const char*>(family));
    FcPatternDestroy(pattern);
    return families;
}

// The PostScript name of the installed font that fontconfig matches to the
// equivalent's family and style; empty when the match is not of that family
// or its aliases (fontconfig falls back to any font otherwise).
}  // namespace

std::string MatchStandardEquivalent(const std::string& equivalent) {
    const std::string text = FamilyPatternOf(equivalent);
    if (text.empty()) return std::string();
    // A configuration of its own, so that nothing of fontconfig's outlives
    // the look-up.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::string();
    const std::vector<std::string> asked = SubstitutedFamilies(config, text);
    const std::vector<std::string> fallback = SubstitutedFamilies(config, "\x01");
    // The defaults that any pattern gets end both lists; what comes before
    // them in the asked list is the family and its aliases.
    size_t own = asked.size();
    for (size_t k = fallback.size(); own > 1 && k > 1 && asked[own - 1] == fallback[k - 1]; --k) --own;
    const std::set<std::string> accepted(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(own));

    std::string result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (!pattern) {
        FcConfigDestroy(config);
        return result;
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &status)) {
        FcChar8* family = nullptr;
        FcChar8* postscript = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            accepted.count(reinterpret_cast<const char*>(family)) &&
            FcPatternGetString(match, FC_POSTSCRIPT_NAME, 0, &postscript) == FcResultMatch)
            result = reinterpret_cast<const char*>(postscript);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return result;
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
