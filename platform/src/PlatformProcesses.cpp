#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <set>
#include <vector>

#include "PlatformProcText.h"
#include "platform/PlatformSystem.h"

namespace ovplatform {

namespace {

// A stat line is some 300 bytes with a name of at most 64.
constexpr size_t kStatLimit = 4096;
// Room for a program path of 32,766 characters and its terminator.
constexpr size_t kExecutableRoom = 32767;
constexpr int kStartTimeField = 22;

bool ProcessIdOfName(const char* name, uint32_t& pid) {
    const char* end = name;
    while (*end) ++end;
    uint64_t value = 0;
    if (!proctext::ParseUnsigned(name, end, 0xFFFFFFFFu, value) || value == 0) return false;
    pid = static_cast<uint32_t>(value);
    return true;
}

// Calls visit(pid) for every process folder of /proc; the error of opening it.
template <class Visit>
int ForEachProcessFolder(Visit visit) {
    DIR* folder = ::opendir("/proc");
    if (!folder) return errno;
    for (;;) {
        errno = 0;
        const struct dirent* entry = ::readdir(folder);
        if (!entry) break;
        uint32_t pid = 0;
        if (ProcessIdOfName(entry->d_name, pid)) visit(pid);
    }
    ::closedir(folder);
    return 0;
}

std::string ProcFile(uint32_t pid, const char* leaf) { return "/proc/" + std::to_string(pid) + "/" + leaf; }

bool ProcessFolderExists(uint32_t pid) {
    struct stat info;
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0;
}

}  // namespace

namespace procfs {

bool ParseStat(const std::string& text, ProcessEntry& entry, char& state) {
    const size_t open = text.find(" (");
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open + 2) return false;
    uint64_t pid = 0;
    if (!proctext::ParseUnsigned(text.data(), text.data() + open, 0xFFFFFFFFu, pid)) return false;
    // After the name: " <state> <ppid> ".
    size_t p = close + 1;
    if (p + 2 >= text.size() || text[p] != ' ' || text[p + 2] != ' ') return false;
    const char s = text[p + 1];
    p += 3;
    size_t q = p;
    while (q < text.size() && text[q] >= '0' && text[q] <= '9') ++q;
    uint64_t parent = 0;
    if (!proctext::ParseUnsigned(text.data() + p, text.data() + q, 0xFFFFFFFFu, parent)) return false;
    if (q < text.size() && text[q] != ' ' && text[q] != '\n') return false;
    entry.pid = static_cast<uint32_t>(pid);
    entry.shortName.assign(text, open + 2, close - open - 2);
    entry.parentPid = static_cast<uint32_t>(parent);
    entry.parentKnown = true;
    entry.startTime = 0;
    entry.startKnown = false;
    state = s;
    // Fields 5 to 22 follow, one space apart; the 22nd is the start time.
    for (int field = 5; field <= kStartTimeField; ++field) {
        if (q >= text.size() || text[q] != ' ') return true;
        p = q + 1;
        q = p;
        while (q < text.size() && text[q] != ' ' && text[q] != '\n') ++q;
    }
    uint64_t start = 0;
    if (proctext::ParseUnsigned(text.data() + p, text.data() + q, UINT64_MAX, start)) {
        entry.startTime = start;
        entry.startKnown = true;
    }
    return true;
}

bool ParseStatusUid(const std::string& text, uint32_t& uid) {
    std::string value;
    if (!proctext::FieldOfLine(text, "Uid", value)) return false;
    // Real, effective, saved and file-system ids.
    size_t p = 0;
    for (int field = 0; field < 2; ++field) {
        while (p < value.size() && (value[p] == ' ' || value[p] == '\t')) ++p;
        size_t q = p;
        while (q < value.size() && value[q] != ' ' && value[q] != '\t') ++q;
        if (field == 1) {
            uint64_t id = 0;
            if (!proctext::ParseUnsigned(value.data() + p, value.data() + q, 0xFFFFFFFFu, id)) return false;
            uid = static_cast<uint32_t>(id);
            return true;
        }
        p = q;
    }
    return false;
}

}  // namespace procfs

int ListProcesses(std::vector<ProcessEntry>& out) {
    out.clear();
    std::vector<ProcessEntry> found;
    const int error = ForEachProcessFolder([&](uint32_t pid) {
        std::string text;
        bool complete = false;
        const int readError = proctext::ReadBounded(ProcFile(pid, "stat"), kStatLimit, text, complete);
        if (readError == ENOENT || readError == ESRCH) return;  // ended meanwhile
        ProcessEntry entry;
        char state = '?';
        if (readError != 0 || !complete || !procfs::ParseStat(text, entry, state) || entry.pid != pid) {
            // A process that ends while its file is read leaves an empty or
            // cut text: only one that is still there is listed as unreadable.
            if (!ProcessFolderExists(pid)) return;
            entry = ProcessEntry();
            state = '?';
        }
        if (state == 'Z' || state == 'X') return;
        entry.pid = pid;
        if (proctext::ReadBounded(ProcFile(pid, "status"), proctext::kStatusLimit, text, complete) == 0 &&
            procfs::ParseStatusUid(text, entry.effectiveUid))
            entry.uidKnown = true;
        found.push_back(std::move(entry));
    });
    if (error == 0) out.swap(found);
    return error;
}

int ProcessExecutable(uint32_t pid, std::string& path) {
    path.clear();
    std::vector<char> buffer(kExecutableRoom);
    const ssize_t n = ::readlink(ProcFile(pid, "exe").c_str(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= buffer.size()) return ENAMETOOLONG;
    if (n == 0 || buffer[0] != '/') return ENOENT;
    path.assign(buffer.data(), static_cast<size_t>(n));
    return 0;
}

uint32_t CurrentEffectiveUid() { return static_cast<uint32_t>(::geteuid()); }

bool IsSameProcess(const ProcessEntry& entry) {
    std::string text;
    bool complete = false;
    if (proctext::ReadBounded(ProcFile(entry.pid, "stat"), kStatLimit, text, complete) != 0 || !complete) return false;
    ProcessEntry now;
    char state = '?';
    if (!procfs::ParseStat(text, now, state) || now.pid != entry.pid || state == 'Z' || state == 'X') return false;
    return !entry.startKnown || (now.startKnown && now.startTime == entry.startTime);
}

int ListSessions(std::vector<uint32_t>& ids) {
    ids.clear();
    std::set<uint32_t> sessions;
    const int error = ForEachProcessFolder([&](uint32_t pid) {
        std::string text;
        bool complete = false;
        uint32_t id = 0;
        if (proctext::ReadBounded(ProcFile(pid, "sessionid"), proctext::kSessionIdLimit, text, complete) == 0 && complete &&
            procfs::ParseSessionId(text, id))
            sessions.insert(id);
    });
    ids.assign(sessions.begin(), sessions.end());
    return error;
}

}  // namespace ovplatform
