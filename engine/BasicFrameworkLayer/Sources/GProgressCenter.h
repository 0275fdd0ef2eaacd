#pragma once
// Progress reporting for long operations that do not know how they are nested.
// An operation marks its parts as weighted steps on the current center (with
// GProgressStep); the center turns the open steps of the calling thread into
// one fraction and hands a position to the attached progressor. The center
// also carries the user's request to cancel: CheckAbort throws
// GAbortException once for it.
//
// One center is current in the process. The framework's start-up installs a
// GDefaultProgressCenter through SetDefault and its shut-down removes it
// again (SetDefault with null); a host replaces it with its own subclass the
// same way. Steps begun outside that span get a default center made on first
// use.
#include <atomic>
#include <cstdint>

#include "platform/PlatformSync.h"

class GProgressor;

class GProgressCenter {
public:
    GProgressCenter();

    GProgressCenter(const GProgressCenter&) = delete;
    GProgressCenter& operator=(const GProgressCenter&) = delete;

    // Opens a step that stands for `weight` of the enclosing step (or of the
    // whole operation); throws GAbortException when a cancel is pending.
    virtual void BeginStep(double weight) = 0;
    // Closes the calling thread's innermost step.
    virtual void EndStep() = 0;
    // Destroys the attached progressor, if any, and attaches `progressor`
    // (which may be null); the center owns it from now on.
    virtual void SetProgressor(GProgressor* progressor);
    // Lets the progressor accept any position again, even a lower one: its
    // position goes back to -1 without a notification.
    virtual void ResetProgressor();
    // Throws GAbortException when a cancel request is pending, consuming it.
    virtual void CheckAbort() = 0;
    // Destroys the attached progressor.
    virtual ~GProgressCenter();

    // The attached progressor, or null.
    GProgressor* GetProgressor() const { return fProgressor.load(std::memory_order_acquire); }

    // The current center; a GDefaultProgressCenter is made on first use.
    static GProgressCenter* GetDefault();
    // Destroys the current center (with its progressor) and installs
    // `center`, which may be null: the next GetDefault then makes a new one.
    static void SetDefault(GProgressCenter* center);

protected:
    // Gives the attached progressor (if any) the position `fraction` of its
    // range, truncated toward zero. Progressors are called from the threads
    // that end steps: the calls, and attaching and resetting, are serialised.
    void ReportProgress(double fraction);

private:
    ovplatform::CriticalSection fProgressorLock;
    std::atomic<GProgressor*> fProgressor;  // owned; may be null; changed under fProgressorLock
};
