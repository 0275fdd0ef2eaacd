#include "GSubject.h"

#include "GObserver.h"

GSubject::~GSubject() {
    while (fObservers.Count() > 0) {
        GObserver* observer = fObservers[0];
        fObservers.RemoveAt(0);
        observer->RemoveSubject(this);
    }
    // A Notify still running on this subject (an observer destroyed it from
    // inside Update) finds its walk ended when the table goes.
}

void GSubject::Attach(GObserver* observer) {
    if (!observer) return;
    fObservers.AddUnique(observer);
    observer->AddSubject(this);
}

void GSubject::Detach(GObserver* observer) {
    if (!observer) return;
    const int32_t index = fObservers.Find(observer);
    if (index >= 0) fObservers.RemoveAt(index);
    observer->RemoveSubject(this);
}

// The walk links a stack iterator into the table, which unlinks it again in
// its destructor (or forgets it, when the table went first); the compiler
// cannot see that and warns about the stored address.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
void GSubject::Notify(int32_t hint) {
    // A live iterator, so that observers may attach, detach or destroy
    // observers (or this subject) from inside Update: every observer that is
    // still attached when its turn comes is called exactly once. Nothing of
    // this object is touched after the last Update returns.
    GTable<GObserver*>::Iterator it(fObservers);
    while (it.Next()) (*it)->Update(this, hint);
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
