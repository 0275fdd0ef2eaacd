#pragma once
// The colours a document or page uses, as a colour-information gatherer
// files them: one entry per distinct colour space (spaces with equal PDF
// content share one) and, when the report keeps values, the distinct colour
// values used with each space. Entries are listed in the order first met.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "GACachingHashingStrategy.h"
#include "GNonCopyable.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOColorValue;

class GOColorInfoReport : private GNonCopyable {
public:
    // Mode 1 keeps the values; any other mode the spaces only.
    explicit GOColorInfoReport(int32_t mode);
    virtual ~GOColorInfoReport();

    bool KeepsValues() const { return fKeepValues; }
    // Files the colour; a colour without a space is not filed.
    void AddColor(const GOColorSpec& color);

    int32_t GetSpaceCount() const { return static_cast<int32_t>(fEntries.size()); }
    GOColorSpaceResource* GetSpace(int32_t index) const;
    // How many values the entry of the space keeps (0 for spaces only).
    int32_t GetValueCount(int32_t index) const;

    // A walk over the spaces in filing order; spaces filed during the walk
    // are met by it. The report counts its live walks and tells them when it
    // goes, so a walk that outlives its report ends instead of reading freed
    // entries.
    class SpaceIterator : private GNonCopyable {
    public:
        explicit SpaceIterator(const GOColorInfoReport& report);
        ~SpaceIterator();
        // The report's NextSpace, null once the report is gone.
        GOColorSpaceResource* Next() { return fReport ? fReport->NextSpace(*this) : nullptr; }

    private:
        friend class GOColorInfoReport;
        const GOColorInfoReport* fReport;
        int32_t fIndex = 0;
        SpaceIterator* fNext;
    };
    SpaceIterator BeginSpaces() const { return SpaceIterator(*this); }
    // The next space, or null after the last (and for a walk of another
    // report or of one that is gone).
    GOColorSpaceResource* NextSpace(SpaceIterator& it) const;
    int32_t GetLiveIteratorCount() const { return fLiveIterators; }

private:
    struct ValueOrder {
        bool operator()(const GOColorValue* a, const GOColorValue* b) const;
    };
    using ValueSet = std::set<GOColorValue*, ValueOrder>;

public:
    struct ColorIterator {
        int32_t entry = -1;
        ValueSet::const_iterator at;
    };
    ColorIterator BeginColors() const { return ColorIterator(); }
    // The next value (in its entry's order), or null after the last.
    const GOColorValue* NextValue(ColorIterator& it) const;
    // The next colour: its entry's space and a copy of the value.
    bool NextColor(ColorIterator& it, GOColorSpec& out) const;

private:
    struct Entry {
        GSharedObject<GOColorSpaceResource> space;
        ValueSet values;
    };
    Entry& FindOrAdd(GOColorSpaceResource* space);

    bool fKeepValues;
    std::vector<std::unique_ptr<Entry>> fEntries;
    std::unordered_multimap<int32_t, int32_t> fByHash;
    GACachingHashingStrategy fStrategy;
    mutable SpaceIterator* fIterators = nullptr;
    mutable int32_t fLiveIterators = 0;
};
