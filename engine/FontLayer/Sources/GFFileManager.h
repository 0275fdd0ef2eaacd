#pragma once
// The catalogue of the installed font files: the files the system's font
// configuration lists, each read with FreeType for its PostScript name and
// its kind. Two walks: every file, and the unique fonts (one entry per
// PostScript name, the first file of a kind usable for text preferred).
// Built on first use; Rescan reads the system's list again. Two folder
// lists add the font files directly inside their folders, after the
// system's: list 0 the library's folders, list 2 the user's.
#include <cstdint>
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
        // Parses the file (GFException when it no longer parses).
        GFFont LoadFont() const { return GFFont::FromPath(path); }
        // Whether the font layer loads files of this kind.
        bool IsLoadableFormat() const { return IsKindUsableForText(kind); }
        // A test the choosers of fonts pass through; an entry records no
        // facts for any test, so every test passes.
        bool PassesTest(int32_t) const { return true; }
    };

    // The process-wide catalogue.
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

private:
    GFFileManager() = default;
    void Scan();

    std::vector<std::string>* FolderList(int32_t list);

    bool fScanned = false;
    std::vector<std::string> fLibraryFolders;
    std::vector<std::string> fUserFolders;
    std::vector<Entry> fAll;
    std::vector<Entry> fUnique;
};
