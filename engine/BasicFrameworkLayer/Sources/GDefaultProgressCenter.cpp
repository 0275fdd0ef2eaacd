/*
 * Turns nested weighted steps into one fraction per thread and delivers a cancel request as an
 * exception. BeginStep checks for a cancel and pushes a step on the calling thread's stack;
 * EndStep pops it, credits the parent and reports. A thread-local cache finds the stack without
 * the lock, which guards the shared table and the spares. A step must be closed on the thread that
 * opened it.
 */
#include "GDefaultProgressCenter.h"

#include "GException.h"

namespace {

// The constructor adds one to the fetched value, so serials start at 1 and 0 stays free for an
// empty cache.
std::atomic<uint64_t> gProgressCenterSerial{0};

struct ProgressStackCache {
    const void* center = nullptr;
    uint64_t serial = 0;
    void* stack = nullptr;
};

// One slot per thread: a thread alternating between two centers misses at each switch and goes
// back to the locked table.
thread_local ProgressStackCache tProgressStack;

}  // namespace

GDefaultProgressCenter::GDefaultProgressCenter()
    : fAbortRequested(false), fSerial(gProgressCenterSerial.fetch_add(1, std::memory_order_relaxed) + 1) {
    // Releasing a stack must not allocate: it runs in EndStep, which scope
    // objects call while an exception unwinds.
    fSpares.Reserve(kMaxSpareStacks);
}

// Takes no lock, so no other thread may still be using the center. Slots that threads cached for
// it stay behind, and the serial keeps them from matching a later center.
GDefaultProgressCenter::~GDefaultProgressCenter() {
    for (int32_t i = fStacks.FirstEntry(); i >= 0; i = fStacks.NextEntry(i)) delete fStacks.ValueAt(i);
    fStacks.RemoveAll();
    fSpares.DeleteAll();
}

void GDefaultProgressCenter::CheckAbort() {
    // Consumed by exactly one caller, whichever thread asks first. Read
    // first: every step asks, and an exchange would write each time.
    if (!fAbortRequested.load(std::memory_order_acquire)) return;
    if (fAbortRequested.exchange(false, std::memory_order_acq_rel)) throw GAbortException();
}

void GDefaultProgressCenter::RequestAbort() { fAbortRequested.store(true, std::memory_order_release); }

GDefaultProgressCenter::Stack* GDefaultProgressCenter::CachedStack() const {
    const ProgressStackCache& cache = tProgressStack;
    if (cache.center != this || cache.serial != fSerial) return nullptr;
    return static_cast<Stack*>(cache.stack);
}

void GDefaultProgressCenter::CacheStack(Stack* stack) const {
    ProgressStackCache& cache = tProgressStack;
    cache.center = stack ? this : nullptr;
    cache.serial = stack ? fSerial : 0;
    cache.stack = stack;
}

// An absent stack is not cached, so a thread without open steps takes the lock on each call.
GDefaultProgressCenter::Stack* GDefaultProgressCenter::FindStack(uint32_t thread) {
    if (Stack* cached = CachedStack()) return cached;
    ovplatform::CriticalSectionGuard guard(fLock);
    Stack* stack = nullptr;
    fStacks.Get(thread, stack);
    if (stack) CacheStack(stack);
    return stack;
}

GDefaultProgressCenter::Stack* GDefaultProgressCenter::ObtainStack(uint32_t thread) {
    if (Stack* cached = CachedStack()) return cached;
    ovplatform::CriticalSectionGuard guard(fLock);
    Stack* stack = nullptr;
    if (fStacks.Get(thread, stack)) {
        CacheStack(stack);
        return stack;
    }
    if (fSpares.Count() > 0) {
        stack = fSpares[fSpares.Count() - 1];
        fSpares.RemoveAt(fSpares.Count() - 1);
    } else {
        stack = new Stack();
    }
    try {
        fStacks.Set(thread, stack);
    } catch (...) {
        if (fSpares.Count() < kMaxSpareStacks)
            fSpares.Append(stack);
        else
            delete stack;
        throw;
    }
    CacheStack(stack);
    return stack;
}

// The stack must be empty, because ObtainStack hands out spares as they are.
void GDefaultProgressCenter::ReleaseStack(uint32_t thread, Stack* stack) {
    // Without this, the thread's next step would go onto a stack that is already a spare and that
    // another thread may take.
    if (CachedStack() == stack) CacheStack(nullptr);
    ovplatform::CriticalSectionGuard guard(fLock);
    fStacks.Remove(thread);
    if (fSpares.Count() < kMaxSpareStacks)
        fSpares.Append(stack);
    else
        delete stack;
}

void GDefaultProgressCenter::BeginStep(double weight) {
    // Checked before the push, so a cancel leaves no step open that would need an EndStep.
    GDefaultProgressCenter::CheckAbort();
    const uint32_t thread = ovplatform::CurrentThreadId();
    Stack* stack = ObtainStack(thread);
    try {
        stack->Append(Step{weight, 0.0});
    } catch (...) {
        // A stack obtained just for this step would otherwise stay in the table with nothing on
        // it.
        if (stack->IsEmpty()) ReleaseStack(thread, stack);
        throw;
    }
}

void GDefaultProgressCenter::EndStep() {
    CloseStep();
    if (GetProgressor()) ReportProgress(GetProgress());
}

void GDefaultProgressCenter::CloseStep() {
    const uint32_t thread = ovplatform::CurrentThreadId();
    Stack* stack = FindStack(thread);
    if (stack) {
        double weight = 0.0;
        const bool popped = !stack->IsEmpty();
        if (popped) {
            weight = (*stack)[stack->Count() - 1].weight;
            stack->RemoveAt(stack->Count() - 1);
        }
        if (stack->IsEmpty()) {
            ReleaseStack(thread, stack);
        } else if (popped) {
            Step& parent = (*stack)[stack->Count() - 1];
            // The full weight counts, whatever the closed step's own done share was: a weight of
            // 0.25 takes a parent from 0.5 to 0.75.
            parent.done += weight;
            if (parent.done > 1.0) parent.done = 1.0;
        }
    }
}

double GDefaultProgressCenter::GetProgress() {
    const Stack* stack = FindStack(ovplatform::CurrentThreadId());
    if (!stack || stack->IsEmpty()) return 1.0;
    double a = 0.0;
    // Works from the innermost step outwards. With an outer step of weight 1 and done 0.5 and an
    // inner one of weight 0.25 and done 0.4, the inner gives 0.1 and the result is 0.6.
    for (int32_t i = stack->Count() - 1; i >= 0; --i) a = (a + (*stack)[i].done) * (*stack)[i].weight;
    return a;
}
