#include "LocalizationImpWin.h"

#include <mutex>
#include <utility>

#include "FileEnumeration.h"
#include "FileIO.h"
#include "Mutex.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"

namespace KvelSys {
namespace Localization {

namespace {

// Deep enough for any resources layout; a folder that leads back into
// itself ends there.
constexpr int kMaximumDepth = 16;

Mutex& TextLock() {
    static Mutex lock;
    return lock;
}

Mutex& FileLock() {
    static Mutex lock;
    return lock;
}

FileSpec ResourcesFolder() {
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
    result.clear();
    const FileSpec resources = ResourcesFolder();
    if (!resources.IsSet()) return;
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
            StringTables tables;
            StringTableBuilder(language, LanguageNameFromCode(language)).Build(resources, tables);
            loaded = fStringTables.emplace(language, std::move(tables)).first;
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
        FileSpec folder = LanguageFolder(resources, language + ".lproj");
        if (!folder.IsSet()) folder = LanguageFolder(resources, LanguageNameFromCode(language) + ".lproj");
        if (!folder.IsSet()) {
            language = "English";
            folder = LanguageFolder(resources, "English.lproj");
        }
        auto index = fFileIndexes.find(language);
        if (index == fFileIndexes.end()) {
            FileIndex files;
            if (folder.IsSet()) FileSpecTableBuilder().Build(folder, files);
            index = fFileIndexes.emplace(language, std::move(files)).first;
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

StringTableBuilder::StringTableBuilder(const std::string& code, const std::string& name) : fCode(code), fName(name) {}

void StringTableBuilder::Build(const FileSpec& resources, StringTables& tables) const { Walk(resources, tables, 0); }

void StringTableBuilder::Walk(const FileSpec& folder, StringTables& tables, int depth) const {
    if (depth > kMaximumDepth) return;
    FileEnumeration walk(folder);
    for (bool more = walk.First(); more; more = walk.Next()) {
        FileSpec item = walk.GetCurrent();
        if (item.IsFolder()) {
            const std::string name = FolderNameOf(item);
            const std::size_t suffix = name.find(".lproj");
            if (suffix != std::string::npos) {
                const std::string stem = name.substr(0, suffix);
                const bool own = EqualsIgnoringAsciiCase(stem, fCode) ||
                                 (!fName.empty() && EqualsIgnoringAsciiCase(stem, fName));
                if (!own) continue;
            }
            Walk(item, tables, depth + 1);
            continue;
        }
        std::string extension;
        uni16string base;
        if (!item.GetExtension(extension) || extension != "strings" || !item.GetBaseName(base)) continue;
        ReadTable(item, tables[Uni16ToAnsi(base)]);
    }
}

void StringTableBuilder::ReadTable(const FileSpec& file, std::map<std::string, uni16string>& table) {
    FileIO input(file);
    if (!input.Open(1)) return;
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < kMaximumBytes) {
        const std::size_t n = input.Read(buffer, std::min(sizeof buffer, kMaximumBytes - bytes.size()));
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    // Little-endian unless the byte-order mark says otherwise.
    bool bigEndian = false;
    std::size_t start = 0;
    if (bytes.size() >= 2) {
        const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
        const unsigned char b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFE && b1 == 0xFF) {
            bigEndian = true;
            start = 2;
        } else if (b0 == 0xFF && b1 == 0xFE) {
            start = 2;
        }
    }
    uni16string text;
    text.reserve((bytes.size() - start) / 2);
    for (std::size_t k = start; k + 1 < bytes.size(); k += 2) {
        const unsigned char lo = static_cast<unsigned char>(bytes[bigEndian ? k + 1 : k]);
        const unsigned char hi = static_cast<unsigned char>(bytes[bigEndian ? k : k + 1]);
        text.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    ParseTable(text, table);
}

void StringTableBuilder::ParseTable(const uni16string& text, std::map<std::string, uni16string>& table) {
    // Only quoted texts count: the first of a pair is the key, the second
    // its text. A quoted text without its closing quote is dropped.
    bool inQuotes = false;
    bool haveKey = false;
    uni16string current, key;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t unit = text[k];
        if (!inQuotes) {
            if (unit == u'"') {
                inQuotes = true;
                current.clear();
            }
            continue;
        }
        if (unit == u'\\' && k + 1 < text.size()) {
            const char16_t next = text[k + 1];
            switch (next) {
                case u'n': current.push_back(u'\n'); ++k; continue;
                case u'r': current.push_back(u'\r'); ++k; continue;
                case u't': current.push_back(u'\t'); ++k; continue;
                case u'"': current.push_back(u'"'); ++k; continue;
                default: current.push_back(unit); continue;
            }
        }
        if (unit != u'"') {
            current.push_back(unit);
            continue;
        }
        inQuotes = false;
        if (!haveKey) {
            key = current;
            haveKey = true;
        } else {
            table[Uni16ToAnsi(key)] = current;
            haveKey = false;
        }
    }
}

void FileSpecTableBuilder::Build(const FileSpec& folder, FileIndex& index) const { Walk(folder, index, 0); }

void FileSpecTableBuilder::Walk(const FileSpec& folder, FileIndex& index, int depth) const {
    if (depth > kMaximumDepth) return;
    FileEnumeration walk(folder);
    for (bool more = walk.First(); more; more = walk.Next()) {
        FileSpec item = walk.GetCurrent();
        if (item.IsFolder()) {
            Walk(item, index, depth + 1);
            continue;
        }
        uni16string name;
        if (item.GetName(name)) index.emplace(name, item);
    }
}

}  // namespace Localization
}  // namespace KvelSys
