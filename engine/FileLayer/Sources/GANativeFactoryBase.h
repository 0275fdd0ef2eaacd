#pragma once
// What file-backed objects ask of the object factory of their document
// beyond the common factory interface: loading the objects their references
// name, counting references held by loaded containers, and the compression
// flags of the cross-reference entries with their per-object overrides.
// The native object factory implements it; every document whose objects
// are file-backed has a factory of this kind.
#include <cstdint>

#include "GAObjectFactory.h"
#include "GAObjectId.h"

class GANativeFactoryBase : public GAObjectFactory {
public:
    explicit GANativeFactoryBase(GADocImp* doc) : GAObjectFactory(doc) {}

    // The loaded object of the id (flags ignored), loading it when needed;
    // the shared null object when there is none. The object table keeps the
    // object alive: no reference is added for the caller.
    virtual GAObjectImp* GetObject(const GAObjectId& id) = 0;
    // Whether the id's number is 0 or the object table holds the id.
    virtual bool IsLoaded(const GAObjectId& id) = 0;
    // Raise and lower the count of container references to the object of
    // an indirect id; direct ids and objects without a count are ignored.
    virtual void RegisterReference(const GAObjectId& id) = 0;
    virtual void UnregisterReference(const GAObjectId& id) = 0;
    // The count of container references, -1 when none is kept.
    virtual int32_t GetReferenceCount(const GAObjectImp* object) = 0;
    // The recorded override, else what the cross-reference entry says.
    virtual bool IsCompressed(const GAObjectId& id) = 0;
    virtual bool IsFromXRefStream(const GAObjectId& id) = 0;
    // Records the override that both queries then answer.
    virtual void SetCompressed(const GAObjectId& id, bool compressed) = 0;
};
