#pragma once
// The process-wide localisation service: texts looked up by key in the
// ".strings" tables of the user's preferred languages, then English; files
// in one copy per language; and the languages the installation provides.
//
// Languages are codes ("en", "de", "zh-Hans") or, where a folder or a caller
// names them so, English names ("English"). The preferred languages come
// from SetPreferredLanguage, then from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG).
#include <cstdint>
#include <string>
#include <vector>

#include "FileSpec.h"

namespace KvelSys {
namespace Localization {

// The service behind the functions below; one per process.
class LocalizationImp {
public:
    virtual ~LocalizationImp();
    // The text of the key in the table (empty: "Localizable") for the
    // language (empty: the preferred languages, then English); the key
    // itself when no table holds it. `found` is set only when one did.
    virtual void GetLocalizedString(uni16string& result, const std::string& key, const std::string& table,
                                    const std::string& language, bool* found = nullptr) = 0;
    // The language's copy of the file (empty language: the first preferred
    // one), else the English one; unset when there is none.
    virtual void GetLocalizedFile(FileSpec& result, const std::string& fileName, const std::string& language) = 0;
    // Forgets the tables of the first preferred language.
    virtual void ReloadPreferredLanguage() = 0;
};

uni16string GetLocalizedString(const std::string& key, const std::string& table, const std::string& language);
// The text, for the preferred languages, of the key "code2/code1/text", each
// code spelt as its four characters, most significant byte first.
uni16string GetLocalizedStringForCodes(uint32_t code1, uint32_t code2, const std::string& text,
                                       const std::string& table);
FileSpec GetLocalizedFile(const std::string& fileName, const std::string& language);
void ReloadPreferredLanguage();
// Takes effect when the preferred languages are first asked for.
void SetPreferredLanguage(const std::string& language);
// Built once per run: the language set, then those of the environment.
const std::vector<std::string>& GetPreferredLanguages();
// The codes of the language folders of the resources folder, once per run;
// ["en"] when there are none.
const std::vector<std::string>& GetAvailableLanguages();
// Empty when the code or name is not in the language table.
std::string LanguageNameFromCode(const std::string& code);
std::string LanguageCodeFromName(const std::string& name);
// By the primary language (low 10 bits): Chinese gives "zh-Hant" for
// sublanguage 1 and "zh-Hans" otherwise; German, Spanish, French, Italian
// and Dutch their codes; every other language "en".
std::string LanguageCodeFromLocale(uint32_t locale);
// A POSIX locale name ("de_DE.UTF-8", "zh_TW") by the same rule.
std::string LanguageCodeFromLocale(const std::string& localeName);
// The environment's messages locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// the user's (LC_ALL, LC_MESSAGES, LANG) and the system's (LANG).
std::string GetThreadLanguage();
std::string GetUserLanguage();
std::string GetSystemLanguage();
// The localised name of a language, from the table "KvelSystemLanguages".
uni16string GetLocalizedLanguageName(const std::string& code);

}  // namespace Localization
}  // namespace KvelSys
