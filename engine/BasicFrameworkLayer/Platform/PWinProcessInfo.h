#pragma once
// Memory figures and the process list from /proc. A process counts as the
// current user's when its effective user is the caller's. Processes are
// named after their program file; where the system does not let the caller
// inspect a process (another user's, a kernel thread), walking all
// processes skips it, and walking the user's own falls back to the kernel's
// short name. A process that ends while the list is walked is left out of
// the answer; only failing to read the list at all is an error.
#include "GProcessInfo.h"

class PWinProcessInfo : public GProcessInfo {
public:
    PWinProcessInfo() {}
    ~PWinProcessInfo() override;

    uint64_t GetTotalPhysicalMemory() const override;
    uint64_t GetAvailablePhysicalMemory() const override;
    uint64_t GetAvailableMemory() const override;
    void FindProcesses(const GString& name, GTable<uint32_t>& ids, bool currentUserOnly) const override;
    void GetProcessNames(GTable<GString>& names, bool currentUserOnly) const override;
    uint32_t GetCurrentProcessId() const override;
    // A process that has ended but is not yet reaped no longer runs.
    bool IsProcessRunning(uint32_t id) const override;
    GTable<uint32_t> GetChildProcesses(uint32_t id) const override;
    GPathName GetApplicationPath() const override;
};
