#pragma once
// Brings the settings of a version-2 profile written by an older program up
// to the current format revision, so that the editor, the builders and the
// comparison read one layout. Besides the stored revision it reads the
// revision stamp (key 2100), the revision of the program that last prepared
// the profile for saving: step N runs only when both are below N, so a
// profile saved by this program passes through none of the revision steps.
// An upgrade alone leaves the profile's dates and changed flag as they were.
#include <cstdint>

class GString;
class GmProfile;

// The revision stamp key.
constexpr int32_t kGmRevisionStampKey = 2100;

// The output condition identifiers that keys 31010 and 30204 index.
constexpr int32_t kGmOutputConditionCount = 9;
extern const char* const OutputConditionIdentifiers[kGmOutputConditionCount];

// Throws GException 2450 for a profile whose format version major is not 2,
// before anything is changed; its callers treat that as a refusal.
void UpgradeProfileRevision(GmProfile& profile);

// With a revision stamp from 10 up to (not including) this program's, the
// selectors 39000-39003 above 5 go back to 0.
void ResetNewerPdfxSelectors(GmProfile& profile);

// The revision steps; throws GException 2450 when the profile is not
// version 2.
void ApplyRevisionUpgrades(GmProfile& profile);

// When the integer of the key is above the limit, sets it to the
// replacement.
void ResetIfAbove(GmProfile& profile, int32_t key, int32_t limit, int32_t replacement);

// The index of the identifier that equals the text exactly, or -1.
int32_t FindOutputConditionIndex(const GString& text);
