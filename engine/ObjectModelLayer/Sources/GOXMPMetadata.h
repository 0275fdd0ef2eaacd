#pragma once
// The XMP metadata of one document. The object factory keeps one per
// document until the document has closed, and has it read the document
// again after a save.
#include "GAllocator.h"
#include "GNonCopyable.h"

class GOXMPMetadata : public GFastAllocatable, public GNonCopyable {
public:
    virtual ~GOXMPMetadata();
    // Reads the metadata again from the document.
    virtual void Reload();
};
