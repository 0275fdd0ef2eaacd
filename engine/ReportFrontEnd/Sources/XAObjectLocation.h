#pragma once
// Where a reported object lies, as a record's location field gives it to the
// visitors: four numbers in the order of the field and a rectangle. A record
// without location leaves the empty state (all zero).
#include <cstdint>

struct XAObjectLocation {
    int32_t numbers[4] = {0, 0, 0, 0};
    double rect[4] = {0, 0, 0, 0};
};
