/*
 * Keeps the visited record of a walk: MarkVisited fills it and WasVisited queries it, with
 * indirect objects found by key and a direct root by pointer.
 */
#include "GAProcessingStrategy.h"

#include "GAObject.h"

GAProcessingStrategy::GAProcessingStrategy() : fVisited(7), fFirstObject(true), fDirectRoot(nullptr) {}

GAProcessingStrategy::~GAProcessingStrategy() {}

bool GAProcessingStrategy::WalksArraysBackwards() { return false; }

void GAProcessingStrategy::MarkVisited(const GAObject& object) {
    const bool indirect = object.IsIndirect();
    if (indirect || fFirstObject) fVisited.Set(GAObjectKey(object), 1);
    if (!indirect && fFirstObject) fDirectRoot = object.GetObjectImp();
    // Cleared by the first mark of either kind, so after an indirect root no direct object is
    // recorded.
    fFirstObject = false;
}

bool GAProcessingStrategy::WasVisited(const GAObject& object) const {
    // Most members of a walk are direct: numbers, names, small arrays.
    if (!object.IsIndirect()) return fDirectRoot && object.GetObjectImp() == fDirectRoot;
    return fVisited.Contains(GAObjectKey(object));
}
