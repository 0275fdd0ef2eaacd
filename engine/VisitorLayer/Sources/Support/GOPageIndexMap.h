#pragma once
// A page-index map over the page insertions and removals recorded during a
// run: each event is {index, delta}, the index in the document's numbering
// at the moment of the event, a negative delta for -delta pages removed from
// the index on, a positive one for delta pages inserted there. MapForward
// takes an index of the numbering before the listed events (the view of a
// visitor that has not seen them) to the numbering after them; MapBack goes
// the other way. Either answers -1 for a page that does not exist on the
// other side. The map does not own the lists, which must outlive it.
#include <cstdint>

#include "GOPageIndexMapBase.h"
#include "GTable.h"

struct GOPageEvent {
    int32_t index;
    int32_t delta;
};

typedef GTable<GOPageEvent> GOPageEventList;

class GOPageIndexMap : public GOPageIndexMapBase {
public:
    // The lists in the order in which their events happened.
    explicit GOPageIndexMap(const GTable<const GOPageEventList*>& lists) : fLists(lists) {}
    ~GOPageIndexMap() override;

    int32_t MapForward(int32_t index) const;
    int32_t MapBack(int32_t index) const;

    // The document asks under its own names.
    int32_t ToDocumentIndex(int32_t pageIndex) const override { return MapForward(pageIndex); }
    int32_t FromDocumentIndex(int32_t documentIndex) const override { return MapBack(documentIndex); }

private:
    GTable<const GOPageEventList*> fLists;
};
