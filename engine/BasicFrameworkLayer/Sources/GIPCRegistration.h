#pragma once
// The entries this process made in a registration table shared with other
// processes, taken out again when the registration goes.
//
// The table is a queue's memory (GIPCQueue) used differently: the position
// just past the last entry at data 8, and from data 12 on entries of two
// 32-bit integers, in no particular order.
#include <cstdint>

#include "GNonCopyable.h"
#include "GPair.h"
#include "GTable.h"

class GIPCQueue;

class GIPCRegistration : public GNonCopyable {
public:
    static constexpr int32_t kEndPosition = 8;
    static constexpr int32_t kFirstEntryPosition = 12;

    // Takes over `table`, an opened queue.
    explicit GIPCRegistration(GIPCQueue* table);
    // Takes this process's entries out of the table, newest first (a
    // damaged table ends that quietly), then closes the table.
    ~GIPCRegistration();

    // Adds the entry to the table and remembers it; false when the table is
    // full. Raises 40161 when the table's end field lies outside its data
    // area, or another queue error.
    bool Enter(int32_t first, int32_t second);

    // The entries this process made, oldest first.
    const GTable<GPair<int32_t, int32_t>>& GetEntries() const { return fEntries; }

private:
    // Moves the table's last entry into the place of the first entry equal
    // to this one and shortens the table by one entry; nothing when absent.
    void Remove(const GPair<int32_t, int32_t>& entry);
    int32_t ReadEnd();

    GIPCQueue* fTable;
    GTable<GPair<int32_t, int32_t>> fEntries;
};
