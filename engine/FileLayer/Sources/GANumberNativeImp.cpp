#include "GANumberNativeImp.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GANumber.h"
#include "GAObjectFactory.h"
#include "GBuffer.h"
#include "GNumerics.h"

namespace {

// A value outside the target's range has no truncation; it is limited to the
// range instead of invoking undefined behaviour.
template <class Int>
Int Truncated(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

// 2^63: the first magnitude a 64-bit integer cannot hold.
const double kInt64Limit = 9223372036854775808.0;
// Below this magnitude six decimals keep too few digits of a value.
const double kSmallMagnitude = 0.001;

}  // namespace

GANumberNativeImp::GANumberNativeImp(double value) : fValue(value) {}

GANumberNativeImp::GANumberNativeImp(const GAObjectId& id, double value) : GAObjectNativeImp(id), fValue(value) {}

int32_t GANumberNativeImp::GetLong() const { return Truncated<int32_t>(fValue); }

int64_t GANumberNativeImp::GetInt64() const { return Truncated<int64_t>(fValue); }

bool GANumberNativeImp::IsInteger() const {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(fValue, static_cast<double>(GetInt64()), tolerance.tolerance, tolerance.relative);
}

GAObjectImp* GANumberNativeImp::CopyTo(int32_t, const GADoc& target, GACopyTable& visited) const {
    CheckNotCopied(visited);
    GAObjectImp* copy = target.GetObjectFactory()->CreateInlineNumber(fValue);
    copy->AddRef();
    visited.Set(this, copy);
    return copy;
}

GAObjectImp* GANumberNativeImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    if (GAObjectImp* existing = ExistingClone(strategy, target)) return existing;
    GAObjectImp* clone = target.GetObjectFactory()->CreateNumber(fValue, GetCreationMode());
    clone->AddRef();
    if (IsIndirect()) RecordClone(strategy, clone);
    return clone;
}

bool GANumberNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareNumber(GANumber(AsNumber()), other);
}

int32_t GANumberNativeImp::Hash(GAHashingStrategy& strategy) const { return GANumber(AsNumber()).Hash(strategy); }

void GANumberNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GANumber(AsNumber()).Accept(visitor, strategy);
}

int64_t GANumberNativeImp::WriteBody(GOutStream& out, const GARenumbering*, GAStandardSecurityHandler*) const {
    // A whole number beyond the 64-bit range would be written as the
    // range's end; the plain decimal form keeps its value. A small value
    // other than 0 lies within the comparison tolerance of 0, yet written as
    // 0, or with six decimals, it is lost (a pattern matrix of 8e-06 would
    // become singular): it keeps twelve decimals.
    const bool whole = IsInteger() && std::fabs(fValue) < kInt64Limit;
    if (whole && (GetInt64() != 0 || fValue == 0)) {
        // The common case, formatted on the stack: a save writes every
        // number of the document.
        char digits[32];
        digits[0] = ' ';
        const std::to_chars_result end = std::to_chars(digits + 1, digits + sizeof digits - 1, GetInt64());
        *end.ptr = 0;
        GBuffer text;
        text.Attach(digits, static_cast<int32_t>(end.ptr - digits));
        return WriteBytes(out, text);
    }
    const GBuffer text(fValue, std::fabs(fValue) < kSmallMagnitude ? "%.12f" : "%f");
    return WriteBytes(out, " ") + WriteBytes(out, text);
}
