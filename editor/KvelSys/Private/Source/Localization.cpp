/*
 * Decides which languages the program prefers and which it has resources for, and passes requests
 * for localized strings and files on to one shared service object. Preferences come from an
 * explicitly chosen language and from environment variables, whose locale names are reduced to a
 * small set of language codes with English as the fallback. Available languages come from the
 * names of the .lproj folders among the resources. Both lists are built on first use and then stay
 * fixed, so a language must be chosen before the preferred list is first asked for.
 */
#include "Localization.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "FileEnumeration.h"
#include "LocalizationImpWin.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"

namespace KvelSys {
namespace Localization {

namespace {

// One language: the code that the lookups return and the English name that a resource folder may
// carry. Some codes are older forms: Hebrew, Indonesian and Yiddish stand under "iw", "in" and
// "ji", so a lookup of "he", "id" or "yi" finds nothing.
struct LanguageRow {
    const char* code;
    const char* name;
};

// The rows keep their order: lookups take the first row that answers.
const LanguageRow kLanguages[] = {
    {"aa", "Afar"},         {"ab", "Abkhazian"},    {"af", "Afrikaans"},      {"am", "Amharic"},
    {"ar", "Arabic"},       {"as", "Assamese"},     {"ay", "Aymara"},         {"az", "Azerbaijani"},
    {"ba", "Bashkir"},      {"be", "Byelorussian"}, {"bg", "Bulgarian"},      {"bh", "Bihari"},
    {"bi", "Bislama"},      {"bn", "Bengali"},      {"bo", "Tibetan"},        {"br", "Breton"},
    {"ca", "Catalan"},      {"co", "Corsican"},     {"cs", "Czech"},          {"cy", "Welsh"},
    {"da", "Danish"},       {"de", "German"},       {"dz", "Bhutani"},        {"el", "Greek"},
    {"en", "English"},      {"eo", "Esperanto"},    {"es", "Spanish"},        {"et", "Estonian"},
    {"eu", "Basque"},       {"fa", "Persian"},      {"fi", "Finnish"},        {"fj", "Fiji"},
    {"fo", "Faeroese"},     {"fr", "French"},       {"fy", "Frisian"},        {"ga", "Irish"},
    {"gd", "Gaelic"},       {"gl", "Galician"},     {"gn", "Guarani"},        {"gu", "Gujarati"},
    {"ha", "Hausa"},        {"hi", "Hindi"},        {"hr", "Croatian"},       {"hu", "Hungarian"},
    {"hy", "Armenian"},     {"ia", "Interlingua"},  {"ie", "Interlingue"},    {"ik", "Inupiak"},
    {"in", "Indonesian"},   {"is", "Icelandic"},    {"it", "Italian"},        {"iw", "Hebrew"},
    {"ja", "Japanese"},     {"ji", "Yiddish"},      {"jw", "Javanese"},       {"ka", "Georgian"},
    {"kk", "Kazakh"},       {"kl", "Greenlandic"},  {"km", "Cambodian"},      {"kn", "Kannada"},
    {"ko", "Korean"},       {"ks", "Kashmiri"},     {"ku", "Kurdish"},        {"ky", "Kirghiz"},
    {"la", "Latin"},        {"ln", "Lingala"},      {"lo", "Laothian"},       {"lt", "Lithuanian"},
    {"lv", "Latvian"},      {"mg", "Malagasy"},     {"mi", "Maori"},          {"mk", "Macedonian"},
    {"ml", "Malayalam"},    {"mn", "Mongolian"},    {"mo", "Moldavian"},      {"mr", "Marathi"},
    {"ms", "Malay"},        {"mt", "Maltese"},      {"my", "Burmese"},        {"na", "Nauru"},
    {"ne", "Nepali"},       {"nl", "Dutch"},        {"no", "Norwegian"},      {"oc", "Occitan"},
    {"om", "Oromo"},        {"or", "Oriya"},        {"pa", "Punjabi"},        {"pl", "Polish"},
    {"ps", "Pashto"},       {"pt", "Portuguese"},   {"qu", "Quechua"},        {"rm", "Rhaeto-Romance"},
    {"rn", "Kirundi"},      {"ro", "Romanian"},     {"ru", "Russian"},        {"rw", "Kinyarwanda"},
    {"sa", "Sanskrit"},     {"sd", "Sindhi"},       {"sg", "Sangro"},         {"sh", "Serbo-Croatian"},
    {"si", "Singhalese"},   {"sk", "Slovak"},       {"sl", "Slovenian"},      {"sm", "Samoan"},
    {"sn", "Shona"},        {"so", "Somali"},       {"sq", "Albanian"},       {"sr", "Serbian"},
    {"ss", "Siswati"},      {"st", "Sesotho"},      {"su", "Sudanese"},       {"sv", "Swedish"},
    {"sw", "Swahili"},      {"ta", "Tamil"},        {"te", "Tegulu"},         {"tg", "Tajik"},
    {"th", "Thai"},         {"ti", "Tigrinya"},     {"tk", "Turkmen"},        {"tl", "Tagalog"},
    {"tn", "Setswana"},     {"to", "Tonga"},        {"tr", "Turkish"},        {"ts", "Tsonga"},
    {"tt", "Tatar"},        {"tw", "Twi"},          {"uk", "Ukrainian"},      {"ur", "Urdu"},
    {"uz", "Uzbek"},        {"vi", "Vietnamese"},   {"vo", "Volapuk"},        {"wo", "Wolof"},
    {"xh", "Xhosa"},        {"yo", "Yoruba"},       {"zh", "Chinese"},        {"zu", "Zulu"},
    {"zh-Hans", "Simplified Chinese"},              {"zh-Hant", "Traditional Chinese"},
};

// An unset variable and an empty one look the same to the callers, which then move on to the next
// source.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The first non-empty entry of a colon-separated list.
std::string FirstOfList(const std::string& list) {
    // Empty entries are skipped: "::de:fr" gives "de". A missing colon is turned into the end of
    // the text, so the last entry needs no colon after it, and the step past that end stops the
    // loop.
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start) return list.substr(start, colon - start);
        start = colon + 1;
    }
    return std::string();
}

std::string FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string value = Variable(name);
        if (!value.empty()) return value;
    }
    return std::string();
}

// Holds the language given to SetPreferredLanguage, empty until then. It is created on first use,
// so it can also be reached while other static objects are being built.
std::string& ChosenLanguage() {
    static std::string chosen;
    return chosen;
}

// One service for the whole process, created by the first request; the string, file and reload
// calls all reach this same object.
LocalizationImp& Service() {
    static LocalizationImpWin service;
    return service;
}

}  // namespace

LocalizationImp::~LocalizationImp() = default;

// Folds only A to Z and does not depend on the C locale; other bytes, such as those of UTF-8
// letters, must match exactly.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

// The match is exact, case included: "de" gives "German", "DE" gives an empty text.
std::string LanguageNameFromCode(const std::string& code) {
    for (const LanguageRow& row : kLanguages) {
        if (code == row.code) return row.name;
    }
    return std::string();
}

std::string LanguageCodeFromName(const std::string& name) {
    for (const LanguageRow& row : kLanguages) {
        if (name == row.name) return row.code;
    }
    return std::string();
}

// Takes a Windows language identifier: the low 10 bits are the primary language, the bits above
// them the sublanguage. 0x0404 has primary 4 and sublanguage 1 and gives "zh-Hant"; 0x0804 has
// sublanguage 2 and gives "zh-Hans". For the other languages the sublanguage plays no part, and an
// unlisted primary gives "en".
std::string LanguageCodeFromLocale(uint32_t locale) {
    switch (locale & 0x3FF) {
        case 4:
            return (locale >> 10) == 1 ? "zh-Hant" : "zh-Hans";
        case 7:
            return "de";
        case 10:
            return "es";
        case 12:
            return "fr";
        case 16:
            return "it";
        case 19:
            return "nl";
        default:
            return "en";
    }
}

// Maps a locale name to the same codes as the numeric overload by building an identifier for it.
// "de_AT.UTF-8" is cut to "de_AT", split into "de" and "AT", and becomes primary 7, hence "de".
// The result is never empty: an empty name, "C" or an unlisted language such as "pt_BR" gives
// "en".
std::string LanguageCodeFromLocale(const std::string& localeName) {
    // language[_territory][.codeset][@modifier]
    const std::size_t end = localeName.find_first_of(".@");
    const std::string base = localeName.substr(0, end);
    const std::size_t underscore = base.find_first_of("_-");
    const std::string language = base.substr(0, underscore);
    const std::string territory = underscore == std::string::npos ? std::string() : base.substr(underscore + 1);
    if (EqualsIgnoringAsciiCase(language, "zh")) {
        // Taiwan's sublanguage is the traditional one; Hong Kong's, like
        // the others, is not.
        return LanguageCodeFromLocale(EqualsIgnoringAsciiCase(territory, "TW") ? 4u | (1u << 10) : 4u | (2u << 10));
    }
    // Must keep in step with the switch in the numeric overload: a primary language missing there
    // would come out as "en".
    static const struct {
        const char* language;
        uint32_t primary;
    } kPrimaries[] = {{"de", 7}, {"es", 10}, {"fr", 12}, {"it", 16}, {"nl", 19}};
    for (const auto& entry : kPrimaries) {
        if (EqualsIgnoringAsciiCase(language, entry.language)) return LanguageCodeFromLocale(entry.primary);
    }
    return "en";
}

// LANGUAGE may hold a list in order of preference, of which only the first entry counts here:
// "fr:de" gives "fr". The usual locale variables are asked only when it has no entry.
std::string GetThreadLanguage() {
    std::string name = FirstOfList(Variable("LANGUAGE"));
    if (name.empty()) name = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    return LanguageCodeFromLocale(name);
}

// Passes over LANGUAGE, so it can differ from the thread's language.
std::string GetUserLanguage() { return LanguageCodeFromLocale(FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"})); }

std::string GetSystemLanguage() { return LanguageCodeFromLocale(Variable("LANG")); }

// Earlier sources rank higher and repeats are dropped. With no choice made, LANGUAGE=fr:de,
// LANG=de_DE and the other variables unset, the thread gives "fr" and the user and system both
// give "de", so the list is "fr", "de". The chosen code is taken as it is, without a look at the
// table. The list always has an entry, since the three environment lookups never return an empty
// code.
std::vector<std::string> BuildPreferredLanguages(const std::string& chosen) {
    std::vector<std::string> languages;
    const auto add = [&languages](const std::string& code) {
        if (!code.empty() && std::find(languages.begin(), languages.end(), code) == languages.end()) {
            languages.push_back(code);
        }
    };
    add(chosen);
    add(GetThreadLanguage());
    add(GetUserLanguage());
    add(GetSystemLanguage());
    return languages;
}

std::vector<std::string> ScanAvailableLanguages(const FileSpec& resources) {
    std::vector<std::string> languages;
    FileEnumeration walk(resources);
    for (bool more = walk.First(); more; more = walk.Next()) {
        FileSpec item = walk.GetCurrent();
        if (!item.IsFolder()) continue;
        uni16string name;
        item.GetFolderName(name);
        const std::string text = Uni16ToAnsi(name);
        // The suffix is matched with its case, and the text before its first occurrence is the
        // language.
        const std::size_t suffix = text.find(".lproj");
        if (suffix == std::string::npos) continue;
        const std::string stem = text.substr(0, suffix);
        const LanguageRow* match = nullptr;
        // Names are tried over the whole table before codes, so "German.lproj" and "de.lproj" both
        // lead to "de". A folder whose stem is neither, such as "Base.lproj", is left out.
        for (const LanguageRow& row : kLanguages) {
            if (EqualsIgnoringAsciiCase(stem, row.name)) {
                match = &row;
                break;
            }
        }
        for (const LanguageRow& row : kLanguages) {
            // Ends the search both when the first loop found a row and on the round after this
            // loop finds one.
            if (match) break;
            if (EqualsIgnoringAsciiCase(stem, row.code)) match = &row;
        }
        if (match) languages.push_back(match->code);
    }
    // Callers can rely on at least one language, even when the resource folder is empty or has no
    // language folders.
    if (languages.empty()) languages.push_back("en");
    return languages;
}

uni16string GetLocalizedString(const std::string& key, const std::string& table, const std::string& language) {
    uni16string result;
    Service().GetLocalizedString(result, key, table, language);
    return result;
}

// Builds the key from the two codes, the second one first. Each code is spelled as four characters
// from its highest byte down: 0x41424344 as code1 and 0x45464748 as code2 with the text "Open"
// give "EFGH/ABCD/Open".
uni16string GetLocalizedStringForCodes(uint32_t code1, uint32_t code2, const std::string& text,
                                       const std::string& table) {
    const auto spell = [](uint32_t code) {
        std::string characters;
        // Always four characters; a zero byte stays in the key as a null character.
        for (int shift = 24; shift >= 0; shift -= 8) characters.push_back(static_cast<char>((code >> shift) & 0xFF));
        return characters;
    };
    return GetLocalizedString(spell(code2) + "/" + spell(code1) + "/" + text, table, std::string());
}

FileSpec GetLocalizedFile(const std::string& fileName, const std::string& language) {
    FileSpec result;
    Service().GetLocalizedFile(result, fileName, language);
    return result;
}

void ReloadPreferredLanguage() { Service().ReloadPreferredLanguage(); }

void SetPreferredLanguage(const std::string& language) {
    // Stored before the reload, so that a preferred list first built during the reload already
    // starts with this language.
    ChosenLanguage() = language;
    ReloadPreferredLanguage();
}

// Built by the first call and never again: a language chosen later, or a changed environment
// variable, does not alter it. The reference stays valid until the program ends.
const std::vector<std::string>& GetPreferredLanguages() {
    static const std::vector<std::string> languages = BuildPreferredLanguages(ChosenLanguage());
    return languages;
}

// The resource folder is scanned once, by the first caller; language folders added afterwards are
// not seen in this run.
const std::vector<std::string>& GetAvailableLanguages() {
    static const std::vector<std::string> languages = [] {
        FileSpec resources;
        ResourceLocations::FindFolder(resources, false);
        return ScanAvailableLanguages(resources);
    }();
    return languages;
}

// The code becomes part of the key, so "de" is looked up as "LANGUAGE_de" in the table of language
// names.
uni16string GetLocalizedLanguageName(const std::string& code) {
    return GetLocalizedString("LANGUAGE_" + code, "KvelSystemLanguages", std::string());
}

}  // namespace Localization
}  // namespace KvelSys
