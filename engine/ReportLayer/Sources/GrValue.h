#pragma once
// A typed value of the report database: what a check records about a
// finding, a constant of a record configuration, a variable of a message.
// A value has one owner (a GAutoPtr); copies are made with Clone. Values are
// persisted as PDF objects of the database's own document and rebuilt by
// GrFactory::ReadValue.
#include <cstddef>
#include <cstdint>

#include "GAObject.h"
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GRectBase.h"

class GAArray;
class GADict;
class GADoc;
class GrValueVisitor;

class GrValue : public GFastAllocatable {
public:
    enum Kind : int32_t {
        kEmpty = 0,
        kNumber = 1,
        kString = 2,
        kStringID = 3,
        kBool = 4,
        kBuffer = 5,
        kRect = 6,
        kComparator = 7,
        kTable = 8,
        kSize = 9,
        kColorSpace = 10,
        kObjectInfo = 11,
        kFileInfo = 12,
        kWithUnit = 13,
        kReportItemString = 14,
        kViewingMode = 15,
        kKindCount = 16
    };

    GrValue() = default;
    virtual ~GrValue();
    GrValue(const GrValue&) = delete;
    GrValue& operator=(const GrValue&) = delete;

    virtual GAutoPtr<GrValue> Clone() const = 0;
    // Replaces the payload by what the persisted object holds. Required
    // entries of another type (or missing) raise GAExWrongObjectType.
    virtual void Read(const GAObject& object) = 0;
    // A new object of `doc` that holds the payload.
    virtual GAObject Write(const GADoc& doc) const = 0;
    virtual int32_t Hash() const = 0;
    virtual bool IsEqual(const GrValue& other) const = 0;
    // Values of one variable share a kind; between kinds the lower kind code
    // orders first, so that a sort over mixed values stays a strict order.
    virtual bool IsLess(const GrValue& other) const;
    virtual bool IsEquivalent(const GrValue& other) const { return IsEqual(other); }
    virtual int32_t GetKind() const = 0;
    virtual void Accept(GrValueVisitor& visitor) const = 0;

    // The name written under "Type" for a kind; null outside 0 to 15.
    static const char* KindName(int32_t kind);
    // The kind of a name, 0 for a name that is none.
    static int32_t KindOfName(const GBuffer& name);

protected:
    // Whether the kinds differ; `less` then tells the order of the kinds.
    bool OrderByKind(const GrValue& other, bool& less) const;
};

// Value keys of hash tables: hashed and compared by the values themselves.
struct GrValueKeyTraits {
    static size_t Hash(const GrValue* key) { return static_cast<uint32_t>(key->Hash()); }
    static bool Equal(const GrValue* a, const GrValue* b) { return a->IsEqual(*b); }
};

// The value hash of a double: 0 for 0, otherwise the two 32-bit halves of
// x * 2654435769.497231 exclusive-ored.
int32_t GrHashDouble(double x);
// The exclusive or of the four coordinate hashes.
int32_t GrHashRect(const GRectBase<double>& rect);
// The position of `name` in `names` (exact bytes), -1 when absent.
int32_t GrIndexOfName(const GBuffer& name, const char* const* names, int32_t count);
// The 32-bit hash of an object's address.
int32_t GrHashPointer(const void* pointer);
// The hash of a PDF object by what it is rather than where it lies (its
// object number when indirect, else its type), so that tables keyed by it
// list their entries in the same order in every run.
int32_t GrHashObjectIdentity(const GAObject& object, int32_t kind);

// A direct array of the four coordinates (infinities as +-1000000000).
GAArray GrWriteRect(const GADoc& doc, const GRectBase<double>& rect);
// The first four numbers of an array (+-1000000000 as infinities);
// GAExWrongObjectType for a missing or non-number element.
void GrReadRect(const GAArray& array, GRectBase<double>& rect);
// A dictionary of `doc` (direct) with "Type" set to the kind's name.
GADict GrNewTypedDict(const GADoc& doc, const char* type, int32_t mode);
