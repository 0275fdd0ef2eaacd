#pragma once
// An element was inserted (or appended) into an array.
#include <cstdint>

#include "GAArray.h"
#include "GAUndoInfo.h"

class GAUndoArrayInsert : public GAUndoInfo {
public:
    // An index at or past the array's count is kept as the last index.
    GAUndoArrayInsert(const GAArray& array, int32_t index, const GAObject& value);
    void Undo() override;
    void Redo() override;

    int32_t GetIndex() const { return fIndex; }

private:
    GAArray fArray;
    GAObject fValue;
    int32_t fIndex;
};
