#pragma once
// The security a document is to get at its next save; 0 means no change.
#include <cstdint>

class GADocSecuritySettings {
public:
    GADocSecuritySettings(int32_t level, int32_t changes, int32_t printing, int32_t copying, int32_t metadata)
        : fLevel(level), fPrinting(printing), fChanges(changes), fCopying(copying), fMetadata(metadata) {}

    int32_t GetLevel() const { return fLevel; }
    int32_t GetPrinting() const { return fPrinting; }
    int32_t GetChanges() const { return fChanges; }
    int32_t GetCopying() const { return fCopying; }
    int32_t GetMetadata() const { return fMetadata; }

    bool IsEmpty() const { return fLevel == 0 && fPrinting == 0 && fChanges == 0 && fCopying == 0 && fMetadata == 0; }

private:
    int32_t fLevel;
    int32_t fPrinting;
    int32_t fChanges;
    int32_t fCopying;
    int32_t fMetadata;
};
