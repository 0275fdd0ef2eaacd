#pragma once
// The engine's view of one message queue in shared memory. A partner
// process makes the memory; this side opens it by session, process id and
// queue number, posts messages to it and takes them out.
//
// Layout (32-bit little-endian integers, offsets in the mapping):
//   0   S, the size the maker gave the mapping; the data area is the S - 4
//       bytes that follow, and positions count from its start
//   4   data 0: format version, 1
//   8   data 4: end, the position just past the last record (8 when empty)
//   12  data 8: records, back to back: kind, size (of what follows), then
//       for a message (kind 1) sender, message id, payload length L and the
//       L payload bytes, so that size = 12 + L; other kinds are skipped.
//
// Nothing in the memory is trusted: S must lie within the real mapping, and
// every read and write stays inside the data area, whatever the partner
// wrote there.
//
// Every operation holds the queue's lock, a named mutex that serialises the
// processes sharing the queue. Within this object the lock nests: the first
// level waits for the mutex, inner levels only count, so several operations
// can be made one step for the other processes by holding Lock around them.
#include <cstdint>

#include "GBuffer.h"
#include "GIPMutexBase.h"
#include "GIPCReceivedMessage.h"
#include "GNonCopyable.h"
#include "GTable.h"
#include "PWin32IPMutexImp.h"

namespace ovplatform {
class SharedMemoryView;
}

class GIPCQueue : public GNonCopyable {
public:
    static constexpr int32_t kMessageRecord = 1;
    static constexpr int32_t kVersion = 1;
    // Positions of the header fields and of the first record.
    static constexpr int32_t kVersionPosition = 0;
    static constexpr int32_t kEndPosition = 4;
    static constexpr int32_t kFirstRecordPosition = 8;

    // A closed queue.
    GIPCQueue();
    // Closes the queue; failures are not reported.
    ~GIPCQueue();

    // Opens the queue `queueNumber` of process `processId` in the namespace
    // of session `session` (-1: the global one). Raises 40162 for a name
    // that cannot be built, 2450 with the system's text when the memory
    // cannot be opened or mapped, 40161 when its size field does not fit
    // the real mapping, 40154 for a version other than 1. The queue stays
    // closed when it raises. An open queue is closed first.
    void Open(int32_t session, int32_t processId, int32_t queueNumber);
    // Unmaps the memory and closes the lock; nothing on a closed queue.
    void Close();
    bool IsOpen() const;

    // The queue's lock, nested within this object.
    void Lock();
    void Unlock();

    // The read and write position within the data area.
    int32_t GetPosition() const { return fPosition; }
    void SetPosition(int32_t position) { fPosition = position; }
    // The size of the data area; 0 when closed.
    int32_t GetDataSize() const { return fDataSize; }

    // Copy at most `count` bytes, as many as are left before the end of the
    // data area, and advance the position by that; return the count copied.
    int32_t ReadBytes(void* out, int32_t count);
    int32_t WriteBytes(const void* bytes, int32_t count);
    // Raise 40161 (reading) or 40160 (writing) when fewer bytes are left
    // than needed; a failing read or write leaves the position unchanged.
    int32_t ReadInt32();
    void WriteInt32(int32_t value);
    // A length (int32) followed by that many bytes; a negative length reads
    // as 40161.
    void ReadString(GBuffer& out);
    void WriteString(const GBuffer& bytes);

    // Appends a message when the data area has room for it (its 20 bytes of
    // record and message fields and the payload) after the last record;
    // false, with nothing changed, when it has not. Raises 40161 when the
    // queue's end field lies before the first record or beyond the data
    // area.
    bool Post(int32_t senderProcessId, int32_t messageId, const GBuffer& payload);
    // True when a message with this id and an equal payload is queued.
    bool Find(int32_t messageId, const GBuffer& payload);
    // Post unless Find: true when the message is queued or was.
    bool PostUnique(int32_t senderProcessId, int32_t messageId, const GBuffer& payload);
    // Appends every queued message to `out`, in order, and empties the
    // queue. Damaged contents end the taking: `out` then has the messages
    // read before the damage and the queue is left as it was.
    void TakeAll(GTable<GIPCReceivedMessage>& out);

private:
    using Mutex = GIPMutexBase<PWin32IPMutexImp>;

    // Holds the queue's lock for a scope.
    class Scope : public GNonCopyable {
    public:
        explicit Scope(GIPCQueue& queue) : fQueue(queue) { fQueue.Lock(); }
        ~Scope() {
            try {
                fQueue.Unlock();
            } catch (const GException&) {
                // Only a thread that does not hold the mutex fails here.
            }
        }

    private:
        GIPCQueue& fQueue;
    };

    // One record's fields, as far as they were read.
    struct RecordFields {
        int32_t kind = 0;
        int32_t next = 0;  // position of the record that follows
        int32_t senderProcessId = 0;
        int32_t messageId = 0;
        GBuffer payload;
    };

    // Reads the record at the position, which must end by `end` (40161
    // otherwise); true for a message, whose fields are then read too.
    bool ReadRecord(int32_t end, RecordFields& record);
    // Hands the messages to `visit` in order until it answers true for one;
    // whether one was found so.
    template <class Visit>
    bool VisitMessages(Visit&& visit);
    // The bytes left before the end of the data area; 0 at a position
    // outside of it.
    int32_t BytesLeft() const;
    uint8_t* DataArea() const;
    // The end field, checked to lie within the records' area (40161).
    int32_t ReadEnd();
    void CloseMemory();

    int32_t fPosition;
    int32_t fLockDepth;
    Mutex* fMutex;  // null while closed
    bool fOwnsMemory;
    ovplatform::SharedMemoryView* fMemory;  // null while closed
    int32_t fDataSize;                      // from the validated size field
};
