/*
 * Turns a dash array into a position that can be walked along a line. Make cleans the entries and
 * places the walk at the phase; Advance moves that position over undrawn lengths, so Make must
 * have returned true first.
 */
#include "GODashPattern.h"

#include <cmath>

bool GODashPattern::Make(const double* array, int32_t count, double phase) {
    entries.RemoveAll();
    for (int32_t i = 0; i < count; ++i) entries.Append(array[i]);
    GTable<double>& e = entries;
    while (e.Count() >= 2 && e[e.Count() - 1] == 0 && e[e.Count() - 2] == 0) {
        e.RemoveAt(e.Count() - 1);
        e.RemoveAt(e.Count() - 1);
    }
    if (e.IsEmpty()) return false;
    double sum = 0;
    for (int32_t i = 0; i < e.Count(); ++i) {
        if (i % 2 == 0 && e[i] == 0) e[i] = kDotLength;
        if (!(e[i] >= 0) || !std::isfinite(e[i])) return false;
        sum += e[i];
    }
    // An odd count swaps on and off after one pass, so [3] has period 6.
    period = e.Count() % 2 == 1 ? 2 * sum : sum;
    if (!(period > 0) || !std::isfinite(period)) return false;

    if (!std::isfinite(phase)) phase = 0;
    if (phase > period) phase = std::fmod(phase, period);
    index = 0;
    on = true;
    // With [3 2] and phase 4 the 3 is used up, so the walk starts off with 1 left.
    for (int32_t guard = 2 * e.Count() + 2; phase > e[index] && guard > 0; --guard) {
        phase -= e[index];
        index = index + 1 < e.Count() ? index + 1 : 0;
        on = !on;
    }
    remaining = e[index] - phase;
    return true;
}

void GODashPattern::Advance(double length) {
    if (!(length > 0) || !std::isfinite(length)) return;
    if (length > remaining) {
        length -= remaining;
        Step();
        // Whole cycles bring the walk back to the same entry and state.
        if (length > period) length = std::fmod(length, period);
        // The guard bounds the loop whatever rounding does.
        for (int32_t guard = 2 * entries.Count() + 2; length > remaining && guard > 0; --guard) {
            length -= remaining;
            Step();
        }
    }
    remaining -= length;
}
