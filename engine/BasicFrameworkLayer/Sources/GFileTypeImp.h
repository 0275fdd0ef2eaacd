#pragma once
// The system's side of the file-type registry: what the system calls a
// kind of file that the registry does not know.
#include "GAllocator.h"

class GString;

class GFileTypeImp : public GFastAllocatable {
public:
    virtual ~GFileTypeImp();

    // The system's description of files with the extension (no dot);
    // false when it has none.
    virtual bool GetDescription(const GString& extension, GString& out) = 0;

protected:
    GFileTypeImp() = default;
};
