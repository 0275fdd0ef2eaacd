/*
 * Steps through the dictionary's table by slot number, with each public call moving one entry on
 * through Advance before it reads. The dictionary is not counted, so it must outlive the iterator.
 */
#include "GADictIteratorNativeImp.h"

#include "GADictNativeImp.h"
#include "GAObject.h"

GADictIteratorNativeImp::GADictIteratorNativeImp(GADictNativeImp& dict) : fDict(&dict), fSlot(-1) {
    fDict->OpenIterator();
}

GADictIteratorNativeImp::~GADictIteratorNativeImp() { fDict->CloseIterator(); }

bool GADictIteratorNativeImp::Advance() {
    const GADictNativeImp::Entries& entries = fDict->GetEntries();
    // Past the end the position rests after the last slot, so that further
    // calls keep answering false.
    const int32_t next = fSlot < entries.Capacity() ? entries.NextEntry(fSlot) : -1;
    // With capacity 7 and entries in slots 2 and 5, fSlot goes -1, 2, 5, 7 and then stays at 7.
    fSlot = next >= 0 ? next : entries.Capacity();
    return next >= 0;
}

bool GADictIteratorNativeImp::NextKey(GName& out) {
    if (!Advance()) return false;
    out = fDict->GetEntries().KeyAt(fSlot);
    return true;
}

// Shares its position with NextKey: calling one after the other gives the key of one entry and the
// value of the following one.
bool GADictIteratorNativeImp::NextValue(GAObject& out) {
    if (!Advance()) return false;
    out = GAObject(GAObjectNativeImp::Resolved(fDict->GetEntries().ValueAt(fSlot)));
    return true;
}

bool GADictIteratorNativeImp::Next(GName& key, GAObject& value) {
    if (!Advance()) return false;
    key = fDict->GetEntries().KeyAt(fSlot);
    value = GAObject(GAObjectNativeImp::Resolved(fDict->GetEntries().ValueAt(fSlot)));
    return true;
}
