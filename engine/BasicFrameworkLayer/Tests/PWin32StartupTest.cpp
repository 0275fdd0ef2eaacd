/*
 * Tests the counted pair PWin32Startup and PWin32Shutdown, which installs and removes process-wide
 * singletons: process info, system info, clipboard, encoding factory and file type object. The
 * setters take ownership, so installing a new object deletes the one before it. The counted
 * subclasses write to gDeleted as they are destroyed, which lets a test see what was deleted and
 * in which order. As the count, the singletons and the line ends outlive a single test, the
 * fixture shuts everything down both before and after it.
 */
#include "PWin32Startup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "GBuffer.h"
#include "GClipboard.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GPlatformEncodingFactory.h"
#include "GProcessInfo.h"
#include "GString.h"
#include "GSystemInfo.h"
#include "GUnicodeEncoding.h"
#include "PWin32Clipboard.h"
#include "PWin32SystemInfo.h"
#include "PWinFileTypeImp.h"
#include "PWinPlatformEncodingFactory.h"
#include "PWinProcessInfo.h"
#include "StringTestSupport.h"

namespace {

using strtest::UnitsOf;

// The names of the objects deleted, in order.
std::vector<std::string> gDeleted;

// Behaves as its base class and adds only the record of its deletion. The singletons are deleted
// through base pointers, so this relies on the virtual destructor that "override" demands. The
// four classes below work the same way.
class CountedProcessInfo : public PWinProcessInfo {
public:
    ~CountedProcessInfo() override { gDeleted.push_back("process"); }
};

class CountedSystemInfo : public PWin32SystemInfo {
public:
    ~CountedSystemInfo() override { gDeleted.push_back("system"); }
};

class CountedClipboard : public PWin32Clipboard {
public:
    ~CountedClipboard() override { gDeleted.push_back("clipboard"); }
};

class CountedEncodingFactory : public PWinPlatformEncodingFactory {
public:
    ~CountedEncodingFactory() override { gDeleted.push_back("encodings"); }
};

class CountedFileTypeImp : public PWinFileTypeImp {
public:
    ~CountedFileTypeImp() override { gDeleted.push_back("file types"); }
};

// Brings the counted start-up back to 0 whatever a test left, and the line
// ends back to what they were.
class PWin32StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShutDownCompletely();
        // Cleared after the shut-down, not before: the shut-down may itself delete counted objects
        // and add their names.
        gDeleted.clear();
    }
    void TearDown() override {
        ShutDownCompletely();
        GBufferSetLineEnds(fCR, fLF);
    }
    static void ShutDownCompletely() {
        // A set process info is taken as the sign that the count is still above 0, since the last
        // shut-down clears it. The bound of 100 ends the loop even if an instance stays set, and
        // setting null then removes that one.
        for (int i = 0; i < 100 && GProcessInfo::Instance(); ++i) PWin32Shutdown();
        GProcessInfo::SetInstance(nullptr);
    }

private:
    // These initializers run when the fixture is constructed, before SetUp and the test body, so
    // they hold the settings from before the test changed them.
    bool fCR = GBufferWritesCR();
    bool fLF = GBufferWritesLF();
};

}  // namespace

TEST_F(PWin32StartupTest, FirstStartupMakesTheSingletonsAndLastShutdownDeletesThem) {
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);
    // Both line ends are off here, so finding LF on after the start-up shows that the start-up set
    // it.
    GBufferSetLineEnds(false, false);
    // What was installed before is replaced and deleted.
    GFileSystem::SetFileTypeImp(new CountedFileTypeImp());
    GPlatformEncodingFactory::SetInstance(new CountedEncodingFactory());
    GClipboard::SetInstance(new CountedClipboard());

    ASSERT_TRUE(PWin32Startup());
    // The order is the start-up's own: the test installed file types first, yet encodings go
    // first. No counted process or system info was installed, so neither name appears.
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"encodings", "file types", "clipboard"}));
    GProcessInfo* process = GProcessInfo::Instance();
    GSystemInfo* system = GSystemInfo::Instance();
    GClipboard* clipboard = GClipboard::Instance();
    GPlatformEncodingFactory* factory = GPlatformEncodingFactory::Instance();
    GFileTypeImp* fileTypes = GFileSystem::GetFileTypeImp();
    EXPECT_NE(dynamic_cast<PWinProcessInfo*>(process), nullptr);
    EXPECT_NE(dynamic_cast<PWin32SystemInfo*>(system), nullptr);
    EXPECT_NE(dynamic_cast<PWin32Clipboard*>(clipboard), nullptr);
    EXPECT_NE(dynamic_cast<PWinPlatformEncodingFactory*>(factory), nullptr);
    EXPECT_NE(dynamic_cast<PWinFileTypeImp*>(fileTypes), nullptr);
    // CountedFileTypeImp derives from PWinFileTypeImp, so the cast above would accept the old
    // object too; this check rules that out.
    EXPECT_EQ(dynamic_cast<CountedFileTypeImp*>(fileTypes), nullptr);
    EXPECT_FALSE(GBufferWritesCR());
    EXPECT_TRUE(GBufferWritesLF());
    EXPECT_EQ(process->GetCurrentProcessId(), static_cast<uint32_t>(getpid()));

    // Later calls only count.
    ASSERT_TRUE(PWin32Startup());
    EXPECT_EQ(GProcessInfo::Instance(), process);
    EXPECT_EQ(GSystemInfo::Instance(), system);
    EXPECT_EQ(GClipboard::Instance(), clipboard);
    EXPECT_EQ(GPlatformEncodingFactory::Instance(), factory);
    EXPECT_EQ(GFileSystem::GetFileTypeImp(), fileTypes);
    // Two start-ups need two shut-downs. This one takes the count from 2 to 1 and must leave the
    // objects in place; the next takes it to 0 and clears them.
    PWin32Shutdown();
    EXPECT_EQ(GProcessInfo::Instance(), process);
    EXPECT_EQ(GClipboard::Instance(), clipboard);

    PWin32Shutdown();
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);
    EXPECT_EQ(GSystemInfo::Instance(), nullptr);
    EXPECT_EQ(GClipboard::Instance(), nullptr);
}

// Text goes on the started platform's clipboard with this platform's line
// ends, whatever line ends it came with.
TEST_F(PWin32StartupTest, StartedClipboardWritesThePlatformsLineEnds) {
    ASSERT_TRUE(PWin32Startup());
    GClipboard* clipboard = GClipboard::Instance();
    ASSERT_NE(clipboard, nullptr);
    clipboard->SetText(GString("one\r\ntwo\r"));
    GString back;
    ASSERT_TRUE(clipboard->GetText(back));
    EXPECT_EQ(UnitsOf(back), u"one\ntwo\n");
    // A CR LF pair is one line end, not two: the 9 characters put in become 3 + 1 + 3 + 1 = 8.
    EXPECT_EQ(clipboard->GetTextLength(), 8);
    PWin32Shutdown();
}

TEST_F(PWin32StartupTest, LastShutdownDeletesInItsOrder) {
    ASSERT_TRUE(PWin32Startup());
    // The counted objects replace the plain ones from the start-up. Those leave no record when
    // deleted, so gDeleted stays empty until the shut-down, whose expected order is the reverse of
    // the installations here.
    GFileSystem::SetFileTypeImp(new CountedFileTypeImp());
    GPlatformEncodingFactory::SetInstance(new CountedEncodingFactory());
    GProcessInfo::SetInstance(new CountedProcessInfo());
    GClipboard::SetInstance(new CountedClipboard());
    GSystemInfo::SetInstance(new CountedSystemInfo());
    EXPECT_TRUE(gDeleted.empty());
    PWin32Shutdown();
    EXPECT_EQ(gDeleted,
              (std::vector<std::string>{"system", "clipboard", "process", "encodings", "file types"}));
}

TEST_F(PWin32StartupTest, ExtraShutdownsDeleteNothingTwiceAndLeaveTheCountAtZero) {
    ASSERT_TRUE(PWin32Startup());
    GProcessInfo::SetInstance(new CountedProcessInfo());
    GSystemInfo::SetInstance(new CountedSystemInfo());
    EXPECT_TRUE(gDeleted.empty());
    // Installing replaces and deletes what was there.
    GProcessInfo::SetInstance(new CountedProcessInfo());
    EXPECT_EQ(gDeleted.size(), 1u);

    PWin32Shutdown();
    // One name from the replacement above, plus the second process info and the system info
    // deleted by this shut-down: 1 + 2 = 3.
    EXPECT_EQ(gDeleted.size(), 3u);
    PWin32Shutdown();
    PWin32Shutdown();
    EXPECT_EQ(gDeleted.size(), 3u);
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);

    // The count stayed at 0: the next start-up is a first one again, and
    // one shut-down ends it.
    ASSERT_TRUE(PWin32Startup());
    EXPECT_NE(GProcessInfo::Instance(), nullptr);
    PWin32Shutdown();
    EXPECT_EQ(GProcessInfo::Instance(), nullptr);
}

TEST_F(PWin32StartupTest, SettingAnInstanceToItselfKeepsIt) {
    CountedProcessInfo* info = new CountedProcessInfo();
    GProcessInfo::SetInstance(info);
    // Setting the same pointer must not delete it first, or the singleton would be left dangling.
    // Only the later null deletes the object, hence a single record.
    GProcessInfo::SetInstance(info);
    EXPECT_TRUE(gDeleted.empty());
    EXPECT_EQ(GProcessInfo::Instance(), info);
    GProcessInfo::SetInstance(nullptr);
    EXPECT_EQ(gDeleted, std::vector<std::string>{"process"});
}
