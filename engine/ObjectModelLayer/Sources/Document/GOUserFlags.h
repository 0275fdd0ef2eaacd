#pragma once
// A word of free bits that visitors and editors set on objects.
#include <cstdint>

class GOUserFlags {
public:
    GOUserFlags() : fFlags(0) {}
    GOUserFlags(const GOUserFlags& other) : fFlags(other.fFlags) {}
    GOUserFlags& operator=(const GOUserFlags& other) {
        fFlags = other.fFlags;
        return *this;
    }
    virtual ~GOUserFlags() {}

    virtual void SetFlags(uint32_t mask) { fFlags |= mask; }
    virtual void ClearFlags(uint32_t mask) { fFlags &= ~mask; }
    virtual uint32_t GetFlags() const { return fFlags; }

private:
    uint32_t fFlags;
};
