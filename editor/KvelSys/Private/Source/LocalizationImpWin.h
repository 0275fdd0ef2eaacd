#pragma once
// The localisation service's implementation: the tables read from the
// ".strings" files of the ".lproj" folders below the resources folder, and
// the indexes of the localised files, each read on first use.
#include <map>
#include <string>
#include <vector>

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

// Reads the tables of one language: every ".strings" file below the
// resources folder, except in the ".lproj" folders of other languages.
class StringTableBuilder {
public:
    StringTableBuilder(const std::string& code, const std::string& name);
    void Build(const FileSpec& resources, StringTables& tables) const;
    // One ".strings" file (16-bit text) into the table; reads at most
    // kMaximumBytes, so a file without end stops the table there.
    static void ReadTable(const FileSpec& file, std::map<std::string, uni16string>& table);
    static void ParseTable(const uni16string& text, std::map<std::string, uni16string>& table);

    static constexpr std::size_t kMaximumBytes = 8u << 20;

private:
    void Walk(const FileSpec& folder, StringTables& tables, int depth) const;

    std::string fCode;
    std::string fName;
};

// Indexes the files of a language folder by name.
class FileSpecTableBuilder {
public:
    void Build(const FileSpec& folder, FileIndex& index) const;

private:
    void Walk(const FileSpec& folder, FileIndex& index, int depth) const;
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
