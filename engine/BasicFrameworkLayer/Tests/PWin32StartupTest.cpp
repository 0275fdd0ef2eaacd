#include "PWin32Startup.h"

#include <gtest/gtest.h>

#include "GBuffer.h"
#include "GClipboard.h"
#include "GPathName.h"
#include "GPlatformEncodingFactory.h"
#include "GProcessInfo.h"
#include "GString.h"
#include "GSystemInfo.h"
#include "PWin32Clipboard.h"
#include "PWin32SystemInfo.h"
#include "PWinProcessInfo.h"

namespace {

int gDeleted = 0;

// A process-information object that counts its deletions.
class CountedProcessInfo : public PWinProcessInfo {
public:
    ~CountedProcessInfo() override { ++gDeleted; }
};

class CountedSystemInfo : public PWin32SystemInfo {
public:
    ~CountedSystemInfo() override { ++gDeleted; }
};

// Brings the counted start-up back to 0 whatever a test left.
void ShutDownCompletely() {
    for (int i = 0; i < 100 && GProcessInfo::Instance(); ++i) PWin32Shutdown();
    GProcessInfo::SetInstance(nullptr);
}

}  // namespace

TEST(PWin32StartupTest, FirstStartupMakesTheSingletonsAndLastShutdownDeletesThem) {
    ShutDownCompletely();
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);
    GBufferSetLineEnds(true, true);

    ASSERT_TRUE(PWin32Startup());
    GProcessInfo* process = GProcessInfo::Instance();
    GSystemInfo* system = GSystemInfo::Instance();
    GClipboard* clipboard = GClipboard::Instance();
    GPlatformEncodingFactory* factory = GPlatformEncodingFactory::Instance();
    EXPECT_NE(dynamic_cast<PWinProcessInfo*>(process), nullptr);
    EXPECT_NE(dynamic_cast<PWin32SystemInfo*>(system), nullptr);
    EXPECT_NE(dynamic_cast<PWin32Clipboard*>(clipboard), nullptr);
    EXPECT_NE(factory, nullptr);
    EXPECT_FALSE(GBufferWritesCR());
    EXPECT_TRUE(GBufferWritesLF());
    EXPECT_EQ(process->GetCurrentProcessId(), static_cast<uint32_t>(getpid()));

    // Later calls only count.
    ASSERT_TRUE(PWin32Startup());
    EXPECT_EQ(GProcessInfo::Instance(), process);
    EXPECT_EQ(GSystemInfo::Instance(), system);
    EXPECT_EQ(GClipboard::Instance(), clipboard);
    PWin32Shutdown();
    EXPECT_EQ(GProcessInfo::Instance(), process);
    EXPECT_EQ(GClipboard::Instance(), clipboard);

    PWin32Shutdown();
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);
    EXPECT_EQ(GSystemInfo::Instance(), nullptr);
    EXPECT_EQ(GClipboard::Instance(), nullptr);
}

TEST(PWin32StartupTest, ExtraShutdownsDeleteNothingTwiceAndLeaveTheCountAtZero) {
    ShutDownCompletely();
    gDeleted = 0;
    ASSERT_TRUE(PWin32Startup());
    // Installing replaces and deletes what was there.
    GProcessInfo::SetInstance(new CountedProcessInfo());
    GSystemInfo::SetInstance(new CountedSystemInfo());
    EXPECT_EQ(gDeleted, 0);
    GProcessInfo::SetInstance(new CountedProcessInfo());
    EXPECT_EQ(gDeleted, 1);

    PWin32Shutdown();
    EXPECT_EQ(gDeleted, 3);
    PWin32Shutdown();
    PWin32Shutdown();
    EXPECT_EQ(gDeleted, 3);
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);

    // The count stayed at 0: the next start-up is a first one again.
    ASSERT_TRUE(PWin32Startup());
    EXPECT_NE(GProcessInfo::Instance(), nullptr);
    PWin32Shutdown();
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);
}

TEST(PWin32StartupTest, SettingAnInstanceToItselfKeepsIt) {
    GProcessInfo::SetInstance(nullptr);
    gDeleted = 0;
    CountedProcessInfo* info = new CountedProcessInfo();
    GProcessInfo::SetInstance(info);
    GProcessInfo::SetInstance(info);
    EXPECT_EQ(gDeleted, 0);
    EXPECT_EQ(GProcessInfo::Instance(), info);
    GProcessInfo::SetInstance(nullptr);
    EXPECT_EQ(gDeleted, 1);
}
