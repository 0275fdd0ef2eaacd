#pragma once
// A colour library of process colours: named cyan, magenta, yellow and black
// values, kept in insertion order. Names are unique as far as the library's
// own operations go; a library read from text keeps its records as they
// come, duplicates included, and lookups find the first.
//
// Its text is a dictionary text with "LibraryName" and "LibraryData", the
// latter a list text of entry texts; a table of libraries travels as a list
// text of library texts (each level quotes the one inside it again).
#include <cstdint>
#include <memory>

#include "GOVColorLibrary.h"
#include "GOVLibraryColor.h"
#include "GString.h"
#include "GTable.h"
#include "GValueImp.h"

class GOVCMYKColorLibrary : public GOVColorLibrary {
public:
    // Empty, named by the engine text "CMYK Color Library".
    GOVCMYKColorLibrary();
    explicit GOVCMYKColorLibrary(const GString& text);
    ~GOVCMYKColorLibrary() override;

    // The default name of a new library.
    static GString DefaultName();

    const GString& GetName() const override { return fName; }
    void SetName(const GString& name) { fName = name; }
    void GetColorNames(GTable<GString>& out) const override;
    int32_t GetCount() const override { return fEntries.Count(); }
    std::unique_ptr<GOVLibraryColor> FindColor(const GString& name) const override;
    // A colour of the shared DeviceCMYK space with the entry's values.
    std::unique_ptr<GOVLibraryColor> GetColor(int32_t index) const override;
    bool Contains(const GString& name) const override { return IndexOf(name) >= 0; }

    // The entry at `index`, or null outside the list.
    const GOVCMYKColorEntry* GetEntry(int32_t index) const;
    // The first entry with the name (exact comparison), or -1.
    int32_t IndexOf(const GString& name) const;
    // Copies the entry with the name into `out`; false (out untouched) when
    // there is none.
    bool Get(const GString& name, GOVCMYKColorEntry& out) const;
    // Appends an entry of a new name (true); otherwise the entry of that
    // name takes the given one's values where it stands (false).
    bool Put(const GOVCMYKColorEntry& entry);
    bool Add(const GString& name, double cyan, double magenta, double yellow, double black);
    // Replaces the entry at a valid index when the name is not held by
    // another entry; otherwise nothing.
    void ReplaceAt(int32_t index, const GOVCMYKColorEntry& entry);
    // Removes the entry at a valid index; later entries move up.
    void RemoveAt(int32_t index);
    void Clear() { fEntries.RemoveAll(); }

    // Replaces `out` by the library's text.
    void SaveToText(GString& out) const;
    // Replaces the library by the one of a text. What is no dictionary text
    // gives the default name and no entries; a damaged text keeps what could
    // be read before the damage.
    void LoadFromText(const GString& text);

    // A table of libraries as one list text, and back (the table replaced).
    static void TableToText(const GTable<GOVCMYKColorLibrary>& libraries, GString& out);
    static void TableFromText(const GString& text, GTable<GOVCMYKColorLibrary>& out);

private:
    GString fName;
    GTable<GOVCMYKColorEntry> fEntries;
};

template <class T>
struct GValueTypeOf;
template <>
struct GValueTypeOf<GTable<GOVCMYKColorLibrary>> {
    static constexpr uint32_t kType = GValueImp::kTypeCMYKColorLibraryTable;
};
