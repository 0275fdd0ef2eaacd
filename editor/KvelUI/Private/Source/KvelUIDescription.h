#pragma once
// Resource descriptions: static arrays of records (ID, tag, value) ended by
// a record whose ID and tag are 0. A record tagged "pani", "meni", "coni"
// or "tnfi" opens a nested block that ends with its own zero record. The
// value is pointer-sized, so that records may carry addresses.
#include <cstdint>
#include <vector>

namespace KvelUI {

struct KvelUIDescriptionRecord {
    uint32_t id;
    uint32_t tag;
    intptr_t value;
};

using KvelUIDescription = const KvelUIDescriptionRecord*;

bool IsDescriptionEnd(const KvelUIDescriptionRecord& record);
// Whether the record opens a nested block.
bool OpensDescriptionBlock(uint32_t tag);
// The record after the one given, skipping a nested block whole; null at
// the end of the table.
KvelUIDescription NextTopLevelRecord(KvelUIDescription record);

// The value of the first top-level record of (id, tag). Asking for "pane",
// "menu", "cont" or "tnfo" also finds a block of that ID and yields the
// address of its first record.
bool FindDescriptionValue(KvelUIDescription table, uint32_t id, uint32_t tag, intptr_t& value);
bool HasDescriptionRecord(KvelUIDescription table, uint32_t id, uint32_t tag);

// A copy of the block and everything nested in it, with its end record,
// for passes that number or place its records: the tables themselves are
// constant data.
std::vector<KvelUIDescriptionRecord> CopyDescriptionBlock(KvelUIDescription description);

}  // namespace KvelUI
