#pragma once
// Matches the profile a document was checked with (the candidate) against a
// list of reference profile files by the key-by-key comparison, settles
// references that share a profile name, and condenses the results into one
// code plus the names of the references that matched.
//
// Per reference, its code: 0 identical; 3 identical but a namesake's
// result differs; 2 at least as strict (mode 2 only); 4 at least as strict
// but a namesake's result differs; 1 no match; 5 not compared (mode other
// than 1 or 2, or a file that cannot be acquired); 6 the candidate is not
// a valid profile.
// Overall: 0 some reference matched identically; 3 an identical match with
// a namesake conflict; 4 no identical match but a stricter one with a
// namesake conflict; 2 only stricter matches; 1 nothing matched (also for an
// empty list). Only 0 counts as a match for the certified-document module.
#include <cstdint>
#include <utility>
#include <vector>

#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GmProfile;

struct GmtPCProfileListItem {
    // 1: the candidate must match exactly; 2: a stricter candidate is also
    // accepted; anything else: not compared.
    static constexpr int32_t kExact = 1;
    static constexpr int32_t kStricterAllowed = 2;

    GPathName path;
    int32_t mode = 0;
};

// `names` is emptied first, then given the matched references' names in
// list order. With `results`, it also receives one (name, code) pair per
// item, in list order. Errors while acquiring or comparing a reference are
// not caught here.
int32_t GmtPCMatchProfileList(const std::vector<GmtPCProfileListItem>& items, const GmProfile* candidate,
                              GTable<GString>& names,
                              std::vector<std::pair<GString, int32_t>>* results = nullptr);
