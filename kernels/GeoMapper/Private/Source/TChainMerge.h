#pragma once
// Merging integer chains that fold back along each other at a junction.
//
// A junction is a chain A and a side sA: B is A's next chain on that side.
// When both leave the junction point the same way and run together (mode
// 1: along one line, a vertex of one may lie inside a segment of the
// other; mode 2: through the same vertices only), the common stretch
// becomes one chain N, a copy of the one whose input ranks first, between
// the faces on the two outer sides; the zero-width face between A and B
// loses the stretch (its node goes when nothing else bounds it), and what
// remains of A and B continues N. N itself goes when it separates two
// regions of the same fill.
#include <cstdint>

#include "TIntMap.h"

namespace GeoMapper {

// Distinct answers, so that no caller mistakes a refusal for a merge and
// repeats for ever.
enum class TMergeResult : int32_t { kNotQualified = 0, kUnknownMode = 1, kUnchanged = 2, kMerged = 3 };

// On a merge the junction is rewritten to (N, sA), or to a null chain when
// N was removed.
TMergeResult MergeOverlappingChains(int32_t mode, ADT::TFixedSizeAllocator& nodes, TCutChain*& a, int32_t& sa);

}  // namespace GeoMapper
