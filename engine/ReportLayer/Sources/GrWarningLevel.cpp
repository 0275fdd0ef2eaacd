/*
 * Converts a warning level between its number and the name stored in a document, falling back to
 * "Unknown" in both directions.
 */
#include "GrWarningLevel.h"

#include "GADoc.h"
#include "GAName.h"
#include "GrValue.h"

namespace {

// The index is the level number, so the order must follow the Level enum: "Caution" at index 2 is
// read back as kCaution.
const char* const kGrWarningLevelNames[GrWarningLevel::kLevelCount] = {"Unknown", "Ignore", "Caution", "Enforce",
                                                                       "Default"};

}  // namespace

GrWarningLevel::GrWarningLevel(const GAObject& object) : fLevel(kUnknown) {
    if (object.GetType() != kGAName) return;
    GBuffer name;
    GAName(object).GetString(name);
    const int32_t level = GrIndexOfName(name, kGrWarningLevelNames, kLevelCount);
    fLevel = level < 0 ? kUnknown : level;
}

GrWarningLevel::~GrWarningLevel() = default;

const char* GrWarningLevel::NameOfLevel(int32_t level) {
    return level >= 0 && level < kLevelCount ? kGrWarningLevelNames[level] : nullptr;
}

GAObject GrWarningLevel::Write(const GADoc& doc) const {
    const char* name = NameOfLevel(fLevel);
    return GAName(doc, GBuffer(name ? name : kGrWarningLevelNames[kUnknown]), kGADirect);
}
