#include "GmProfileData.h"

#include <memory>

#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GPathName.h"
#include "GString.h"
#include "GmProfile.h"

namespace {

// Data comes over in pieces: a stored profile may hold a large stream.
constexpr int32_t kGmProfileDataChunk = 64 * 1024;
// The engine's general error, with a text of its own.
constexpr int32_t kGmProfileDataTooLarge = 2450;
constexpr const char* kGmProfileDataTooLargeText =
    "The profile's embedded ICC data is larger than an ICC profile may be (64 MiB)";

bool GmProfileDataStream(const GmProfile& profile, int32_t key, GAStream& out) {
    GAObject object;
    if (!profile.GetSettingObject(key + GmProfileData::kDataKeyOffset, object)) return false;
    if (object.GetType() != kGAStream) return false;
    out = GAStream(object);
    return true;
}

}  // namespace

bool ExtractProfileData(const GmProfile& profile, int32_t key, const GPathName& path) {
    if (profile.GetSetting(key).IsEmpty()) return false;
    GAStream stream;
    if (!GmProfileDataStream(profile, key, stream)) return false;
    std::unique_ptr<GInStream> in(stream.GetInStream(true));
    if (!in) return false;
    // The data is an ICC profile, so it may be no larger than the colour
    // layer reads one; it is read whole before the file is made, so that a
    // refused stream of any decoded size leaves nothing on disk.
    GBuffer data;
    GBuffer chunk;
    while (in->Read(chunk, kGmProfileDataChunk) > 0) {
        if (chunk.Length() > GICCProfileReader::kMaxProfileSize - data.Length())
            throw GCustomException(kGmProfileDataTooLarge, GString(kGmProfileDataTooLargeText));
        data.Append(chunk);
    }
    GFileOutStream out(path, true);
    if (data.Length() > 0) out.Write(data);
    return true;
}

void CopyProfileValueWithData(GmProfile& profile, int32_t sourceKey, int32_t targetKey) {
    profile.SetSettingText(targetKey, profile.GetSetting(sourceKey));
    GAObject data;
    if (profile.GetSettingObject(sourceKey + GmProfileData::kDataKeyOffset, data))
        profile.PutSettingObject(targetKey + GmProfileData::kDataKeyOffset, data);
    else
        profile.RemoveSetting(targetKey + GmProfileData::kDataKeyOffset);
}

void StoreProfileICCFile(GmProfile& profile, int32_t key, const GPathName& path) {
    const int32_t dataKey = key + GmProfileData::kDataKeyOffset;
    std::unique_ptr<GICCProfileReader> reader;
    if (!path.GetString().IsEmpty()) reader.reset(new GICCProfileReader(path));
    if (!reader || !reader->IsValid()) {
        profile.SetSettingText(key, GString());
        profile.RemoveSetting(dataKey);
        return;
    }
    GString description;
    reader->GetDescription(description);
    const GADoc doc = profile.GetRoot().GetDoc();
    profile.PutSettingObject(dataKey,
                             GAStream(doc, GADict(doc, kGADirect), reader->GetData(), GTable<GAFilter>(), kGAIndirect));
    profile.SetSettingText(key, description);
}
