/*
 * Converts quantities between units and does arithmetic on them. Products and quotients combine
 * the units along with the numbers; sums and differences bring the right operand into the left
 * one's unit first.
 */
#include "Metric.h"

#include <stdexcept>

namespace KvelSys {

void Metric::ConvertTo(const Unit& unit) {
    if (!fUnit.SameDimension(unit)) return;
    // With factors 10 and 1000, a value of 5 becomes 5 * 10 / 1000 = 0.05.
    fValue = fValue * fUnit.GetFactor() / unit.GetFactor();
    fUnit = unit;
}

Metric Metric::ConvertedTo(const Unit& unit) const {
    Metric copy(*this);
    copy.ConvertTo(unit);
    return copy;
}

Metric operator*(const Metric& a, const Metric& b) { return Metric(a.GetValue() * b.GetValue(), a.Units() * b.Units()); }
Metric operator/(const Metric& a, const Metric& b) { return Metric(a.GetValue() / b.GetValue(), a.Units() / b.Units()); }

namespace {

double RightInLeftUnit(const Metric& a, const Metric& b) {
    // Needed because ConvertedTo hands back a mismatched value unchanged, and its bare number
    // would be added as if it fitted.
    if (!a.Units().SameDimension(b.Units())) throw std::logic_error("Dimensions must be equal.");
    return b.ConvertedTo(a.Units()).GetValue();
}

}  // namespace

Metric operator+(const Metric& a, const Metric& b) { return Metric(a.GetValue() + RightInLeftUnit(a, b), a.Units()); }
Metric operator-(const Metric& a, const Metric& b) { return Metric(a.GetValue() - RightInLeftUnit(a, b), a.Units()); }

}  // namespace KvelSys
