#include "GInstanceNumber.h"

namespace {

// Counted unsigned so that passing 2^31 objects wraps to negative numbers
// instead of overflowing.
uint32_t gNextInstanceNumber = 0;

}  // namespace

GInstanceNumber::GInstanceNumber() : fNumber(static_cast<int32_t>(gNextInstanceNumber++)) {}

int32_t GNextSerialNumber() { return static_cast<int32_t>(gNextInstanceNumber++); }
