#pragma once
// The identity of an object in the sets and maps of walks and clones: an
// indirect object by its document, number and generation; a direct or
// in-memory object by the implementation itself, which the key holds.
#include <cstdint>

#include "GADoc.h"
#include "GAObject.h"
#include "GDict.h"

class GAObjectKey {
public:
    // The number word of a key without object number.
    static constexpr uint32_t kNoNumber = 0x80000000u;

    explicit GAObjectKey(const GAObject& object);

    bool operator==(const GAObjectKey& other) const;
    bool operator!=(const GAObjectKey& other) const { return !(*this == other); }
    uint32_t Hash() const;

    bool IsIndirect() const { return !fDirect.IsValid(); }
    const GADoc& GetDocument() const { return fDoc; }
    const GAObject& GetDirectObject() const { return fDirect; }
    uint32_t GetNumber() const { return fNumber; }
    uint16_t GetGeneration() const { return fGeneration; }

private:
    GADoc fDoc;        // indirect objects only
    GAObject fDirect;  // direct and in-memory objects only
    uint32_t fNumber;
    uint16_t fGeneration;
};

template <>
struct GDictTraits<GAObjectKey> {
    static size_t Hash(const GAObjectKey& key) { return key.Hash(); }
    static bool Equal(const GAObjectKey& a, const GAObjectKey& b) { return a == b; }
};
