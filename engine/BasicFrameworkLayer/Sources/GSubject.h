#pragma once
// An object that others watch. The subject keeps its observers in order of
// attachment and calls them directly on Notify: no ids, no registry, no locks.
// Subject and observer keep each other's lists consistent, so either may be
// destroyed first, and an observer may be attached, detached or destroyed
// from inside a notification.
//
// Subjects and the observers linked to them are used by one thread at a time.
#include <cstdint>

#include "GTable.h"

class GObserver;

class GSubject {
public:
    GSubject() = default;
    // Detaches every observer still attached and tells it.
    virtual ~GSubject();

    GSubject(const GSubject&) = delete;
    GSubject& operator=(const GSubject&) = delete;

    // Appends the observer unless it is attached already, then tells it.
    virtual void Attach(GObserver* observer);
    // Removes the observer if it is attached, then tells it.
    virtual void Detach(GObserver* observer);

    // Calls Update(this, hint) on each observer in order of attachment. An
    // observer attached meanwhile is called in the same pass; one detached
    // before its turn is not called.
    void Notify(int32_t hint);

    // The attached observers, in order of attachment.
    const GTable<GObserver*>& Observers() const { return fObservers; }

private:
    GTable<GObserver*> fObservers;  // each at most once; not owned
};
