#include "GrDefaultLogging.h"

GrDefaultLogging::~GrDefaultLogging() = default;

int32_t GrDefaultLogging::GetLevel() const { return fLevel; }

int32_t GrDefaultLogging::SetLevel(int32_t level) {
    fLevel = level;
    return level;
}

void GrDefaultLogging::SetFailureLevel(int32_t level) { fFailureLevel = level; }

int32_t GrDefaultLogging::GetFailureLevel() const { return fFailureLevel; }

void GrDefaultLogging::SetAllowSignOff(bool allow) {
    fAllowSignOff = allow;
}

bool GrDefaultLogging::GetAllowSignOff() const { return fAllowSignOff; }

void GrDefaultLogging::PrepareConfiguration() {}

void GrDefaultLogging::FinishLogging() {}

bool GrDefaultLogging::LogsSelectedObjectsOnly() const { return false; }

void GrDefaultLogging::SetUpMessages() {}

void GrDefaultLogging::EnableLogging(bool on) {
    if (on) {
        if (GetLevel() == 1) SetLevel(2);
    } else {
        SetLevel(1);
    }
    SetAllowSignOff(false);
}
