// The resource-fork reader and check, and the detection aids, on real forks
// and a real TrueType file written by a font editor (read independently by
// a second reader, see resource_fork_oracle.py), on forks built here by the
// published layout, and on truncated and hostile variants of both.
#include "GResourceForkReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSniffing.h"
#include "GMemoryInStream.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using strtest::PathOf;

using Bytes = std::vector<uint8_t>;

// Packs the first four characters with the first one highest, so "NFNT" gives 0x4E464E54. The
// casts to uint8_t keep a character above 0x7F from being sign-extended over its neighbours.
uint32_t Tag(const char* four) {
    return (uint32_t(uint8_t(four[0])) << 24) | (uint32_t(uint8_t(four[1])) << 16) |
           (uint32_t(uint8_t(four[2])) << 8) | uint8_t(four[3]);
}

// Stores the low 16 bits of v, high byte first, and drops the rest. Put24 and Put32 depend on that
// cut. The vector must already be long enough, as nothing here grows it.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void Put24(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 16);
    Put16(b, at + 1, v);
}
// 0x12345678 is written as 12 34 by the first call and 56 78 by the second.
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v);
}

struct Resource {
    uint32_t type;
    // Signed, and written as its 16-bit pattern: -4 is stored as 0xFFFC and has to come back as
    // -4.
    int16_t id;
    std::string name;  // empty: none
    std::string data;
};

// Where the builder put things, for the tests that break them.
struct Layout {
    // Offsets count from the start of the fork, and dataLength includes the length word before
    // each resource.
    uint32_t dataOffset, mapOffset, dataLength, mapLength;
    uint32_t typeList, nameList;  // absolute
    // The order is that in which the types first appear among the resources, the same as in the
    // type list.
    std::vector<uint32_t> referenceLists;  // absolute, per type
};

// A resource fork in the published layout: header, 240 reserved bytes,
// the data section (a length word before each resource), then the map
// (a copy of the header, 4 + 2 + 2 reserved bytes, the type and name list
// offsets, the type list with its reference lists, the name list). With
// mapFirst the map comes before the data section.
Bytes BuildFork(const std::vector<Resource>& resources, Layout* layout = nullptr, bool mapFirst = false) {
    // Each type is listed once, where it first appears. Resources of one type need not be
    // neighbours in the input, but the map groups them by type.
    std::vector<uint32_t> types;
    for (const Resource& r : resources) {
        if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
    }
    Bytes data, names;
    std::vector<uint32_t> dataOffsets, nameOffsets;
    for (const Resource& r : resources) {
        // The stored offset is relative to the data section and points at the length word, not at
        // the first data byte.
        dataOffsets.push_back(uint32_t(data.size()));
        const size_t at = data.size();
        data.resize(at + 4);
        Put32(data, at, uint32_t(r.data.size()));
        data.insert(data.end(), r.data.begin(), r.data.end());
        if (r.name.empty()) {
            // 0xFFFF in the name field means that the resource has no name, so nothing is added to
            // the name list.
            nameOffsets.push_back(0xFFFF);
        } else {
            nameOffsets.push_back(uint32_t(names.size()));
            // A name is one length byte followed by its characters, so a test name may have at
            // most 255 of them.
            names.push_back(uint8_t(r.name.size()));
            names.insert(names.end(), r.name.begin(), r.name.end());
        }
    }
    // 28 is the 16-byte header copy, the 8 reserved bytes and the two 2-byte list offsets.
    const uint32_t typeListOffset = 28;
    Bytes map(typeListOffset + 2 + 8 * types.size());
    // The count is stored less one, so the resource list must not be empty: with no types this
    // would store 0xFFFF.
    Put16(map, typeListOffset, uint32_t(types.size() - 1));
    std::vector<uint32_t> listOffsets;
    for (size_t t = 0; t < types.size(); ++t) {
        // Reference lists follow the type entries one after another. With three types the first
        // begins at 28 + 2 + 24 = 54 in the map.
        const uint32_t list = uint32_t(map.size());
        listOffsets.push_back(list);
        uint32_t count = 0;
        for (size_t i = 0; i < resources.size(); ++i) {
            if (resources[i].type != types[t]) continue;
            const size_t at = map.size();
            // A reference takes 12 bytes: id, name offset, one byte left zero, the 24-bit data
            // offset and four more bytes left zero.
            map.resize(at + 12);
            Put16(map, at, uint16_t(resources[i].id));
            Put16(map, at + 2, nameOffsets[i]);
            Put24(map, at + 5, dataOffsets[i]);
            ++count;
        }
        const size_t entry = typeListOffset + 2 + 8 * t;
        Put32(map, entry, types[t]);
        Put16(map, entry + 4, count - 1);
        // The list offset counts from the type list, not from the map: a list at 54 is stored as
        // 26.
        Put16(map, entry + 6, list - typeListOffset);
    }
    // The name list can only be placed once all reference lists are in. The name offsets stored
    // earlier stay valid because they count from the start of this list.
    const uint32_t nameListOffset = uint32_t(map.size());
    map.insert(map.end(), names.begin(), names.end());
    Put16(map, 24, typeListOffset);
    Put16(map, 26, nameListOffset);

    const uint32_t first = 256;
    // Whichever section comes first starts at 256, after the 16-byte header and the 240 reserved
    // bytes, and the other follows without a gap.
    const uint32_t dataOffset = mapFirst ? first + uint32_t(map.size()) : first;
    const uint32_t mapOffset = mapFirst ? first : first + uint32_t(data.size());
    Bytes fork(first);
    Put32(fork, 0, dataOffset);
    Put32(fork, 4, mapOffset);
    Put32(fork, 8, uint32_t(data.size()));
    Put32(fork, 12, uint32_t(map.size()));
    // The map begins with a copy of the header, so this must come after the four header fields are
    // set and before the map is appended to the fork.
    std::copy(fork.begin(), fork.begin() + 16, map.begin());
    if (mapFirst) {
        fork.insert(fork.end(), map.begin(), map.end());
        fork.insert(fork.end(), data.begin(), data.end());
    } else {
        fork.insert(fork.end(), data.begin(), data.end());
        fork.insert(fork.end(), map.begin(), map.end());
    }
    if (layout) {
        *layout = {dataOffset, mapOffset, uint32_t(data.size()), uint32_t(map.size()),
                   mapOffset + typeListOffset, mapOffset + nameListOffset, {}};
        for (uint32_t list : listOffsets) layout->referenceLists.push_back(mapOffset + list);
    }
    return fork;
}

// The set mixes a type with two resources, a negative id, data with a zero byte inside, which
// needs the explicit length, and a resource with no data. Resources of one type stand together
// because the reader test walks this list with a single running index.
const std::vector<Resource>& SampleResources() {
    static const std::vector<Resource> resources = {
        {Tag("NFNT"), 256, "", "bitmap strike 10"},
        {Tag("NFNT"), -4, "Small", "strike 9"},
        {Tag("FOND"), 128, "Ovtest Family", std::string("\x01\x00\x02", 3)},
        {Tag("sfnt"), 1000, "", ""},
    };
    return resources;
}

// The usual layout with a padding byte after the map, as a file's fork
// would rarely end exactly with its last section.
Bytes SampleFork(Layout* layout = nullptr) {
    // With the sample resources the data section is 43 bytes at 256, the map is 122 bytes at 299,
    // and the fork with its padding byte is 422 bytes long.
    Bytes fork = BuildFork(SampleResources(), layout);
    fork.push_back(0);
    return fork;
}

GBuffer ToBuffer(const Bytes& bytes) { return GBuffer(bytes.data(), int32_t(bytes.size())); }

// The claimed size is passed apart from the bytes, so a test can claim more than the stream can
// deliver, or a size of zero or less.
bool IsForkOfSize(const Bytes& bytes, int64_t size) {
    const GBuffer buffer = ToBuffer(bytes);
    GMemoryInStream stream(buffer);
    return GIsResourceFork(stream, size);
}

bool IsFork(const Bytes& bytes) { return IsForkOfSize(bytes, int64_t(bytes.size())); }

std::string NameOf(const GResourceReferenceEntry& entry) {
    return std::string(reinterpret_cast<const char*>(entry.name.Data()), size_t(entry.name.Length()));
}

template <class F>
int32_t ThrownId(F&& f) {
    return ovtest::ThrownId(f);
}

// A stream that hands out at most one byte a read, as a filter may.
class TrickleBufferStream : public GInStream {
public:
    explicit TrickleBufferStream(const GBuffer& bytes, int64_t position = 0) : fBytes(bytes), fPosition(position) {}
    // The clone starts at the current position but has a position of its own, so reading from it
    // does not move this stream.
    GInStream* Clone() override { return new TrickleBufferStream(fBytes, fPosition); }
    // The output is cleared first, so that a read at the end returns -1 and leaves no byte from
    // the call before. The caller must go on calling until it has what it needs.
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        if (max <= 0 || fPosition >= fBytes.Length()) return -1;
        out.Assign(fBytes.Data() + fPosition, 1);
        ++fPosition;
        return 1;
    }
    void Rewind() override { fPosition = 0; }

private:
    GBuffer fBytes;
    int64_t fPosition;
};

// Clone gives no stream, so a reader that works on a clone has nothing to read from.
class UnclonableStream : public GInStream {
public:
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t) override {
        out.Clear();
        return -1;
    }
    void Rewind() override {}
};

}  // namespace

// ------------------------------------------------------------ the reader

TEST(GResourceForkReader, ReadsEveryRecordOfABuiltFork) {
    Layout layout;
    const Bytes fork = SampleFork(&layout);
    const GBuffer buffer = ToBuffer(fork);
    GMemoryInStream stream(buffer);
    GResourceForkReader reader(stream);

    const GResourceForkHeader& header = reader.Header();
    EXPECT_EQ(header.state, kResourceForkRead);
    EXPECT_EQ(header.dataOffset, layout.dataOffset);
    EXPECT_EQ(header.mapOffset, layout.mapOffset);
    EXPECT_EQ(header.dataLength, layout.dataLength);
    EXPECT_EQ(header.mapLength, layout.mapLength);

    const GResourceForkMap& map = reader.MapHeader();
    EXPECT_EQ(map.state, kResourceForkRead);
    EXPECT_EQ(map.typeListPosition, layout.typeList);
    EXPECT_EQ(map.nameListPosition, layout.nameList);
    ASSERT_EQ(map.typeCount, 3);

    const uint32_t types[] = {Tag("NFNT"), Tag("FOND"), Tag("sfnt")};
    const int32_t counts[] = {2, 1, 1};
    // This index runs on across the types, which works only because the sample list is already
    // grouped by type in the same order.
    size_t next = 0;
    for (int32_t t = 0; t < 3; ++t) {
        const GResourceTypeEntry type = reader.TypeEntry(t);
        EXPECT_EQ(type.type, types[t]);
        ASSERT_EQ(type.count, counts[t]);
        EXPECT_EQ(type.referenceListPosition, layout.referenceLists[size_t(t)]);
        for (int32_t j = 0; j < type.count; ++j, ++next) {
            const Resource& expected = SampleResources()[next];
            const GResourceReferenceEntry ref = reader.ReferenceEntry(type, j);
            EXPECT_EQ(ref.id, expected.id);
            EXPECT_EQ(NameOf(ref), expected.name);
            ASSERT_EQ(ref.dataLength, expected.data.size());
            // dataPosition is absolute and already past the length word, so the bytes can be taken
            // straight from the fork.
            const std::string data(fork.begin() + ref.dataPosition,
                                   fork.begin() + ref.dataPosition + ref.dataLength);
            EXPECT_EQ(data, expected.data);
        }
    }
    // Three types give the valid indexes 0 to 2. One past the end and a negative index must both
    // raise and not read a neighbouring record.
    EXPECT_EQ(ThrownId([&] { reader.TypeEntry(3); }), 2453);
    EXPECT_EQ(ThrownId([&] { reader.TypeEntry(-1); }), 2453);
    EXPECT_TRUE(GIsResourceFork(stream, int64_t(fork.size())));
}

// Every field of more than one byte arrives in several reads here. Both the reader and the check
// must keep reading until a field is complete, and must not take a short read for the end.
TEST(GResourceForkReader, ReadsThroughAStreamThatDeliversOneByteAtATime) {
    const Bytes fork = SampleFork();
    TrickleBufferStream stream(ToBuffer(fork));
    GResourceForkReader reader(stream);
    const GResourceTypeEntry type = reader.TypeEntry(1);
    const GResourceReferenceEntry ref = reader.ReferenceEntry(type, 0);
    EXPECT_EQ(NameOf(ref), "Ovtest Family");
    EXPECT_EQ(ref.dataLength, 3u);
    EXPECT_TRUE(GIsResourceFork(stream, int64_t(fork.size())));
}

TEST(GResourceForkReader, ReadsFromItsOwnCloneAndLeavesTheSourceAlone) {
    const Bytes fork = SampleFork();
    const GBuffer buffer = ToBuffer(fork);
    GMemoryInStream stream(buffer);
    GBuffer first;
    // Moves the source to position 3 before the reader exists. If the reader worked on the source
    // itself, the read after the block would not return byte 3.
    ASSERT_EQ(stream.Read(first, 3), 3);
    {
        GResourceForkReader reader(stream);
        EXPECT_EQ(reader.MapHeader().typeCount, 3);
    }
    GBuffer next;
    ASSERT_EQ(stream.Read(next, 1), 1);
    EXPECT_EQ(next[0], fork[3]);
}

TEST(GResourceForkReader, AFailedHeaderFailsEveryLaterRequest) {
    // Ten bytes are fewer than the 16 that a header needs.
    const Bytes shortHeader(10, 0);
    const GBuffer buffer = ToBuffer(shortHeader);
    GMemoryInStream stream(buffer);
    GResourceForkReader reader(stream);
    EXPECT_EQ(ThrownId([&] { reader.Header(); }), 2453);
    // The second request must fail like the first and not return a header that was only partly
    // filled. The map and the types depend on the header, so they fail too.
    EXPECT_EQ(ThrownId([&] { reader.Header(); }), 2453);
    EXPECT_EQ(ThrownId([&] { reader.MapHeader(); }), 2453);
    EXPECT_EQ(ThrownId([&] { reader.TypeEntry(0); }), 2453);
}

TEST(GResourceForkReader, AFailedMapFailsEveryLaterRequest) {
    Bytes fork = SampleFork();
    Put32(fork, 4, uint32_t(fork.size()));  // the map would start at the end
    const GBuffer buffer = ToBuffer(fork);
    GMemoryInStream stream(buffer);
    GResourceForkReader reader(stream);
    // The header itself is complete and reads well. An offset that leads nowhere shows up only
    // when the map is asked for.
    EXPECT_EQ(reader.Header().state, kResourceForkRead);
    EXPECT_EQ(ThrownId([&] { reader.MapHeader(); }), 2453);
    EXPECT_EQ(ThrownId([&] { reader.MapHeader(); }), 2453);
    // The failure belongs to the map alone, and the header stays readable after it.
    EXPECT_EQ(reader.Header().state, kResourceForkRead);
}

TEST(GResourceForkReader, WithoutAStreamEveryReadFails) {
    UnclonableStream stream;
    GResourceForkReader reader(stream);
    EXPECT_EQ(ThrownId([&] { reader.Header(); }), 2453);
    EXPECT_FALSE(GIsResourceFork(stream, 100));
}

TEST(GResourceForkReader, TypeCountIsKeptInSixteenBits) {
    // A stored count-minus-one of 0xFFFF is no type; 0 is one type.
    Layout layout;
    Bytes fork = BuildFork({{Tag("TEXT"), 1, "", "x"}}, &layout);
    fork.push_back(0);
    const size_t countAt = layout.typeList;
    // 0xFFFF plus one wraps to 0 in sixteen bits. Kept in a wider integer it would be 65,536
    // types, far more than this fork holds.
    Put16(fork, countAt, 0xFFFF);
    {
        const GBuffer buffer = ToBuffer(fork);
        GMemoryInStream stream(buffer);
        GResourceForkReader reader(stream);
        EXPECT_EQ(reader.MapHeader().typeCount, 0);
        EXPECT_EQ(ThrownId([&] { reader.TypeEntry(0); }), 2453);
    }
    // A fork without types is still accepted, since no type or reference is left to be checked.
    EXPECT_TRUE(IsFork(fork));
    Put16(fork, countAt, 0);
    const GBuffer buffer = ToBuffer(fork);
    GMemoryInStream stream(buffer);
    GResourceForkReader reader(stream);
    EXPECT_EQ(reader.MapHeader().typeCount, 1);
    EXPECT_EQ(reader.TypeEntry(0).type, Tag("TEXT"));
}

TEST(GResourceForkReader, AnUnnamedResourceHasAnEmptyName) {
    const Bytes fork = SampleFork();
    const GBuffer buffer = ToBuffer(fork);
    GMemoryInStream stream(buffer);
    GResourceForkReader reader(stream);
    // The first NFNT resource is stored with the name offset 0xFFFF. That must give an empty name
    // and not be followed as an offset into the name list.
    const GResourceReferenceEntry ref = reader.ReferenceEntry(reader.TypeEntry(0), 0);
    EXPECT_TRUE(ref.name.IsEmpty());
    EXPECT_EQ(ref.id, 256);
}

TEST(GResourceForkReader, ReferencesOutsideTheStreamRaise) {
    Layout layout;
    Bytes fork = SampleFork(&layout);
    const GBuffer buffer = ToBuffer(fork);
    GMemoryInStream stream(buffer);
    GResourceForkReader reader(stream);
    GResourceTypeEntry type = reader.TypeEntry(0);
    // The index is far outside the type's two references. The list starts at 353 in the sample, so
    // -1000 leads 12,000 bytes back, before the start of the stream, and 100000 leads far beyond
    // its end.
    EXPECT_EQ(ThrownId([&] { reader.ReferenceEntry(type, -1000); }), 2453);
    EXPECT_EQ(ThrownId([&] { reader.ReferenceEntry(type, 100000); }), 2453);
    // This position does not fit 32 bits. Cut down to that width it would become 0 and the read
    // would succeed at the wrong place.
    type.referenceListPosition = int64_t(1) << 40;
    EXPECT_EQ(ThrownId([&] { reader.ReferenceEntry(type, 0); }), 2453);
}

// ------------------------------------------------------------- the check

TEST(GIsResourceFork, AcceptsTheUsualLayoutsAndRejectsEmptyInput) {
    EXPECT_TRUE(IsFork(SampleFork()));
    Bytes mapFirst = BuildFork(SampleResources(), nullptr, true);
    // In this layout the data section comes last, so without a byte after it the fork would be
    // rejected, as the next test shows.
    mapFirst.push_back(0);
    EXPECT_TRUE(IsFork(mapFirst));
    EXPECT_FALSE(IsForkOfSize(SampleFork(), 0));
    EXPECT_FALSE(IsForkOfSize(SampleFork(), -1));
    EXPECT_FALSE(IsFork(Bytes()));
}

TEST(GIsResourceFork, ADataSectionEndingAtTheEndOfTheFileIsRejected) {
    // With the map first, the data section is last: its end is the file's
    // size, and a fork with a resource asks for it to end strictly before.
    const Bytes mapFirst = BuildFork(SampleResources(), nullptr, true);
    EXPECT_FALSE(IsFork(mapFirst));
    // The map ending the file is fine.
    EXPECT_TRUE(IsFork(BuildFork(SampleResources())));
}

TEST(GIsResourceFork, TheCheckIsAsStrictAsTheLayout) {
    Layout l;
    const Bytes good = SampleFork(&l);
    ASSERT_TRUE(IsFork(good));
    const uint32_t size = uint32_t(good.size());
    // One damaged field: value is written over width bytes at position at. Every case starts from
    // a fresh copy of the good fork, so a rejection can come only from that field.
    struct Case {
        const char* what;
        size_t at;
        int width;
        uint32_t value;
    };
    // In the sample, data length 422 would end at 678 in a file of 422 bytes. Data offset
    // 0xFFFFFFF0 plus 43 is 27 when cut to 32 bits, which would look harmless, so the sums need
    // more than 32 bits. Data moved to 295 would run into the map at 299. A stored count of 20
    // means 21 references, 252 bytes in a map of 122.
    const std::vector<Case> cases = {
        {"data section past the end", 8, 4, size},
        {"map past the end", 12, 4, size},
        {"data offset wraps 32 bits", 0, 4, 0xFFFFFFF0u},
        {"map offset wraps 32 bits", 4, 4, 0xFFFFFFF0u},
        {"data length wraps 32 bits", 8, 4, 0xFFFFFFFFu},
        {"map length wraps 32 bits", 12, 4, 0xFFFFFFFFu},
        {"sections overlap", 0, 4, l.mapOffset - 4},
        {"type list at the map's start", l.mapOffset + 24, 2, 0},
        {"type list past the map", l.mapOffset + 24, 2, l.mapLength},
        {"name list at the map's start", l.mapOffset + 26, 2, 0},
        {"name list past the map", l.mapOffset + 26, 2, l.mapLength + 1},
        {"name list inside the type list", l.mapOffset + 26, 2, l.typeList - l.mapOffset + 2},
        {"too many types for the file", l.typeList, 2, 0x7FFF},
        {"reference list at the type list", l.typeList + 2 + 6, 2, 0},
        {"reference list is the name list", l.typeList + 2 + 6, 2, l.nameList - l.typeList},
        {"reference list past the map", l.typeList + 2 + 6, 2, 0xFFF0},
        {"reference list runs past the map", l.typeList + 2 + 4, 2, 20},
        {"resource past the data section", l.referenceLists[0] + 5, 3, l.dataLength},
        {"resource length past the data section", l.dataOffset, 4, l.dataLength},
        {"name past the end of the file", l.referenceLists[0] + 12 + 2, 2, 0xFFF0},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        if (c.width == 4) Put32(bad, c.at, c.value);
        if (c.width == 3) Put24(bad, c.at, c.value);
        if (c.width == 2) Put16(bad, c.at, c.value);
        EXPECT_FALSE(IsFork(bad)) << c.what;
    }
    // A name or the map may end the file; an empty name list is allowed.
    EXPECT_TRUE(IsFork(BuildFork({{Tag("TEXT"), 1, "", "x"}})));
}

TEST(GIsResourceFork, AResourceMustLieInsideTheDataSectionNotJustBeShorterThanIt) {
    // The last resource claims a length that fits the section's size but
    // runs past its end from where it starts.
    Layout l;
    Bytes fork = BuildFork({{Tag("TEXT"), 1, "", "abcd"}, {Tag("TEXT"), 2, "", "efgh"}}, &l);
    fork.push_back(0);
    ASSERT_TRUE(IsFork(fork));
    // The data section holds two entries of 8 bytes, 16 in all. The second length word, at 8,
    // becomes 8. That is shorter than the section, but the data starts at 12 and would end at 20.
    Put32(fork, l.dataOffset + 8, l.dataLength - 8);
    EXPECT_FALSE(IsFork(fork));
}

TEST(GIsResourceFork, EveryTruncationIsRejected) {
    const Bytes fork = SampleFork();
    // The loop stops before the cut that removes only the padding byte, because that one leaves a
    // valid fork whose map ends the file.
    for (size_t n = 0; n < fork.size() - 1; ++n) {
        const Bytes cut(fork.begin(), fork.begin() + n);
        EXPECT_FALSE(IsFork(cut)) << n;
        // The size claimed may also be larger than the data there is.
        EXPECT_FALSE(IsForkOfSize(cut, int64_t(fork.size()))) << n;
    }
}

TEST(GIsResourceFork, TypesSharingOneLongReferenceListEndQuickly) {
    // 4,000 types all pointing at one list of 65,536 references would mean
    // 262 million references to look at; the references of all types must
    // fit the map.
    const uint32_t types = 4000;
    const uint32_t references = 65536;
    const uint32_t mapOffset = 256;
    const uint32_t typeList = 28;
    // The shared list starts at 28 + 2 + 32,000 = 32,030 in the map. Its offset from the type
    // list, 32,002, still fits the 16-bit field of a type entry.
    const uint32_t refList = typeList + 2 + 8 * types;
    const uint32_t mapLength = refList + 12 * references;
    const uint32_t dataOffset = mapOffset + mapLength;
    // The data section is a single zero length word, that is one empty resource. The last byte is
    // padding, so that the section does not end the file.
    Bytes fork(dataOffset + 4 + 1);
    Put32(fork, 0, dataOffset);
    Put32(fork, 4, mapOffset);
    Put32(fork, 8, 4);
    Put32(fork, 12, mapLength);
    Put16(fork, mapOffset + 24, typeList);
    Put16(fork, mapOffset + 26, 0xFFFF);  // the real one does not fit 16 bits
    Put16(fork, mapOffset + typeList, types - 1);
    for (uint32_t t = 0; t < types; ++t) {
        const size_t entry = mapOffset + typeList + 2 + 8 * t;
        Put32(fork, entry, t);
        // The stored 65,535 means 65,536 references, the most that the field can express.
        Put16(fork, entry + 4, references - 1);
        Put16(fork, entry + 6, refList - typeList);
    }
    // Each reference is sound by itself: it has no name, and its data offset of 0 leads to the
    // empty resource. So no single bad record ends the walk early.
    for (uint32_t r = 0; r < references; ++r) Put16(fork, mapOffset + refList + 12 * r + 2, 0xFFFF);
    EXPECT_FALSE(IsFork(fork));
}

TEST(GIsResourceFork, HostileBytesNeverCrash) {
    // Every byte of the header, the map's header and the first lists set to
    // each of a few telling values.
    Layout l;
    const Bytes good = SampleFork(&l);
    const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    std::vector<size_t> places;
    for (size_t i = 0; i < 16; ++i) places.push_back(i);
    // Starts after the header copy, which fills the first 16 bytes of the map, and runs to the
    // padding byte.
    for (size_t i = l.mapOffset + 16; i < good.size(); ++i) places.push_back(i);
    // These eight bytes are the first resource's length word and the first four bytes of its data.
    for (size_t i = l.dataOffset; i < l.dataOffset + 8; ++i) places.push_back(i);
    int accepted = 0;
    for (size_t at : places) {
        for (uint8_t v : values) {
            Bytes bad = good;
            // Some places already hold the value written. Byte 0 of the header is 0x00, for
            // instance, so that variant is the unchanged fork and is accepted.
            bad[at] = v;
            accepted += IsFork(bad) ? 1 : 0;
        }
    }
    // Some changes are harmless (a resource id, a name's letter); most are not.
    EXPECT_GT(accepted, 0);
    // sizeof gives the number of values because each is one byte. The sample has 131 places, so
    // 786 variants are tried and at least one must be rejected.
    EXPECT_LT(accepted, int(places.size() * sizeof values));
}

// ---------------------------------------------------- real forks (oracle)

namespace {

struct OracleResource {
    uint32_t type = 0;
    int id = 0;
    std::string name, data;
};

struct OracleFork {
    std::string file;
    int64_t size = 0;
    std::vector<OracleResource> resources;
};

// Unless available is set, reason says why, and the tests of the fixture are skipped with that
// text.
struct Oracle {
    bool available = false;
    std::string reason;
    std::vector<OracleFork> forks;
    std::string sfntFile;
    int64_t sfntSize = 0;
    int32_t tableCount = 0;
    std::vector<std::pair<uint32_t, uint32_t>> tables;  // tag, offset
};

// A lone "-" stands for empty bytes, because an empty field would vanish when the line is split at
// blanks. Otherwise each pair of digits gives one byte: "4f76" becomes "Ov". An odd last digit is
// ignored.
std::string FromHex(const std::string& hex) {
    std::string out;
    if (hex == "-") return out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Runs the script on the folder and parses the lines it prints. A missing script, a failed run or
// too little output gives an Oracle that is not available, with the reason filled in.
Oracle LoadOracle(const std::string& folder) {
    Oracle o;
    const std::string script =
        ovtest::SourceFile("engine/BasicFrameworkLayer/Tests/resource_fork_oracle.py");
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (!std::filesystem::exists(script) || script.find('\'') != std::string::npos ||
        folder.find('\'') != std::string::npos) {
        o.reason = "oracle script not found: " + script;
        return o;
    }
    // Both paths stand in single quotes, which is why a path containing one was turned away above.
    // Error output is joined to the normal output, so a failure message can end up in reason.
    const std::string command = python + " '" + script + "' '" + folder + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        o.reason = "cannot run python3";
        return o;
    }
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
    // The pipe has been read to its end by now, and pclose returns the exit status. Output from a
    // script that failed is not parsed, even if it looks complete.
    if (pclose(pipe) != 0) {
        o.reason = "oracle unavailable (" + text.substr(0, 200) + ")";
        return o;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind;
        f >> kind;
        if (kind == "fork") {
            OracleFork fork;
            f >> fork.file >> fork.size;
            o.forks.push_back(fork);
        } else if (kind == "res" && !o.forks.empty()) {
            std::string type, name, data;
            OracleResource r;
            f >> type >> r.id >> name >> data;
            r.type = uint32_t(std::stoul(type, nullptr, 16));
            r.name = FromHex(name);
            r.data = FromHex(data);
            o.forks.back().resources.push_back(r);
        } else if (kind == "sfnt") {
            f >> o.sfntFile >> o.sfntSize >> o.tableCount;
        } else if (kind == "table") {
            std::string tag;
            uint32_t offset;
            f >> tag >> offset;
            o.tables.emplace_back(uint32_t(std::stoul(tag, nullptr, 16)), offset);
        }
    }
    // Exactly two forks are required because a later test takes the second one by index.
    o.available = o.forks.size() == 2 && !o.tables.empty();
    if (!o.available) o.reason = "oracle printed too little: " + text.substr(0, 200);
    return o;
}

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size or the content.
Bytes ReadForkBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RealForks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder must exist before the oracle runs, since the script is given its path. Both
        // are made once and shared by all tests of the fixture, which read files from the folder
        // until the suite is torn down.
        fScratch = new ovtest::ScratchDir();
        fOracle = new Oracle(LoadOracle(fScratch->Path()));
    }
    static void TearDownTestSuite() {
        delete fOracle;
        delete fScratch;
        fOracle = nullptr;
        fScratch = nullptr;
    }
    void SetUp() override {
        if (!fOracle->available) GTEST_SKIP() << fOracle->reason;
    }
    static ovtest::ScratchDir* fScratch;
    static Oracle* fOracle;
};

ovtest::ScratchDir* RealForks::fScratch = nullptr;
Oracle* RealForks::fOracle = nullptr;

}  // namespace

TEST_F(RealForks, TheReaderFindsWhatTheIndependentReaderFinds) {
    for (const OracleFork& expected : fOracle->forks) {
        SCOPED_TRACE(expected.file);
        const std::string path = fScratch->File(expected.file);
        const Bytes bytes = ReadForkBytes(path);
        ASSERT_EQ(int64_t(bytes.size()), expected.size);
        GFileInStream stream(PathOf(path));
        ASSERT_TRUE(GIsResourceFork(stream, stream.GetSize()));

        GResourceForkReader reader(stream);
        std::vector<OracleResource> found;
        const int32_t types = reader.MapHeader().typeCount;
        for (int32_t t = 0; t < types; ++t) {
            const GResourceTypeEntry type = reader.TypeEntry(t);
            for (int32_t j = 0; j < type.count; ++j) {
                const GResourceReferenceEntry ref = reader.ReferenceEntry(type, j);
                // This has to hold before the data is copied below, as iterators past the end of
                // the vector would be undefined behaviour. An ASSERT leaves the test at once,
                // where an EXPECT would go on to the copy.
                ASSERT_LE(ref.dataPosition + int64_t(ref.dataLength), int64_t(bytes.size()));
                OracleResource r;
                r.type = type.type;
                r.id = ref.id;
                r.name = NameOf(ref);
                r.data.assign(bytes.begin() + ref.dataPosition, bytes.begin() + ref.dataPosition + ref.dataLength);
                found.push_back(r);
            }
        }
        // The comparison that follows goes by index, so the counts must match first. It also
        // requires both readers to list the resources in the same order.
        ASSERT_EQ(found.size(), expected.resources.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].type, expected.resources[i].type) << i;
            EXPECT_EQ(found[i].id, expected.resources[i].id) << i;
            EXPECT_EQ(found[i].name, expected.resources[i].name) << i;
            EXPECT_EQ(found[i].data, expected.resources[i].data) << i;
        }
    }
}

TEST_F(RealForks, TruncatedAndDamagedRealForksAreRejected) {
    const Bytes bytes = ReadForkBytes(fScratch->File(fOracle->forks[1].file));
    ASSERT_TRUE(IsFork(bytes));
    // Tries every seventh length, beginning with an empty file and staying below the full size.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        EXPECT_FALSE(IsFork(Bytes(bytes.begin(), bytes.begin() + n))) << n;
    }
    // Other files are no resource forks.
    EXPECT_FALSE(IsFork(ReadForkBytes(fScratch->File(fOracle->sfntFile))));
}

TEST_F(RealForks, FindsTheTablesOfARealTrueTypeFile) {
    const Bytes file = ReadForkBytes(fScratch->File(fOracle->sfntFile));
    ASSERT_EQ(int64_t(file.size()), fOracle->sfntSize);
    const GBuffer bytes = ToBuffer(file);
    for (const auto& table : fOracle->tables) {
        uint32_t offset = 0;
        EXPECT_TRUE(GFindSfntTable(fOracle->tableCount, bytes, table.first, fOracle->sfntSize, offset));
        EXPECT_EQ(offset, table.second);
    }
    // The 7 is a marker: when no record has the tag, the caller's offset must be left as it was.
    uint32_t offset = 7;
    EXPECT_FALSE(GFindSfntTable(fOracle->tableCount, bytes, Tag("CFF "), fOracle->sfntSize, offset));
    EXPECT_EQ(offset, 7u);
}

// ------------------------------------------------------ the sniffing aids

namespace {

// A table directory of the given records (tag, offset).
Bytes Directory(const std::vector<std::pair<const char*, uint32_t>>& records) {
    // A 12-byte header with the record count at 4, then 16 bytes for each record. Only the tag
    // and, 8 bytes into the record, the offset are filled in; the other fields stay zero.
    Bytes b(12 + 16 * records.size());
    Put32(b, 0, 0x00010000);
    Put16(b, 4, uint32_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        Put32(b, 12 + 16 * i, Tag(records[i].first));
        Put32(b, 12 + 16 * i + 8, records[i].second);
    }
    return b;
}

}  // namespace

TEST(GFindSfntTable, AnOffsetBeyondTheFileIsNoTable) {
    const GBuffer bytes = ToBuffer(Directory({{"head", 100}, {"glyf", 5000}, {"glyf", 200}}));
    uint32_t offset = 0;
    EXPECT_TRUE(GFindSfntTable(3, bytes, Tag("head"), 4000, offset));
    EXPECT_EQ(offset, 100u);
    // The first record of the tag counts.
    EXPECT_FALSE(GFindSfntTable(3, bytes, Tag("glyf"), 4000, offset));
    // The offset is written even though the answer is false: the tag was found, but 5000 lies
    // beyond a file of 4000 bytes. The later glyf record at 200 is not tried instead.
    EXPECT_EQ(offset, 5000u);
    EXPECT_TRUE(GFindSfntTable(3, bytes, Tag("glyf"), 5001, offset));
    // The offset must be strictly less than the file size: 100 fails in a file of 100 bytes, while
    // 5000 passes in one of 5001.
    EXPECT_FALSE(GFindSfntTable(3, bytes, Tag("head"), 100, offset));
}

TEST(GFindSfntTable, LooksOnlyAtTheRecordsCountedAndHeld) {
    const Bytes directory = Directory({{"head", 100}, {"glyf", 200}});
    const GBuffer bytes = ToBuffer(directory);
    uint32_t offset = 0;
    // The glyf record is in the buffer, but a count of 1 ends the search after head. Zero and
    // negative counts look at no record.
    EXPECT_FALSE(GFindSfntTable(1, bytes, Tag("glyf"), 4000, offset));
    EXPECT_FALSE(GFindSfntTable(0, bytes, Tag("head"), 4000, offset));
    EXPECT_FALSE(GFindSfntTable(-5, bytes, Tag("head"), 4000, offset));
    // A count from a hostile file larger than the bytes held.
    EXPECT_TRUE(GFindSfntTable(65535, bytes, Tag("glyf"), 4000, offset));
    // The buffer holds two records, so the search for a missing tag must stop after them and not
    // follow the count past the end.
    EXPECT_FALSE(GFindSfntTable(65535, bytes, Tag("loca"), 4000, offset));
    // The second record fills bytes 28 to 43, and the cut takes the last one. The tag and the
    // offset are still there, but a record not held in full does not count.
    const GBuffer cut = ToBuffer(Bytes(directory.begin(), directory.end() - 1));
    EXPECT_FALSE(GFindSfntTable(2, cut, Tag("glyf"), 4000, offset));
    EXPECT_FALSE(GFindSfntTable(2, GBuffer(), Tag("head"), 4000, offset));
}

TEST(GFillSniffBuffer, TopsTheBufferUpFromWhereItEnds) {
    Bytes file(10000);
    // The term i * 7 alone would repeat every 256 bytes. Adding the block number makes
    // neighbouring blocks differ, so bytes taken from the wrong block are noticed.
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 7 + i / 256);
    const GBuffer source = ToBuffer(file);
    GMemoryInStream stream(source);

    GBuffer buffer;
    GFillSniffBuffer(stream, buffer, kSniffBufferSize);
    EXPECT_EQ(buffer, GBuffer(file.data(), kSniffBufferSize));

    // The first 100 bytes are already held, so the fill must go on at byte 100 of the file.
    // Starting at 0 would repeat the beginning.
    GBuffer partial(file.data(), 100);
    GBuffer skipped;
    stream.Read(skipped, 3000);  // the stream's position does not matter
    GFillSniffBuffer(stream, partial, kSniffBufferSize);
    EXPECT_EQ(partial, GBuffer(file.data(), kSniffBufferSize));

    GBuffer full(file.data(), 5000);
    GFillSniffBuffer(stream, full, kSniffBufferSize);
    // A buffer that already holds more than the limit is neither extended nor cut back to it.
    EXPECT_EQ(full.Length(), 5000);
}

TEST(GFillSniffBuffer, AShortFileLeavesTheBufferShort) {
    const Bytes file = {1, 2, 3, 4, 5};
    const GBuffer source = ToBuffer(file);
    GMemoryInStream stream(source);
    // Two of the five bytes are held, so the remaining three are appended and the fill ends there,
    // well below the limit.
    GBuffer buffer(file.data(), 2);
    GFillSniffBuffer(stream, buffer, kSniffBufferSize);
    EXPECT_EQ(buffer, source);
    // At the end nothing more comes.
    GFillSniffBuffer(stream, buffer, kSniffBufferSize);
    EXPECT_EQ(buffer, source);
    // Bytes held beyond what the stream has: nothing is appended at the
    // wrong place.
    GBuffer longer(source);
    longer.Append("xy");
    const GBuffer shortSource(file.data(), 3);
    GMemoryInStream shorter(shortSource);
    GFillSniffBuffer(shorter, longer, kSniffBufferSize);
    // Seven bytes are held and the stream has only three. The position to continue from does not
    // exist, so the length must stay at 7.
    EXPECT_EQ(longer.Length(), 7);
}

TEST(GFillSniffBuffer, ReadsThroughARealFile) {
    ovtest::ScratchDir scratch;
    Bytes file(6000);
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i % 251);
    const std::string path = scratch.File("sample.bin");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    GFileInStream stream(PathOf(path));
    GBuffer buffer(file.data(), 10);
    GFillSniffBuffer(stream, buffer, kSniffBufferSize);
    EXPECT_EQ(buffer, GBuffer(file.data(), kSniffBufferSize));
}
