#pragma once
// The rule of saves that merge equal objects: which objects keep their
// identity even when their content equals another object's. Pages,
// page-tree nodes and annotations are found and changed through their own
// objects (two equal annotations are still two annotations), so a
// dictionary whose "Type" is "Page", "Pages" or "Annot", or whose "Subtype"
// is one of the annotation subtypes, is never merged. Every other object
// may be.
//
// One instance serves the process: the object layer's start-up installs it
// and its shut-down removes it.
#include "GAObject.h"
#include "GName.h"
#include "GTable.h"

class GANativeOptiMergeStrategy {
public:
    // Makes the excluded names in the engine's scratch document; without
    // one (the object layer not started) GAExLowLevelNative 1000102.
    GANativeOptiMergeStrategy();
    virtual ~GANativeOptiMergeStrategy();
    GANativeOptiMergeStrategy(const GANativeOptiMergeStrategy&) = delete;
    GANativeOptiMergeStrategy& operator=(const GANativeOptiMergeStrategy&) = delete;

    // A dictionary holding `value` (by equivalence) under `key` is never
    // merged.
    virtual void AddExclusion(const GName& key, const GAObject& value);
    // Whether the object may be merged with an equal one: false for a
    // dictionary that matches an exclusion, true for everything else.
    virtual bool MayMerge(const GAObject& object);

    int32_t GetExclusionCount() const { return fExclusions.Count(); }

private:
    struct Exclusion {
        GName key;
        GAObject value;
    };

    GTable<Exclusion> fExclusions;
};

// The process-wide strategy of saves, or null when none is installed.
GANativeOptiMergeStrategy* GetOptiMergeStrategy();
// Installs `strategy` (or none), deleting the one installed before.
void SetOptiMergeStrategy(GANativeOptiMergeStrategy* strategy);

// The object layer's start-up and shut-down hooks: install a new strategy
// (none while there is no scratch document to make its names in), and
// remove it.
void InstallOptiMergeStrategy();
void RemoveOptiMergeStrategy();
