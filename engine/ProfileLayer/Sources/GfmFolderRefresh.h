#pragma once
// The refresh of one folder of the file database against its content on
// disk, step by step, and through child refreshes of its sub-folders.
#include <memory>

#include "GfmEntryUpdate.h"
#include "GfmFileDatabase.h"

class GfmFolderRefresh : public GNonCopyable {
public:
    GfmFolderRefresh(GfmFileDatabase& database, GfmFileNode* node, GfmSideRecords& sideRecords);
    ~GfmFolderRefresh();

    // One step; false when the folder is done.
    bool Step();

private:
    struct Listed {
        GfmFileRef entry;
        int32_t position;
    };

    void StartListing();
    void FinishEntryUpdate();
    void ListingStep();
    void VanishedStep();

    GfmFileDatabase& fDatabase;
    GfmFileNode* fNode;
    GfmIndexPath fIndexPath;
    GfmSideRecords& fSideRecords;
    GDict<GPathName, Listed> fOthers;
    GDict<GPathName, Listed> fCollections;
    GTable<GPathName> fListing;
    int32_t fItem;
    std::unique_ptr<GfmFolderRefresh> fChild;
    int32_t fChildPosition;
    std::unique_ptr<GfmEntryUpdate> fUpdate;
    int32_t fPhase;
};

// One refresh of the whole database, a folder step at a time, roots from
// the last to the first.
class GfmRefreshJob : public GNonCopyable {
public:
    explicit GfmRefreshJob(GfmFileDatabase& database);
    ~GfmRefreshJob();

    // One step; false when the job is done.
    bool Step();

private:
    int32_t fState;
    GfmFileDatabase& fDatabase;
    int32_t fPosition;
    std::unique_ptr<GfmFolderRefresh> fFolder;
};
