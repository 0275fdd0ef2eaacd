#pragma once
// Read access to a halftone (the HT of a graphics state): a dictionary, or
// a stream for the threshold types. The engine screens nothing itself; the
// checks that select or report graphics states by their halftone read it.
// Shared by a count and cached by the object factory under its PDF object;
// nothing is read at construction and nothing is cached by the halftone.
#include <cstdint>

#include "GADict.h"
#include "GAObject.h"
#include "GAllocator.h"
#include "GBuffer.h"
#include "GRefCount.h"
#include "GString.h"
#include "GTable.h"

class GOFunction;

class GOHalftone : public GRefCount, public GFastAllocatable {
public:
    // The null object when none is given.
    explicit GOHalftone(const GAObject& object = GAObject());
    ~GOHalftone() override;

    // The factory's halftone of a dictionary or stream, cached under it;
    // null for any other object.
    static GOHalftone* FromObject(const GAObject& object);

    const GAObject& GetObject() const { return fObject; }
    // The dictionary itself, or the stream's dictionary.
    GADict GetDict() const;
    // HalftoneType, truncated (GAExWrongObjectType when absent or no number).
    int32_t GetHalftoneType() const;
    // The text of HalftoneName when it is a string, else empty.
    GString GetHalftoneName() const;
    // The function of TransferFunction (none when absent or not a function);
    // the caller takes a reference when it keeps it.
    GOFunction* GetTransferFunction() const;
    // The halftone of the dictionary under the colorant's key
    // (GAExWrongObjectType when the key holds no dictionary).
    GOHalftone* GetComponent(const GBuffer& colorant) const;
    // Every key in dictionary order but Type, HalftoneType and HalftoneName.
    void GetComponentNames(GTable<GBuffer>& out) const;

private:
    GAObject fObject;
};
