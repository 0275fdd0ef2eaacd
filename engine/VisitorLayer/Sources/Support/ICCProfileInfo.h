#pragma once
// The header facts of an ICC profile that the PDF/X and PDF/A rules judge:
// colour space, device class, version, identifier, a digest of the whole
// profile and whether a colorimetric device-to-PCS table ('A2B1') is there.
// A record can be stored among an action's values, held as an action
// parameter (value type 1032) and compared.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"

class GICCProfileReader;
class GOColorSpaceResource;
class GOValueDict;

namespace GOPDFXSupport {

class ICCProfileInfo {
public:
    ICCProfileInfo() = default;

    // Every field from the profile the reader holds; with none, cleared.
    void Fill(GICCProfileReader* reader);
    // From the profile stream of an [/ICCBased stream] space; any other
    // space clears the record.
    void FillFromColorSpace(GOColorSpaceResource* space);
    // The ten fields under ten consecutive keys from `firstKey`.
    void Save(GOValueDict& values, int32_t firstKey) const;
    void Load(const GOValueDict& values, int32_t firstKey);
    void Clear();

    // Two invalid records are equal; a valid and an invalid one never are.
    bool operator==(const ICCProfileInfo& other) const;
    bool operator!=(const ICCProfileInfo& other) const { return !(*this == other); }

    bool valid = false;
    int32_t colorSpace = 0;   // 2 gray, 3 RGB, 4 CMYK, 8 Lab, 15 XYZ, 0 other
    int32_t deviceClass = 0;  // the class signature when a known one, else 0
    GBuffer profileID;        // 16 bytes: the header's, computed when zero
    int32_t version = 0;      // header bytes 8 to 11, big-endian
    int32_t majorVersion = 0;
    GString description;
    int32_t headerHash = 0;
    GBuffer checksum;  // MD5 of the whole profile
    bool hasA2B1 = false;
};

}  // namespace GOPDFXSupport

#include "GConcreteValueImp.h"

// The reference profile of the output-intent check and selection travels as
// an action parameter.
template <>
struct GValueTypeOf<GOPDFXSupport::ICCProfileInfo> {
    static constexpr uint32_t kType = GValueImp::kTypeICCProfileInfo;
};
