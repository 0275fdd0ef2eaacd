#pragma once
// The dictionary form of a job information record ("JobInfo" of a session
// record): the eleven contact texts as text strings, all of them, in order.
#include "GADict.h"
#include "GcwContactInfo.h"

class GADoc;

namespace GcwJobInfo {

// A new indirect dictionary of `doc`.
GADict Write(const GADoc& doc, const GcwContactInfo& info);
// False when a key is missing or holds no string; `out` is then partly
// filled and must not be used.
bool Read(const GADict& dict, GcwContactInfo& out);

}  // namespace GcwJobInfo
