/*
 * Sorts file specifications by two independent tests, URL or local and embedded or not, and counts
 * those that match both modes.
 */
#include "GAVCheckFileSpecs.h"

#include "GADict.h"
#include "GAVNameTest.h"

bool GAVCheckFileSpecs::IsFileSpec(const GADict& dict) {
    return GAVNameEquals(dict, "Type", "Filespec") || GAVNameEquals(dict, "Type", "F");
}

bool GAVCheckFileSpecs::IsURLFileSpec(const GADict& dict) { return GAVNameEquals(dict, "FS", "URL"); }

void GAVCheckFileSpecs::BeginDict(const GADict& dict) {
    if (!IsFileSpec(dict)) return;
    const bool url = IsURLFileSpec(dict);
    // An unknown URL mode matches neither side, so nothing is counted whatever the embedded-file
    // mode.
    if (!((fURLMode == 0 && !url) || (fURLMode == 1 && url))) return;
    const bool embedded = GAVHasEntry(dict, "EF");
    if ((fEFMode == 0 && embedded) || (fEFMode == 1 && !embedded) || fEFMode == 2) ++fCount;
}
