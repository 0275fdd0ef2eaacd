#include "GToleranceComparator.h"

#include <cmath>

GToleranceComparator::GToleranceComparator(Operator op, double tolerance)
    : GComparator<double>(op), fTolerance(tolerance) {}

bool GToleranceComparator::Compare(const double& a, const double& b) const {
    const double t = fTolerance;
    // The operator names read from the reference's side: kGreater is
    // "the reference is greater", that is the value is less.
    switch (GetOperator()) {
        case kGreater: return a < b - t;
        case kGreaterOrEqual: return a <= b + t;
        case kEqual: return std::fabs(a - b) <= t;
        case kNotEqual: return std::fabs(a - b) > t;
        case kLessOrEqual: return a >= b - t;
        case kLess: return a > b + t;
    }
    return false;
}
