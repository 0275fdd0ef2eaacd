#pragma once
// Turns a version-1 profile into a version-2 profile (format 2.0) in place,
// so that the version-2 editor can edit it: the version-2 settings that
// express the same checks and fixes replace every setting it held. The keys
// of format revision 0 that it writes are carried to their current keys by
// the revision upgrade.
class GmProfile;

// Converts the profile when its major version is 1; leaves any other alone.
void UpgradeVersion1Profile(GmProfile& profile);
// The conversion itself, whatever the version.
void ConvertVersion1Profile(GmProfile& profile);
