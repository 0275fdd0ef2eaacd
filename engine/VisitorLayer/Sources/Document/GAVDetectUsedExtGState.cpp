/*
 * Finds graphics-state dictionaries as dictionaries open and passes them to the handler at once,
 * keeping no list. VisitKey has to run before BeginDict of the key's value, because its flag tells
 * that the dictionary now opening is a resource dictionary.
 */
#include "GAVDetectUsedExtGState.h"

#include "GADict.h"
#include "GADictIterator.h"
#include "GANumber.h"
#include "GAVNameTest.h"
#include "GExtGStateFunction.h"
#include "GName.h"

void GAVDetectUsedExtGState::VisitKey(const GName& key) { fResources = key == GName("Resources"); }

void GAVDetectUsedExtGState::BeginDict(const GADict& dict) {
    if (fResources) {
        // Cleared at once, so that a nested dictionary opening before the next key is not taken
        // for resources too.
        fResources = false;
        GAObject states;
        dict.Get(states, GName("ExtGState"));
        if (states.GetType() == kGADict) {
            GADictIterator it{GADict(states)};
            GName key("");
            GAObject value;
            while (it.Next(key, value))
                if (value.GetType() == kGADict) fHandler.HandleExtGState(GADict(value));
        }
    } else if (GAVNameEquals(dict, "Type", "ExtGState")) {
        fHandler.HandleExtGState(dict);
        return;
    }
    TestPattern(dict);
}

void GAVDetectUsedExtGState::TestPattern(const GADict& dict) {
    if (!GAVHasEntry(dict, "Shading")) return;
    GAObject type;
    dict.Get(type, GName("PatternType"));
    if (type.GetType() != kGANumber) return;
    const GANumber number(type);
    // In PDF, pattern type 2 is the shading pattern; a tiling pattern (type 1) has its own
    // "Resources" instead.
    if (!number.IsInteger() || number.GetLong() != 2) return;
    GAObject state;
    dict.Get(state, GName("ExtGState"));
    if (state.GetType() == kGADict) fHandler.HandleExtGState(GADict(state));
}
