#pragma once
// A setting's attached data: an embedded file (an ICC profile, say) kept as
// a stream under the setting's key + 20, while the setting's own text holds
// the file's description. An empty description means no file, whatever
// key + 20 still holds.
#include <cstdint>

class GPathName;
class GmProfile;

namespace GmProfileData {

// The key of the data attached to a setting.
constexpr int32_t kDataKeyOffset = 20;

}  // namespace GmProfileData

// When the text under the key is not empty and key + 20 holds a stream,
// writes the stream's decoded bytes into the file at the path (created, or
// emptied first) and answers true; otherwise answers false and writes
// nothing. Decoded data larger than an ICC profile may be
// (GICCProfileReader::kMaxProfileSize) is refused with an engine exception,
// and nothing is written.
bool ExtractProfileData(const GmProfile& profile, int32_t key, const GPathName& path);

// Copies the text of the source key to the target key, and the data of
// source + 20 to target + 20 (removing the target's data when the source
// has none).
void CopyProfileValueWithData(GmProfile& profile, int32_t sourceKey, int32_t targetKey);

// Stores the description of the ICC profile in the file under the key and
// the file's bytes as a stream under key + 20. An empty path, or a file
// that holds no readable profile, stores an empty value under the key and
// removes key + 20: the slot then holds no profile.
void StoreProfileICCFile(GmProfile& profile, int32_t key, const GPathName& path);
