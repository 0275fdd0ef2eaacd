#pragma once
// ICC profiles attached to profile settings: the setting's text holds the
// ICC profile's description and the setting's number + 20 a stream with the
// ICC profile's bytes. A key whose text is empty, or without a stream, holds
// no profile.
#include <cstdint>
#include <memory>

class GAStream;
class GICCProfileReader;
class GPathName;
class GString;
class GmProfile;

constexpr int32_t kGmtAttachedDataOffset = 20;

// A reader over the attached bytes of the key; null when the key holds no
// profile. The stream is read no further than the size its ICC header
// declares: one shorter than that, or that cannot be decoded, gives none.
std::unique_ptr<GICCProfileReader> LoadProfileICC(GmProfile& profile, int32_t key);
// The reader's description under the key and its bytes under key + 20;
// nothing for a reader without a valid profile.
void StoreProfileICC(GmProfile& profile, int32_t key, GICCProfileReader& icc);
// As above; no reader clears the key and removes key + 20.
void SetICCProfile(GmProfile& profile, int32_t key, GICCProfileReader* icc);
// The text of the key.
GString GetICCProfileName(const GmProfile& profile, int32_t key);
// The attached stream; false when the key holds no profile.
bool GetICCProfileStream(const GmProfile& profile, int32_t key, GAStream& out);
// Writes the profile's bytes (read as LoadProfileICC reads them) to a new
// file at the path; false, and no file, when the key holds no whole profile.
bool ExtractICCProfile(const GmProfile& profile, int32_t key, const GPathName& path);
