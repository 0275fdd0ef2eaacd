/*
 * Turns the stored entries of an action list into visitors created by identity through the
 * registry. ReadStoredActions walks the list and passes each entry to ReadStoredAction, which
 * makes the visitor, weighs its stored version and loads the settings if it can. Status bits
 * travel back and are ORed together over the list, while the made visitors go to the caller's
 * table.
 */
#include "GmActionListVisitors.h"

#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GmActionList.h"

namespace {

constexpr int32_t kStoredIdentityWithoutFamily = 2093;

int32_t StoredUnknownStatus(const GOValueDict& stored, int32_t identity) {
    if (identity == kStoredIdentityWithoutFamily) return kGmStoredUnknown2093;
    int32_t family = -1;
    if (!stored.GetLong(GOVisitorBase::kKeyFamily, family)) family = -1;
    switch (family) {
        case GOVisitorBase::kFamilyChange:
            return kGmStoredUnknownChange;
        case GOVisitorBase::kFamilySelect:
            return kGmStoredUnknownSelect;
        case GOVisitorBase::kFamilyRemove:
            return kGmStoredUnknownRemove;
        case GOVisitorBase::kFamilyAdd:
            return kGmStoredUnknownAdd;
        case GOVisitorBase::kFamilyCheck:
            return kGmStoredUnknownCheck;
        case GOVisitorBase::kFamilyInform:
            return kGmStoredUnknownInform;
        default:
            return kGmStoredUnknownOther;
    }
}

}  // namespace

int32_t ReadStoredAction(GOContainerFile* context, const GOValueDict& stored,
                         std::unique_ptr<GOVisitorBase>& holder) {
    // Emptied first, so an unknown identity leaves the caller with null rather than an earlier
    // action.
    holder.reset();
    int32_t identity = -1;
    if (!stored.GetLong(GOVisitorBase::kKeyIdentity, identity)) identity = -1;
    std::unique_ptr<GOVisitorBase> action(GOVRegistry::Create(identity));
    if (!action) return StoredUnknownStatus(stored, identity);
    int32_t status = kGmStoredActionRead;
    // A negative result skips loading, yet the action is still handed over. Zero loads whatever
    // GetStoredVersions answers; a positive result loads only if the versions are readable.
    const int32_t check = action->GetStoredVersion(stored);
    if (check < 0) {
        status |= kGmStoredActionUnreadable;
    } else {
        GTable<int32_t> versions;
        const bool readable = action->GetStoredVersions(stored, versions);
        if (readable || check == 0) action->LoadIdentity(stored, context);
        if (check != 0) {
            if (!readable)
                status |= kGmStoredActionUnreadable;
            else if (versions.Count() > 0 && action->GetVersion() < versions[versions.Count() - 1])
                status = kGmStoredActionNewer;
        }
    }
    holder = std::move(action);
    return status;
}

int32_t ReadStoredActions(GmActionList& list, GTable<GOVisitorBase*>& out) {
    const int32_t first = out.Count();
    int32_t status = kGmStoredActionRead;
    try {
        const int32_t count = list.GetActionCount();
        for (int32_t i = 0; i < count; ++i) {
            GOValueDict stored;
            list.GetAction(i, stored);
            std::unique_ptr<GOVisitorBase> action;
            status |= ReadStoredAction(list.GetContainer(), stored, action);
            if (!action) continue;
            // Appended before release, so the action still has an owner if Append throws.
            out.Append(action.get());
            action.release();
        }
    } catch (...) {
        // Runs backwards so that removals do not shift entries still to be visited, and stops at
        // `first` to spare what the caller already had.
        for (int32_t i = out.Count() - 1; i >= first; --i) {
            delete out[i];
            out.RemoveAt(i);
        }
        throw;
    }
    return status;
}
