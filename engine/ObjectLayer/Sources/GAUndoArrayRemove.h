#pragma once
// An element was removed from an array.
#include <cstdint>

#include "GAArray.h"
#include "GAUndoInfo.h"

class GAUndoArrayRemove : public GAUndoInfo {
public:
    GAUndoArrayRemove(const GAArray& array, int32_t index, const GAObject& value);
    void Undo() override;
    void Redo() override;

private:
    GAArray fArray;
    GAObject fValue;
    int32_t fIndex;
};
