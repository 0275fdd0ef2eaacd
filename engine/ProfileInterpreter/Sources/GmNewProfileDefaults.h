#pragma once
// The settings a new profile starts with: every category off, the fixed
// defaults of each setting, and the values derived from them; then the
// profile is brought to the current revision.
class GmProfile;

// Writes the defaults with the revision stamp 13 and runs the selector reset
// and the revision upgrade, which leave the stamp at 15.
void WriteNewProfileDefaults(GmProfile& profile);
// The defaults alone, stamped 13, before the revision upgrade.
void WriteNewProfileSettings(GmProfile& profile);
