/*
 * Wraps one palette index as a colour value and turns values of other kinds into an index through
 * their first component. Both branches of Assign end in SetIndex, so an override of it sees each
 * assignment.
 */
#include "GOIndexedValue.h"

#include <cmath>
#include <cstdint>
#include <limits>

int32_t GOIndexFromComponent(double component) {
    // NaN compares false with both limits, so without this test it would reach the cast, where its
    // result is undefined.
    if (std::isnan(component)) return 0;
    // The cast is undefined outside the int32_t range, so both ends are cut off first: 3e9 gives
    // 2147483647, while 2.9 gives 2 and -2.9 gives -2.
    if (component >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (component <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(component);
}

GOColorValue* GOIndexedValue::Clone() const { return new GOIndexedValue(*this); }

bool GOIndexedValue::Equals(const GOColorValue& other) const {
    return other.GetKind() == kIndexed && static_cast<const GOIndexedValue&>(other).fIndex == fIndex;
}

void GOIndexedValue::Assign(const GOColorValue& other) {
    if (other.GetKind() == kIndexed) {
        SetIndex(static_cast<const GOIndexedValue&>(other).fIndex);
        return;
    }
    GTable<double> components;
    other.AppendComponents(components);
    // A value that appends no components leaves the index as it was.
    if (components.Count() >= 1) SetIndex(GOIndexFromComponent(components[0]));
}

void GOIndexedValue::AppendComponents(GTable<double>& out) const { out.Append(static_cast<double>(fIndex)); }
