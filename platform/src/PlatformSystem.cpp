/*
 * Answers questions about the machine and the process: memory, processor, system version, session,
 * host and user names, Ethernet addresses, and the file a module was loaded from. The readers
 * fetch text from /proc or ask the C library, and the parsers in procfs turn such text into
 * figures without touching the system themselves. The memory, processor and version readers reset
 * their result first, so a figure that could not be found keeps its default or an explicit marker.
 * An int result is 0 on success and an error number otherwise.
 */
#include "platform/PlatformSystem.h"

#include <dlfcn.h>
#include <ifaddrs.h>
#include <limits.h>
#include <link.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "PlatformProcText.h"
#include "platform/PlatformFiles.h"

namespace ovplatform {

namespace {

constexpr size_t kMemInfoLimit = 64 * 1024;
// Only the first processor's block is wanted; it lies well inside this.
constexpr size_t kCpuInfoLimit = 64 * 1024;
// Largest figure in kB whose value in bytes stays below kUnknownFigure.
constexpr uint64_t kMaxKilobytes = (kUnknownFigure - 1) / 1024;
constexpr uint64_t kNoSession = 0xFFFFFFFFu;

// The size of the user part of the address space of this architecture.
uint64_t UserAddressSpace() {
#if defined(__x86_64__)
    // The lower half of the 48-bit address space less its last page, which Linux keeps out of use.
    return (uint64_t(1) << 47) - 4096;
#elif defined(__aarch64__)
    return uint64_t(1) << 48;
#else
    return sizeof(void*) >= 8 ? uint64_t(1) << 47 : uint64_t(0xC0000000u);
#endif
}

bool IsX86(uint16_t architecture) { return architecture == kArchitectureX86 || architecture == kArchitectureX64; }

std::string Machine() {
    struct utsname names;
    if (::uname(&names) != 0) return std::string();
    return names.machine;
}

}  // namespace

// ------------------------------------------------------------------ parsers

namespace procfs {

// Accepts only a number followed by spaces and exactly "kB", and returns bytes: "16384 kB" gives
// 16384 * 1024 = 16777216. A missing field, another unit or a number that does not parse gives
// kUnknownFigure, so callers can tell "unknown" from a true 0.
uint64_t KilobyteField(const std::string& text, const char* key) {
    std::string value;
    if (!proctext::FieldOfLine(text, key, value)) return kUnknownFigure;
    const size_t space = value.find(' ');
    if (space == std::string::npos) return kUnknownFigure;
    size_t unit = space;
    while (unit < value.size() && value[unit] == ' ') ++unit;
    if (value.compare(unit, std::string::npos, "kB") != 0) return kUnknownFigure;
    uint64_t kilobytes = 0;
    // The limit keeps the multiplication below from overflowing or landing on the marker value.
    if (!proctext::ParseUnsigned(value.data(), value.data() + space, kMaxKilobytes, kilobytes)) return kUnknownFigure;
    return kilobytes * 1024;
}

void ParseMemInfo(const std::string& text, MemoryStatus& status) {
    status.totalPhysical = KilobyteField(text, "MemTotal");
    status.availablePhysical = KilobyteField(text, "MemAvailable");
    // Kernels before 3.14 have no MemAvailable line; free memory, buffers and page cache together
    // stand in as an estimate.
    if (status.availablePhysical == kUnknownFigure) {
        const uint64_t parts[3] = {KilobyteField(text, "MemFree"), KilobyteField(text, "Buffers"),
                                   KilobyteField(text, "Cached")};
        uint64_t sum = 0;
        bool known = true;
        for (uint64_t part : parts) {
            // One unknown part spoils the whole sum. The second test is written as a subtraction
            // so that it cannot overflow, and it keeps the sum below the marker.
            if (part == kUnknownFigure || part >= kUnknownFigure - sum) {
                known = false;
                break;
            }
            sum += part;
        }
        if (known) status.availablePhysical = sum;
    }
    const uint64_t limit = KilobyteField(text, "CommitLimit");
    const uint64_t committed = KilobyteField(text, "Committed_AS");
    status.totalCommit = limit;
    // With overcommit the committed amount can exceed the limit; the difference would then wrap
    // around to a huge unsigned number, so 0 is given instead.
    status.availableCommit = (limit == kUnknownFigure || committed == kUnknownFigure) ? kUnknownFigure
                             : limit > committed                                       ? limit - committed
                                                                                       : 0;
}

void ParseCpuInfo(const std::string& text, ProcessorInfo& info) {
    info.level = -1;
    info.revision = -1;
    const size_t blockEnd = text.find("\n\n");
    // Processor blocks are separated by an empty line. Without one, find gives npos and substr
    // takes the whole text.
    const std::string block = text.substr(0, blockEnd);
    std::string family, model, stepping;
    uint64_t f = 0, m = 0, s = 0;
    if (proctext::FieldOfLine(block, "cpu family", family) &&
        proctext::ParseUnsigned(family.data(), family.data() + family.size(), 0xFFFF, f))
        info.level = static_cast<int32_t>(f);
    // The revision holds the model in the high byte and the stepping in the low one: model 158 and
    // stepping 10 give 0x9E0A, or 40458. Both must fit in a byte, and if either is missing the
    // revision stays -1.
    if (proctext::FieldOfLine(block, "model", model) && proctext::FieldOfLine(block, "stepping", stepping) &&
        proctext::ParseUnsigned(model.data(), model.data() + model.size(), 0xFF, m) &&
        proctext::ParseUnsigned(stepping.data(), stepping.data() + stepping.size(), 0xFF, s))
        info.revision = static_cast<int32_t>((m << 8) | s);
}

bool ParseSessionId(const std::string& text, uint32_t& id) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
    uint64_t value = 0;
    if (!proctext::ParseUnsigned(text.data(), text.data() + end, kNoSession, value)) return false;
    // Larger values are refused, which includes the all-ones number the kernel uses for a process
    // without a session. On failure id is left as it was.
    if (value > 0x7FFFFFFFu) return false;
    id = static_cast<uint32_t>(value);
    return true;
}

// Reads up to three numbers separated by dots and stops at the first thing that does not fit.
// "5.15.0-91-generic" gives 5, 15 and 0; "6.1-rc2" gives 6 and 1 and leaves the build at -1.
void ParseRelease(const std::string& release, OSVersion& version) {
    int32_t* numbers[3] = {&version.major, &version.minor, &version.build};
    for (int32_t* n : numbers) *n = -1;
    size_t p = 0;
    for (int i = 0; i < 3; ++i) {
        size_t q = p;
        while (q < release.size() && release[q] >= '0' && release[q] <= '9') ++q;
        uint64_t value = 0;
        if (!proctext::ParseUnsigned(release.data() + p, release.data() + q, 0x7FFFFFFF, value)) return;
        *numbers[i] = static_cast<int32_t>(value);
        if (q >= release.size() || release[q] != '.') return;
        p = q + 1;
    }
}

}  // namespace procfs

// ------------------------------------------------------------------ memory

int ReadMemoryStatus(MemoryStatus& status) {
    status = MemoryStatus();
    std::string text;
    bool complete = false;
    const int error = proctext::ReadBounded("/proc/meminfo", kMemInfoLimit, text, complete);
    if (error == 0) procfs::ParseMemInfo(text, status);

    // A soft limit on the address space takes the place of the architecture's size. The virtual
    // figures are worked out even if /proc/meminfo could not be read; only that file's error is
    // returned.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        status.totalVirtual = static_cast<uint64_t>(limit.rlim_cur);
    else
        status.totalVirtual = UserAddressSpace();
    std::string own;
    if (proctext::ReadBounded("/proc/self/status", proctext::kStatusLimit, own, complete) == 0) {
        const uint64_t used = procfs::KilobyteField(own, "VmSize");
        // The limit can be lowered below what is already mapped, hence the guard against a
        // negative remainder.
        if (used != kUnknownFigure) status.availableVirtual = status.totalVirtual > used ? status.totalVirtual - used : 0;
    }
    return error;
}

// ------------------------------------------------------------------ processor

uint16_t ArchitectureOfMachine(const std::string& machine) {
    if (machine == "x86_64" || machine == "amd64") return kArchitectureX64;
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686" || machine == "x86")
        return kArchitectureX86;
    if (machine == "ia64") return kArchitectureIA64;
    if (machine == "aarch64" || machine == "aarch64_be" || machine == "arm64") return kArchitectureARM64;
    // Must come after the 64-bit names, since "arm64" begins with the same three letters. This one
    // catches names such as "armv7l".
    if (machine.compare(0, 3, "arm") == 0) return kArchitectureARM;
    return kArchitectureUnknown;
}

bool IsCompatibilityProcess() {
    // A process with 64-bit pointers is native by definition. For a 32-bit one, uname tells the
    // kernel's machine rather than the program's, so a 64-bit answer there means the two differ.
    if (sizeof(void*) >= 8) return false;
    const uint16_t kernel = ArchitectureOfMachine(Machine());
    return kernel == kArchitectureX64 || kernel == kArchitectureARM64 || kernel == kArchitectureIA64;
}

void ReadProcessorInfo(ProcessorInfo& info) {
    info = ProcessorInfo();
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0 && online <= 0x7FFFFFFF) info.count = static_cast<uint32_t>(online);
    info.architecture = ArchitectureOfMachine(Machine());
    // Family, model and stepping are x86 notions; on other machines level and revision keep their
    // defaults.
    if (!IsX86(info.architecture)) return;
    std::string text;
    bool complete = false;
    if (proctext::ReadBounded("/proc/cpuinfo", kCpuInfoLimit, text, complete) == 0) {
        // A cut-off text ends in a partial line: only whole lines count.
        if (!complete) text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n'));
        procfs::ParseCpuInfo(text, info);
    }
}

// ------------------------------------------------------------------ OS

int ReadOSVersion(OSVersion& version) {
    version = OSVersion();
    struct utsname names;
    if (::uname(&names) != 0) return errno;
    procfs::ParseRelease(names.release, version);
    version.description = std::string(names.sysname) + " " + names.release + " " + names.version;
    return 0;
}

// ------------------------------------------------------------------ session

bool CurrentSessionId(uint32_t& id) {
    std::string text;
    bool complete = false;
    // A text cut off at the limit is refused, because the leading digits of a longer number would
    // still parse as a wrong id.
    if (proctext::ReadBounded("/proc/self/sessionid", proctext::kSessionIdLimit, text, complete) != 0 || !complete) return false;
    return procfs::ParseSessionId(text, id);
}

// ------------------------------------------------------------------ names

int HostName(std::string& name) {
    name.clear();
    char buffer[HOST_NAME_MAX + 2] = {};
    // The last byte of the buffer is withheld from the call: a name that is cut short need not be
    // terminated by gethostname.
    if (::gethostname(buffer, sizeof(buffer) - 1) != 0) return errno;
    buffer[sizeof(buffer) - 1] = '\0';
    name = buffer;
    return 0;
}

int UserName(std::string& name) {
    name.clear();
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    size_t size = suggested > 0 && suggested < 65536 ? static_cast<size_t>(suggested) : 1024;
    constexpr size_t kMaxBuffer = 1 << 20;
    for (;;) {
        std::unique_ptr<char[]> buffer(new char[size]);
        struct passwd entry;
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.get(), size, &found);
        // ERANGE means the entry did not fit, so the buffer is doubled and the call repeated. From
        // 1024 that goes on up to 1048576 bytes, where ERANGE is returned as the error.
        if (error == ERANGE && size < kMaxBuffer) {
            size *= 2;
            continue;
        }
        if (error != 0) return error;
        // A missing user is no error to getpwuid_r: it returns 0 and a null entry. The name points
        // into the buffer, so it is copied out before the buffer goes.
        if (!found || !found->pw_name || !*found->pw_name) return ENOENT;
        name = found->pw_name;
        return 0;
    }
}

int EthernetAddresses(std::vector<std::array<uint8_t, 6>>& addresses) {
    addresses.clear();
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return errno;
    for (const struct ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs lists an interface once per address, and the AF_PACKET entry is the one
        // carrying the hardware address. Interfaces without an address have a null ifa_addr.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const struct sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != 6) continue;
        std::array<uint8_t, 6> address;
        std::memcpy(address.data(), link->sll_addr, 6);
        addresses.push_back(address);
    }
    ::freeifaddrs(list);
    return 0;
}

// Compares the first five bytes only, so the sixth may be anything.
bool IsDialUpEthernetAddress(const uint8_t* address) {
    static const uint8_t kDialUpPrefix[5] = {'D', 'E', 'S', 'T', 0};
    return std::memcmp(address, kDialUpPrefix, sizeof(kDialUpPrefix)) == 0;
}

// Takes the first address that is neither dial-up nor all zero. Failing that, the last dial-up
// address is used if the caller allows it; otherwise the result is false and text is untouched.
bool MachineEthernetAddress(const std::vector<std::array<uint8_t, 6>>& addresses, bool dialUpFallback,
                            std::string& text) {
    const auto format = [](const std::array<uint8_t, 6>& b) {
        // Six pairs of digits, five colons and the closing zero: 12 + 5 + 1 = 18.
        char out[18];
        std::snprintf(out, sizeof(out), "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
        return std::string(out);
    };
    const std::array<uint8_t, 6>* dialUp = nullptr;
    for (const auto& address : addresses) {
        if (IsDialUpEthernetAddress(address.data())) {
            dialUp = &address;
            continue;
        }
        bool allZero = true;
        for (const uint8_t byte : address) allZero = allZero && byte == 0;
        if (allZero) continue;
        text = format(address);
        return true;
    }
    if (!dialUpFallback || !dialUp) return false;
    text = format(*dialUp);
    return true;
}

// ------------------------------------------------------------------ modules

int ModuleFile(const void* address, std::string& path) {
    path.clear();
    if (!address) return ExecutableFile(path);
    Dl_info info;
    struct link_map* map = nullptr;
    // Asks for the link map instead of relying on the file name in info, for the reason given
    // below.
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map) return ENOENT;
    // The executable's own entry has no name (and dladdr's file name for it
    // is whatever the program was called by).
    if (!map->l_name || map->l_name[0] == '\0') return ExecutableFile(path);
    if (map->l_name[0] == '/') {
        path = map->l_name;
        return 0;
    }
    // A name without a leading slash is resolved against the working directory at the time of this
    // call. realpath allocates the result, which has to be freed here.
    char* resolved = ::realpath(map->l_name, nullptr);
    if (!resolved) return ENOENT;
    path = resolved;
    std::free(resolved);
    return 0;
}

// Splits the time because tv_nsec must stay below one second: 2500 becomes 2 s and 500000000 ns. A
// signal ends nanosleep early, and the loop then sleeps for the remainder, so the full time is
// kept.
void SleepMilliseconds(uint32_t milliseconds) {
    struct timespec wait;
    wait.tv_sec = static_cast<time_t>(milliseconds / 1000);
    wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    struct timespec left;
    while (::nanosleep(&wait, &left) != 0 && errno == EINTR) wait = left;
}

}  // namespace ovplatform
