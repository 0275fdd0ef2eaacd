#pragma once
// The engine's numbered texts. Every text the engine shows or writes is a
// signed 32-bit id looked up at run time in one table per language. The
// English texts are built into the program as arrays that each module
// registers for "enUS"; other languages, and replacements of built-in texts,
// come from string files read on demand. A lookup tries the pseudo-language
// "Neutral" (texts that are the same in every language), then the current
// language, then "enUS".
//
// No locks: the tables are filled during start-up and changed only by the
// thread that configures the engine; other threads may look texts up while
// no table is being added to.
#include <cstdint>

#include "GAllocator.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GEncoding;

// One text of a language table: the text in the encoding it was registered
// or read in, and that encoding (not owned; null for texts added without one).
struct GStringTableEntry {
    GString text;
    GEncoding* encoding;
};

// An element of a module's built-in array of texts. An id of -1 stands for
// the previous element's id plus 1 (a leading -1 gives 0).
struct GStringTableItem {
    int32_t id;
    const char* text;
};

// The texts of one language. Entries live at fixed addresses for the life of
// the table: a reference to a text handed out stays valid while other texts
// and other tables are added.
class GStringTableLanguage : public GFastAllocatable {
public:
    GStringTableLanguage() : fEntries(7) {}
    ~GStringTableLanguage();
    GStringTableLanguage(const GStringTableLanguage&) = delete;
    GStringTableLanguage& operator=(const GStringTableLanguage&) = delete;

    const GStringTableEntry* Find(int32_t id) const;
    bool Contains(int32_t id) const { return fEntries.Contains(id); }
    int32_t Count() const { return fEntries.Count(); }

    // Adds the text, or replaces the text (in place) of an entry with this id.
    void Set(int32_t id, const GString& text, GEncoding* encoding);
    // Adds the text only when the table has no entry for the id yet.
    bool AddIfAbsent(int32_t id, const GString& text, GEncoding* encoding);

    // Every id of the table, in no particular order.
    void GetIDs(GTable<int32_t>& out) const;

private:
    GDict<int32_t, GStringTableEntry*> fEntries;
};

// Where and how the string files are found; read by the string-file reader.
struct GStringFileSettings {
    GString dumpPrefix;
    bool stringFilesEnabled = false;
    GPathName stringFilesFolder;
    GString filePrefix;
    int32_t minVersion = 0;
    int32_t maxVersion = 0;
    int32_t digitCount = 0;
};

namespace GStringTable {

// Makes the "enUS" and "Neutral" tables, empty, with "enUS" current. The
// tables are also made on first use, with the base library's built-in texts
// registered, when nothing called Initialize: then a later Initialize finds
// them in place and does nothing.
void Initialize();
// Destroys every table; the next use starts over.
void Terminate();
bool IsInitialized();

// The text of the first of "Neutral", the current language and "enUS" that
// holds the id, or a shared empty string (no encoding). The reference stays
// valid until Terminate; a string file read later may replace its text in
// place.
const GString& GetString(int32_t id);
// As above, copying the text; false (with `out` emptied) when absent.
bool GetString(int32_t id, GString& out);
// The text of one language only (its files are read on first need).
bool GetLanguageString(const GString& language, int32_t id, GString& out);
const GString& GetLanguageString(const GString& language, int32_t id);
// The texts of firstId, firstId + 1, ... up to the first id without text.
void GetStringRun(int32_t firstId, GTable<GString>& out);
GTable<GString> GetStringRun(int32_t firstId);

void GetCurrentLanguage(GString& out);
// The language every table falls back to: "enUS".
void GetDefaultLanguage(GString& out);
// Makes `language` current when it has a table (or string files that give
// it one); otherwise "enUS" becomes current and the result is false.
bool SetLanguage(const GString& language);

// The table of the language, made (empty) when missing.
GStringTableLanguage* GetOrCreateTable(const GString& language);
// The table of the language; when missing, its string files are looked for
// once. Null when there is none.
GStringTableLanguage* FindTable(const GString& language);
// The codes that have a table, in the order the tables were made.
const GTable<GString>& GetLanguages();
// The codes that have a table or string files; computed once per
// Initialize and Terminate.
const GTable<GString>& GetAvailableLanguages();

// Registers a built-in array for `language` (ASCII letters) in the encoding
// named `encodingName`. Line breaks of the texts become the platform's; an id
// that already has a text keeps it. With `hexTexts` each text is pairs of
// hexadecimal digits, one byte each, where "\n" or "\t" after a byte 0x5C,
// 0x80 or 0xA5 stand for a line break and a TAB.
void AddStrings(const GBuffer& language, const char* encodingName, const GStringTableItem* items, int32_t count,
                bool hexTexts = false);

// "WinAnsiEncoding", "MacRomanEncoding", "UnicodeEncoding",
// "ShiftJISEncoding", else null (exact byte comparison).
GEncoding* EncodingFromName(const GBuffer& name);

// The string-file settings.
GStringFileSettings& FileSettings();

// Where the string files are: files ".lng" directly in `folder` whose base
// name begins with `prefix`, followed by a version number of `digitCount`
// digits in [minVersion, maxVersion], and holds the language code. Enables
// the string files.
void SetStringFilesLocation(const GPathName& folder, const GString& prefix, int32_t minVersion, int32_t maxVersion,
                            int32_t digitCount);
void DisableStringFiles();
// The file-name prefix of the files that DumpStringFiles writes.
void SetDumpFilePrefix(const GString& prefix);

// Reads the string files of `language` from the stored location into the
// tables (every table of a file read is registered, whatever its language);
// the number of files read. A text read replaces the entry of its id in
// place: a reference from GetString stays valid and shows the new text.
int32_t LoadLanguageFiles(const GString& language);
// Empties `out`, then appends the language code of each string file on offer
// (duplicates possible); nothing when the string files are disabled.
void ListFileLanguages(GTable<GString>& out);

// Writes every table back out as string files into `folder`: one file per
// language and encoding, named <dump prefix>"__StringFile_"<language>"_"<n>".lng".
void WriteStringFiles(const GPathName& folder);
// A developer aid: when "PalvenneStringFiles.prefs" lies beside the program,
// writes every table into "StringFiles/strings from run <runName> <stamp>"
// under the folder that it names ("General", "OutputFolder"; the program's
// folder when empty). Engine errors end it silently.
void DumpStringFiles(const GString& runName);

}  // namespace GStringTable
