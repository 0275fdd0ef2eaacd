#pragma once
// The page slices of one document slice by page index. A cache made for a
// live document follows its page insertions and removals, so that the
// records stay with their pages. Memory stays bounded: once more than
// kMaxInMemory slices are in memory, those only the cache holds are written
// into the page-slice array and released; they are read again on demand.
#include <cstdint>

#include "GAArray.h"
#include "GADoc.h"
#include "GADocDeletePagesMessage.h"
#include "GADocInsertPagesMessage.h"
#include "GDict.h"
#include "GPair.h"
#include "GReceiver.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GrRDBSlicePage.h"

class GODocument;
class GOPage;
class GrRDBSliceDoc;

class GrRDBPageSliceCache : public GReceiver<GADocDeletePagesMessage>,
                            public GReceiver<GADocInsertPagesMessage>,
                            public GReceiver<GPair<GODocument*, int32_t>>,
                            public GReceiver<GSharedObject<GOPage>> {
public:
    struct Entry {
        GSharedObject<GrRDBSlicePage> slice;  // none while not in memory
        int32_t arrayIndex = -1;              // -1: never written
        bool changed = false;
        // The configurations of the slice's own records as it was read from
        // the array or last left memory (then known only for a slice without
        // a parent slice).
        GTable<GrRecordConfiguration*> configurations;
        bool configurationsKnown = false;
    };

    static constexpr int32_t kMaxInMemory = 200;

    // For the live document `document`; `owner` is the document slice's
    // node, the holder of the page slices made here.
    GrRDBPageSliceCache(const GADoc& document, GrRecordCollectionParent* owner);
    // From a persisted "PageSlices" array: every element becomes an entry
    // without a slice in memory, and the configurations its records name
    // are read into the store. Follows no document.
    GrRDBPageSliceCache(const GAArray& array, GrRecordCollectionParent* owner);
    ~GrRDBPageSliceCache() override;

    // Made when the page has no entry; a slice read back is attached.
    GrRDBSlicePage* GetOrCreate(GOPage& page);
    // None when the index has no entry; read back when not in memory. The
    // pointer stays valid until the next call that brings a slice into
    // memory, unless the caller holds a reference.
    GrRDBSlicePage* Get(int32_t pageIndex);
    // The page indices of the entries, ascending.
    void SortedIndices(GTable<int32_t>& out) const;
    // Null when the index has no entry.
    const Entry* GetEntry(int32_t pageIndex) const { return fEntries.Lookup(pageIndex); }
    // Every in-memory slice finishes; its entry is changed when it had changes.
    void RefreshFlags();
    // The "PageSlices" array in `doc` (a deep copy when it lives in another
    // document), with every entry that changed since it was last written
    // written again, in ascending page order.
    GAArray WriteAll(const GADoc& doc);
    // Every in-memory slice is linked to its parent page slice again; one
    // whose page no longer matches the parent's leaves the cache.
    void RelinkToParent();
    // Tells every in-memory slice its page (none: detach).
    void DetachPages();
    int32_t GetInMemoryCount() const { return fInMemory; }
    int32_t GetEntryCount() const { return fEntries.Count(); }
    const GDict<int32_t, Entry>& GetEntries() const { return fEntries; }
    void Receive(int32_t id, const GADocDeletePagesMessage& message) override;
    void Receive(int32_t id, const GADocInsertPagesMessage& message) override;
    void Receive(int32_t id, const GPair<GODocument*, int32_t>& message) override;
    void Receive(int32_t id, const GSharedObject<GOPage>& page) override;

private:
    bool IsLiveDocument(const GADoc& doc) const;
    // Entries after `last` move down by the range's length; those inside go.
    void RemoveRange(int32_t first, int32_t last);
    // Entries at `from` and above move up by `count`; one pushed past the
    // largest index goes.
    void ShiftUp(int32_t from, int32_t count);
    void WriteEntry(Entry& entry);
    // Writes and releases the slices only the cache holds, all but the
    // entry `keep`, once more than kMaxInMemory are in memory.
    void Evict(int32_t keep);
    // Reads the entry's slice from the array and links it to its parent.
    void Load(Entry& entry);
    // The slice of the same page in the parent document slice, or none.
    GrRDBSlicePage* ParentSliceOf(int32_t pageIndex) const;
    void SetSlice(Entry& entry, GrRDBSlicePage* slice);
    // `rule` moves an index in place and answers whether its entry stays.
    template <class Rule>
    void Rekey(Rule rule);

    GADoc fDocument;
    GrRecordCollectionParent* fOwner;
    GDict<int32_t, Entry> fEntries;
    GAArray fArray;
    int32_t fInMemory = 0;
    // Set between the document model's announcement of a page removal and
    // its report of it: the object layer's deletion message sent inside
    // that bracket is the same removal and must not move the entries again.
    bool fInModelRemoval = false;
};
