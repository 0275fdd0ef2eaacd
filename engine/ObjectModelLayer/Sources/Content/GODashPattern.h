#pragma once
// A PDF dash pattern ready to be walked along a line, and the guards every
// dasher applies: a pattern that normalises to nothing, or has a negative or
// non-finite entry, is not drawn (the line stays solid), and no dasher cuts
// more than kMaxPieces pieces out of one path.
#include <cstdint>

#include "GTable.h"

struct GODashPattern {
    // A dasher that would cut more pieces than this leaves the path solid.
    static constexpr int32_t kMaxPieces = 100000;
    // Dash lengths of 0 become dots this long.
    static constexpr double kDotLength = 1e-6;

    GTable<double> entries;
    double period = 0;  // one full cycle: the entries once, twice for an odd count
    int32_t index = 0;
    bool on = true;
    double remaining = 0;  // what is left of the current entry

    // Normalises the array (trailing pairs of zeros dropped, zero dashes made
    // dots) and places the walk at the phase (a phase that is not finite
    // counts as 0; one beyond a period is taken modulo the period). False
    // when the pattern cannot be drawn and the line stays solid.
    bool Make(const double* array, int32_t count, double phase);

    // The next entry: on and off flip.
    void Step() {
        index = index + 1 < entries.Count() ? index + 1 : 0;
        on = !on;
        remaining = entries[index];
    }

    // Steps over a stretch that is not drawn.
    void Advance(double length);
};
