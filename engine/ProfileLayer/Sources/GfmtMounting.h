#pragma once
// The folders mounted into the browser's tree: folders shown like extra
// top-level categories. Observers hear code 11 with the path of a folder
// that was unmounted.
#include <cstdint>

#include "GDict.h"
#include "GPathName.h"
#include "GSubjectT.h"
#include "GfmFileDatabase.h"
#include "GfmtToolBase.h"

class GfmtMounting : public GfmtToolBase, public GSubjectT<GPathName> {
public:
    static constexpr int32_t kUnmounted = 11;

    explicit GfmtMounting(GfmFileDatabase* database);

    bool IsMounted(const GPathName& path) const;
    // The database has an entry at the index path (links not followed) and
    // its path is mounted.
    bool IsEntryMounted(const GfmIndexPath& indexPath) const;
    void Mount(const GPathName& path);
    // Removes a mounted folder and tells the observers; an unmounted path
    // changes nothing and tells nobody.
    void Unmount(const GPathName& path);
    // The database's node of the first mounted folder (in the set's order)
    // that is the path of the top-level entry at the index, or lies inside
    // it; null when there is none.
    GfmFileNode* FindMountedNode(int32_t topLevelIndex) const;

private:
    GfmFileDatabase* fDatabase;
    GDict<GPathName, bool> fMounted;
};
