#pragma once
// The settings of a version-1 profile (stored format version major 1): no
// category or general switches; each setting either gives one check its
// report level or chooses between checking and fixing. Its keys overlap
// those of version 2 with other meanings, so nothing here may be read from
// a profile before its major version has been looked at.
//
// Most settings use one of four scales:
//   report level   2 or 3: check at that logging level; anything else off
//   check-or-fix   2, 3: check at that level; 4: fix and log; 5: fix
//                  silently; anything else (absent included) off
//   fix            1: off; 2: fix and log; anything else (absent included):
//                  fix silently
//   strict fix     2: fix and log; 3 and above: fix silently; below 2 off
// A size is text holding width and height in points; an empty one reads as
// 0 0.
#include <cstdint>

#include "GString.h"

class GmProfile;

namespace GmVersion1 {

// The level of a report-level setting: 2, 3, or 1 for off.
int32_t Level(const GmProfile& profile, int32_t key);
bool LevelOn(const GmProfile& profile, int32_t key);

// Values of a check-or-fix setting.
inline bool IsCheckValue(int32_t value) { return value == 2 || value == 3; }
inline bool IsFixValue(int32_t value) { return value == 4 || value == 5; }

// Values of a fix setting.
inline bool FixOn(int32_t value) { return value != 1; }
// Values of a strict fix setting.
inline bool StrictFixOn(int32_t value) { return value >= 2; }
// A fix of either scale logs its changes for the value 2 only.
inline bool FixLogs(int32_t value) { return value == 2; }

// A stored size.
void ReadSize(const GmProfile& profile, int32_t key, double& width, double& height);
// A size as it is stored: each number "%.15g", one space between.
GString SizeText(double width, double height);

// First key of the font substitution pairs: the name under 200000 + 2k is
// replaced by the one under 200001 + 2k.
constexpr int32_t kFontPairsBase = 200000;

}  // namespace GmVersion1

// True when the two version-1 profiles build the same checks and fixes,
// setting by setting; the caller has looked at their versions.
bool GmCompareVersion1Profiles(const GmProfile& first, const GmProfile& second);

// False when the profile demands documents in ASCII, so that data written
// into a checked document must not be binary.
bool GmProfileAllowsBinaryData(const GmProfile& profile);
