#pragma once
// One entry of a calculator function's operand stack: an integer, a real or
// a boolean.
#include <cmath>
#include <cstdint>

class GOCalcValue {
public:
    enum Kind { kInteger = 0, kReal = 1, kBoolean = 2 };

    GOCalcValue() : fKind(kBoolean), fInteger(0), fReal(0.0) {}
    static GOCalcValue Integer(int32_t value) {
        GOCalcValue v;
        v.fKind = kInteger;
        v.fInteger = value;
        return v;
    }
    static GOCalcValue Real(double value) {
        GOCalcValue v;
        v.fKind = kReal;
        v.fReal = value;
        return v;
    }
    static GOCalcValue Boolean(bool value) {
        GOCalcValue v;
        v.fKind = kBoolean;
        v.fInteger = value ? 1 : 0;
        return v;
    }

    int32_t GetKind() const { return fKind; }
    bool IsInteger() const { return fKind == kInteger; }
    bool IsReal() const { return fKind == kReal; }
    bool IsBoolean() const { return fKind == kBoolean; }
    bool GetBoolean() const { return fInteger != 0; }

    // Integers unchanged, booleans as 0 or 1, reals truncated toward zero;
    // reals beyond the 32-bit range give its nearer end and NaN gives 0,
    // since the conversion itself has no result there.
    int32_t AsInteger() const { return fKind == kReal ? Truncate(fReal) : fInteger; }
    double AsReal() const { return fKind == kReal ? fReal : static_cast<double>(fInteger); }

    static int32_t Truncate(double value) {
        if (!(value == value)) return 0;
        if (value >= 2147483647.0) return INT32_MAX;
        if (value <= -2147483648.0) return INT32_MIN;
        return static_cast<int32_t>(value);
    }

private:
    int32_t fKind;
    int32_t fInteger;  // integers and booleans
    double fReal;
};
