#pragma once
// The page slices of one document slice by page index. A cache made for a
// live document follows its page insertions and removals, so that the
// records stay with their pages.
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

class GrRDBPageSliceCache : public GReceiver<GADocDeletePagesMessage>,
                            public GReceiver<GADocInsertPagesMessage>,
                            public GReceiver<GPair<GODocument*, int32_t>>,
                            public GReceiver<GSharedObject<GOPage>> {
public:
    struct Entry {
        GSharedObject<GrRDBSlicePage> slice;  // none while not in memory
        int32_t arrayIndex = -1;              // -1: never written
        bool changed = false;
    };

    // For the live document `document`; `owner` is the document slice's
    // node, the holder of the page slices made here.
    GrRDBPageSliceCache(const GADoc& document, GrRecordCollectionParent* owner);
    ~GrRDBPageSliceCache() override;

    GrRDBSlicePage* GetOrCreate(GOPage& page);
    // None when the index has no entry.
    GrRDBSlicePage* Get(int32_t pageIndex) const;
    // The page indices of the entries, ascending.
    void SortedIndices(GTable<int32_t>& out) const;
    // Null when the index has no entry.
    const Entry* GetEntry(int32_t pageIndex) const { return fEntries.Lookup(pageIndex); }
    // Every in-memory slice finishes; its entry is changed when it had changes.
    void RefreshFlags();
    // The "PageSlices" array in `doc`, with every entry that changed since
    // it was last written written again, in ascending page order.
    GAArray WriteAll(const GADoc& doc);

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
    // `rule` moves an index in place and answers whether its entry stays.
    template <class Rule>
    void Rekey(Rule rule);

    GADoc fDocument;
    GrRecordCollectionParent* fOwner;
    GDict<int32_t, Entry> fEntries;
    GAArray fArray;
    // Set between the document model's announcement of a page removal and
    // its report of it: the object layer's deletion message sent inside
    // that bracket is the same removal and must not move the entries again.
    bool fInModelRemoval = false;
};
