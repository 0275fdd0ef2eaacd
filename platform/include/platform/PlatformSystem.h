#pragma once
// The machine, its processes and the login session, as the engine asks about
// them: memory and processor figures, the kernel's version, the process list,
// the host and user names, the Ethernet hardware addresses, the login session
// and the version resource of a program file.
//
// Sources: /proc (meminfo, cpuinfo, <pid>/stat, <pid>/status, <pid>/exe,
// <pid>/sessionid), uname, sysconf, getifaddrs, gethostname, the password
// database and dladdr. Nothing read from /proc is trusted: every file is read
// with a size limit, and a figure that is missing, malformed or out of range
// is reported as unknown instead of being guessed.
//
// Calls that can fail answer 0 or the errno code of the failing system call.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovplatform {

// A figure that could not be read.
constexpr uint64_t kUnknownFigure = UINT64_MAX;

// Memory figures in bytes.
struct MemoryStatus {
    uint64_t totalPhysical = kUnknownFigure;      // MemTotal
    // MemAvailable; where the kernel does not give it, MemFree + Buffers +
    // Cached (memory that can be had without swapping).
    uint64_t availablePhysical = kUnknownFigure;
    // The commit charge the kernel allows (CommitLimit) and what is left of
    // it (CommitLimit - Committed_AS, at least 0): physical memory and swap
    // that allocations may still claim.
    uint64_t totalCommit = kUnknownFigure;
    uint64_t availableCommit = kUnknownFigure;
    // The calling process's address space: its RLIMIT_AS when one is set,
    // else the user address space of the architecture; and what its mappings
    // (VmSize) leave of that, at least 0.
    uint64_t totalVirtual = kUnknownFigure;
    uint64_t availableVirtual = kUnknownFigure;
};

// Fills what can be read; answers the error of opening /proc/meminfo (the
// virtual figures are filled all the same).
int ReadMemoryStatus(MemoryStatus& status);

// Processor architecture codes, as the engine numbers them.
constexpr uint16_t kArchitectureX86 = 0;
constexpr uint16_t kArchitectureARM = 5;
constexpr uint16_t kArchitectureIA64 = 6;
constexpr uint16_t kArchitectureX64 = 9;
constexpr uint16_t kArchitectureARM64 = 12;
constexpr uint16_t kArchitectureUnknown = 0xFFFF;

struct ProcessorInfo {
    uint32_t count = 0;  // processors on line; 0 when unknown
    // The kernel's architecture (uname), not the process's.
    uint16_t architecture = kArchitectureUnknown;
    // x86 family and (model << 8 | stepping) from /proc/cpuinfo; -1 when
    // unknown (always on other architectures).
    int32_t level = -1;
    int32_t revision = -1;
};

void ReadProcessorInfo(ProcessorInfo& info);
// The code of a uname machine name ("x86_64" 9, "i686" 0 ...);
// kArchitectureUnknown for a name not listed.
uint16_t ArchitectureOfMachine(const std::string& machine);
// True for a 32-bit process on a 64-bit kernel.
bool IsCompatibilityProcess();

// The kernel's version: the first three numbers of its release text
// ("6.1.0-18-amd64" gives 6, 1 and 0; -1 for a number that is not there)
// and a description "<sysname> <release> <version>".
struct OSVersion {
    int32_t major = -1;
    int32_t minor = -1;
    int32_t build = -1;
    std::string description;
};

int ReadOSVersion(OSVersion& version);

// One process as the process list gives it. Processes that have ended but
// not yet been reaped (zombies) are not listed.
struct ProcessEntry {
    uint32_t pid = 0;
    uint32_t parentPid = 0;
    bool parentKnown = false;
    uint32_t effectiveUid = 0;
    bool uidKnown = false;
    // The kernel's short name (at most 15 bytes for most processes).
    std::string shortName;
    // When the process started, in clock ticks since boot: with the pid it
    // tells this process from a later one that was given the same pid.
    uint64_t startTime = 0;
    bool startKnown = false;
};

// The processes, in the order /proc lists them. A process whose files vanish
// while it is read (it ended) is left out; one whose files do not parse is
// listed with what could be read (unknown parent, owner or name). Answers
// the error of opening /proc, with `out` empty.
int ListProcesses(std::vector<ProcessEntry>& out);
// The program file of a process, where the system lets the caller inspect
// that process (the permission that reading its memory needs): EACCES or
// EPERM for another user's process, ENOENT for a kernel thread or a process
// that has ended.
int ProcessExecutable(uint32_t pid, std::string& path);
uint32_t CurrentEffectiveUid();
// Whether the listed process still runs: its pid is there and no zombie's,
// and, where its start time was read, it is the process that started then
// (not a later one given the same pid). Processes come and go between a
// listing and the questions asked about its entries; this tells which
// answers still belong to the process listed.
bool IsSameProcess(const ProcessEntry& entry);

// The audit login session of the calling process (the one pam_loginuid
// starts at login and every process of that login inherits); false when the
// kernel keeps none or the process belongs to no login session.
bool CurrentSessionId(uint32_t& id);
// The sessions that processes currently belong to, each once, ascending.
int ListSessions(std::vector<uint32_t>& ids);

// The host name (gethostname).
int HostName(std::string& name);
// The name of the calling process's effective user (password database).
int UserName(std::string& name);

// The 6-byte hardware addresses of the Ethernet interfaces (link type
// Ethernet with a 6-byte address), in the order getifaddrs lists them.
int EthernetAddresses(std::vector<std::array<uint8_t, 6>>& addresses);

// Whether the six bytes at `address` are a dial-up adapter's: the first five
// are "DEST" and a zero.
bool IsDialUpEthernetAddress(const uint8_t* address);
// The address that names this machine among Ethernet addresses, as
// "xx:xx:xx:xx:xx:xx" (lower-case hexadecimal): the first that is neither
// all zero nor a dial-up adapter's (first five bytes "DEST" and a zero).
// Without one, the last dial-up address when `dialUpFallback` is set; else
// false with the text unchanged.
bool MachineEthernetAddress(const std::vector<std::array<uint8_t, 6>>& addresses, bool dialUpFallback,
                            std::string& text);

// The file of the loaded module that contains `address` (the executable for
// null); ENOENT when no module contains it.
int ModuleFile(const void* address, std::string& path);

// Sleeps the calling thread, resuming after interruptions.
void SleepMilliseconds(uint32_t milliseconds);

// The fixed part of a program file's version resource (a Windows PE image of
// either width): each version as a most and a least significant 32-bit word.
struct FileVersion {
    uint32_t fileMS = 0;
    uint32_t fileLS = 0;
    uint32_t productMS = 0;
    uint32_t productLS = 0;
};

// ENODATA for a file without (or with a damaged) version resource; the error
// of opening or reading the file otherwise.
int ReadFileVersion(const std::string& path, FileVersion& version);

// The parsers of the /proc texts, for the tests: each takes the text of one
// file and reports what it could read.
namespace procfs {

// "<pid> (<name>) <state> <ppid> ...": the name may hold spaces and
// parentheses. False when the text does not have this form. The start time
// (the 22nd field) is read when the text has it.
bool ParseStat(const std::string& text, ProcessEntry& entry, char& state);
// The effective uid of the "Uid:" line.
bool ParseStatusUid(const std::string& text, uint32_t& uid);
// A "Key: <number> kB" line of /proc/meminfo or /proc/<pid>/status, in
// bytes; kUnknownFigure when absent, malformed or too large.
uint64_t KilobyteField(const std::string& text, const char* key);
// The physical and commit figures of a /proc/meminfo text.
void ParseMemInfo(const std::string& text, MemoryStatus& status);
// Level and revision from the first processor of a /proc/cpuinfo text.
void ParseCpuInfo(const std::string& text, ProcessorInfo& info);
// The text of /proc/<pid>/sessionid: false for the "no session" value and
// anything that is not a number below 2^31.
bool ParseSessionId(const std::string& text, uint32_t& id);
// The first three numbers of a kernel release text.
void ParseRelease(const std::string& release, OSVersion& version);

}  // namespace procfs

}  // namespace ovplatform
