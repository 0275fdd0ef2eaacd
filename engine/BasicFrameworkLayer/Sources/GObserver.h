#pragma once
// The watching side of GSubject. An observer remembers the subjects it is
// attached to and detaches itself from all of them when it is destroyed.
#include <cstdint>

#include "GTable.h"

class GSubject;

class GObserver {
public:
    GObserver() = default;
    // Detaches the observer from every subject it still watches, last first.
    virtual ~GObserver();

    GObserver(const GObserver&) = delete;
    GObserver& operator=(const GObserver&) = delete;

    // A notification with the subject's hint. The default forwards to
    // Update(subject). A subclass that overrides one of the two and calls the
    // other should bring both into scope (using GObserver::Update).
    virtual void Update(GSubject* subject, int32_t hint);
    // The default does nothing.
    virtual void Update(GSubject* subject);

    // Bookkeeping called by the subject: record or forget one subject.
    void AddSubject(GSubject* subject);
    void RemoveSubject(GSubject* subject);

    // The subjects this observer is attached to.
    const GTable<GSubject*>& Subjects() const { return fSubjects; }

private:
    GTable<GSubject*> fSubjects;  // each at most once; not owned
};
