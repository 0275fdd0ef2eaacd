// The factory's colour-space creation and builders, and the Indexed,
// ICC-based and Lab spaces over small objects made here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GAException.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GOICCProfileReader.h"
#include "GOICCSpace.h"
#include "GOIndexedSpace.h"
#include "GOIndexedValue.h"
#include "GOLabSpace.h"
#include "GOLabValue.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GSharedObject.h"
#include "ObjectModelTestSupport.h"

using gocolortest::ColorTest;
using gocolortest::ThrownId;

namespace {

// A null value gives an empty vector, so a colour that is missing shows up as a failed comparison
// instead of a crash.
std::vector<double> CreationTestComponents(const GOColorValue* value) {
    GTable<double> table;
    if (value) value->AppendComponents(table);
    return std::vector<double>(table.Data(), table.Data() + table.Count());
}

// Two hex digits make one byte: "ff80" gives the bytes 255 and 128. The loop condition drops an
// odd last digit, and a pair that starts with no hex digit makes std::stoi throw.
std::string CreationTestHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Hands out its bytes one at a time, as a slow source does.
class CreationTestTrickle : public GInStream {
public:
    explicit CreationTestTrickle(const std::string& bytes) : fBytes(bytes) {}
    GInStream* Clone() override { return nullptr; }
    // The buffer is replaced, not extended, and a call yields one byte however large `max` is. A
    // reader that stops after its first Read therefore gets a single byte; it has to go on until
    // -1, which also answers a `max` of zero or less.
    int32_t Read(GBuffer& out, int32_t max) override {
        out = GBuffer();
        if (max <= 0 || fAt >= fBytes.size()) return -1;
        out.AppendByte(static_cast<uint8_t>(fBytes[fAt++]));
        return 1;
    }
    void Rewind() override { fAt = 0; }

private:
    std::string fBytes;
    size_t fAt = 0;
};

// Writes big-endian, the byte order of ICC profiles, and first pads the string with zeros when it
// is too short. Writing at 128 into a 128-byte header thus grows it to 132 bytes, while writing at
// 136 into a finished profile overwrites a field in place.
void CreationTestPut32(std::string& s, size_t at, uint32_t v) {
    if (s.size() < at + 4) s.resize(at + 4, '\0');
    s[at] = static_cast<char>(v >> 24);
    s[at + 1] = static_cast<char>(v >> 16);
    s[at + 2] = static_cast<char>(v >> 8);
    s[at + 3] = static_cast<char>(v);
}

// A profile with the data colour space `space` and XYZ tags (signature,
// x, y, z in s15Fixed16 units).
std::string CreationTestProfile(const char* space, const std::vector<std::pair<const char*, std::vector<int32_t>>>& tags,
                                uint32_t count = 0xFFFFFFFFu) {
    // The fixed ICC header is 128 bytes, with the data colour space at 16 and the "acsp" signature
    // at 36. The rest stays zero.
    std::string p(128, '\0');
    std::memcpy(&p[16], space, 4);
    std::memcpy(&p[36], "acsp", 4);
    // The default `count` stands for the true number of tags. Any other value is written as it is,
    // so a test can claim more entries than the table holds.
    CreationTestPut32(p, 128, count == 0xFFFFFFFFu ? static_cast<uint32_t>(tags.size()) : count);
    // The tag data begin after the header, the four-byte count and 12 bytes per entry: at 144 for
    // one tag, at 168 for three.
    const size_t dataAt = 132 + 12 * tags.size();
    std::string data;
    for (size_t i = 0; i < tags.size(); ++i) {
        // The length 8 must be given, since the literal holds zero bytes: four bytes of type
        // signature, then four reserved ones. Three numbers after them make a tag of 20 bytes.
        std::string tag("XYZ \0\0\0\0", 8);
        for (int32_t v : tags[i].second) {
            std::string word(4, '\0');
            CreationTestPut32(word, 0, static_cast<uint32_t>(v));
            tag += word;
        }
        uint32_t sig;
        std::memcpy(&sig, tags[i].first, 4);
        std::string entry(12, '\0');
        std::memcpy(&entry[0], tags[i].first, 4);
        // An entry is signature, offset and size, and the offset counts from the start of the
        // profile. With three tags of 20 bytes the offsets are 168, 188 and 208. Entries go to `p`
        // and data to `data`, so the table stays in one piece before the data.
        CreationTestPut32(entry, 4, static_cast<uint32_t>(dataAt + data.size()));
        CreationTestPut32(entry, 8, static_cast<uint32_t>(tag.size()));
        p += entry;
        data += tag;
    }
    return p + data;
}

// The helpers build a small array in fDoc and send it through the factory, as a reader of a
// document would. Their dynamic_cast gives null when the factory answers null or a space of
// another class, so a test has to look at the pointer before relying on it.
class GOColorSpaceCreationTest : public ColorTest {
protected:
    GOObjectFactory& Factory() { return *GOObjectFactory::GetInstance(); }

    // With an empty filter list the stream's data are the given bytes themselves, which lets a
    // test compare sizes and contents directly.
    GAStream Stream(const std::string& bytes, std::initializer_list<std::pair<const char*, GAObject>> entries) {
        const GTable<GAFilter> none;
        return GAStream(fDoc, Dict(entries), GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), none, 0);
    }
    GOICCSpace* ICC(const std::string& profile, std::initializer_list<std::pair<const char*, GAObject>> entries) {
        GOColorSpaceResource* space = Factory().CreateColorSpace(Arr({Name("ICCBased"), Stream(profile, entries)}), true);
        return dynamic_cast<GOICCSpace*>(space);
    }
    // `hival` is a double so that tests can write numbers far beyond a byte, such as 2e9, into the
    // array. The lookup is a string object here; SetLookupData is what turns it into a stream.
    GOIndexedSpace* Indexed(const GAObject& base, double hival, const std::string& lookup) {
        return dynamic_cast<GOIndexedSpace*>(
            Factory().CreateColorSpace(Arr({Name("Indexed"), base, Num(hival), Str(lookup)}), true));
    }
    std::vector<double> Entry(GOIndexedSpace& space, int32_t index) {
        return CreationTestComponents(space.GetColorForIndex(index));
    }
};

}  // namespace

TEST_F(GOColorSpaceCreationTest, NamesAndArraysGiveTheirClasses) {
    GOObjectFactory& f = Factory();
    const GAName rgb = Name("RGB");
    EXPECT_EQ(f.CreateColorSpace(Name("RGB"), true), f.GetDeviceRGBSpace());
    // With `false` the name gets a resource of its own instead of the shared device space. The
    // name is kept in a variable because the later request with `true` must pass the same object:
    // the resource already made for it then comes before the shared one.
    GOColorSpaceResource* own = f.CreateColorSpace(rgb, false);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, f.GetDeviceRGBSpace());
    EXPECT_EQ(own->GetColorSpaceType(), 0x201);
    EXPECT_EQ(f.CreateColorSpace(rgb, true), own);
    EXPECT_EQ(f.CreateColorSpace(Name("G"), true), f.GetDeviceGraySpace());
    EXPECT_EQ(f.CreateColorSpace(Name("CMYK"), true), f.GetDeviceCMYKSpace());
    // A device name alone in an array gives the shared space even with `false`, unlike the bare
    // name above.
    EXPECT_EQ(f.CreateColorSpace(Arr({Name("DeviceGray")}), false), f.GetDeviceGraySpace());
    EXPECT_EQ(f.CreateColorSpace(Arr({Name("DeviceCMYK")}), false), f.GetDeviceCMYKSpace());

    // The count is taken before the refusals and compared after them, so a request that answers
    // null or throws may not leave a resource behind in the factory.
    const int32_t before = f.GetResourceCount();
    const GAArray pattern = Arr({Name("Pattern")});
    // None of these gives a space here: a family name without its parameters, an unknown name or
    // family, a Pattern array of one or three elements, and objects that are neither name nor
    // array. A string spelling DeviceRGB is no name.
    for (const GAObject& none : std::vector<GAObject>{Name("Pattern"), Name("Indexed"), Name("G2"), pattern,
                                                        Arr({Name("Pattern"), Name("DeviceRGB"), Name("X")}),
                                                        Arr({Name("Unknown"), Num(1)}), Num(3), Str("DeviceRGB")})
        EXPECT_EQ(f.CreateColorSpace(none, true), nullptr);
    EXPECT_EQ(f.GetResourceCount(), before);
    // An array whose first element is no name, or that has no first element, is an error of type
    // and throws, whereas an unknown family name only gives null.
    EXPECT_THROW(f.CreateColorSpace(Arr({Num(1), Name("DeviceRGB")}), true), GAExWrongObjectType);
    EXPECT_THROW(f.CreateColorSpace(Arr({}), true), GAExWrongObjectType);
    EXPECT_EQ(f.GetResourceCount(), before);

    const GADict white = Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}});
    EXPECT_NE(dynamic_cast<GOCalibratedRGBSpace*>(f.CreateColorSpace(Arr({Name("CalRGB"), white}), true)), nullptr);
    EXPECT_NE(dynamic_cast<GOCalibratedGraySpace*>(f.CreateColorSpace(Arr({Name("CalGray"), white}), true)), nullptr);
    EXPECT_NE(dynamic_cast<GOLabSpace*>(f.CreateColorSpace(Arr({Name("Lab"), white}), true)), nullptr);
    const GAArray indexed = Arr({Name("I"), Name("RGB"), Num(0), Str("abc")});
    GOColorSpaceResource* space = f.CreateColorSpace(indexed, true);
    ASSERT_NE(dynamic_cast<GOIndexedSpace*>(space), nullptr);
    // The array has its resource from the call before, so the flag makes no difference now:
    // `false` finds the same space.
    EXPECT_EQ(f.CreateColorSpace(indexed, false), space);
}

TEST_F(GOColorSpaceCreationTest, AnInlineIndexedArrayBecomesADirectObject) {
    const GAArray array(fDoc, kGAInline);
    array.Append(GAName(fDoc, GBuffer("I"), kGAInline));
    array.Append(GAName(fDoc, GBuffer("RGB"), kGAInline));
    array.Append(GANumber(fDoc, 1, kGAInline));
    const std::string table = CreationTestHex("ff000000ff00");
    array.Append(GAString(fDoc, GBuffer(table.data(), static_cast<int32_t>(table.size())), kGAInline));
    ASSERT_TRUE(array.IsInline());
    GOIndexedSpace* space = dynamic_cast<GOIndexedSpace*>(Factory().CreateColorSpace(array, true));
    ASSERT_NE(space, nullptr);
    // The space does not stay on the inline array but holds a direct object. Even so, a second
    // request with the inline array must find the same space, so the factory has to recognise the
    // original array too.
    EXPECT_FALSE(space->GetObject().IsInline());
    EXPECT_TRUE(space->GetObject().IsDirect());
    EXPECT_EQ(Factory().CreateColorSpace(array, true), space);
    EXPECT_EQ(Entry(*space, 1), (std::vector<double>{0, 1, 0}));
}

TEST_F(GOColorSpaceCreationTest, IndexedTablesLookUpAndClampTheirIndices) {
    GOIndexedSpace* space = Indexed(Name("DeviceRGB"), 1, CreationTestHex("ff000000ff00"));
    ASSERT_NE(space, nullptr);
    // Two entries allow the indices 0 and 1. Index 7 is taken as 1 and gives green, index -3 is
    // taken as 0 and gives red; neither is an error.
    const std::vector<std::pair<int32_t, std::vector<double>>> rows = {
        {0, {1, 0, 0}}, {1, {0, 1, 0}}, {7, {0, 1, 0}}, {-3, {1, 0, 0}}};
    for (const auto& [index, colour] : rows) EXPECT_EQ(Entry(*space, index), colour) << index;
    EXPECT_EQ(space->GetColorSpaceType(), 0x10);
    EXPECT_EQ(space->GetHival(), 1);
    GTable<GORange> ranges;
    EXPECT_EQ(space->GetRanges(ranges), 1);
    // An Indexed space has one component, whose range ends at hival.
    EXPECT_EQ(ranges[0].max, 1);
    GOIndexedValue value(9);
    space->ClampValue(value);
    EXPECT_EQ(value.GetIndex(), 1);
    value.SetIndex(-2);
    space->ClampValue(value);
    EXPECT_EQ(value.GetIndex(), 0);

    // Resolving goes through the table into the base.
    std::unique_ptr<GOColorSpec> final(space->ToFinalColor(GOIndexedValue(1)));
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetColorSpace()->GetColorSpaceType(), 0x201);
    EXPECT_EQ(CreationTestComponents(final->GetValue()), (std::vector<double>{0, 1, 0}));
    // A value that is no index has no entry in the table, so an RGB value gives null instead of a
    // colour.
    EXPECT_EQ(space->ToBaseColor(GORGBValue(0, 1, 0)), nullptr);
}

TEST_F(GOColorSpaceCreationTest, IndexedTablesOfTheWrongSize) {
    // Bytes past the table are ignored; too few fail.
    GOIndexedSpace* seven = Indexed(Name("DeviceRGB"), 1, CreationTestHex("ff000000ff0077"));
    // Hival 1 over three components needs (1 + 1) * 3 = 6 bytes; the seventh, 77, is never part of
    // an entry.
    EXPECT_EQ(Entry(*seven, 1), (std::vector<double>{0, 1, 0}));
    struct Row {
        const char* what;
        GAArray array;
        int32_t id;
    };
    // Creation accepts all of these arrays, and the error comes when the table is first needed.
    // Five bytes fall short of the six that two RGB entries take. Only a hival that is no number
    // has an id of its own, 1112019; the other rows share 1112026.
    const Row rows[] = {
        {"five bytes for two RGB entries", Arr({Name("Indexed"), Name("DeviceRGB"), Num(1), Str("12345")}), 1112026},
        {"hival below 0", Arr({Name("Indexed"), Name("DeviceRGB"), Num(-1), Str("123")}), 1112026},
        {"lookup of another kind", Arr({Name("Indexed"), Name("DeviceRGB"), Num(0), Num(5)}), 1112026},
        {"no lookup", Arr({Name("Indexed"), Name("DeviceRGB"), Num(0)}), 1112026},
        {"no base", Arr({Name("Indexed"), Name("Nothing"), Num(0), Str("123")}), 1112026},
        {"hival no number", Arr({Name("Indexed"), Name("DeviceRGB"), Name("x"), Str("123")}), 1112019},
    };
    for (const Row& row : rows) {
        GOIndexedSpace* space = dynamic_cast<GOIndexedSpace*>(Factory().CreateColorSpace(row.array, true));
        ASSERT_NE(space, nullptr) << row.what;
        EXPECT_EQ(ThrownId([&] { space->GetColorForIndex(0); }), row.id) << row.what;
    }
    // A hival beyond the 256 entries an index can reach reads 256 of them.
    std::string big;
    // The bytes repeat after 255, so byte 299 is 43. That tells the two possible readings apart:
    // index 299 must give 1, from entry 255, and not 43 / 255.
    for (int32_t i = 0; i < 300; ++i) big += static_cast<char>(i & 0xff);
    GOIndexedSpace* wide = Indexed(Name("DeviceGray"), 299, big);
    EXPECT_EQ(Entry(*wide, 255), (std::vector<double>{1}));
    EXPECT_EQ(Entry(*wide, 299), (std::vector<double>{1}));
    EXPECT_EQ(Entry(*wide, 1), (std::vector<double>{1 / 255.0}));
    // Taken literally, this hival would ask for two billion entries. With the limit of 256 the 300
    // bytes are enough, and the huge index ends at entry 255.
    GOIndexedSpace* huge = Indexed(Name("DeviceGray"), 2e9, big);
    EXPECT_EQ(Entry(*huge, 2000000000), (std::vector<double>{1}));
    // One byte short of the 256 entries. Even index 0 fails, though its own byte is there, because
    // the size is judged for the table as a whole.
    GOIndexedSpace* short256 = Indexed(Name("DeviceGray"), 2e9, big.substr(0, 255));
    EXPECT_EQ(ThrownId([&] { short256->GetColorForIndex(0); }), 1112026);
}

TEST_F(GOColorSpaceCreationTest, IndexedOverOtherRangesAndNewLookups) {
    const GAArray lab = Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})},
                                                {"Range", Numbers({-128, 127, -128, 127})}})});
    GOIndexedSpace* space = Indexed(lab, 0, CreationTestHex("ffff00"));
    // A lookup byte is spread over the range of its component: 0 gives the minimum and 255 the
    // maximum. The bytes ff ff 00 over 0 to 100, -128 to 127 and -128 to 127 give 100, 127 and
    // -128.
    EXPECT_EQ(Entry(*space, 0), (std::vector<double>{100, 127, -128}));

    GOIndexedSpace* cmyk = Indexed(Name("DeviceCMYK"), 0, "1234");
    // A new lookup sets hival from its length: 12 bytes over four components are three entries, so
    // hival is 2. A thirteenth byte starts no whole entry and changes nothing.
    cmyk->SetLookup(Str(std::string(12, 'x')));
    EXPECT_EQ(cmyk->GetHival(), 2);
    cmyk->SetLookup(Str(std::string(13, 'x')));
    EXPECT_EQ(cmyk->GetHival(), 2);
    // Setting a lookup that is neither string nor stream fails at once with 1112027, unlike a bad
    // lookup already in the array, which fails with 1112026 when read.
    EXPECT_EQ(ThrownId([&] { cmyk->SetLookup(Num(3)); }), 1112027);

    // The new value is handed over to ConvertValue, and only the result is owned here. One
    // component becomes an index: 2.7 gives 2, the highest index hival 2 allows. A value of two
    // components cannot be an index and gives null.
    std::unique_ptr<GOColorValue> index(cmyk->ConvertValue(new GOColorNValue([] {
        GTable<double> t;
        t.Append(2.7);
        return t;
    }())));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(static_cast<GOIndexedValue&>(*index).GetIndex(), 2);
    EXPECT_EQ(cmyk->ConvertValue(new GOColorNValue(2)), nullptr);

    // A new base drops the table: the same bytes read in the new ranges.
    GOIndexedSpace* rgb = Indexed(Name("DeviceRGB"), 1, CreationTestHex("ff000000ff00"));
    // This read has to come before SetBaseSpace. It makes the space build its table in RGB, and
    // without it the reads below could not show that an old table is dropped.
    EXPECT_EQ(Entry(*rgb, 0), (std::vector<double>{1, 0, 0}));
    GOColorSpaceResource* plainLab = Factory().CreateColorSpace(Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})}), true);
    rgb->SetBaseSpace(plainLab);
    EXPECT_EQ(rgb->GetBaseSpace(), plainLab);
    // The plain Lab space has the default range of -100 to 100 for its last two components, so ff
    // 00 00 now reads as 100, -100, -100.
    EXPECT_EQ(Entry(*rgb, 0), (std::vector<double>{100, -100, -100}));
    EXPECT_EQ(Entry(*rgb, 1), (std::vector<double>{0, 100, -100}));

    // New lookup data are compressed; a source that trickles is read to its end.
    GOIndexedSpace* gray = Indexed(Name("DeviceGray"), 0, "a");
    CreationTestTrickle trickle(CreationTestHex("00ff80"));
    gray->SetLookupData(trickle);
    // Three bytes over one component make three entries, hence hival 2. A reader that took the
    // first byte for the whole data would leave hival at 0.
    EXPECT_EQ(gray->GetHival(), 2);
    EXPECT_EQ(gray->GetLookup().GetType(), kGAStream);
    EXPECT_EQ(Entry(*gray, 1), (std::vector<double>{1}));
    EXPECT_EQ(Entry(*gray, 2), (std::vector<double>{128 / 255.0}));
}

TEST_F(GOColorSpaceCreationTest, IndexedSpacesThatNameThemselvesEndWithinAFixedDepth) {
    // [/Indexed 5 0 R 0 <00>] inside object 5.
    const GAArray self = Arr({Name("Indexed")}, kGAIndirect);
    self.Append(self);
    self.Append(Num(0));
    self.Append(Str(std::string(1, '\0')));
    GOIndexedSpace* space = dynamic_cast<GOIndexedSpace*>(Factory().CreateColorSpace(self, true));
    ASSERT_NE(space, nullptr);
    // The base is found under the same array, so the factory answers this very space instead of
    // building another one for each level.
    EXPECT_EQ(space->GetBaseSpace(), space);
    // No space that is not Indexed ever ends the chain, so the final and underlying spaces are
    // null, and the question about gray is answered with false.
    EXPECT_EQ(space->GetFinalSpace(), nullptr);
    EXPECT_EQ(GOGetUnderlyingSpace(space), nullptr);
    EXPECT_FALSE(GOIsGrayColorSpace(space));
    // The delete only matters if a colour does come back; the expected way out is the exception.
    EXPECT_EQ(ThrownId([&] { delete space->ToFinalColor(GOIndexedValue(0)); }), 1112026);

    // Two arrays that are each other's base.
    const GAArray a = Arr({Name("Indexed")}, kGAIndirect);
    const GAArray b = Arr({Name("Indexed"), a, Num(0), Str(std::string(1, '\0'))}, kGAIndirect);
    a.Append(b);
    a.Append(Num(0));
    a.Append(Str(std::string(1, '\0')));
    GOIndexedSpace* first = dynamic_cast<GOIndexedSpace*>(Factory().CreateColorSpace(a, true));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFinalSpace(), nullptr);
    EXPECT_EQ(GOGetUnderlyingSpace(first), nullptr);
    // The longer circle gives null here, while the space that is its own base throws 1112026. A
    // caller has to be ready for both.
    EXPECT_EQ(first->ToFinalColor(GOIndexedValue(0)), nullptr);
    GOColorSpec color(first, new GOIndexedValue(0));
    EXPECT_EQ(color.Resolve(), nullptr);
}

TEST_F(GOColorSpaceCreationTest, LabRangesClampingAndPoints) {
    auto lab = [&](std::initializer_list<std::pair<const char*, GAObject>> entries) {
        return dynamic_cast<GOLabSpace*>(Factory().CreateColorSpace(Arr({Name("Lab"), Dict(entries)}), true));
    };
    GOLabSpace* plain = lab({{"WhitePoint", Numbers({0.9505, 1, 1.089})}});
    GTable<GORange> ranges;
    EXPECT_EQ(plain->GetRanges(ranges), 3);
    // Without Range the last two components run from -100 to 100. The first has the fixed range 0
    // to 100, since Range holds only the four numbers of the other two.
    EXPECT_EQ(std::vector<double>({ranges[0].min, ranges[0].max, ranges[1].min, ranges[1].max, ranges[2].min,
                                   ranges[2].max}),
              std::vector<double>({0, 100, -100, 100, -100, 100}));
    double x, y, z;
    plain->GetBlackPoint(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 0, 0}));

    GOLabSpace* ranged = lab({{"WhitePoint", Numbers({0.9505, 1, 1.089})}, {"Range", Numbers({-128, 127, -128, 127})}});
    GOLabValue value(120, -200, 50);
    ranged->ClampValue(value);
    // Each component is clamped to its own range: 120 becomes 100, -200 becomes -128, and 50
    // stays.
    EXPECT_EQ(CreationTestComponents(&value), (std::vector<double>{100, -128, 50}));

    GOLabSpace* three = lab({{"WhitePoint", Numbers({0.9505, 1, 1.089})}, {"Range", Numbers({-128, 127, -128})}});
    // The table holds entries before the call, so a count of 0 afterwards shows that GetRanges
    // empties its output even when it throws. A caller never sees old ranges after an error.
    ranges.Append(GORange{1, 2});
    EXPECT_EQ(ThrownId([&] { three->GetRanges(ranges); }), 1112015);
    EXPECT_EQ(ranges.Count(), 0);
    // A missing white point does not keep the space from being made. It fails only when asked for,
    // and the range can still be set and read.
    GOLabSpace* noWhite = lab({{"Range", Numbers({-128, 127, -128, 127})}});
    EXPECT_EQ(ThrownId([&] { noWhite->GetWhitePoint(x, y, z); }), 1112003);
    noWhite->SetRange(-50, 50, -60, 60);
    noWhite->GetRanges(ranges);
    EXPECT_EQ(ranges[2].max, 60);

    EXPECT_EQ(plain->ConvertValue(new GOColorNValue(4)), nullptr);
    std::unique_ptr<GOColorValue> converted(plain->ConvertValue(new GOColorNValue(3)));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetKind(), GOColorValue::kLab);
    // Equality allows for rounding: a difference of 1e-9 counts as equal, a difference of 1 does
    // not.
    EXPECT_TRUE(GOLabValue(50, 10, 10).Equals(GOLabValue(50, 10, 10.000000001)));
    EXPECT_FALSE(GOLabValue(50, 10, 10).Equals(GOLabValue(50, 10, 11)));
    EXPECT_EQ(plain->GetColorSpaceType(), 0x404);
}

TEST_F(GOColorSpaceCreationTest, ICCAlternatesFromTheDictionaryTheHeaderOrN) {
    GOObjectFactory& f = Factory();
    const std::string rgb = CreationTestProfile("RGB ", {});
    // The profile header comes before N: an RGB profile gives DeviceRGB though N says 1, and a
    // GRAY profile gives DeviceGray though N says 3.
    EXPECT_EQ(ICC(rgb, {{"N", Num(1)}})->GetAlternateSpace(), f.GetDeviceRGBSpace());
    EXPECT_EQ(ICC(CreationTestProfile("GRAY", {}), {{"N", Num(3)}})->GetAlternateSpace(), f.GetDeviceGraySpace());
    EXPECT_EQ(ICC(CreationTestProfile("CMYK", {}), {{"N", Num(4)}})->GetAlternateSpace(), f.GetDeviceCMYKSpace());

    // Lab: the last white point tag, else the default.
    const std::string lab = CreationTestProfile(
        "Lab ", {{"wtpt", {65536, 65536, 65536}}, {"bkpt", {6554, 0, 0}}, {"wtpt", {32768, 65536, 49152}}});
    GOLabSpace* alternate = dynamic_cast<GOLabSpace*>(ICC(lab, {{"N", Num(3)}})->GetAlternateSpace());
    ASSERT_NE(alternate, nullptr);
    double x, y, z;
    alternate->GetWhitePoint(x, y, z);
    // The numbers are in units of 1/65536: 32768, 65536 and 49152 give 0.5, 1 and 0.75. The first
    // white point tag would have given 1, 1, 1, so these values prove that the last one counts.
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0.5, 1, 0.75}));
    alternate->GetBlackPoint(x, y, z);
    // 6554 / 65536 is about 0.100006, the nearest the format comes to 0.1, hence the tolerance.
    EXPECT_NEAR(x, 0.1, 1e-4);
    EXPECT_EQ(alternate->GetObject().GetDoc().GetObjectImp(), fDoc.GetObjectImp());
    GOLabSpace* bare = dynamic_cast<GOLabSpace*>(ICC(CreationTestProfile("Lab ", {}), {{"N", Num(3)}})->GetAlternateSpace());
    ASSERT_NE(bare, nullptr);
    bare->GetWhitePoint(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0.9505, 1, 1.089}));

    // Another header: N decides.
    EXPECT_EQ(ICC(CreationTestProfile("HSV ", {}), {{"N", Num(3)}})->GetAlternateSpace(), f.GetDeviceRGBSpace());
    // Two components match no device space, so with a header that does not help either there is no
    // alternate to give, and the call throws.
    EXPECT_EQ(ThrownId([&] { ICC(CreationTestProfile("HSV ", {}), {{"N", Num(2)}})->GetAlternateSpace(); }), 1112022);
    // Five bytes cannot hold a header. The short profile is no error but leaves the choice to N.
    EXPECT_EQ(ICC("short", {{"N", Num(4)}})->GetAlternateSpace(), f.GetDeviceCMYKSpace());
    // N is required even where the header alone would name the space.
    EXPECT_EQ(ThrownId([&] { ICC(rgb, {})->GetAlternateSpace(); }), 1112009);

    // "Alternate" wins; asking twice reads nothing again.
    GOICCSpace* named = ICC(rgb, {{"N", Num(3)}, {"Alternate", Name("DeviceCMYK")}});
    GOColorSpaceResource* first = named->GetAlternateSpace();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetColorSpaceType(), 0x202);
    EXPECT_EQ(named->GetAlternateSpace(), first);

    // An alternate that leads back to the space itself is the space, at once.
    const GAStream stream = Stream(rgb, {{"N", Num(3)}});
    const GAArray array = Arr({Name("ICCBased"), stream}, kGAIndirect);
    GADict dict;
    stream.GetDict(dict);
    dict.Put(GName("Alternate"), array);
    GOICCSpace* self = dynamic_cast<GOICCSpace*>(f.CreateColorSpace(array, true));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->GetAlternateSpace(), self);
}

TEST_F(GOColorSpaceCreationTest, ICCComponentsRangesAndProfiles) {
    const std::string cmyk = CreationTestProfile("CMYK", {});
    GOICCSpace* four = ICC(cmyk, {{"N", Num(4)}});
    GTable<GORange> ranges;
    // Without Range, N alone sizes the result, with 0 to 1 for a component.
    EXPECT_EQ(four->GetRanges(ranges), 4);
    EXPECT_EQ(ranges[3].min, 0);
    EXPECT_EQ(ranges[3].max, 1);
    std::unique_ptr<GOColorValue> initial(four->CreateDefaultValue());
    EXPECT_EQ(CreationTestComponents(initial.get()), (std::vector<double>{0, 0, 0, 0}));
    GOColorValue* rgb = new GORGBValue(1, 2, 3);
    // An ICC-based space takes any value as it is: the same pointer comes back, even for three
    // components in a space of four. `kept` and `rgb` are one object and must be deleted once.
    GOColorValue* kept = four->ConvertValue(rgb);
    EXPECT_EQ(kept, rgb);
    delete kept;
    GORGBValue unclamped(7, 8, 9);
    // Clamping leaves the value alone too, although 7, 8 and 9 lie outside 0 to 1.
    four->ClampValue(unclamped);
    EXPECT_EQ(CreationTestComponents(&unclamped), (std::vector<double>{7, 8, 9}));

    GOICCSpace* lab = ICC(cmyk, {{"N", Num(3)}, {"Range", Numbers({0, 100, -128, 127, -128, 127})}});
    // N gives the number of ranges, not the CMYK header: six numbers in Range make three pairs.
    EXPECT_EQ(lab->GetRanges(ranges), 3);
    EXPECT_EQ(std::vector<double>({ranges[0].max, ranges[1].min, ranges[2].max}), std::vector<double>({100, -128, 127}));
    // Two numbers cannot serve three components. The call throws and leaves the table empty, as
    // for Lab.
    EXPECT_EQ(ThrownId([&] { ICC(cmyk, {{"N", Num(3)}, {"Range", Numbers({0, 1})}})->GetRanges(ranges); }), 1112015);
    EXPECT_EQ(ranges.Count(), 0);
    // N sizes the ranges only when it is a count a colour space can have.
    for (double n : {0.0, -3.0, 33.0, 2e9}) {
        GOICCSpace* bad = ICC(cmyk, {{"N", Num(n)}});
        // The two questions fail with different ids for the same bad N: 1112009 for the count,
        // 1112015 for the ranges. The value 2e9 shows that N is bounded before it sizes anything.
        EXPECT_EQ(ThrownId([&] { bad->GetComponentCount(); }), 1112009) << n;
        EXPECT_EQ(ThrownId([&] { bad->GetRanges(ranges); }), 1112015) << n;
    }
    EXPECT_EQ(ThrownId([&] { ICC(cmyk, {{"N", Name("x")}})->GetComponentCount(); }), 1112009);
    // The count goes down to one first, so that the two numbers set below are exactly the one pair
    // it needs.
    four->SetComponentCount(1);
    EXPECT_EQ(four->GetComponentCount(), 1);
    GTable<double> values;
    values.Append(0.25);
    values.Append(0.5);
    four->SetRanges(values);
    four->GetRanges(ranges);
    EXPECT_EQ(ranges[0].max, 0.5);

    // New profile data are stored as given, without the old filters.
    std::unique_ptr<GInStream> before(four->GetProfileStream());
    GBuffer old;
    EXPECT_EQ(before->Read(old, 1000), static_cast<int32_t>(cmyk.size()));
    CreationTestTrickle trickle("new profile bytes");
    four->SetProfileData(trickle);
    std::unique_ptr<GInStream> after(four->GetProfileStream());
    GBuffer bytes;
    after->Read(bytes, 1000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())),
              "new profile bytes");
    // Replacing the profile leaves N as it was set; a caller whose new profile has another number
    // of components has to set N as well.
    EXPECT_EQ(four->GetComponentCount(), 1);
    EXPECT_EQ(ThrownId([&] {
                  delete dynamic_cast<GOICCSpace*>(Factory().CreateColorSpace(Arr({Name("ICCBased"), Num(1)}), true))
                      ->GetProfileStream();
              }),
              1112017);
}

TEST_F(GOColorSpaceCreationTest, ProfileReaderBoundsEveryCountAndOffset) {
    struct Row {
        const char* what;
        std::string profile;
        bool read;  // whether the one sound tag is still found
    };
    std::string farTag = CreationTestProfile("Lab ", {{"wtpt", {65536, 32768, 16384}}});
    // Offset 136 is the offset field of the first entry, at 132 + 4, and 140 is its size field.
    // The value lies just below the signed 32-bit limit, so adding the tag's 20 bytes in that type
    // would overflow and could pass a careless bounds test.
    CreationTestPut32(farTag, 136, 0x7FFFFFF0u);
    std::string bigTag = CreationTestProfile("Lab ", {{"wtpt", {65536, 32768, 16384}}});
    CreationTestPut32(bigTag, 140, 0xFFFFFFFFu);
    std::string tinyTag = CreationTestProfile("Lab ", {{"wtpt", {65536, 32768, 16384}}});
    // Eight bytes cover the type signature and the reserved bytes but none of the three numbers.
    CreationTestPut32(tinyTag, 140, 8);
    const Row rows[] = {
        {"sound", CreationTestProfile("Lab ", {{"wtpt", {65536, 32768, 16384}}}), true},
        {"tag count far beyond the data: the entries there are read",
         CreationTestProfile("Lab ", {{"wtpt", {65536, 32768, 16384}}}, 0xFFFFFFF0u), true},
        {"tag offset beyond the data", farTag, false},
        {"tag size beyond the data", bigTag, false},
        {"tag too small for its numbers", tinyTag, false},
        {"no tag table", std::string(130, '\0'), false},
        {"empty", std::string(), false},
    };
    for (const Row& row : rows) {
        GBuffer bytes(row.profile.data(), static_cast<int32_t>(row.profile.size()));
        GMemoryInStream in(bytes);
        GOICCProfileReader reader(in);
        double x = 0, y = 0, z = 0;
        reader.GetWhitePoint(x, y, z);
        // A tag that can be read gives 65536, 32768 and 16384 as 1, 0.5 and 0.25. In the other
        // rows the reader does not fail but answers its default white point.
        const std::vector<double> expected = row.read ? std::vector<double>({1, 0.5, 0.25})
                                                      : std::vector<double>({0.9505, 1, 1.089});
        EXPECT_EQ(std::vector<double>({x, y, z}), expected) << row.what;
        // The class depends on the header alone, so a profile with a broken tag still counts as
        // Lab. A profile without a colour space signature, or with no header, is kOther.
        EXPECT_EQ(reader.GetColorSpaceClass(), row.profile.size() >= 128 && row.profile[16] == 'L'
                                                   ? GOICCProfileReader::kLab
                                                   : GOICCProfileReader::kOther)
            << row.what;
    }
}

TEST_F(GOColorSpaceCreationTest, BuildersWriteTheirArraysAndAnswerTheSpaces) {
    GOObjectFactory& f = Factory();
    // The builders write into the document they are given. fOther is used because the other spaces
    // here live in fDoc, so a space made in the wrong document would show.
    GOLabSpace* lab = dynamic_cast<GOLabSpace*>(f.CreateDefaultLabSpace(fOther));
    ASSERT_NE(lab, nullptr);
    EXPECT_TRUE(lab->GetObject().IsIndirect());
    EXPECT_EQ(lab->GetObject().GetDoc().GetObjectImp(), fOther.GetObjectImp());
    double x, y, z;
    lab->GetWhitePoint(x, y, z);
    // The builder's numbers are floats, and 0.95f widened to double is not 0.95. The expected
    // value needs the same cast for an exact comparison.
    EXPECT_EQ(x, static_cast<double>(0.95f));
    EXPECT_EQ(z, static_cast<double>(1.089f));
    GTable<GORange> ranges;
    lab->GetRanges(ranges);
    // The default Lab space writes a Range of its own: without one the minimum would be -100.
    EXPECT_EQ(ranges[1].min, -128);
    EXPECT_EQ(f.FindCachedResource(lab->GetObject()), lab);

    GOCalibratedGraySpace* gray = dynamic_cast<GOCalibratedGraySpace*>(f.CreateDefaultCalGraySpace(fOther));
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->GetGamma(), static_cast<double>(2.2222f));
    gray->GetWhitePoint(x, y, z);
    EXPECT_EQ(x, static_cast<double>(0.9595f));
    GOCalibratedRGBSpace* rgb = dynamic_cast<GOCalibratedRGBSpace*>(f.CreateDefaultCalRGBSpace(fOther));
    ASSERT_NE(rgb, nullptr);
    GTable<double> matrix;
    rgb->GetMatrix(matrix);
    EXPECT_EQ(matrix[8], static_cast<double>(0.9505f));

    const std::string profile = CreationTestProfile("GRAY", {});
    CreationTestTrickle trickle(profile);
    GTable<GORange> pairs;
    pairs.Append(GORange{0, 0.5});
    GOICCSpace* icc = dynamic_cast<GOICCSpace*>(f.CreateICCBasedSpace(fOther, trickle, 1, pairs));
    ASSERT_NE(icc, nullptr);
    EXPECT_EQ(icc->GetComponentCount(), 1);
    icc->GetRanges(ranges);
    EXPECT_EQ(ranges[0].max, 0.5);
    // No alternate is given to the builder, so the answer comes from the GRAY header of the stored
    // profile.
    EXPECT_EQ(icc->GetAlternateSpace(), f.GetDeviceGraySpace());
    std::unique_ptr<GInStream> data(icc->GetProfileStream());
    GBuffer bytes;
    EXPECT_EQ(data->Read(bytes, 1000), static_cast<int32_t>(profile.size()));

    // Six bytes are two RGB entries, so index 1 reads "def". The base passed in is the shared
    // device space, yet the base written into the new array has to belong to fOther, which the
    // last comparison confirms.
    GOIndexedSpace* indexed =
        dynamic_cast<GOIndexedSpace*>(f.CreateIndexedSpace(fOther, f.GetDeviceRGBSpace(), 1, GBuffer("abcdef")));
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(indexed->GetHival(), 1);
    EXPECT_EQ(indexed->GetBaseSpace()->GetColorSpaceType(), 0x201);
    EXPECT_EQ(Entry(*indexed, 1), (std::vector<double>{'d' / 255.0, 'e' / 255.0, 'f' / 255.0}));
    GAObject base;
    GAArray(indexed->GetObject()).Get(base, 1);
    EXPECT_EQ(base.GetDoc().GetObjectImp(), fOther.GetObjectImp());
}

TEST_F(GOColorSpaceCreationTest, AVisitOfAnIndexedSpaceWalksItsBaseOncePerWalk) {
    class Walker : public omtest::TraceVisitor {
    public:
        GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
        // One strategy object serves both walks and carries what the first has visited into the
        // second. The base is therefore skipped the second time; with a new strategy for each walk
        // the count would be 4.
        GOProcessingStrategyDefault strategy;
    } walker;
    GOIndexedSpace* space = Indexed(Name("DeviceRGB"), 0, "abc");
    space->Accept(walker);
    space->Accept(walker);
    int32_t visits = 0;
    for (const std::string& entry : walker.log) visits += entry == "VisitColorSpaceResource";
    // The Indexed space twice, its base once.
    EXPECT_EQ(visits, 3);
    omtest::TraceVisitor plain;
    space->Accept(plain);
    EXPECT_EQ(plain.log.size(), 3u);
}
