/*
 * Stores the removed value under its key again on undo and removes the key on redo.
 */
#include "GAUndoDictRemove.h"

GAUndoDictRemove::GAUndoDictRemove(const GADict& dict, const GName& key, const GAObject& value)
    : fDict(dict), fValue(value), fKey(key) {}

void GAUndoDictRemove::Undo() { fDict.Put(fKey, fValue); }

void GAUndoDictRemove::Redo() { fDict.Remove(fKey); }
