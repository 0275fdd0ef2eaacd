/*
 * Takes the network module through its life cycle: counted starts and stops, the factory that
 * exists between them, the services it makes, the network folder, and the filing of messages into
 * queues. The module's state is static and so shared by the tests. The fixture therefore insists
 * on a start count of zero before a test and brings it back to zero afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GBaseInitialize.h"
#include "GNException.h"
#include "GNFactory.h"
#include "GNIPWorksFTPConnectionImp.h"
#include "GNIPWorksHTTPImp.h"
#include "GNIPWorksSendEmailImp.h"
#include "PNWin32NetworkConfigImp.h"
#include "GNNetworkMessages.h"
#include "GNNetworkModule.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

// Holds the framework for the test, so that texts registered by the
// module's start outlive its stop.
class GNNetworkModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GBaseInitialize());
        ASSERT_EQ(GNNetworkModule::GetStartCount(), 0);
    }
    // Stops until the count is zero, because a failed ASSERT can leave a test between its starts
    // and its stops. The framework goes last, as it was there before the first start.
    void TearDown() override {
        while (GNNetworkModule::GetStartCount() > 0) GNStopNetwork();
        GBaseTerminate();
    }
};

// Turns the outcome of GNCheckNetworkStarted into a number to compare: the id of the GNException
// it throws, or 0 when it returns normally.
int32_t CheckCode() {
    try {
        GNCheckNetworkStarted();
    } catch (const GNException& e) {
        return e.GetID();
    }
    return 0;
}

}  // namespace

// The factory and the services last until the stop that matches the first start: two starts and
// one stop leave a count of 1 with both still there, and only the second stop removes them.
TEST_F(GNNetworkModuleTest, StartsAndStopsCounted) {
    EXPECT_EQ(CheckCode(), 10111147);
    EXPECT_EQ(GNNetworkModule::GetFactory(), nullptr);
    EXPECT_TRUE(GNStartNetwork(0));
    EXPECT_TRUE(GNStartNetwork(0));
    EXPECT_EQ(GNNetworkModule::GetStartCount(), 2);
    GNStopNetwork();
    EXPECT_EQ(GNNetworkModule::GetStartCount(), 1);
    EXPECT_TRUE(GNNetworkModule::ServicesAvailable());
    EXPECT_EQ(CheckCode(), 0);
    EXPECT_NE(GNNetworkModule::GetFactory(), nullptr);
    GNStopNetwork();
    EXPECT_EQ(GNNetworkModule::GetStartCount(), 0);
    EXPECT_FALSE(GNNetworkModule::ServicesAvailable());
    EXPECT_EQ(GNNetworkModule::GetFactory(), nullptr);
    EXPECT_EQ(CheckCode(), 10111147);
    EXPECT_EQ(GStringTable::GetString(10111147).ToStdString(GUTF8Encoding::Instance()), "Failed to load IPWorks.dll");
    // A stop without a start changes nothing: the count stays at 0 and does not become -1.
    GNStopNetwork();
    EXPECT_EQ(GNNetworkModule::GetStartCount(), 0);
    EXPECT_FALSE(GNNetworkModule::ServicesAvailable());
}

TEST_F(GNNetworkModuleTest, PortZeroStartsNoListener) {
    ASSERT_TRUE(GNStartNetwork(0));
    EXPECT_EQ(GNNetworkModule::GetPort(), 0);
    EXPECT_FALSE(GNNetworkModule::HasListenerThread());
    // The text is there although this test registers none itself; the start did it.
    EXPECT_EQ(GStringTable::GetString(10111000).ToStdString(GUTF8Encoding::Instance()), "General network error");
    GNStopNetwork();
    EXPECT_EQ(GNNetworkModule::GetPort(), 0);
}

TEST_F(GNNetworkModuleTest, TheFactoryMakesTheFourServices) {
    ASSERT_TRUE(GNStartNetwork(0));
    GNFactory* factory = GNNetworkModule::GetFactory();
    ASSERT_NE(factory, nullptr);
    // The caller owns what the factory returns. As locals the services are deleted before TearDown
    // stops the module.
    const std::unique_ptr<GNFtpConnectionImp> ftp(factory->CreateFtpConnection());
    EXPECT_NE(dynamic_cast<GNIPWorksFTPConnectionImp*>(ftp.get()), nullptr);
    const std::unique_ptr<GNSendEmailImp> mail(factory->CreateSendEmail());
    EXPECT_NE(dynamic_cast<GNIPWorksSendEmailImp*>(mail.get()), nullptr);
    const std::unique_ptr<GNHTTPImp> http(factory->CreateHTTP());
    EXPECT_NE(dynamic_cast<GNIPWorksHTTPImp*>(http.get()), nullptr);
    const std::unique_ptr<GNNetworkConfigurationImp> config(factory->CreateNetworkConfiguration());
    EXPECT_NE(dynamic_cast<PNWin32NetworkConfigImp*>(config.get()), nullptr);
}

TEST_F(GNNetworkModuleTest, ServicesAreMadeOnlyWhileTheModuleRuns) {
    const auto code = [](auto create) -> int32_t {
        try {
            create();
        } catch (const GNException& e) {
            return e.GetID();
        }
        return 0;
    };
    // The constructors are called directly because there is no factory to ask while the module is
    // stopped; a result of 0 would mean that the object was made.
    EXPECT_EQ(code([] { GNIPWorksFTPConnectionImp ftp; }), 10111147);
    EXPECT_EQ(code([] { GNIPWorksSendEmailImp mail; }), 10111147);
    EXPECT_EQ(code([] { GNIPWorksHTTPImp http; }), 10111147);
}

TEST_F(GNNetworkModuleTest, KeepsTheNetworkFolder) {
    GPathName folder("/tmp/network");
    GNSetNetworkFolder(folder);
    // Changing the caller's variable afterwards shows that the module holds its own copy.
    folder = GPathName("/elsewhere");
    EXPECT_TRUE(GNNetworkModule::GetNetworkFolder() == GPathName("/tmp/network"));
}

TEST_F(GNNetworkModuleTest, FilesOnlySubscribedIdsAndNeverIdZero) {
    // The queues are static too and may already hold messages for this pair, so the final count is
    // compared with this one plus 1.
    int32_t before = 0;
    GNNetworkModule::ReadQueues([&](const GNNetworkQueueSet& set) {
        if (const GNNetworkMessageQueue* queue = set.Find(4242, 1)) before = queue->Count();
    });
    if (!GNNetworkModule::IsSubscribed(4242)) {
        EXPECT_FALSE(GNNetworkModule::FileMessage(GNetworkMessage("m", 4242, 1)));
    }
    ASSERT_TRUE(GNNetworkModule::Subscribe(4242));
    EXPECT_TRUE(GNNetworkModule::IsSubscribed(4242));
    EXPECT_TRUE(GNNetworkModule::FileMessage(GNetworkMessage("m", 4242, 1)));
    // Subscribing to id 0 succeeds, yet filing under it is refused and makes no queue.
    ASSERT_TRUE(GNNetworkModule::Subscribe(0));
    EXPECT_FALSE(GNNetworkModule::FileMessage(GNetworkMessage("m", 0, 1)));
    int32_t filed = 0;
    GNNetworkModule::ReadQueues([&](const GNNetworkQueueSet& set) {
        if (const GNNetworkMessageQueue* queue = set.Find(4242, 1)) filed = queue->Count();
        EXPECT_EQ(set.Find(0, 1), nullptr);
    });
    EXPECT_EQ(filed, before + 1);
}
