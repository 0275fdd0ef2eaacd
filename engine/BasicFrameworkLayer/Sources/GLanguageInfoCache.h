#pragma once
// Which language each string file holds, remembered across runs. Only
// reading a whole string file tells its language (that of its last table),
// so the engine keeps a cache file listing, per string file, its path, its
// language code and the language's own name in Roman and in Japanese script.
// The string tables list the languages of the string-file folder through it,
// and the engine's configuration shows the names.
//
// The cache file is one of the engine's text files (UTF-16 with its
// byte-order mark, CR LF), one dictionary block per entry:
//
//   #BEGINDICT
//   "PathName" "/usr/share/palvenne/lng/PV4010_frFR.lng"
//   "LanguageID" "frFR"
//   "LanguageNameRomanScript" "Francais"
//   "LanguageNameJapaneseScript" "..."
//   #ENDDICT
//
// Readers do not rely on the order of the keys. Reading stops at the first
// block that cannot be read, keeping the blocks before it; a block without
// one of the four keys is skipped. Saving rewrites the whole file from the
// entries, so a damaged file is replaced by a sound one.
//
// An entry read from the cache file is checked once per run against its
// string file: a string file made or changed since the cache file was
// written is read again and its entry updated.
//
// No locks within the process: the cache is used by the thread that
// configures the engine. Runs of one user share the file; one that finds it
// held or unreadable does without it, and saving replaces it as one step.
#include <cstdint>

#include "GAllocator.h"
#include "GDict.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GBin2TextStream;

// What the cache knows of one string file.
struct GLanguageInfo {
    GPathName path;
    // The language code of the file's last table; empty when it has none.
    GString languageId;
    GString romanName;
    GString japaneseName;
};

class GLanguageInfoCache : public GFastAllocatable, private GNonCopyable {
public:
    // The ids of the language's name in its own table: in Roman script and
    // in Japanese script.
    static constexpr int32_t kRomanNameID = 921032;
    static constexpr int32_t kJapaneseNameID = 921033;

    // No file, no entries.
    GLanguageInfoCache();
    ~GLanguageInfoCache();

    // The installed cache, or null.
    static GLanguageInfoCache* Instance();
    // Saves and destroys the installed cache (also when saving fails, whose
    // exception then propagates), and installs `cache` (owned; may be null).
    static void SetInstance(GLanguageInfoCache* cache);

    // Takes the path of the cache file and loads it.
    void SetFile(const GPathName& file);
    const GPathName& GetFile() const { return fFile; }

    // Appends the entries of the cache file. Nothing when there is no file,
    // when another process holds it, or when it cannot be opened or read
    // (its entries are then left out whole). A relative path raises 40068.
    void Load();
    // Writes every entry into the cache file, replacing it as one step.
    // Nothing when there is no file, or when another process holds it.
    void Save();

    // Appends the entry that the four keys give; nothing when one is missing.
    void AddFromDictionary(const GDict<GString, GString>& dict);

    // The entry of the string file; when there is none, the file is read
    // (which registers its texts in the string tables) and its entry
    // appended. The reference stays valid until the next entry is appended.
    GLanguageInfo& GetEntry(const GPathName& path);
    // The first entry of the language, or null.
    GLanguageInfo* FindByLanguage(const GString& languageId);
    // The entry's name of the language, or the text of the language's own
    // table; empty when there is neither.
    const GString& GetRomanName(const GString& languageId);
    const GString& GetJapaneseName(const GString& languageId);

    // The entries, in the order they were loaded or added.
    const GTable<GLanguageInfo>& GetEntries() const { return fEntries; }

private:
    // Reads one dictionary block into `dict`; false when there is none or it
    // is damaged.
    static bool ReadBlock(GBin2TextStream& text, GDict<GString, GString>& dict);
    // Fills the entry from its string file.
    static void ReadLanguageOf(GLanguageInfo& entry);
    void Append(const GLanguageInfo& entry, bool checked);
    // Reads the string file again when it is newer than the cache file.
    void Verify(int32_t index);

    GPathName fFile;
    GTable<GLanguageInfo> fEntries;
    // Per entry: whether it is known to match its string file (entries read
    // from the cache file start unchecked).
    GTable<uint8_t> fChecked;
    // The modification time of the cache file when it was loaded (seconds
    // since 1970, UTC; -1 before): entries of string files made or changed
    // at or after it are read again.
    int64_t fLoadedFileTime;
};
