#pragma once
// The one test the object-layer walkers make of a dictionary entry: whether
// it is a name with the given bytes. A missing entry, or a value of another
// kind, is no match and no error.
#include <cstring>

#include "GADict.h"
#include "GAName.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GName.h"

inline bool GAVNameEquals(const GAObject& value, const char* text) {
    if (!value.IsValid() || value.GetType() != kGAName) return false;
    GBuffer name;
    GAName(value).GetString(name);
    return name == GBuffer(text);
}

inline bool GAVNameEquals(const GADict& dict, const char* key, const char* text) {
    if (!dict.IsValid()) return false;
    GAObject value;
    dict.Get(value, GName(key));
    return GAVNameEquals(value, text);
}

// Whether the entry is there with a value other than null.
inline bool GAVHasEntry(const GADict& dict, const char* key) {
    if (!dict.IsValid()) return false;
    GAObject value;
    dict.Get(value, GName(key));
    return value.IsValid() && value.GetType() != kGANull;
}
