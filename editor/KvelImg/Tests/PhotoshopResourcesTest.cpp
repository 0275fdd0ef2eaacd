/*
 * Checks the reading and writing of Photoshop image resources and what is built from them: channel
 * names and colours, and clip paths. Blocks are put together byte by byte, walked by
 * VisitPhotoshopResources, and handed resource by resource to a visitor, either the plain Recorder
 * or an informant that gathers results for later questions. Resources made by the writers are read
 * back both by the same walk and by psd-tools. The last tests follow a path from its records to
 * segments and from segments to a compound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClipPathConversion.h"
#include "Compound.h"
#include "Geometry.h"
#include "PhotoshopPaths.h"
#include "PhotoshopResources.h"
#include "PhotoshopTestBlocks.h"
#include "ImageFileTestSupport.h"
#include "Segments.h"

namespace {

using namespace KvelImg;
using namespace photoshoptest;

// Notes what the walk announces and leaves the data pointer alone, so a test can look at the walk
// apart from any parsing of contents.
struct Recorder : PhotoshopTagVisitor {
    struct Seen {
        uint16_t id;
        std::string name;
        uint32_t size;
    };
    std::vector<Seen> seen;
    void Visit(uint16_t id, const std::string& name, const uint8_t*, uint32_t size) override {
        seen.push_back({id, name, size});
    }
};

TEST(PhotoshopResourcesTest, NameFieldsArePaddedToAnEvenSize) {
    // The length byte counts towards the padding: 3 characters make 4 bytes and need none, 4 make
    // 5 and need one, 255 is the longest name a length byte can state. A wrong step would lose the
    // second resource. The three data bytes have a pad of their own to skip.
    for (size_t length : {3u, 4u, 255u}) {
        SCOPED_TRACE(length);
        const Bytes block = Join({Resource(1000, std::string(length, 'n'), {1, 2, 3}), Resource(1001, "", {9})});
        Recorder recorder;
        VisitPhotoshopResources(block.data(), block.size(), recorder);
        ASSERT_EQ(recorder.seen.size(), 2u);
        EXPECT_EQ(recorder.seen[0].name.size(), length);
        EXPECT_EQ(recorder.seen[0].size, 3u);
        EXPECT_EQ(recorder.seen[1].id, 1001);
    }
    Recorder none;
    // A null block visits nothing even though its stated size is 100.
    VisitPhotoshopResources(nullptr, 100, none);
    EXPECT_TRUE(none.seen.empty());
}

TEST(PhotoshopResourcesTest, SizesPastTheBlockEndTheWalk) {
    // The first two sizes are the largest 32-bit value and the first that turns negative as a
    // signed one; 7 is just one more than the 6 bytes present. In each case the resource before it
    // is still visited.
    for (int64_t size : {int64_t(0xFFFFFFFF), int64_t(0x80000000), int64_t(7)}) {
        const Bytes block = Join({Resource(1000, "a", {1, 2}), Resource(1001, "b", {1, 2, 3, 4, 5, 6}, size)});
        Recorder recorder;
        VisitPhotoshopResources(block.data(), block.size(), recorder);
        ASSERT_EQ(recorder.seen.size(), 1u) << size;
    }
    // A name that runs past the block.
    Bytes cut = Resource(1000, std::string(200, 'x'), {});
    // Of the 40 bytes, 7 are signature, id and length byte, so 33 remain for a name that claims
    // 200.
    cut.resize(40);
    Recorder recorder;
    VisitPhotoshopResources(cut.data(), cut.size(), recorder);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(PhotoshopResourcesTest, UnicodeNamesWinOverEightBitNames) {
    const Bytes names = Resource(1006, "", Prefixed({"one", "two", "three"}));
    const Bytes unicode = Resource(1045, "", Unicode({u"Eins", u"Zwei", u"Drei"}));
    // The first record has kind 2 and is expected back as kColor, the second has kind 0 and is
    // expected as kExtraAlpha3.
    const Bytes display = Resource(1007, "", Join({Display(0, {65535, 0, 0}, 2), Display(1, {0, 65535, 65535}, 0)}));
    // Both orders are tried, because the Unicode names must win whether they come before or after
    // the others.
    for (const Bytes& block : {Join({unicode, names, display}), Join({names, unicode, display})}) {
        ChannelInformant informant;
        VisitPhotoshopResources(block.data(), block.size(), informant);
        // Three names, two display records: two channels.
        ASSERT_EQ(informant.GetChannelCount(), 2);
        EXPECT_EQ(informant.GetChannelInfo(0).GetName(), u"Eins");
        EXPECT_EQ(informant.GetChannelInfo(1).GetName(), u"Zwei");
        EXPECT_FALSE(informant.IsAlphaChannel(0));
        EXPECT_TRUE(informant.IsAlphaChannel(1));
        EXPECT_EQ(informant.GetChannelInfo(0).GetType(), ChannelInfo::kColor);
        EXPECT_EQ(informant.GetChannelInfo(1).GetType(), ChannelInfo::kExtraAlpha3);
        for (int i = 0; i < 2; ++i) {
            // RGB (65535, 0, 0) and HSB (0, full, full) are both red.
            const ChannelInfo info = informant.GetChannelInfo(i);
            EXPECT_EQ(info.HasDisplayColor(), 1);
            EXPECT_EQ(info.GetDisplayColor().GetRgb(), (std::vector<float>{1, 0, 0}));
        }
    }
}

TEST(PhotoshopResourcesTest, HostileNameListsEndWithoutReadingPastTheData) {
    // A count of 0x80000000 characters, doubled to bytes, is 0 in 32 bits, so a check done in that
    // width would let it pass. The other two resources are a name of 200 characters with 2
    // present, and 13 bytes where a display record takes 14.
    Bytes huge;
    Put32(huge, 0x80000000u);
    Put16(huge, 'A');
    const Bytes block = Join({Resource(1045, "", huge), Resource(1006, "", {200, 'a', 'b'}),
                              Resource(1007, "", Bytes(13, 0))});
    ChannelInformant informant;
    VisitPhotoshopResources(block.data(), block.size(), informant);
    EXPECT_EQ(informant.GetChannelCount(), 0);
}

TEST(PhotoshopResourcesTest, WritersMakeResourcesThatReadBack) {
    Bytes out;
    WriteUnicodeAlphaNames({u"A", u"Spot 1"}, out);
    // 8 bytes for "A", 18 for the six characters.
    ASSERT_EQ(out.size(), 12u + 26u);
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 12), (Bytes{0, 0, 0, 26}));
    ChannelInfo spot(u"A", ChannelInfo::kColor);
    KvelColor::Representation red;
    red.SetRgb({1, 0, 0});
    spot.SetDisplayColor(red);
    spot.SetHasDisplayColor(1);
    // Appends to the same block. Three channels are passed but only two names were written, and
    // two channels are expected back.
    WriteDisplayInfo({spot, ChannelInfo(u"Spot 1", ChannelInfo::kAlpha), ChannelInfo(u"x", ChannelInfo::kExtraAlpha3)},
                     out);
    ChannelInformant informant;
    VisitPhotoshopResources(out.data(), out.size(), informant);
    ASSERT_EQ(informant.GetChannelCount(), 2);
    EXPECT_EQ(informant.GetChannelInfo(1).GetName(), u"Spot 1");
    EXPECT_FALSE(informant.IsAlphaChannel(0));
    EXPECT_TRUE(informant.IsAlphaChannel(1));
    EXPECT_EQ(informant.GetChannelInfo(0).GetDisplayColor().GetRgb(), (std::vector<float>{1, 0, 0}));
}

// What psd-tools reads from a block: one line per resource, "id:" then
// its names joined by "|" (1045) or its data in hexadecimal.
constexpr const char* kPsdToolsReader = R"(
import io, struct, sys
from psd_tools.psd.image_resources import ImageResources
block = open(sys.argv[1], 'rb').read()
for key, item in ImageResources.read(io.BytesIO(struct.pack('>I', len(block)) + block)).items():
    data = item.data
    text = '|'.join(n.rstrip('\0') for n in data) if key == 1045 else bytes(data).hex()
    print('%d:%s' % (key, text))
)";

TEST(PhotoshopResourcesTest, PsdToolsReadsTheWrittenResources) {
    if (ovtest::RunTool({imgfiletest::kPython, "-c", "import psd_tools"}) != 0)
        GTEST_SKIP() << "psd-tools missing (python3-psd-tools)";
    ChannelInfo gold(u"Gold", ChannelInfo::kColor);
    KvelColor::Representation color;
    color.SetRgb({1, 0.5f, 0});
    // SetHasDisplayColor is not called here, yet the colour is expected in the written record.
    gold.SetDisplayColor(color);
    ChannelInfo mask(u"Mask", ChannelInfo::kAlpha);
    Bytes block;
    WriteUnicodeAlphaNames({u"Gold", u"Mask"}, block);
    WriteDisplayInfo({gold, mask}, block);
    ovtest::ScratchDir folder;
    imgfiletest::WriteFile(folder.File("block"), block);
    // The expected 1007 data is two records of 14 bytes: colour space, four components, opacity,
    // kind and a pad byte. The green of 0.5 becomes 32767.5, rounded up to 32768 or 8000 in
    // hexadecimal.
    const std::string read = imgfiletest::ToolOutput({imgfiletest::kPython, "-c", kPsdToolsReader, folder.File("block")});
    // Gold: RGB (65535, 32768, 0), opacity 0 (no such separation), spot;
    // Mask: the white of a colour never set, protected-areas alpha.
    EXPECT_EQ(read, "1045:Gold|Mask\n1007:0000ffff800000000000000002000000ffffffffffff000000000100\n");
}

TEST(PhotoshopResourcesTest, AClosedSubpathOfThreeKnotsClosesWithACurve) {
    // Three knots give three curves, the third leading back to the first knot at (0, 0), and then
    // a close segment: four in all. The pieces are curves even though the control points coincide
    // with their knots.
    const Bytes data = Join({LengthRecord(0, 3), Knot(1, 0, 0), Knot(2, 1, 0), Knot(1, 1, 1)});
    const ImagePath path = ReadPathResource(data.data(), data.size());
    const std::vector<ClipPathSegment>& segments = path.GetSegments();
    ASSERT_EQ(segments.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(segments[static_cast<size_t>(i)].kind, ClipPathSegment::kCurve);
    EXPECT_EQ(segments[2].end.x, 0);
    EXPECT_EQ(segments[2].end.y, 0);
    EXPECT_EQ(segments[3].kind, ClipPathSegment::kClose);
    // Path records are 26 bytes, so 25 cannot hold even one, and that is an error rather than an
    // empty path.
    EXPECT_THROW(ReadPathResource(data.data(), 25), PathRecordError);
}

TEST(PhotoshopResourcesTest, TheClipInformantReturnsThePathItsNameNames) {
    const Bytes square = Join({LengthRecord(0, 4), Knot(1, 0, 0), Knot(1, 1, 0), Knot(1, 1, 1), Knot(1, 0, 1)});
    const Bytes triangle = Join({LengthRecord(0, 3), Knot(1, 0, 0), Knot(1, 1, 0), Knot(1, 1, 1)});
    const Bytes both = Join({Resource(2000, "Square", square), Resource(2001, "Triangle", triangle)});
    {
        // Two paths are present but no resource 2999 says which one clips, so the answer is null
        // and not the first path.
        ClipInformant informant;
        VisitPhotoshopResources(both.data(), both.size(), informant);
        EXPECT_EQ(informant.GetClipPath(), nullptr);
    }
    // The 25 zero bytes of "Bad" would make ReadPathResource throw. Since another path is named,
    // they must not spoil the result.
    const Bytes named = Join({both, Resource(2999, "", Prefixed({"Triangle"})), Resource(2002, "Bad", Bytes(25, 0))});
    ClipInformant informant;
    VisitPhotoshopResources(named.data(), named.size(), informant);
    // The caller owns the returned compound, hence the unique_ptr.
    std::unique_ptr<KvelObj::Compound> compound(informant.GetClipPath());
    ASSERT_TRUE(compound);
    int outlines = 0;
    for (auto it = compound->begin(); it != compound->end(); ++it) ++outlines;
    EXPECT_EQ(outlines, 1);
}

TEST(PhotoshopResourcesTest, ClipPathsBecomeCompounds) {
    KvelObj::Initialize();
    // Leaves the kind at its default, in contrast to the close segment below.
    auto line = [](double x0, double y0, double x1, double y1) {
        ClipPathSegment s;
        s.start = {x0, y0};
        s.end = {x1, y1};
        return s;
    };
    ClipPathSegment close;
    close.kind = ClipPathSegment::kClose;
    // No segments at all give null, whereas closes without any line, tested further down, give a
    // compound with no outlines.
    EXPECT_EQ(ClipPathToCompound({}), nullptr);
    std::unique_ptr<KvelObj::Compound> one(
        ClipPathToCompound({line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 0), close}));
    ASSERT_TRUE(one);
    ASSERT_NE(one->begin(), one->end());
    std::vector<KvelObj::Point> points;
    for (KvelObj::SegmentIterator it = KvelObj::SegmentIterator::begin(*one->begin());
         it != KvelObj::SegmentIterator::end(*one->begin()); ++it)
        points.push_back((*it).p0);
    // Unit coordinates are scaled by 100000, so 1 becomes 100000. Only the first three start
    // points are fixed; the closing may add more.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0], KvelObj::Point(0, 0));
    EXPECT_EQ(points[1], KvelObj::Point(100000, 0));
    EXPECT_EQ(points[2], KvelObj::Point(100000, 100000));

    auto count = [](const KvelObj::Compound* c) {
        int n = 0;
        for (auto it = c->begin(); it != c->end(); ++it) ++n;
        return n;
    };
    // The last line has no close after it and is dropped, so three starts leave two outlines.
    std::unique_ptr<KvelObj::Compound> two(
        ClipPathToCompound({line(0, 0, 1, 0), close, line(0, 0, 0, 1), close, line(0, 0, 1, 1)}));
    EXPECT_EQ(count(two.get()), 2);
    std::unique_ptr<KvelObj::Compound> empty(ClipPathToCompound({close, close}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(count(empty.get()), 0);
    // Truncation toward zero; coordinates far outside 32 bits are clamped
    // before the conversion.
    std::unique_ptr<KvelObj::Compound> fine(ClipPathToCompound({line(0.123456789, 0, 1e30, -1e30), close}));
    ASSERT_EQ(count(fine.get()), 1);
    // 0.123456789 scales to 12345.6789 and loses its fraction. The huge end point only has to
    // convert without trouble; its value is not compared.
    EXPECT_EQ((*KvelObj::SegmentIterator::begin(*fine->begin())).p0, KvelObj::Point(12345, 0));
}

}  // namespace
