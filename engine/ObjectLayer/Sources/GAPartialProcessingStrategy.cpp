/*
 * Narrows a graph walk by two sets: dictionary keys, read as an allow list or a deny list
 * depending on fKeysIncluded, and excluded objects, compared by implementation pointer.
 */
#include "GAPartialProcessingStrategy.h"

GAPartialProcessingStrategy::GAPartialProcessingStrategy(bool checkValues, bool keysIncluded)
    : fCheckValues(checkValues), fKeysIncluded(keysIncluded), fExcluded(7), fKeys(7) {}

GAPartialProcessingStrategy::~GAPartialProcessingStrategy() {}

bool GAPartialProcessingStrategy::WantsEntry(const GName& key, const GAObject& value) {
    const bool listed = fKeys.Contains(key);
    const bool wanted = fKeysIncluded ? listed : !listed;
    if (!wanted) return false;
    // The key decides first. Without fCheckValues an excluded object still passes as an entry's
    // value, though WantsElement refuses it when asked directly.
    return !fCheckValues || WantsElement(value);
}

bool GAPartialProcessingStrategy::WantsElement(const GAObject& object) {
    return !fExcluded.Contains(object.GetObjectImp());
}

void GAPartialProcessingStrategy::AddExcludedObject(const GAObject& object) {
    if (object.IsValid()) fExcluded.Set(object.GetObjectImp(), object);
}

void GAPartialProcessingStrategy::AddKey(const GName& key) { fKeys.Set(key, 1); }

void GAPartialProcessingStrategy::SkipKey(const GName& key) { fKeys.Set(key, 1); }
