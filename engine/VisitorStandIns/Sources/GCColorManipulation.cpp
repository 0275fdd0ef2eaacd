/*
 * Keeps one shared count of open levels; a close without a matching open leaves it at zero.
 */
#include "GCColorManipulation.h"

GCColorManipulation& GCColorManipulation::Instance() {
    static GCColorManipulation instance;
    return instance;
}

void GCColorManipulation::OpenLevel() { ++fLevels; }

void GCColorManipulation::CloseLevel() {
    if (fLevels > 0) --fLevels;
}

int32_t GCColorManipulation::GetFlags(int32_t) const { return 0; }
