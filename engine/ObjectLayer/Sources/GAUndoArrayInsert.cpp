/*
 * Removes the inserted element on undo and inserts it again on redo.
 */
#include "GAUndoArrayInsert.h"

GAUndoArrayInsert::GAUndoArrayInsert(const GAArray& array, int32_t index, const GAObject& value)
    : fArray(array), fValue(value), fIndex(index) {
    // The count already includes the new element: an append that leaves five is kept as index 4.
    const int32_t count = fArray.GetCount();
    if (fIndex >= count) fIndex = count - 1;
}

void GAUndoArrayInsert::Undo() { fArray.RemoveAt(fIndex); }

void GAUndoArrayInsert::Redo() { fArray.Insert(fIndex, fValue); }
