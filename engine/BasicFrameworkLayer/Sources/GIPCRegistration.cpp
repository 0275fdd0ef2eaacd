/*
 * Keeps pairs of integers in a table in shared memory and remembers the same pairs in a local
 * list, so that the destructor knows which to take out. Enter appends at the table's end and
 * Remove fills a gap with the last entry. Both hold the table's lock throughout, get the end from
 * ReadEnd and store the new end last.
 */
#include "GIPCRegistration.h"

#include "GException.h"
#include "GIPCQueue.h"

namespace {

constexpr int32_t kRegistrationNoDataID = 40161;
constexpr int32_t kEntrySize = 8;

// Holds the table's lock for a scope.
class TableLock : public GNonCopyable {
public:
    explicit TableLock(GIPCQueue& table) : fTable(table) { fTable.Lock(); }
    ~TableLock() {
        try {
            fTable.Unlock();
        } catch (const GException&) {
            // Only a thread that does not hold the lock fails here.
        }
    }

private:
    GIPCQueue& fTable;
};

}  // namespace

GIPCRegistration::GIPCRegistration(GIPCQueue* table) : fTable(table) {}

GIPCRegistration::~GIPCRegistration() {
    for (int32_t i = fEntries.Count() - 1; i >= 0; --i) {
        try {
            // Remove changes only the shared table, so the indexes into fEntries hold during the
            // loop.
            Remove(fEntries[i]);
        } catch (const GException&) {
            break;
        }
    }
    delete fTable;
}

int32_t GIPCRegistration::ReadEnd() {
    fTable->SetPosition(kEndPosition);
    const int32_t end = fTable->ReadInt32();
    // Past this check the end lies between 12 and the data size, so the subtractions in Enter and
    // Remove cannot overflow.
    if (end < kFirstEntryPosition || end > fTable->GetDataSize()) throw GSimpleException(kRegistrationNoDataID);
    return end;
}

bool GIPCRegistration::Enter(int32_t first, int32_t second) {
    TableLock lock(*fTable);
    const int32_t end = ReadEnd();
    // With a data area of 100 bytes an end of 92 leaves just enough room; an end of 93 does not.
    if (fTable->GetDataSize() - end < kEntrySize) return false;
    // Remembered first, so that a failing append leaves the shared table untouched.
    fEntries.Append(GPair<int32_t, int32_t>(first, second));
    try {
        fTable->SetPosition(end);
        fTable->WriteInt32(first);
        fTable->WriteInt32(second);
        fTable->SetPosition(kEndPosition);
        fTable->WriteInt32(end + kEntrySize);
    } catch (...) {
        fEntries.RemoveAt(fEntries.Count() - 1);
        throw;
    }
    return true;
}

void GIPCRegistration::Remove(const GPair<int32_t, int32_t>& entry) {
    TableLock lock(*fTable);
    const int32_t end = ReadEnd();
    for (int32_t position = kFirstEntryPosition; end - position >= kEntrySize; position += kEntrySize) {
        fTable->SetPosition(position);
        const int32_t first = fTable->ReadInt32();
        const int32_t second = fTable->ReadInt32();
        if (first != entry.first || second != entry.second) continue;
        // With an end of 28 the entries lie at 12 and 20: removing the first copies 20 over 12 and
        // the end becomes 20.
        const int32_t last = end - kEntrySize;
        if (position != last) {
            fTable->SetPosition(last);
            const int32_t lastFirst = fTable->ReadInt32();
            const int32_t lastSecond = fTable->ReadInt32();
            fTable->SetPosition(position);
            fTable->WriteInt32(lastFirst);
            fTable->WriteInt32(lastSecond);
        }
        fTable->SetPosition(kEndPosition);
        fTable->WriteInt32(last);
        return;
    }
}
