/*
 * Exercises threads, their exit codes and captured failures, the read-write lock, the mutex and
 * the exception holder. A Thread runs a Target: Start calls Run on the new thread, Run calls Work,
 * and the value returned, or the code of an exit exception, comes back from Join. A target must
 * outlive its thread, so each test declares it first. The tests order the threads with atomics,
 * joins and short sleeps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "BoostThreadImp.h"
#include "Thread.h"

using namespace KvelNet;

namespace {

// Run counts before it calls Work, so a run that ends in an exception is counted too. The members
// are atomic because the started thread writes them while the test may read them.
class Target : public Threadable {
public:
    std::atomic<int> runs{0};
    std::atomic<bool> finished{false};
    int32_t Run() override {
        ++runs;
        return Work();
    }
    void RunFinished() override { finished = true; }

protected:
    virtual int32_t Work() { return 3; }
};

template <class Body>
class BodyTarget : public Target {
public:
    explicit BodyTarget(Body body) : fBody(body) {}

protected:
    // The body receives the target itself, so it can ask whether a stop was requested.
    int32_t Work() override { return fBody(*this); }

private:
    Body fBody;
};

template <class Body>
BodyTarget<Body> MakeTarget(Body body) {
    // The atomics make a target impossible to copy or move. Returning an unnamed object builds it
    // directly in the caller's variable, as C++17 guarantees; naming it first would not compile.
    return BodyTarget<Body>(body);
}

}  // namespace

TEST(Thread, MainThreadObject) {
    Thread* main = Thread::GetMainThread();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Thread::GetCurrent(), main);
    EXPECT_EQ(main->GetTarget(), main);
    EXPECT_EQ(main->GetImplementation().GetState(), ThreadImp::kRunning);
    // The main thread already runs, so Start has nothing to launch, and Join answers 0 at once
    // instead of waiting for itself.
    main->Start();
    EXPECT_EQ(main->Join(), 0);
    // A second thread object asking to adopt is an ordinary one.
    Target target;
    Thread second(&target, static_cast<int32_t>(0x80000000u), 0);
    EXPECT_EQ(Thread::GetMainThread(), main);
    EXPECT_EQ(Thread::GetCurrent(), main);
    EXPECT_EQ(second.GetImplementation().GetState(), ThreadImp::kCreated);
}

TEST(Thread, RunsTheTargetAndJoins) {
    Target target;
    Thread thread(&target);
    thread.Start();
    EXPECT_EQ(thread.Join(), 3);
    EXPECT_EQ(target.runs, 1);
    EXPECT_TRUE(target.finished);
    EXPECT_EQ(thread.GetImplementation().GetState(), ThreadImp::kFinished);
}

TEST(Thread, JoinOfAThreadNeverStarted) {
    Target target;
    Thread thread(&target);
    // Without a Start there is nothing to wait for: Join returns 0 and the target stays untouched.
    EXPECT_EQ(thread.Join(), 0);
    EXPECT_EQ(target.runs, 0);
}

TEST(Thread, StopBeforeStartStillStarts) {
    Target target;
    Thread thread(&target);
    // Stop sets the request and marks the thread as finished, but neither blocks a later Start.
    // The target runs because its Work never looks at the request.
    thread.Stop(1);
    EXPECT_TRUE(target.IsStopRequested());
    EXPECT_EQ(thread.GetImplementation().GetState(), ThreadImp::kFinished);
    thread.Start();
    EXPECT_EQ(thread.Join(), 3);
    EXPECT_EQ(target.runs, 1);
}

TEST(Thread, ExitExceptionGivesTheExitCode) {
    auto thrower = MakeTarget([](Target&) -> int32_t { throw ThreadExitException("done", 7); });
    Thread thread(&thrower);
    thread.Start();
    EXPECT_EQ(thread.Join(), 7);
    // An exit exception is a normal way to end, so its code reaches Join and nothing is captured
    // as a failure.
    EXPECT_EQ(thread.GetImplementation().GetCapturedException().get(), nullptr);

    // The body needs the thread object, which can be built only after its target. The pointer is
    // therefore filled in between construction and Start.
    std::atomic<Thread*> owner{nullptr};
    auto exiter = MakeTarget([&owner](Target&) -> int32_t { owner.load()->GetImplementation().Exit(9);
        return 0;
    });
    Thread exiting(&exiter);
    owner = &exiting;
    exiting.Start();
    // Exit ends the run with 9; the return of 0 after it does not count.
    EXPECT_EQ(exiting.Join(), 9);
}

TEST(Thread, FailuresAreCaptured) {
    auto standard = MakeTarget([](Target&) -> int32_t { throw std::runtime_error("boom"); });
    Thread thread(&standard);
    EXPECT_EQ(thread.GetImplementation().GetCapturedException().GetMessage(), "No Exception");
    thread.Start();
    // A failed run also joins with 0, so only the captured exception tells it from a run that
    // returned 0.
    EXPECT_EQ(thread.Join(), 0);
    const ExceptionPtr& captured = thread.GetImplementation().GetCapturedException();
    ASSERT_NE(captured.get(), nullptr);
    EXPECT_EQ(captured.GetTypeCode(), FourCharCode("unkn"));
    // A standard exception is replaced by an UnknownException and its text "boom" is lost. The
    // library's own exceptions keep type, message and error code, as the second half shows.
    EXPECT_EQ(captured.GetMessage(), "Unknown exception caught in thread runner");
    EXPECT_TRUE(standard.finished);

    auto ours = MakeTarget([](Target&) -> int32_t { throw AddressException("Lookup failed", 11001); });
    Thread second(&ours);
    second.Start();
    EXPECT_EQ(second.Join(), 0);
    EXPECT_EQ(second.GetImplementation().GetCapturedException().GetTypeCode(), FourCharCode("adde"));
    EXPECT_STREQ(second.GetImplementation().GetCapturedException().what(), "Lookup failed");
    std::unique_ptr<Exception> clone(second.GetImplementation().GetCapturedException().Clone());
    EXPECT_EQ(static_cast<AddressException&>(*clone).GetErrorCode(), 11001);
}

TEST(Thread, DestructionStopsWakesAndJoins) {
    std::atomic<Thread*> owner{nullptr};
    std::atomic<bool> suspended{false};
    auto sleeper = MakeTarget([&](Target& self) -> int32_t {
        // Suspend can return for other reasons than a stop, so the request is checked again after
        // each wake-up.
        while (!self.IsStopRequested()) {
            suspended = true;
            owner.load()->GetImplementation().Suspend();
        }
        return 5;
    });
    {
        auto* thread = new Thread(&sleeper);
        owner = thread;
        thread->Start();
        while (!suspended) std::this_thread::yield();
        // The destructor requests the stop, wakes the thread and waits for its end. The target
        // lives outside, so its flags can still be read afterwards.
        delete thread;
    }
    EXPECT_TRUE(sleeper.IsStopRequested());
    EXPECT_TRUE(sleeper.finished);
    EXPECT_EQ(sleeper.runs, 1);
}

TEST(Thread, ResumeWakesASuspendedThread) {
    std::atomic<Thread*> owner{nullptr};
    std::atomic<int> rounds{0};
    auto waiter = MakeTarget([&](Target&) -> int32_t {
        owner.load()->GetImplementation().Suspend();
        return ++rounds;
    });
    Thread thread(&waiter);
    owner = &thread;
    thread.Start();
    auto& imp = static_cast<BoostThreadImp&>(thread.GetImplementation());
    while (!imp.IsWaiting()) std::this_thread::yield();
    imp.Resume();
    EXPECT_EQ(thread.Join(), 1);
}

TEST(Thread, SleepNeedsAThreadObject) {
    std::atomic<int> outcome{0};
    // A plain std::thread has no Thread object, so Sleep throws there, with its own name as the
    // message.
    std::thread foreign([&] {
        try {
            Thread::Sleep(1);
            outcome = 1;
        } catch (const NoObjectException& failure) {
            outcome = failure.GetMessage() == "Thread::Sleep" ? 2 : 3;
        }
    });
    foreign.join();
    EXPECT_EQ(outcome, 2);

    auto sleeper = MakeTarget([](Target&) -> int32_t {
        const auto start = std::chrono::steady_clock::now();
        Thread::Sleep(20);
        return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(20) ? 1 : 0;
    });
    Thread thread(&sleeper);
    thread.Start();
    EXPECT_EQ(thread.Join(), 1);
    EXPECT_NO_THROW(Thread::Sleep(0));  // the main thread has its object
}

TEST(ReadWriteLock, ReadersGetInBeforeAWaitingWriter) {
    ReadWriteLock lock;
    lock.LockRead();
    std::atomic<bool> trying{false};
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        trying = true;
        lock.LockWrite();
        writing = true;
        lock.UnlockWrite();
    });
    while (!trying) std::this_thread::yield();
    // The flag only says that the writer is about to lock; the pause lets it reach the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A second reader while the writer waits.
    std::atomic<bool> secondRead{false};
    std::thread reader([&] {
        lock.LockRead();
        secondRead = true;
        lock.UnlockRead();
    });
    // This thread still holds its read lock here. If a waiting writer kept new readers out, this
    // join would never return.
    reader.join();
    EXPECT_TRUE(secondRead);
    EXPECT_FALSE(writing);
    // The last reader leaving wakes the writer.
    lock.UnlockRead();
    writer.join();
    EXPECT_TRUE(writing);
}

TEST(ReadWriteLock, OneWriterAtATime) {
    ReadWriteLock lock;
    // A plain int that only the lock protects: four workers adding 1000 each must give 4000, and a
    // lost update would leave less.
    int counter = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int j = 0; j < 1000; ++j) {
                lock.LockWrite();
                ++counter;
                lock.UnlockWrite();
                lock.LockRead();
                (void)counter;
                lock.UnlockRead();
            }
        });
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(counter, 4000);
}

TEST(Mutex, ReentrantAndExclusive) {
    std::unique_ptr<Mutex> mutex(Mutex::Create());
    mutex->Lock();
    mutex->Lock();
    std::atomic<bool> got{false};
    std::thread other([&] {
        mutex->Lock();
        got = true;
        mutex->Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(got);
    // Two locks need two unlocks: after this one the owner still holds the mutex once, so the
    // other thread keeps waiting.
    mutex->Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(got);
    mutex->Unlock();
    other.join();
    EXPECT_TRUE(got);
}

TEST(ExceptionPtr, EmptyAnswersForItself) {
    ExceptionPtr empty("nothing held");
    EXPECT_EQ(empty.GetTypeCode(), FourCharCode("eptr"));
    EXPECT_STREQ(empty.GetTypeName(), "ExceptionPtr");
    EXPECT_EQ(empty.GetMessage(), "nothing held");
    EXPECT_STREQ(empty.what(), "nothing held");
    EXPECT_EQ(empty.GetDescription(), "ExceptionPtr. nothing held. ");
    EXPECT_EQ(empty.Clone(), nullptr);
    ExceptionPtr unnamed;
    EXPECT_EQ(unnamed.GetMessage(), "ExceptionPtr");
    // Once an exception is held, code and message come from it, and the holder's own "x" is not
    // used.
    ExceptionPtr holding("x", new NoObjectException("inner"));
    EXPECT_EQ(holding.GetTypeCode(), FourCharCode("nobj"));
    EXPECT_EQ(holding.GetMessage(), "inner");
    ThreadExitException exitException("Thread exited", 4);
    std::unique_ptr<Exception> clone(exitException.Clone());
    // The copy keeps the exit code of 4 along with its class.
    EXPECT_EQ(static_cast<ThreadExitException&>(*clone).GetExitCode(), 4);
    EXPECT_EQ(clone->GetTypeCode(), FourCharCode("thre"));
    EXPECT_STREQ(clone->GetTypeName(), "Thread exit");
}
