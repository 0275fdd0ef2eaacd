#pragma once
// GSubject for notifications that carry a value of type T: each observer is
// called with the subject, the value and the subject's hint. The subject keeps
// both sides' tables itself. The rules are those of GSubject: either side may
// be destroyed first, observers may attach, detach or be destroyed from inside
// a notification, and everything happens on one thread at a time.
#include <cstdint>

#include "GTable.h"

template <class T>
class GObserverT;

template <class T>
class GSubjectT {
public:
    GSubjectT() = default;
    // Detaches every observer still attached.
    virtual ~GSubjectT();

    GSubjectT(const GSubjectT&) = delete;
    GSubjectT& operator=(const GSubjectT&) = delete;

    // Links the observer and this subject, each in the other's table, once.
    virtual void Attach(GObserverT<T>* observer);
    // Removes the link from both tables.
    virtual void Detach(GObserverT<T>* observer);

    // Calls Update(this, value, hint) on each observer in order of
    // attachment, with the same walk as GSubject::Notify.
    void Notify(int32_t hint, const T& value);

    const GTable<GObserverT<T>*>& Observers() const { return fObservers; }

private:
    GTable<GObserverT<T>*> fObservers;  // each at most once; not owned
};

#include "GObserverT.h"

template <class T>
GSubjectT<T>::~GSubjectT() {
    while (fObservers.Count() > 0) {
        GObserverT<T>* observer = fObservers[0];
        fObservers.RemoveAt(0);
        const int32_t index = observer->fSubjects.Find(this);
        if (index >= 0) observer->fSubjects.RemoveAt(index);
    }
}

template <class T>
void GSubjectT<T>::Attach(GObserverT<T>* observer) {
    if (!observer) return;
    fObservers.AddUnique(observer);
    observer->fSubjects.AddUnique(this);
}

template <class T>
void GSubjectT<T>::Detach(GObserverT<T>* observer) {
    if (!observer) return;
    int32_t index = fObservers.Find(observer);
    if (index >= 0) fObservers.RemoveAt(index);
    index = observer->fSubjects.Find(this);
    if (index >= 0) observer->fSubjects.RemoveAt(index);
}

// The walk links a stack iterator into the table, which unlinks it again in
// its destructor (or forgets it, when the table went first); the compiler
// cannot see that and warns about the stored address.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
template <class T>
void GSubjectT<T>::Notify(int32_t hint, const T& value) {
    typename GTable<GObserverT<T>*>::Iterator it(fObservers);
    while (it.Next()) (*it)->Update(this, value, hint);
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
