#pragma once
// Makes a version-2 profile readable by older programs before it is saved:
// writes the older forms of settings that later revisions replaced, stores
// the least format revision that still holds every setting in use, stamps
// the profile with this program's revision (key 2100) and removes the keys
// that the target revision does not know. The revision upgrade turns the
// older forms back on opening when an older program saved the profile; a
// profile saved here keeps both forms and the current ones are read.
#include <cstdint>

class GmProfile;

// The downgrade to this program's revision, before every save.
void PrepareProfileForSaving(GmProfile& profile);
void DowngradeProfileRevision(GmProfile& profile, int32_t targetRevision);

// Stores the selector of the new key under the old key when the old form
// can hold it (0 to 3) and answers the revision that holds it: 6, or 9 when
// only the new key can.
int32_t CopyToOldSelector(GmProfile& profile, int32_t newKey, int32_t oldKey);
// Removes every setting outside the key ranges of the revision.
void PurgeKeysOutsideRevision(GmProfile& profile, int32_t targetRevision);

// Stores 1 or 0 only when the key's on/off state differs.
void SetBooleanIfDifferent(GmProfile& profile, int32_t key, bool on);
// Stores the integer only when the key's integer differs.
void SetIntegerIfDifferent(GmProfile& profile, int32_t key, int32_t value);
// The category and check are on, the check reports errors and its sign-off
// key is on.
bool IsSignOffInUse(const GmProfile& profile, int32_t categoryKey, int32_t checkKey);
