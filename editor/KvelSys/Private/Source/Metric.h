#pragma once
// A quantity: a number together with the unit it is expressed in.
#include "Unit.h"

namespace KvelSys {

class Metric {
public:
    Metric() : fValue(0.0) {}
    Metric(double value, const Unit& unit) : fValue(value), fUnit(unit) {}

    double GetValue() const { return fValue; }
    void SetValue(double value) { fValue = value; }
    Unit GetUnit() const { return fUnit; }
    const Unit& Units() const { return fUnit; }

    // Expressed in `unit` when it has the same dimension; unchanged otherwise.
    void ConvertTo(const Unit& unit);
    Metric ConvertedTo(const Unit& unit) const;

private:
    double fValue;
    Unit fUnit;
};

Metric operator*(const Metric& a, const Metric& b);
Metric operator/(const Metric& a, const Metric& b);
// Both throw std::logic_error "Dimensions must be equal." for different
// dimensions; the result is in the unit of `a`.
Metric operator+(const Metric& a, const Metric& b);
Metric operator-(const Metric& a, const Metric& b);

}  // namespace KvelSys
