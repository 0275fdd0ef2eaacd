/*
 * Reads and writes a message queue kept in shared memory that another process can also map. The
 * memory begins with its own total size in 4 bytes; the data area after it holds a version, the
 * end position and then the records, and fPosition is the cursor within that area. Open maps and
 * checks the memory, after which Post adds a record at the end and TakeAll reads the records and
 * resets the end. Methods that touch the data hold a counted lock, so they can call each other
 * freely. Sizes found in the memory are checked before use, since the partner wrote them.
 */
#include "GIPCQueue.h"

#include <cstring>
#include <string>

#include "GException.h"
#include "GIPCNames.h"
#include "PWinSessionInfo.h"
#include "platform/PlatformIpc.h"

namespace {

constexpr int32_t kUnknownVersionID = 40154;
constexpr int32_t kNoSpaceID = 40160;
constexpr int32_t kNoDataID = 40161;
constexpr int32_t kReadFailedID = 40163;
constexpr int32_t kWriteFailedID = 40164;

// Kind, size, sender, message id and payload length.
constexpr int64_t kMessageOverhead = 20;
// Sender, message id and payload length.
constexpr int32_t kMessageFieldsSize = 12;

// Made on first use and kept until the process ends.
const GSessionInfo& SessionInfo() {
    static const PWinSessionInfo* info = new PWinSessionInfo();
    return *info;
}

int32_t DecodeInt32(const uint8_t* bytes) {
    // The lowest byte comes first: 44, 1, 0, 0 gives 44 + 256 = 300. Shifting unsigned values
    // keeps a top byte of 128 or more from overflowing a signed int.
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(value);
}

void EncodeInt32(int32_t value, uint8_t* bytes) {
    const uint32_t v = static_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(v);
    bytes[1] = static_cast<uint8_t>(v >> 8);
    bytes[2] = static_cast<uint8_t>(v >> 16);
    bytes[3] = static_cast<uint8_t>(v >> 24);
}

std::string ToStdString(const GBuffer& bytes) {
    // The length is passed explicitly because the buffer is not assumed to end in a zero byte.
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

}  // namespace

GIPCQueue::GIPCQueue()
    : fPosition(0), fLockDepth(0), fMutex(nullptr), fOwnsMemory(false), fMemory(nullptr), fDataSize(0) {}

GIPCQueue::~GIPCQueue() { Close(); }

bool GIPCQueue::IsOpen() const { return fMemory != nullptr; }

void GIPCQueue::Open(int32_t session, int32_t processId, int32_t queueNumber) {
    Close();
    const GBuffer queueName = GIPCNames::GetQueueName(processId, queueNumber);
    fMutex = new Mutex(GIPCNames::kSharedDataLockObject, queueName);
    try {
        // Declared inside the try block, so it is gone before the handler below calls Close.
        Scope scope(*this);
        GBuffer mappingName = SessionInfo().GetNamespacePrefix(session);
        mappingName.Append(GIPCNames::Join(GIPCNames::GetObjectKindText(GIPCNames::kSharedDataObject), queueName));

        ovplatform::SharedMemoryView* memory = new ovplatform::SharedMemoryView();
        const int rc = ovplatform::OpenSharedMemory(ToStdString(mappingName), *memory);
        if (rc != 0) {
            delete memory;
            PWin32IPMutexImp::ThrowSystemError(rc);
        }
        // Stored before the checks, so that Close in the handler unmaps the view when one of them
        // throws.
        fMemory = memory;
        fOwnsMemory = true;

        // The maker's size must describe memory that is really there before
        // anything behind it is read.
        if (memory->Size() < 4) throw GSimpleException(kNoDataID);
        const int32_t declared = DecodeInt32(memory->Data());
        if (declared < 4 || static_cast<uint64_t>(declared) > memory->Size()) throw GSimpleException(kNoDataID);
        // The declared size counts its own 4 bytes: 1024 leaves a data area of 1020, and positions
        // run from 0 to 1020.
        fDataSize = declared - 4;

        fPosition = kVersionPosition;
        if (ReadInt32() != kVersion) throw GSimpleException(kUnknownVersionID);
    } catch (...) {
        Close();
        throw;
    }
}

void GIPCQueue::Close() {
    if (!fMutex && !fMemory) return;
    try {
        Lock();
    } catch (const GException&) {
        // Our own view goes all the same; the partner's memory stays as it is.
    }
    CloseMemory();
    // The mutex was taken once whatever the depth, so one Unlock below is enough. With the depth
    // at 0, an Unlock call that comes later does nothing.
    fLockDepth = 0;
    if (fMutex) {
        if (fMutex->IsLocked()) {
            try {
                fMutex->Unlock();
            } catch (const GException&) {
                // Closing the handle gives it up all the same.
            }
        }
        delete fMutex;
        fMutex = nullptr;
    }
    fPosition = 0;
}

void GIPCQueue::CloseMemory() {
    if (fMemory && fOwnsMemory) {
        ovplatform::CloseSharedMemory(*fMemory);
        delete fMemory;
    }
    fMemory = nullptr;
    fOwnsMemory = false;
    fDataSize = 0;
}

void GIPCQueue::Lock() {
    // Only the outermost call takes the mutex. The depth rises afterwards, so a failed lock is not
    // counted.
    if (fLockDepth == 0 && fMutex) fMutex->Lock();
    ++fLockDepth;
}

void GIPCQueue::Unlock() {
    if (fLockDepth <= 0) return;
    if (--fLockDepth == 0 && fMutex) fMutex->Unlock();
}

uint8_t* GIPCQueue::DataArea() const { return fMemory ? fMemory->Data() + 4 : nullptr; }

int32_t GIPCQueue::BytesLeft() const {
    // A cursor outside the data area counts as having no room, which makes reads and writes stop
    // instead of touching foreign memory.
    if (!fMemory || fPosition < 0 || fPosition > fDataSize) return 0;
    return fDataSize - fPosition;
}

int32_t GIPCQueue::ReadBytes(void* out, int32_t count) {
    Scope scope(*this);
    const int32_t left = BytesLeft();
    // A request is cut to what is left: with the cursor at 1016 of 1020, asking for 12 bytes
    // yields 4. Callers that need them all compare the returned count.
    const int32_t n = count <= 0 ? 0 : (count < left ? count : left);
    if (n > 0) {
        std::memcpy(out, DataArea() + fPosition, static_cast<size_t>(n));
        fPosition += n;
    }
    return n;
}

int32_t GIPCQueue::WriteBytes(const void* bytes, int32_t count) {
    Scope scope(*this);
    const int32_t left = BytesLeft();
    const int32_t n = count <= 0 ? 0 : (count < left ? count : left);
    if (n > 0) {
        std::memcpy(DataArea() + fPosition, bytes, static_cast<size_t>(n));
        fPosition += n;
    }
    return n;
}

int32_t GIPCQueue::ReadInt32() {
    Scope scope(*this);
    // Also the way a closed queue fails, since BytesLeft is 0 without memory.
    if (BytesLeft() < 4) throw GSimpleException(kNoDataID);
    const int32_t start = fPosition;
    uint8_t bytes[4];
    if (ReadBytes(bytes, 4) != 4) {
        fPosition = start;
        throw GSimpleException(kReadFailedID);
    }
    return DecodeInt32(bytes);
}

void GIPCQueue::WriteInt32(int32_t value) {
    Scope scope(*this);
    if (BytesLeft() < 4) throw GSimpleException(kNoSpaceID);
    const int32_t start = fPosition;
    uint8_t bytes[4];
    EncodeInt32(value, bytes);
    if (WriteBytes(bytes, 4) != 4) {
        fPosition = start;
        throw GSimpleException(kWriteFailedID);
    }
}

void GIPCQueue::ReadString(GBuffer& out) {
    Scope scope(*this);
    const int32_t start = fPosition;
    try {
        const int32_t length = ReadInt32();
        // The length comes from the partner: nothing is allocated for bytes
        // that are not there.
        if (length < 0 || length > BytesLeft()) throw GSimpleException(kNoDataID);
        GBuffer bytes;
        bytes.SetLength(length);
        if (ReadBytes(bytes.Data(), length) != length) throw GSimpleException(kReadFailedID);
        // The caller's buffer changes only after the whole string has been read.
        out.Swap(bytes);
    } catch (...) {
        fPosition = start;
        throw;
    }
}

void GIPCQueue::WriteString(const GBuffer& bytes) {
    Scope scope(*this);
    const int32_t length = bytes.Length();
    // Compared in 64 bits, because adding 4 to a length near the 32-bit limit would overflow.
    if (static_cast<int64_t>(BytesLeft()) < static_cast<int64_t>(length) + 4) throw GSimpleException(kNoSpaceID);
    const int32_t start = fPosition;
    try {
        WriteInt32(length);
        if (WriteBytes(bytes.Data(), length) != length) throw GSimpleException(kWriteFailedID);
    } catch (...) {
        // Only the cursor goes back; bytes already copied stay in memory.
        fPosition = start;
        throw;
    }
}

int32_t GIPCQueue::ReadEnd() {
    fPosition = kEndPosition;
    const int32_t end = ReadInt32();
    // An end equal to the first record position means an empty queue, and one equal to fDataSize a
    // full one.
    if (end < kFirstRecordPosition || end > fDataSize) throw GSimpleException(kNoDataID);
    return end;
}

bool GIPCQueue::ReadRecord(int32_t end, RecordFields& record) {
    record.kind = ReadInt32();
    const int32_t size = ReadInt32();
    const int32_t body = fPosition;
    // The size counts the bytes after the kind and size fields. If those fields themselves ran
    // past the end, the difference is negative and any size is refused.
    if (size < 0 || size > end - body) throw GSimpleException(kNoDataID);
    record.next = body + size;
    // Other kinds are skipped by their size; only next is set for them, so the caller must not use
    // the remaining fields.
    if (record.kind != kMessageRecord) return false;
    if (size < kMessageFieldsSize) throw GSimpleException(kNoDataID);
    record.senderProcessId = ReadInt32();
    record.messageId = ReadInt32();
    ReadString(record.payload);
    // ReadString is bounded by the data area, not by the record, so a payload that runs into the
    // next record is caught here.
    if (fPosition > record.next) throw GSimpleException(kNoDataID);
    return true;
}

bool GIPCQueue::Post(int32_t senderProcessId, int32_t messageId, const GBuffer& payload) {
    Scope scope(*this);
    const int32_t end = ReadEnd();
    fPosition = end;
    const int32_t length = payload.Length();
    // A 5-byte payload needs 25 bytes: 20 of fields and 5 of text. The size field then holds 17,
    // as kind and size do not count themselves.
    if (static_cast<int64_t>(fDataSize) - end < static_cast<int64_t>(length) + kMessageOverhead) return false;
    WriteInt32(kMessageRecord);
    WriteInt32(length + kMessageFieldsSize);
    WriteInt32(senderProcessId);
    WriteInt32(messageId);
    WriteString(payload);
    const int32_t newEnd = fPosition;
    fPosition = kEndPosition;
    // The end moves last, so a write that throws earlier leaves the new record outside the queue.
    WriteInt32(newEnd);
    return true;
}

template <class Visit>
bool GIPCQueue::VisitMessages(Visit&& visit) {
    const int32_t end = ReadEnd();
    int32_t position = kFirstRecordPosition;
    RecordFields record;
    while (position < end) {
        // Set afresh for each record, because reading may stop short of the next one. Each step
        // advances by at least the 8 bytes of kind and size, so the loop ends even on damaged
        // data.
        fPosition = position;
        if (ReadRecord(end, record) && visit(record)) return true;
        position = record.next;
    }
    return false;
}

bool GIPCQueue::Find(int32_t messageId, const GBuffer& payload) {
    Scope scope(*this);
    return VisitMessages(
        [&](const RecordFields& record) { return record.messageId == messageId && record.payload == payload; });
}

bool GIPCQueue::PostUnique(int32_t senderProcessId, int32_t messageId, const GBuffer& payload) {
    // Held across both calls, so no partner can post an equal message between the search and the
    // post.
    Scope scope(*this);
    // Counts as posted, so that the manager does not keep the message for another try.
    if (Find(messageId, payload)) return true;
    return Post(senderProcessId, messageId, payload);
}

void GIPCQueue::TakeAll(GTable<GIPCReceivedMessage>& out) {
    try {
        Scope scope(*this);
        VisitMessages([&](RecordFields& record) {
            GIPCReceivedMessage message;
            message.senderProcessId = record.senderProcessId;
            message.messageId = record.messageId;
            // The payload is swapped out to avoid a copy; the next ReadString replaces whatever is
            // left in the record.
            message.payload.Swap(record.payload);
            out.Append(message);
            // Going on after each message is what makes the visit reach them all.
            return false;
        });
        fPosition = kEndPosition;
        // Emptying moves only the end position; the old record bytes stay until later posts
        // overwrite them.
        WriteInt32(kFirstRecordPosition);
    } catch (const GException&) {
        // Damaged contents: what was read so far is handed on, the rest is
        // left for the partner to see.
    }
}
