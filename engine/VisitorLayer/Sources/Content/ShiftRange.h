#pragma once
// Moves every range of a set by an offset into another set, for instance
// between zero-based page indexes and the page numbers users see.
#include <cstdint>

#include "GRangeSet.h"

// Empties `target`, then adds each range of `source`, in order, moved by
// `offset` (touching ranges merge).
void ShiftRange(const GRangeSet& source, int32_t offset, GRangeSet& target);
