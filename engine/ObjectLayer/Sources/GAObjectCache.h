#pragma once
// Holds values computed from a document. The values must not be used from
// the moment the document is about to be written or closed (message 705)
// until a save completed (706): the process-wide registry tells every cache
// of the document through SetValid.
#include <cstdint>

#include "GADoc.h"

class GAObjectCache {
public:
    // Valid unless the document is between 705 and the next did-save
    // message; registers with the registry.
    explicit GAObjectCache(const GADoc& doc);
    virtual ~GAObjectCache();
    GAObjectCache(const GAObjectCache&) = delete;
    GAObjectCache& operator=(const GAObjectCache&) = delete;

    // Called after the validity changed.
    virtual void OnValidityChanged() = 0;

    // A flag equal to the current one does nothing.
    void SetValid(bool valid);
    bool IsValid() const { return fValid != 0; }
    const GADoc& GetDoc() const { return fDoc; }

private:
    uint8_t fValid;
    GADoc fDoc;
};
