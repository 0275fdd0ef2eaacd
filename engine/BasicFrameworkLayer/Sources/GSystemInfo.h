#pragma once
// Descriptive texts about the machine for diagnostics, the library search and
// the version of program files. Each text is made of lines "label<TAB>value"
// ended by a line feed, and ends with a line holding only a TAB.
#include "GNonCopyable.h"

class GPathName;
class GString;

class GSystemInfo : public GNonCopyable {
public:
    // The process-wide object, null until the platform start-up installs one.
    static GSystemInfo* Instance();
    // Installs `info` (may be null), deleting the one installed before.
    static void SetInstance(GSystemInfo* info);

    // Append the processor, operating-system and memory texts to `out`.
    virtual void GetProcessorInfo(GString& out) const = 0;
    virtual void GetOSInfo(GString& out) const = 0;
    virtual void GetMemoryInfo(GString& out) const = 0;
    // The library search of the file system (GFileSystem::FindLibrary).
    virtual GPathName FindLibrary(const GPathName& folder, const GString& name) const;
    // The product version of the file as "a.b.c.d", followed by " / " and
    // the file version when that differs; empty for a file without version
    // information.
    virtual void GetFileVersion(GString& out, const GPathName& path) const = 0;
    virtual ~GSystemInfo();
};
