#include "GANumberInlineImp.h"

#include <cmath>
#include <limits>

#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GANumber.h"
#include "GAObjectFactory.h"

namespace {

// Truncation toward zero. A value outside the target's range (or NaN) has no
// truncation; it is limited to the range (NaN gives 0) instead of invoking
// undefined behaviour.
template <class Int>
Int Truncated(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

}  // namespace

GANumberInlineImp::GANumberInlineImp(const GADoc& doc, double value) : GAObjectInlineImp(doc), fValue(value) {}

int32_t GANumberInlineImp::GetLong() const { return Truncated<int32_t>(fValue); }

int64_t GANumberInlineImp::GetInt64() const { return Truncated<int64_t>(fValue); }

bool GANumberInlineImp::IsInteger() const { return fValue == static_cast<double>(GetLong()); }

GAObjectImp* GANumberInlineImp::CopyTo(int32_t, const GADoc& target, GACopyTable&) const {
    GAObjectImp* copy = target.GetObjectFactory()->CreateNumber(fValue, kGADirect);
    copy->AddRef();
    return copy;
}

GAObjectImp* GANumberInlineImp::Clone(GACloneStrategy&, const GADoc& target) const {
    GAObjectImp* clone = target.GetObjectFactory()->CreateInlineNumber(fValue);
    clone->AddRef();
    return clone;
}

bool GANumberInlineImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareNumber(GANumber(AsNumber()), other);
}

int32_t GANumberInlineImp::Hash(GAHashingStrategy& strategy) const { return GANumber(AsNumber()).Hash(strategy); }

void GANumberInlineImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GANumber(AsNumber()).Accept(visitor, strategy);
}
