#pragma once
// Decimal text of integers in 16-bit buffers and back, rounding, and fast
// approximate square roots.
#include <cstdint>

// The destination holds at least 12 units. The number of units written
// without the terminator.
int32_t IntToUni16Buffer(int32_t value, char16_t* destination);
int32_t UIntToUni16Buffer(uint32_t value, char16_t* destination);
// Leading white space, an optional sign, decimal digits up to the first
// other unit. Values beyond the signed 32-bit range are clamped to it. False
// (result 0) when no digit is there; an empty text gives 0 and true.
bool Uni16ToInt(const char16_t* text, int32_t& result);
int32_t Uni16ToIntValue(const char16_t* text);

// Halves round towards plus infinity: floor(x + 0.5). Values beyond the
// 32-bit range are clamped to it, not-a-number gives 0.
int32_t RoundToInt(double x);
// a / b rounded to the nearest integer, halves towards plus infinity; 0 for
// b = 0.
int64_t RoundedDivide(int64_t a, int64_t b);
int64_t MulDivRounded(int32_t a, int32_t b, int32_t c);
int32_t RoundedSqrtOfProduct(int32_t a, int32_t b);
int32_t RoundedSqrtOfSumOfProducts(int32_t a, int32_t b, int32_t c, int32_t d);
// The sign of a * b - c * d, exact for every argument.
int32_t SignOfDifferenceOfProducts(int32_t a, int32_t b, int32_t c, int32_t d);

// Approximate 1 / sqrt(x) for x > 0 and sqrt(x) for x >= 0: a start value
// from the bits of x, then two Newton steps.
float FastInvSqrt(float x);
double FastInvSqrt(double x);
double FastSqrt(double x);
