#pragma once
// The folders mounted into the browser's tree. Only what the selection and
// the ordering ask of it so far: whether a path is a mounted folder.
#include "GPathName.h"
#include "GTable.h"
#include "GfmtToolBase.h"

class GfmFileDatabase;

class GfmtMounting : public GfmtToolBase {
public:
    explicit GfmtMounting(GfmFileDatabase* database) : fDatabase(database) {}

    bool IsMounted(const GPathName& path) const;
    void Mount(const GPathName& path);

private:
    GfmFileDatabase* fDatabase;
    GTable<GPathName> fMounted;
};
