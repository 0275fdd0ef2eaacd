/*
 * Fills, stores, reloads and compares the facts of one ICC profile. FillFromColorSpace digs the
 * profile stream out of a colour space and hands a reader to Fill, which clears the record first,
 * so a missing or rejected profile leaves defaults and nothing of an earlier one. Save and Load
 * share one layout of ten keys. Equality looks at the other fields only when both records are
 * valid.
 */
#include "ICCProfileInfo.h"

#include "GAArray.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOValueDict.h"

namespace GOPDFXSupport {

namespace {

// Passes a signature through only when it is one of the seven listed: "mntr" comes back as its own
// 32-bit value, anything else as 0.
int32_t ICCProfileInfoDeviceClass(uint32_t signature) {
    for (uint32_t known : {GICCProfileReader::Signature("abst"), GICCProfileReader::Signature("link"),
                           GICCProfileReader::Signature("mntr"), GICCProfileReader::Signature("spac"),
                           GICCProfileReader::Signature("nmcl"), GICCProfileReader::Signature("prtr"),
                           GICCProfileReader::Signature("scnr")})
        if (signature == known) return static_cast<int32_t>(signature);
    return 0;
}

}  // namespace

void ICCProfileInfo::Clear() { *this = ICCProfileInfo(); }

void ICCProfileInfo::Fill(GICCProfileReader* reader) {
    Clear();
    if (!reader || !reader->HasProfile()) return;
    colorSpace = reader->GetColorSpaceKind();
    // A colour space kind of 0 makes the record invalid even when the reader accepts the profile.
    valid = reader->IsValid() && colorSpace != 0;
    if (!valid) {
        colorSpace = 0;
        return;
    }
    deviceClass = ICCProfileInfoDeviceClass(reader->GetDeviceClass());
    uint8_t bytes[16];
    reader->GetProfileID(bytes);
    profileID = GBuffer(bytes, 16);
    version = static_cast<int32_t>(reader->GetVersion());
    majorVersion = reader->GetMajorVersion();
    reader->GetDescription(description);
    headerHash = static_cast<int32_t>(reader->GetHeaderHash());
    reader->GetDigest(bytes);
    checksum = GBuffer(bytes, 16);
    hasA2B1 = reader->HasTag(GICCProfileReader::Signature("A2B1"));
}

void ICCProfileInfo::FillFromColorSpace(GOColorSpaceResource* space) {
    Clear();
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kICCBased) return;
    const GAObject& object = space->GetObject();
    if (object.GetType() != kGAArray) return;
    GAArray array(object);
    // Exactly two elements are taken: the family name at index 0 and the profile stream at index
    // 1.
    if (array.GetCount() != 2) return;
    GAObject stream;
    array.Get(stream, 1);
    if (stream.GetType() != kGAStream) return;
    GICCProfileReader reader(GAStream(stream).GetInStream(true), true);
    Fill(&reader);
}

void ICCProfileInfo::Save(GOValueDict& values, int32_t firstKey) const {
    // The offsets are the stored layout and must match those in Load: with `firstKey` 100, `valid`
    // goes to 100 and `hasA2B1` to 109.
    values.PutBool(firstKey, valid);
    values.PutLong(firstKey + 1, colorSpace);
    values.PutLong(firstKey + 2, deviceClass);
    values.PutBytes(firstKey + 3, profileID, true);
    values.PutLong(firstKey + 4, version);
    values.PutLong(firstKey + 5, majorVersion);
    values.PutString(firstKey + 6, description);
    values.PutLong(firstKey + 7, headerHash);
    values.PutBytes(firstKey + 8, checksum, true);
    values.PutBool(firstKey + 9, hasA2B1);
}

void ICCProfileInfo::Load(const GOValueDict& values, int32_t firstKey) {
    Clear();
    values.GetBool(firstKey, valid);
    values.GetLong(firstKey + 1, colorSpace);
    values.GetLong(firstKey + 2, deviceClass);
    values.GetBytes(firstKey + 3, profileID);
    values.GetLong(firstKey + 4, version);
    values.GetLong(firstKey + 5, majorVersion);
    values.GetString(firstKey + 6, description);
    values.GetLong(firstKey + 7, headerHash);
    values.GetBytes(firstKey + 8, checksum);
    values.GetBool(firstKey + 9, hasA2B1);
}

bool ICCProfileInfo::operator==(const ICCProfileInfo& other) const {
    if (this == &other) return true;
    // With either side invalid the flags alone decide, so differing leftovers in other fields
    // cannot make two invalid records unequal.
    if (!valid || !other.valid) return valid == other.valid;
    return colorSpace == other.colorSpace && deviceClass == other.deviceClass && profileID == other.profileID &&
           version == other.version && majorVersion == other.majorVersion && description == other.description &&
           headerHash == other.headerHash && checksum == other.checksum && hasA2B1 == other.hasA2B1;
}

}  // namespace GOPDFXSupport
