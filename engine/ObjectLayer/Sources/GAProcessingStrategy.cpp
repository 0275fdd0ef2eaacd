#include "GAProcessingStrategy.h"

#include "GAObject.h"

GAProcessingStrategy::GAProcessingStrategy() : fVisited(7), fFirstObject(true) {}

GAProcessingStrategy::~GAProcessingStrategy() {}

bool GAProcessingStrategy::WalksArraysBackwards() { return false; }

void GAProcessingStrategy::MarkVisited(const GAObject& object) {
    if (object.IsIndirect() || fFirstObject) fVisited.Set(GAObjectKey(object), 1);
    fFirstObject = false;
}

bool GAProcessingStrategy::WasVisited(const GAObject& object) const {
    return fVisited.Contains(GAObjectKey(object));
}
