#pragma once
// Comparison operators; each compares a second value b with a first value a.
#include <cstdint>

class GComparatorBase {
public:
    enum Operator : int32_t {
        kGreater = 1,         // b > a
        kGreaterOrEqual = 2,  // b >= a
        kEqual = 3,           // b = a
        kNotEqual = 4,        // b != a
        kLessOrEqual = 5,     // b <= a
        kLess = 6,            // b < a
    };

    explicit GComparatorBase(Operator op) : fOperator(op) {}
    virtual ~GComparatorBase() {}

    Operator GetOperator() const { return fOperator; }
    void SetOperator(Operator op) { fOperator = op; }

    // The complementary operator; values outside 1 to 6 come back unchanged.
    static Operator Negate(Operator op) {
        switch (op) {
            case kGreater: return kLessOrEqual;
            case kLessOrEqual: return kGreater;
            case kGreaterOrEqual: return kLess;
            case kLess: return kGreaterOrEqual;
            case kEqual: return kNotEqual;
            case kNotEqual: return kEqual;
        }
        return op;
    }

private:
    Operator fOperator;
};

template <class T>
class GComparator : public GComparatorBase {
public:
    explicit GComparator(Operator op) : GComparatorBase(op) {}

    // Applies the operator to b against a; an unknown operator gives false.
    virtual bool Compare(const T& a, const T& b) const {
        switch (GetOperator()) {
            case kGreater: return b > a;
            case kGreaterOrEqual: return b >= a;
            case kEqual: return b == a;
            case kNotEqual: return b != a;
            case kLessOrEqual: return b <= a;
            case kLess: return b < a;
        }
        return false;
    }
};
