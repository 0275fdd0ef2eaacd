#pragma once
// The parsed font files (or CMaps) of the object factory, keyed by the PDF
// object they were parsed from. A parse stays "in use" while anybody but the
// cache shares it; once only the cache holds it, it becomes "idle" at the
// next insertion, and at most 10 idle parses are kept, the one used longest
// ago going first. Ages count uses of the cache, not time.
#include <cstdint>

#include "GADoc.h"
#include "GDict.h"
#include "GFParsedStream.h"
#include "GOObjectIdentity.h"

class GOParsedStreamCache {
public:
    static constexpr int32_t kMaxIdle = 10;

    GOParsedStreamCache();
    ~GOParsedStreamCache();
    GOParsedStreamCache(const GOParsedStreamCache&) = delete;
    GOParsedStreamCache& operator=(const GOParsedStreamCache&) = delete;

    // Copies the parse of `object` to `out` and marks it used; false when
    // the object has none here.
    bool Lookup(const GAObject& object, GFParsedStream& out);
    // Keeps `stream` as the parse of `object`, in use.
    void Insert(const GAObject& object, const GFParsedStream& stream);
    // Drops every parse of the document's objects.
    void ForgetDocument(const GADoc& document);
    // Drops the document's parses that nobody but the cache uses.
    void PurgeDocument(const GADoc& document);

    int32_t InUseCount() const { return fInUse.Count(); }
    int32_t IdleCount() const { return fIdle.Count(); }
    bool IsInUse(const GAObject& object) const { return fInUse.Contains(object); }
    bool IsIdle(const GAObject& object) const { return fIdle.Contains(object); }

private:
    struct Entry {
        GFParsedStream stream;
        uint32_t stamp;
    };
    typedef GDict<GAObject, Entry, GOObjectIdentity> Table;

    // Removes the entries of `table` whose object belongs to `document` and
    // that `drop` accepts. An object that cannot say its document stays.
    template <class Drop>
    static void RemoveOfDocument(Table& table, const GADoc& document, Drop drop);

    Table fInUse;
    Table fIdle;
    uint32_t fCounter;
};
