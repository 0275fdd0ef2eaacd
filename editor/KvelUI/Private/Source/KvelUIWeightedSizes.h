#pragma once
// Shares a change of total size among weighted items (split views, list
// headers) without taking an item below its minimum.
#include <cstdint>
#include <vector>

namespace KvelUI {

// One entry per item in each list (the shortest list decides the count);
// weights below 0 count as 0. Items whose share would not stay above their
// minimum are held at it and the others share again; what no weighted
// item takes goes to the unweighted ones from the last backwards.
std::vector<int32_t> DistributeWeightedSizes(const std::vector<int32_t>& minimums, const std::vector<int32_t>& sizes,
                                             const std::vector<int32_t>& weights, int32_t available);

}  // namespace KvelUI
