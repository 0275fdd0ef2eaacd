#include "GFFontNames.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "GEncoding.h"
#include "GFFont.h"
#include "GMacRomanEncoding.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"

namespace {

bool GFNamesIsMultibyteUTF8(const GBuffer& bytes) {
    bool wide = false;
    const int32_t n = bytes.Length();
    for (int32_t i = 0; i < n;) {
        int32_t length = 0;
        if (GUTF8Encoding::DecodeSequence(bytes.Data() + i, n - i, length) < 0) return false;
        if (length > 1) wide = true;
        i += length;
    }
    return wide;
}

bool GFNamesConvertsExactly(const GString& text, const GEncoding* target) {
    GBuffer out;
    return text.ConvertTo(out, target) == kEncodingExact;
}

// No font names itself with more bytes; a longer name from a file is no
// font's and gets no other spellings.
constexpr size_t kGFNamesLongest = 255;

struct GFNamesStandard {
    const char* name;
    const char* equivalent;  // the installed font of the same metrics
};

const GFNamesStandard kGFNamesStandards[] = {
    {"Times-Roman", "NimbusRoman-Regular"},      {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-Italic", "NimbusRoman-Italic"},      {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Helvetica", "NimbusSans-Regular"},         {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "NimbusSans-Italic"},  {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Courier", "NimbusMonoPS-Regular"},         {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"},  {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"Symbol", "StandardSymbolsPS"},             {"ZapfDingbats", "D050000L"},
};

// The families that files name in place of a standard family, and the
// standard names of its four styles (plain, bold, italic, bold italic);
// Symbol and ZapfDingbats have one style.
struct GFNamesFamily {
    const char* families[5];
    const char* styles[4];
};

const GFNamesFamily kGFNamesFamilies[] = {
    {{"Helvetica", "Arial", "ArialMT", nullptr, nullptr},
     {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {{"Times", "TimesNewRoman", "TimesNewRomanPS", "TimesNewRomanPSMT", nullptr},
     {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {{"Courier", "CourierNew", "CourierNewPS", "CourierNewPSMT", nullptr},
     {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {{"Symbol", nullptr, nullptr, nullptr, nullptr}, {"Symbol", nullptr, nullptr, nullptr}},
    {{"ZapfDingbats", nullptr, nullptr, nullptr, nullptr}, {"ZapfDingbats", nullptr, nullptr, nullptr}},
};

// Style words that a name may run on to its family without a separator,
// longest first so that "BoldItalic" is not read as "Italic".
const char* const kGFNamesRunOnStyles[] = {"BoldItalic", "BoldOblique", "Bold", "Italic", "Oblique"};
// Words of a plain style.
const char* const kGFNamesPlainStyles[] = {"Regular", "Roman", "Normal", "Book"};

bool GFNamesEndsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool GFNamesContains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The style of a name, read from its style words: bold, italic (italic or
// oblique), and whether every word of it is known (only then may the name
// stand for a standard font).
struct GFNamesStyle {
    bool bold = false;
    bool italic = false;
    bool condensed = false;
    bool known = true;
};

GFNamesStyle GFNamesReadStyle(const std::string& style) {
    GFNamesStyle out;
    std::string rest = style;
    // A vendor's mark at the end ("BoldMT") is no style.
    if (GFNamesEndsWith(rest, "MT") || GFNamesEndsWith(rest, "PS")) rest.resize(rest.size() - 2);
    const auto take = [&rest](const char* word) {
        const size_t at = rest.find(word);
        if (at == std::string::npos) return false;
        rest.erase(at, std::strlen(word));
        return true;
    };
    out.bold = take("Bold");
    out.italic = take("Italic");
    out.italic = take("Oblique") || out.italic;
    out.condensed = GFNamesContains(rest, "Condensed") || GFNamesContains(rest, "Narrow");
    for (const char* plain : kGFNamesPlainStyles) take(plain);
    out.known = rest.empty() && !out.condensed;
    return out;
}

// A name cut into family and style: at its first comma, else its last
// hyphen, else before a style word it runs on with; the style is empty
// when the name has none.
void GFNamesSplit(const std::string& name, std::string& family, std::string& style) {
    family = name;
    style.clear();
    const size_t comma = name.find(',');
    const size_t hyphen = name.rfind('-');
    const size_t at = comma != std::string::npos ? comma : hyphen;
    if (at != std::string::npos && at > 0 && at + 1 < name.size()) {
        family = name.substr(0, at);
        style = name.substr(at + 1);
        return;
    }
    for (const char* word : kGFNamesRunOnStyles) {
        const size_t n = std::strlen(word);
        if (name.size() > n && GFNamesEndsWith(name, word)) {
            family = name.substr(0, name.size() - n);
            style = word;
            return;
        }
    }
}

// The standard font that a family and style stand for; empty when none.
std::string GFNamesStandardFor(const std::string& family, const GFNamesStyle& style) {
    if (!style.known) return std::string();
    for (const GFNamesFamily& row : kGFNamesFamilies) {
        for (const char* each : row.families) {
            if (!each || family != each) continue;
            const char* name = row.styles[(style.bold ? 1 : 0) + (style.italic ? 2 : 0)];
            return name ? name : std::string();
        }
    }
    return std::string();
}

class GFNamesList {
public:
    explicit GFNamesList(const std::string& name) : fName(name) {}
    void Add(const std::string& other) {
        if (other.empty() || other == fName || other.size() > kGFNamesLongest) return;
        if (std::find(fNames.begin(), fNames.end(), other) == fNames.end()) fNames.push_back(other);
    }
    std::vector<std::string>& Names() { return fNames; }

private:
    const std::string& fName;
    std::vector<std::string> fNames;
};

std::string GFNamesReplace(std::string text, const char* from, const char* to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, std::strlen(from), to);
    return text;
}

// The configuration of the installed fonts, loaded once and again when it
// or its font folders change or the environment names another one.
class GFNamesFontConfig {
public:
    static GFNamesFontConfig& Instance() {
        static GFNamesFontConfig config;
        return config;
    }
    // Let go at exit: what fontconfig holds of a configuration is found only
    // through it, and a leak checker would count it as lost.
    ~GFNamesFontConfig() {
        if (fConfig) FcConfigDestroy(fConfig);
    }
    std::mutex& Lock() { return fLock; }
    // Under the lock; null when fontconfig cannot load one.
    FcConfig* Current(bool fresh = false) {
        const std::string key = EnvironmentKey();
        if (fConfig && (fresh || key != fKey || !FcConfigUptoDate(fConfig))) {
            FcConfigDestroy(fConfig);
            fConfig = nullptr;
        }
        if (!fConfig) {
            fConfig = FcInitLoadConfigAndFonts();
            fKey = key;
        }
        return fConfig;
    }

private:
    static std::string EnvironmentKey() {
        std::string key;
        for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
            const char* value = std::getenv(variable);
            key += value ? value : "";
            key.push_back('\0');
        }
        return key;
    }
    std::mutex fLock;
    FcConfig* fConfig = nullptr;
    std::string fKey;
};

// Whether two family names are one as the configuration compares them:
// blanks left out, ASCII letters in either case.
bool GFNamesSameFamily(const char* a, const std::string& b) {
    const auto fold = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != ' ') out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return out;
    };
    return fold(a) == fold(b);
}

// The families the configuration would try for a pattern of the family,
// in its order.
std::vector<std::string> GFNamesSubstitutedFamilies(FcConfig* config, const std::string& family) {
    std::vector<std::string> families;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return families;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8* each = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &each) == FcResultMatch; ++i)
        families.emplace_back(reinterpret_cast<const char*>(each));
    FcPatternDestroy(pattern);
    return families;
}

// How many of the families the configuration tries for the family come
// first with a strong or same binding (the family itself and its aliases).
size_t GFNamesStronglyBoundFamilies(FcConfig* config, const std::string& family) {
    size_t count = 0;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return count;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcValue value;
    FcValueBinding binding = FcValueBindingWeak;
    while (FcPatternGetWithBinding(pattern, FC_FAMILY, static_cast<int>(count), &value, &binding) == FcResultMatch &&
           binding != FcValueBindingWeak)
        ++count;
    FcPatternDestroy(pattern);
    return count;
}

}  // namespace

bool GFStartsWithSubsetTag(const uint8_t* bytes, size_t length) {
    if (!bytes || length <= 7 || bytes[6] != '+') return false;
    for (size_t i = 0; i < 6; ++i)
        if (bytes[i] < 'A' || bytes[i] > 'Z') return false;
    return true;
}

std::string GFStandardFontEquivalent(const std::string& standardName) {
    for (const GFNamesStandard& row : kGFNamesStandards)
        if (standardName == row.name) return row.equivalent;
    return std::string();
}

void GFWithFontConfig(const std::function<void(FcConfig*)>& use, bool fresh) {
    GFNamesFontConfig& holder = GFNamesFontConfig::Instance();
    std::lock_guard<std::mutex> guard(holder.Lock());
    use(holder.Current(fresh));
}

std::string GFMatchInstalledFont(const GFInstalledFontQuery& query) {
    // A family with a zero byte in it is cut there by fontconfig: no family
    // of an installed font.
    if (query.family.empty() || query.family.size() > kGFNamesLongest ||
        query.family.find('\0') != std::string::npos)
        return std::string();
    GFNamesFontConfig& holder = GFNamesFontConfig::Instance();
    std::lock_guard<std::mutex> guard(holder.Lock());
    FcConfig* config = holder.Current();
    if (!config) return std::string();
    // The defaults that any pattern gets end both lists; what comes before
    // them in the asked list is the family and its aliases.
    const std::vector<std::string> asked = GFNamesSubstitutedFamilies(config, query.family);
    const std::vector<std::string> fallback = GFNamesSubstitutedFamilies(config, "\x01");
    size_t own = asked.size();
    for (size_t k = fallback.size(); own > 1 && k > 1 && asked[own - 1] == fallback[k - 1]; --k) --own;
    // The configuration binds a family's metric-compatible aliases to it
    // strongly; what it adds weakly (the members of the generic family it
    // files the family under) stands for any font of that look, not for
    // this font: Georgia is not DejaVu Serif.
    const size_t strong = GFNamesStronglyBoundFamilies(config, query.family);
    if (strong >= 1 && strong < own) own = strong;

    std::string result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(query.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, query.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, query.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (query.condensed) FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &status)) {
        FcChar8* family = nullptr;
        FcChar8* postscript = nullptr;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        FcPatternGetInteger(match, FC_WIDTH, 0, &width);
        bool accepted = false;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            for (size_t i = 0; i < own && !accepted; ++i)
                accepted = GFNamesSameFamily(reinterpret_cast<const char*>(family), asked[i]);
        // A family without the style asked gives its nearest face, whose
        // glyphs are not the ones meant; so does one without a narrow face.
        accepted = accepted && (weight >= FC_WEIGHT_DEMIBOLD) == query.bold && (slant != FC_SLANT_ROMAN) == query.italic &&
                   (!query.condensed || width < FC_WIDTH_NORMAL);
        if (accepted && FcPatternGetString(match, FC_POSTSCRIPT_NAME, 0, &postscript) == FcResultMatch && postscript)
            result = reinterpret_cast<const char*>(postscript);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

std::string GFMatchInstalledCollectionFont(const std::string& ordering, bool serif) {
    static const std::pair<const char*, const char*> kLanguages[] = {
        {"Japan1", "ja"}, {"GB1", "zh-cn"}, {"CNS1", "zh-tw"}, {"Korea1", "ko"}};
    std::vector<std::string> languages;
    for (const auto& entry : kLanguages)
        if (ordering == entry.first) languages.push_back(entry.second);
    for (const auto& entry : kLanguages)
        if (ordering != entry.first) languages.push_back(entry.second);
    GFNamesFontConfig& holder = GFNamesFontConfig::Instance();
    std::lock_guard<std::mutex> guard(holder.Lock());
    FcConfig* config = holder.Current();
    if (!config) return std::string();
    std::string result;
    for (const std::string& language : languages) {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) break;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(serif ? "serif" : "sans-serif"));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        // The sorted list, not the best match: the best match of a language
        // no installed font covers is some other font.
        if (FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &status)) {
            for (int i = 0; i < sorted->nfont && result.empty(); ++i) {
                FcLangSet* covered = nullptr;
                FcChar8* postscript = nullptr;
                if (FcPatternGetLangSet(sorted->fonts[i], FC_LANG, 0, &covered) == FcResultMatch && covered &&
                    FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(language.c_str())) == FcLangEqual &&
                    FcPatternGetString(sorted->fonts[i], FC_POSTSCRIPT_NAME, 0, &postscript) == FcResultMatch &&
                    postscript)
                    result = reinterpret_cast<const char*>(postscript);
            }
            FcFontSetDestroy(sorted);
        }
        FcPatternDestroy(pattern);
        if (!result.empty()) break;
    }
    return result;
}

GString GFDecodeBaseFontName(const GBuffer& bytes) {
    if (GFNamesIsMultibyteUTF8(bytes)) return GString(bytes, GUTF8Encoding::Instance());
    return GString(bytes, GWinAnsiEncoding::Instance());
}

const std::vector<std::string>& GFStandardFontNames() {
    static const std::vector<std::string> names = {
        "Times-Roman",  "Times-Bold",     "Times-Italic",         "Times-BoldItalic", "Helvetica",
        "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Courier",   "Courier-Bold",
        "Courier-Oblique", "Courier-BoldOblique", "Symbol",           "ZapfDingbats"};
    return names;
}

bool GFIsStandardFontName(const std::string& name) {
    for (const auto& n : GFStandardFontNames()) {
        if (n == name) return true;
    }
    return false;
}

std::vector<std::string> GFAlternativeFontNames(const std::string& name) {
    if (name.empty() || name.size() > kGFNamesLongest) return {};
    GFNamesList list(name);
    // Each tag taken off shortens the name by seven bytes.
    size_t start = 0;
    while (GFStartsWithSubsetTag(reinterpret_cast<const uint8_t*>(name.data()) + start, name.size() - start))
        start += 7;
    const std::string base = name.substr(start);
    list.Add(base);

    std::string family, style;
    GFNamesSplit(base, family, style);
    const GFNamesStyle read = GFNamesReadStyle(style);
    if (!style.empty()) {
        const std::string hyphened = family + "-" + style;
        list.Add(hyphened);
        list.Add(GFNamesReplace(hyphened, "Oblique", "Italic"));
        list.Add(GFNamesReplace(hyphened, "Italic", "Oblique"));
        bool plain = false;
        for (const char* word : kGFNamesPlainStyles) plain = plain || style == word;
        if (plain) {
            list.Add(family);
            list.Add(family + "-Regular");
        }
    } else {
        list.Add(base + "-Regular");
    }

    std::string standard = GFIsStandardFontName(base) ? base : GFNamesStandardFor(family, read);
    list.Add(standard);
    list.Add(GFStandardFontEquivalent(standard));

    GFInstalledFontQuery query;
    query.family = family;
    query.bold = read.bold;
    query.italic = read.italic;
    query.condensed = read.condensed;
    list.Add(GFMatchInstalledFont(query));
    return std::move(list.Names());
}

bool GFIsCompositeFontNeeded(const GFFont& font, bool embedding, const GString& text, bool forced) {
    if (forced) return true;
    if (font.IsKindOf("FontTrueType")) {
        if (embedding) return true;
        return !GFNamesConvertsExactly(text, GWinAnsiEncoding::Instance()) &&
               !GFNamesConvertsExactly(text, GMacRomanEncoding::Instance());
    }
    if (font.IsKindOf("FontCFF")) {
        return GFFontCFF(font).IsCIDKeyed() || (embedding && font.GetGlyphCount() > 255);
    }
    return false;
}
