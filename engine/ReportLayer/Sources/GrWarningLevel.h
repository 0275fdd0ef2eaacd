#pragma once
// How a finding is rated: 0 "Unknown", 1 "Ignore" (no logging), 2
// "Caution", 3 "Enforce", 4 "Default". A store keeps one object per number.
#include <cstdint>

#include "GAObject.h"

class GADoc;

class GrWarningLevel {
public:
    enum Level : int32_t { kUnknown = 0, kIgnore = 1, kCaution = 2, kEnforce = 3, kDefault = 4, kLevelCount = 5 };

    explicit GrWarningLevel(int32_t level) : fLevel(level) {}
    // A name of the table (compared byte for byte) gives its number; any
    // other object gives 0.
    explicit GrWarningLevel(const GAObject& object);
    // A direct name; a number without a name writes "Unknown" and so reads
    // back as 0.
    virtual GAObject Write(const GADoc& doc) const;
    virtual ~GrWarningLevel();

    int32_t GetLevel() const { return fLevel; }
    // The name of a number, null outside 0 to 4.
    static const char* NameOfLevel(int32_t level);

private:
    int32_t fLevel;
};
