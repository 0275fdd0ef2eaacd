#pragma once
// Threads that run a target and carry its exit code back, and locks.
#include <atomic>
#include <cstdint>
#include <memory>
#include <pthread.h>

#include "NetException.h"

namespace KvelNet {

// Holds a clone of an exception (or nothing) and answers for it.
class ExceptionPtr : public Exception, public std::unique_ptr<Exception> {
public:
    explicit ExceptionPtr(std::string message = std::string(), Exception* held = nullptr)
        : Exception(std::move(message)), std::unique_ptr<Exception>(held) {}

    const char* what() const noexcept override { return get() ? get()->what() : Exception::what(); }
    Exception* Clone() const override { return get() ? get()->Clone() : nullptr; }
    uint32_t GetTypeCode() const override { return get() ? get()->GetTypeCode() : FourCharCode("eptr"); }
    const char* GetTypeName() const override { return get() ? get()->GetTypeName() : "ExceptionPtr"; }
    std::string GetDescription() const override {
        return get() ? get()->GetDescription() : Exception::GetDescription();
    }
    std::string GetMessage() const override { return get() ? get()->GetMessage() : Exception::GetMessage(); }
};

}  // namespace KvelNet

// Thrown inside a target to end its thread with an exit code.
class ThreadExitException : public KvelNet::Exception {
public:
    explicit ThreadExitException(std::string message = std::string(), int32_t exitCode = 0)
        : KvelNet::Exception(std::move(message)), fExitCode(exitCode) {}
    KvelNet::Exception* Clone() const override { return new ThreadExitException(*this); }
    uint32_t GetTypeCode() const override { return KvelNet::FourCharCode("thre"); }
    const char* GetTypeName() const override { return "Thread exit"; }
    int32_t GetExitCode() const { return fExitCode; }

private:
    int32_t fExitCode;
};

namespace KvelNet {

class Thread;

// The work to run on a thread of its own.
class Threadable {
public:
    Threadable() = default;
    virtual ~Threadable() = default;
    virtual int32_t Run() = 0;
    virtual void RunFinished() {}

    // Set by the owner, polled by Run (from another thread).
    bool IsStopRequested() const { return fStopRequested; }
    void RequestStop() { fStopRequested = true; }

private:
    std::atomic<bool> fStopRequested{false};
};

class ThreadImp {
public:
    enum State : int32_t { kCreated = 0, kRunning = 1, kFinished = 2 };

    ThreadImp(Thread* owner, int32_t options, int32_t reserved)
        : fOwner(owner), fOptions(options), fCaptured("No Exception") {}
    virtual ~ThreadImp() = default;
    ThreadImp(const ThreadImp&) = delete;
    ThreadImp& operator=(const ThreadImp&) = delete;

    virtual void Start() = 0;
    // Waits until resumed (or until the target is asked to stop).
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Wake(int32_t code) = 0;
    virtual int32_t Join() = 0;
    [[noreturn]] virtual void Exit(int32_t code);
    virtual void Yield() {}
    virtual void Hint(int32_t) {}
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual void OnRunBegin() {}
    virtual void OnRunEnd() {}
    virtual void AdoptCallingThread() = 0;

    int32_t GetState() const { return fState; }
    void SetState(int32_t state) { fState = state; }
    int32_t GetExitCode() const { return fExitCode; }
    void SetExitCode(int32_t code) { fExitCode = code; }
    const ExceptionPtr& GetCapturedException() const { return fCaptured; }
    Thread* GetOwner() const { return fOwner; }
    int32_t GetOptions() const { return fOptions; }

protected:
    // The work of the new thread: the registry slot, then the runner; -1
    // when anything escaped it.
    int32_t ThreadEntry();

private:
    int32_t Runner();

    Thread* fOwner;
    int32_t fOptions;
    std::atomic<int32_t> fState{kCreated};
    int32_t fExitCode = 0;
    ExceptionPtr fCaptured;
};

class Thread : public Threadable {
public:
    // A null target runs the thread object itself. Options with the top bit
    // set adopt the calling thread as the main thread, when there is none.
    explicit Thread(Threadable* target, int32_t options = 0, int32_t reserved = 0);
    ~Thread() override;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    int32_t Run() override { return 0; }
    void RunFinished() override {}

    void Start();
    void Stop(int32_t code);
    int32_t Join();
    // Sleeps the calling thread, which must have been started as a Thread.
    static void Sleep(uint32_t milliseconds);

    Threadable* GetTarget() const { return fTarget; }
    ThreadImp& GetImplementation() const { return *fImp; }
    static Thread* GetMainThread();
    // The thread object that runs the calling thread; null for threads not
    // started as a Thread.
    static Thread* GetCurrent();

private:
    friend class ThreadImp;
    friend class ThreadModuleCounter;
    static void SetCurrent(Thread* thread);

    Threadable* fTarget;
    std::unique_ptr<ThreadImp> fImp;
    bool fJoinPending = true;
};

// The main-thread object lives from the first initialiser of a module that
// uses threads to the last clean-up.
class ThreadModuleCounter {
public:
    ThreadModuleCounter();
    ~ThreadModuleCounter();
};
static ThreadModuleCounter sThreadModuleCounter;

class Mutex {
public:
    virtual ~Mutex() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // A new re-entrant mutex, owned by the caller.
    static Mutex* Create();
};

class MutexImp : public Mutex {
public:
    void Lock() override { DoLock(); }
    void Unlock() override { DoUnlock(); }

protected:
    virtual void DoLock() = 0;
    virtual void DoUnlock() = 0;
};

// A re-entrant system mutex.
class MutexImpWin : public MutexImp {
public:
    MutexImpWin();
    ~MutexImpWin() override;
    MutexImpWin(const MutexImpWin&) = delete;
    MutexImpWin& operator=(const MutexImpWin&) = delete;

protected:
    void DoLock() override;
    void DoUnlock() override;

private:
    pthread_mutex_t fHandle;
};

// Any number of readers or one writer; readers do not wait for a writer
// that is waiting.
class ReadWriteLock {
public:
    ReadWriteLock();
    ~ReadWriteLock();
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    void LockRead();
    void UnlockRead();
    void LockWrite();
    void UnlockWrite();

private:
    struct State;
    State* fState;
};

}  // namespace KvelNet
