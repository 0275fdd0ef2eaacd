#pragma once
// Preparing values for storing into a document, and replacing objects
// throughout a tree of objects.
#include <cstddef>
#include <cstdint>

#include "GAObject.h"
#include "GDict.h"

class GADoc;

// Objects as keys by the identity of their implementation.
struct GAObjectImpTraits {
    static size_t Hash(const GAObject& key) {
        return static_cast<size_t>(reinterpret_cast<uintptr_t>(key.GetObjectImp()));
    }
    static bool Equal(const GAObject& a, const GAObject& b) { return a.IsSameObject(b); }
};

// From object to object, keyed by implementation; holds both objects.
typedef GDict<GAObject, GAObject, GAObjectImpTraits> GAObjectMap;

// A copy of `object` in its own document that shares the indirect objects it
// holds and copies the direct ones: the shallow clone, except that an
// in-memory container keeps its members (its own shallow clone leaves them
// out), sharing those held in memory. The null object is its own copy.
GAObject GAShallowCopy(const GAObject& object);

// Makes `object` fit for storing into a container of `target`: in the family
// `inlineFlag` asks for (in memory or file-backed), of `target`, and not the
// direct child of another container. Returns whether `object` now holds
// another object.
bool GAAdoptObject(GAObject& object, const GADoc& target, bool inlineFlag);

// Puts the mapped objects of `map` in place of its keys throughout the tree of
// `object`. Containers are copied only when something inside them changed,
// each at most once: the copies are added to `map` under their originals.
// Returns whether `object` now holds another object.
bool GAReplaceObjects(GAObject& object, GAObjectMap& map);
