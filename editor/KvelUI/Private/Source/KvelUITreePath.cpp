/*
 * Moves a path up to its parent and tests ancestry; going above the root leaves an invalid path
 * that still compares equal to the root.
 */
#include "KvelUITreePath.h"

#include <algorithm>

namespace KvelUI {

void KvelUITreePath::RemoveLast() {
    if (fIndices.empty())
        fValid = false;
    else
        fIndices.pop_back();
}

void KvelUITreePath::Invalidate() {
    fValid = false;
    fIndices.clear();
}

bool KvelUITreePath::IsProperPrefixOf(const KvelUITreePath& other) const {
    return fIndices.size() < other.fIndices.size() &&
           std::equal(fIndices.begin(), fIndices.end(), other.fIndices.begin());
}

}  // namespace KvelUI
