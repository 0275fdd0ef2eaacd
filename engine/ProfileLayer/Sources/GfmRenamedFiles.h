#pragma once
// The program's display names of stored files and folders that are shown
// under another name than their file name. Observers are told of each
// change (code 10, with the path).
#include "GDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GSubjectT.h"

class GfmRenamedFiles : public GSubjectT<GPathName> {
public:
    static constexpr int32_t kChanged = 10;

    static GfmRenamedFiles& Instance();

    // An empty name, or the path's own file name, removes the entry.
    void SetDisplayName(const GPathName& path, const GString& name);
    // The display name and true; else the path's file name and false.
    bool GetDisplayName(const GPathName& path, GString& out) const;

private:
    GfmRenamedFiles() : fNames(7) {}

    GDict<GPathName, GString> fNames;
};
