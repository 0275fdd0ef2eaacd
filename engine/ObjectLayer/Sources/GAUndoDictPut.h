#pragma once
// A value was stored under a key of a dictionary.
#include <cstdint>

#include "GADict.h"
#include "GAUndoInfo.h"
#include "GName.h"

class GAUndoDictPut : public GAUndoInfo {
public:
    GAUndoDictPut(const GADict& dict, const GName& key, const GAObject& newValue, const GAObject& oldValue,
                  bool hadKey);
    // A key that was absent before is removed again, not set to null.
    void Undo() override;
    void Redo() override;

private:
    GADict fDict;
    GAObject fNewValue;
    GAObject fOldValue;
    uint8_t fHadKey;
    GName fKey;
};
