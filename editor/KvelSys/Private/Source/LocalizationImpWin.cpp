#include "LocalizationImpWin.h"

#include <mutex>
#include <utility>

#include "FileEnumeration.h"
#include "FileIO.h"
#include "Mutex.h"
#include "Packages.h"
#include "UnicodeTextIO.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"

namespace KvelSys {
namespace Localization {

namespace {

Mutex& TextLock() {
    static Mutex lock;
    return lock;
}

Mutex& FileLock() {
    static Mutex lock;
    return lock;
}

FileSpec ResourcesFolder() {
    Packages::PackageRegistry::Instance();
    FileSpec resources;
    ResourceLocations::FindFolder(resources, false);
    return resources;
}

std::string FolderNameOf(FileSpec& folder) {
    uni16string name;
    folder.GetFolderName(name);
    return Uni16ToAnsi(name);
}

// The language's own folder below `resources`, unset when it has none.
FileSpec LanguageFolder(const FileSpec& resources, const std::string& folderName) {
    FileSpec folder(resources);
    if (folderName.empty() || !folder.HasSubfolder(AnsiStringToUni16(folderName))) return FileSpec();
    folder.MoveDown(AnsiStringToUni16(folderName), false);
    return folder;
}

}  // namespace

LocalizationImpWin::LocalizationImpWin() : fOwnPreferred(false) {}

LocalizationImpWin::LocalizationImpWin(std::vector<std::string> preferred)
    : fOwnPreferred(true), fPreferred(std::move(preferred)) {}

LocalizationImpWin::~LocalizationImpWin() = default;

const std::vector<std::string>& LocalizationImpWin::Preferred() const {
    return fOwnPreferred ? fPreferred : GetPreferredLanguages();
}

void LocalizationImpWin::GetLocalizedString(uni16string& result, const std::string& key, const std::string& table,
                                            const std::string& language, bool* found) {
    std::lock_guard<Mutex> guard(TextLock());
    if (found) *found = false;
    result.clear();
    const FileSpec resources = ResourcesFolder();
    if (!resources.IsSet()) {
        result = AnsiStringToUni16(key);
        return;
    }
    if (language.empty()) {
        for (const std::string& preferred : Preferred()) {
            bool hit = false;
            LookupIn(result, key, table, preferred, &hit, resources);
            if (hit) {
                if (found) *found = true;
                return;
            }
        }
        LookupIn(result, key, table, "en", found, resources);
        return;
    }
    LookupIn(result, key, table, language, found, resources);
}

void LocalizationImpWin::LookupIn(uni16string& result, const std::string& key, const std::string& table,
                                  std::string language, bool* found, const FileSpec& resources) {
    for (;;) {
        const std::string code = LanguageCodeFromName(language);
        if (!code.empty()) language = code;
        auto loaded = fStringTables.find(language);
        if (loaded == fStringTables.end()) {
            loaded = fStringTables.emplace(language, StringTables()).first;
            StringTableBuilder builder(loaded->second, language);
            builder.SetRoot(resources);
            builder.Walk();
        }
        if (!loaded->second.empty()) {
            const auto named = loaded->second.find(table.empty() ? std::string("Localizable") : table);
            if (named != loaded->second.end()) {
                const auto text = named->second.find(key);
                if (text != named->second.end()) {
                    result = text->second;
                    if (found) *found = true;
                    return;
                }
            }
            result = AnsiStringToUni16(key);
            return;
        }
        if (language == "en") {
            result = AnsiStringToUni16(key);
            return;
        }
        // English stands in for an empty table without counting as found,
        // so that the caller's next preferred language is still tried.
        found = nullptr;
        language = "en";
    }
}

void LocalizationImpWin::GetLocalizedFile(FileSpec& result, const std::string& fileName, const std::string& language) {
    std::lock_guard<Mutex> guard(FileLock());
    result.Clear();
    const FileSpec resources = ResourcesFolder();
    if (!resources.IsSet()) return;
    std::string chosen = language;
    if (chosen.empty() && !Preferred().empty()) chosen = Preferred().front();
    FileIn(result, fileName, chosen, resources);
}

void LocalizationImpWin::FileIn(FileSpec& result, const std::string& fileName, std::string language,
                                const FileSpec& resources) {
    for (;;) {
        const std::string name = LanguageNameFromCode(language);
        if (!LanguageFolder(resources, language + ".lproj").IsSet() &&
            (name.empty() || !LanguageFolder(resources, name + ".lproj").IsSet()))
            language = "English";
        auto index = fFileIndexes.find(language);
        if (index == fFileIndexes.end()) {
            index = fFileIndexes.emplace(language, FileIndex()).first;
            FileSpecTableBuilder builder(index->second, language);
            builder.SetRoot(resources);
            builder.Walk();
        }
        if (!index->second.empty() || language == "English") {
            const auto file = index->second.find(AnsiStringToUni16(fileName));
            if (file != index->second.end()) result = file->second;
            return;
        }
        language = "English";
    }
}

void LocalizationImpWin::ReloadPreferredLanguage() {
    std::lock_guard<Mutex> guard(TextLock());
    if (!Preferred().empty()) fStringTables.erase(Preferred().front());
}

LanguageTableBuilder::LanguageTableBuilder(const std::string& language) {
    const std::string code = LanguageCodeFromName(language);
    if (!code.empty()) {
        fLanguageCode = code;
        fLanguageName = language;
    } else {
        fLanguageCode = language;
        fLanguageName = LanguageNameFromCode(language);
    }
}

bool LanguageTableBuilder::EnterFolder(FileSpec& item) {
    const std::string name = FolderNameOf(item);
    const std::size_t suffix = name.find(".lproj");
    if (suffix == std::string::npos) return false;
    const std::string stem = name.substr(0, suffix);
    return stem == fLanguageCode || (!fLanguageName.empty() && stem == fLanguageName);
}

StringTableBuilder::StringTableBuilder(StringTables& table, const std::string& language)
    : LanguageTableBuilder(language), fTable(table) {}

void StringTableBuilder::VisitFile(FileSpec& item) {
    std::string extension;
    uni16string base;
    if (!item.Exists() || !item.GetExtension(extension) || extension != "strings" || !item.GetBaseName(base)) return;
    ReadTable(item, fTable[Uni16ToAnsi(base)]);
}

void StringTableBuilder::ReadTable(const FileSpec& file, std::map<std::string, uni16string>& table) {
    UnicodeTextIO input(file);
    if (!input.Open(FileIO::ModeRead, FileIO::LineEndAny)) return;
    if (input.File().GetSize() > kMaximumBytes) return;
    StringTableScanner scanner(table);
    while (!input.File().IsAtEnd()) scanner.Feed(input.ReadLine());
}

void StringTableBuilder::ParseTable(const uni16string& text, std::map<std::string, uni16string>& table) {
    StringTableScanner(table).Feed(text);
}

StringTableScanner::StringTableScanner(std::map<std::string, uni16string>& table) : fTable(table) {}

void StringTableScanner::Feed(const uni16string& line) {
    for (const char16_t unit : line) {
        const bool collecting = fState == 1 || fState == 3;
        if (fEscaped) {
            if (unit == u'\\') continue;  // a run of backslashes acts as one
            fEscaped = false;
            if (unit == u'"') {
                fCollected.push_back(u'"');
            } else if (collecting) {
                switch (unit) {
                    case u'n': fCollected.push_back(u'\n'); break;
                    case u'r': fCollected.push_back(u'\r'); break;
                    case u't': fCollected.push_back(u'\t'); break;
                    default:
                        fCollected.push_back(u'\\');
                        fCollected.push_back(unit);
                }
            }
            continue;
        }
        if (unit == u'\\') {
            fEscaped = true;
            continue;
        }
        if (unit != u'"') {
            if (collecting) fCollected.push_back(unit);
            continue;
        }
        switch (fState) {
            case 1:
                fKey = Uni16ToAnsi(fCollected);
                fCollected.clear();
                break;
            case 3:
                fTable[fKey] = fCollected;
                fCollected.clear();
                fKey.clear();
                break;
            default: break;
        }
        fState = (fState + 1) % 4;
    }
}

FileSpecTableBuilder::FileSpecTableBuilder(FileIndex& table, const std::string& language)
    : LanguageTableBuilder(language), fTable(table) {}

void FileSpecTableBuilder::VisitFile(FileSpec& item) {
    uni16string name;
    if (item.Exists() && item.GetName(name)) fTable[name] = item;
}

}  // namespace Localization
}  // namespace KvelSys
