#pragma once
// The common interface of every PDF object implementation. A concrete class
// derives from its type interface (GAArrayImp, GADictImp, ...) first and from
// GAObjectImp second; handles point at the GAObjectImp part, which carries
// the reference count, and reach the type interface through the As
// operations, which are plain virtual calls (no dynamic casts).
#include <cstdint>

#include "GAllocator.h"
#include "GDict.h"
#include "GRefCount.h"

class GAArrayImp;
class GABoolImp;
class GACloneStrategy;
class GADictImp;
class GADoc;
class GADocImp;
class GAEquivalenceStrategy;
class GAHashingStrategy;
class GANameImp;
class GANullImp;
class GANumberImp;
class GAObject;
class GAObjectImp;
class GAProcessingStrategy;
class GAStreamImp;
class GAStringImp;
class GAVisitor;

// Type codes: single bits, so that a mask tests a set of types
// (0xf0: string, array, dictionary or stream).
enum GAObjectType : int32_t {
    kGANull = 1,
    kGABool = 2,
    kGANumber = 4,
    kGAName = 8,
    kGAString = 16,
    kGAArray = 32,
    kGADict = 64,
    kGAStream = 128,
    kGADoc = 256,
    kGAIndirectReference = 512
};

// How an object is made in a document.
enum GACreationMode : int32_t {
    kGADirect = 0,    // file-backed, stored inside its container
    kGAIndirect = 1,  // file-backed, with an object number of its own
    kGAInline = 2     // in memory only, never written by itself
};

// The objects already copied during one CopyTo call, by source object.
typedef GDict<const GAObjectImp*, GAObjectImp*> GACopyTable;

// Marks the objects whose state belongs to a document.
class GAPersistentObject {};

class GAObjectImp : public GRefCount, public GFastAllocatable, public GAPersistentObject {
public:
    ~GAObjectImp() override;

    // A copy of the object made in `target` with `mode`; one reference
    // belongs to the caller.
    virtual GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const = 0;
    // The clone for `target` as the strategy decides child by child; one
    // reference belongs to the caller.
    virtual GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const = 0;
    virtual bool IsLoaded() const = 0;
    virtual int32_t GetType() const = 0;
    virtual int32_t GetCreationMode() const = 0;
    virtual bool IsIndirect() const = 0;
    virtual bool IsDirect() const = 0;
    virtual bool IsInline() const = 0;
    virtual bool IsCompressed() const = 0;
    virtual bool IsFromXRefStream() const = 0;
    virtual void SetCompressed(bool compressed) = 0;
    // At most 29 bits wide.
    virtual uint32_t GetObjectNumber() const = 0;
    virtual uint16_t GetGeneration() const = 0;
    virtual GADoc GetDoc() const = 0;
    // References to the object inside loaded containers; -1 when nobody counts them.
    virtual int32_t GetReferenceCount() const = 0;
    virtual bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const = 0;
    virtual int32_t Hash(GAHashingStrategy& strategy) const = 0;
    virtual void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const = 0;
    // The type interface of this object, or null for another type. No
    // reference is added.
    virtual GAArrayImp* AsArray() const = 0;
    virtual GABoolImp* AsBool() const = 0;
    virtual GADictImp* AsDict() const = 0;
    virtual GADocImp* AsDoc() const = 0;
    virtual GANameImp* AsName() const = 0;
    virtual GANullImp* AsNull() const = 0;
    virtual GANumberImp* AsNumber() const = 0;
    virtual GAStreamImp* AsStream() const = 0;
    virtual GAStringImp* AsString() const = 0;
    virtual int64_t GetByteOffset() const = 0;
};

// Reference helpers that accept null.
inline void GAAddRef(GAObjectImp* imp) {
    if (imp) imp->AddRef();
}
inline void GARelease(GAObjectImp* imp) {
    if (imp) imp->Release();
}
