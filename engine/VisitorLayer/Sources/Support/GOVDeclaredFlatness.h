#pragma once
// The flatness a flatness action works with: a value outside 0 to 100 is
// taken as the nearer end.
#include <algorithm>

inline double GOVClampFlatness(double flatness) { return std::min(100.0, std::max(0.0, flatness)); }
