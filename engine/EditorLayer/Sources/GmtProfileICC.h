#pragma once
// ICC profiles attached to profile settings: the setting's text holds the
// ICC profile's description and the setting's number + 20 a stream with the
// ICC profile's bytes.
#include <cstdint>
#include <memory>

class GICCProfileReader;
class GmProfile;

constexpr int32_t kGmtAttachedDataOffset = 20;

// A reader over the attached bytes of the key; null when the key holds no
// text or no stream is attached. Bytes beyond the largest ICC profile the
// reader takes are not read.
std::unique_ptr<GICCProfileReader> LoadProfileICC(GmProfile& profile, int32_t key);
// The reader's description under the key and its bytes under key + 20;
// nothing for a reader without a valid profile.
void StoreProfileICC(GmProfile& profile, int32_t key, GICCProfileReader& icc);
