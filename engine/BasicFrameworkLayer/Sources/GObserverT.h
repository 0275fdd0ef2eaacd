#pragma once
// The watching side of GSubjectT<T>. The observer's table of subjects is kept
// by the subjects; the observer detaches itself from all of them when it is
// destroyed.
#include <cstdint>

#include "GTable.h"

template <class T>
class GSubjectT;

template <class T>
class GObserverT {
public:
    GObserverT() = default;
    // Detaches the observer from every subject it still watches, last first.
    virtual ~GObserverT();

    GObserverT(const GObserverT&) = delete;
    GObserverT& operator=(const GObserverT&) = delete;

    // A notification with its value and the subject's hint. The default
    // forwards to Update(subject, hint).
    virtual void Update(GSubjectT<T>* subject, const T& value, int32_t hint) { Update(subject, hint); }
    // The default does nothing.
    virtual void Update(GSubjectT<T>* subject, int32_t hint) {}

    // The subjects this observer is attached to.
    const GTable<GSubjectT<T>*>& Subjects() const { return fSubjects; }

private:
    friend class GSubjectT<T>;

    GTable<GSubjectT<T>*> fSubjects;  // each at most once; not owned
};

#include "GSubjectT.h"

template <class T>
GObserverT<T>::~GObserverT() {
    while (fSubjects.Count() > 0) {
        GSubjectT<T>* subject = fSubjects[fSubjects.Count() - 1];
        subject->Detach(this);
        // In case a subclass's Detach left our side alone.
        const int32_t index = fSubjects.Find(subject);
        if (index >= 0) fSubjects.RemoveAt(index);
    }
}
