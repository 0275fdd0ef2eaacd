/*
 * Runs targets on Boost threads, keeps how they ended, and implements the mutex and the read-write
 * lock. Start creates the thread; ThreadEntry there registers the Thread object in a thread-local
 * slot, and Runner calls the target and stores its exit code or a clone of its exception. Stopping
 * is cooperative: RequestStop sets a flag that the target has to poll, and Wake ends a Suspend.
 * The first ThreadModuleCounter makes the main-thread object out of the calling thread, the last
 * one deletes it.
 */
#include "Thread.h"

#include <boost/thread/tss.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <exception>

#include "BoostThreadImp.h"

namespace KvelNet {

namespace {

struct Registration {
    // Not owned: the slot deletes the Registration when its thread ends, not the Thread.
    Thread* thread;
};

boost::thread_specific_ptr<Registration>& Registry() {
    // Made on first use, since module counters in other files can need it while globals are still
    // being constructed.
    static boost::thread_specific_ptr<Registration> registry;
    return registry;
}

Thread* sMainThread = nullptr;
int sModuleCount = 0;

// The top bit is the sign bit, so the constructor tests for it with options < 0.
const int32_t kAdoptBit = static_cast<int32_t>(0x80000000u);

}  // namespace

void ThreadImp::Exit(int32_t code) { throw ThreadExitException("Thread exited", code); }

int32_t ThreadImp::ThreadEntry() {
    try {
        Thread::SetCurrent(fOwner);
        return Runner();
    } catch (...) {
        return -1;
    }
}

int32_t ThreadImp::Runner() {
    OnRunBegin();
    Threadable* target = fOwner->GetTarget();
    try {
        fExitCode = target->Run();
    } catch (const ThreadExitException& exit) {
        // This handler has to come first, because a ThreadExitException is an Exception too and
        // would be captured as a failure.
        fExitCode = exit.GetExitCode();
    } catch (const Exception& failure) {
        fCaptured.reset(failure.Clone());
    } catch (...) {
        fCaptured.reset(new UnknownException("Unknown exception caught in thread runner"));
    }
    fState = kFinished;
    target->RunFinished();
    OnRunEnd();
    return fExitCode;
}

Thread::Thread(Threadable* target, int32_t options, int32_t reserved) : fTarget(target ? target : this) {
    // With a main thread already present, a request to adopt turns into an ordinary thread that
    // waits for Start.
    if (options < 0 && sMainThread != nullptr) options &= ~kAdoptBit;
    fImp.reset(new BoostThreadImp(this, options, reserved));
    if (options < 0) {
        fImp->AdoptCallingThread();
        SetCurrent(this);
        fImp->SetState(ThreadImp::kRunning);
        sMainThread = this;
    }
}

Thread::~Thread() {
    if (!fImp) return;
    if (this != sMainThread) {
        try {
            // The request comes before the wake-up, because Suspend checks it when it wakes. The
            // join then keeps fImp alive until the target has returned.
            fTarget->RequestStop();
            if (fImp->GetState() == ThreadImp::kCreated)
                fImp->SetState(ThreadImp::kFinished);
            else if (fImp->GetState() == ThreadImp::kRunning)
                fImp->Wake(1);
            if (fJoinPending) {
                fJoinPending = false;
                fImp->Join();
            }
        } catch (...) {
        }
    } else {
        sMainThread = nullptr;
        if (GetCurrent() == this) SetCurrent(nullptr);
    }
    fImp.reset();
}

void Thread::Start() {
    if (this == sMainThread) return;
    // Set before the thread exists: set afterwards, it could overwrite the finished state of a
    // target that ends quickly.
    fImp->SetState(ThreadImp::kRunning);
    try {
        fImp->Start();
    } catch (...) {
        fImp->SetState(ThreadImp::kCreated);
        throw;
    }
}

void Thread::Stop(int32_t code) {
    fTarget->RequestStop();
    const int32_t state = fImp->GetState();
    if (state == ThreadImp::kCreated)
        fImp->SetState(ThreadImp::kFinished);
    else if (state == ThreadImp::kRunning)
        fImp->Wake(code);
}

int32_t Thread::Join() {
    fJoinPending = false;
    const int32_t result = fImp->Join();
    // The Boost join returns 0, so the code stored by Runner stands.
    if (result != 0) fImp->SetExitCode(result);
    return fImp->GetExitCode();
}

void Thread::Sleep(uint32_t milliseconds) {
    Thread* current = GetCurrent();
    if (current == nullptr) throw NoObjectException("Thread::Sleep");
    current->fImp->Sleep(milliseconds);
}

Thread* Thread::GetMainThread() { return sMainThread; }

Thread* Thread::GetCurrent() {
    Registration* registration = Registry().get();
    return registration ? registration->thread : nullptr;
}

void Thread::SetCurrent(Thread* thread) {
    if (thread)
        Registry().reset(new Registration{thread});
    else
        Registry().reset();
}

ThreadModuleCounter::ThreadModuleCounter() {
    // The pointer is not kept here: the adopting constructor stores it in sMainThread.
    if (sModuleCount++ == 0) new Thread(nullptr, sMainThread == nullptr ? kAdoptBit : 0, 0);
}

ThreadModuleCounter::~ThreadModuleCounter() {
    if (--sModuleCount == 0) delete sMainThread;
}

BoostThreadImp::~BoostThreadImp() {
    if (fThread && fThread->joinable()) fThread->detach();
}

void BoostThreadImp::Start() {
    fThread.reset(new boost::thread([this] { ThreadEntry(); }));
}

void BoostThreadImp::Suspend() {
    boost::unique_lock<boost::mutex> lock(fMutex);
    // A stop asked for before or while waiting ends the wait: a wake-up that
    // came before the wait began is not lost.
    Threadable* target = GetOwner()->GetTarget();
    if (target->IsStopRequested()) return;
    // A condition variable can wake without cause, so the loop tests both reasons again.
    fWaiting = true;
    while (fWaiting && !target->IsStopRequested()) fCondition.wait(lock);
    fWaiting = false;
}

void BoostThreadImp::Resume() {
    boost::unique_lock<boost::mutex> lock(fMutex);
    // A Resume that comes before the Suspend is not remembered, unlike a stop request.
    if (fWaiting) {
        fWaiting = false;
        fCondition.notify_all();
    }
}

void BoostThreadImp::Wake(int32_t) {
    // Resume looks at the waiting flag under the lock; a peek without it
    // could miss a thread just about to wait.
    boost::unique_lock<boost::mutex> lock(fMutex);
    fCondition.notify_all();
    if (fWaiting) fWaiting = false;
}

int32_t BoostThreadImp::Join() {
    if (fThread) {
        // A thread cannot wait for its own end, so a join from inside it is passed over.
        if (fThread->joinable() && fThread->get_id() != boost::this_thread::get_id()) fThread->join();
        fThread.reset();
    }
    return 0;
}

void BoostThreadImp::Yield() { boost::this_thread::yield(); }

void BoostThreadImp::Sleep(uint32_t milliseconds) {
    boost::this_thread::sleep(boost::get_system_time() + boost::posix_time::milliseconds(milliseconds));
}

void BoostThreadImp::AdoptCallingThread() { fThread.reset(new boost::thread()); }

Mutex* Mutex::Create() { return new MutexImpWin(); }

MutexImpWin::MutexImpWin() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Recursive, so the owner can lock again; it has to unlock as many times.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&fHandle, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

MutexImpWin::~MutexImpWin() { pthread_mutex_destroy(&fHandle); }

void MutexImpWin::DoLock() { pthread_mutex_lock(&fHandle); }

void MutexImpWin::DoUnlock() { pthread_mutex_unlock(&fHandle); }

struct ReadWriteLock::State {
    bool writerActive = false;
    int32_t readers = 0;
    boost::condition_variable condition;
    boost::mutex mutex;
};

ReadWriteLock::ReadWriteLock() : fState(new State()) {}

ReadWriteLock::~ReadWriteLock() { delete fState; }

void ReadWriteLock::LockRead() {
    boost::unique_lock<boost::mutex> lock(fState->mutex);
    while (fState->writerActive) fState->condition.wait(lock);
    ++fState->readers;
}

void ReadWriteLock::UnlockRead() {
    boost::unique_lock<boost::mutex> lock(fState->mutex);
    // Only the last reader to leave, 1 going to 0, can let a writer in.
    if (fState->readers-- == 1) fState->condition.notify_all();
}

void ReadWriteLock::LockWrite() {
    boost::unique_lock<boost::mutex> lock(fState->mutex);
    while (fState->writerActive || fState->readers > 0) fState->condition.wait(lock);
    fState->writerActive = true;
}

void ReadWriteLock::UnlockWrite() {
    boost::unique_lock<boost::mutex> lock(fState->mutex);
    fState->writerActive = false;
    // Readers and writers share one condition, so all are woken and test again.
    fState->condition.notify_all();
}

}  // namespace KvelNet
