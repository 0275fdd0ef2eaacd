#pragma once
// Switches a logger to its failure level while failures of a configuration
// of category "Failure" or "AnticipatedFailure" are recorded, and back
// afterwards. For any other configuration (or none) it does nothing.
#include <cstdint>

class GrDefaultLogging;
class GrRecordConfiguration;

class GrFailureLevelScope {
public:
    GrFailureLevelScope(GrDefaultLogging* logger, GrRecordConfiguration* configuration);
    ~GrFailureLevelScope();
    GrFailureLevelScope(const GrFailureLevelScope&) = delete;
    GrFailureLevelScope& operator=(const GrFailureLevelScope&) = delete;

    bool IsEngaged() const { return fEngaged; }

private:
    GrDefaultLogging* fLogger;
    int32_t fSavedLevel = 0;
    bool fEngaged = false;
};
