#include "PWinProcessInfo.h"

#include <string>
#include <vector>

#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "PWin32SystemException.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformSync.h"
#include "platform/PlatformSystem.h"

namespace {

uint64_t KnownOrZero(uint64_t figure) { return figure == ovplatform::kUnknownFigure ? 0 : figure; }

std::vector<ovplatform::ProcessEntry> Snapshot() {
    std::vector<ovplatform::ProcessEntry> processes;
    const int error = ovplatform::ListProcesses(processes);
    if (error != 0) throw PWin32SystemException(error);
    return processes;
}

std::string LeafOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Calls visit(pid, name) for each process of the walk. Walking the user's
// own processes reports nothing when the list cannot be read; walking all of
// them raises the system's error. Processes go on starting and ending while
// the list is walked: one that ended (or whose pid went to a new process)
// before its name was read is left out, never reported under a name that is
// not its own.
template <class Visit>
void WalkProcesses(bool currentUserOnly, Visit visit) {
    std::vector<ovplatform::ProcessEntry> processes;
    if (currentUserOnly) {
        if (ovplatform::ListProcesses(processes) != 0) return;
    } else {
        processes = Snapshot();
    }
    const uint32_t user = ovplatform::CurrentEffectiveUid();
    for (const ovplatform::ProcessEntry& process : processes) {
        if (currentUserOnly && (!process.uidKnown || process.effectiveUid != user)) continue;
        std::string path;
        const bool inspected = ovplatform::ProcessExecutable(process.pid, path) == 0;
        std::string name = inspected ? LeafOf(path) : currentUserOnly ? process.shortName : std::string();
        if (name.empty() || !ovplatform::IsSameProcess(process)) continue;
        visit(process.pid, name);
    }
}

}  // namespace

PWinProcessInfo::~PWinProcessInfo() {}

uint64_t PWinProcessInfo::GetTotalPhysicalMemory() const {
    ovplatform::MemoryStatus status;
    ovplatform::ReadMemoryStatus(status);
    return KnownOrZero(status.totalPhysical);
}

uint64_t PWinProcessInfo::GetAvailablePhysicalMemory() const {
    ovplatform::MemoryStatus status;
    ovplatform::ReadMemoryStatus(status);
    return KnownOrZero(status.availablePhysical);
}

uint64_t PWinProcessInfo::GetAvailableMemory() const { return GetAvailablePhysicalMemory(); }

void PWinProcessInfo::FindProcesses(const GString& name, GTable<uint32_t>& ids, bool currentUserOnly) const {
    ids.RemoveAll();
    // Names compare as the system's bytes; a name that has no exact UTF-8
    // form cannot be any process's.
    GBuffer wanted;
    if (name.ConvertTo(wanted, GUTF8Encoding::Instance()) != kEncodingExact || wanted.IsEmpty()) return;
    const std::string text = GBufferToStdString(wanted);
    WalkProcesses(currentUserOnly, [&](uint32_t pid, const std::string& processName) {
        if (processName == text) ids.Append(pid);
    });
}

void PWinProcessInfo::GetProcessNames(GTable<GString>& names, bool currentUserOnly) const {
    names.RemoveAll();
    WalkProcesses(currentUserOnly, [&](uint32_t, const std::string& processName) {
        names.Append(GString(processName, GUTF8Encoding::Instance()));
    });
}

uint32_t PWinProcessInfo::GetCurrentProcessId() const { return ovplatform::CurrentProcessId(); }

bool PWinProcessInfo::IsProcessRunning(uint32_t id) const {
    for (const ovplatform::ProcessEntry& process : Snapshot()) {
        if (process.pid == id) return true;
    }
    return false;
}

GTable<uint32_t> PWinProcessInfo::GetChildProcesses(uint32_t id) const {
    GTable<uint32_t> children;
    for (const ovplatform::ProcessEntry& process : Snapshot()) {
        if (process.parentKnown && process.parentPid == id) children.Append(process.pid);
    }
    return children;
}

GPathName PWinProcessInfo::GetApplicationPath() const {
    GPathName path;
    std::string text;
    if (ovplatform::ExecutableFile(text) == 0) path.SetFromPlatform(GString(text, GUTF8Encoding::Instance()));
    return path;
}
