#pragma once
// A process-wide serial number that an object takes at its construction:
// 0 for the first, then one more for each. The counter keeps no lock: one
// thread at a time constructs them.
#include <cstdint>

class GInstanceNumber {
public:
    GInstanceNumber();

    int32_t GetNumber() const { return fNumber; }

private:
    int32_t fNumber;
};

// Hands out the counter's current value and advances it: the same counter
// as GInstanceNumber, for numbers that are taken apart from a construction.
int32_t GNextSerialNumber();
