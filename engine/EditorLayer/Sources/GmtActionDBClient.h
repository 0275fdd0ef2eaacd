#pragma once
// The file database's client for stored action lists: recognises and opens
// them, acquires working copies and makes new lists, which start with one
// "select all" action.
#include "GfmFileBaseFactory.h"

class GmtActionDBClient : public GfmFileBaseFactoryClient {
public:
    // The visitor a new list starts with.
    static constexpr int32_t kFirstActionIdentity = 1215;

    // Only the action-list type, and only a file whose first 4096 bytes hold "%PDF-".
    GFileType* OpenFile(const GPathName& path, GFileType* type, GfmFileHolder& holder) override;
    GfmAcquiredHolder CreateNew(GFileType* type) override;
    GfmAcquiredHolder Acquire(const GPathName& path, GFileType* type) override;

    // Whether the file's first 4096 bytes hold "%PDF-".
    static bool HasPDFContent(const GPathName& path);
};
