#pragma once
// One usage-application entry ("AS" element) of an optional-content configuration.
#include "GADict.h"

class GOOCConfigDict;
class GOOCGroup;

class GOOCUsageApplication {
public:
    GOOCUsageApplication(GOOCConfigDict* config, const GADict& dict) : fConfig(config), fDict(dict) {}
    GOOCUsageApplication(const GOOCUsageApplication&) = delete;
    GOOCUsageApplication& operator=(const GOOCUsageApplication&) = delete;

    GOOCConfigDict* GetConfig() const { return fConfig; }
    const GADict& GetDict() const { return fDict; }
    // Takes the group's dictionary out of "OCGs" when that is an array.
    void RemoveGroup(const GOOCGroup* group);

private:
    GOOCConfigDict* fConfig;  // not owned
    GADict fDict;
};
