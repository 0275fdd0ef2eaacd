/*
 * Tests the texts that PWin32SystemInfo writes about processor, operating system and memory, its
 * reading of file versions from Windows images, and its library search. Live figures are compared
 * with what system tools and /proc report, while SystemInfoProbe feeds chosen figures to the text
 * builders for cases the running machine may not show. Texts are lines of a label, a tab and a
 * value, closed by a line holding only a tab; Fields splits them for lookup by label. Version
 * tests build real DLLs with the cross-binutils, or write broken files, and read them back through
 * FileVersionOf.
 */
#include "PWin32SystemInfo.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"
#include "SystemTestSupport.h"

namespace {

using strtest::PathOf;
using strtest::Utf8;
using systest::Fields;
using systest::Tool;

// Makes the two static text builders callable from the tests, so that they can be given made-up
// figures without asking the system.
class SystemInfoProbe : public PWin32SystemInfo {
public:
    using PWin32SystemInfo::AppendMemoryText;
    using PWin32SystemInfo::AppendProcessorText;
};

// The text starts as "stale", so an empty result means that GetFileVersion cleared it, not that it
// left it alone.
std::string FileVersionOf(const std::string& path) {
    PWin32SystemInfo info;
    GString out("stale");
    info.GetFileVersion(out, PathOf(path));
    return Utf8(out);
}

// Builds a DLL holding the resources of the script with the Windows
// cross-binutils (PE32+ or PE32).
std::string BuildImage(const ovtest::ScratchDir& dir, const std::string& name, const std::string& script,
                       bool wide = true) {
    const std::string prefix = wide ? "x86_64-w64-mingw32-" : "i686-w64-mingw32-";
    const std::string rc = dir.File(name + ".rc");
    const std::string object = dir.File(name + ".o");
    const std::string image = dir.File(name + ".dll");
    std::ofstream(rc) << script;
    int status = -1;
    // With "cat" as preprocessor the script reaches windres unchanged, and no C preprocessor has
    // to be installed.
    Tool({prefix + "windres", "--preprocessor=cat", rc, "-O", "coff", "-o", object}, &status);
    EXPECT_EQ(status, 0) << "windres of " << name << " (binutils-mingw-w64 from scripts/install-deps.sh)";
    // The entry point is set to 0 because the DLL holds only resources and no code to start. A
    // failed tool is reported but does not stop the test, so the returned path may name a file
    // that was never made.
    Tool({prefix + "ld", "--dll", "-e", "0", "-o", image, object}, &status);
    EXPECT_EQ(status, 0) << "ld of " << name;
    return image;
}

// The versions are given with commas, as in "1,2,3,4". The id is the resource's own number: the
// reader looks for 1, so another id makes a version resource that it does not find.
std::string VersionScript(const char* fileVersion, const char* productVersion, int id = 1) {
    return std::to_string(id) + " VERSIONINFO\nFILEVERSION " + fileVersion + "\nPRODUCTVERSION " + productVersion +
           "\nBEGIN\nEND\n";
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a caller reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(PWin32SystemInfoTest, ProcessorTextMatchesTheSystemTools) {
    GString text("before\n");
    PWin32SystemInfo().GetProcessorInfo(text);
    const std::string s = Utf8(text);
    // The text must be appended after what was there. The length check that follows asks for 7 + 2
    // characters, which keeps the substr below from starting before the text.
    ASSERT_EQ(s.compare(0, 7, "before\n"), 0);
    ASSERT_GE(s.size(), 9u);
    EXPECT_EQ(s.substr(s.size() - 2), "\t\n");
    auto fields = Fields(s);

    EXPECT_EQ(fields["Num Processors:"], systest::Trimmed(Tool({"getconf", "_NPROCESSORS_ONLN"})));
    const std::string machine = systest::Trimmed(Tool({"uname", "-m"}));
    const std::string lscpu = Tool({"lscpu"}, nullptr);
    if (machine == "x86_64") {
        EXPECT_EQ(fields["Processor Architecture:"], "9  (x64)");
        const int family = std::stoi(systest::ValueOf(lscpu, "CPU family"));
        const int model = std::stoi(systest::ValueOf(lscpu, "Model"));
        const int stepping = std::stoi(systest::ValueOf(lscpu, "Stepping"));
        EXPECT_EQ(fields["Processor Level:"], std::to_string(family));
        // The revision holds the model above the low byte and the stepping in it: model 15 and
        // stepping 11 give 15 * 256 + 11 = 3851, the value of 0x0F0B in the next test.
        EXPECT_EQ(fields["Processor Revision:"], std::to_string(model * 256 + stepping));
    } else if (machine == "aarch64") {
        EXPECT_EQ(fields["Processor Architecture:"], "12  (Architecture unknown)");
        EXPECT_EQ(fields["Processor Level:"], "unknown");
    }
    // A 64-bit process runs natively.
    EXPECT_EQ(s.find("Running under Wow64"), std::string::npos);
}

TEST(PWin32SystemInfoTest, ProcessorTextOfGivenFigures) {
    ovplatform::ProcessorInfo info;
    info.count = 4;
    info.architecture = ovplatform::kArchitectureX64;
    info.level = 6;
    info.revision = 0x0F0B;
    GString out;
    SystemInfoProbe::AppendProcessorText(info, true, out);
    EXPECT_EQ(Utf8(out),
              "Num Processors:\t4\nProcessor Architecture:\t9  (x64)\nProcessor Level:\t6\n"
              "Processor Revision:\t3851\nRunning under Wow64\n\t\n");

    const struct {
        uint16_t code;
        const char* line;
    } names[] = {
        {0, "0  (x86)"},
        {6, "6  (Intel Itanium Processor Family (IPF))"},
        {9, "9  (x64)"},
        {0xFFFF, "65535  (Architecture not known by the OS)"},
        {5, "5  (Architecture unknown)"},
        {12, "12  (Architecture unknown)"},
    };
    for (const auto& n : names) {
        info.architecture = n.code;
        // A count of 0 and a level or revision of -1 stand for figures that could not be read, and
        // are written as "unknown".
        info.count = 0;
        info.level = -1;
        info.revision = -1;
        // The builder appends, so without this the lines of the previous round would stay in the
        // text.
        out.Clear();
        SystemInfoProbe::AppendProcessorText(info, false, out);
        auto fields = Fields(Utf8(out));
        EXPECT_EQ(fields["Processor Architecture:"], n.line);
        EXPECT_EQ(fields["Num Processors:"], "unknown");
        EXPECT_EQ(fields["Processor Level:"], "unknown");
        EXPECT_EQ(fields["Processor Revision:"], "unknown");
    }
}

TEST(PWin32SystemInfoTest, ArchitectureOfKernelMachineNames) {
    EXPECT_EQ(ovplatform::ArchitectureOfMachine("x86_64"), 9);
    EXPECT_EQ(ovplatform::ArchitectureOfMachine("i686"), 0);
    EXPECT_EQ(ovplatform::ArchitectureOfMachine("i386"), 0);
    EXPECT_EQ(ovplatform::ArchitectureOfMachine("ia64"), 6);
    EXPECT_EQ(ovplatform::ArchitectureOfMachine("aarch64"), 12);
    EXPECT_EQ(ovplatform::ArchitectureOfMachine("armv7l"), 5);
    // A name that is not recognised, the empty one included, gives 0xFFFF, which has its own
    // wording in the processor text. That differs from 5 and 12, which are valid codes written as
    // "Architecture unknown".
    EXPECT_EQ(ovplatform::ArchitectureOfMachine("riscv64"), 0xFFFF);
    EXPECT_EQ(ovplatform::ArchitectureOfMachine(""), 0xFFFF);
}

TEST(PWin32SystemInfoTest, OSTextMatchesUname) {
    GString text;
    PWin32SystemInfo().GetOSInfo(text);
    const std::string s = Utf8(text);
    EXPECT_EQ(s.substr(s.size() - 2), "\t\n");
    auto fields = Fields(s);
    const std::string release = systest::Trimmed(Tool({"uname", "-r"}));
    int major = -1, minor = -1, build = -1;
    // Reading stops at the first character that does not fit: "5.15.0-91-generic" gives 5, 15 and
    // 0. A release with only two numbers leaves build at -1, for which "unknown" is expected.
    std::sscanf(release.c_str(), "%d.%d.%d", &major, &minor, &build);
    EXPECT_EQ(fields["Windows Major Version:"], std::to_string(major));
    EXPECT_EQ(fields["Windows Minor Version:"], std::to_string(minor));
    EXPECT_EQ(fields["Build number:"], build >= 0 ? std::to_string(build) : std::string("unknown"));
    EXPECT_EQ(fields["Platform ID:"], "0");
    EXPECT_EQ(fields["OS Description:"], systest::Trimmed(Tool({"uname", "-s"})) + " " + release + " " +
                                             systest::Trimmed(Tool({"uname", "-v"})));
}

TEST(PWin32SystemInfoTest, MemoryTextMatchesProcMeminfo) {
    GString text;
    PWin32SystemInfo().GetMemoryInfo(text);
    const std::string s = Utf8(text);
    EXPECT_EQ(s.substr(s.size() - 2), "\t\n");
    auto fields = Fields(s);
    const std::string meminfo = systest::FileText("/proc/meminfo");
    // /proc/meminfo counts in units of 1024 bytes, the text in bytes.
    auto kilobytes = [&](const char* key) { return std::stoull(systest::ValueOf(meminfo, key)) * 1024; };

    EXPECT_EQ(std::stoull(fields["Memory Total physical:"]), kilobytes("MemTotal"));
    EXPECT_EQ(std::stoull(fields["Memory Total pagefile:"]), kilobytes("CommitLimit"));
    // Free memory changes between the two readings, so it is checked against bounds and not for
    // equality.
    const uint64_t available = std::stoull(fields["Memory Available physical:"]);
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, kilobytes("MemTotal"));
    EXPECT_LE(std::stoull(fields["Memory Available pagefile:"]), kilobytes("CommitLimit"));
    const uint64_t totalVirtual = std::stoull(fields["Memory Total virtual:"]);
    const uint64_t availableVirtual = std::stoull(fields["Memory Available virtual:"]);
    EXPECT_GT(totalVirtual, 0u);
    // Strictly less, because the running process already occupies part of its address space.
    EXPECT_LT(availableVirtual, totalVirtual);
}

TEST(PWin32SystemInfoTest, UnreadableMemoryFiguresAreWrittenAsUnknown) {
    GString out;
    // A default-constructed status has no figure filled in, and all six must show as "unknown"
    // instead of a misleading 0.
    SystemInfoProbe::AppendMemoryText(ovplatform::MemoryStatus(), out);
    EXPECT_EQ(Utf8(out),
              "Memory Total physical:\tunknown\nMemory Available physical:\tunknown\n"
              "Memory Total pagefile:\tunknown\nMemory Available pagefile:\tunknown\n"
              "Memory Total virtual:\tunknown\nMemory Available virtual:\tunknown\n\t\n");
}

TEST(PWin32SystemInfoTest, FileVersionsOfPEImages) {
    ovtest::ScratchDir dir;
    struct Case {
        const char* file;
        const char* product;
        bool wide;
        const char* expected;
    } cases[] = {
        {"1,2,3,4", "1,2,3,4", true, "1.2.3.4"},
        {"1,2,3,4", "5,6,7,8", true, "5.6.7.8 / 1.2.3.4"},
        {"65535,0,1,65534", "65535,0,1,65534", true, "65535.0.1.65534"},
        {"7,0,0,1", "7,0,0,0", false, "7.0.0.0 / 7.0.0.1"},
        {"2,10,300,4000", "2,10,300,4000", false, "2.10.300.4000"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string image =
            BuildImage(dir, "v" + std::to_string(n++), VersionScript(c.file, c.product), c.wide);
        EXPECT_EQ(FileVersionOf(image), c.expected) << c.file << " / " << c.product;
    }
}

TEST(PWin32SystemInfoTest, FilesWithoutVersionInformationGiveEmptyText) {
    ovtest::ScratchDir dir;
    // The cases fail at different stages: an image with resources but no version, a version under
    // the wrong id, a file with nothing valid after "MZ", an empty file, a missing one, a
    // directory, an ELF program and a device.
    const std::string strings = BuildImage(dir, "strings", "STRINGTABLE\nBEGIN\n  1, \"hello\"\nEND\n");
    const std::string otherId = BuildImage(dir, "other", VersionScript("1,2,3,4", "1,2,3,4", 2));
    const std::string text = dir.File("text.txt");
    WriteAll(text, "MZ not really an image");
    const std::string empty = dir.File("empty");
    WriteAll(empty, "");
    for (const std::string& path :
         {strings, otherId, text, empty, dir.File("missing.dll"), dir.Path(), std::string("/proc/self/exe"),
          std::string("/dev/null")}) {
        EXPECT_EQ(FileVersionOf(path), "") << path;
    }
}

// Damaged images end in an empty text or some version, never in a crash or
// a read outside the file: cut at many lengths, and with each word of the
// headers and of the version resource's directory and data overwritten.
TEST(PWin32SystemInfoTest, DamagedImagesAreReadSafely) {
    ovtest::ScratchDir dir;
    const std::string good = systest::FileText(BuildImage(dir, "good", VersionScript("1,2,3,4", "1,2,3,4")));
    const std::u16string key = u"VS_VERSION_INFO";
    // Resource strings are UTF-16, so the key is searched for as raw bytes, two to a character.
    const size_t keyAt = good.find(std::string(reinterpret_cast<const char*>(key.data()), key.size() * 2));
    ASSERT_NE(keyAt, std::string::npos);
    // The fixed part ends 92 bytes after the start of the resource data.
    const size_t dataEnd = keyAt - 6 + 92;
    const std::string path = dir.File("damaged.dll");
    // Cuts are 7 bytes apart in the first 1024 bytes, where the headers lie, and 61 apart after
    // that to save time. The version must appear as soon as the fixed data is whole, even if the
    // rest of the file is missing.
    for (size_t length = 0; length < good.size(); length += (length < 1024 ? 7 : 61)) {
        WriteAll(path, good.substr(0, length));
        EXPECT_EQ(FileVersionOf(path), length < dataEnd ? "" : "1.2.3.4") << length;
    }
    // The resource directory lies within a few hundred bytes before the data.
    const size_t resourceFrom = keyAt > 0x200 ? (keyAt - 0x200) & ~size_t(3) : 0;
    WriteAll(path, good);
    // Words are changed in place: the file keeps its size.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    for (size_t at = 0; at + 4 <= dataEnd; at += 4) {
        // Skips what lies between the headers and the resource directory.
        if (at >= 0x400 && at < resourceFrom) continue;
        // The words are all bits set, only the top bit set (little-endian), the number 1, and last
        // the original bytes. That last write repairs the word, so only one word is damaged at a
        // time.
        for (const char* word : {"\xFF\xFF\xFF\xFF", "\x00\x00\x00\x80", "\x01\x00\x00\x00", good.c_str() + at}) {
            file.seekp(static_cast<std::streamoff>(at));
            file.write(word, 4);
            // FileVersionOf opens the file by its path, so the change must leave this stream's
            // buffer before the call.
            file.flush();
            const std::string version = FileVersionOf(path);
            EXPECT_TRUE(version.empty() || version.find('.') != std::string::npos) << at;
        }
    }
    // Every changed word was restored, so the intact version must be back; a word left damaged
    // could make the later rounds misleading.
    EXPECT_EQ(FileVersionOf(path), "1.2.3.4");
}

TEST(PWin32SystemInfoTest, FindLibraryIsTheFileSystemSearch) {
    ovtest::ScratchDir dir;
    WriteAll(dir.File("libprobe.so"), "");
    PWin32SystemInfo info;
    // The name is given without its extension, and the search still finds "libprobe.so". A name
    // with no match gives an empty path.
    const GPathName found = info.FindLibrary(PathOf(dir.Path()), GString("libprobe"));
    EXPECT_EQ(Utf8(found.GetString()), dir.File("libprobe.so"));
    EXPECT_TRUE(info.FindLibrary(PathOf(dir.Path()), GString("libabsent-h36")).GetString().IsEmpty());
}
