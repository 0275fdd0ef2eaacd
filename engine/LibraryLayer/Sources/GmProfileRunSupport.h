#pragma once
// What a run of the engine library asks of the profile interpreter around
// the visitor table: whether a profile can run, how two profiles compare,
// and the run chain's set-up for a profile and a page range.
#include <cstdint>

#include "GmProfileComparison.h"

class GOVTable;
class GRangeSet;
class GmProfile;

// A valid profile whose stored version this program reads.
bool GmProfileRunTest(const GmProfile* profile);

// Builds the visitor table of a profile (nothing for none); the result of
// the profile visitor builder.
int32_t GmVisitorTableBuilder(GOVTable& table, GmProfile* profile);

// Appends the information visitors of the report for the profile (none:
// the fixed ones) over the run's pages; false when a version-2 profile does
// not pass the version gate.
bool GmSetUpRunChain(GOVTable& chain, GmProfile* profile, const GRangeSet& pages);
