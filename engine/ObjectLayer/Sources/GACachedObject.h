#pragma once
// An object computed from a document once and kept while the document's
// caches are valid. From the moment the document is about to be written or
// closed until a save completed, every request computes a fresh object and
// nothing is kept, so no object of the document's old state outlives it.
#include "GAObject.h"
#include "GAObjectCache.h"
#include "GRefCount.h"

class GACachedObject : public GAObjectCache, public GRefCount {
public:
    explicit GACachedObject(const GADoc& doc);
    ~GACachedObject() override;

    // Drops the kept object when the caches stop being valid.
    void OnValidityChanged() override;
    // Makes the object.
    virtual GAObject Compute() = 0;

    GAObject Get();

private:
    GAObject fObject;
};
