/*
 * Works in two phases that share fFound: HandleExtGState gathers dictionaries during a walk, and
 * DeleteEntries strips them afterwards.
 */
#include "GRemoveExtGStateEntries.h"

GRemoveExtGStateEntries::GRemoveExtGStateEntries(std::initializer_list<const char*> keys) {
    for (const char* key : keys) fKeys.emplace_back(key);
}

void GRemoveExtGStateEntries::HandleExtGState(const GADict& extGState) {
    if (!extGState.IsValid() || fSeen.Contains(extGState.GetObjectImp())) return;
    for (const GName& key : fKeys) {
        if (!extGState.Has(key)) continue;
        fSeen.Set(extGState.GetObjectImp(), true);
        fFound.push_back(extGState);
        // One key is enough to keep the dictionary, since DeleteEntries tries all the keys again.
        return;
    }
}

int32_t GRemoveExtGStateEntries::DeleteEntries() {
    int32_t changed = 0;
    for (const GADict& dict : fFound) {
        bool any = false;
        for (const GName& key : fKeys) {
            if (!dict.Has(key)) continue;
            dict.Remove(key);
            any = true;
        }
        // Adds at most 1 per dictionary: one that loses both TR and TR2 counts once.
        changed += any;
    }
    fFound.clear();
    return changed;
}
