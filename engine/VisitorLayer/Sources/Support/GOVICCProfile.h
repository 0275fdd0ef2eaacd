#pragma once
// An ICC profile that a visitor was given: its bytes, description and
// colour space, read once and never changed. Visitors hold it by shared
// reference, so the clones that a run table keeps share one profile
// instead of copying its bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "GBuffer.h"
#include "GString.h"

class GICCProfileReader;
class GOColorSpaceResource;
class GPathName;

class GOVICCProfile {
public:
    // Colour spaces as the colour visitors number them (other spaces give
    // what the reader answers).
    enum : int32_t { kGray = 2, kRGB = 3, kCMYK = 4, kLab = 8, kOther = 0 };

    // The profile in the file at the path; null when there is no file or it
    // holds no usable profile.
    static std::shared_ptr<const GOVICCProfile> ReadFile(const GPathName& path);
    // The same from bytes.
    static std::shared_ptr<const GOVICCProfile> FromBytes(const GBuffer& bytes);

    const GBuffer& GetBytes() const { return fBytes; }
    const GString& GetDescription() const { return fDescription; }
    int32_t GetColorSpace() const { return fColorSpace; }

    // For run-table dumps: the description in quotes, or none.
    static std::string Describe(const std::shared_ptr<const GOVICCProfile>& profile);
    // The same for the profile of an ICC-based colour space.
    static std::string Describe(GOColorSpaceResource* space);

private:
    GOVICCProfile() = default;
    static std::shared_ptr<const GOVICCProfile> FromReader(GICCProfileReader& reader);

    GBuffer fBytes;
    GString fDescription;
    int32_t fColorSpace = kOther;
};

using GOVICCProfileRef = std::shared_ptr<const GOVICCProfile>;
