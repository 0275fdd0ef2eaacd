#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GBaseInitialize.h"
#include "GNNetworkBroadcast.h"
#include "GNNetworkModule.h"
#include "OvTestSupport.h"

namespace {

// Two network namespaces of the test's own, joined by a pair of virtual
// interfaces (10.213.7.1 and 10.213.7.2): the listener runs in the first,
// the other machine sends from the second. Broadcasts stay between the two;
// nothing reaches the machine's own interfaces or any other address.
class TestNamespaces {
public:
    TestNamespaces() {
        const std::string id = std::to_string(getpid());
        fFirst = "ovnetA" + id;
        fSecond = "ovnetB" + id;
        const std::string a = "ovA" + id, b = "ovB" + id;
        if (getuid() != 0 || !ovtest::HaveTool("ip")) return;
        if (Ip({"netns", "add", fFirst}) != 0) return;
        fMadeFirst = true;
        if (Ip({"netns", "add", fSecond}) != 0) return;
        fMadeSecond = true;
        fReady = Ip({"link", "add", a, "netns", fFirst, "type", "veth", "peer", "name", b, "netns", fSecond}) == 0 &&
                 Setup(fFirst, a, "10.213.7.1/24") && Setup(fSecond, b, "10.213.7.2/24");
    }
    ~TestNamespaces() {
        // Deleting a namespace removes its end of the interface pair, and the pair with it.
        if (fMadeFirst) Ip({"netns", "del", fFirst});
        if (fMadeSecond) Ip({"netns", "del", fSecond});
    }
    bool Ready() const { return fReady; }

    // Runs `work` on a thread of its own inside the namespace; threads it
    // starts are inside it too.
    bool RunIn(const std::string& name, const std::function<void()>& work) {
        bool entered = false;
        std::thread thread([&] {
            const int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            entered = setns(fd, CLONE_NEWNET) == 0;
            close(fd);
            if (entered) work();
        });
        thread.join();
        return entered;
    }
    const std::string& First() const { return fFirst; }
    const std::string& Second() const { return fSecond; }

private:
    static int Ip(std::vector<std::string> args) {
        args.insert(args.begin(), "ip");
        return ovtest::RunTool(args);
    }
    // The limited broadcast needs a route; it goes to the pair's interface
    // only.
    static bool Setup(const std::string& ns, const std::string& dev, const std::string& address) {
        return Ip({"-n", ns, "addr", "add", address, "dev", dev}) == 0 &&
               Ip({"-n", ns, "link", "set", "lo", "up"}) == 0 && Ip({"-n", ns, "link", "set", dev, "up"}) == 0 &&
               Ip({"-n", ns, "route", "add", "255.255.255.255/32", "dev", dev}) == 0;
    }

    std::string fFirst, fSecond;
    bool fMadeFirst = false, fMadeSecond = false, fReady = false;
};

// Waits, at most five seconds, until `done` holds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 100; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

int32_t QueuedCount(int32_t id, int32_t subId) {
    int32_t count = 0;
    GNNetworkModule::ReadQueues([&](const GNNetworkQueueSet& set) {
        if (const GNNetworkMessageQueue* queue = set.Find(id, subId)) count = queue->Count();
    });
    return count;
}

}  // namespace

TEST(GNBroadcastListenerThreadTest, ReceivesFromAnotherMachineAndDropsItsOwn) {
    ASSERT_EQ(GNNetworkModule::GetStartCount(), 0);
    TestNamespaces namespaces;
    if (!namespaces.Ready()) GTEST_SKIP() << "network namespaces cannot be made here (needs root and ip)";
    ASSERT_TRUE(GBaseInitialize());
    // Whatever fails, the module is stopped at the end.
    struct StopAtEnd {
        ~StopAtEnd() {
            while (GNNetworkModule::GetStartCount() > 0) GNStopNetwork();
            GBaseTerminate();
        }
    } stopAtEnd;
    ASSERT_TRUE(GNNetworkModule::Subscribe(7));
    ASSERT_TRUE(GNNetworkModule::Subscribe(8));
    const uint16_t port = 48123;

    std::string firewallLine;
    ASSERT_TRUE(namespaces.RunIn(namespaces.First(), [&] {
        testing::internal::CaptureStderr();
        GNStartNetwork(port);
        firewallLine = testing::internal::GetCapturedStderr();
    }));
    EXPECT_NE(firewallLine.find("48123"), std::string::npos) << firewallLine;
    ASSERT_TRUE(GNNetworkModule::HasListenerThread());
    ASSERT_TRUE(WaitFor([] { return GNNetworkModule::ListenerIsListening(); }));

    // Queues outlive the module; count what this test adds.
    const int32_t before7 = QueuedCount(7, 2), before8 = QueuedCount(8, 1);
    // Its own broadcast first, then the other machine's: id 0 (never filed),
    // id 9 (not subscribed) and id 7.
    ASSERT_TRUE(namespaces.RunIn(namespaces.First(), [] { GNSendNetworkMessage(GNetworkMessage("own", 8, 1)); }));
    ASSERT_TRUE(namespaces.RunIn(namespaces.Second(), [] {
        GNSendNetworkMessage(GNetworkMessage("zero", 0, 0));
        GNSendNetworkMessage(GNetworkMessage("other", 9, 1));
        GNSendNetworkMessage(GNetworkMessage("abcde", 7, 2));
    }));
    ASSERT_TRUE(WaitFor([&] { return QueuedCount(7, 2) == before7 + 1; }));
    GNNetworkModule::ReadQueues([&](const GNNetworkQueueSet& set) {
        const GNetworkMessage* message = set.Find(7, 2)->At(before7);
        EXPECT_EQ(std::string(message->BodyBytes(), static_cast<size_t>(message->BodyLength())), "abcde");
        int32_t length = 0;
        EXPECT_STREQ(message->GetSender(length).get(), "10.213.7.2");
    });
    EXPECT_EQ(QueuedCount(8, 1), before8);
    EXPECT_EQ(QueuedCount(0, 0), 0);
    EXPECT_EQ(QueuedCount(9, 1), 0);

    // The stop wakes the listener without a datagram and joins its thread.
    GNStopNetwork();
    EXPECT_FALSE(GNNetworkModule::HasListenerThread());
    EXPECT_EQ(GNNetworkModule::GetPort(), 0);

    // The module's own port 8000 has no firewall step.
    ASSERT_TRUE(namespaces.RunIn(namespaces.First(), [&] {
        testing::internal::CaptureStderr();
        GNStartNetwork(8000);
        firewallLine = testing::internal::GetCapturedStderr();
    }));
    EXPECT_EQ(firewallLine, "");
    EXPECT_TRUE(GNNetworkModule::HasListenerThread());
    EXPECT_TRUE(WaitFor([] { return GNNetworkModule::ListenerIsListening(); }));
    GNStopNetwork();
    EXPECT_FALSE(GNNetworkModule::HasListenerThread());

    // A listener whose port is taken ends at once; the stop still finds and
    // joins its thread.
    ASSERT_TRUE(namespaces.RunIn(namespaces.First(), [&] {
        const int taken = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons(port);
        ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        testing::internal::CaptureStderr();
        GNStartNetwork(port);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(GNNetworkModule::HasListenerThread());
        GNStopNetwork();
        EXPECT_FALSE(GNNetworkModule::HasListenerThread());
        EXPECT_FALSE(GNNetworkModule::ListenerIsListening());
        close(taken);
    }));
}
