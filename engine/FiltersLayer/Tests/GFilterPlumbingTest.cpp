// The filters that only route bytes: windows, concatenation, interleaving,
// padding and the fixed unscrambling, with their clones and rewinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FilterChainTestSupport.h"
#include "GDecryptInStream.h"
#include "GHiddenText.h"
#include "GInStreamConnector.h"
#include "GInterleavedInStream.h"
#include "GPaddedInStream.h"
#include "GPartialInStream.h"
#include "GString.h"
#include "GUTF8Encoding.h"

using namespace chaintest;
using namespace filtertest;

namespace {

Bytes Range(int from, int to) {
    Bytes out;
    for (int i = from; i < to; ++i) out.push_back(static_cast<uint8_t>(i));
    return out;
}

Bytes ReadSome(GInStream& stream, int32_t max) {
    GBuffer out;
    const int32_t n = stream.Read(out, max);
    return n > 0 ? ToBytes(out) : Bytes();
}

}  // namespace

// ---------------------------------------------------------------------------
// GPartialInStream

TEST(GPartialInStreamTest, DeliversOnlyItsWindow) {
    struct Case {
        int64_t start, length;
        Bytes expected;
    };
    const Case cases[] = {
        {100, 50, Range(100, 120)},  // the source ends first
        {200, 50, {}},               // starts past the source's end
        {10, 5, Range(10, 15)},
        {0, -1, Range(0, 120)},
        {30, 0, {}},
    };
    const Bytes source = Range(0, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        GPartialInStream partial(MemorySource(source), c.start, c.length);
        EXPECT_EQ(ReadAll(partial, 7), c.expected);
        GBuffer out;
        EXPECT_EQ(partial.Read(out, 100), -1);
        EXPECT_EQ(out.Length(), 0);
    }
}

TEST(GPartialInStreamTest, ReadWithMaxZeroAnswersMinusOne) {
    GPartialInStream partial(MemorySource(Range(0, 20)), 5, -1);
    GBuffer out("junk");
    EXPECT_EQ(partial.Read(out, 0), -1);
    EXPECT_EQ(out.Length(), 0);
    EXPECT_EQ(ReadSome(partial, 3), Range(5, 8));
}

TEST(GPartialInStreamTest, SetLengthLimitsAStreamOpenedWithoutLength) {
    GPartialInStream partial(MemorySource(Range(0, 120)), 20, -1);
    partial.SetLength(10);
    EXPECT_EQ(ReadAll(partial), Range(20, 30));
}

TEST(GPartialInStreamTest, SkipStaysInsideTheWindow) {
    GPartialInStream partial(MemorySource(Range(0, 120)), 20, 30);
    EXPECT_EQ(partial.Skip(0), 0);
    EXPECT_EQ(partial.Skip(25), 25);
    EXPECT_EQ(partial.Skip(100), 5);
    EXPECT_EQ(partial.Skip(1), 0);
    partial.Rewind();
    EXPECT_EQ(ReadSome(partial, 2), Range(20, 22));
}

TEST(GPartialInStreamTest, CloneContinuesWhereTheOriginalStands) {
    GPartialInStream partial(MemorySource(Range(0, 120)), 40, 60);
    EXPECT_EQ(ReadSome(partial, 30), Range(40, 70));
    std::unique_ptr<GInStream> clone(partial.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(ReadAll(*clone), Range(70, 100));
    // The two are independent.
    EXPECT_EQ(ReadAll(partial), Range(70, 100));
    clone->Rewind();
    EXPECT_EQ(ReadSome(*clone, 1), Range(40, 41));
}

TEST(GPartialInStreamTest, BorrowingConstructorWorksOnAClone) {
    GMemoryInStream source(new GBuffer(ToBuffer(Range(0, 50))));
    EXPECT_EQ(ReadSome(source, 5), Range(0, 5));
    GPartialInStream partial(source, 10, 10);
    EXPECT_EQ(ReadAll(partial), Range(10, 20));
    // The borrowed stream itself has not moved.
    EXPECT_EQ(ReadSome(source, 1), Range(5, 6));

    TricklingStream uncloneable(Range(0, 50), 50, false);
    EXPECT_EQ(RaisedID([&] { GPartialInStream p(uncloneable, 0, 10); }), 2450);
    GPartialInStream adopted(new TricklingStream(Range(0, 50), 50, false), 0, 10);
    EXPECT_EQ(adopted.Clone(), nullptr);
}

TEST(GPartialInStreamTest, SourceFailuresPassThrough) {
    GPartialInStream partial(new FailingStream, 0, 10);
    GBuffer out;
    EXPECT_EQ(RaisedID([&] { partial.Read(out, 5); }), 2454);
}

// ---------------------------------------------------------------------------
// GInStreamConnector

namespace {

GTable<GInStream*> Members(std::initializer_list<Bytes> parts) {
    GTable<GInStream*> members;
    for (const Bytes& part : parts) members.Append(MemorySource(part));
    return members;
}

}  // namespace

TEST(GInStreamConnectorTest, ConcatenatesInOneRead) {
    GInStreamConnector connector(Members({Range(1, 4), {}, Range(4, 8)}), true);
    GBuffer out;
    EXPECT_EQ(connector.Read(out, 100), 7);
    EXPECT_EQ(ToBytes(out), Range(1, 8));
    EXPECT_EQ(connector.Read(out, 100), -1);
}

TEST(GInStreamConnectorTest, SmallReadsCrossMembers) {
    GInStreamConnector connector(Members({Range(1, 4), {}, Range(4, 8)}), true);
    EXPECT_EQ(ReadSome(connector, 5), Range(1, 6));
    EXPECT_EQ(ReadSome(connector, 5), Range(6, 8));
    GBuffer out;
    EXPECT_EQ(connector.Read(out, 5), -1);
    connector.Rewind();
    EXPECT_EQ(ReadAll(connector, 2), Range(1, 8));
}

TEST(GInStreamConnectorTest, AShortCountEndsAMember) {
    // The first member gives 2 of its 6 bytes per Read: the rest is dropped.
    GTable<GInStream*> members;
    members.Append(new TricklingStream(Range(0, 6), 2));
    members.Append(MemorySource(Range(10, 13)));
    GInStreamConnector connector(members, true);
    EXPECT_EQ(ReadAll(connector, 100), (Bytes{0, 1, 10, 11, 12}));
}

TEST(GInStreamConnectorTest, EmptyConnectorAndMaxZero) {
    GInStreamConnector empty(GTable<GInStream*>(), true);
    GBuffer out;
    EXPECT_EQ(empty.Read(out, 10), -1);
    GInStreamConnector connector(Members({Range(0, 3)}), true);
    EXPECT_EQ(connector.Read(out, 0), -1);
    EXPECT_EQ(ReadAll(connector), Range(0, 3));
}

TEST(GInStreamConnectorTest, CloneOwnsClonesAtTheSameMember) {
    GInStreamConnector connector(Members({Range(0, 3), Range(3, 6), Range(6, 9)}), true);
    EXPECT_EQ(ReadSome(connector, 4), Range(0, 4));
    std::unique_ptr<GInStream> clone(connector.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(ReadAll(*clone, 100), Range(4, 9));
    EXPECT_EQ(ReadAll(connector, 100), Range(4, 9));

    GTable<GInStream*> members = Members({Range(0, 3)});
    members.Append(new TricklingStream(Range(0, 3), 3, false));
    GInStreamConnector uncloneable(members, true);
    EXPECT_EQ(uncloneable.Clone(), nullptr);
}

TEST(GInStreamConnectorTest, BorrowedMembersOutliveIt) {
    GMemoryInStream a(new GBuffer(ToBuffer(Range(0, 2))));
    GTable<GInStream*> members;
    members.Append(&a);
    {
        GInStreamConnector connector(members, false);
        EXPECT_EQ(ReadAll(connector), Range(0, 2));
    }
    a.Rewind();
    EXPECT_EQ(ReadAll(a), Range(0, 2));
}

// ---------------------------------------------------------------------------
// GInterleavedInStream

TEST(GInterleavedInStreamTest, InterleavesPlanes) {
    struct Case {
        int32_t channels, chunk, width;
        Bytes planes, expected;
    };
    const Case cases[] = {
        {2, 4, 1, {1, 1, 1, 1, 2, 2, 2, 2}, {1, 2, 1, 2, 1, 2, 1, 2}},
        {2, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 6, 5, 4, 3, 8, 7}},
        {1, 3, 1, Range(0, 10), Range(0, 10)},
        // Two steps of three channels; in the second the last plane is short
        // and decides how many samples of the step come out.
        {3, 2, 1, Range(1, 12), {1, 3, 5, 2, 4, 6, 7, 9, 11}},
        // The shortest plane of a step decides: the unpaired sample is dropped.
        {2, 2, 1, {1, 2, 3}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels * 100 + c.chunk * 10 + c.width);
        GInterleavedInStream interleaved(MemorySource(c.planes), c.channels, c.chunk, c.width);
        EXPECT_EQ(ReadAll(interleaved, 100), c.expected);
        interleaved.Rewind();
        EXPECT_EQ(ReadAll(interleaved, 3), c.expected);
    }
}

TEST(GInterleavedInStreamTest, KeepsSurplusAndClonesIt) {
    GInterleavedInStream interleaved(MemorySource({1, 1, 1, 1, 2, 2, 2, 2}), 2, 4, 1);
    EXPECT_EQ(ReadSome(interleaved, 3), (Bytes{1, 2, 1}));
    std::unique_ptr<GInStream> clone(interleaved.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(ReadAll(*clone), (Bytes{2, 1, 2, 1, 2}));
    EXPECT_EQ(ReadAll(interleaved), (Bytes{2, 1, 2, 1, 2}));
    GBuffer out;
    EXPECT_EQ(interleaved.Read(out, 0), -1);
}

TEST(GInterleavedInStreamTest, RejectsImpossibleLayouts) {
    EXPECT_EQ(RaisedID([] { GInterleavedInStream s(MemorySource({1}), 0, 4, 1); }), 2452);
    EXPECT_EQ(RaisedID([] { GInterleavedInStream s(MemorySource({1}), 2, 0, 1); }), 2452);
    EXPECT_EQ(RaisedID([] { GInterleavedInStream s(MemorySource({1}), 2, 4, 3); }), 2452);
}

// ---------------------------------------------------------------------------
// GPaddedInStream

TEST(GPaddedInStreamTest, PadsToTheNextMultiple) {
    struct Case {
        int sourceLength;
        uint32_t unit;
        int32_t max;
        Bytes expected;
    };
    Bytes six = Range(1, 7);
    Bytes sixPadded = six;
    sixPadded.insert(sixPadded.end(), {0, 0});
    const Case cases[] = {
        {6, 4, 100, sixPadded},
        {8, 4, 100, Range(1, 9)},
        {6, 4, 3, sixPadded},  // pads in the Read after the source's last bytes
        {6, 4, 1, sixPadded},
        {0, 4, 100, {}},
        {6, 0, 100, six},      // a unit of 0 pads nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceLength * 1000 + c.max);
        GPaddedInStream padded(MemorySource(Range(1, 1 + c.sourceLength)), c.unit, 0);
        EXPECT_EQ(ReadAll(padded, c.max), c.expected);
        GBuffer out;
        EXPECT_EQ(padded.Read(out, 100), -1);
    }
}

TEST(GPaddedInStreamTest, PadByteCloneAndRewind) {
    GPaddedInStream padded(MemorySource(Range(1, 6)), 4, 0xEE);
    EXPECT_EQ(ReadSome(padded, 3), Range(1, 4));
    std::unique_ptr<GInStream> clone(padded.Clone());
    ASSERT_TRUE(clone);
    const Bytes rest = {4, 5, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ReadAll(*clone), rest);
    EXPECT_EQ(ReadAll(padded), rest);
    padded.Rewind();
    EXPECT_EQ(ReadAll(padded).size(), 8u);
}

// ---------------------------------------------------------------------------
// GDecryptInStream and hidden texts

namespace {

// The scrambled form of every byte, found through the unscrambling stream.
Bytes ScrambleTable() {
    GMemoryInStream all(new GBuffer(ToBuffer(Range(0, 256))));
    GDecryptInStream plain(all);
    const Bytes unscrambled = ReadAll(plain);
    Bytes scramble(256);
    for (int b = 0; b < 256; ++b) scramble[unscrambled[b]] = static_cast<uint8_t>(b);
    return scramble;
}

std::string HiddenHex(const std::string& text) {
    const Bytes scramble = ScrambleTable();
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[scramble[c] >> 4];
        hex += digits[scramble[c] & 15];
    }
    return hex;
}

}  // namespace

TEST(GDecryptInStreamTest, EmptySourceEndsAtOnce) {
    GMemoryInStream empty(new GBuffer);
    GDecryptInStream plain(empty);
    GBuffer out;
    EXPECT_EQ(plain.Read(out, 10), -1);
}

TEST(GDecryptInStreamTest, IsAFixedSubtractThenMaskTransform) {
    GMemoryInStream all(new GBuffer(ToBuffer(Range(0, 256))));
    GDecryptInStream plain(all);
    const Bytes out = ReadAll(plain, 100);
    ASSERT_EQ(out.size(), 256u);
    // (b - k) ^ m for one k and m: the same k and m explain every byte.
    bool found = false;
    for (int k = 0; k < 256 && !found; ++k) {
        const int m = out[0] ^ ((0 - k) & 0xFF);
        bool all = true;
        for (int b = 0; b < 256 && all; ++b) all = out[b] == (((b - k) & 0xFF) ^ m);
        found = all;
    }
    EXPECT_TRUE(found);
    EXPECT_NE(out, Range(0, 256));
}

TEST(GDecryptInStreamTest, NoCloneAndRewindDoesNothing) {
    GMemoryInStream source(new GBuffer(ToBuffer(Range(0, 10))));
    GDecryptInStream plain(source);
    EXPECT_EQ(plain.Clone(), nullptr);
    const Bytes first = ReadSome(plain, 4);
    plain.Rewind();
    const Bytes next = ReadSome(plain, 4);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_NE(first, next);  // still moving on: the source was not rewound
    // The borrowed source is not touched by destruction.
    source.Rewind();
    EXPECT_EQ(ReadAll(source), Range(0, 10));
}

TEST(DecodeHiddenTextTest, RevealsUTF8Text) {
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 ok";
    GString out("stale");
    DecodeHiddenText(out, GString(HiddenHex(text).c_str()));
    EXPECT_EQ(out, GString(text.c_str(), GUTF8Encoding::Instance()));
    // Lower-case digits and white space are hexadecimal text too.
    std::string spaced;
    for (char c : HiddenHex("ab")) spaced += static_cast<char>(std::tolower(c)), spaced += ' ';
    DecodeHiddenText(out, GString(spaced.c_str()));
    EXPECT_EQ(out, GString("ab"));
}

TEST(DecodeHiddenTextTest, BadDigitsGiveAnEmptyText) {
    GString out("stale");
    DecodeHiddenText(out, GString("4G41"));
    EXPECT_TRUE(out.IsEmpty());
    out = GString("stale");
    DecodeHiddenText(out, GString(""));
    EXPECT_TRUE(out.IsEmpty());
}
