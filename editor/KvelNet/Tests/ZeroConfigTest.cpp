#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "Listener.h"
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
    std::vector<uni16string> resolving;
    int gone = 0;
    ZeroConfigResolve* CreateResolve() override {
        return new CountedResolve(this, gone);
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
    EXPECT_EQ(browser.gone, 0);
    browser.Announce("three", kAdd);
    EXPECT_EQ(browser.GetServices().size(), 3u);
    // Three resolves were made (each one, unable to start here, went at once).
    EXPECT_EQ(browser.gone, 3);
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
    EXPECT_EQ(browser.gone, 3);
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

TEST(ZeroConfig, WithoutTheLibraryBrowsingFails) {
    {
        DNSServiceLibrary::Holder holder;
        DNSServiceLibrary::Holder second;
    }
    if (DNSServiceLibrary::IsLoaded()) GTEST_SKIP() << DNSServiceLibrary::kLibraryName << " is installed here";
    Browser browser;
    EXPECT_EQ(browser.Browse(U("_Coriol._tcp."), U("")), -1);
    EXPECT_FALSE(browser.IsBrowsing());
    ZeroConfigResolve resolve(&browser);
    EXPECT_EQ(resolve.Resolve(U("_Coriol._tcp."), U("x"), U("local.")), -1);
}
