#pragma once
// Display names the action editors show for page boxes and anchor positions,
// and a profile key read as a real number. The name tables are filled when
// the profile tools start and emptied when they stop; until then every code
// has an empty name.
#include <cstdint>

class GString;
class GmProfile;

// Box codes: 1 media, 2 crop, 3 art, 4 trim, 5 bleed.
const GString& GetPageBoxName(int32_t box);
// Position codes 0 (center) to 8 (center bottom).
const GString& GetAnchorName(int32_t position);
void FillBoxAndAnchorNames();
void ClearBoxAndAnchorNames();

// The key's text as a real number; an absent or non-numeric key gives 0.
double GetProfileReal(const GmProfile& profile, int32_t key);
