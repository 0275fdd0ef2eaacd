/*
 * Builds readable text about the processor, the operating system and memory, and a version string
 * for a program file. The three machine queries read figures through ovplatform, lay them out as
 * label, TAB and value, and finish in AppendText, which adds to what the caller's string already
 * holds. The processor and memory layouts are separate static methods, so they also work on
 * figures that were not read from this machine. GetFileVersion stands apart: it replaces the
 * caller's string.
 */
#include "PWin32SystemInfo.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "PWin32FileImp.h"
#include "PWin32System.h"

namespace {

// The platform family of the operating-system text: none of the Windows
// families (2 would be NT), as the version code says.
constexpr int32_t kPlatformIdNotWindows = 0;

std::string Line(const char* label, const std::string& value) { return std::string(label) + "\t" + value + "\n"; }

// A negative value marks a figure that could not be read; 0 is a real value and prints as "0".
std::string Number(int64_t value) { return value < 0 ? std::string("unknown") : std::to_string(value); }

// Unsigned figures have no negative range to spare, so one reserved value, kUnknownFigure, means
// unknown here.
std::string Figure(uint64_t value) {
    return value == ovplatform::kUnknownFigure ? std::string("unknown") : std::to_string(value);
}

// Two different unknowns: the system reporting that it does not know, and a number this switch has
// no case for. The caller prints the number too, so the second can still be told apart.
const char* ArchitectureName(uint16_t architecture) {
    switch (architecture) {
        case ovplatform::kArchitectureX86:
            return "x86";
        case ovplatform::kArchitectureIA64:
            return "Intel Itanium Processor Family (IPF)";
        case ovplatform::kArchitectureX64:
            return "x64";
        case ovplatform::kArchitectureUnknown:
            return "Architecture not known by the OS";
        default:
            return "Architecture unknown";
    }
}

// The text ends with a line holding only a TAB.
void AppendText(std::string text, GString& out) {
    text += "\t\n";
    out.Append(GString(text, GUTF8Encoding::Instance()));
}

// Each argument packs two 16-bit numbers, high half first: most 0x00060001 and least 0x1DB10000
// give "6.1.7601.0". Four numbers of at most five digits, three dots and the terminator take 24
// bytes, well within the buffer.
std::string DottedVersion(uint32_t most, uint32_t least) {
    char text[48];
    std::snprintf(text, sizeof(text), "%" PRIu32 ".%" PRIu32 ".%" PRIu32 ".%" PRIu32, most >> 16, most & 0xFFFFu,
                  least >> 16, least & 0xFFFFu);
    return text;
}

}  // namespace

PWin32SystemInfo::~PWin32SystemInfo() {}

void PWin32SystemInfo::AppendProcessorText(const ovplatform::ProcessorInfo& info, bool wow64, GString& out) {
    std::string text;
    text += Line("Num Processors:", info.count > 0 ? std::to_string(info.count) : std::string("unknown"));
    text += Line("Processor Architecture:",
                 std::to_string(info.architecture) + "  (" + ArchitectureName(info.architecture) + ")");
    text += Line("Processor Level:", Number(info.level));
    text += Line("Processor Revision:", Number(info.revision));
    if (wow64) text += "Running under Wow64\n";
    AppendText(text, out);
}

void PWin32SystemInfo::AppendMemoryText(const ovplatform::MemoryStatus& status, GString& out) {
    std::string text;
    text += Line("Memory Total physical:", Figure(status.totalPhysical));
    text += Line("Memory Available physical:", Figure(status.availablePhysical));
    // The pagefile labels are filled from the commit figures of the status.
    text += Line("Memory Total pagefile:", Figure(status.totalCommit));
    text += Line("Memory Available pagefile:", Figure(status.availableCommit));
    text += Line("Memory Total virtual:", Figure(status.totalVirtual));
    text += Line("Memory Available virtual:", Figure(status.availableVirtual));
    AppendText(text, out);
}

void PWin32SystemInfo::GetProcessorInfo(GString& out) const {
    ovplatform::ProcessorInfo info;
    ovplatform::ReadProcessorInfo(info);
    AppendProcessorText(info, PWin32IsWow64(), out);
}

void PWin32SystemInfo::GetOSInfo(GString& out) const {
    ovplatform::OSVersion version;
    // Only the description depends on this result; the three version numbers show a failed read
    // through negative values, which Number writes as "unknown".
    const bool known = ovplatform::ReadOSVersion(version) == 0;
    std::string text;
    text += Line("Windows Major Version:", Number(version.major));
    text += Line("Windows Minor Version:", Number(version.minor));
    text += Line("Build number:", Number(version.build));
    text += Line("Platform ID:", std::to_string(kPlatformIdNotWindows));
    text += Line("OS Description:", known ? version.description : std::string("unknown"));
    AppendText(text, out);
}

void PWin32SystemInfo::GetMemoryInfo(GString& out) const {
    ovplatform::MemoryStatus status;
    ovplatform::ReadMemoryStatus(status);
    AppendMemoryText(status, out);
}

void PWin32SystemInfo::GetFileVersion(GString& out, const GPathName& path) const {
    // Cleared before the read, so a file whose version cannot be read gives an empty string, not
    // the caller's old text.
    out.Clear();
    ovplatform::FileVersion version;
    if (ovplatform::ReadFileVersion(PWin32FileImp::PlatformText(path), version) != 0) return;
    std::string text = DottedVersion(version.productMS, version.productLS);
    // The file version is added only when it differs from the product version, as in "6.1.7601.0 /
    // 6.1.7601.5"; equal versions are written once.
    if (version.fileMS != version.productMS || version.fileLS != version.productLS)
        text += " / " + DottedVersion(version.fileMS, version.fileLS);
    out = GString(text.c_str());
}
