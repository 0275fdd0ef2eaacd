#pragma once
// Quantities as users type them. The plain grammar reads one number with an
// optional unit ("12 mm", "300 px/in", "-2,5"); the arithmetic grammar adds
// sums, differences, products, quotients, signs and parentheses
// ("12 mm + 3 pt", "(210 mm - 2 in) / 2"). Units are recognised by their
// localised abbreviations and names; a bare number takes the implicit unit.
//
// Both answer false and leave `result` alone for text they do not take,
// and never throw. Parse on one thread at a time.
#include <string>

#include "Metric.h"
#include "Uni16String.h"

namespace KvelSys {

bool ParseMetric(const Core::uni16string& text, Metric& result, const Unit& implicitUnit);
bool ParseMetricExpression(const Core::uni16string& text, Metric& result, const Unit& implicitUnit);

// Typed expressions never need deeper nesting than this: every parser of
// them refuses text whose open parentheses plus signs in a row before an
// operand exceed it, so that no grammar recurses without bound.
constexpr int kMaxExpressionNesting = 200;
bool ExpressionNestsTooDeep(const std::string& text);

}  // namespace KvelSys
