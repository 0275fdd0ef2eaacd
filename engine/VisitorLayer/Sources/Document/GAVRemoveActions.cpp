/*
 * Tests the values of each visited dictionary and array with IsActionDict and takes the matching
 * entries out of their holder. The action dictionaries themselves are not edited, and both hooks
 * add to the one running count.
 */
#include "GAVRemoveActions.h"

#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAName.h"
#include "GName.h"

bool GAVRemoveActions::IsActionDict(const GAObject& value) {
    if (!value.IsValid() || value.GetType() != kGADict) return false;
    const GADict dict(value);
    GAObject type;
    dict.Get(type, GName("Type"));
    GBuffer name;
    // A "Type" name settles the answer alone: with "Type" set to another name, "S" is not looked
    // at even if it is "URI".
    if (type.GetType() == kGAName) {
        GAName(type).GetString(name);
        return name == GBuffer("Action");
    }
    GAObject subtype;
    dict.Get(subtype, GName("S"));
    if (subtype.GetType() != kGAName) return false;
    GAName(subtype).GetString(name);
    for (const char* known : {"GoTo", "GoToR", "Launch", "Thread", "URI", "Sound", "Movie", "Hide", "Named",
                              "SubmitForm", "ResetForm", "ImportData", "JavaScript", "SetState"})
        if (name == GBuffer(known)) return true;
    return false;
}

void GAVRemoveActions::BeginDict(const GADict& dict) {
    // Keys are gathered first: a dictionary must not change under an open
    // iterator.
    std::vector<GName> keys;
    {
        GADictIterator it(dict);
        GName key("Type");
        GAObject value;
        while (it.Next(key, value))
            if (IsActionDict(value)) keys.push_back(key);
    }
    for (const GName& key : keys) {
        dict.Remove(key);
        ++fCount;
    }
}

void GAVRemoveActions::BeginArray(const GAArray& array) {
    // Going down keeps the unvisited indices valid: in [action, number, action] index 2 goes
    // first, and 1 and 0 still name the same elements.
    for (int32_t i = array.GetCount() - 1; i >= 0; --i) {
        GAObject element;
        array.Get(element, i);
        if (!IsActionDict(element)) continue;
        array.RemoveAt(i);
        ++fCount;
    }
}
