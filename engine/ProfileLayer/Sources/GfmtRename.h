#pragma once
// The state of renaming the single selected entry in place: 0 to observers
// when a rename starts, 1 when it ends. It stores nothing.
#include <cstdint>

#include "GPathName.h"
#include "GString.h"
#include "GSubject.h"
#include "GfmtToolBase.h"

class GfmFileDatabase;
class GfmtSelection;

class GfmtRename : public GfmtToolBase, public GSubject {
public:
    static constexpr int32_t kStarted = 0;
    static constexpr int32_t kEnded = 1;

    GfmtRename(GfmFileDatabase* database, GfmtSelection* selection);

    void Begin();
    void End();
    bool IsRenaming() const { return fRenaming; }
    const GPathName& GetPath() const { return fPath; }
    // Renames the held entry; the rename state is left to the caller.
    bool Commit(const GString& newName);

private:
    GfmFileDatabase* fDatabase;
    GfmtSelection* fSelection;
    GPathName fPath;
    bool fRenaming;
};
