#include "GUUIDGenerator.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GTable.h"
#include "PWin32System.h"
#include "StringTestSupport.h"
#include "SystemTestSupport.h"

namespace {

using strtest::Str;

// From 15 October 1582 to 1 January 1601, and from then to 1 January 1970,
// in 100-nanosecond intervals.
constexpr uint64_t kGregorianTo1601 = 5748192000000000ull;
constexpr uint64_t kUnixEpochIn1601 = 116444736000000000ull;

uint64_t gFixedTime = 0;
uint64_t FixedClock() { return gFixedTime; }

// The system's calendar clock, read apart from the generator.
uint64_t Now1601() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return kUnixEpochIn1601 + static_cast<uint64_t>(now.tv_sec) * 10000000u + static_cast<uint64_t>(now.tv_nsec) / 100;
}

// Returns as the calendar clock enters its next 2-microsecond period, so that
// processes that wait for it meet at the same ticks.
void AwaitNextPeriod() {
    const uint64_t period = Now1601() / 20;
    while (Now1601() / 20 == period) {
    }
}

std::string Hex(const GBuffer& bytes) {
    std::string hex;
    char pair[3];
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        snprintf(pair, sizeof pair, "%02x", bytes[i]);
        hex += pair;
    }
    return hex;
}

uint32_t ClockSequenceOf(const GBuffer& id) { return (static_cast<uint32_t>(id[8] & 0x7F) << 8) | id[9]; }

// The node the generator must take: the machine's first Ethernet address
// with the top bit set; empty when the machine has none.
std::string ExpectedNodeHex() {
    GTable<GBuffer> addresses;
    if (!PWin32GetEthernetAddresses(addresses) || addresses.Count() == 0) return std::string();
    GBuffer node(addresses[0].Data(), 6);
    node.Data()[0] |= 0x80;
    return Hex(node);
}

std::string Python() {
    if (std::filesystem::exists("/usr/bin/python3")) return "/usr/bin/python3";
    return "python3";
}

}  // namespace

TEST(GUUIDGeneratorTest, TimestampBytesAndVersion) {
    // The timestamp counts from 1582: the clock's reading plus 6,653 days.
    struct Case {
        uint64_t timestamp;
        const char* firstEightBytes;
    };
    const Case cases[] = {
        {kGregorianTo1601, "3e42c0006bf31014"},        // the clock reads 0
        {0x0123456789ABCDEFull, "89abcdef45671123"},
        {0xFEDCBA9876543210ull, "76543210ba981edc"},   // the top digit gives way to the version
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstEightBytes);
        gFixedTime = c.timestamp - kGregorianTo1601;
        GUUIDGenerator generator(&FixedClock);
        GBuffer id("earlier content");
        generator.Generate(id);
        ASSERT_EQ(id.Length(), 16);
        const std::string hex = Hex(id);
        EXPECT_EQ(hex.substr(0, 16), c.firstEightBytes);
        EXPECT_GE(id[8], 0x80);
        const std::string node = ExpectedNodeHex();
        if (!node.empty()) {
            EXPECT_EQ(hex.substr(20), node);
        }
        EXPECT_NE(id[10] & 0x80, 0);
    }
}

TEST(GUUIDGeneratorTest, TextFormIsTheBytesInLowercaseHex) {
    gFixedTime = 0x0123456789ABCDEFull - kGregorianTo1601;
    GUUIDGenerator generator(&FixedClock);
    GBuffer text("earlier content that is longer than an identifier");
    generator.GenerateText(text);
    ASSERT_EQ(text.Length(), 32);
    const std::string s = Str(text);
    EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos) << s;
    EXPECT_EQ(s.substr(0, 16), "89abcdef45671123");
    EXPECT_GE(std::stoul(s.substr(16, 2), nullptr, 16), 0x80u);

    // The same tick again: only the clock sequence moves on.
    GBuffer id;
    generator.Generate(id);
    EXPECT_EQ(Hex(id).substr(0, 16), s.substr(0, 16));
    EXPECT_EQ(Hex(id).substr(20), s.substr(20));
    EXPECT_EQ(ClockSequenceOf(id), (std::stoul(s.substr(16, 4), nullptr, 16) + 1) & 0x7FFF);
}

TEST(GUUIDGeneratorTest, ClockSequenceMovesOnForARepeatedOrEarlierTime) {
    gFixedTime = 200000000000000000ull;
    GUUIDGenerator generator(&FixedClock);
    GBuffer first, second, later, afterSetBack, sameAgain;
    generator.Generate(first);
    generator.Generate(second);  // same tick
    gFixedTime += 1;
    generator.Generate(later);
    gFixedTime -= 10;  // the clock was set back
    generator.Generate(afterSetBack);
    generator.Generate(sameAgain);

    EXPECT_EQ(Hex(second).substr(0, 16), Hex(first).substr(0, 16));
    EXPECT_EQ(ClockSequenceOf(second), (ClockSequenceOf(first) + 1) & 0x7FFF);
    EXPECT_EQ(ClockSequenceOf(later), ClockSequenceOf(second));
    EXPECT_EQ(ClockSequenceOf(afterSetBack), (ClockSequenceOf(later) + 1) & 0x7FFF);
    EXPECT_EQ(ClockSequenceOf(sameAgain), (ClockSequenceOf(afterSetBack) + 1) & 0x7FFF);
    const std::set<std::string> distinct = {Hex(first), Hex(second), Hex(later), Hex(afterSetBack), Hex(sameAgain)};
    EXPECT_EQ(distinct.size(), 5u);
}

// The identifiers of the system clock, read back by Python's RFC 4122 parser:
// the timestamp lies between two readings of the clock taken around them.
TEST(GUUIDGeneratorTest, SystemClockIdentifiersReadBackByAnIndependentParser) {
    GUUIDGenerator generator;
    std::vector<std::string> argv = {Python(), "-c",
                                     "import sys, uuid\n"
                                     "for h in sys.argv[1:]:\n"
                                     "    u = uuid.UUID(hex=h)\n"
                                     "    print(u.time, '%012x' % u.node, (u.int >> 76) & 15)\n"};
    const uint64_t before = Now1601() + kGregorianTo1601;
    for (int i = 0; i < 20; ++i) {
        GBuffer text;
        generator.GenerateText(text);
        argv.push_back(Str(text));
    }
    const uint64_t after = Now1601() + kGregorianTo1601;
    int status = -1;
    const std::string out = systest::Tool(argv, &status);
    if (status != 0) GTEST_SKIP() << "python3 is not available";

    std::istringstream lines(out);
    uint64_t time = 0, previous = 0;
    std::string node;
    int version = 0, count = 0;
    const std::string expectedNode = ExpectedNodeHex();
    while (lines >> time >> node >> version) {
        ++count;
        EXPECT_GE(time, before);
        EXPECT_LE(time, after);
        EXPECT_GE(time, previous);
        previous = time;
        EXPECT_EQ(version, 1);
        if (!expectedNode.empty()) {
            EXPECT_EQ(node, expectedNode);
        }
    }
    EXPECT_EQ(count, 20) << out;
}

TEST(GUUIDGeneratorTest, ManyIdentifiersAreDistinct) {
    GUUIDGenerator generator;
    std::set<std::string> seen;
    GBuffer text;
    const int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
        generator.GenerateText(text);
        ASSERT_EQ(text.Length(), 32);
        seen.insert(Str(text));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kCount));
}

// Processes forked from one another inherit the C library's random state:
// generators they make at the same moment must still differ. Each process
// makes one identifier at the start of each short period, so that the
// processes meet at the same times with clock sequences that stay as they
// started.
TEST(GUUIDGeneratorTest, ForkedProcessesMakeDistinctIdentifiers) {
    const int kChildren = 2;
    const int kEach = 2000;  // 64,000 bytes: fits the pipe, so no child waits
    // The children start together when the parent closes this pipe, so that
    // they make their identifiers at the same moments.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<int> readEnds;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            close(start[1]);
            GUUIDGenerator generator;
            char go;
            while (read(start[0], &go, 1) < 0) {
            }
            std::vector<char> all(static_cast<size_t>(kEach) * 32);
            GBuffer text;
            for (int i = 0; i < kEach; ++i) {
                AwaitNextPeriod();
                generator.GenerateText(text);
                memcpy(&all[static_cast<size_t>(i) * 32], text.Data(), 32);
            }
            size_t written = 0;
            while (written < all.size()) {
                const ssize_t n = write(fds[1], all.data() + written, all.size() - written);
                if (n <= 0) _exit(1);
                written += static_cast<size_t>(n);
            }
            _exit(0);
        }
        close(fds[1]);
        readEnds.push_back(fds[0]);
        children.push_back(pid);
    }
    GUUIDGenerator own;
    close(start[0]);
    close(start[1]);
    std::vector<std::string> ownIds;
    GBuffer text;
    for (int i = 0; i < kEach; ++i) {
        AwaitNextPeriod();
        own.GenerateText(text);
        ownIds.push_back(Str(text));
    }
    ASSERT_EQ(children.size(), static_cast<size_t>(kChildren)) << "cannot fork";

    std::set<std::string> seen(ownIds.begin(), ownIds.end());
    for (int c = 0; c < kChildren; ++c) {
        std::string all;
        char buffer[4096];
        ssize_t n;
        while ((n = read(readEnds[c], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<size_t>(n));
        close(readEnds[c]);
        int status = 0;
        waitpid(children[c], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(all.size(), static_cast<size_t>(kEach) * 32);
        for (size_t at = 0; at + 32 <= all.size(); at += 32) seen.insert(all.substr(at, 32));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>((kChildren + 1) * kEach));
}

namespace {

const char kUUIDNamespaceChildVariable[] = "OV_UUID_NAMESPACE_CHILD";

}  // namespace

// The node, on machines whose Ethernet interfaces are known: in a network
// namespace of its own, with one tap interface, or none. Each mode runs in a
// new process, as the adapter list is read once per process.
TEST(GUUIDGeneratorTest, NodeIsTheFirstEthernetAddressOrRandom) {
    for (const char* mode : {"tap", "none"}) {
        SCOPED_TRACE(mode);
        int status = -1;
        const std::string out =
            systest::RunSelfAsChild(kUUIDNamespaceChildVariable, mode, "GUUIDGeneratorNamespaceChild.Run", status);
        if (out.find("NAMESPACE-UNAVAILABLE") != std::string::npos)
            GTEST_SKIP() << "no network namespace or tap interface can be made here";
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("NAMESPACE-CHECKED"), std::string::npos) << out;
    }
}

TEST(GUUIDGeneratorNamespaceChild, Run) {
    const char* mode = getenv(kUUIDNamespaceChildVariable);
    if (!mode) GTEST_SKIP() << "runs as the child of NodeIsTheFirstEthernetAddressOrRandom";
    if (unshare(CLONE_NEWNET) != 0) {
        printf("NAMESPACE-UNAVAILABLE\n");
        return;
    }
    int tap = -1;
    if (strcmp(mode, "tap") == 0) {
        tap = systest::MakeTap("ovuuid0", {0x02, 0x11, 0x22, 0x33, 0x44, 0x55});
        if (tap < 0) {
            printf("NAMESPACE-UNAVAILABLE\n");
            return;
        }
    }
    GUUIDGenerator a, b;
    GBuffer idA, idB;
    a.Generate(idA);
    b.Generate(idB);
    if (tap >= 0) {
        EXPECT_EQ(Hex(idA).substr(20), "821122334455");
        EXPECT_EQ(Hex(idB).substr(20), "821122334455");
        close(tap);
    } else {
        // Six random bytes for each generator, the first with its top bit set.
        EXPECT_NE(idA[10] & 0x80, 0);
        EXPECT_NE(idB[10] & 0x80, 0);
        EXPECT_NE(Hex(idA).substr(20), Hex(idB).substr(20));
    }
    if (!::testing::Test::HasFailure()) printf("NAMESPACE-CHECKED\n");
}
