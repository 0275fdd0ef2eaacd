/*
 * Holds the array, the index and both values, so that either value can be put back at the same
 * place.
 */
#pragma once
// An element of an array was replaced.
#include <cstdint>

#include "GAArray.h"
#include "GAUndoInfo.h"

class GAUndoArrayPut : public GAUndoInfo {
public:
    GAUndoArrayPut(const GAArray& array, int32_t index, const GAObject& newValue, const GAObject& oldValue);
    void Undo() override;
    void Redo() override;

private:
    GAArray fArray;
    GAObject fNewValue;
    GAObject fOldValue;
    int32_t fIndex;
};
