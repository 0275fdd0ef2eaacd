#pragma once
// The data of the primary hint stream of a linearized file: the page
// offset, shared object, thumbnail, generic, extended generic and embedded
// file streams hint tables, bit-packed one after the other, each starting
// at a byte boundary. Built from the placement of a linearized save (the
// objects of each part in file order, where the parts begin and end) and
// the save's records (number, offset, part and place in the part of every
// written object), with offsets that do not count the hint stream itself.
//
// Offsets are record offsets: the position of an object's number. The
// length of n objects is the distance from the first one to the object
// that follows the n-th in file order.
#include <cstdint>

#include "GAObjectId.h"
#include "GBuffer.h"
#include "GName.h"
#include "GTable.h"

class GASaveInfoTable;
class GBitWriter;
struct GASaveInfo;

class GANativeHintTables {
public:
    // Parts 0 to 11; 4 document-level objects, 6 the first page, 7 the
    // other pages, 8 shared objects, 9 everything else.
    static constexpr int32_t kPartCount = 12;

    // A generic, extended generic or embedded-file entry: the objects
    // placed for one structure (`count` of them from `first`) and the
    // shared objects it refers to (extended and embedded-file entries).
    struct Entry {
        Entry(const GName& key, const GAObjectId& firstObject, uint32_t objectCount)
            : name(key), first(firstObject), count(objectCount) {}
        GName name;
        GAObjectId first;
        uint32_t count;
        GTable<GAObjectId> shared;
    };

    // One page: its dictionary, the number of objects written for it alone
    // (from the dictionary on), the objects it shares with other pages, and
    // its own thumbnail objects.
    struct Page {
        GAObjectId dict;
        uint32_t objectCount = 0;
        GTable<GAObjectId> shared;
        GTable<GAObjectId> thumbnails;
    };

    // What a linearized save placed, in file order.
    struct Layout {
        Layout();
        GTable<GAObjectId> parts[kPartCount];
        // Entry k is where part k begins, entry k + 1 where it ends.
        int64_t partOffsets[kPartCount + 1];
        GTable<Page> pages;
        GTable<GAObjectId> sharedThumbnails;
        GTable<Entry> generic;
        GTable<Entry> extended;
        GTable<Entry> embedded;
    };

    // Where a table begins in the hint data, under its key in the hint
    // stream's dictionary.
    struct Position {
        Position(const GName& k, int64_t p) : key(k), position(p) {}
        GName key;
        int64_t position;
    };

    // Borrows both; they must not change while the tables are built.
    GANativeHintTables(const Layout& layout, const GASaveInfoTable& table);
    ~GANativeHintTables();
    GANativeHintTables(const GANativeHintTables&) = delete;
    GANativeHintTables& operator=(const GANativeHintTables&) = delete;

    // Appends the tables to `data` and records their positions. A value
    // that does not fit its field fails with GSimpleException 40037.
    void Build(GBuffer& data);
    // Every table but the page offset table (which is at position 0).
    const GTable<Position>& GetPositions() const { return fPositions; }
    // The width of the shared object identifiers of the page offset table.
    int32_t GetIdentifierWidth() const { return fIdentifierWidth; }

    // The number of binary digits of x; 0 for 0.
    static int32_t Bits(uint64_t x);
    // The distance from the object at (part, index) to the object after
    // the n-th from it, walking on into the following parts; the start of
    // part 11 stands for the object after the last.
    int64_t LengthOf(int32_t part, int32_t index, int64_t n) const;

private:
    void WritePageOffsetTable(GBuffer& data);
    void WriteSharedObjectTable(GBuffer& data);
    void WriteThumbnailTable(GBuffer& data);
    void WriteGenericTable(GBitWriter& bits, const Entry& entry);
    void WriteExtendedTable(GBuffer& data, const Entry& entry);
    void WriteEmbeddedFileTable(GBuffer& data);

    const GASaveInfo& Record(const GAObjectId& id) const;
    int64_t OffsetOf(const GAObjectId& id) const;
    // The length of `count` objects from the object `first`.
    int64_t LengthFrom(const GAObjectId& first, int64_t count) const;
    // The identifier of a shared object; false when it lies neither in the
    // first-page part nor in the shared part.
    bool IdentifierOf(const GAObjectId& id, uint32_t& out) const;

    const Layout& fLayout;
    const GASaveInfoTable& fTable;
    GTable<Position> fPositions;
    int32_t fIdentifierWidth;
};
