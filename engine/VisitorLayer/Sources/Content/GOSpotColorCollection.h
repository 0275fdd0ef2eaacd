#pragma once
// The spot colorants met in a run, keyed by a normalised name: the name as
// text, upper-cased, and with the ignore-suffixes flag cut after its first
// run of digits. Each entry keeps the alternate definition of its colorant
// (the alternate space's family and the tint transform at full tint) and the
// names as written under which it was met. A key name met again with
// another definition gets an entry of its own and is noted on the list of
// conflicts; one met with the same definition only adds its written name.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GBuffer.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOSpotColorCollection {
public:
    struct Entry {
        GBuffer keyName;
        GTable<GBuffer> writtenNames;
        int32_t alternateType = 0;
        GTable<double> alternateValues;
        // The colorant's space has a colorant "None".
        bool hasNone = false;
        // Free for the collection's users.
        bool done = false;

        // 0 the same definition; 1 another (other family or values more
        // than 0.001 apart); 2 undecidable, because one side has a "None".
        int32_t SameAlternate(const Entry& other) const;
    };

    explicit GOSpotColorCollection(bool ignoreSuffixes = false);
    // Copies the entries; the copy's conflicts start empty. Assigning takes
    // the conflicts over too, as the copy's own entries.
    GOSpotColorCollection(const GOSpotColorCollection& other);
    GOSpotColorCollection& operator=(const GOSpotColorCollection& other);
    ~GOSpotColorCollection();

    // Files every colorant of a Separation space (of a DeviceN space too
    // when allowed), looked at under Indexed and pattern spaces.
    void Add(GOColorSpaceResource* space, bool deviceNAllowed);
    // Files the entry as the class comment says.
    void Insert(std::unique_ptr<Entry> entry);

    // How the entry stands to those filed under its key name: kIdentical
    // (`index` then names the entry of the same definition), else
    // kDifferent when one of them has another family or other values, else
    // kUndecidable when all of them share its family but one side has a
    // "None"; kNewName when no entry has the key name.
    enum FindResult : int32_t { kNewName = 0, kIdentical = 1, kDifferent = 2, kUndecidable = 3 };
    int32_t Find(const Entry& entry, int32_t& index) const;

    // The name as PDF text, upper-cased by the Unicode simple case mapping
    // (whatever the locale), cut after its first run of the digits 0 to 9
    // when asked; as UTF-8.
    static GBuffer MakeKeyName(const GBuffer& name, bool ignoreSuffixes);

    int32_t GetEntryCount() const { return static_cast<int32_t>(fEntries.size()); }
    Entry& GetEntry(int32_t index) { return *fEntries[static_cast<size_t>(index)]; }
    const Entry& GetEntry(int32_t index) const { return *fEntries[static_cast<size_t>(index)]; }
    // The indices of the entries filed under the key name, in filing order.
    const std::vector<size_t>& GetEntriesOf(const GBuffer& keyName) const;
    // The entries filed while another of their key name had a different
    // definition, in filing order; they are also among the entries.
    const GTable<Entry*>& GetConflicts() const { return fConflicts; }
    int32_t GetNameCount() const { return fNameCount; }
    bool GetIgnoreSuffixes() const { return fIgnoreSuffixes; }

private:
    std::vector<std::unique_ptr<Entry>> fEntries;
    // The entries of each key name, in filing order.
    std::unordered_map<std::string, std::vector<size_t>> fByKey;
    GTable<Entry*> fConflicts;
    int32_t fNameCount = 0;
    bool fIgnoreSuffixes;
};
