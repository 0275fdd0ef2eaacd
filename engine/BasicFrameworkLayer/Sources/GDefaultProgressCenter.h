#pragma once
// The engine's own progress center. Each thread has its own stack of open
// steps, so operations on different threads report their own fractions; the
// table of stacks is shared and locked, the stacks themselves are touched only
// by their threads.
//
// The default center never asks for a cancel itself: a subclass that learns
// of one from its display calls RequestAbort, and the next CheckAbort (or
// BeginStep) on any thread throws GAbortException once.
#include <atomic>
#include <cstdint>

#include "GDict.h"
#include "GProgressCenter.h"
#include "GTable.h"
#include "platform/PlatformSync.h"

class GDefaultProgressCenter : public GProgressCenter {
public:
    // Emptied stacks kept for reuse, so that steady stepping allocates nothing.
    static constexpr int32_t kMaxSpareStacks = 5;

    GDefaultProgressCenter();
    ~GDefaultProgressCenter() override;

    // Throws for this center's own cancel request only: a subclass that keeps
    // a cancel of its own acts on it in its CheckAbort, at the points where
    // the operation asks for it.
    void BeginStep(double weight) override;
    // Adds the closed step's weight to the enclosing step's done share (at
    // most 1) and reports the new fraction to the progressor. Without open
    // steps it closes nothing and the progressor is given its full range.
    void EndStep() override;
    void CheckAbort() override;

    // The calling thread's fraction: w0 × (d0 + w1 × (d1 + ... + wn × dn))
    // over its open steps, outermost first; 1 when it has none.
    virtual double GetProgress();

protected:
    // Sets the pending cancel request.
    void RequestAbort();
    // What EndStep does to the accounting, without telling the progressor:
    // for a subclass that reports in its own way.
    void CloseStep();

private:
    struct Step {
        double weight;  // share of the enclosing step
        double done;    // share of this step completed by closed children, at most 1
    };
    using Stack = GTable<Step>;

    // The calling thread's stack as this thread last found it here, or null.
    // Every step opens and closes on it, and only the thread itself lets it
    // go: it is found again without the lock and the thread table.
    Stack* CachedStack() const;
    void CacheStack(Stack* stack) const;
    // The calling thread's stack, or null; under the lock.
    Stack* FindStack(uint32_t thread);
    // The calling thread's stack, taken from the spares or made when it has none.
    Stack* ObtainStack(uint32_t thread);
    // The thread's emptied stack goes back to the spares (or away).
    void ReleaseStack(uint32_t thread, Stack* stack);

    ovplatform::CriticalSection fLock;  // guards fStacks and fSpares
    GDict<uint32_t, Stack*> fStacks;    // thread id -> its steps, innermost last
    GTable<Stack*> fSpares;             // empty stacks, at most kMaxSpareStacks
    std::atomic<bool> fAbortRequested;
    // Tells this center from an earlier one made at the same address.
    const uint64_t fSerial;
};
