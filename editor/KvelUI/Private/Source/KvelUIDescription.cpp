/*
 * Reads description tables: flat arrays of records in which some tags open a nested block, and a
 * record with id 0 and tag 0 closes the block or the table. Lookups step over nested blocks as a
 * whole, so they see one level only. Tables carry no length, so each must have its end record.
 */
#include "KvelUIDescription.h"

#include "ApplicationFolders.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// Both fields must be 0; a record with id 0 and another tag is ordinary.
bool IsDescriptionEnd(const KvelUIDescriptionRecord& record) { return record.id == 0 && record.tag == 0; }

bool OpensDescriptionBlock(uint32_t tag) {
    return tag == FourCharCode("pani") || tag == FourCharCode("meni") || tag == FourCharCode("coni") ||
           tag == FourCharCode("tnfi");
}

namespace {

// The block tag that a lookup of `tag` also matches; 0 when none.
uint32_t BlockTagFor(uint32_t tag) {
    if (tag == FourCharCode("pane")) return FourCharCode("pani");
    if (tag == FourCharCode("menu")) return FourCharCode("meni");
    if (tag == FourCharCode("cont")) return FourCharCode("coni");
    if (tag == FourCharCode("tnfo")) return FourCharCode("tnfi");
    return 0;
}

// The record after the end of the block that `opener` opens.
KvelUIDescription SkipBlock(KvelUIDescription opener) {
    KvelUIDescription record = opener + 1;
    while (!IsDescriptionEnd(*record)) {
        // A nested opener is skipped by recursion, so its end record is not taken for the end of
        // the outer block.
        if (OpensDescriptionBlock(record->tag))
            record = SkipBlock(record);
        else
            ++record;
    }
    return record + 1;
}

}  // namespace

KvelUIDescription NextTopLevelRecord(KvelUIDescription record) {
    if (!record || IsDescriptionEnd(*record)) return nullptr;
    // For opener, a, end, b, end, the record after the opener at this level is b.
    KvelUIDescription next = OpensDescriptionBlock(record->tag) ? SkipBlock(record) : record + 1;
    return IsDescriptionEnd(*next) ? nullptr : next;
}

bool FindDescriptionValue(KvelUIDescription table, uint32_t id, uint32_t tag, intptr_t& value) {
    if (!table || IsDescriptionEnd(*table)) return false;
    const uint32_t blockTag = BlockTagFor(tag);
    // The first match wins, in table order.
    for (KvelUIDescription record = table; record; record = NextTopLevelRecord(record)) {
        if (record->id != id) continue;
        if (record->tag == tag) {
            value = record->value;
            return true;
        }
        if (blockTag != 0 && record->tag == blockTag) {
            // For a nested block the value is the address of its first record, which can itself be
            // searched as a table; looking up "pane" also finds a "pani" block this way.
            value = reinterpret_cast<intptr_t>(record + 1);
            return true;
        }
    }
    return false;
}

bool HasDescriptionRecord(KvelUIDescription table, uint32_t id, uint32_t tag) {
    intptr_t value = 0;
    return FindDescriptionValue(table, id, tag, value);
}

std::vector<KvelUIDescriptionRecord> CopyDescriptionBlock(KvelUIDescription description) {
    if (!description) return {};
    KvelUIDescription end = description;
    // Depth counts open blocks: in opener, a, end, end, the first end takes it from 1 to 0 and the
    // second stops the loop, so four records are copied.
    for (int32_t depth = 0;; ++end) {
        if (IsDescriptionEnd(*end)) {
            if (depth == 0) break;
            --depth;
        } else if (OpensDescriptionBlock(end->tag)) {
            ++depth;
        }
    }
    // The closing record is included, so the copy can be walked like the original.
    return std::vector<KvelUIDescriptionRecord>(description, end + 1);
}

}  // namespace KvelUI
