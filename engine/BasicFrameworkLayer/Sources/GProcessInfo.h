#pragma once
// Memory figures, the running processes and the application's own path.
#include <cstdint>

#include "GNonCopyable.h"
#include "GTable.h"

class GPathName;
class GString;

class GProcessInfo : public GNonCopyable {
public:
    // The process-wide object: null before the first platform start-up and
    // after the last platform shut-down.
    static GProcessInfo* Instance();
    // Installs `info` (may be null), deleting the one installed before.
    static void SetInstance(GProcessInfo* info);

    virtual ~GProcessInfo();
    // Bytes; 0 when the figure cannot be read.
    virtual uint64_t GetTotalPhysicalMemory() const = 0;
    virtual uint64_t GetAvailablePhysicalMemory() const = 0;
    // The available physical memory.
    virtual uint64_t GetAvailableMemory() const = 0;
    // Empties `ids`, then collects the processes whose name is exactly
    // `name` (case counts), of the current user only or of everybody.
    virtual void FindProcesses(const GString& name, GTable<uint32_t>& ids, bool currentUserOnly) const = 0;
    // Empties `names`, then collects the name of every process walked.
    virtual void GetProcessNames(GTable<GString>& names, bool currentUserOnly) const = 0;
    virtual uint32_t GetCurrentProcessId() const = 0;
    virtual bool IsProcessRunning(uint32_t id) const = 0;
    // The processes whose parent is `id` (one level).
    virtual GTable<uint32_t> GetChildProcesses(uint32_t id) const = 0;
    virtual GPathName GetApplicationPath() const = 0;
};
