/*
 * Keeps the program's texts in one table per language, finds them by id, and can write them all
 * out again as string files. One registry holds the tables, the current language and the file
 * settings. The first lookup builds it through EnsureReady and registers the built-in texts; files
 * of a further language are read when FindTable first misses it. Lookups by id alone try the
 * neutral table, then the current language, then English. The lock covers setup and teardown,
 * while other changes to the registry take no lock.
 */
#include "GStringTable.h"

#include "GBufferUtilities.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "GASCIIEncoding.h"
#include "GBaseStrings.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GLanguageInfoCache.h"
#include "GPrefFileModule.h"
#include "GStringFileReader.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"
#include "platform/PlatformSync.h"
#include "GMacRomanEncoding.h"
#include "GPlatformEncoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"

GStringTableLanguage::~GStringTableLanguage() {
    // The dictionary holds plain pointers, so the table has to delete the entries itself, slot by
    // slot.
    for (int32_t i = 0; i < fEntries.Capacity(); ++i)
        if (fEntries.IsOccupied(i)) delete fEntries.ValueAt(i);
}

const GStringTableEntry* GStringTableLanguage::Find(int32_t id) const {
    // Entries are separate heap objects, so growth of the dictionary does not move them. The
    // pointer stays valid until the table is destroyed, but a later Set changes the text behind
    // it.
    GStringTableEntry* const* found = fEntries.Lookup(id);
    return found ? *found : nullptr;
}

void GStringTableLanguage::Set(int32_t id, const GString& text, GEncoding* encoding) {
    // An existing entry is changed in place rather than replaced, which keeps pointers and
    // references given out by Find and GetString valid.
    if (GStringTableEntry* const* found = fEntries.Lookup(id)) {
        (*found)->text = text;
        (*found)->encoding = encoding;
        return;
    }
    // The unique_ptr owns the entry until the dictionary has taken the pointer, so an exception
    // from Set does not leak it.
    std::unique_ptr<GStringTableEntry> entry(new GStringTableEntry{text, encoding});
    fEntries.Set(id, entry.get());
    entry.release();
}

bool GStringTableLanguage::AddIfAbsent(int32_t id, const GString& text, GEncoding* encoding) {
    if (fEntries.Contains(id)) return false;
    Set(id, text, encoding);
    return true;
}

void GStringTableLanguage::GetIDs(GTable<int32_t>& out) const {
    out.RemoveAll();
    // The ids come out in slot order, not by value. WriteStringFiles sorts them for that reason.
    for (int32_t i = 0; i < fEntries.Capacity(); ++i)
        if (fEntries.IsOccupied(i)) out.Append(fEntries.KeyAt(i));
}

namespace GStringTable {

namespace {

const char kEnglish[] = "enUS";
const char kNeutral[] = "Neutral";

struct Registry {
    GString neutralName;
    GTable<GString> languages;
    // Owns the tables, the neutral one included; TerminateLocked deletes them.
    GDict<GString, GStringTableLanguage*> tables;
    GString currentLanguage;
    // Languages whose files FindTable has already looked for, found or not, so that a repeated
    // miss does not read the folder again.
    GTable<GString> searchedLanguages;
    GTable<GString> availableLanguages;
    bool availableComputed = false;
    GStringFileSettings fileSettings;
    // These three pointers are shortcuts into the tables dictionary and own nothing. They must be
    // cleared whenever the tables are deleted.
    GStringTableLanguage* neutralTable = nullptr;
    GStringTableLanguage* currentTable = nullptr;
    GStringTableLanguage* englishTable = nullptr;
};

// Never destroyed: texts may be looked up while static objects are destroyed.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

// Guards only the making of the tables on first use, which may happen on any
// thread (an exception's text is wanted wherever it is caught).
std::mutex gInitLock;
// Set after the tables are complete. Its release store pairs with the acquire load in EnsureReady,
// so a thread that sees true also sees the finished tables without taking the lock.
std::atomic<bool> gReady{false};

GString ASCIIText(const char* text) { return GString(text, GASCIIEncoding::Instance()); }

// The thread that is making the tables on first use: its own calls into the
// tables (the registration of the built-in texts) must not wait for itself.
thread_local bool tInitializing = false;

GStringTableLanguage* CreateTable(const GString& language) {
    Registry& r = TheRegistry();
    // There is no EnsureReady here, because InitializeLocked calls this while the lock is held.
    if (GStringTableLanguage* const* found = r.tables.Lookup(language)) return *found;
    std::unique_ptr<GStringTableLanguage> table(new GStringTableLanguage());
    // The name goes in before the table. If storing the table then throws, the name remains, and
    // this check stops a second attempt from listing it twice.
    if (r.languages.Find(language) < 0) r.languages.Append(language);
    r.tables.Set(language, table.get());
    return table.release();
}

// The caller holds gInitLock. The file settings are left alone, so tables made later use the same
// folder and prefix.
void TerminateLocked() {
    Registry& r = TheRegistry();
    for (int32_t i = 0; i < r.tables.Capacity(); ++i)
        if (r.tables.IsOccupied(i)) delete r.tables.ValueAt(i);
    r.tables.RemoveAll();
    r.searchedLanguages.RemoveAll();
    r.languages.RemoveAll();
    r.availableLanguages.RemoveAll();
    r.availableComputed = false;
    r.neutralTable = r.currentTable = r.englishTable = nullptr;
    r.currentLanguage.Clear();
    r.neutralName.Clear();
}

void InitializeLocked() {
    Registry& r = TheRegistry();
    // English is created first and made current, which gives FindEntry a fallback before any other
    // language is chosen.
    r.currentLanguage = ASCIIText(kEnglish);
    r.englishTable = CreateTable(r.currentLanguage);
    r.currentTable = r.englishTable;
    r.neutralName = ASCIIText(kNeutral);
    // "Neutral" is not a language on offer: its table is kept apart from the
    // language list.
    std::unique_ptr<GStringTableLanguage> neutral(new GStringTableLanguage());
    r.tables.Set(r.neutralName, neutral.get());
    r.neutralTable = neutral.release();
}

void EnsureReady() {
    // While the built-in texts are being registered, this thread comes back here through
    // GetOrCreateTable. Taking the non-recursive lock a second time would deadlock, so the
    // thread's own flag lets it pass.
    if (gReady.load(std::memory_order_acquire) || tInitializing) return;
    std::lock_guard<std::mutex> lock(gInitLock);
    // Another thread may have finished the work while this one waited for the lock.
    if (gReady.load(std::memory_order_relaxed)) return;
    // The destructor resets the flag on every way out. Left set after an exception, it would make
    // this thread skip initialization from then on.
    struct Flag {
        Flag() { tInitializing = true; }
        ~Flag() { tInitializing = false; }
    } flag;
    try {
        InitializeLocked();
        GBaseAddStrings();
    } catch (...) {
        // Removes the half-built tables, so that the next call starts from nothing.
        TerminateLocked();
        throw;
    }
    gReady.store(true, std::memory_order_release);
}

const GString& EmptyString() {
    static const GString* empty = new GString();
    return *empty;
}

const GStringTableEntry* FindEntry(int32_t id) {
    EnsureReady();
    Registry& r = TheRegistry();
    // Neutral comes first, so a text there hides the same id in every language. An id missing from
    // both the neutral and the current table falls through to English.
    GStringTableLanguage* order[3] = {r.neutralTable, r.currentTable, r.englishTable};
    for (GStringTableLanguage* table : order)
        if (table)
            if (const GStringTableEntry* entry = table->Find(id)) return entry;
    return nullptr;
}

// A built-in text with its line breaks (CR, LF or CR LF) made the platform's.
GBuffer PlainText(const char* text) {
    GBuffer out(text);
    GBufferNormalizeLineEnds(out);
    return out;
}

// A built-in text written as hexadecimal digit pairs, with its escaped line
// breaks and tabs decoded.
GBuffer HexText(const char* text) {
    GBuffer out;
    if (text) GBufferDecodeHex(text, static_cast<int32_t>(std::strlen(text)), out);
    return out;
}

}  // namespace

void Initialize() {
    std::lock_guard<std::mutex> lock(gInitLock);
    // Unlike EnsureReady, this makes the tables without registering the built-in texts. Once
    // gReady is set, EnsureReady no longer adds them either, so the caller has to supply its own.
    if (gReady.load(std::memory_order_relaxed)) return;
    try {
        InitializeLocked();
    } catch (...) {
        TerminateLocked();
        throw;
    }
    gReady.store(true, std::memory_order_release);
}

void Terminate() {
    std::lock_guard<std::mutex> lock(gInitLock);
    // References from GetString and table pointers handed out earlier dangle after this. A later
    // lookup builds the tables anew, with the built-in texts.
    TerminateLocked();
    gReady.store(false, std::memory_order_release);
}

bool IsInitialized() { return gReady.load(std::memory_order_acquire); }

const GString& GetString(int32_t id) {
    const GStringTableEntry* entry = FindEntry(id);
    // The reference points into the entry itself, so it lasts until Terminate and shows any later
    // change of the text.
    return entry ? entry->text : EmptyString();
}

bool GetString(int32_t id, GString& out) {
    const GStringTableEntry* entry = FindEntry(id);
    // The result tells a missing id from one whose text is empty; the form returning a reference
    // cannot.
    if (!entry) {
        out.Clear();
        return false;
    }
    out = entry->text;
    return true;
}

bool GetLanguageString(const GString& language, int32_t id, GString& out) {
    // Looks in the named language alone, without falling back to neutral or English. The call may
    // read that language's files on first use.
    GStringTableLanguage* table = FindTable(language);
    const GStringTableEntry* entry = table ? table->Find(id) : nullptr;
    if (!entry) {
        out.Clear();
        return false;
    }
    out = entry->text;
    return true;
}

const GString& GetLanguageString(const GString& language, int32_t id) {
    GStringTableLanguage* table = FindTable(language);
    const GStringTableEntry* entry = table ? table->Find(id) : nullptr;
    return entry ? entry->text : EmptyString();
}

void GetStringRun(int32_t firstId, GTable<GString>& out) {
    out.RemoveAll();
    GString text;
    // The run ends at the first id that no searched table has: with 100, 101 and 103 present, a
    // run from 100 holds two texts. The 64-bit counter lets the loop step past INT32_MAX and stop
    // instead of overflowing.
    for (int64_t id = firstId; id <= INT32_MAX && GetString(static_cast<int32_t>(id), text); ++id) out.Append(text);
}

GTable<GString> GetStringRun(int32_t firstId) {
    GTable<GString> out;
    GetStringRun(firstId, out);
    return out;
}

void GetCurrentLanguage(GString& out) {
    EnsureReady();
    out = TheRegistry().currentLanguage;
}

void GetDefaultLanguage(GString& out) { out = GString(kEnglish); }

bool SetLanguage(const GString& language) {
    EnsureReady();
    Registry& r = TheRegistry();
    // May read the language's files. When no table results, English becomes current even though
    // the answer is false.
    const bool found = FindTable(language) != nullptr;
    r.currentLanguage = found ? language : ASCIIText(kEnglish);
    r.currentTable = FindTable(r.currentLanguage);
    return found;
}

GStringTableLanguage* GetOrCreateTable(const GString& language) {
    EnsureReady();
    return CreateTable(language);
}

GStringTableLanguage* FindTable(const GString& language) {
    EnsureReady();
    Registry& r = TheRegistry();
    // A language that already has a table is returned as it stands, without a search for its
    // files.
    if (GStringTableLanguage* const* found = r.tables.Lookup(language)) return *found;
    if (r.searchedLanguages.Find(language) >= 0) return nullptr;
    // Marked before loading, so a nested request for the same language cannot start a second load,
    // and a load that throws is not tried again.
    r.searchedLanguages.Append(language);
    LoadLanguageFiles(language);
    // Looked up again because the files are chosen by name but fill the tables of the languages
    // they declare, which need not include this one.
    GStringTableLanguage* const* found = r.tables.Lookup(language);
    return found ? *found : nullptr;
}

const GTable<GString>& GetLanguages() {
    EnsureReady();
    return TheRegistry().languages;
}

const GTable<GString>& GetAvailableLanguages() {
    EnsureReady();
    Registry& r = TheRegistry();
    if (!r.availableComputed) {
        r.availableLanguages = r.languages;
        GTable<GString> fromFiles;
        ListFileLanguages(fromFiles);
        for (int32_t i = 0; i < fromFiles.Count(); ++i) r.availableLanguages.AddUnique(fromFiles[i]);
        // Set last, so that a failure while listing is retried on the next call. Once set, the
        // list stays fixed until Terminate, even if the file settings change.
        r.availableComputed = true;
    }
    return r.availableLanguages;
}

void AddStrings(const GBuffer& language, const char* encodingName, const GStringTableItem* items, int32_t count,
                bool hexTexts) {
    GEncoding* encoding =
        EncodingFromName(encodingName ? GBuffer(encodingName) : GBuffer());
    // A language code is ASCII letters whatever the encoding of the texts.
    GStringTableLanguage* table = GetOrCreateTable(GString(language, GASCIIEncoding::Instance()));
    // An item id of -1 means one more than the item before: 100, -1, -1 gives 100, 101, 102. A
    // leading -1 gives 0.
    int32_t id = -1;
    for (int32_t i = 0; i < count; ++i) {
        id = items[i].id == -1 ? id + 1 : items[i].id;
        // A text already present stays, so a built-in text registered late does not undo one read
        // from a file. The id has advanced by then, which keeps the numbering of the following
        // items right.
        if (table->Contains(id)) continue;
        const GBuffer bytes = hexTexts ? HexText(items[i].text) : PlainText(items[i].text);
        table->Set(id, GString(bytes, encoding), encoding);
    }
}

// Names match exactly, including case. Null stands for an unknown name and is stored with the
// entries as such.
GEncoding* EncodingFromName(const GBuffer& name) {
    if (name == GBuffer("WinAnsiEncoding")) return GWinAnsiEncoding::Instance();
    if (name == GBuffer("MacRomanEncoding")) return GMacRomanEncoding::Instance();
    if (name == GBuffer("UnicodeEncoding")) return GUnicodeEncoding::Instance();
    if (name == GBuffer("ShiftJISEncoding")) return GPlatformEncoding::ShiftJIS();
    return nullptr;
}

// Does not build the tables, so the files can be configured before the first lookup.
GStringFileSettings& FileSettings() { return TheRegistry().fileSettings; }

void SetStringFilesLocation(const GPathName& folder, const GString& prefix, int32_t minVersion, int32_t maxVersion,
                            int32_t digitCount) {
    GStringFileSettings& settings = FileSettings();
    settings.stringFilesFolder = folder;
    settings.filePrefix = prefix;
    settings.minVersion = minVersion;
    settings.maxVersion = maxVersion;
    settings.digitCount = digitCount;
    // New settings do not reach languages already searched for: FindTable does not look for their
    // files again until Terminate clears its list.
    settings.stringFilesEnabled = true;
}

void DisableStringFiles() { FileSettings().stringFilesEnabled = false; }

void SetDumpFilePrefix(const GString& prefix) { FileSettings().dumpPrefix = prefix; }

int32_t LoadLanguageFiles(const GString& language) {
    const GStringFileSettings& settings = FileSettings();
    // Disabled string files are not read, wherever they are.
    if (!settings.stringFilesEnabled) return 0;
    return GStringFileReader::LoadFolder(settings.stringFilesFolder, settings.filePrefix, settings.minVersion,
                                         settings.maxVersion, settings.digitCount, language);
}

void ListFileLanguages(GTable<GString>& out) {
    out.RemoveAll();
    const GStringFileSettings& settings = FileSettings();
    if (!settings.stringFilesEnabled) return;
    GTable<GPathName> files;
    // The empty language matches any file name, so the files of all languages are listed.
    GStringFileReader::ListMatchingFiles(settings.stringFilesFolder, settings.filePrefix, settings.minVersion,
                                         settings.maxVersion, settings.digitCount, GString(), files);
    // A file's language is that of its last table, which only reading the
    // whole file tells (and registers its texts): the language cache
    // remembers it across runs. Without a cache every file is read.
    GLanguageInfoCache* cache = GLanguageInfoCache::Instance();
    for (int32_t i = 0; i < files.Count(); ++i) {
        if (cache) {
            out.Append(cache->GetEntry(files[i]).languageId);
            continue;
        }
        GStringFileReader reader(files[i]);
        reader.ReadFile();
        // The list may hold repeats, and an empty name for a file without a table; the caller
        // merges it with AddUnique.
        out.Append(reader.Language());
    }
}

namespace {

struct DumpEntry {
    GEncoding* encoding;
    int32_t id;
    // Borrowed from the table's entry, so the tables must stay in place while the dump runs.
    const GString* text;
};

// The name of a dumped file; a language code read from a file must not
// steer the file out of the folder.
GPathName DumpFilePath(const GPathName& folder, const GString& language, int32_t n) {
    GString name = FileSettings().dumpPrefix;
    name.Append(ASCIIText("__StringFile_"));
    GString safeLanguage(language);
    GPathName::ReplaceIllegalCharacters(safeLanguage, 4, u'_');
    name.Append(safeLanguage);
    name.Append(ASCIIText("_"));
    // The number keeps apart the files of one language that differ in encoding. With prefix "App",
    // language "frFR" and n = 0 the name is "App__StringFile_frFR_0.lng".
    name.Append(GString(n));
    name.Append(ASCIIText(".lng"));
    GPathName path(folder);
    path.AppendText(name);
    return path;
}

void WriteDumpFile(const GPathName& path, const GString& language, GEncoding* encoding, const DumpEntry* entries,
                   size_t count) {
    GEncoding* unicode = GUnicodeEncoding::Instance();
    GEncoding* writeEncoding = encoding;
    // Entries with a null, Unicode or Shift-JIS encoding are written as Unicode. The header below
    // still names the entries' own encoding, or "Unknown" for null.
    if (!encoding || encoding == unicode || encoding == GPlatformEncoding::ShiftJIS()) writeEncoding = unicode;
    GFileOutStream file(path, true);
    GText2BinStream out(file, writeEncoding);
    out.WriteCString("StringTable ");
    out.WriteString(language);
    out.WriteCString(" ");
    if (encoding)
        out.WriteString(GString(encoding->Name(), GASCIIEncoding::Instance()));
    else
        out.WriteCString("Unknown");
    out.WriteLineEnd();
    for (size_t i = 0; i < count; ++i) {
        out.WriteCString("\tString\t");
        out.WriteString(GString(entries[i].id));
        // The comma directly follows the number, in the form that ParseIdentifier stops at when
        // the file is read back.
        out.WriteCString(",\t");
        out.WriteQuotedString(*entries[i].text);
        out.WriteLineEnd();
    }
    out.WriteCString("EndStringTable");
    out.WriteLineEnd();
}

}  // namespace

void WriteStringFiles(const GPathName& folder) {
    EnsureReady();
    Registry& r = TheRegistry();
    // Goes through the tables rather than the language list, so the neutral table is dumped too. A
    // table without entries produces no file.
    for (int32_t t = 0; t < r.tables.Capacity(); ++t) {
        if (!r.tables.IsOccupied(t)) continue;
        const GString& language = r.tables.KeyAt(t);
        const GStringTableLanguage* table = r.tables.ValueAt(t);
        GTable<int32_t> ids;
        table->GetIDs(ids);
        std::vector<DumpEntry> entries;
        entries.reserve(static_cast<size_t>(ids.Count()));
        for (int32_t i = 0; i < ids.Count(); ++i) {
            const GStringTableEntry* entry = table->Find(ids[i]);
            entries.push_back(DumpEntry{entry->encoding, ids[i], &entry->text});
        }
        // A table header names a single encoding, so entries are grouped by encoding first and
        // ordered by id within each group. Comparing addresses serves just to bring equal
        // encodings together; which group comes first can differ from run to run.
        std::sort(entries.begin(), entries.end(), [](const DumpEntry& a, const DumpEntry& b) {
            const auto ka = reinterpret_cast<uintptr_t>(a.encoding);
            const auto kb = reinterpret_cast<uintptr_t>(b.encoding);
            return ka != kb ? ka < kb : a.id < b.id;
        });
        int32_t n = 0;
        // Each pass writes one stretch of equal encoding. Three entries with encodings A, A, B
        // give file 0 with two texts and file 1 with one.
        for (size_t begin = 0; begin < entries.size();) {
            size_t end = begin;
            while (end < entries.size() && entries[end].encoding == entries[begin].encoding) ++end;
            WriteDumpFile(DumpFilePath(folder, language, n++), language, entries[begin].encoding, &entries[begin],
                          end - begin);
            begin = end;
        }
    }
}

void DumpStringFiles(const GString& runName) {
    try {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return;
        GPathName programFolder;
        programFolder.SetFromPlatform(GString(program.parent_path().string(), GUTF8Encoding::Instance()));
        GPathName marker(programFolder);
        marker.AppendText(ASCIIText("PalvenneStringFiles.prefs"));
        // The dump happens only when this file lies beside the program. The same file also holds
        // the setting for the output folder.
        if (!GFileSystem::FileExistsNoThrow(marker)) return;

        GPrefFileModule prefs(marker, GUnicodeEncoding::Instance());
        const GBuffer group("General");
        const GBuffer key("OutputFolder");
        GPathName output;
        const GString& value = prefs.Get(group, key);
        if (value.IsEmpty()) {
            output = programFolder;
            // An empty setting is filled in with the program's folder, so the file then shows
            // where the output goes and can be edited.
            prefs.Set(group, key, programFolder.GetPlatformString());
            try {
                prefs.Save();
            } catch (const GException&) {
                // The dump goes on without the remembered folder.
            }
        } else {
            output.SetFromPlatform(value);
        }

        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[96];
        // The "%02.f" format prints a double without decimals, padded with zeros. Months count
        // from 0 and years from 1900 in std::tm, so day 5, month 2, year 100 at 14:07:09 in
        // process 321 gives "UTC_05032000_140709_321". The process id separates runs started
        // within the same second.
        std::snprintf(stamp, sizeof stamp, "UTC_%02.f%02.f%04.f_%02.f%02.f%02.f_%u", double(utc.tm_mday),
                      double(utc.tm_mon + 1), double(utc.tm_year + 1900), double(utc.tm_hour), double(utc.tm_min),
                      double(utc.tm_sec), static_cast<unsigned>(ovplatform::CurrentProcessId()));
        GString runFolder = ASCIIText("strings from run ");
        runFolder.Append(runName);
        runFolder.Append(ASCIIText(" "));
        runFolder.Append(ASCIIText(stamp));
        output.AppendText(ASCIIText("StringFiles"));
        output.AppendText(runFolder);
        WriteStringFiles(output);
    } catch (const GSimpleException&) {
        // A developer aid: it never stands in the way of shutting down.
    }
}

}  // namespace GStringTable
