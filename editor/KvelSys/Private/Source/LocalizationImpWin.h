#pragma once
// The localisation service's implementation: the tables read from the
// ".strings" files of the ".lproj" folders below the resources folder, and
// the indexes of the localised files, each read on first use.
#include <map>
#include <string>
#include <vector>

#include "FolderTree.h"
#include "Localization.h"

namespace KvelSys {
namespace Localization {

// Table name to key to text.
using StringTables = std::map<std::string, std::map<std::string, uni16string>>;
// File name to file.
using FileIndex = std::map<uni16string, FileSpec>;

class LocalizationImpWin : public LocalizationImp {
public:
    // With the process-wide preferred languages.
    LocalizationImpWin();
    // With a list of its own (for a service that must not depend on the
    // environment).
    explicit LocalizationImpWin(std::vector<std::string> preferred);
    ~LocalizationImpWin() override;

    void GetLocalizedString(uni16string& result, const std::string& key, const std::string& table,
                            const std::string& language, bool* found = nullptr) override;
    void GetLocalizedFile(FileSpec& result, const std::string& fileName, const std::string& language) override;
    void ReloadPreferredLanguage() override;

private:
    const std::vector<std::string>& Preferred() const;
    void LookupIn(uni16string& result, const std::string& key, const std::string& table, std::string language,
                  bool* found, const FileSpec& resources);
    void FileIn(FileSpec& result, const std::string& fileName, std::string language, const FileSpec& resources);

    std::map<std::string, StringTables> fStringTables;
    std::map<std::string, FileIndex> fFileIndexes;
    bool fOwnPreferred;
    std::vector<std::string> fPreferred;
};

// One table file's scanner: only unescaped quotes count, the first of a
// pair opening the key and the second its text; its state carries over from
// one line to the next, so a text may run across a line end (which is not
// part of it).
class StringTableScanner {
public:
    explicit StringTableScanner(std::map<std::string, uni16string>& table);
    void Feed(const uni16string& line);

private:
    std::map<std::string, uni16string>& fTable;
    int fState = 0;
    bool fEscaped = false;
    uni16string fCollected;
    std::string fKey;
};

// The two walkers over the resources folder that fill one language's
// tables: they read the files lying in the resources folder itself and in
// the folders named after the language (its code or its English name,
// followed by ".lproj"), and enter no other folder.
class LanguageTableBuilder : public FolderTree {
public:
    explicit LanguageTableBuilder(const std::string& language);
    bool EnterFolder(FileSpec& item) override;

protected:
    std::string fLanguageCode;
    std::string fLanguageName;
};

class StringTableBuilder : public LanguageTableBuilder {
public:
    StringTableBuilder(StringTables& table, const std::string& language);
    void VisitFile(FileSpec& item) override;
    // One table file, UTF-8 or UTF-16, into the table; a file larger than
    // kMaximumBytes is skipped whole.
    static void ReadTable(const FileSpec& file, std::map<std::string, uni16string>& table);
    static void ParseTable(const uni16string& text, std::map<std::string, uni16string>& table);

    static constexpr uint64_t kMaximumBytes = 8u << 20;

private:
    StringTables& fTable;
};

// Every file of the resources folder and of the language's folders, by
// name (the one read last wins).
class FileSpecTableBuilder : public LanguageTableBuilder {
public:
    FileSpecTableBuilder(FileIndex& table, const std::string& language);
    void VisitFile(FileSpec& item) override;

private:
    FileIndex& fTable;
};

// Language codes and names as folders spell them.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);
// The preferred languages for a chosen one (may be empty) and the
// environment, without duplicates.
std::vector<std::string> BuildPreferredLanguages(const std::string& chosen);
// The codes of the language folders of a resources folder, ["en"] for none.
std::vector<std::string> ScanAvailableLanguages(const FileSpec& resources);

}  // namespace Localization
}  // namespace KvelSys
