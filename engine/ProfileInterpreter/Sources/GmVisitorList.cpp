/*
 * Passes visitors between a builder, this list and a run table without losing one when an append
 * throws. Append and AppendTable take ownership on entry, so their failure paths delete what was
 * not stored. HandTo gives the whole list away at once, and the owner flag then keeps the
 * destructor from deleting.
 */
#include "GmVisitorList.h"

#include "GOVTable.h"
#include "GOVisitorBase.h"

GmVisitorList::~GmVisitorList() {
    if (fOwner) DeleteVisitors();
}

void GmVisitorList::DeleteVisitors() {
    for (int32_t i = fVisitors.Count() - 1; i >= 0; --i) delete fVisitors[i];
    fVisitors.RemoveAll();
}

void GmVisitorList::Append(GOVisitorBase* visitor) {
    try {
        fVisitors.Append(visitor);
    } catch (...) {
        delete visitor;
        throw;
    }
}

void GmVisitorList::AppendTable(const GTable<GOVisitorBase*>& visitors) {
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        try {
            fVisitors.Append(visitors[i]);
        } catch (...) {
            // Those before i are already in the list, which deletes them; the rest would have no
            // owner.
            for (int32_t j = i; j < visitors.Count(); ++j) delete visitors[j];
            throw;
        }
    }
}

void GmVisitorList::AppendCopies(const GmVisitorList& other) {
    for (int32_t i = 0; i < other.Count(); ++i) Append(other.At(i)->Clone());
}

void GmVisitorList::HandTo(GOVTable& table) {
    // The table owns them from here on, also those it fails to take (it
    // deletes a visitor it cannot add).
    const GTable<GOVisitorBase*> visitors(fVisitors);
    // The copy above must come first: if it throws, the list still owns everything.
    fOwner = false;
    fVisitors.RemoveAll();
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        try {
            table.Append(visitors[i]);
        } catch (...) {
            for (int32_t j = visitors.Count() - 1; j > i; --j) delete visitors[j];
            throw;
        }
    }
}
