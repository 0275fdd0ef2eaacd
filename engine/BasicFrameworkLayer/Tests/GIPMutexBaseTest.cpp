/*
 * Tests a named mutex between processes on two levels: the engine class GIPMutexBase, which
 * reports failures as GCustomException, and the ovplatform functions, which return errno values.
 * MutexName gives both levels the same object, so a test can prepare it on one level and check it
 * on the other. Tests that need a second process fork, and the child reports through its exit code
 * alone, because a failed expectation inside it would not reach the parent. Children leave through
 * _exit, so the destructors of their copied locals, MutexName's removal among them, do not run
 * while the parent still uses the object.
 */
#include "GIPMutexBase.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "GIPCNames.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "IPCTestSupport.h"
#include "StringTestSupport.h"
#include "PWin32IPMutexImp.h"
#include "platform/PlatformIpc.h"

using ipctest::RaisedID;
using strtest::BufferOf;

namespace {

using Mutex = GIPMutexBase<PWin32IPMutexImp>;

// A named mutex of kind "PlvMtx" for one test, removed at the end.
class MutexName {
public:
    // A left-over of an earlier run by a process of the same id goes first.
    MutexName() : fName(ipctest::UniqueName("mtx")) { ovplatform::RemoveNamedObject(Full()); }
    ~MutexName() { ovplatform::RemoveNamedObject(Full()); }
    // The engine class puts the "PlvMtx" kind in front itself, so it gets only the unique part.
    GBuffer Name() const { return BufferOf(fName); }
    std::string Full() const { return "Global\\PlvMtx" + fName; }
    // The backslash of the full name turns into a dot in the file system, which lets a test look
    // at the object with stat.
    std::string File() const { return "/dev/shm/Global.PlvMtx" + fName; }

private:
    std::string fName;
};

// Waits for a forked child and gives its exit code (-1 when it did not exit).
int ExitCodeOf(pid_t child) {
    int status = 0;
    // A child killed by a signal gives -1 as well, so it can't be mistaken for one of the exit
    // codes the tests choose.
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GIPMutexBaseTest, MadeForTheUserOnly) {
    MutexName name;
    Mutex mutex(GIPCNames::kMutexObject, name.Name());
    struct stat st;
    ASSERT_EQ(::stat(name.File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Lock();
    EXPECT_TRUE(mutex.IsLocked());
    mutex.Unlock();
    EXPECT_FALSE(mutex.IsLocked());
}

TEST(GIPMutexBaseTest, AnObjectOthersMayWriteIsRefused) {
    MutexName name;
    const std::string platformName = "/Global.PlvMtx" + strtest::Str(name.Name());
    // O_EXCL makes the call fail if the object already exists, so the test is sure to work on one
    // it made itself.
    const int fd = ::shm_open(platformName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // The umask can strip bits from the mode given to shm_open (022 would turn 0666 into 0644), so
    // the mode is set afterwards.
    ASSERT_EQ(::fchmod(fd, 0666), 0);
    ::close(fd);
    try {
        Mutex mutex(GIPCNames::kMutexObject, name.Name());
        FAIL() << "a planted object was used";
    } catch (const GCustomException& e) {
        EXPECT_EQ(e.GetID(), 2450);
        ASSERT_NE(e.GetCustomText(), nullptr);
        EXPECT_EQ(e.GetCustomText()->ToStdString(GUTF8Encoding::Instance()), std::strerror(EACCES));
    }
}

TEST(GIPMutexBaseTest, BadNamesAndForeignObjects) {
    EXPECT_EQ(RaisedID([] { Mutex m(GIPCNames::kMutexObject, GBuffer("a-b")); }), 40162);
    EXPECT_EQ(RaisedID([] { Mutex m(GIPCNames::kMutexObject, GBuffer("../b")); }), 40162);
    // An object of the same name that is not a mutex (a queue's memory).
    MutexName name;
    ovplatform::SharedMemoryView view;
    // The shared memory takes the mutex's full name, so the constructor below meets an existing
    // object of another kind.
    ASSERT_EQ(ovplatform::CreateSharedMemory(name.Full(), 4096, view), 0);
    EXPECT_EQ(RaisedID([&] { Mutex m(GIPCNames::kMutexObject, name.Name()); }), 2450);
}

TEST(GIPMutexBaseTest, ReleasingAMutexNotHeldRaisesWithTheSystemText) {
    MutexName name;
    Mutex mutex(GIPCNames::kMutexObject, name.Name());
    try {
        mutex.Unlock();
        FAIL() << "no exception";
    } catch (const GCustomException& e) {
        EXPECT_EQ(e.GetID(), 2450);
        ASSERT_NE(e.GetCustomText(), nullptr);
        EXPECT_EQ(e.GetCustomText()->ToStdString(GUTF8Encoding::Instance()), std::strerror(EPERM));
    }
}

TEST(GIPMutexBaseTest, TwoProcessesTakeTurns) {
    MutexName name;
    const std::string counterName = "Global\\" + ipctest::UniqueName("counter");
    const ipctest::NameRemoval removal(counterName);
    ovplatform::SharedMemoryView counter;
    // Nothing here sets the counter, so the final count relies on new shared memory reading as
    // zero.
    ASSERT_EQ(ovplatform::CreateSharedMemory(counterName, sizeof(int32_t), counter), 0);
    // volatile forces a real load and store in each round; the exclusion itself comes from the
    // mutex alone.
    volatile int32_t* value = reinterpret_cast<volatile int32_t*>(counter.Data());
    constexpr int kRounds = 300;

    // Each round reads, yields and writes back: without the mutex the two
    // processes overwrite each other's counts.
    auto rounds = [&] {
        // Built inside the lambda, after the fork, so each process opens the mutex by name instead
        // of inheriting a handle.
        Mutex mutex(GIPCNames::kMutexObject, name.Name());
        for (int i = 0; i < kRounds; ++i) {
            mutex.Lock();
            // If both processes read 5 here, both write 6 and one round is lost.
            const int32_t seen = *value;
            ::sched_yield();
            *value = seen + 1;
            mutex.Unlock();
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            rounds();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    rounds();
    EXPECT_EQ(ExitCodeOf(child), 0);
    EXPECT_EQ(*value, 2 * kRounds);
}

TEST(GIPMutexBaseTest, AHolderThatDiesLeavesTheMutexAbandoned) {
    MutexName name;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ovplatform::NamedMutex* mutex = nullptr;
        int error = 0;
        // The exit codes differ so that a failure shows which step went wrong.
        if (ovplatform::CreateNamedMutex(name.Full(), mutex) != 0) ::_exit(2);
        if (ovplatform::WaitNamedMutex(mutex, error) != ovplatform::MutexWaitResult::kAcquired) ::_exit(3);
        ::_exit(0);  // still holding it
    }
    // The child must be gone before the wait below, or its hold would not yet count as abandoned.
    ASSERT_EQ(ExitCodeOf(child), 0);

    ovplatform::NamedMutex* mutex = nullptr;
    ASSERT_EQ(ovplatform::OpenNamedMutex(name.Full(), mutex), 0);
    int error = 0;
    // An abandoned result still makes the caller the owner, which is why the release that follows
    // succeeds.
    EXPECT_EQ(ovplatform::WaitNamedMutex(mutex, error), ovplatform::MutexWaitResult::kAbandoned);
    EXPECT_EQ(ovplatform::ReleaseNamedMutex(mutex), 0);
    // Made whole again: the next wait is an ordinary one.
    EXPECT_EQ(ovplatform::WaitNamedMutex(mutex, error), ovplatform::MutexWaitResult::kAcquired);
    EXPECT_EQ(ovplatform::ReleaseNamedMutex(mutex), 0);
    EXPECT_EQ(ovplatform::ReleaseNamedMutex(mutex), EPERM);
    EXPECT_EQ(ovplatform::CloseNamedMutex(mutex), 0);
}

TEST(GIPMutexBaseTest, TheEngineAcquiresAnAbandonedMutex) {
    MutexName name;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            // Made with new and never deleted: a local object would be destroyed at the end of the
            // try block, before the process dies.
            Mutex* mutex = new Mutex(GIPCNames::kMutexObject, name.Name());
            mutex->Lock();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);  // still holding it
    }
    ASSERT_EQ(ExitCodeOf(child), 0);
    Mutex mutex(GIPCNames::kMutexObject, name.Name());
    // The engine treats abandonment as a normal acquisition: Lock returns without an exception.
    mutex.Lock();
    EXPECT_TRUE(mutex.IsLocked());
    mutex.Unlock();
    mutex.Lock();
    mutex.Unlock();
}

TEST(GIPMutexBaseTest, PlatformNames) {
    ovplatform::NamedMutex* mutex = nullptr;
    EXPECT_EQ(ovplatform::CreateNamedMutex("", mutex), EINVAL);
    EXPECT_EQ(ovplatform::CreateNamedMutex("a/b", mutex), EINVAL);
    EXPECT_EQ(ovplatform::CreateNamedMutex("a.b", mutex), EINVAL);
    EXPECT_EQ(ovplatform::CreateNamedMutex(std::string(256, 'a'), mutex), EINVAL);
    EXPECT_EQ(ovplatform::OpenNamedMutex("Global\\" + ipctest::UniqueName("absent"), mutex), ENOENT);
    EXPECT_EQ(mutex, nullptr);
}

TEST(GIPMutexBaseTest, ClosingAHandleGivesUpWhatItHolds) {
    MutexName name;
    ovplatform::NamedMutex* first = nullptr;
    ovplatform::NamedMutex* second = nullptr;
    ASSERT_EQ(ovplatform::CreateNamedMutex(name.Full(), first), 0);
    ASSERT_EQ(ovplatform::OpenNamedMutex(name.Full(), second), 0);
    int error = 0;
    ASSERT_EQ(ovplatform::WaitNamedMutex(first, error), ovplatform::MutexWaitResult::kAcquired);
    ASSERT_EQ(ovplatform::WaitNamedMutex(first, error), ovplatform::MutexWaitResult::kAcquired);
    // The process now holds the mutex three times, twice through first and once through second; no
    // wait blocks, since the owner is the same process.
    ASSERT_EQ(ovplatform::WaitNamedMutex(second, error), ovplatform::MutexWaitResult::kAcquired);
    // Closing gives back both holds of this handle at once.
    EXPECT_EQ(ovplatform::CloseNamedMutex(first), 0);
    // Still held once, through the other handle; another process waits.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ovplatform::NamedMutex* mutex = nullptr;
        int e = 0;
        if (ovplatform::OpenNamedMutex(name.Full(), mutex) != 0) ::_exit(2);
        const auto result = ovplatform::WaitNamedMutex(mutex, e);
        ::_exit(result == ovplatform::MutexWaitResult::kAcquired ? 0 : 3);
    }
    // This has to come before waiting for the child, which may itself be blocked until the last
    // hold is gone.
    EXPECT_EQ(ovplatform::CloseNamedMutex(second), 0);
    EXPECT_EQ(ExitCodeOf(child), 0);
}
