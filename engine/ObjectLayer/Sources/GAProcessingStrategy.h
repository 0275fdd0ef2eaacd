#pragma once
// Steers a walk over an object graph: which entries and elements are
// entered, and which objects were visited already, so that shared indirect
// objects are visited once and reference cycles end. A strategy serves one
// walk; its visited set only grows.
#include <cstdint>

#include "GDict.h"
#include "GAObjectKey.h"

class GAObject;
class GAObjectImp;
class GName;

class GAProcessingStrategy {
public:
    GAProcessingStrategy();
    virtual ~GAProcessingStrategy();

    virtual bool WantsEntry(const GName& key, const GAObject& value) = 0;
    // Also asked for a stream's dictionary.
    virtual bool WantsElement(const GAObject& object) = 0;
    virtual bool WalksArraysBackwards();

    // Indirect objects are remembered; a direct object only when it is the
    // root of the walk, the first object marked.
    void MarkVisited(const GAObject& object);
    bool WasVisited(const GAObject& object) const;

private:
    GDict<GAObjectKey, uint8_t> fVisited;
    bool fFirstObject;
    // The direct object of the set (the root), held by the set; a direct
    // object is found by its implementation without building a key.
    const GAObjectImp* fDirectRoot;
};
