#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Listener.h"
#include "OvTestSupport.h"
#include "platform/PlatformRunLoop.h"
#include "Uni16Conversions.h"
#include "ZeroConfig.h"

using namespace KvelNet;
using KvelSys::Core::uni16string;

namespace zeroconftest {

uni16string U(const std::string& text) { return AnsiStringToUni16(text); }

constexpr DNSServiceFlags kAdd = ZeroConfigServiceBrowser::kAdd;
constexpr DNSServiceFlags kMore = ZeroConfigServiceBrowser::kMoreComing;

struct Messages : KvelSys::Listener {
    std::vector<uint32_t> codes;
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        codes.push_back(code);
        return true;
    }
};

// A resolve that tells when it goes.
struct CountedResolve : ZeroConfigResolve {
    CountedResolve(ZeroConfigServiceBrowser* browser, int& gone) : ZeroConfigResolve(browser), fGone(gone) {}
    ~CountedResolve() override { ++fGone; }
    int& fGone;
};

// A browser whose resolves are counted; without the library each one that
// cannot start is deleted at once.
struct Browser : ZeroConfigServiceBrowser {
    int resolves = 0;
    int gone = 0;
    // Counted, and never started: these tests keep off the library.
    ZeroConfigResolve* CreateResolve() override {
        ++resolves;
        return nullptr;
    }
    void Announce(const std::string& name, DNSServiceFlags flags) {
        OnBrowseReply(nullptr, flags, ServiceInfo(U(name), uni16string(), 0, 0, U("_Coriol._tcp."), U("local.")));
    }
    void Resolved(const std::string& name, uint32_t address, int32_t port, const std::string& text = "") {
        OnResolved(U(name), ServiceInfo(U(name), U(text), address, port, U("_Coriol._tcp."), U("local.")));
    }
};

}  // namespace zeroconftest

using namespace zeroconftest;

TEST(ZeroConfig, FullNamesSplitIntoInstanceTypeAndDomain) {
    struct Case {
        const char* full;
        bool splits;
        const char* instance;
        const char* type;
        const char* domain;
    };
    const Case cases[] = {
        {"My\\032Server._Coriol._tcp.local.", true, "My Server", "_Coriol._tcp.", "local."},
        {"srv._x._tcp.example.com.", true, "srv._x", "_tcp.example.", "com."},
        {"a\\.b._x._tcp.local.", true, "a.b", "_x._tcp.", "local."},
        {"nodots", false, "", "", ""},
        {"only._tcp.local", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        std::string instance, type, domain;
        ASSERT_EQ(SplitFullServiceName(c.full, instance, type, domain), c.splits);
        if (!c.splits) continue;
        EXPECT_EQ(instance, c.instance);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(domain, c.domain);
    }
    const unsigned char one[] = {0};
    const unsigned char hello[] = {5, 'h', 'e', 'l', 'l', 'o'};
    EXPECT_TRUE(TextOfRecord(one, 1).empty());
    EXPECT_TRUE(TextOfRecord(nullptr, 4).empty());
    EXPECT_EQ(TextOfRecord(hello, sizeof hello), U("hello"));
}

TEST(ZeroConfig, ServiceInfoAddressesAndEquality) {
    ServiceInfo info(U("a"), U(""), 0xC0A80105u, 80, U("_x._tcp."), U("local."));
    info.MergeAddresses({0x0A000002u});
    EXPECT_EQ(info.GetAddressText(0), "10.0.0.2");
    EXPECT_EQ(info.GetAddressText(1), "192.168.1.5");
    EXPECT_EQ(info.GetAddressText(2), "");
    EXPECT_EQ(info.GetAddressText16(1), U("192.168.1.5"));
    EXPECT_FALSE(info.IsUnresolved());
    ServiceInfo other = info;
    EXPECT_EQ(other, info);
    other.RemoveAddresses({0x0A000002u});
    EXPECT_NE(other, info);
    EXPECT_TRUE(ServiceInfo(U("a"), U(""), 0, 0, U(""), U("")).IsUnresolved());
    // The absence of a server is named by its localised text.
    const ServiceInfo none;
    EXPECT_TRUE(none.IsUnresolved());
    EXPECT_FALSE(none.GetName().empty());
    EXPECT_EQ(none.GetName(), none.GetType());
}

TEST(ZeroConfig, AddsAreResolvedAfterTheLastOfABurst) {
    Browser browser;
    Messages messages;
    browser.AddListener(&messages);
    browser.Announce("one", kAdd | kMore);
    browser.Announce("two", kAdd | kMore);
    EXPECT_EQ(browser.resolves, 0);
    browser.Announce("three", kAdd);
    EXPECT_EQ(browser.GetServices().size(), 3u);
    EXPECT_EQ(browser.resolves, 3);
    browser.Resolved("one", 0x0A000001u, 5000, "first");
    browser.Resolved("two", 0x0A000002u, 5001);
    EXPECT_TRUE(messages.codes.empty());
    browser.Resolved("three", 0x0A000003u, 5002);
    EXPECT_EQ(messages.codes, std::vector<uint32_t>{ZeroConfigServiceBrowser::kAllResolved});
    const ServiceInfo& one = browser.GetServices().at(U("one"));
    EXPECT_EQ(one.GetPort(), 5000);
    EXPECT_EQ(one.GetText(), U("first"));
    EXPECT_EQ(one.GetDomain(), U("local."));

    // An add of a known name changes nothing and resolves nothing.
    browser.Announce("one", kAdd);
    EXPECT_EQ(browser.GetServices().at(U("one")), one);
    EXPECT_EQ(browser.resolves, 3);
    // A reply for a name without an entry leaves the table as it is.
    browser.Resolved("unknown", 0x0A000009u, 1);
    EXPECT_EQ(browser.GetServices().size(), 3u);
    EXPECT_EQ(messages.codes.size(), 1u);

    std::vector<ServiceInfo> known = {one}, fresh, removed;
    browser.CollectNew(known, fresh);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0].GetName(), U("three"));  // name order
    EXPECT_EQ(fresh[1].GetName(), U("two"));
    // A change of port makes an entry new again.
    known = {ServiceInfo(U("one"), U("first"), 0x0A000001u, 5999, U("_Coriol._tcp."), U("local."))};
    fresh.clear();
    browser.CollectNew(known, fresh);
    EXPECT_EQ(fresh.size(), 3u);

    // Removes: 'ZCrs' once no more replies are coming.
    browser.Announce("two", kMore);
    EXPECT_EQ(messages.codes.size(), 1u);
    browser.Announce("gone-already", 0);
    EXPECT_EQ(messages.codes.back(), ZeroConfigServiceBrowser::kRemoved);
    EXPECT_EQ(browser.GetServices().count(U("two")), 0u);
    EXPECT_EQ(browser.GetServices().size(), 2u);
    known = {one, ServiceInfo(U("two"), U(""), 0, 0, U(""), U(""))};
    browser.CollectRemoved(known, removed);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].GetName(), U("two"));
    browser.Stop();
    EXPECT_TRUE(browser.GetServices().empty());
}

TEST(ZeroConfig, ABrowserGoneCancelsItsOutstandingResolves) {
    int gone = 0;
    {
        Browser browser;
        new CountedResolve(&browser, gone);
        new CountedResolve(&browser, gone);
        EXPECT_EQ(gone, 0);
    }
    EXPECT_EQ(gone, 2);
}

TEST(ZeroConfig, SelectLoopKeepsOnePairPerSocketAndWaitsForReadableOnes) {
    int pipe1[2], pipe2[2];
    ASSERT_EQ(pipe(pipe1), 0);
    ASSERT_EQ(pipe(pipe2), 0);
    auto* first = reinterpret_cast<DNSServiceRef>(uintptr_t{0x10});
    auto* second = reinterpret_cast<DNSServiceRef>(uintptr_t{0x20});
    {
        SelectLoop loop;
        loop.Add(first, pipe1[0]);
        loop.Add(second, pipe1[0]);
        loop.Add(second, pipe2[0]);
        EXPECT_EQ(loop.GetEntryCount(), 2u);
        EXPECT_EQ(loop.GetReferenceOf(pipe1[0]), first);
        // Nothing readable: no reply is asked for (the fake references
        // would fail if they were).
        EXPECT_NO_THROW(loop.OnTimer());
        EXPECT_FALSE(loop.IsRunning());
    }
    SelectLoop empty;
    EXPECT_NO_THROW(empty.OnTimer());
    for (int fd : {pipe1[0], pipe1[1], pipe2[0], pipe2[1]}) close(fd);
}

namespace zeroconftest {

std::string SelfPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Runs one test of this program again in a child with the given settings
// added to its environment; the child's exit status.
int RunInChild(const std::string& test, const std::vector<std::string>& settings, std::string& output) {
    std::vector<std::string> command = {"env", "-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX"};
    command.insert(command.end(), settings.begin(), settings.end());
    command.push_back(SelfPath());
    command.push_back("--gtest_filter=" + test);
    return ovtest::RunToolCapture(command, output);
}

// The leak check spared, for a child that loads the system's discovery and
// bus libraries for real: they keep allocations of their own until exit.
std::string WithoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options != nullptr && *options != 0 ? std::string(options) + ":" : "") +
           "detect_leaks=0";
}

}  // namespace zeroconftest

TEST(ZeroConfig, WithoutTheLibraryBrowsingFails) {
    if (DNSServiceLibrary::IsLoaded()) {
        ASSERT_EQ(std::getenv("OV_DNSSD_HIDDEN"), nullptr) << "a file that is no library was loaded";
        // A child of this program finds, first on its library path, a file
        // of the library's name that is no library.
        ovtest::ScratchDir dir;
        std::ofstream(dir.File(DNSServiceLibrary::kLibraryName)).put('x');
        const char* path = std::getenv("LD_LIBRARY_PATH");
        std::string output;
        EXPECT_EQ(RunInChild("ZeroConfig.WithoutTheLibraryBrowsingFails",
                             {"OV_DNSSD_HIDDEN=1",
                              "LD_LIBRARY_PATH=" + dir.Path() + (path != nullptr && *path != 0 ? ":" + std::string(path) : "")},
                             output),
                  0)
            << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    {
        DNSServiceLibrary::Holder holder;
        DNSServiceLibrary::Holder second;
        EXPECT_FALSE(DNSServiceLibrary::IsLoaded());
    }
    EXPECT_FALSE(DNSServiceLibrary::IsLoaded());
    Browser browser;
    EXPECT_EQ(browser.Browse(U("_Coriol._tcp."), U("")), -1);
    EXPECT_FALSE(browser.IsBrowsing());
    ZeroConfigResolve resolve(&browser);
    EXPECT_EQ(resolve.Resolve(U("_Coriol._tcp."), U("x"), U("local.")), -1);
}

// The library is there but no daemon answers it: nothing starts.
TEST(ZeroConfig, WithoutTheDaemonBrowsingFails) {
    if (!DNSServiceLibrary::IsLoaded()) GTEST_SKIP() << DNSServiceLibrary::kLibraryName << " is not installed";
    if (std::getenv("OV_DNSSD_NO_DAEMON") == nullptr) {
        ovtest::ScratchDir dir;
        std::string output;
        EXPECT_EQ(RunInChild("ZeroConfig.WithoutTheDaemonBrowsingFails",
                             {"OV_DNSSD_NO_DAEMON=1", "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + dir.File("no-bus"),
                              WithoutLeakCheck()},
                             output),
                  0)
            << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    Browser browser;
    EXPECT_EQ(browser.Browse(U("_Coriol._tcp."), U("")), -1);
    EXPECT_FALSE(browser.IsBrowsing());
    ZeroConfigResolve resolve(&browser);
    EXPECT_EQ(resolve.Resolve(U("_Coriol._tcp."), U("x"), U("local.")), -1);
}

namespace zeroconftest {

// Runs this thread's loop until the condition holds, a minute at most.
bool PumpUntil(const std::function<bool()>& done) {
    for (int rounds = 0; rounds < 300 && !done(); ++rounds)
        ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(200));
    return done();
}

bool Resolved(const ZeroConfigServiceBrowser& browser, size_t count) {
    if (browser.GetServices().size() != count) return false;
    for (const auto& entry : browser.GetServices())
        if (entry.second.IsUnresolved()) return false;
    return true;
}

// Inside the private network: browse, resolve, and see a service withdrawn.
// Real resolves, each counted as it is made and as it deletes itself (from
// within the tick of its own loop, which goes with it).
struct CountingBrowser : ZeroConfigServiceBrowser {
    int made = 0;
    int gone = 0;
    ZeroConfigResolve* CreateResolve() override {
        ++made;
        return new CountedResolve(this, gone);
    }
};

void BrowseThePrivateNetwork(const std::string& dir) {
    CountingBrowser browser;
    Messages messages;
    browser.AddListener(&messages);
    ASSERT_EQ(browser.Browse(U("_Coriol._tcp."), U("")), 0);
    ASSERT_TRUE(browser.IsBrowsing());
    auto heard = [&](uint32_t code) {
        return std::find(messages.codes.begin(), messages.codes.end(), code) != messages.codes.end();
    };
    ASSERT_TRUE(PumpUntil([&] { return Resolved(browser, 2) && heard(ZeroConfigServiceBrowser::kAllResolved); }))
        << browser.GetServices().size() << " services";
    const ServiceInfo& first = browser.GetServices().at(U("My Server"));
    EXPECT_EQ(first.GetPort(), 5000);
    EXPECT_EQ(first.GetText(), U("text=hello"));
    EXPECT_EQ(first.GetAddressText(0), "169.254.77.1");
    EXPECT_EQ(first.GetType(), U("_Coriol._tcp."));
    EXPECT_EQ(first.GetDomain(), U("local."));
    const ServiceInfo& second = browser.GetServices().at(U("Second"));
    EXPECT_EQ(second.GetPort(), 5001);
    EXPECT_EQ(second.GetText(), U("role=backup"));

    const int publisher = std::atoi(ovtest::ReadFileBytes(dir + "/publish-Second.pid").c_str());
    ASSERT_GT(publisher, 0);
    ASSERT_EQ(kill(publisher, SIGTERM), 0);
    ASSERT_TRUE(PumpUntil([&] { return heard(ZeroConfigServiceBrowser::kRemoved); }));
    EXPECT_EQ(browser.GetServices().count(U("Second")), 0u);
    EXPECT_EQ(browser.GetServices().count(U("My Server")), 1u);
    EXPECT_GE(browser.made, 2);
    EXPECT_TRUE(PumpUntil([&] { return browser.gone == browser.made; })) << browser.gone << " of " << browser.made;
    if (!::testing::Test::HasFailure()) std::ofstream(dir + "/child-result") << "ok";
}

}  // namespace zeroconftest

// A real avahi-daemon on a private bus in a network namespace of its own;
// the browsing runs in a child of this program whose /etc/hosts (in a mount
// namespace of its own) names the daemon's host, as mDNS name service would.
TEST(ZeroConfigAvahi, ServicesOfAPrivateDaemonAreResolvedAndWithdrawn) {
    if (const char* child = std::getenv("OV_AVAHI_TEST_DIR")) {
        BrowseThePrivateNetwork(child);
        return;
    }
    if (!DNSServiceLibrary::IsLoaded()) GTEST_SKIP() << DNSServiceLibrary::kLibraryName << " is not installed";
    const std::string script = ovtest::SourceFile("tests/support/ov-avahi-namespace.sh");
    ovtest::ScratchDir dir;
    struct Stop {
        std::string script, dir;
        ~Stop() { ovtest::RunTool({"bash", script, "stop", dir}); }
    } stop{script, dir.Path()};
    std::string started;
    ovtest::RunToolCapture({"bash", script, "start", dir.Path()}, started);
    if (started.rfind("skip", 0) == 0) GTEST_SKIP() << started;
    ASSERT_EQ(started, "ok\n");
    ASSERT_EQ(ovtest::RunTool({"bash", script, "publish", dir.Path(), "My Server", "5000", "text=hello"}), 0);
    ASSERT_EQ(ovtest::RunTool({"bash", script, "publish", dir.Path(), "Second", "5001", "role=backup"}), 0);
    std::ofstream(dir.File("hosts")) << "127.0.0.1 localhost\n169.254.77.1 ovtest.local ovtest.local.\n";
    std::string output;
    const int status = ovtest::RunToolCapture(
        {"unshare", "--mount", "sh", "-c",
         "mount --bind \"$1/hosts\" /etc/hosts || exit 3; unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX; "
         "export DBUS_SYSTEM_BUS_ADDRESS=\"unix:path=$1/bus\" OV_AVAHI_TEST_DIR=\"$1\"; "
         "export \"$3\"; "
         "exec \"$2\" --gtest_filter=ZeroConfigAvahi.ServicesOfAPrivateDaemonAreResolvedAndWithdrawn 2>&1",
         "sh", dir.Path(), SelfPath(), WithoutLeakCheck()},
        output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("child-result")), "ok") << output;
}
