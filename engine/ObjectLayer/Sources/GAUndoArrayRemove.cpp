/*
 * Inserts the removed element at the recorded index on undo and removes it there again on redo.
 */
#include "GAUndoArrayRemove.h"

GAUndoArrayRemove::GAUndoArrayRemove(const GAArray& array, int32_t index, const GAObject& value)
    : fArray(array), fValue(value), fIndex(index) {}

void GAUndoArrayRemove::Undo() { fArray.Insert(fIndex, fValue); }

void GAUndoArrayRemove::Redo() { fArray.RemoveAt(fIndex); }
