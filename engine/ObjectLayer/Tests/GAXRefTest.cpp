// The cross-reference data read from a file: which definition of an id wins,
// which numbers may be reused and with what generation, object streams,
// offsets from the header, trailers and revision ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAException.h"
#include "GAObjectId.h"
#include "GAPDFFileTestSupport.h"
#include "GAXRefOriginal.h"
#include "GName.h"
#include "ObjectLayerTestSupport.h"
#include "OvExceptionTestSupport.h"

using namespace pdffiletest;

namespace {

GAObjectId Id(uint32_t number, uint16_t generation) { return GAObjectId(number, generation); }

// Number and generation of every id, for comparing with flags ignored.
std::vector<std::pair<uint32_t, uint16_t>> Pairs(const GTable<GAObjectId>& ids) {
    std::vector<std::pair<uint32_t, uint16_t>> out;
    for (int32_t i = 0; i < ids.Count(); ++i) out.emplace_back(ids[i].GetNumber(), ids[i].GetGeneration());
    return out;
}

// The answer for no object is a word with just the top bit set, which leaves the number 0.
// Comparing the whole word tells it apart from a plain id of object 0.
bool IsNoObject(const GAObjectId& id) { return id.GetWord() == 0x80000000u && id.GetGeneration() == 0; }

template <class E>
int32_t ThrownId(const std::function<void()>& f) {
    return ovtest::ThrownId<E>(f);
}

// Entries as a section reader delivers them, newest section first.
struct Entry {
    int32_t number;
    // For an object in an object stream this is its index inside that stream, not a generation.
    uint16_t generation;
    // For an object in an object stream this is the number of that stream instead of a place in
    // the file.
    int64_t offset;
    bool inUse;
    bool inObjectStream;
};

// Entries go in as listed, so a caller must put the newest section first for the right definition
// to win. The last argument of AddEntry says whether the entry comes from a cross-reference
// stream. Finish comes after the last entry and before ids are asked for.
void Fill(GAXRefOriginal& xref, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) xref.AddEntry(e.number, e.generation, e.offset, e.inUse, e.inObjectStream, false);
    xref.Finish();
}

// Takes ids until none is left. This uses up the free list, so a second call returns just what was
// given back in between.
std::vector<std::pair<uint32_t, uint16_t>> DrainNewIds(GAXRefOriginal& xref) {
    std::vector<std::pair<uint32_t, uint16_t>> out;
    for (;;) {
        const GAObjectId id = xref.NewObjectID();
        if (IsNoObject(id)) return out;
        out.emplace_back(id.GetNumber(), id.GetGeneration());
    }
}

using Ids = std::vector<std::pair<uint32_t, uint16_t>>;

}  // namespace

TEST(GAXRefTest, NewestDefinitionDecidesReuse) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;  // newest first
        std::vector<std::pair<GAObjectId, bool>> inUse;
        Ids newIds;  // in the order NewObjectID hands them out
    };
    // The newest entry decides whether a number is free, but the generation to reuse must also lie
    // above each older one in use. With 4/2 free over 4/5 in use, object 4 is free and is offered
    // as 4/6. With 7/1 free over 7/0 in use, both rules agree on 7/1.
    const Case cases[] = {
        {"newer free generation 1 over older in use generation 0",
         {{7, 1, 0, false, false}, {7, 0, 500, true, false}},
         {{Id(7, 0), false}, {Id(7, 1), false}},
         {{7, 1}}},
        {"newer in use over older free of the same id",
         {{7, 0, 500, true, false}, {7, 0, 0, false, false}},
         {{Id(7, 0), true}},
         {}},
        {"free entry after an older in-use generation gets one more",
         {{4, 2, 0, false, false}, {4, 5, 90, true, false}},
         {{Id(4, 5), false}},
         {{4, 6}}},
        {"object 0 and generation 65535 are never offered",
         {{0, 65535, 0, false, false}, {2, 65535, 0, false, false}, {3, 0, 0, false, false}},
         {},
         {{3, 0}}},
        {"smallest number first",
         {{3, 0, 0, false, false}, {9, 0, 0, false, false}, {5, 2, 0, false, false}, {1, 0, 9, true, false}},
         {{Id(1, 0), true}, {Id(3, 0), false}},
         {{3, 0}, {5, 2}, {9, 0}}},
        {"in an object stream: generation 0 whatever the index",
         {{6, 3, 12, true, true}},
         {{Id(6, 0), true}, {Id(6, 3), false}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAXRefOriginal xref;
        Fill(xref, c.entries);
        for (const auto& probe : c.inUse) {
            EXPECT_EQ(xref.IsInUse(probe.first), probe.second)
                << probe.first.GetNumber() << " " << probe.first.GetGeneration();
        }
        // Draining comes after the probes because it takes the ids off the free list.
        EXPECT_EQ(DrainNewIds(xref), c.newIds);
    }
}

TEST(GAXRefTest, FreeObjectIdTakesBackOnlyTheReuseGeneration) {
    GAXRefOriginal xref;
    Fill(xref, {{9, 3, 0, false, false}, {2, 0, 40, true, false}});
    // Object 9 has to be handed out first, since the test is about giving it back.
    ASSERT_EQ(DrainNewIds(xref), (Ids{{9, 3}}));

    EXPECT_FALSE(xref.FreeObjectID(Id(9, 2)));
    EXPECT_FALSE(xref.FreeObjectID(Id(9, 4)));
    EXPECT_FALSE(xref.FreeObjectID(Id(2, 0)));   // in use: its record is -1
    EXPECT_FALSE(xref.FreeObjectID(Id(11, 0)));  // no record at all
    GTable<GAObjectId> free;
    xref.GetFreeObjectIDs(free);
    // None of the refused ids may slip into the free list.
    EXPECT_EQ(free.Count(), 0);

    EXPECT_TRUE(xref.FreeObjectID(Id(9, 3)));
    xref.GetFreeObjectIDs(free);
    EXPECT_EQ(Pairs(free), (Ids{{9, 3}}));
    // An id given back returns to circulation with the same generation, because it was not written
    // in between.
    EXPECT_EQ(DrainNewIds(xref), (Ids{{9, 3}}));
}

TEST(GAXRefTest, FreeListStaysSortedAfterGivingBack) {
    GAXRefOriginal xref;
    Fill(xref, {{3, 0, 0, false, false}, {9, 0, 0, false, false}, {5, 0, 0, false, false}});
    ASSERT_EQ(DrainNewIds(xref), (Ids{{3, 0}, {5, 0}, {9, 0}}));
    // The ids come back as 9, 3, 5, so neither adding at the end nor adding at the front would
    // keep the list in order.
    EXPECT_TRUE(xref.FreeObjectID(Id(9, 0)));
    EXPECT_TRUE(xref.FreeObjectID(Id(3, 0)));
    EXPECT_TRUE(xref.FreeObjectID(Id(5, 0)));
    GTable<GAObjectId> free;
    xref.GetFreeObjectIDs(free);
    // The list runs downwards while NewObjectID starts with the smallest number, which stands at
    // the end of the list.
    EXPECT_EQ(Pairs(free), (Ids{{9, 0}, {5, 0}, {3, 0}}));
    // Handing the list its own contents changes nothing.
    GTable<GAObjectId> same;
    xref.GetFreeObjectIDs(same);
    // Filling the same table twice leaves three ids, whereas GetInUseObjectIDs adds to what its
    // table already holds.
    xref.GetFreeObjectIDs(same);
    EXPECT_EQ(Pairs(same), (Ids{{9, 0}, {5, 0}, {3, 0}}));
}

TEST(GAXRefTest, EntryFlagsAndGenerations) {
    GAXRefOriginal xref;
    xref.AddEntry(1, 0, 15, true, false, false);
    // A second, older entry for object 1, with a higher generation but free.
    xref.AddEntry(1, 4, 300, false, false, false);
    xref.AddEntry(2, 0, 77, true, false, true);
    xref.AddEntry(12, 0, 900, true, false, true);
    xref.AddEntry(20, 4, 12, true, true, true);
    xref.AddEntry(21, 0, 12, true, true, true);
    xref.AddEntry(22, 1, 13, true, true, true);
    xref.Finish();

    EXPECT_TRUE(xref.HasInUseEntry(Id(1, 0)));
    EXPECT_FALSE(xref.HasInUseEntry(Id(1, 4)));
    EXPECT_FALSE(xref.HasInUseEntry(Id(99, 0)));
    EXPECT_FALSE(xref.IsFromXRefStream(Id(1, 0)));
    EXPECT_TRUE(xref.IsFromXRefStream(Id(2, 0)));
    EXPECT_FALSE(xref.IsRewritten(Id(1, 0)));
    // The highest generation on record counts, even though it comes from the free entry 1/4 and
    // the one in use is 1/0.
    EXPECT_EQ(xref.GetGeneration(1), 4);
    // The 4 given to AddEntry was an index, so it must not show up as a generation.
    EXPECT_EQ(xref.GetGeneration(20), 0);
    EXPECT_EQ(xref.GetGeneration(99), 0);
    EXPECT_EQ(xref.GetMaxObjectNumber(), 22);
    EXPECT_EQ(xref.GetOriginalMaxObjectNumber(), 22);

    // Object 20 lies in object stream 12 at index 4.
    EXPECT_TRUE(xref.IsInObjectStream(Id(20, 0)));
    EXPECT_FALSE(xref.IsInObjectStream(Id(12, 0)));
    const GAObjectId stream = xref.GetObjectStream(Id(20, 0));
    // The id of the containing stream carries the top flag bit, unlike the ids GetObjectStreams
    // puts in its table, whose flags are 0.
    EXPECT_EQ(stream.GetWord(), 0x80000000u | 12u);
    EXPECT_EQ(stream.GetGeneration(), 0);
    EXPECT_TRUE(IsNoObject(xref.GetObjectStream(Id(99, 0))));
    // Without a file the header offset is 0: the "offset" is the stream's number.
    EXPECT_EQ(xref.GetByteOffset(Id(20, 0)), 12);
    EXPECT_EQ(xref.GetByteOffset(Id(99, 0)), 0);

    GTable<GAObjectId> streams;
    // A leftover id shows that GetObjectStreams empties the table first: the count below is 2, not
    // 3.
    streams.Append(Id(55, 5));
    xref.GetObjectStreams(streams);
    ASSERT_EQ(streams.Count(), 2);
    std::vector<uint32_t> numbers{streams[0].GetNumber(), streams[1].GetNumber()};
    // The order of the streams is left open, so they are sorted before comparing. Objects 20 and
    // 21 share stream 12, which is listed once; object 22 adds stream 13.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<uint32_t>{12, 13}));
    for (int32_t i = 0; i < streams.Count(); ++i) {
        EXPECT_EQ(streams[i].GetFlags(), 0u);
        EXPECT_EQ(streams[i].GetGeneration(), 0);
    }

    GTable<GAObjectId> inUse;
    inUse.Append(Id(99, 9));
    xref.GetInUseObjectIDs(inUse);
    // The seven are the leftover 99/9 and the ids in use of objects 1, 2, 12, 20, 21 and 22. The
    // free 1/4 is not among them.
    EXPECT_EQ(inUse.Count(), 7);  // appended after what was there
}

TEST(GAXRefTest, FirstObjectIsTheLowestUncompressedOffset) {
    GAXRefOriginal xref;
    Fill(xref, {{1, 0, 0, true, false},       // offset 0
                {2, 0, 5, false, false},      // free
                {3, 0, 2, true, true},        // in an object stream
                {4, 0, 700, true, false},
                {5, 2, 450, true, false},
                {6, 0, 900, true, false}});
    // Offset 0, the free entry and the object-stream entry, whose 2 is a stream number, are passed
    // over. Of the remaining 700, 450 and 900 the lowest is 450, which belongs to object 5
    // generation 2.
    const GAObjectId first = xref.GetFirstObject();
    EXPECT_EQ(first.GetWord(), 5u);
    EXPECT_EQ(first.GetGeneration(), 2);

    // With just an offset of 0 and a free entry there is no candidate, so the answer is the
    // no-object id.
    GAXRefOriginal none;
    Fill(none, {{1, 0, 0, true, false}, {2, 0, 5, false, false}});
    EXPECT_TRUE(IsNoObject(none.GetFirstObject()));
}

TEST(GAXRefTest, ReadOnlyDataRefusesOutput) {
    GAXRefOriginal xref;
    Fill(xref, {{1, 0, 10, true, false}});
    // Both ways of writing to an object end in the same error id, even though object 1 exists and
    // is in use.
    EXPECT_EQ(ThrownId<GAExLowLevel>([&] { xref.CreateObjectOutput(Id(1, 0)); }), 1000104);
    EXPECT_EQ(ThrownId<GAExLowLevel>([&] { xref.PatchObject(Id(1, 0), GName("Length")); }), 1000104);
}

TEST(GAXRefTest, NumbersAnIdCannotHoldAreRefused) {
    GAXRefOriginal xref;
    // An id has 29 bits for the number, the bits above being flags, so the range is 0 to
    // 0x1FFFFFFF. The values tried are one below it, one above it and the largest int32_t.
    for (int32_t number : {-1, 0x20000000, 0x7FFFFFFF}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ThrownId<GASimpleException>([&] { xref.AddEntry(number, 0, 10, true, false, false); }), 1000114);
    }
    xref.AddEntry(0x1FFFFFFF, 0, 10, true, false, false);
    EXPECT_EQ(xref.GetMaxObjectNumber(), 0x1FFFFFFF);
    EXPECT_TRUE(xref.HasInUseEntry(Id(0x1FFFFFFF, 0)));
    // Cut down to 29 bits, 0x20000000 would become 0. That object 0 has no entry shows the refused
    // number was not stored in that form.
    EXPECT_FALSE(xref.HasInUseEntry(Id(0, 0)));
}

TEST(GAXRefTest, RemapOffsets) {
    GAXRefOriginal xref;
    Fill(xref, {{1, 0, 15, true, false}, {2, 0, 0, false, false}, {3, 0, 4, true, true}, {4, 0, 0, true, false}});
    GDict<GAObjectId, int64_t> found;
    found.Set(Id(1, 0), 115);
    found.Set(Id(3, 0), 300);
    // Object 2 is free and object 4 has offset 0, so neither has to be in the map. An entry in use
    // with another offset must be there, or the call throws as in the second half of the test.
    xref.RemapOffsets(found);
    EXPECT_EQ(xref.GetByteOffset(Id(1, 0)), 115);
    EXPECT_EQ(xref.GetByteOffset(Id(3, 0)), 300);  // object-stream entries too
    EXPECT_EQ(xref.GetByteOffset(Id(4, 0)), 0);    // offset 0: left alone

    // An object the scan did not find: 1000114, what was remapped stays.
    GAXRefOriginal partial;
    Fill(partial, {{1, 0, 15, true, false}, {2, 0, 25, true, false}});
    GDict<GAObjectId, int64_t> some;
    some.Set(Id(1, 0), 115);
    some.Set(Id(2, 1), 125);  // another generation is another object
    EXPECT_EQ(ThrownId<GASimpleException>([&] { partial.RemapOffsets(some); }), 1000114);
    const int64_t one = partial.GetByteOffset(Id(1, 0));
    // The order in which entries are remapped is left open, so object 1 may or may not have been
    // reached before the throw.
    EXPECT_TRUE(one == 15 || one == 115);
    EXPECT_EQ(partial.GetByteOffset(Id(2, 0)), 25);
}

TEST(GAXRefTest, XRefStreamsAndRevisionEnds) {
    MemoryPDFFile file("%PDF-1.5\n" + std::string(100, ' '));
    GAXRefOriginal xref(&file, 50);
    EXPECT_EQ(xref.GetEndOffset(), 50);
    xref.AddXRefStream(Id(8, 0));
    xref.AddXRefStream(Id(3, 0));
    // The flag lies above the 29 bits of the number, so this is object 8 again and adds nothing.
    // The list keeps the order of adding, 8 before 3.
    xref.AddXRefStream(GAObjectId(0x20000008u, 0));  // the same object with a flag
    GTable<GAObjectId> streams;
    xref.GetXRefStreams(streams);
    EXPECT_EQ(Pairs(streams), (Ids{{8, 0}, {3, 0}}));

    // The ends arrive unsorted and with 30 twice. The table keeps them ascending and without
    // duplicates, and accepts a negative one.
    for (int64_t end : {int64_t(30), int64_t(90), int64_t(50), int64_t(-4), int64_t(30)}) xref.AddRevisionEnd(end);
    const GTable<int64_t>& ends = xref.GetRevisionEnds();
    std::vector<int64_t> got(ends.Data(), ends.Data() + ends.Count());
    EXPECT_EQ(got, (std::vector<int64_t>{-4, 30, 50, 90}));

    EXPECT_FALSE(xref.HasXRefTable());
    xref.SetHasXRefTable(true);
    EXPECT_TRUE(xref.HasXRefTable());
    // Data read from a file is its own original.
    EXPECT_EQ(xref.GetOriginal(), &xref);
    EXPECT_EQ(xref.GetPDFFile(), &file);
}

TEST(GAXRefTest, OffsetsCountFromTheHeader) {
    // 16 bytes before the header: every offset of the sections moves by 16.
    const std::string junk(16, '#');
    // The header line takes 9 bytes and each object 21, so the objects start at 9 and 30 and the
    // table at 51, all counted from the header. These numbers must change along with the text.
    const std::string body =
        "%PDF-1.4\n1 0 obj\n(one)\nendobj\n2 0 obj\n(two)\nendobj\nxref\n0 3\n"
        "0000000000 65535 f \n0000000009 00000 n \n0000000030 00000 n \n"
        "trailer\n<< /Size 3 >>\nstartxref\n51\n%%EOF\n";
    MemoryPDFFile file(junk + body);
    // An end of -1 stands for the whole file, so the end offset and the one revision end both
    // equal its length, junk included.
    GAXRefOriginal xref(&file, -1);
    EXPECT_EQ(xref.GetEndOffset(), file.GetLength());
    ASSERT_EQ(xref.GetRevisionEnds().Count(), 1);
    EXPECT_EQ(xref.GetRevisionEnds()[0], file.GetLength());
    EXPECT_TRUE(xref.GetPathName() == file.PathName());

    Fill(xref, {{0, 65535, 0, false, false}, {1, 0, 9, true, false}, {2, 0, 30, true, false}});
    // Entry offset 9 plus the 16 bytes before the header gives 25.
    EXPECT_EQ(xref.GetByteOffset(Id(1, 0)), 25);
    EXPECT_EQ(Drain(xref.OpenObject(Id(1, 0))).substr(0, 7), "1 0 obj");
    EXPECT_EQ(Drain(xref.OpenObject(Id(2, 0))).substr(0, 7), "2 0 obj");
    EXPECT_EQ(xref.OpenObject(Id(0, 0)), nullptr);  // free
    EXPECT_EQ(xref.OpenObject(Id(5, 0)), nullptr);  // no entry
    // The stream opens right behind the trailer keyword, so the line break after it is the first
    // byte.
    EXPECT_EQ(Drain(xref.OpenTrailer()).substr(0, 13), "\n<< /Size 3 >");
}

TEST(GAXRefTest, TrailerOfTheRevisionRead) {
    const std::string first =
        "%PDF-1.4\n1 0 obj\n(one)\nendobj\nxref\n0 2\n0000000000 65535 f \n0000000009 00000 n \n"
        "trailer\n<< /Size 2 /First true >>\nstartxref\n30\n%%EOF\n";
    // The update is appended to the first revision, so its own xref keyword starts at
    // first.size(), and /Prev leads back to the first table at 30.
    const std::string update = "xref\n0 0\ntrailer\n<< /Size 2 /Prev 30 >>\nstartxref\n" +
                               std::to_string(first.size()) + "\n%%EOF\n";
    MemoryPDFFile file(first + update);
    // With the end set to the length of the first revision, the update behind it is not looked at.
    GAXRefOriginal older(&file, static_cast<int64_t>(first.size()));
    EXPECT_NE(Drain(older.OpenTrailer()).find("/First true"), std::string::npos);
    GAXRefOriginal newest(&file, -1);
    EXPECT_NE(Drain(newest.OpenTrailer()).find("/Prev 30"), std::string::npos);

    // A cross-reference stream has no trailer keyword to read after.
    const std::string streamFile = "%PDF-1.5\n5 0 obj\n<< /Type /XRef >>\nstream\nendstream\nendobj\nstartxref\n9\n%%EOF\n";
    // The 9 after startxref is the place behind the header line, where object 5 starts instead of
    // an xref keyword.
    MemoryPDFFile streamOnly(streamFile);
    GAXRefOriginal xrefStream(&streamOnly, -1);
    EXPECT_EQ(xrefStream.OpenTrailer(), nullptr);
}

TEST(GAXRefTest, FileWithoutHeaderIsRefused) {
    MemoryPDFFile file("no header here\n");
    // The constructor itself looks for the header, so the throw comes while the object is being
    // built.
    EXPECT_EQ(ThrownId<GASimpleException>([&] { GAXRefOriginal xref(&file, -1); }), 1000120);
}

TEST(GAXRefTest, EmptyDataOfANewDocument) {
    // Built without a file, the data has nothing to read, so opening an object or the trailer
    // answers null instead of throwing. Finish works with no entries too.
    GAXRefOriginal xref;
    EXPECT_EQ(xref.OpenTrailer(), nullptr);
    EXPECT_EQ(xref.OpenObject(Id(1, 0)), nullptr);
    EXPECT_EQ(xref.GetRevisionEnds().Count(), 0);
    EXPECT_TRUE(xref.GetPathName() == GPathName());
    EXPECT_EQ(xref.GetPDFFile(), nullptr);
    xref.Finish();
    EXPECT_TRUE(IsNoObject(xref.NewObjectID()));
    EXPECT_TRUE(IsNoObject(xref.GetFirstObject()));
    EXPECT_EQ(xref.GetMaxObjectNumber(), 0);
    EXPECT_FALSE(xref.GetTrailer().IsValid());
    EXPECT_FALSE(xref.GetSecondTrailer().IsValid());
}

// These tests need a document to create dictionaries in. They have a suite of their own because
// GoogleTest does not allow TEST and TEST_F in one suite.
class GAXRefTrailerTest : public objtest::ObjectLayerTest {};

TEST_F(GAXRefTrailerTest, TrailersAreCountedHandles) {
    GAXRefOriginal xref;
    GADict first(fDoc, kGAInline);
    GADict second(fDoc, kGAInline);
    // The count taken here is the baseline: SetTrailer must raise it by one, and replacing the
    // trailer must bring it back.
    const int32_t before = first.GetObjectImp()->GetRefCount();
    xref.SetTrailer(first);
    EXPECT_EQ(first.GetObjectImp()->GetRefCount(), before + 1);
    EXPECT_TRUE(xref.GetTrailer().IsSameObject(first));
    xref.SetSecondTrailer(second);
    EXPECT_TRUE(xref.GetSecondTrailer().IsSameObject(second));
    // Setting another releases the previous one.
    xref.SetTrailer(second);
    EXPECT_EQ(first.GetObjectImp()->GetRefCount(), before);
    EXPECT_TRUE(xref.GetTrailer().IsSameObject(second));
}
