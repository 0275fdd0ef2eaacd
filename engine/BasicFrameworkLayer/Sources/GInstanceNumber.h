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
