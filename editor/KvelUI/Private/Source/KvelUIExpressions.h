#pragma once
// The texts behind the value formatters and parsers: a double in fixed-point
// notation, one double read whole, and the two calculators, which evaluate
// typed arithmetic ("12.5*2+1") over doubles or over 32-bit integers.
// Results never depend on the machine's locale.
//
// Calculator grammar: sums and differences of products and quotients of
// factors; a factor is a number, a parenthesised expression, or a factor
// after '-' (negated) or '+'. White space may stand before every token, not
// after the last one. Doubles divide by IEEE rules (1/0 is an infinity);
// integers truncate toward zero, and a division by zero or a result outside
// 32 bits rejects the text. Text nesting deeper than the shared expression
// limit is rejected.
#include <cstdint>

#include "Uni16String.h"

namespace KvelUI {

// Flag bit 0 writes '+' before values that are not negative.
KvelSys::Core::uni16string FormatFixedDouble(double value, int32_t precision, int32_t flags);
// One number by stream extraction, leading white space skipped, nothing
// after it; false leaves the value alone.
bool ReadWholeDouble(const KvelSys::Core::uni16string& text, double& value);
// False, value untouched, for text the calculator does not take.
bool EvaluateDoubleExpression(const KvelSys::Core::uni16string& text, double& value);
bool EvaluateIntExpression(const KvelSys::Core::uni16string& text, int32_t& value);

}  // namespace KvelUI
