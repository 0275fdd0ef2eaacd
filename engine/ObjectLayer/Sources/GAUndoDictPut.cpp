/*
 * Restores the old value on undo, or removes the key if it was new, and stores the new value on
 * redo.
 */
#include "GAUndoDictPut.h"

GAUndoDictPut::GAUndoDictPut(const GADict& dict, const GName& key, const GAObject& newValue,
                             const GAObject& oldValue, bool hadKey)
    : fDict(dict), fNewValue(newValue), fOldValue(oldValue), fHadKey(hadKey ? 1 : 0), fKey(key) {}

void GAUndoDictPut::Undo() {
    if (fHadKey)
        fDict.Put(fKey, fOldValue);
    else
        fDict.Remove(fKey);
}

void GAUndoDictPut::Redo() { fDict.Put(fKey, fNewValue); }
