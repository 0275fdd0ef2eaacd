/*
 * Keeps parsed streams in two tables, with an object in at most one of them. A lookup moves an
 * idle parse back in use, and an insertion sweeps unshared parses to idle and trims those before
 * it adds the new one. Both stamp entries from one counter, which orders them by last use.
 */
#include "GOParsedStreamCache.h"

#include "GAException.h"
#include "GTable.h"

namespace {

bool GOParsedStreamBelongsTo(const GAObject& object, const GADoc& document) {
    return object.GetDoc().GetObjectImp() == document.GetObjectImp();
}

}  // namespace

GOParsedStreamCache::GOParsedStreamCache() : fInUse(7), fIdle(7), fCounter(0) {}

GOParsedStreamCache::~GOParsedStreamCache() = default;

bool GOParsedStreamCache::Lookup(const GAObject& object, GFParsedStream& out) {
    if (Entry* entry = fInUse.Lookup(object)) {
        entry->stamp = fCounter++;
        out = entry->stream;
        return true;
    }
    Entry* idle = fIdle.Lookup(object);
    if (!idle) return false;
    // The entry is copied before the removal below, which would leave `idle` pointing at a dropped
    // entry.
    Entry moved{idle->stream, fCounter};
    fInUse.Set(object, moved);
    ++fCounter;
    fIdle.Remove(object);
    out = moved.stream;
    return true;
}

void GOParsedStreamCache::Insert(const GAObject& object, const GFParsedStream& stream) {
    // Parses that only the cache still shares become idle.
    GTable<GAObject> unused;
    // A use count of 1 is the table's own share. Keys are gathered first because moving entries
    // during the walk would change the table under the index.
    for (int32_t i = fInUse.FirstEntry(); i >= 0; i = fInUse.NextEntry(i))
        if (fInUse.ValueAt(i).stream.GetUseCount() <= 1) unused.Append(fInUse.KeyAt(i));
    for (int32_t i = 0; i < unused.Count(); ++i) {
        const Entry* entry = fInUse.Lookup(unused[i]);
        fIdle.Set(unused[i], *entry);
        fInUse.Remove(unused[i]);
    }
    while (fIdle.Count() > kMaxIdle) {
        int32_t oldest = -1;
        uint32_t oldestAge = 0;
        for (int32_t i = fIdle.FirstEntry(); i >= 0; i = fIdle.NextEntry(i)) {
            // Unsigned subtraction keeps ages right when the counter wraps: counter 2 and stamp
            // 4294967294 give age 4.
            const uint32_t age = fCounter - fIdle.ValueAt(i).stamp;
            if (oldest < 0 || age > oldestAge) {
                oldest = i;
                oldestAge = age;
            }
        }
        // The key is copied out, since removing the entry would destroy the one in the table.
        const GAObject key = fIdle.KeyAt(oldest);
        fIdle.Remove(key);
    }
    // A new parse of an object replaces what the cache held for it.
    fIdle.Remove(object);
    fInUse.Set(object, Entry{stream, fCounter++});
}

template <class Drop>
void GOParsedStreamCache::RemoveOfDocument(Table& table, const GADoc& document, Drop drop) {
    GTable<GAObject> doomed;
    for (int32_t i = table.FirstEntry(); i >= 0; i = table.NextEntry(i)) {
        try {
            if (GOParsedStreamBelongsTo(table.KeyAt(i), document) && drop(table.ValueAt(i)))
                doomed.Append(table.KeyAt(i));
        } catch (GAException&) {
        }
    }
    for (int32_t i = 0; i < doomed.Count(); ++i) table.Remove(doomed[i]);
}

void GOParsedStreamCache::ForgetDocument(const GADoc& document) {
    RemoveOfDocument(fInUse, document, [](const Entry&) { return true; });
    RemoveOfDocument(fIdle, document, [](const Entry&) { return true; });
}

void GOParsedStreamCache::PurgeDocument(const GADoc& document) {
    // The entry is passed by reference because a copy would add a share, and no count would then
    // be 1.
    RemoveOfDocument(fInUse, document, [](const Entry& entry) { return entry.stream.GetUseCount() <= 1; });
    RemoveOfDocument(fIdle, document, [](const Entry&) { return true; });
}
