#include "PWin32System.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "StringTestSupport.h"
#include "SystemTestSupport.h"

namespace {

using systest::Tool;
using systest::Trimmed;
using strtest::Utf8;

std::string Utf8OfUnits(const GBuffer& units) {
    return GString(units, GUnicodeEncoding::Instance()).ToStdString(GUTF8Encoding::Instance());
}

std::vector<std::string> Texts(const GTable<GString>& table) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(Utf8(table[i]));
    return out;
}

// The Ethernet interfaces' addresses as sysfs gives them.
std::vector<std::string> SysfsEthernetAddresses() {
    std::vector<std::string> addresses;
    DIR* folder = opendir("/sys/class/net");
    if (!folder) return addresses;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string base = "/sys/class/net/" + name + "/";
        if (Trimmed(systest::FileText(base + "type")) != "1" || Trimmed(systest::FileText(base + "addr_len")) != "6")
            continue;
        addresses.push_back(Trimmed(systest::FileText(base + "address")));
    }
    closedir(folder);
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

// The file of the mapping that holds the address, from /proc/self/maps.
std::string MappedFileOf(const void* address) {
    std::istringstream lines(systest::FileText("/proc/self/maps"));
    std::string line;
    const auto at = reinterpret_cast<uintptr_t>(address);
    while (std::getline(lines, line)) {
        uintptr_t from = 0, to = 0;
        if (sscanf(line.c_str(), "%lx-%lx", &from, &to) != 2 || at < from || at >= to) continue;
        const size_t slash = line.find('/');
        return slash == std::string::npos ? std::string() : line.substr(slash);
    }
    return std::string();
}

double Milliseconds(const timespec& a, const timespec& b) {
    return (b.tv_sec - a.tv_sec) * 1000.0 + (b.tv_nsec - a.tv_nsec) / 1e6;
}

void IgnoreAlarm(int) {}

}  // namespace

TEST(PWin32SystemTest, VersionQuestions) {
    EXPECT_EQ(PWin32GetOSVersionCode(), kPWin32VersionNotNT);
    EXPECT_EQ(PWin32GetOSVersionCode(), PWin32GetOSVersionCode());
    EXPECT_FALSE(PWin32IsServer());
    const int major = std::atoi(Tool({"uname", "-r"}).c_str());
    EXPECT_EQ(PWin32IsVersion4OrLater(), major > 3);
    // The default code page is 1252 on every machine.
    EXPECT_FALSE(PWin32IsJapaneseCodePage());
    EXPECT_EQ(PWin32IsWow64(), sizeof(void*) == 4 && Trimmed(Tool({"uname", "-m"})) == "x86_64");
}

TEST(PWin32SystemTest, ComputerAndUserNames) {
    GString name("stale");
    ASSERT_TRUE(PWin32GetComputerName(name));
    EXPECT_TRUE(name.IsUnicode());
    EXPECT_EQ(Utf8(name), Trimmed(Tool({"uname", "-n"})));
    ASSERT_TRUE(PWin32GetUserName(name));
    EXPECT_TRUE(name.IsUnicode());
    EXPECT_EQ(Utf8(name), Trimmed(Tool({"id", "-un"})));
}

// A user without an entry in the password database has no name: the answer
// is false and the text is emptied.
TEST(PWin32SystemTest, UserWithoutNameGivesFalse) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to take on an unnamed uid";
    uid_t unnamed = 54321;
    int status = 0;
    while (Tool({"getent", "passwd", std::to_string(unnamed)}, &status), status == 0) ++unnamed;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setuid(unnamed) != 0) _exit(100);
        GString name("stale");
        const bool found = PWin32GetUserName(name);
        _exit(found ? 1 : name.IsEmpty() ? 0 : 2);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PWin32SystemTest, ModulePaths) {
    const std::string exe = Trimmed(Tool({"readlink", "-f", "/proc/" + std::to_string(getpid()) + "/exe"}));
    EXPECT_EQ(Utf8OfUnits(PWin32GetExecutablePath()), exe);
    EXPECT_EQ(Utf8OfUnits(PWin32GetEngineModulePath()), exe);
    EXPECT_EQ(Utf8OfUnits(PWin32GetModuleFileName(nullptr)), exe);
    // Code of the executable itself, and of the C library.
    EXPECT_EQ(Utf8OfUnits(PWin32GetModuleFileName(reinterpret_cast<const void*>(&PWin32GetModuleFileName))), exe);
    const void* libc = reinterpret_cast<const void*>(&::getpid);
    const std::string library = MappedFileOf(libc);
    ASSERT_FALSE(library.empty());
    // The path it was loaded by, which may pass through symbolic links.
    const std::string loaded = Utf8OfUnits(PWin32GetModuleFileName(libc));
    ASSERT_EQ(loaded.compare(0, 1, "/"), 0) << loaded;
    EXPECT_EQ(Trimmed(Tool({"readlink", "-f", loaded})), library);
    // Memory of no module.
    std::vector<char> heap(64);
    EXPECT_EQ(PWin32GetModuleFileName(heap.data()).Length(), 0);
}

TEST(PWin32SystemTest, SleepLastsAtLeastItsTimeAlsoWhenInterrupted) {
    struct sigaction action = {};
    action.sa_handler = IgnoreAlarm;  // no SA_RESTART: the sleep is interrupted
    struct sigaction previous;
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval timer = {};
    timer.it_value.tv_usec = 5000;
    timer.it_interval.tv_usec = 5000;
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    setitimer(ITIMER_REAL, &timer, nullptr);
    PWin32Sleep(60);
    clock_gettime(CLOCK_MONOTONIC, &end);
    timer = {};
    setitimer(ITIMER_REAL, &timer, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_GE(Milliseconds(start, end), 60.0);
    PWin32Sleep(0);
}

TEST(PWin32SystemTest, EthernetAddressesAreThoseOfTheInterfaces) {
    GTable<GBuffer> addresses;
    addresses.Append(GBuffer("stale!"));
    ASSERT_TRUE(PWin32GetEthernetAddresses(addresses));
    std::vector<std::string> fromEngine;
    for (int32_t i = 0; i < addresses.Count(); ++i) {
        ASSERT_EQ(addresses[i].Length(), 6);
        char text[20];
        const uint8_t* b = addresses[i].Data();
        snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
        fromEngine.push_back(text);
    }
    std::vector<std::string> sorted = fromEngine;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, SysfsEthernetAddresses());

    GTable<GString> texts;
    texts.Append(GString("stale"));
    ASSERT_TRUE(PWin32GetEthernetAddressTexts(texts));
    const std::vector<std::string> lines = Texts(texts);
    ASSERT_EQ(lines.size(), fromEngine.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool dialUp = fromEngine[i].compare(0, 15, "44:45:53:54:00:") == 0;
        EXPECT_EQ(lines[i], fromEngine[i] + (dialUp ? "M" : "N"));
    }
}

namespace {

const char kNamespaceChildVariable[] = "OV_ETHERNET_NAMESPACE_CHILD";

}  // namespace

// The list is read once per process: the check runs in a new process of its
// own, inside a network namespace of its own whose only Ethernet interfaces
// are the ones it makes.
TEST(PWin32SystemTest, EthernetTextsAndKeptListInANamespace) {
    int status = -1;
    const std::string out =
        systest::RunSelfAsChild(kNamespaceChildVariable, "1", "PWin32EthernetNamespaceChild.Run", status);
    if (out.find("NAMESPACE-UNAVAILABLE") != std::string::npos)
        GTEST_SKIP() << "no network namespace or tap interface can be made here";
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("NAMESPACE-CHECKED"), std::string::npos) << out;
}

TEST(PWin32EthernetNamespaceChild, Run) {
    if (!getenv(kNamespaceChildVariable)) GTEST_SKIP() << "runs as the child of EthernetTextsAndKeptListInANamespace";
    if (unshare(CLONE_NEWNET) != 0) {
        printf("NAMESPACE-UNAVAILABLE\n");
        return;
    }
    const int dialUp = systest::MakeTap("ovtap0", {0x44, 0x45, 0x53, 0x54, 0x00, 0x07});
    const int plain = systest::MakeTap("ovtap1", {0x02, 0x00, 0x00, 0x00, 0x00, 0x01});
    const int nearly = systest::MakeTap("ovtap2", {0x44, 0x45, 0x53, 0x54, 0x01, 0x00});
    if (dialUp < 0 || plain < 0 || nearly < 0) {
        printf("NAMESPACE-UNAVAILABLE\n");
        return;
    }
    const std::vector<std::string> expected = {"44:45:53:54:00:07M", "02:00:00:00:00:01N", "44:45:53:54:01:00N"};
    GTable<GString> texts;
    ASSERT_TRUE(PWin32GetEthernetAddressTexts(texts));
    EXPECT_EQ(Texts(texts), expected);

    // Kept from the first read: an interface made later is not listed.
    const int later = systest::MakeTap("ovtap3", {0x02, 0x00, 0x00, 0x00, 0x00, 0x02});
    ASSERT_GE(later, 0);
    ASSERT_TRUE(PWin32GetEthernetAddressTexts(texts));
    EXPECT_EQ(Texts(texts), expected);
    GTable<GBuffer> addresses;
    ASSERT_TRUE(PWin32GetEthernetAddresses(addresses));
    ASSERT_EQ(addresses.Count(), 3);
    EXPECT_EQ(memcmp(addresses[0].Data(), "DEST\0\x07", 6), 0);
    for (int fd : {dialUp, plain, nearly, later}) close(fd);
    printf("NAMESPACE-CHECKED\n");
}
