#pragma once
// A document's undo history: the records of its object edits, oldest first,
// grouped by checkpoints that the document model sets around each action.
// Undo and Redo replay the records back or forward to a checkpoint and
// announce themselves on the document signals 700 to 703; a checkpoint that
// is dropped is announced on 743 with its id.
#include <cstdint>

#include "GTable.h"

class GADoc;
class GADocImp;
class GAObject;
class GAUndoInfo;

class GAUndoManager {
public:
    // At most this many checkpoints are kept; the oldest goes first.
    static constexpr int32_t kMaxCheckpoints = 30;

    explicit GAUndoManager(GADocImp* doc);
    ~GAUndoManager();
    GAUndoManager(const GAUndoManager&) = delete;
    GAUndoManager& operator=(const GAUndoManager&) = delete;

    // Takes ownership. Before the first checkpoint the record is dropped:
    // such edits cannot be undone.
    void AddUndoInfo(GAUndoInfo* record);
    uint32_t AddCheckpoint();
    // Back to the checkpoint of `id`; -1 means one checkpoint back.
    void Undo(uint32_t id);
    // Forward to the checkpoint of `id`; -1 means the current position.
    // Redoing to the last checkpoint redoes everything.
    void Redo(uint32_t id);
    // Deletes what is undone.
    void DiscardRedo();
    // Deletes every record and checkpoint.
    void Reset();

    bool IsSuspended() const { return fSuspended != 0; }
    // The flag that GAUndoSuspender sets.
    uint8_t& SuspendedFlag() { return fSuspended; }

    int32_t GetRecordCount() const { return fRecords.Count(); }
    int32_t GetCheckpointCount() const { return fIds.Count(); }
    uint32_t GetCheckpointId(int32_t index) const { return fIds[index]; }
    // -1 when nothing is undone; else the checkpoint the document stands at.
    int32_t GetPosition() const { return fPosition; }

    // The manager that records an edit of `object` now: null for in-memory
    // objects and while the document's recording is suspended.
    static GAUndoManager* RecorderFor(const GAObject& object);

private:
    GADoc Doc() const;
    int32_t IndexOf(uint32_t id) const;
    void SendDropped(uint32_t id);

    GTable<GAUndoInfo*> fRecords;
    GTable<int32_t> fStarts;
    GTable<uint32_t> fIds;
    uint32_t fLastId;
    int32_t fPosition;
    uint8_t fSuspended;
    GADocImp* fDoc;
};
