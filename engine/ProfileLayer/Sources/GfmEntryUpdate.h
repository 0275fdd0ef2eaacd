#pragma once
// Replacing or removing one entry of the file database, step by step: each
// step repairs one link that points at the entry (or into it, for a folder).
#include "GfmFileDatabase.h"

class GfmEntryUpdate : public GNonCopyable {
public:
    GfmEntryUpdate(GfmFileDatabase& database, const GfmIndexPath& indexPath, const GfmFileRef& oldEntry,
                   const GfmFileRef& newEntry);

    // Repairs the next link; false when there is none left.
    bool Step();
    const GfmIndexPath& GetIndexPath() const { return fIndexPath; }
    const GfmFileRef& GetOldEntry() const { return fOldEntry; }
    const GfmFileRef& GetNewEntry() const { return fNewEntry; }

private:
    GfmFileDatabase& fDatabase;
    GTable<GPathName> fLinks;  // the links found when the update began
    int32_t fNext;
    GfmIndexPath fIndexPath;
    GfmFileRef fOldEntry;
    GfmFileRef fNewEntry;
};
