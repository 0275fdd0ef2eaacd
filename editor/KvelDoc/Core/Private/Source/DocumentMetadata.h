#pragma once
// The document information of an editable document's PDF: the info keys by
// index, the output intent with its CMYK profile, and the document's output
// profile.
#include <cstdint>
#include <memory>

#include "GDate.h"
#include "Uni16String.h"

class GADoc;

namespace KvelColor {
class ICCProfile;
}

namespace KvelDoc {

class Document;

// 0 "Author", 1 "Keywords", 2 "Subject", 3 "Title", 4 "Producer",
// 5 "Creator"; the empty key for any other index.
const char* GetInfoKey(int32_t index);
// 0 "ModDate", 1 "CreationDate"; the empty key for any other index.
const char* GetDateKey(int32_t index);
// The maker's namespace of the normalized-PDF version property, which a
// save takes out of the metadata.
extern const char* const kNormalizedPdfNamespace;

// Copies share the profile.
struct OutputIntent {
    KvelSys::Core::uni16string fOutputConditionIdentifier;
    KvelSys::Core::uni16string fInfo;
    std::shared_ptr<KvelColor::ICCProfile> fDestinationProfile;
    KvelSys::Core::uni16string fOutputCondition;
    KvelSys::Core::uni16string fRegistryName;
};

// The first output intent of the catalog with a CMYK profile; null when
// there is none, and when reading fails on the way (nothing is reported).
std::shared_ptr<OutputIntent> ReadOutputIntent(const GADoc& document);

// The profile of the document's output intent, else the process-wide
// default CMYK profile.
std::shared_ptr<KvelColor::ICCProfile> GetOutputProfile(const Document& document);

}  // namespace KvelDoc
