/*
 * Keeps edit records in one list and marks in it where each checkpoint begins. The start and id
 * tables run in parallel: with starts 0, 3 and 5 and seven records, the second checkpoint owns
 * records 3 and 4. The position is -1 while nothing is undone; otherwise it is the index of the
 * checkpoint the document stands at, and the records from its start on are undone. Recording is
 * suspended during replay, because records edit through the same handles that would record new
 * edits.
 */
#include "GAUndoManager.h"

#include "GADoc.h"
#include "GADocImp.h"
#include "GADocSignals.h"
#include "GAUndoInfo.h"
#include "GAUndoSuspender.h"
#include "GPair.h"
#include "GSignal.h"

namespace {

void SendDocSignal(int32_t id, const GADoc& doc) { GSignal<GADoc>::Get(id)->Send(doc); }

}  // namespace

GAUndoManager::GAUndoManager(GADocImp* doc) : fLastId(0), fPosition(-1), fSuspended(0), fDoc(doc) {}

GAUndoManager::~GAUndoManager() {
    GAUndoSuspender suspend(fSuspended);
    fRecords.DeleteAll();
}

GADoc GAUndoManager::Doc() const { return GADoc(fDoc->GetObjectImp(), 0); }

int32_t GAUndoManager::IndexOf(uint32_t id) const {
    for (int32_t i = 0; i < fIds.Count(); ++i) {
        if (fIds[i] == id) return i;
    }
    return -1;
}

void GAUndoManager::SendDropped(uint32_t id) {
    GSignal<GPair<GADoc, uint32_t>>::Get(kGADocDroppedCheckpoint)->Send(GPair<GADoc, uint32_t>(Doc(), id));
}

GAUndoManager* GAUndoManager::RecorderFor(const GAObject& object) {
    if (object.IsInline()) return nullptr;
    GAUndoManager& manager = object.GetDoc().GetUndoManager();
    return manager.IsSuspended() ? nullptr : &manager;
}

void GAUndoManager::AddUndoInfo(GAUndoInfo* record) {
    if (fIds.Count() == 0) {
        // Recording is off while a record is destroyed, since that can release the last handle to
        // an object.
        GAUndoSuspender suspend(fSuspended);
        delete record;
        return;
    }
    try {
        // A new edit makes the undone records obsolete, so they go before it is appended.
        if (fPosition != -1) DiscardRedo();
        fRecords.Append(record);
    } catch (...) {
        // Ownership was taken on entry, so the record is deleted on failure too.
        GAUndoSuspender suspend(fSuspended);
        delete record;
        throw;
    }
}

uint32_t GAUndoManager::AddCheckpoint() {
    if (fPosition != -1) DiscardRedo();
    if (fIds.Count() >= kMaxCheckpoints) {
        SendDropped(fIds[0]);
        // The oldest checkpoint owns the records before the second start. Dropping it from starts
        // 0, 3, 5 deletes three records and leaves 0, 2.
        const int32_t n = fIds.Count() > 1 ? fStarts[1] : fRecords.Count();
        for (int32_t i = n - 1; i >= 0; --i) fRecords.DeleteAt(i);
        fStarts.RemoveAt(0);
        fIds.RemoveAt(0);
        for (int32_t i = 0; i < fStarts.Count(); ++i) fStarts[i] -= n;
    }
    const uint32_t id = fLastId + 1;
    fStarts.Append(fRecords.Count());
    try {
        fIds.Append(id);
    } catch (...) {
        // Takes the start back so that both tables keep the same length.
        fStarts.RemoveAt(fStarts.Count() - 1);
        throw;
    }
    fLastId = id;
    return id;
}

void GAUndoManager::Undo(uint32_t id) {
    if (fPosition == 0) return;
    int32_t target;
    if (id == static_cast<uint32_t>(-1))
        target = fPosition == -1 ? fIds.Count() - 1 : fPosition - 1;
    else
        target = IndexOf(id);
    // Covers an unknown id and a history without checkpoints, where the default target is also -1.
    if (target < 0) return;
    if (fPosition != -1 && target >= fPosition) return;

    {
        GAUndoSuspender suspend(fSuspended);
        SendDocSignal(kGADocWillUndo, Doc());
        // Records from the current position on are already undone, so the replay begins just
        // before them. With starts 0, 3, 5 and seven records, the first step back undoes 6 and 5,
        // the next 4 and 3.
        const int32_t end = fPosition == -1 ? fRecords.Count() - 1 : fStarts[fPosition] - 1;
        for (int32_t i = end; i >= fStarts[target]; --i) fRecords[i]->Undo();
        fPosition = target;
    }
    SendDocSignal(kGADocDidUndo, Doc());
}

void GAUndoManager::Redo(uint32_t id) {
    if (fPosition == -1) return;
    const int32_t target = id == static_cast<uint32_t>(-1) ? fPosition : IndexOf(id);
    if (target < 0 || target < fPosition) return;

    SendDocSignal(kGADocWillRedo, Doc());
    {
        GAUndoSuspender suspend(fSuspended);
        // No later start bounds the last checkpoint, so its own records are replayed too and the
        // position returns to -1.
        const bool last = target == fIds.Count() - 1;
        const int32_t end = last ? fRecords.Count() : fStarts[target];
        for (int32_t i = fStarts[fPosition]; i < end; ++i) fRecords[i]->Redo();
        fPosition = last ? -1 : target;
    }
    SendDocSignal(kGADocDidRedo, Doc());
}

void GAUndoManager::DiscardRedo() {
    if (fPosition == -1) return;
    GAUndoSuspender suspend(fSuspended);
    const int32_t start = fStarts[fPosition];
    for (int32_t i = fRecords.Count() - 1; i >= start; --i) fRecords.DeleteAt(i);
    // The checkpoint at the position stays: its start now equals the record count, so it is merely
    // empty.
    for (int32_t i = fIds.Count() - 1; i > fPosition; --i) {
        SendDropped(fIds[i]);
        fStarts.RemoveAt(i);
        fIds.RemoveAt(i);
    }
    fPosition = -1;
}

void GAUndoManager::Reset() {
    {
        GAUndoSuspender suspend(fSuspended);
        fRecords.DeleteAll();
        fStarts.RemoveAll();
        fIds.RemoveAll();
    }
    fPosition = -1;
    // Ids begin at 1 again, so they are unique only between two resets.
    fLastId = 0;
}
