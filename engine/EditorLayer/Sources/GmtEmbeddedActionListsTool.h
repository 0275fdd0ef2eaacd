#pragma once
// The editor of one array of action lists embedded in a profile: key 36100
// (kind 0, the "Changes" section) or 36101 (kind 1, the "Checks" section).
// It selects, moves, removes, adds and exports entries, tests a file before
// it is added, and validates the whole array as one chain of actions.
// Observers hear every change.
#include <cstdint>

#include "GPathName.h"
#include "GString.h"
#include "GSubject.h"
#include "GTable.h"

class GmActionList;
class GmProfile;

// The list's own test of its actions: the status of reading them, nonzero
// when an action cannot be read exactly as stored (unknown, or stored by a
// newer version).
int32_t TestActionListActions(GmActionList& list);

class GmtEmbeddedActionListsTool : public GSubject {
public:
    // The action tools' shared state, held from the start to the stop: the
    // two folders they use. Folders given while stopped are kept and taken
    // up by the next start.
    static void StartTool();
    static void StopTool();
    static bool IsToolStarted();
    static void SetFolders(const GPathName& first, const GPathName& second);
    // Empty while stopped.
    static const GPathName& GetFirstFolder();
    static const GPathName& GetSecondFolder();

    static constexpr int32_t kChangesKey = 36100;
    static constexpr int32_t kChecksKey = 36101;
    static constexpr int32_t kChanged = 0;

    // Codes of TestEntryFile.
    enum EntryTest : int32_t {
        kEntryAccepted = 0,
        kEntryNotAcquired = 1,
        kEntryTooRecent = 2,
        kEntryHasChecks = 3,
        kEntryHasChanges = 4,
        kEntryRemovesWorkflow = 5,
    };

    // Throws GmtSimpleException 11022900 for a profile of major version 3 or more.
    GmtEmbeddedActionListsTool(int32_t kind, GmProfile* profile);
    ~GmtEmbeddedActionListsTool() override;

    // The profile object that holds the lists now (a saved profile is read
    // back into a new object); the name cache is dropped.
    void SetProfile(GmProfile* profile);

    int32_t GetKind() const { return fKind; }
    int32_t GetKey() const { return fKey; }
    int32_t GetSelectedIndex() const { return fSelected; }
    int32_t GetCount() const;

    void SelectEntry(int32_t index);
    const GTable<GString>& EntryNames();
    void DropNameCache();
    void MoveEntryUp();
    void MoveEntryDown();
    void RemoveEntry();
    // False when the file holds no valid action list.
    bool AddEntryFromFile(const GPathName& path);
    int32_t TestEntryFile(const GPathName& path) const;
    // Copies the selected entry's file over the destination, which keeps its
    // old content when the copy fails.
    void ExportEntry(const GPathName& destination);

    // Whether the array's lists load and form a correct chain of actions;
    // otherwise `message` names the first faulty list. Checked once: later
    // calls give the same answer until the tool itself adds, removes or
    // moves an entry, which makes the next call check again.
    bool Validate(GString& message);

private:
    void Swap(int32_t i, int32_t j, int32_t select);
    void ResetCheck();
    void Check();

    GmProfile* fProfile;
    int32_t fKind;
    int32_t fKey;
    int32_t fSelected;
    GTable<GString> fNames;
    bool fNamesStale;
    // Validation: 1 not yet checked, 2 correct, 0 faulty.
    int32_t fState;
    GString fMessage;
    GTable<GString> fCheckedNames;
};
