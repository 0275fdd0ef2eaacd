/*
 * Spreads the difference between the available size and the current sizes over the weighted items
 * by weight, and repeats the pass whenever an item has to be held at its minimum. Unweighted items
 * take what is then left.
 */
#include "KvelUIWeightedSizes.h"

#include <algorithm>

#include "KvelUILayout.h"

namespace KvelUI {

std::vector<int32_t> DistributeWeightedSizes(const std::vector<int32_t>& minimums, const std::vector<int32_t>& sizes,
                                             const std::vector<int32_t>& weights, int32_t available) {
    const size_t n = std::min({minimums.size(), sizes.size(), weights.size()});
    std::vector<int64_t> start(n), result(n);
    std::vector<int64_t> weight(n);
    std::vector<bool> frozen(n, false);
    int64_t total = 0, sum = 0;
    for (size_t i = 0; i < n; ++i) {
        start[i] = std::max(sizes[i], minimums[i]);
        weight[i] = LayoutMath::Weight(weights[i]);
        total += weight[i];
        sum += start[i];
        result[i] = start[i];
    }
    int64_t delta = int64_t(available) - sum;
    int64_t left = delta;
    // Every pass that holds an item at its minimum leaves one item fewer.
    for (bool again = true; again;) {
        again = false;
        left = delta;
        int64_t rest = total;
        for (size_t i = 0; i < n; ++i) {
            if (weight[i] == 0 || frozen[i]) continue;
            // Dividing what is left by the weight that is left loses nothing to rounding: 10 over
            // three weights of 1 gives 3, 3 and 4.
            const int64_t share = weight[i] * left / rest;
            const int64_t candidate = start[i] + share;
            if (candidate > minimums[i]) {
                result[i] = candidate;
            } else {
                result[i] = minimums[i];
                frozen[i] = true;
                total -= weight[i];
                // The held item contributes only start minus minimum, so the next pass shares the
                // remaining change among the others. left and rest still finish this pass with the
                // old totals.
                delta += start[i] - minimums[i];
                again = true;
            }
            left -= share;
            rest -= weight[i];
        }
    }
    for (size_t i = n; i-- > 0;) {
        if (weight[i] != 0) continue;
        if (start[i] + left > minimums[i]) {
            result[i] = start[i] + left;
            left = 0;
        } else {
            result[i] = minimums[i];
            left += start[i] - minimums[i];
        }
    }
    std::vector<int32_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = LayoutMath::Clamp(result[i]);
    return out;
}

}  // namespace KvelUI
