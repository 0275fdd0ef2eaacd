#pragma once
// The visitors of a stored action list, made through the visitor registry.
#include <cstdint>

#include "GTable.h"

class GOVisitorBase;
class GmActionList;

// Build codes of one action (a code above 3 drops the action).
enum GmActionBuildCode : int32_t {
    kGmActionBuilt = 0,
    // No prototype has the stored identity.
    kGmActionUnknownIdentity = 4,
    // The stored settings are newer than the class reads.
    kGmActionUnreadableVersion = 8,
};

// Appends one visitor per action of the list, in order, each loaded from
// its stored action; an action whose build code is above 3 is dropped.
// Answers the OR of the build codes: 0 when every action was built exactly.
// The appended visitors are the caller's; when an engine exception leaves
// the function, those it appended are deleted and removed again.
int32_t BuildActionListVisitors(GmActionList& list, GTable<GOVisitorBase*>& out);
