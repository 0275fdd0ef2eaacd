#pragma once
// Reading optional entries of PDF dictionaries whose type the file may get
// wrong: a handle of the wrong type (or the null object of a missing entry)
// answers false, never raises.
#include "GADict.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GName.h"

inline bool IsNameObject(const GAObject& object) { return object.IsValid() && object.GetType() == kGAName; }
inline bool IsDictObject(const GAObject& object) { return object.IsValid() && object.GetType() == kGADict; }
inline bool IsArrayObject(const GAObject& object) { return object.IsValid() && object.GetType() == kGAArray; }

// The entry, references resolved; an empty handle when the key is absent.
inline GAObject ValueOf(const GADict& dict, const char* key) {
    GAObject value;
    if (dict.Has(GName(key))) dict.Get(value, GName(key));
    return value;
}
