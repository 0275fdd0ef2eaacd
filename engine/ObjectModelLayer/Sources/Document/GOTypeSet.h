#pragma once
// A set of object kinds: 96 bits in three words, kind n being bit (n - 1) mod
// 32 of word (n - 1) / 32. Every object-model class has one kind; an object's
// set holds its class's kind and the kinds of all its bases and parts, so
// "is this object of kind K" is always an intersection test with the set of
// K, and asking for a base kind also accepts its subclasses.
#include <cstdint>
#include <initializer_list>

#include "GTable.h"

class GOTypeSet {
public:
    // Kinds above 83 that stand for fixed unions rather than classes.
    enum : int32_t {
        kAll = 84,                  // every bit
        kAnyContent = 85,           // 5 to 10, 55, 83
        kOwnedContent = 86,         // page, form and marked-container contents
        kPatternLikeContent = 87,   // Type 3 glyph, tiling pattern and soft-mask contents
        kAnyResource = 88,          // 31 to 46, 58 to 72, 74 to 76
        kAnyColorSpace = 89,        // 32, 58 to 72, 74 to 76
        kAnyContentObject = 90,     // 12 to 30, 47, 54, 57
        kPaintingElement = 91,      // what paints
        kPaintingOrRetouch = 92,    // 91 and colour retouch layers
        kAnyClip = 93               // every clipping kind
    };

    static constexpr int32_t kHighestKind = 96;

    GOTypeSet() : fWords{0, 0, 0} {}
    // 0 gives the empty set, 84 to 93 the unions above, 1 to 96 the set of
    // that kind alone; anything else the empty set.
    explicit GOTypeSet(int32_t kind);

    // The set of `kind` joined with the given sets: how a class composes its
    // set from its bases'.
    static GOTypeSet Compose(int32_t kind, std::initializer_list<const GOTypeSet*> bases);
    // out := a OR b (out may be either of them).
    static void Union(const GOTypeSet& a, const GOTypeSet& b, GOTypeSet& out);
    // Appends, in ascending order, every kind from 1 to 82 in the set; the
    // kinds above 82 are never listed.
    static void ToCodes(const GOTypeSet& set, GTable<int32_t>& out);

    GOTypeSet& operator|=(const GOTypeSet& other);
    // Removes the kinds of `other`.
    GOTypeSet& operator-=(const GOTypeSet& other) {
        for (int32_t i = 0; i < 3; ++i) fWords[i] &= ~other.fWords[i];
        return *this;
    }
    // Whether the two sets have a kind in common.
    bool Intersects(const GOTypeSet& other) const {
        return ((fWords[0] & other.fWords[0]) | (fWords[1] & other.fWords[1]) | (fWords[2] & other.fWords[2])) != 0;
    }
    bool IsEmpty() const { return (fWords[0] | fWords[1] | fWords[2]) == 0; }
    bool operator==(const GOTypeSet& other) const {
        return fWords[0] == other.fWords[0] && fWords[1] == other.fWords[1] && fWords[2] == other.fWords[2];
    }
    bool operator!=(const GOTypeSet& other) const { return !(*this == other); }
    uint32_t Word(int32_t index) const { return fWords[index]; }

private:
    void AddKind(int32_t kind);
    void AddRange(int32_t first, int32_t last);

    uint32_t fWords[3];
};
