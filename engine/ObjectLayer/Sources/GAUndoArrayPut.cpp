/*
 * Puts the old value into the array slot on undo and the new one on redo.
 */
#include "GAUndoArrayPut.h"

GAUndoArrayPut::GAUndoArrayPut(const GAArray& array, int32_t index, const GAObject& newValue,
                               const GAObject& oldValue)
    : fArray(array), fNewValue(newValue), fOldValue(oldValue), fIndex(index) {}

void GAUndoArrayPut::Undo() { fArray.Put(fIndex, fOldValue); }

void GAUndoArrayPut::Redo() { fArray.Put(fIndex, fNewValue); }
