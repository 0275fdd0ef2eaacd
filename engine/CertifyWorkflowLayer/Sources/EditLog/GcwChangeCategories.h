#pragma once
// The categories of changes to a certified document. In the program a set
// of categories is a 32-bit change mask, one bit per kind of change; in the
// stored history and in certificates it is a set of category paths below
// "/All", each naming one bit or a group of bits. Turning a mask into paths
// and back may widen the mask (a bit without a path of its own is named by
// the group around it), never narrow it.
#include <cstdint>
#include <set>

#include "GString.h"

typedef std::set<GString> GcwCategoryPaths;

namespace GcwChangeCategories {

constexpr uint32_t kAll = 0xFFFFFFFFu;

// Adds the paths that describe the mask: the widest group whose bits are
// all set is named by its path, the bits left over one by one. 0 adds
// nothing.
void MaskToPaths(uint32_t mask, GcwCategoryPaths& paths);
// The union of the paths' masks; a text that is no category path (the
// comparison is exact, letter case included) stands for every category.
// No paths give 0.
uint32_t PathsToMask(const GcwCategoryPaths& paths);

}  // namespace GcwChangeCategories
