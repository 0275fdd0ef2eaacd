#pragma once
// The selected entries of a file-database browser, held as paths so that
// they survive rescans. Observers are asked before every change (code 10,
// they may veto it) and told after it (code 0). Attached to the file
// database, the selection follows entries that the database replaces,
// removes or rebuilds.
#include <cstdint>

#include "GObserver.h"
#include "GPathName.h"
#include "GSubject.h"
#include "GTable.h"
#include "GfmFileDatabase.h"
#include "GfmtToolBase.h"

class GfmFileCollection;
class GfmFileSingle;
class GfmtMounting;

class GfmtSelection : public GfmtToolBase, public GSubject, public GObserver {
public:
    static constexpr int32_t kChanged = 0;
    static constexpr int32_t kAsking = 10;

    GfmtSelection(GfmFileDatabase* database, GfmtMounting* mounting);
    ~GfmtSelection() override;

    // Each answers true when the selection changed.
    bool SelectSingle(const GPathName& path);
    bool Add(const GPathName& path);
    bool SetSelection(const GTable<GPathName>& paths, bool force);
    bool SetSelectionByIndexPaths(const GTable<GfmIndexPath>& indexPaths);

    // An observer refuses the change being asked for (during code 10).
    void SetVetoed() { fVetoed = true; }
    bool IsAsking() const { return fAsking; }

    void GetSelection(GTable<GPathName>& out, bool expand);
    void GetSelectedIndexPaths(GTable<GfmIndexPath>& out);
    bool GetSelectedFiles(GTable<GfmFileSingle*>& out);
    bool GetSelectedCollections(GTable<GfmFileCollection*>& out);
    bool GetTargetCollection(GfmIndexPath& out, bool several);
    GfmFileCollection* GetTargetCollection(bool several);
    bool GetSingle(GPathName& out) const;
    bool GetSingleIndexPath(GfmIndexPath& out);
    GfmFileRef GetSingleEntry(bool followLinks);
    GfmFileSingle* GetSingleFile();
    bool HasCollection();
    bool HasReadOnly() const;
    bool HasRootOrMounted() const;

    using GObserver::Update;
    void Update(GSubject* subject, int32_t code) override;

protected:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    bool AskAndApply(const GTable<GPathName>& selection);
    bool IsSelected(const GPathName& path) const;
    void Unselect(const GPathName& path);
    static bool SameList(const GTable<GPathName>& a, const GTable<GPathName>& b);

    GfmFileDatabase* fDatabase;
    GfmtMounting* fMounting;
    GTable<GPathName> fSelected;
    bool fVetoed;
    bool fAsking;
};
