/*
 * Wraps a range set as a set of pages, guarding additions, parsing and stepping.
 */
#include "GPageSet.h"

#include "GString.h"

void GPageSet::AddPage(int32_t page) {
    if (!fSet.IsAll()) fSet.AddValue(page);
}

void GPageSet::AddRange(int32_t first, int32_t last) {
    if (!fSet.IsAll()) fSet.AddRange(first, last);
}

bool GPageSet::Parse(const GString& text) {
    // Parsed into a separate set so that a failure leaves the current pages untouched.
    GRangeSet parsed;
    if (parsed.Parse(text) != GRangeSet::kParseOK) return false;
    fSet = parsed;
    return true;
}

int32_t GPageSet::Next(int32_t page) const {
    const int32_t next = fSet.Next(page);
    // An unchanged result is how a caller's loop learns that the pages are used up.
    return next > page ? next : page;
}

void GPageSet::GetRanges(GTable<int32_t>& starts, GTable<int32_t>& ends) const {
    starts.RemoveAll();
    ends.RemoveAll();
    for (int32_t i = 0; i < fSet.RangeCount(); ++i) {
        int32_t start = 0, length = 0;
        fSet.GetRange(i, start, length);
        starts.Append(start);
        // Ends are inclusive: start 3 with length 4 ends at 6. The sum is taken in 64 bits because
        // start + length can pass INT32_MAX before the 1 comes off.
        ends.Append(static_cast<int32_t>(static_cast<int64_t>(start) + length - 1));
    }
}
