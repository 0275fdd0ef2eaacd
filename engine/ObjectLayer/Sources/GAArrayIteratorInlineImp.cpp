/*
 * Delivers the elements as handles by stepping a live iterator of the array's table. GetIndex
 * reads the position from that iterator, so it follows insertions and removals.
 */
#include "GAArrayIteratorInlineImp.h"

#include "GAArrayInlineImp.h"
#include "GAObject.h"

GAArrayIteratorInlineImp::GAArrayIteratorInlineImp(GAArrayInlineImp& array, bool backwards)
    : fArray(&array), fIterator(array.Elements(), backwards) {}

GAArrayIteratorInlineImp::~GAArrayIteratorInlineImp() {}

bool GAArrayIteratorInlineImp::Next(GAObject& out) {
    if (!fIterator.Next()) return false;
    out = GAObject(fIterator.Current());
    return true;
}

int32_t GAArrayIteratorInlineImp::GetIndex() const {
    // A detached iterator must not look at the array: it may be gone.
    if (fIterator.GetState() != GTable<GAObjectImp*>::Iterator::kValid) return -1;
    const int32_t index = fIterator.Index();
    // A position outside the current elements is reported as -1.
    return index >= 0 && index < fArray->GetCount() ? index : -1;
}
