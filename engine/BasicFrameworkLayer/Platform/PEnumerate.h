#pragma once
// One step of a walk over registry entries: the position of the next entry,
// the registry's answer for the last step, and the entry's name (UTF-16
// bytes) and data, in buffers that the registry call fills in place.
#include <cstdint>

#include "GBuffer.h"

class PEnumerate {
public:
    PEnumerate();
    virtual ~PEnumerate();
    PEnumerate(const PEnumerate&) = delete;
    PEnumerate& operator=(const PEnumerate&) = delete;

    virtual int32_t GetIndex() const;
    virtual void Next();
    virtual int32_t GetStatus() const;
    // The "more data" answer (234) is kept as success: the entry was read,
    // if not whole.
    virtual void SetStatus(int32_t status);
    virtual const GBuffer& Name() const;
    virtual GBuffer* NameData();
    // In UTF-16 units; a negative count is 0, and the name never grows
    // beyond the room reserved for it.
    virtual void SetNameLength(int32_t units);
    virtual const GBuffer& Data() const;
    virtual GBuffer* DataPointer();
    // In bytes; as SetNameLength.
    virtual void SetDataLength(int32_t bytes);

private:
    int32_t fIndex;
    int32_t fStatus;
    GBuffer fName;
    GBuffer fData;
};

// A step of a walk over the values of a key: adds the value's type.
class PEnumerateValue : public PEnumerate {
public:
    PEnumerateValue() : fType(0) {}

    uint32_t GetType() const { return fType; }
    void SetType(uint32_t type) { fType = type; }

private:
    uint32_t fType;
};
