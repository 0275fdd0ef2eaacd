#pragma once
// A comparison of a measured value with a reference that allows a
// tolerance t: "less than" means value < reference - t, "equal to" means
// |value - reference| <= t, and so on (operator codes 1 less than, 2 less
// than or equal, 3 equal, 4 not equal, 5 greater than or equal, 6 greater
// than). A value or reference that is not a number, and an unknown
// operator code, compare false.
#include "GComparator.h"

class GToleranceComparator : public GComparator<double> {
public:
    GToleranceComparator(Operator op, double tolerance);

    double GetTolerance() const { return fTolerance; }
    void SetTolerance(double tolerance) { fTolerance = tolerance; }

    // `a` is the measured value, `b` the reference.
    bool Compare(const double& a, const double& b) const override;

private:
    double fTolerance;
};
