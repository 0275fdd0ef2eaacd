/*
 * Walks the table of an in-memory dictionary by slot number, with all three Next calls sharing
 * Advance and one position. NextKey followed by NextValue therefore gives the key of one entry and
 * the value of the following one; Next reads both from the same entry.
 */
#include "GADictIteratorInlineImp.h"

#include "GADictInlineImp.h"
#include "GAObject.h"

GADictIteratorInlineImp::GADictIteratorInlineImp(GADictInlineImp& dict) : fDict(&dict), fSlot(-1) {
    fDict->OpenIterator();
}

GADictIteratorInlineImp::~GADictIteratorInlineImp() { fDict->CloseIterator(); }

bool GADictIteratorInlineImp::Advance() {
    const GADictInlineImp::Entries& entries = fDict->GetEntries();
    // Starting from -1, entries in slots 2 and 5 of a 7-slot table give 2, then 5, then the
    // resting position 7.
    const int32_t next = entries.NextEntry(fSlot);
    // At the end the position rests past the last slot, so that further
    // calls keep answering false.
    fSlot = next >= 0 ? next : entries.Capacity();
    return next >= 0;
}

bool GADictIteratorInlineImp::NextKey(GName& out) {
    if (!Advance()) return false;
    out = fDict->GetEntries().KeyAt(fSlot);
    return true;
}

bool GADictIteratorInlineImp::NextValue(GAObject& out) {
    if (!Advance()) return false;
    out = GAObject(fDict->GetEntries().ValueAt(fSlot));
    return true;
}

bool GADictIteratorInlineImp::Next(GName& key, GAObject& value) {
    if (!Advance()) return false;
    key = fDict->GetEntries().KeyAt(fSlot);
    value = GAObject(fDict->GetEntries().ValueAt(fSlot));
    return true;
}
