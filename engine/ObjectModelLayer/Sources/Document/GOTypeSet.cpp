/*
 * Implements a bit set of object kinds, used to test an object against a class or a named group of
 * classes. The constructor turns a number into bits, expanding 84 to 93 into fixed groups, and
 * Compose and the union operators merge whole words. Bits are set through AddKind, except for
 * kAll, which fills the three words directly.
 */
#include "GOTypeSet.h"

GOTypeSet::GOTypeSet(int32_t kind) : fWords{0, 0, 0} {
    switch (kind) {
        case kAll:
            fWords[0] = fWords[1] = fWords[2] = 0xffffffffu;
            break;
        case kAnyContent:
            AddRange(5, 10);
            AddKind(55);
            AddKind(83);
            break;
        case kOwnedContent:
            AddKind(6);
            AddKind(7);
            AddKind(55);
            break;
        case kPatternLikeContent:
            AddRange(8, 10);
            break;
        case kAnyResource:
            AddRange(31, 46);
            AddRange(58, 72);
            AddRange(74, 76);
            break;
        case kAnyColorSpace:
            AddKind(32);
            AddRange(58, 72);
            AddRange(74, 76);
            break;
        case kAnyContentObject:
            AddRange(12, 30);
            AddKind(47);
            AddKind(54);
            AddKind(57);
            break;
        case kPaintingElement:
            for (int32_t k : {15, 17, 18, 19, 21, 23, 25, 27, 28, 29, 30}) AddKind(k);
            break;
        case kPaintingOrRetouch:
            *this = GOTypeSet(kPaintingElement);
            AddKind(56);
            break;
        case kAnyClip:
            for (int32_t k : {22, 26, 47, 48, 49, 50}) AddKind(k);
            break;
        default:
            // Plain kinds land here; 0 and negative numbers too, and AddKind drops them, which
            // leaves the set empty.
            AddKind(kind);
            break;
    }
}

void GOTypeSet::AddKind(int32_t kind) {
    // The range test keeps the word index within 0 to 2. Kind 80, for example, is bit 79, so it
    // sets bit 15 of word 2.
    if (kind < 1 || kind > kHighestKind) return;
    const int32_t bit = kind - 1;
    fWords[bit / 32] |= 1u << (bit % 32);
}

void GOTypeSet::AddRange(int32_t first, int32_t last) {
    for (int32_t k = first; k <= last; ++k) AddKind(k);
}

GOTypeSet GOTypeSet::Compose(int32_t kind, std::initializer_list<const GOTypeSet*> bases) {
    GOTypeSet set(kind);
    for (const GOTypeSet* base : bases) set |= *base;
    return set;
}

void GOTypeSet::Union(const GOTypeSet& a, const GOTypeSet& b, GOTypeSet& out) {
    // Each word is read from both inputs before it is written, so out may alias a or b.
    for (int32_t i = 0; i < 3; ++i) out.fWords[i] = a.fWords[i] | b.fWords[i];
}

void GOTypeSet::ToCodes(const GOTypeSet& set, GTable<int32_t>& out) {
    // Codes are appended without clearing `out`, so a caller can gather several sets in one table.
    for (int32_t kind = 1; kind <= 82; ++kind) {
        const int32_t bit = kind - 1;
        if (set.fWords[bit / 32] & (1u << (bit % 32))) out.Append(kind);
    }
}

GOTypeSet& GOTypeSet::operator|=(const GOTypeSet& other) {
    for (int32_t i = 0; i < 3; ++i) fWords[i] |= other.fWords[i];
    return *this;
}
