#include "GObserver.h"

#include "GSubject.h"

GObserver::~GObserver() {
    // Last first; each round takes the entry off the end of the table.
    while (fSubjects.Count() > 0) {
        GSubject* subject = fSubjects[fSubjects.Count() - 1];
        subject->Detach(this);
        // A subclass's Detach may not have come back to RemoveSubject: the
        // entry must go all the same, or the subject would be visited again.
        RemoveSubject(subject);
    }
}

void GObserver::Update(GSubject* subject, int32_t hint) { Update(subject); }

void GObserver::Update(GSubject* subject) {}

void GObserver::AddSubject(GSubject* subject) {
    if (subject) fSubjects.AddUnique(subject);
}

void GObserver::RemoveSubject(GSubject* subject) {
    const int32_t index = fSubjects.Find(subject);
    if (index >= 0) fSubjects.RemoveAt(index);
}
