#pragma once
// The hexadecimal form of a string was switched.
#include "GAString.h"
#include "GAUndoInfo.h"

class GAUndoStringHex : public GAUndoInfo {
public:
    GAUndoStringHex(const GAString& string, bool hex);
    void Undo() override;
    void Redo() override;

private:
    GAString fString;
    uint8_t fHex;
};
