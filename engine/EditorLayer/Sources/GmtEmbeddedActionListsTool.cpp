/*
 * Edits one array of action lists embedded in a profile and judges whether its lists together form
 * a correct chain of actions. The kind fixes the array's key; without a profile or a key the count
 * is 0, so moving, removing and exporting do nothing. An edit goes straight into the profile,
 * drops the cached names and notifies the observers, and a successful one also discards the last
 * validation, which is worked out again when next asked for. A pair of folders, shared by all
 * instances, is kept apart from this and is readable only between start and stop.
 */
#include "GmtEmbeddedActionListsTool.h"

#include <algorithm>
#include <memory>

#include "GFileSystem.h"
#include "GFileType.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GStringTable.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListVisitors.h"
#include "GmtActionListEditorTool.h"
#include "GmProfile.h"
#include "GmtSimpleException.h"

namespace {

struct EmbeddedToolFolders {
    GPathName first;
    GPathName second;
};

// The folders as given, and the tools' started copy of them.
EmbeddedToolFolders& EmbeddedGivenFolders() {
    static EmbeddedToolFolders folders;
    return folders;
}

// A null pointer means stopped; the start, the stop and the folder getters all go by it.
std::unique_ptr<EmbeddedToolFolders>& EmbeddedStartedFolders() {
    static std::unique_ptr<EmbeddedToolFolders> folders;
    return folders;
}

// Visitors built for a look at a list, deleted with the holder.
class EmbeddedToolVisitors {
public:
    ~EmbeddedToolVisitors() {
        for (int32_t i = fVisitors.Count() - 1; i >= 0; --i) delete fVisitors[i];
    }
    GTable<GOVisitorBase*>& Get() { return fVisitors; }
    // Hands the visitors over; the holder keeps none.
    GTable<GOVisitorBase*> Release() {
        // Only the pointers are copied, so the table must be emptied here, or the destructor would
        // delete visitors that now belong to the caller.
        GTable<GOVisitorBase*> out = fVisitors;
        fVisitors.RemoveAll();
        return out;
    }

private:
    GTable<GOVisitorBase*> fVisitors;
};

GString EmbeddedToolFaultMessage(const GString& name) {
    GmtRegisterEditorStrings();
    GString message = GStringTable::GetString(kGmtTextListConfigurationErrors);
    message.Substitute(name);
    return message;
}

}  // namespace

// The visitors are built only to learn the status and are deleted on return.
int32_t TestActionListActions(GmActionList& list) {
    EmbeddedToolVisitors visitors;
    return ReadStoredActions(list, visitors.Get());
}

GmtEmbeddedActionListsTool::GmtEmbeddedActionListsTool(int32_t kind, GmProfile* profile)
    : fProfile(profile),
      fKind(kind),
      fKey(kind == 0 ? kChangesKey : kind == 1 ? kChecksKey : 0),
      fSelected(-1),
      fNamesStale(true),
      fState(1) {
    // Without a profile both numbers stay -1, so the test passes and the tool starts with no
    // entries.
    int32_t major = -1, minor = -1;
    if (fProfile) fProfile->GetVersion(major, minor);
    if (major >= 3) throw GmtSimpleException(kGmtTextProfileTooRecent);
}

GmtEmbeddedActionListsTool::~GmtEmbeddedActionListsTool() = default;

void GmtEmbeddedActionListsTool::SetProfile(GmProfile* profile) {
    fProfile = profile;
    DropNameCache();
}

int32_t GmtEmbeddedActionListsTool::GetCount() const {
    return fProfile && fKey ? fProfile->GetSettingArrayCount(fKey) : 0;
}

void GmtEmbeddedActionListsTool::SelectEntry(int32_t index) {
    fSelected = index;
    Notify(kChanged);
}

const GTable<GString>& GmtEmbeddedActionListsTool::EntryNames() {
    // The count test catches entries added or removed behind the tool's back; a change that keeps
    // the count needs DropNameCache to be seen.
    if (fNamesStale || fNames.Count() != GetCount()) {
        fNames.RemoveAll();
        if (fProfile && fKey) fProfile->GetEmbeddedListNames(fKey, fNames);
        fNamesStale = false;
    }
    return fNames;
}

void GmtEmbeddedActionListsTool::DropNameCache() {
    fNames.RemoveAll();
    fNamesStale = true;
}

void GmtEmbeddedActionListsTool::ResetCheck() {
    fState = 1;
    fMessage = GString();
    fCheckedNames.RemoveAll();
}

// The range tests of the callers also cover a missing profile: GetCount is then 0 and no index
// passes them.
void GmtEmbeddedActionListsTool::Swap(int32_t i, int32_t j, int32_t select) {
    fProfile->SwapEmbeddedLists(fKey, i, j);
    ResetCheck();
    fSelected = select;
    Notify(kChanged);
    // The first notification comes while the old names are still cached; the second lets observers
    // fetch them in the new order.
    DropNameCache();
    Notify(kChanged);
}

void GmtEmbeddedActionListsTool::MoveEntryUp() {
    const int32_t i = fSelected;
    if (i > 0 && i < GetCount()) Swap(i, i - 1, i - 1);
}

void GmtEmbeddedActionListsTool::MoveEntryDown() {
    const int32_t i = fSelected;
    if (i >= 0 && i < GetCount() - 1) Swap(i, i + 1, i + 1);
}

void GmtEmbeddedActionListsTool::RemoveEntry() {
    const int32_t count = GetCount();
    const int32_t i = fSelected;
    if (i < 0 || i >= count) return;
    fProfile->RemoveEmbeddedList(fKey, i);
    ResetCheck();
    // The selection stays at the same position, or moves to the new last entry: removing index 2
    // of 3 selects 1, and removing the sole entry gives -1, nothing selected.
    fSelected = std::min(i, count - 2);
    Notify(kChanged);
    DropNameCache();
    Notify(kChanged);
}

bool GmtEmbeddedActionListsTool::AddEntryFromFile(const GPathName& path) {
    if (!fProfile || !fKey) return false;
    const bool added = fProfile->AddEmbeddedList(fKey, path);
    // A refused file leaves the array's last validation standing, though names are dropped and
    // observers notified either way.
    if (added) ResetCheck();
    DropNameCache();
    Notify(kChanged);
    return added;
}

int32_t GmtEmbeddedActionListsTool::TestEntryFile(const GPathName& path) const {
    GmAcquiredActionList acquired(path);
    GmActionList* list = acquired.IsValid() ? acquired.GetActionList() : nullptr;
    if (!list) return kEntryNotAcquired;
    // Reading comes before the summary of kinds, so a list with an unreadable action is refused
    // whatever else it holds.
    if (TestActionListActions(*list) != 0) return kEntryTooRecent;
    GmtActionKinds kinds;
    SummarizeActionKinds(*list, kinds);
    if (fKind == 1) {
        const bool changes = kinds.has[GmtActionKinds::kChange] || kinds.has[GmtActionKinds::kRemove] ||
                             kinds.has[GmtActionKinds::kAdd];
        return changes ? kEntryHasChanges : kEntryAccepted;
    }
    // The first match decides: a list that both checks and removes the workflow is reported as
    // having checks.
    if (kinds.has[GmtActionKinds::kCheck] || kinds.has[GmtActionKinds::kInform]) return kEntryHasChecks;
    if (kinds.has[GmtActionKinds::kRemovesWorkflow]) return kEntryRemovesWorkflow;
    return kEntryAccepted;
}

void GmtEmbeddedActionListsTool::ExportEntry(const GPathName& destination) {
    const int32_t i = fSelected;
    if (!fProfile || i < 0 || i >= GetCount()) return;
    GPathName source;
    fProfile->GetEmbeddedListPath(fKey, i, source);
    // The copy goes beside the destination and is renamed over it, so a
    // failure leaves an existing file whole.
    GFileSystem::CopyFile(source, destination, true, true);
    GPathName typed = destination;
    if (GFileType* type = GFileType::FindByKind(kFileTypeActionList)) GFileSystem::SetFileType(typed, *type, false);
}

bool GmtEmbeddedActionListsTool::Validate(GString& message) {
    if (fState == 1) Check();
    message = fMessage;
    return fState == 2;
}

void GmtEmbeddedActionListsTool::Check() {
    fCheckedNames.RemoveAll();
    fMessage = GString();
    GOVTable chain;
    GTable<int32_t> counts;
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GPathName path;
        fProfile->GetEmbeddedListPath(fKey, i, path);
        GmAcquiredActionList acquired(path);
        GmActionList* list = acquired.IsValid() ? acquired.GetActionList() : nullptr;
        if (!list) continue;
        GString name;
        list->GetName(name);
        // The name and, below, the visitor count are added once per loaded list, so the same index
        // in both tables means the same list.
        fCheckedNames.Append(name);
        EmbeddedToolVisitors visitors;
        if (ReadStoredActions(*list, visitors.Get()) != kGmStoredActionRead) {
            fState = 0;
            fMessage = EmbeddedToolFaultMessage(name);
            return;
        }
        counts.Append(visitors.Get().Count());
        // The chain takes over the visitors, so the holder must give them up first; all lists are
        // then validated as one sequence, across their borders.
        chain.AdoptAll(visitors.Release());
    }
    GString tableMessage;
    int32_t line = -1;
    if (chain.Validate(tableMessage, line, true) == GOVTable::kCorrect) {
        fState = 2;
        return;
    }
    fState = 0;
    GString faulty;
    int32_t sum = 0;
    for (int32_t i = 0; i < counts.Count(); ++i) {
        sum += counts[i];
        if (sum >= line) {
            faulty = fCheckedNames[i];
            break;
        }
    }
    fMessage = EmbeddedToolFaultMessage(faulty);
}

void GmtEmbeddedActionListsTool::StartTool() {
    // A second start keeps the copy already held.
    if (!EmbeddedStartedFolders()) EmbeddedStartedFolders().reset(new EmbeddedToolFolders(EmbeddedGivenFolders()));
}

void GmtEmbeddedActionListsTool::StopTool() { EmbeddedStartedFolders().reset(); }

bool GmtEmbeddedActionListsTool::IsToolStarted() { return EmbeddedStartedFolders() != nullptr; }

void GmtEmbeddedActionListsTool::SetFolders(const GPathName& first, const GPathName& second) {
    EmbeddedGivenFolders().first = first;
    EmbeddedGivenFolders().second = second;
    // While started, the copy is overwritten in place, so references handed out by the getters
    // show the new folders.
    if (EmbeddedStartedFolders()) *EmbeddedStartedFolders() = EmbeddedGivenFolders();
}

// The reference points into the started copy and must not be used after StopTool, which deletes
// it.
const GPathName& GmtEmbeddedActionListsTool::GetFirstFolder() {
    static const GPathName none;
    return EmbeddedStartedFolders() ? EmbeddedStartedFolders()->first : none;
}

const GPathName& GmtEmbeddedActionListsTool::GetSecondFolder() {
    static const GPathName none;
    return EmbeddedStartedFolders() ? EmbeddedStartedFolders()->second : none;
}
