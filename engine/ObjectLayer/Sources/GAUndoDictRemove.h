#pragma once
// A key was removed from a dictionary.
#include "GADict.h"
#include "GAUndoInfo.h"
#include "GName.h"

class GAUndoDictRemove : public GAUndoInfo {
public:
    GAUndoDictRemove(const GADict& dict, const GName& key, const GAObject& value);
    void Undo() override;
    void Redo() override;

private:
    GADict fDict;
    GAObject fValue;
    GName fKey;
};
