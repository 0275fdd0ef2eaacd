/*
 * Steps a live table iterator over an array and hands out the resolved elements, with an index
 * that is -1 whenever the iterator has no current element.
 */
#include "GAArrayIteratorNativeImp.h"

#include "GAArrayNativeImp.h"
#include "GAObject.h"

GAArrayIteratorNativeImp::GAArrayIteratorNativeImp(GAArrayNativeImp& array, bool reverse)
    : fArray(&array), fIterator(array.Elements(), reverse) {}

GAArrayIteratorNativeImp::~GAArrayIteratorNativeImp() {}

bool GAArrayIteratorNativeImp::Next(GAObject& out) {
    // At the end `out` keeps its previous value.
    if (!fIterator.Next()) return false;
    out = GAObject(GAObjectNativeImp::Resolved(fIterator.Current()));
    return true;
}

int32_t GAArrayIteratorNativeImp::GetIndex() const {
    // A detached iterator must not look at the array: it may be gone.
    if (fIterator.GetState() != GTable<GAObjectImp*>::Iterator::kValid) return -1;
    const int32_t index = fIterator.Index();
    return index >= 0 && index < fArray->GetCount() ? index : -1;
}
