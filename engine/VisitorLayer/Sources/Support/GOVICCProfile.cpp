/*
 * Reads an ICC profile from a file or from bytes into an immutable shared object, and words
 * profiles for dumps; both sources meet in FromReader, which answers null for an invalid profile.
 */
#include "GOVICCProfile.h"

#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GOICCSpace.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"

std::shared_ptr<const GOVICCProfile> GOVICCProfile::FromReader(GICCProfileReader& reader) {
    if (!reader.IsValid()) return nullptr;
    std::shared_ptr<GOVICCProfile> made(new GOVICCProfile());
    // Everything needed is taken from the reader now, as the reader lives only as long as the
    // calling function.
    made->fBytes = reader.GetData();
    reader.GetDescription(made->fDescription);
    made->fColorSpace = reader.GetColorSpaceKind();
    return made;
}

std::shared_ptr<const GOVICCProfile> GOVICCProfile::ReadFile(const GPathName& path) {
    if (path.GetString().IsEmpty()) return nullptr;
    GICCProfileReader reader(path);
    return FromReader(reader);
}

std::shared_ptr<const GOVICCProfile> GOVICCProfile::FromBytes(const GBuffer& bytes) {
    GICCProfileReader reader(new GMemoryInStream(bytes), true);
    return FromReader(reader);
}

std::string GOVICCProfile::Describe(const std::shared_ptr<const GOVICCProfile>& profile) {
    if (!profile) return "none";
    // The quotes keep a profile described as none apart from no profile at all.
    return "\"" + profile->GetDescription().ToStdString(GUTF8Encoding::Instance()) + "\"";
}

std::string GOVICCProfile::Describe(GOColorSpaceResource* space) {
    // The cast also gives null for a null space, so that case answers none as well.
    GOICCSpace* icc = dynamic_cast<GOICCSpace*>(space);
    if (!icc) return "none";
    GICCProfileReader reader(icc->GetProfileStream(), true);
    GString description;
    reader.GetDescription(description);
    return "\"" + description.ToStdString(GUTF8Encoding::Instance()) + "\"";
}
