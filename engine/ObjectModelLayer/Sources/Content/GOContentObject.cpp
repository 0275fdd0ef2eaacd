/*
 * Gives content objects their type set, change notices to the parent and process-wide serials.
 */
#include "GOContentObject.h"

#include <atomic>

#include "GOContent.h"

const GOTypeSet& GOContentObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOContentObject::GetTypeSet() const { return ClassTypeSet(); }

GOContentObject::~GOContentObject() = default;

void GOContentObject::NotifyChange() {
    // A fresh copy has no parent, so its changes go unreported.
    if (fParent) fParent->MarkModified();
}

uint64_t GOContentObject::NextSerial() {
    // Content is parsed on more than one thread.
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: serials need only be distinct, and they order no other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}
