/*
 * Packs the hint tables of a linearized save into bits, working from the layout of the parts and
 * the save's records. Build writes the tables one after another and notes where each begins
 * relative to the start of the hint data. The table writers share a pattern: gather the values,
 * find the least and greatest, derive column widths, then write a header and the columns. Lengths
 * come from the offsets of neighbouring objects in file order, so every offset must be final
 * before Build runs. The page offset table comes first because it also sets the identifier width
 * used by the embedded file table.
 */
#include "GANativeHintTables.h"

#include <algorithm>

#include "GAException.h"
#include "GASaveInfoTable.h"
#include "GBitWriter.h"
#include "GException.h"
#include "GMemoryOutStream.h"

namespace {

// A value that does not fit its field in the hint tables.
constexpr int32_t kHintValueTooLarge = 40037;
// An object of the layout that the save has no record (or offset) for.
constexpr int32_t kNoOffset = 1000107;

// The first value that no longer fits 32 bits; the shift is done in 64 bits because it would
// overflow an int.
constexpr int64_t kLimit32 = int64_t(1) << 32;

// The fields of one table, checked against their widths: a value that
// would lose bits fails the save instead of writing a wrong table.
class TableWriter {
public:
    explicit TableWriter(GBuffer& data) : fStream(data), fBits(fStream) {}

    // A location, length, count or number in a 32-bit item.
    void Put32(int64_t value) {
        if (value < 0 || value >= kLimit32) throw GSimpleException(kHintValueTooLarge);
        fBits.Write(static_cast<uint32_t>(value), 32);
    }
    // A width or constant in a 16-bit item.
    void Put16(int64_t value) {
        if (value < 0 || value > 0xFFFF) throw GSimpleException(kHintValueTooLarge);
        fBits.Write(static_cast<uint32_t>(value), 16);
    }
    // One item of a column of the given width.
    void Put(int64_t value, int32_t width) {
        // A width of 0 accepts only the value 0, and a width of 3 accepts 0 to 7. The limit check
        // comes first, so the cast below cannot lose bits.
        if (value < 0 || value >= kLimit32 || GANativeHintTables::Bits(static_cast<uint64_t>(value)) > width)
            throw GSimpleException(kHintValueTooLarge);
        fBits.Write(static_cast<uint32_t>(value), width);
    }
    void Zeros(int32_t n) { fBits.WriteFill(0, n); }
    void Align() { fBits.Align(); }
    void Finish() { fBits.Flush(); }

private:
    // Must stay declared before fBits, which is constructed on it.
    GMemoryOutStream fStream;
    GBitWriter fBits;
};

// Collects the extremes of a column. With nothing added both stay 0, so an empty column gets width
// 0.
struct Range {
    int64_t least = 0;
    int64_t greatest = 0;
    bool any = false;
    void Add(int64_t v) {
        if (!any || v < least) least = v;
        if (!any || v > greatest) greatest = v;
        any = true;
    }
    // The width for items stored as differences from the least: 5, 9 and 7 are stored as 0, 4 and
    // 2 and need 3 bits.
    int32_t Width() const { return GANativeHintTables::Bits(static_cast<uint64_t>(greatest - least)); }
    // The width for items stored whole: 5, 9 and 7 need 4 bits.
    int32_t GreatestWidth() const { return GANativeHintTables::Bits(static_cast<uint64_t>(greatest)); }
};

}  // namespace

GANativeHintTables::Layout::Layout() {
    for (int64_t& offset : partOffsets) offset = 0;
}

GANativeHintTables::GANativeHintTables(const Layout& layout, const GASaveInfoTable& table)
    : fLayout(layout), fTable(table), fIdentifierWidth(0) {}

GANativeHintTables::~GANativeHintTables() {}

// Counts the shifts until nothing is left: 5 is binary 101 and gives 3, 8 gives 4.
int32_t GANativeHintTables::Bits(uint64_t x) {
    int32_t n = 0;
    while (x != 0) {
        ++n;
        x >>= 1;
    }
    return n;
}

void GANativeHintTables::Build(GBuffer& data) {
    fPositions.RemoveAll();
    // The buffer may already hold bytes, so positions are counted from here and not from its
    // start.
    const int64_t base = data.Length();
    WritePageOffsetTable(data);
    fPositions.Append(Position(GName("S"), data.Length() - base));
    WriteSharedObjectTable(data);
    bool thumbnails = false;
    // One page with thumbnails is enough. WriteThumbnailTable relies on this test, as it reads the
    // first thumbnail without checking that there is one.
    for (int32_t i = 0; i < fLayout.pages.Count(); ++i) thumbnails = thumbnails || !fLayout.pages[i].thumbnails.IsEmpty();
    if (thumbnails) {
        fPositions.Append(Position(GName("T"), data.Length() - base));
        WriteThumbnailTable(data);
    }
    for (int32_t i = 0; i < fLayout.generic.Count(); ++i) {
        fPositions.Append(Position(fLayout.generic[i].name, data.Length() - base));
        GMemoryOutStream stream(data);
        GBitWriter bits(stream);
        WriteGenericTable(bits, fLayout.generic[i]);
        bits.Flush();
    }
    for (int32_t i = 0; i < fLayout.extended.Count(); ++i) {
        fPositions.Append(Position(fLayout.extended[i].name, data.Length() - base));
        WriteExtendedTable(data, fLayout.extended[i]);
    }
    if (!fLayout.embedded.IsEmpty()) {
        fPositions.Append(Position(GName("B"), data.Length() - base));
        WriteEmbeddedFileTable(data);
    }
}

// Fails the save when the layout names an object without a record, since no offset could be given
// for it.
const GASaveInfo& GANativeHintTables::Record(const GAObjectId& id) const {
    const GASaveInfo* record = fTable.Find(id);
    if (!record) throw GAExLowLevelNative(kNoOffset);
    return *record;
}

int64_t GANativeHintTables::OffsetOf(const GAObjectId& id) const { return Record(id).offset; }

int64_t GANativeHintTables::LengthOf(int32_t part, int32_t index, int64_t n) const {
    const int64_t from = OffsetOf(fLayout.parts[part][index]);
    int64_t next = int64_t(index) + n;
    int32_t p = part;
    // Carries the index over into later parts, passing empty ones. With 3 objects in part 6 and
    // none in part 7, index 2 and n 1 give next 3, then 0 in part 7, then 0 in part 8, whose first
    // object ends the length.
    while (p < kPartCount && next >= fLayout.parts[p].Count()) {
        next -= fLayout.parts[p].Count();
        ++p;
    }
    const int64_t to = p < kPartCount ? OffsetOf(fLayout.parts[p][static_cast<int32_t>(next)]) : fLayout.partOffsets[11];
    return to - from;
}

int64_t GANativeHintTables::LengthFrom(const GAObjectId& first, int64_t count) const {
    const GASaveInfo& record = Record(first);
    // The place in the record must exist in the layout, because LengthOf indexes with it
    // unchecked.
    if (record.part >= kPartCount || int64_t(record.partIndex) >= fLayout.parts[record.part].Count())
        throw GAExLowLevelNative(kNoOffset);
    return LengthOf(record.part, static_cast<int32_t>(record.partIndex), count);
}

// Numbers the objects of part 6 from 0 and continues with those of part 8: with 5 objects in part
// 6, index 2 of part 8 becomes 7. WriteSharedObjectTable lists its entries in this same order, so
// the two must change together.
bool GANativeHintTables::IdentifierOf(const GAObjectId& id, uint32_t& out) const {
    const GASaveInfo* record = fTable.Find(id);
    if (!record) return false;
    if (record->part == 6) {
        out = record->partIndex;
        return true;
    }
    if (record->part == 8) {
        out = record->partIndex + static_cast<uint32_t>(fLayout.parts[6].Count());
        return true;
    }
    return false;
}

void GANativeHintTables::WritePageOffsetTable(GBuffer& data) {
    const GTable<Page>& pages = fLayout.pages;
    const int32_t n = pages.Count();
    GTable<int64_t> lengths;
    GTable<GTable<uint32_t>> identifiers;
    Range objects, length, references, ids;
    for (int32_t p = 0; p < n; ++p) {
        objects.Add(pages[p].objectCount);
        lengths.Append(LengthFrom(pages[p].dict, pages[p].objectCount));
        length.Add(lengths[p]);
        GTable<uint32_t> refs;
        // The first page refers to no shared object: all it uses comes
        // with it.
        if (p > 0) {
            for (int32_t i = 0; i < pages[p].shared.Count(); ++i) {
                uint32_t id = 0;
                // Objects outside the two parts have no entry in the shared object table, so they
                // are left out here and do not count as references.
                if (IdentifierOf(pages[p].shared[i], id)) {
                    refs.Append(id);
                    ids.Add(id);
                }
            }
        }
        references.Add(refs.Count());
        identifiers.Append(refs);
    }
    const int32_t objectWidth = objects.Width();
    const int32_t lengthWidth = length.Width();
    // The header has no least value for reference counts and identifiers, so they are stored whole
    // and need the width of the greatest.
    const int32_t referenceWidth = references.GreatestWidth();
    // Kept in the member because WriteEmbeddedFileTable and GetIdentifierWidth need it later.
    fIdentifierWidth = ids.GreatestWidth();

    TableWriter w(data);
    w.Put32(objects.least);
    w.Put32(fLayout.parts[6].IsEmpty() ? 0 : OffsetOf(fLayout.parts[6][0]));
    w.Put16(objectWidth);
    w.Put32(length.least);
    w.Put16(lengthWidth);
    w.Put32(0);  // least content-stream offset
    w.Put16(0);
    w.Put32(0);  // least content-stream length
    w.Put16(lengthWidth);
    w.Put16(referenceWidth);
    w.Put16(fIdentifierWidth);
    w.Put16(0);  // numerators
    w.Put16(1);  // denominator
    // Each column holds one item per page in page order, and the next column starts at a byte
    // boundary. A reader adds the least count from the header to get the real one.
    for (int32_t p = 0; p < n; ++p) w.Put(pages[p].objectCount - objects.least, objectWidth);
    w.Align();
    for (int32_t p = 0; p < n; ++p) w.Put(lengths[p] - length.least, lengthWidth);
    w.Align();
    for (int32_t p = 0; p < n; ++p) w.Put(identifiers[p].Count(), referenceWidth);
    w.Align();
    // The identifiers of all pages run on without padding; the counts written before tell where
    // each page's list ends.
    for (int32_t p = 0; p < n; ++p) {
        for (int32_t i = 0; i < identifiers[p].Count(); ++i) w.Put(identifiers[p][i], fIdentifierWidth);
    }
    w.Align();
    // The numerators have no bits; the content-stream offsets neither.
    for (int32_t p = 0; p < n; ++p) w.Put(lengths[p] - length.least, lengthWidth);
    w.Align();
    w.Finish();
}

void GANativeHintTables::WriteSharedObjectTable(GBuffer& data) {
    const GTable<GAObjectId>& first = fLayout.parts[6];
    const GTable<GAObjectId>& shared = fLayout.parts[8];
    GTable<int64_t> lengths;
    Range length;
    // Each length runs to the next object in the file, also for the last
    // shared object: the part offsets are those of the line end before an
    // object, one byte short of the next object's offset.
    for (int32_t i = 0; i < first.Count(); ++i) lengths.Append(LengthOf(6, i, 1));
    for (int32_t i = 0; i < shared.Count(); ++i) lengths.Append(LengthOf(8, i, 1));
    for (int32_t i = 0; i < lengths.Count(); ++i) length.Add(lengths[i]);
    const int32_t lengthWidth = length.Width();

    TableWriter w(data);
    // The number and offset describe the first object of part 8 only; both are 0 when that part is
    // empty.
    w.Put32(shared.IsEmpty() ? 0 : Record(shared[0]).number);
    w.Put32(shared.IsEmpty() ? 0 : OffsetOf(shared[0]));
    w.Put32(first.Count());
    // Counts the entries of both parts, while the item before counts those of part 6 alone.
    w.Put32(lengths.Count());
    w.Put16(0);  // one object per group
    w.Put32(length.least);
    w.Put16(lengthWidth);
    for (int32_t i = 0; i < lengths.Count(); ++i) w.Put(lengths[i] - length.least, lengthWidth);
    w.Align();
    // No group carries a signature.
    w.Zeros(lengths.Count());
    w.Finish();
}

void GANativeHintTables::WriteThumbnailTable(GBuffer& data) {
    const GTable<Page>& pages = fLayout.pages;
    GTable<int64_t> skips, counts, lengths;
    int32_t firstPage = -1;
    int64_t skip = 0;
    for (int32_t p = 0; p < pages.Count(); ++p) {
        const GTable<GAObjectId>& thumbs = pages[p].thumbnails;
        if (thumbs.IsEmpty()) {
            // Counts the pages without thumbnails since the last page that had some. If only pages
            // 1 and 4 of five have thumbnails, counting from 0, the skips are 1 and 2; such pages
            // at the end leave no trace in the table.
            ++skip;
            continue;
        }
        if (firstPage < 0) firstPage = p;
        skips.Append(skip);
        skip = 0;
        counts.Append(thumbs.Count());
        // Measured from the first thumbnail object, which assumes that a page's thumbnail objects
        // lie together in file order.
        lengths.Append(LengthFrom(thumbs[0], thumbs.Count()));
    }
    Range skipRange, count, length;
    for (int32_t i = 0; i < skips.Count(); ++i) {
        skipRange.Add(skips[i]);
        count.Add(counts[i]);
        length.Add(lengths[i]);
    }
    const GTable<GAObjectId>& shared = fLayout.sharedThumbnails;
    const GAObjectId& head = pages[firstPage].thumbnails[0];

    TableWriter w(data);
    w.Put32(Record(head).number);
    w.Put32(OffsetOf(head));
    w.Put32(skips.Count());
    // Skips are stored whole, unlike the counts and lengths, which are stored as differences from
    // their least values.
    w.Put16(skipRange.GreatestWidth());
    w.Put32(length.least);
    w.Put16(length.Width());
    w.Put32(count.least);
    w.Put16(count.Width());
    w.Put32(shared.IsEmpty() ? 0 : Record(shared[0]).number);
    w.Put32(shared.IsEmpty() ? 0 : OffsetOf(shared[0]));
    w.Put32(shared.Count());
    // The total length of all shared thumbnail objects, measured as one run from the first.
    w.Put32(shared.IsEmpty() ? 0 : LengthFrom(shared[0], shared.Count()));
    for (int32_t i = 0; i < skips.Count(); ++i) w.Put(skips[i], skipRange.GreatestWidth());
    w.Align();
    for (int32_t i = 0; i < counts.Count(); ++i) w.Put(counts[i] - count.least, count.Width());
    w.Align();
    for (int32_t i = 0; i < lengths.Count(); ++i) w.Put(lengths[i] - length.least, length.Width());
    w.Align();
    w.Finish();
}

// Writes four 32-bit items: object number, offset, object count and total length. The extended
// table starts with the same four.
void GANativeHintTables::WriteGenericTable(GBitWriter& bits, const Entry& entry) {
    if (entry.count == 0) {
        // An entry without objects has no record to look up, so its four items are written as 128
        // zero bits.
        bits.WriteFill(0, 128);
        return;
    }
    const int64_t values[] = {Record(entry.first).number, OffsetOf(entry.first), entry.count,
                              LengthFrom(entry.first, entry.count)};
    for (int64_t value : values) {
        // This writer uses the bit writer directly, so it makes the range check that TableWriter
        // makes elsewhere.
        if (value < 0 || value >= kLimit32) throw GSimpleException(kHintValueTooLarge);
        bits.Write(static_cast<uint32_t>(value), 32);
    }
}

void GANativeHintTables::WriteExtendedTable(GBuffer& data, const Entry& entry) {
    GTable<uint32_t> ids;
    Range range;
    for (int32_t i = 0; i < entry.shared.Count(); ++i) {
        uint32_t id = 0;
        if (IdentifierOf(entry.shared[i], id)) {
            // Collected before anything is written, because the count and the width precede the
            // identifiers in the table.
            ids.Append(id);
            range.Add(id);
        }
    }
    // Taken from this entry's own identifiers and written into the table, so it does not depend on
    // fIdentifierWidth.
    const int32_t width = range.GreatestWidth();
    GMemoryOutStream stream(data);
    GBitWriter bits(stream);
    WriteGenericTable(bits, entry);
    bits.Write(static_cast<uint32_t>(ids.Count()), 32);
    bits.Write(static_cast<uint32_t>(width), 16);
    for (int32_t i = 0; i < ids.Count(); ++i) bits.Write(ids[i], width);
    bits.Align();
    bits.Flush();
}

// Writes one row of values for each embedded-file entry, column by column. Build calls it only
// when there is an entry, as the header takes its number and offset from entry 0.
void GANativeHintTables::WriteEmbeddedFileTable(GBuffer& data) {
    const GTable<Entry>& entries = fLayout.embedded;
    GTable<int64_t> numbers, lengths;
    GTable<GTable<uint32_t>> identifiers;
    Range number, count, length, references;
    for (int32_t i = 0; i < entries.Count(); ++i) {
        numbers.Append(Record(entries[i].first).number);
        lengths.Append(LengthFrom(entries[i].first, entries[i].count));
        GTable<uint32_t> refs;
        for (int32_t k = 0; k < entries[i].shared.Count(); ++k) {
            uint32_t id = 0;
            // Objects without an identifier are dropped, so the count stored for the entry is that
            // of refs and not of the layout's list.
            if (IdentifierOf(entries[i].shared[k], id)) refs.Append(id);
        }
        number.Add(numbers[i]);
        count.Add(entries[i].count);
        length.Add(lengths[i]);
        references.Add(refs.Count());
        identifiers.Append(refs);
    }

    TableWriter w(data);
    w.Put32(numbers[0]);
    w.Put32(OffsetOf(entries[0].first));
    w.Put32(entries.Count());
    // The header has no least values, so each of the four columns is stored whole at the width of
    // its greatest item.
    w.Put16(number.GreatestWidth());
    w.Put16(count.GreatestWidth());
    w.Put16(length.GreatestWidth());
    w.Put16(references.GreatestWidth());
    for (int32_t i = 0; i < entries.Count(); ++i) w.Put(numbers[i], number.GreatestWidth());
    w.Align();
    for (int32_t i = 0; i < entries.Count(); ++i) w.Put(entries[i].count, count.GreatestWidth());
    w.Align();
    for (int32_t i = 0; i < entries.Count(); ++i) w.Put(lengths[i], length.GreatestWidth());
    w.Align();
    for (int32_t i = 0; i < entries.Count(); ++i) w.Put(identifiers[i].Count(), references.GreatestWidth());
    w.Align();
    for (int32_t i = 0; i < entries.Count(); ++i) {
        // This width was set by WritePageOffsetTable, which must therefore have run before. An
        // identifier that needs more bits fails in Put.
        for (int32_t k = 0; k < identifiers[i].Count(); ++k) w.Put(identifiers[i][k], fIdentifierWidth);
    }
    w.Align();
    w.Finish();
}
