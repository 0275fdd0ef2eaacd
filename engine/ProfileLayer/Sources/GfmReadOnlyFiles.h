#pragma once
// The program's list of stored files and folders that are never written
// back: a file is read-only when it is listed or lies inside a listed
// folder. Observers are told of each change (code 10, with the path).
#include "GPathName.h"
#include "GSubjectT.h"
#include "GTable.h"

class GfmReadOnlyFiles : public GSubjectT<GPathName> {
public:
    static constexpr int32_t kChanged = 10;

    static GfmReadOnlyFiles& Instance();

    bool Contains(const GPathName& path) const;
    void SetReadOnly(const GPathName& path, bool readOnly);
    // Only a listed entry is removed; a path inside a listed folder stays
    // read-only.
    void Remove(const GPathName& path);

private:
    GTable<GPathName> fPaths;
};
