#pragma once
// The catalogue of the installed font files: the files the system's font
// configuration lists, each read with FreeType for its PostScript name and
// its kind. Two walks: every file, and the unique fonts (one entry per
// PostScript name, the first file of a kind usable for text preferred).
// Built on first use; Rescan reads the system's list again. Two folder
// lists add the font files directly inside their folders, after the
// system's: list 0 the library's folders, list 2 the user's.
//
// A manager made over a cache file reads what it knew of each font file
// from it, so that a file whose size and modification time have not changed
// is not opened again, and holds the file locked while it lives; the font
// layer's stop writes the cache back (GFFileManagerRegistry). The cache is
// outside input: a file that does not hold together is ignored whole.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GFFont.h"

class GOutStream;

class GFFileManager {
public:
    // Font kinds of the entries.
    enum Kind : int32_t {
        kKindUnknown = 0,
        kKindTrueType = 1,
        kKindOpenTypeCFF = 2,  // CFF outlines in an OpenType file
        kKindType1 = 3,
        kKindCFF = 4,          // a bare CFF program
        kKindBitmap = 5,       // BDF, PCF, Windows FNT: no outlines
    };

    struct Entry {
        std::string path;
        std::string name;    // PostScript name (the family name when it has none)
        std::string family;
        std::string style;
        int32_t kind = kKindUnknown;
        int32_t faceCount = 1;   // more than one: a collection of fonts
        bool symbolic = false;   // the program maps codes through a symbol cmap
        int64_t size = 0;        // of the file when it was read
        int64_t modified = 0;    // nanoseconds since 1970
        // Parses the file (GFException when it no longer parses).
        GFFont LoadFont() const { return GFFont::FromPath(path); }
        // Whether the font layer loads files of this kind.
        bool IsLoadableFormat() const { return IsKindUsableForText(kind); }
        // A test the choosers of fonts pass through; an entry records no
        // facts for any test, so every test passes.
        bool PassesTest(int32_t) const { return true; }
        // The descriptor's type: "FontTrueType", "FontOTFCFF", "FontType1",
        // "FontCFF" or "FontCollection"; empty for fonts without outlines.
        const char* GetTypeName() const;
        // The descriptor's names: the PostScript name, then the full name
        // (family and style) when it differs.
        std::vector<std::string> GetNames() const;
    };

    // A manager whose cache lives in the file (read now when it holds).
    explicit GFFileManager(const std::string& cacheFile);
    ~GFFileManager();
    GFFileManager(const GFFileManager&) = delete;
    GFFileManager& operator=(const GFFileManager&) = delete;

    // The current manager: the last one registered, else a process-wide
    // one without a cache.
    static GFFileManager& Instance();

    // Every installed font file, in the order the system lists them (sorted
    // by path, so the order does not depend on the font cache).
    const std::vector<Entry>& GetAllFiles();
    // One entry per PostScript name.
    const std::vector<Entry>& GetUniqueFonts();
    // Whether fonts of the kind can show text in a PDF font (outline fonts).
    static bool IsKindUsableForText(int32_t kind);
    // Forgets the lists; the next walk reads the system's list again.
    void Rescan();

    // The installed font of a PostScript name and kind: the first file of
    // the catalogue with both. Every file is looked at, not only the unique
    // fonts, because a name's unique entry may be a file of another kind
    // while a file of the asked kind is installed too. False when none.
    bool FindFont(const std::string& name, int32_t kind, Entry& out);
    // That font's file, every byte of it, written to `out`; false (nothing
    // written) when there is none or it cannot be read.
    bool LoadFontProgram(const std::string& name, int32_t kind, GOutStream& out);

    // Folder lists 0 (library) and 2 (user). A folder already in the list
    // is not added twice; other list numbers are ignored. The catalogue
    // takes changed lists in at the next Rescan.
    static constexpr int32_t kLibraryList = 0;
    static constexpr int32_t kUserList = 2;
    void AddFolder(int32_t list, const std::string& folder);
    void RemoveAllFolders(int32_t list);
    const std::vector<std::string>& GetFolders(int32_t list) const;

    // Reads one file; false when FreeType cannot open it.
    static bool ReadEntry(const std::string& path, Entry& out);

    // The scan that LoadSystemFonts names: the system's list read again.
    void LoadSystemFonts() { Rescan(); }

    const std::string& GetCacheFile() const { return fCacheFile; }
    // How many entries the cache file gave, and how many of them the last
    // scan took over without opening the file.
    int32_t GetCachedEntryCount() const { return static_cast<int32_t>(fCache.size()); }
    int32_t GetCacheHitCount() const { return fCacheHits; }
    // Whether the manager holds its cache file locked (no other manager
    // holds it).
    bool HoldsCacheFile() const { return fCacheHandle >= 0; }
    // Writes what the manager knows into its cache file and lets the file
    // go; false (the file untouched) when it does not hold the file.
    bool WriteCache();

    // A cache file that processes running at once share, for a manager
    // without a held cache file (a manager over one ignores this). What the
    // file holds is taken now, in the stored form of WriteCache; the file is
    // never held. A file that cannot be read or does not hold together is
    // passed over; an empty name gives the file up.
    void ShareCacheFile(const std::string& file);
    const std::string& GetSharedCacheFile() const { return fSharedFile; }
    // After a scan, makes the shared cache file hold the catalogue when it
    // does not already: the whole file is written beside it under a name of
    // its own and renamed over it, so a reader sees the old file or the new
    // one, never a part; missing folders on its path are made (mode 0700).
    // True when the file holds the catalogue (also when it already did);
    // false, with the file as it was, before a scan, without a shared file
    // or when it cannot be written.
    bool SaveSharedCacheFile();
    // The manager Instance falls back to, for the whole process.
    static GFFileManager& ProcessManager();

    // The stored form of entries, and its reading: false (nothing taken)
    // for bytes that are not a whole cache of this version.
    static std::string EncodeCache(const std::vector<Entry>& entries);
    static bool DecodeCache(const std::string& bytes, std::vector<Entry>& out);

private:
    GFFileManager() = default;
    void Scan();
    bool ReadCachedOrFile(const std::string& path, Entry& out);

    std::vector<std::string>* FolderList(int32_t list);

    bool fScanned = false;
    std::vector<std::string> fLibraryFolders;
    std::vector<std::string> fUserFolders;
    std::vector<Entry> fAll;
    std::vector<Entry> fUnique;
    std::string fCacheFile;
    int fCacheHandle = -1;
    std::map<std::string, Entry> fCache;  // by path
    std::string fSharedFile;
    // What the shared file held when it was read or last written, when that
    // was a whole cache; else empty.
    std::string fSharedBytes;
    int32_t fCacheHits = 0;
};

// The engine's stack of font-file managers. The last one registered is the
// current manager. A manager removed from the stack stays alive until the
// font layer stops, which writes its cache and deletes it.
class GFFileManagerRegistry {
public:
    // Takes the manager over.
    static void Register(GFFileManager* manager);
    static void RemoveLast();
    static GFFileManager* Current();
    // Writes and deletes the removed managers (every stop of the font layer).
    static void WriteRemoved();
};
