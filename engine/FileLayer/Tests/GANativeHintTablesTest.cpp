// The bit layout of the hint tables of a linearized file, read back field by
// field with a reader of its own (most significant bit first, each table
// starting at a byte boundary), over placements made by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GANativeHintTables.h"
#include "GASaveInfoTable.h"
#include "GBuffer.h"
#include "GException.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"

namespace {

using doctest::ErrorOf;

// Reads fields of the hint data most significant bit first.
class BitReader {
public:
    BitReader(const GBuffer& data, int64_t start) : fData(data), fBit(start * 8) {}

    uint64_t Read(int width) {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const int64_t byte = fBit / 8;
            EXPECT_LT(byte, fData.Length()) << "read past the end";
            if (byte >= fData.Length()) return value;
            const int bit = (fData.Data()[byte] >> (7 - fBit % 8)) & 1;
            value = (value << 1) | static_cast<uint64_t>(bit);
            ++fBit;
        }
        return value;
    }
    void Align() { fBit = (fBit + 7) / 8 * 8; }
    int64_t BytePosition() const { return (fBit + 7) / 8; }

private:
    const GBuffer& fData;
    int64_t fBit;
};

// Objects placed by hand: each with its original id, the number it is
// written under, its part and its offset.
class Placement {
public:
    GAObjectId Add(uint8_t part, uint32_t number, int64_t offset) {
        const GAObjectId id(1000 + number, 0);
        GASaveInfo info(number, 0);
        info.offset = offset;
        info.part = part;
        info.partIndex = static_cast<uint32_t>(layout.parts[part].Count());
        table.Set(id, info);
        layout.parts[part].Append(id);
        return id;
    }
    GANativeHintTables::Page& AddPage(const GAObjectId& dict, uint32_t objects) {
        GANativeHintTables::Page page;
        page.dict = dict;
        page.objectCount = objects;
        return layout.pages.Append(page);
    }
    void Ends(std::initializer_list<std::pair<int, int64_t>> offsets) {
        for (const auto& p : offsets) layout.partOffsets[p.first] = p.second;
    }

    GANativeHintTables::Layout layout;
    GASaveInfoTable table;
};

// Three pages: the first with three objects (the last shared with page
// 2), pages 2 and 3 with two objects each and one object shared by both,
// two objects in part 9.
struct ThreePages {
    ThreePages() {
        p.Add(4, 10, 100);
        p0 = p.Add(6, 11, 150);
        p.Add(6, 12, 200);
        s1 = p.Add(6, 13, 260);
        p1 = p.Add(7, 1, 300);
        p.Add(7, 2, 350);
        p2 = p.Add(7, 3, 400);
        p.Add(7, 4, 470);
        s2 = p.Add(8, 5, 520);
        r = p.Add(9, 6, 600);
        t = p.Add(9, 7, 650);
        p.Ends({{4, 99}, {5, 149}, {6, 149}, {7, 299}, {8, 519}, {9, 599}, {10, 700}, {11, 700}, {12, 700}});
        p.AddPage(p0, 3);
        GANativeHintTables::Page& second = p.AddPage(p1, 2);
        second.shared.Append(s1);
        second.shared.Append(s2);
        p.AddPage(p2, 2).shared.Append(s2);
    }
    Placement p;
    GAObjectId p0, p1, p2, s1, s2, r, t;
};

std::vector<uint64_t> ReadFields(BitReader& in, const std::vector<int>& widths) {
    std::vector<uint64_t> out;
    for (int w : widths) out.push_back(in.Read(w));
    return out;
}

int64_t PositionOf(const GANativeHintTables& hints, const char* key) {
    for (int32_t i = 0; i < hints.GetPositions().Count(); ++i) {
        if (hints.GetPositions()[i].key == GName(key)) return hints.GetPositions()[i].position;
    }
    return -1;
}

}  // namespace

TEST(GANativeHintTablesTest, BitsCountsBinaryDigits) {
    const std::pair<uint64_t, int32_t> cases[] = {{0, 0},   {1, 1},   {2, 2},          {3, 2},          {4, 3},
                                                  {255, 8}, {256, 9}, {0xFFFFFFFF, 32}, {0x100000000, 33}};
    for (const auto& c : cases) EXPECT_EQ(GANativeHintTables::Bits(c.first), c.second) << c.first;
}

TEST(GANativeHintTablesTest, LengthsRunToTheNextObjectAcrossParts) {
    ThreePages f;
    GANativeHintTables hints(f.p.layout, f.p.table);
    EXPECT_EQ(hints.LengthOf(6, 0, 3), 150);  // the first page, up to the first object of part 7
    EXPECT_EQ(hints.LengthOf(7, 2, 2), 120);  // the last page of part 7 ends at the shared part
    EXPECT_EQ(hints.LengthOf(8, 0, 1), 80);   // the last shared object runs to part 9's first object
    EXPECT_EQ(hints.LengthOf(9, 0, 2), 100);  // nothing follows: the end of part 9
    EXPECT_EQ(hints.LengthOf(4, 0, 0), 0);
}

TEST(GANativeHintTablesTest, PageOffsetAndSharedObjectTables) {
    ThreePages f;
    GBuffer data;
    GANativeHintTables hints(f.p.layout, f.p.table);
    hints.Build(data);

    BitReader in(data, 0);
    // Header: least objects 2, first page object at 150, width of 3 - 2,
    // least length 100, width of 150 - 100, the content-stream items, the
    // widths of the shared references (at most 2) and identifiers (at most
    // 3), no numerator bits, denominator 1.
    EXPECT_EQ(ReadFields(in, {32, 32, 16, 32, 16, 32, 16, 32, 16, 16, 16, 16, 16}),
              (std::vector<uint64_t>{2, 150, 1, 100, 6, 0, 0, 0, 6, 2, 2, 0, 1}));
    EXPECT_EQ(ReadFields(in, {1, 1, 1}), (std::vector<uint64_t>{1, 0, 0}));
    in.Align();
    EXPECT_EQ(ReadFields(in, {6, 6, 6}), (std::vector<uint64_t>{50, 0, 20}));
    in.Align();
    EXPECT_EQ(ReadFields(in, {2, 2, 2}), (std::vector<uint64_t>{0, 2, 1}));
    in.Align();
    // Page 2 refers to the first page's third object (2) and to the shared
    // object (3: after the first page's three); page 3 to the shared one.
    EXPECT_EQ(ReadFields(in, {2, 2, 2}), (std::vector<uint64_t>{2, 3, 3}));
    in.Align();
    EXPECT_EQ(ReadFields(in, {6, 6, 6}), (std::vector<uint64_t>{50, 0, 20}));
    in.Align();
    EXPECT_EQ(hints.GetIdentifierWidth(), 2);

    // The shared object table follows, at "S".
    ASSERT_EQ(PositionOf(hints, "S"), in.BytePosition());
    EXPECT_EQ(ReadFields(in, {32, 32, 32, 32, 16, 32, 16}), (std::vector<uint64_t>{5, 520, 3, 4, 0, 40, 6}));
    EXPECT_EQ(ReadFields(in, {6, 6, 6, 6}), (std::vector<uint64_t>{10, 20, 0, 40}));
    in.Align();
    EXPECT_EQ(ReadFields(in, {1, 1, 1, 1}), (std::vector<uint64_t>{0, 0, 0, 0}));
    in.Align();
    EXPECT_EQ(in.BytePosition(), data.Length());
    // No thumbnails, no generic entries: nothing else.
    EXPECT_EQ(hints.GetPositions().Count(), 1);
    EXPECT_EQ(PositionOf(hints, "T"), -1);
}

TEST(GANativeHintTablesTest, EqualPagesWriteNoColumnBits) {
    Placement p;
    const GAObjectId a = p.Add(6, 3, 100);
    p.Add(6, 4, 130);
    const GAObjectId b = p.Add(7, 1, 160);
    p.Add(7, 2, 190);
    p.Add(9, 5, 220);
    p.Ends({{4, 99}, {5, 99}, {6, 99}, {7, 159}, {8, 219}, {9, 219}, {10, 250}, {11, 250}, {12, 250}});
    p.AddPage(a, 2);
    p.AddPage(b, 2);
    GBuffer data;
    GANativeHintTables hints(p.layout, p.table);
    hints.Build(data);
    BitReader in(data, 0);
    EXPECT_EQ(ReadFields(in, {32, 32, 16, 32, 16, 32, 16, 32, 16, 16, 16, 16, 16}),
              (std::vector<uint64_t>{2, 100, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Every column is empty: the shared object table starts right after
    // the header.
    EXPECT_EQ(PositionOf(hints, "S"), 36);
    // Without a shared part the table lists the first page's objects only
    // and names no first shared object.
    in.Align();
    EXPECT_EQ(ReadFields(in, {32, 32, 32, 32, 16, 32, 16}), (std::vector<uint64_t>{0, 0, 2, 2, 0, 30, 0}));
}

TEST(GANativeHintTablesTest, GenericExtendedAndEmbeddedFileTables) {
    ThreePages f;
    f.p.layout.generic.Append(GANativeHintTables::Entry(GName("O"), f.r, 2));
    // An extended entry with references but no objects of its own.
    GANativeHintTables::Entry form(GName("V"), GAObjectId::NoObject(), 0);
    form.shared.Append(f.s1);
    form.shared.Append(f.s2);
    f.p.layout.extended.Append(form);
    f.p.layout.embedded.Append(GANativeHintTables::Entry(GName("B"), f.t, 1));
    GBuffer data;
    GANativeHintTables hints(f.p.layout, f.p.table);
    hints.Build(data);

    const int64_t o = PositionOf(hints, "O");
    const int64_t v = PositionOf(hints, "V");
    const int64_t b = PositionOf(hints, "B");
    ASSERT_EQ(hints.GetPositions().Count(), 4);
    EXPECT_EQ(o, 73);
    EXPECT_EQ(v, o + 16);
    EXPECT_EQ(b, v + 23);
    EXPECT_EQ(data.Length(), b + 23);

    BitReader generic(data, o);
    EXPECT_EQ(ReadFields(generic, {32, 32, 32, 32}), (std::vector<uint64_t>{6, 600, 2, 100}));
    BitReader extended(data, v);
    EXPECT_EQ(ReadFields(extended, {32, 32, 32, 32}), (std::vector<uint64_t>{0, 0, 0, 0}));
    EXPECT_EQ(ReadFields(extended, {32, 16, 2, 2}), (std::vector<uint64_t>{2, 2, 2, 3}));
    BitReader embedded(data, b);
    EXPECT_EQ(ReadFields(embedded, {32, 32, 32, 16, 16, 16, 16}), (std::vector<uint64_t>{7, 650, 1, 3, 1, 6, 0}));
    EXPECT_EQ(embedded.Read(3), 7u);
    embedded.Align();
    EXPECT_EQ(embedded.Read(1), 1u);
    embedded.Align();
    EXPECT_EQ(embedded.Read(6), 50u);
    embedded.Align();
    EXPECT_EQ(embedded.BytePosition(), data.Length());
}

TEST(GANativeHintTablesTest, ThumbnailTable) {
    ThreePages f;
    // Page 2 has two thumbnail objects, page 3 one, all of them sharing a
    // colour space.
    const GAObjectId t1 = f.p.Add(9, 20, 700);
    f.p.Add(9, 21, 740);
    const GAObjectId t3 = f.p.Add(9, 22, 800);
    const GAObjectId shared = f.p.Add(9, 23, 830);
    f.p.Ends({{10, 860}, {11, 860}, {12, 860}});
    f.p.layout.pages[1].thumbnails.Append(t1);
    f.p.layout.pages[1].thumbnails.Append(GAObjectId(1021, 0));
    f.p.layout.pages[2].thumbnails.Append(t3);
    f.p.layout.sharedThumbnails.Append(shared);
    GBuffer data;
    GANativeHintTables hints(f.p.layout, f.p.table);
    hints.Build(data);

    ASSERT_EQ(hints.GetPositions().Count(), 2);
    const int64_t t = PositionOf(hints, "T");
    ASSERT_GT(t, PositionOf(hints, "S"));
    BitReader in(data, t);
    // First object 20 at 700, two pages with thumbnails, skips 1 and 0,
    // lengths 100 and 30, counts 2 and 1, the shared object 23 at 830 and
    // 30 bytes long.
    EXPECT_EQ(ReadFields(in, {32, 32, 32, 16, 32, 16, 32, 16, 32, 32, 32, 32}),
              (std::vector<uint64_t>{20, 700, 2, 1, 30, 7, 1, 1, 23, 830, 1, 30}));
    EXPECT_EQ(ReadFields(in, {1, 1}), (std::vector<uint64_t>{1, 0}));
    in.Align();
    EXPECT_EQ(ReadFields(in, {1, 1}), (std::vector<uint64_t>{1, 0}));
    in.Align();
    EXPECT_EQ(ReadFields(in, {7, 7}), (std::vector<uint64_t>{70, 0}));
    in.Align();
    EXPECT_EQ(in.BytePosition(), data.Length());
}

TEST(GANativeHintTablesTest, AValueBeyondItsFieldFailsTheSave) {
    // A location at 4 GiB, a negative one, and a shared object whose length
    // reaches 4 GiB: none fits a 32-bit item.
    const std::vector<std::function<void(ThreePages&)>> breaks = {
        [](ThreePages& f) { f.p.table.Find(f.p0)->offset = int64_t(1) << 32; },
        [](ThreePages& f) { f.p.table.Find(f.s2)->offset = -1; },
        [](ThreePages& f) { f.p.table.Find(f.r)->offset = (int64_t(1) << 32) + 600; },
    };
    for (size_t i = 0; i < breaks.size(); ++i) {
        ThreePages f;
        breaks[i](f);
        GBuffer data;
        GANativeHintTables hints(f.p.layout, f.p.table);
        EXPECT_EQ(ErrorOf([&] { hints.Build(data); }), 40037) << i;
    }
    // Just below the limit is written.
    ThreePages f;
    const int64_t shift = (int64_t(1) << 32) - 1000;
    GASaveInfoTable::Records& records = f.p.table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) records.ValueAt(i).offset += shift;
    for (int k = 4; k <= 12; ++k) f.p.layout.partOffsets[k] += shift;
    GBuffer data;
    GANativeHintTables hints(f.p.layout, f.p.table);
    hints.Build(data);
    BitReader in(data, 0);
    EXPECT_EQ(ReadFields(in, {32, 32}), (std::vector<uint64_t>{2, uint64_t(150 + shift)}));
}
