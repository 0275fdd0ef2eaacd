/*
 * Gives the identifier kinds their shared helpers: names for saving and loading, number reading,
 * tolerant rectangle comparison and the bucket hash for tables. The bucket hash goes by kind and
 * calls itself for identifiers that hold others.
 */
#include "GrObjectID.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GNumerics.h"
#include "GrAreaID.h"
#include "GrFallbackID.h"
#include "GrRemovedContentObjectID.h"
#include "GrUniqueObjectID.h"
#include "GrValue.h"

namespace {

// Indexed by GrObjectID::Kind, so the order must follow that enum: "PageID" is entry 4, as is
// kPage.
const char* const kGrObjectIDKindNames[GrObjectID::kKindCount] = {
    "Empty",        "AnyObjectID", "ContentObject", "AnnotID", "PageID", "DocID",
    "RemContObjID", "UniqueID",    "ReportID",      "Area",    "Fallback"};

}  // namespace

GrObjectID::~GrObjectID() = default;

const char* GrObjectID::KindName(int32_t kind) {
    if (kind < 0 || kind >= kKindCount) return nullptr;
    return kGrObjectIDKindNames[kind];
}

int32_t GrObjectID::KindOfName(const GBuffer& name) {
    const int32_t kind = GrIndexOfName(name, kGrObjectIDKindNames, kKindCount);
    // 0 is also the kind of "Empty", so the caller cannot tell an unknown name from that one.
    return kind < 0 ? 0 : kind;
}

bool GrRectsNearlyEqual(const GRectBase<double>& a, const GRectBase<double>& b) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble4(a.left, a.bottom, a.right, a.top, b.left, b.bottom, b.right, b.top, t.tolerance,
                           t.relative);
}

int32_t GrReadInt(const GADict& dict, const char* key) { return GrReadInt(dict, GName(key)); }

int32_t GrReadInt(const GADict& dict, const GName& key) {
    GANumber number;
    dict.GetNumber(number, key);
    return number.GetLong();
}

size_t GrObjectIDBucket(const GrObjectID& id) {
    const int32_t kind = id.GetKind();
    // The kind can go into the bucket because equal identifiers have the same kind.
    const size_t kindPart = static_cast<size_t>(kind) * 0x9E3779B1u;
    switch (kind) {
        case GrObjectID::kRemovedContentObject:
            return kindPart ^ static_cast<uint32_t>(static_cast<const GrRemovedContentObjectID&>(id).GetSerial());
        case GrObjectID::kArea: return kindPart ^ static_cast<uint32_t>(static_cast<const GrAreaID&>(id).GetSerial());
        case GrObjectID::kUnique: {
            const GrUniqueObjectID& unique = static_cast<const GrUniqueObjectID&>(id);
            const size_t inner = unique.GetInner() ? GrObjectIDBucket(*unique.GetInner()) : 0;
            return kindPart ^ inner ^ static_cast<uint32_t>(unique.GetNumber());
        }
        case GrObjectID::kFallback: {
            const GrFallbackID& fallback = static_cast<const GrFallbackID&>(id);
            const size_t primary = fallback.GetPrimary() ? GrObjectIDBucket(*fallback.GetPrimary()) : 0;
            const size_t area = fallback.GetArea() ? GrObjectIDBucket(*fallback.GetArea()) : 0;
            // The shift keeps a primary and an area with equal buckets from cancelling out under
            // the exclusive or.
            return kindPart ^ primary ^ (area << 1);
        }
        // Works only for kinds whose Hash agrees with their IsEqual, such as a page, where both go
        // by the index. A new kind that compares within a tolerance needs a case of its own above.
        default: return kindPart ^ static_cast<uint32_t>(id.Hash());
    }
}
