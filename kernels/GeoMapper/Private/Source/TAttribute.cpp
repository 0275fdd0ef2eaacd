/*
 * Numbers attribute objects as they are constructed, orders them by that number, and supplies
 * default comparisons that never look at contents.
 */
#include "TAttribute.h"

#include <atomic>

namespace GeoMapper {

namespace {

// Pre-increment makes 1 the first serial, leaving 0 for null in CompareAttributeIdentity.
std::atomic<uint64_t> gGMAttributeSerial{0};

}  // namespace

TAttributeBase::TAttributeBase() : fSerial(++gGMAttributeSerial) {}
// A copy draws its own serial, so it never compares as identical to its source.
TAttributeBase::TAttributeBase(const TAttributeBase&) : fSerial(++gGMAttributeSerial) {}
TAttributeBase::~TAttributeBase() = default;

int32_t CompareAttributeIdentity(const TAttributeBase* a, const TAttributeBase* b) {
    const uint64_t x = a ? a->GetSerial() : 0;
    const uint64_t y = b ? b->GetSerial() : 0;
    return x < y ? -1 : (y < x ? 1 : 0);
}

// False even when an element attribute is compared with itself.
bool TElementAttribute::IsEqual(const TElementAttribute*) const { return false; }
bool TSimpleElementAttribute::IsEqual(const TElementAttribute*) const { return false; }

bool TGroupAttribute::IsSameGroup(const TGroupAttribute* other) const { return other == this; }
bool TGroupAttribute::IsOtherGroup(const TGroupAttribute* other) const { return !IsSameGroup(other); }

bool TSoftMaskAttribute::IsSame(const TSoftMaskAttribute* other) const { return other == this; }
bool TSoftMaskAttribute::IsDifferent(const TSoftMaskAttribute* other) const { return !IsSame(other); }

}  // namespace GeoMapper
