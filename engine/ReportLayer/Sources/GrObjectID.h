#pragma once
// What a finding is about: a content object, an annotation, a page, the
// document, the report, an area of a page, a removed content object or a
// plain index. An identifier may hold a live engine object while a check
// runs; Freeze turns it into numbers and rectangles before a save.
// Identifiers are compared by their own Hash and IsEqual; every IsEqual
// first requires the other identifier's kind to be its own.
#include <cstddef>
#include <cstdint>

#include "GAObject.h"
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GRectBase.h"
#include "GrValue.h"

class GAArray;
class GADict;
class GADoc;
class GName;

class GrObjectID : public GFastAllocatable {
public:
    enum Kind : int32_t {
        kEmpty = 0,
        kAnyObject = 1,
        kContentObject = 2,
        kAnnotation = 3,
        kPage = 4,
        kDocument = 5,
        kRemovedContentObject = 6,
        kUnique = 7,
        kReport = 8,
        kArea = 9,
        kFallback = 10,
        kKindCount = 11
    };

    GrObjectID() = default;
    virtual ~GrObjectID();
    GrObjectID(const GrObjectID&) = delete;
    GrObjectID& operator=(const GrObjectID&) = delete;

    // Required entries of another type (or missing) raise GAExWrongObjectType.
    virtual void Read(const GAObject& object) = 0;
    // The persisted form; the null object when the identifier has none.
    virtual GAObject Write(const GADoc& doc) const = 0;
    virtual int32_t Hash() const = 0;
    virtual bool IsEqual(const GrObjectID& other) const = 0;
    virtual int32_t GetKind() const = 0;
    virtual GAutoPtr<GrObjectID> Clone() const = 0;
    virtual void Freeze() {}

    // The name written under "Type"; null outside the kinds.
    static const char* KindName(int32_t kind);
    // The kind of a name, 0 for a name that is none.
    static int32_t KindOfName(const GBuffer& name);
};

// A hash that equal identifiers always share, for tables that must find
// identifiers by IsEqual: the identifiers' own hashes differ for some equal
// pairs (boxes equal within the tolerance), so those kinds hash by what must
// match exactly (their serial).
size_t GrObjectIDBucket(const GrObjectID& id);

// Spreads the bits of a hash over the whole word.
inline size_t GrMixHash(size_t h) {
    uint64_t x = static_cast<uint64_t>(h);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return static_cast<size_t>(x);
}

// Identifier keys of hash tables: bucketed as above, compared by IsEqual.
// The bucket is mixed first: the engine's tables probe linearly, and runs of
// serial numbers or indexes would otherwise fill runs of slots.
struct GrObjectIDKeyTraits {
    static size_t Hash(const GrObjectID* key) { return GrMixHash(GrObjectIDBucket(*key)); }
    static bool Equal(const GrObjectID* a, const GrObjectID* b) { return a->IsEqual(*b); }
};

// Rectangles of identifiers compare coordinate by coordinate within the
// engine's tolerance.
bool GrRectsNearlyEqual(const GRectBase<double>& a, const GRectBase<double>& b);
// The 32-bit integer under `key`; GAExWrongObjectType when it is no number.
int32_t GrReadInt(const GADict& dict, const char* key);
int32_t GrReadInt(const GADict& dict, const GName& key);
