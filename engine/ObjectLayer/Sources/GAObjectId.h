#pragma once
// The identity of a file-backed object: a 32-bit word holding the object
// number in its low 29 bits and three flags above it, and a 16-bit
// generation. A direct object carries the number and generation of the
// indirect object that contains it (0 while it belongs to none), which is
// how a change inside it reaches its owner and how its strings find their
// encryption key.
//
// As a key (tables of loaded objects, cross-reference entries) two ids are
// the same object when their numbers and generations are equal; the flags
// never take part.
#include <cstddef>
#include <cstdint>

#include "GDict.h"

class GAObjectId {
public:
    static constexpr uint32_t kNumberMask = 0x1FFFFFFFu;
    // Changed since it was loaded or last saved.
    static constexpr uint32_t kChanged = 0x20000000u;
    // Made since the document was opened; no place in the file yet.
    static constexpr uint32_t kNew = 0x40000000u;
    // A direct object.
    static constexpr uint32_t kDirect = 0x80000000u;
    static constexpr uint32_t kFlagMask = kChanged | kNew | kDirect;

    // A direct object that belongs to no indirect object; also "no object".
    GAObjectId() : fWord(kDirect), fGeneration(0) {}
    GAObjectId(uint32_t word, uint16_t generation) : fWord(word), fGeneration(generation) {}

    static GAObjectId NoObject() { return GAObjectId(); }

    uint32_t GetWord() const { return fWord; }
    uint16_t GetGeneration() const { return fGeneration; }
    uint32_t GetNumber() const { return fWord & kNumberMask; }
    uint32_t GetFlags() const { return fWord & kFlagMask; }

    bool IsDirect() const { return (fWord & kDirect) != 0; }
    bool IsNew() const { return (fWord & kNew) != 0; }
    bool IsChanged() const { return (fWord & kChanged) != 0; }

    void SetWord(uint32_t word) { fWord = word; }
    void SetGeneration(uint16_t generation) { fGeneration = generation; }
    void SetFlags(uint32_t flags) { fWord |= flags & kFlagMask; }
    void ClearFlags(uint32_t flags) { fWord &= ~(flags & kFlagMask); }
    // Takes the number and generation of `other`, keeping this id's flags.
    void SetNumberKeepFlags(const GAObjectId& other) {
        fWord = (fWord & kFlagMask) | other.GetNumber();
        fGeneration = other.fGeneration;
    }

    // Same number and generation; the flags are ignored.
    bool operator==(const GAObjectId& other) const {
        return GetNumber() == other.GetNumber() && fGeneration == other.fGeneration;
    }
    bool operator!=(const GAObjectId& other) const { return !(*this == other); }

    // ((number << 3) XOR generation): the multiplication by 8 drops the flags.
    size_t Hash() const { return static_cast<size_t>(static_cast<uint32_t>(fWord << 3) ^ fGeneration); }

private:
    uint32_t fWord;
    uint16_t fGeneration;
};

template <>
struct GDictTraits<GAObjectId> {
    static size_t Hash(const GAObjectId& key) { return key.Hash(); }
    static bool Equal(const GAObjectId& a, const GAObjectId& b) { return a == b; }
};
