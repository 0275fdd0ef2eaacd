/*
 * Passes the modified flag up the chain of holders until one does not track modifications, and
 * stacks earlier values of this holder's own flag for later return.
 */
#include "GrRecordCollectionParent.h"

GrRecordCollectionParent::~GrRecordCollectionParent() = default;

void GrRecordCollectionParent::NoteModified() {
    for (GrRecordCollectionParent* holder = this; holder && holder->fTrackModifications; holder = holder->fParent)
        holder->fModified = true;
}

void GrRecordCollectionParent::PushModified() { fSavedModified.Append(fModified ? 1 : 0); }

void GrRecordCollectionParent::PopModified() {
    // A pop without a matching push leaves the flag unchanged.
    if (fSavedModified.IsEmpty()) return;
    fModified = fSavedModified[fSavedModified.Count() - 1] != 0;
    fSavedModified.RemoveAt(fSavedModified.Count() - 1);
}
