#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace KvelSc {

// Below this a value counts as zero, above kOne as one.
constexpr float kZero = 1e-5f;
constexpr float kOne = 0.99999f;

// Rows and buffers are allocated in multiples of four floats.
inline int64_t RoundUp4(int64_t n) { return (std::max<int64_t>(n, 0) + 3) / 4 * 4; }

}  // namespace KvelSc
