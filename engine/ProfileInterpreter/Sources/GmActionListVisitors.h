#pragma once
// The one reader of the stored actions of an action list: each stored
// action becomes a visitor through the visitor registry, and what could not
// be read as stored is told by status bits. The interpreter, the library's
// configuration, the editors and the tools that write the shipped lists all
// read lists through it.
#include <cstdint>
#include <memory>

#include "GTable.h"

class GOContainerFile;
class GOValueDict;
class GOVisitorBase;
class GmActionList;

// Status bits of reading a stored action. Statuses 0 to 3 still yield an
// action; 4 or more yield none.
enum GmStoredActionStatus : int32_t {
    kGmStoredActionRead = 0,
    // The stored settings carry a version newer than the action's own.
    kGmStoredActionNewer = 1,
    // The action cannot read its stored settings.
    kGmStoredActionUnreadable = 2,
    // No action for the stored identity, by the stored family.
    kGmStoredUnknownChange = 4,
    kGmStoredUnknownSelect = 8,
    kGmStoredUnknownRemove = 16,
    kGmStoredUnknownAdd = 32,
    kGmStoredUnknownCheck = 64,
    kGmStoredUnknownInform = 128,
    kGmStoredUnknownOther = 256,
    // No action for identity 2093, whatever its family.
    kGmStoredUnknown2093 = 512,
};

// The statuses that leave no action.
constexpr int32_t kGmStoredActionMissing = ~3;

// Reads one stored action, with the container of its file (or null) at
// hand for settings kept there; the made action goes to `holder` (none
// for a status of 4 or more).
int32_t ReadStoredAction(GOContainerFile* context, const GOValueDict& stored,
                         std::unique_ptr<GOVisitorBase>& holder);

// Appends the actions of the list's action sequence, in order; those with
// a status of 4 or more are left out. Answers the OR of every status: 0
// when every action was read exactly as stored. The appended visitors are
// the caller's; when an engine exception leaves the function, those it
// appended are deleted and removed again.
int32_t ReadStoredActions(GmActionList& list, GTable<GOVisitorBase*>& out);
