#pragma once
// The descriptive texts of the machine, from the kernel and /proc, and the
// version resource of program files. A figure that cannot be read is
// written as "unknown".
#include "GSystemInfo.h"
#include "platform/PlatformSystem.h"

class PWin32SystemInfo : public GSystemInfo {
public:
    PWin32SystemInfo() {}
    ~PWin32SystemInfo() override;

    void GetProcessorInfo(GString& out) const override;
    void GetOSInfo(GString& out) const override;
    void GetMemoryInfo(GString& out) const override;
    void GetFileVersion(GString& out, const GPathName& path) const override;

protected:
    // The texts of given figures; `wow64` adds the line that says so.
    static void AppendProcessorText(const ovplatform::ProcessorInfo& info, bool wow64, GString& out);
    static void AppendMemoryText(const ovplatform::MemoryStatus& status, GString& out);
};
