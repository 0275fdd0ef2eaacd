// Watching a file: one call per finished save, none while another process
// still writes it, none after the listener is gone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "FileChangeListener.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileChangeListener;
using KvelSys::FileSpec;
using Clock = std::chrono::steady_clock;

namespace {

FileSpec WatchSpec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// The temporary stream truncates the file, writes it and closes it by the end of the statement, so
// the save is finished when this returns.
void Save(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The process's threads by their ids.
std::set<std::string> Threads() {
    // On Linux this folder has one entry for each thread of the process, named by its id. The dot
    // entries are skipped.
    std::set<std::string> ids;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] != '.') ids.insert(entry->d_name);
        }
        ::closedir(tasks);
    }
    return ids;
}

// The threads started since `before` was taken.
std::set<std::string> Started(const std::set<std::string>& before) {
    std::set<std::string> started;
    for (const std::string& id : Threads()) {
        if (!before.count(id)) started.insert(id);
    }
    return started;
}

// Whether none of `threads` runs any more. Other threads of the test
// program may start or end meanwhile, so counting them would not tell.
bool Ended(const std::set<std::string>& threads) {
    // One snapshot is enough for all ids. An empty `threads` counts as ended, so the tests first
    // check that exactly one watcher thread was found.
    const std::set<std::string> now = Threads();
    for (const std::string& id : threads) {
        if (now.count(id)) return false;
    }
    return true;
}

// Counts the calls and keeps the last file reported.
struct Calls {
    // Atomic because the callback raises it on the watcher's thread while the test polls it.
    std::atomic<int> count{0};
    std::mutex lock;
    std::string last;

    // The callback keeps a pointer to this object, so a Calls must outlive its listener. The tests
    // declare it first, which destroys it last.
    FileChangeListener::Callback Callback() {
        return [this](FileSpec file) {
            std::string path;
            file.GetPath(path);
            std::lock_guard<std::mutex> guard(lock);
            last = path;
            // Raised after `last` is set and under the same lock: a test that sees the new count
            // and then takes the lock reads the matching path.
            ++count;
        };
    }
};

// Waits up to `limit` for `done`; true when it came.
template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One more look after the deadline, so a condition that came true during the last pause still
    // counts.
    return done();
}

constexpr std::chrono::milliseconds kCallWithin{1500};
// Longer than two polls: what has not come by then does not come.
constexpr std::chrono::milliseconds kQuiet{2200};
// A stopped watcher wakes at once; the bound only keeps a loaded machine
// from failing the check.
constexpr std::chrono::milliseconds kThreadEndsWithin{5000};

}  // namespace

TEST(FileChangeListenerTest, OneSaveGivesOneCall) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("picture.tif");
    Save(path, "old");
    Calls calls;
    FileChangeListener listener(WatchSpec(path), calls.Callback());
    // Lets the watcher take in the file's starting state before it is changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(calls.count.load(), 0);  // not for the state at the start
    // The new content has the same three-byte length as the old, so the size alone cannot give the
    // change away.
    Save(path, "new");
    const auto saved = Clock::now();
    EXPECT_TRUE(WaitFor([&] { return calls.count.load() > 0; }, kCallWithin));
    // WaitFor can overrun its limit by a pause of 20 ms; this holds the call to the bound itself.
    EXPECT_LE(Clock::now() - saved, kCallWithin);
    // Time for a wrong second call for the same save to show up.
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls.count.load(), 1);
    std::lock_guard<std::mutex> guard(calls.lock);
    EXPECT_EQ(calls.last, path);
}

TEST(FileChangeListenerTest, AFileStillBeingWrittenIsReportedWhenClosed) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("held.tif");
    Save(path, "old");
    Calls calls;
    FileChangeListener listener(WatchSpec(path), calls.Callback());

    // Two pipes fix the order of events: over `ready` the child says that it has written and holds
    // the file open, over `release` the parent tells it to close.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // Only the forking thread exists in the child, so no watcher runs there. The child keeps to
    // plain system calls and leaves by _exit, so that it neither returns into the test nor runs
    // destructors that would remove the scratch folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process writes the file and keeps it open until told.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND);
        // Each failing step has its own exit code, which the parent sees as a status other than 0.
        if (descriptor < 0 || ::write(descriptor, "more", 4) != 4) ::_exit(2);
        char signal = 'r';
        if (::write(ready[1], &signal, 1) != 1) ::_exit(3);
        // Blocks with the file still open until the parent writes its byte.
        if (::read(release[0], &signal, 1) != 1) ::_exit(4);
        ::close(descriptor);
        ::_exit(0);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    EXPECT_FALSE(KvelSys::CanOpenForReadWrite(WatchSpec(path)));
    // The content has already changed by now, yet no call may come while the other process has the
    // file open for writing.
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls.count.load(), 0);

    ASSERT_EQ(::write(release[1], "g", 1), 1);
    int status = 0;
    // Once the child has been reaped its descriptor is surely closed, so the file must be free for
    // the check below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int descriptor : {ready[0], ready[1], release[0], release[1]}) ::close(descriptor);
    EXPECT_TRUE(KvelSys::CanOpenForReadWrite(WatchSpec(path)));
    EXPECT_TRUE(WaitFor([&] { return calls.count.load() > 0; }, kCallWithin));
    EXPECT_EQ(calls.count.load(), 1);
}

TEST(FileChangeListenerTest, CreationDeletionAndRecreation) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("later.tif");
    EXPECT_FALSE(KvelSys::CanOpenForReadWrite(WatchSpec(path)));
    Calls calls;
    // The path does not exist yet. Watching it is allowed, and its first appearance counts as a
    // change.
    FileChangeListener listener(WatchSpec(path), calls.Callback());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Save(path, "made");
    EXPECT_TRUE(WaitFor([&] { return calls.count.load() == 1; }, kCallWithin));

    ASSERT_EQ(std::remove(path.c_str()), 0);
    // Deleting the file is not reported, so the count stays at 1, but the watch goes on and the
    // next creation makes it 2.
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls.count.load(), 1);

    Save(path, "again");
    EXPECT_TRUE(WaitFor([&] { return calls.count.load() == 2; }, kCallWithin));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(calls.count.load(), 2);
}

TEST(FileChangeListenerTest, ADestroyedListenerEndsItsThreadAndCallsNoMore) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("quiet.tif");
    Save(path, "old");
    // Taken before the listener is built, so that the difference afterwards is the watcher's
    // thread.
    const std::set<std::string> before = Threads();
    Calls calls;
    auto listener = std::make_unique<FileChangeListener>(WatchSpec(path), calls.Callback());
    const std::set<std::string> watcher = Started(before);
    EXPECT_EQ(watcher.size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto destroyed = Clock::now();
    listener.reset();
    // The destructor does not wait for the thread.
    EXPECT_LT(Clock::now() - destroyed, std::chrono::milliseconds(500));
    // The thread may still be winding down when the destructor returns, so its end is waited for
    // separately.
    EXPECT_TRUE(WaitFor([&] { return Ended(watcher); }, kThreadEndsWithin));
    Save(path, "new");
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(calls.count.load(), 0);
}

TEST(FileChangeListenerTest, ACallbackMayDestroyItsOwnListener) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("self.tif");
    Save(path, "old");
    const std::set<std::string> before = Threads();
    std::atomic<int> count{0};
    std::unique_ptr<FileChangeListener> listener;
    std::mutex owner;
    {
        // Held until `listener` is assigned. The callback resets the same pointer from the
        // watcher's thread and must not meet it half set.
        std::lock_guard<std::mutex> guard(owner);
        listener = std::make_unique<FileChangeListener>(WatchSpec(path), [&](FileSpec) {
            ++count;
            std::lock_guard<std::mutex> inner(owner);
            // Destroys the listener from inside its own callback, on its own thread. A destructor
            // that waited here for the running callback would wait for itself forever.
            listener.reset();
        });
    }
    const std::set<std::string> watcher = Started(before);
    EXPECT_EQ(watcher.size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Save(path, "new");
    EXPECT_TRUE(WaitFor([&] { return count.load() == 1; }, kCallWithin));
    EXPECT_TRUE(WaitFor([&] { return Ended(watcher); }, kThreadEndsWithin));
    Save(path, "newer");
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(count.load(), 1);
    // The pointer was last written on the watcher's thread, so it is read under the same lock.
    std::lock_guard<std::mutex> guard(owner);
    EXPECT_EQ(listener, nullptr);
}

TEST(FileChangeListenerTest, ADestructorWaitsForARunningCallback) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("slow.tif");
    Save(path, "old");
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    auto listener = std::make_unique<FileChangeListener>(WatchSpec(path), [&](FileSpec) {
        inside = true;
        // Long enough for the reset below to fall in the middle of the callback.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Save(path, "new");
    // Without this wait the listener could be destroyed before the callback starts, and `finished`
    // would then stay false.
    ASSERT_TRUE(WaitFor([&] { return inside.load(); }, kCallWithin));
    // Called from another thread, the destructor has to block until the callback is done, unlike
    // in the test before, where the callback itself destroys the listener.
    listener.reset();
    // After the destructor no callback is running or to come.
    EXPECT_TRUE(finished.load());
}
