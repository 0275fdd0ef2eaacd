/*
 * Checks how an image inside a PDF document becomes lines of samples. The fixture builds image
 * streams in a fresh document from literal bytes, wraps them as GOImage objects and reads them
 * back through EmbeddedPictureSource. Two tests first try the building blocks alone: Decoder,
 * which maps samples by a Decode range, and ColorMask, which turns key ranges into alpha. The
 * others follow whole images through palettes, colour keys, soft masks and Decode arrays, then
 * through short data, oversized lines and the need for a shared owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "ColorTable.h"
#include "EmbeddedPictureSource.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInitialize.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

class EmbeddedPictureSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    // The order matters: the images hold objects of the document, so they go first, then the
    // document is closed and its handle dropped, and only then is the engine shut down and the
    // hooks emptied.
    void TearDown() override {
        fImages.clear();
        if (fDoc.IsValid())
            fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAArray Arr(std::initializer_list<GAObject> items) const {
        GAArray array(fDoc, kGADirect);
        for (const GAObject& item : items)
            array.Append(item);
        return array;
    }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values)
            array.Append(Num(v));
        return array;
    }
    // Builds an image dictionary around the given bytes. The filter table is empty, so the bytes
    // are the samples exactly as stored, and tests can make data too short by passing fewer of
    // them. Entries in more add keys such as Mask, SMask or Decode.
    GAStream Stream(int32_t width, int32_t height, int32_t bits, const GAObject* space, const Bytes& bytes,
                    std::initializer_list<std::pair<const char*, GAObject>> more = {}) {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("Type"), Name("XObject"));
        dict.Put(GName("Subtype"), Name("Image"));
        dict.Put(GName("Width"), Num(width));
        dict.Put(GName("Height"), Num(height));
        dict.Put(GName("BitsPerComponent"), Num(bits));
        // A null space leaves the key out, as an image mask needs.
        if (space)
            dict.Put(GName("ColorSpace"), *space);
        for (const auto& entry : more)
            dict.Put(GName(entry.first), entry.second);
        return GAStream(fDoc, dict, GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), GTable<GAFilter>(), 0);
    }
    GAStream Stream(int32_t width, int32_t height, int32_t bits, const char* space, const Bytes& bytes,
                    std::initializer_list<std::pair<const char*, GAObject>> more = {}) {
        const GAName name = Name(space);
        return Stream(width, height, bits, &name, bytes, more);
    }
    // Each image sits behind its own pointer, so references returned earlier stay valid when the
    // vector grows.
    GOImage& Image(const GAStream& stream) {
        fImages.emplace_back(new GOImage(new GOImageResource(stream)));
        return *fImages.back();
    }
    // Every line the stream delivers, one after another.
    static Bytes ReadAll(PictureStream& stream) {
        Bytes out;
        Bytes line(static_cast<size_t>(stream.GetBytesPerLine()));
        for (int32_t y = 0; y < stream.GetHeight(); ++y) {
            if (!stream.ReadLine(line.data(), line.data() + line.size()))
                break;
            const size_t packed =
                (static_cast<size_t>(stream.GetBitsPerComponent()) * stream.GetChannelCount() * stream.GetWidth() + 7) / 8;
            out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
        }
        return out;
    }

    // Declared before fImages, so the images are destroyed first even if TearDown did not clear
    // them.
    GADoc fDoc;
    std::vector<std::unique_ptr<GOImage>> fImages;
};

// The decoder's three modes at several depths and the sample order of
// packed, byte and wide samples.
TEST_F(EmbeddedPictureSourceTest, DecoderModesAndLines) {
    // The low and high ends are in sample units of the given depth. Ends at 0 and the maximum give
    // identity, the reverse gives inversion, and others are linear: with 100 to 200, sample 51
    // becomes 100 + 51 * 100 / 255 = 120.
    struct Row {
        int32_t bits, low, high, mode;
        Bytes in, out;
    } rows[] = {
        {8, 0, 255, Decoder::kIdentity, {0, 7, 255}, {0, 7, 255}},
        {8, 255, 0, Decoder::kInversion, {0, 7, 255}, {255, 248, 0}},
        {8, 100, 200, Decoder::kLinear, {0, 255, 51}, {100, 200, 120}},
        {4, 15, 0, Decoder::kInversion, {0x0F, 0x3C}, {0xF0, 0xC3}},
        {1, 1, 0, Decoder::kInversion, {0xA5}, {0x5A}},
        {16, 65535, 0, Decoder::kInversion, {0x00, 0x01, 0xFF, 0x00}, {0xFF, 0xFE, 0x00, 0xFF}},
        {2, 0, 3, Decoder::kIdentity, {0x1B}, {0x1B}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        const Decoder decoder = Decoder::Create(row.bits, row.low, row.high);
        EXPECT_EQ(decoder.GetMode(), row.mode);
        Bytes line = row.in;
        // The count is in samples, not bytes: two bytes at 4 bits are four samples, one byte at 1
        // bit is eight.
        decoder.MapLine(line.data(), line.size() * 8 / static_cast<size_t>(row.bits));
        EXPECT_EQ(line, row.out);
    }
    // Linear maps truncate toward zero and stay within the depth.
    EXPECT_EQ(Decoder::Create(8, 0, 100).Map(128), 50u);
    // A falling range reaches its low end exactly and does not wrap below zero.
    EXPECT_EQ(Decoder::Create(8, 100, 0).Map(255), 0u);
    Bytes untouched = {1, 2, 3};
    // With a count of zero the line must stay as it is, even for an inverting map.
    Decoder::Create(8, 255, 0).MapLine(untouched.data(), 0);
    EXPECT_EQ(untouched, (Bytes{1, 2, 3}));
}

TEST_F(EmbeddedPictureSourceTest, ColorMaskLines) {
    // Three components need six numbers; the seventh is dropped.
    const auto rgb = ColorMask::Create({0, 10, 0, 10, 0, 10, 99}, 3);
    EXPECT_EQ(rgb->GetRanges().size(), 6u);
    Bytes mask(2);
    const Bytes pixels = {5, 5, 5, 5, 5, 200};
    rgb->MaskLine(pixels.data(), 2, 8, mask.data());
    // 0 marks a pixel inside the key and 255 one outside. The second pixel escapes by its third
    // component alone, 200 being above 10, so every component must lie in its range.
    EXPECT_EQ(mask, (Bytes{0, 255}));
    // 2-bit indices continue across pixels.
    const auto index = ColorMask::Create({1, 2}, 1);
    Bytes four(4);
    const Bytes packed = {0x1B};  // 0, 1, 2, 3
    // Four pixels come from one byte. Indices 1 and 2 fall within the key, both ends included.
    index->MaskLine(packed.data(), 4, 2, four.data());
    EXPECT_EQ(four, (Bytes{255, 0, 0, 255}));
    // Wide samples are big-endian.
    const auto wide = ColorMask::Create({256, 256}, 1);
    // The samples are 256 and 1. With the bytes swapped they would trade places and the mask would
    // come out reversed.
    const Bytes sixteen = {0x01, 0x00, 0x00, 0x01};
    Bytes two(2, 7);
    wide->MaskLine(sixteen.data(), 2, 16, two.data());
    EXPECT_EQ(two, (Bytes{0, 255}));
    // One number cannot form a range, so Create refuses it.
    EXPECT_THROW(ColorMask::Create({1}, 1), std::logic_error);
}

TEST_F(EmbeddedPictureSourceTest, AnImageMaskIsOneBlackChannel) {
    // The cast picks the overload that takes an object; a bare nullptr would fit the one taking a
    // name as well. The samples are a single row of eight 1-bit pixels.
    GOImage& image = Image(Stream(8, 1, 1, static_cast<const GAObject*>(nullptr), {0xF0}, {{"ImageMask", GABool(fDoc, true, kGADirect)}}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, true);
    EXPECT_EQ(source->GetColorSpace(), kPictureGray);
    EXPECT_EQ(source->GetColorChannelCount(), 1);
    // Alpha was asked for, yet a stencil offers only its one colour channel.
    EXPECT_EQ(source->GetAlphaChannelCount(), 0);
    EXPECT_EQ(source->GetBitsPerComponent(), 1);
    EXPECT_EQ(source->GetChannelName(0), u"Black");
    EXPECT_THROW(source->GetChannelName(1), std::out_of_range);
    EXPECT_EQ(source->GetSourceKind(), 0);
    EXPECT_EQ(source->GetClipPath(), nullptr);
    auto stream = source->CreateStream();
    // An image mask keeps its samples as stored, Decode or not.
    EXPECT_EQ(ReadAll(*stream), (Bytes{0xF0}));
    Bytes line(16);
    // Reading past the last line fails quietly: the check after it shows that a normal end is not
    // taken for damage.
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_FALSE(source->IsUnreadable());
}

TEST_F(EmbeddedPictureSourceTest, AFourBitIndexedImageWithAnInvertingDecode) {
    // Entry i is (i, 16 * i, 255 - i), so each output triple reveals which index was looked up.
    Bytes palette;
    for (int i = 0; i < 16; ++i)
        palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(16 * i), static_cast<uint8_t>(255 - i)});
    const GAArray space = Arr({Name("Indexed"), Name("DeviceRGB"), Num(15),
                               GAString(fDoc, GBuffer(palette.data(), static_cast<int32_t>(palette.size())), kGADirect)});
    // 0x1E holds the indices 1 and 14. Decode 15 0 maps i to 15 - i, giving 14 and 1, and the
    // lookup must come after that.
    GOImage& image = Image(Stream(2, 1, 4, &space, {0x1E}, {{"Decode", Numbers({15, 0})}}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, true);
    EXPECT_EQ(source->GetColorSpace(), kPictureRgb);
    EXPECT_EQ(source->GetBitsPerComponent(), 8);
    ASSERT_TRUE(source->GetColorTable());
    auto stream = source->CreateStream();
    EXPECT_EQ(stream->GetChannelCount(), 3);
    EXPECT_EQ(stream->GetBitsPerComponent(), 8);
    // Indices 1 and 14 become 14 and 1.
    EXPECT_EQ(ReadAll(*stream), (Bytes{14, 224, 241, 1, 16, 254}));
}

TEST_F(EmbeddedPictureSourceTest, ColorKeyMasksGiveAlpha) {
    // A Mask given as an array of numbers is a colour key, with one pair of bounds per component.
    GOImage& image = Image(Stream(2, 1, 8, "DeviceRGB", {5, 5, 5, 5, 5, 200}, {{"Mask", Numbers({0, 10, 0, 10, 0, 10})}}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, true);
    EXPECT_EQ(source->GetAlphaChannelCount(), 1);
    EXPECT_EQ(source->GetChannelName(3), u"Alpha");
    auto stream = source->CreateStream();
    EXPECT_EQ(stream->GetChannelCount(), 4);
    // Alpha follows the colours of each pixel. The first pixel lies within all three ranges and
    // gets 0; the second has 200 and gets 255.
    EXPECT_EQ(ReadAll(*stream), (Bytes{5, 5, 5, 0, 5, 5, 200, 255}));
    // Without alpha the key is no channel.
    auto plain = std::make_shared<EmbeddedPictureSource>(image, false);
    EXPECT_EQ(plain->GetAlphaChannelCount(), 0);
    EXPECT_EQ(ReadAll(*plain->CreateStream()), (Bytes{5, 5, 5, 5, 5, 200}));

    // A key with equal ends hits one value only: 255 is masked, its neighbour 254 is not.
    GOImage& grayImage = Image(Stream(3, 1, 8, "DeviceGray", {255, 0, 254}, {{"Mask", Numbers({255, 255})}}));
    auto graySource = std::make_shared<EmbeddedPictureSource>(grayImage, true);
    EXPECT_EQ(ReadAll(*graySource->CreateStream()), (Bytes{255, 0, 0, 255, 254, 255}));
}

// The key is tested on the stored samples; Decode then maps them.
TEST_F(EmbeddedPictureSourceTest, TheKeyIsTestedBeforeDecode) {
    GOImage& image =
        Image(Stream(2, 1, 8, "DeviceGray", {0, 200}, {{"Mask", Numbers({0, 0})}, {"Decode", Numbers({1, 0})}}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, true);
    // The stored 0 meets the key and then decodes to 255 with alpha 0; 200 becomes 55 and stays
    // opaque. Tested after Decode, neither 255 nor 55 would match the key.
    EXPECT_EQ(ReadAll(*source->CreateStream()), (Bytes{255, 0, 55, 255}));
}

// A damaged Mask without a pair for every component masks nothing.
TEST_F(EmbeddedPictureSourceTest, AShortKeyIsIgnored) {
    // One number is half a pair, and two pairs are one too few for RGB. ColorMask::Create throws
    // on too few numbers, but the source must still open and show the image without alpha.
    for (auto ranges : {Numbers({5}), Numbers({0, 10, 0, 10})}) {
        GOImage& image = Image(Stream(1, 1, 8, "DeviceRGB", {5, 5, 5}, {{"Mask", ranges}}));
        auto source = std::make_shared<EmbeddedPictureSource>(image, true);
        EXPECT_EQ(source->GetAlphaChannelCount(), 0);
        EXPECT_EQ(source->GetColorChannelCount(), 3);
        EXPECT_THROW(source->GetChannelName(3), std::out_of_range);
        EXPECT_EQ(ReadAll(*source->CreateStream()), (Bytes{5, 5, 5}));
    }
}

TEST_F(EmbeddedPictureSourceTest, SoftMasks) {
    const GAStream mask8 = Stream(8, 1, 8, "DeviceGray", {0, 1, 2, 3, 4, 5, 6, 7});
    // 0xA0 is 1010 0000, so the 1-bit samples widen to 255, 0, 255, 0 and so on.
    GOImage& image = Image(Stream(8, 1, 1, "DeviceGray", {0xA0}, {{"SMask", mask8}}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, true);
    EXPECT_EQ(source->GetAlphaChannelCount(), 1);
    // The image's single bit is raised to 8, so that colour and mask values can share one line.
    EXPECT_EQ(source->GetBitsPerComponent(), 8);
    EXPECT_EQ(source->GetChannelName(1), u"Alpha");
    auto stream = source->CreateStream();
    EXPECT_EQ(stream->GetBitsPerComponent(), 8);
    EXPECT_EQ(stream->GetChannelCount(), 2);
    EXPECT_EQ(ReadAll(*stream), (Bytes{255, 0, 0, 1, 255, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7}));

    // A mask of another size: no alpha, even with a key as well.
    const GAStream other = Stream(4, 1, 8, "DeviceGray", {0, 1, 2, 3});
    // The mask is 4 pixels wide and the image 8. The key alone would be valid for gray, but the
    // presence of a soft mask keeps it from being used.
    GOImage& sized = Image(Stream(8, 1, 1, "DeviceGray", {0xA0}, {{"SMask", other}, {"Mask", Numbers({0, 0})}}));
    auto unmasked = std::make_shared<EmbeddedPictureSource>(sized, true);
    EXPECT_EQ(unmasked->GetAlphaChannelCount(), 0);
    // With no mask joined in, the image keeps its own depth of 1 bit.
    EXPECT_EQ(unmasked->GetBitsPerComponent(), 1);
    EXPECT_THROW(unmasked->GetChannelName(1), std::out_of_range);
    EXPECT_EQ(ReadAll(*unmasked->CreateStream()), (Bytes{0xA0}));

    // A soft mask shorter than its image ends the stream without the flag.
    const GAStream shortMask = Stream(2, 2, 8, "DeviceGray", {9, 9});
    GOImage& shortened = Image(Stream(2, 2, 8, "DeviceGray", {1, 2, 3, 4}, {{"SMask", shortMask}}));
    auto partial = std::make_shared<EmbeddedPictureSource>(shortened, true);
    // The second line has colours but no alpha, so it is not delivered at all. The image's own
    // data is complete, and the flag stays clear.
    EXPECT_EQ(ReadAll(*partial->CreateStream()), (Bytes{1, 9, 2, 9}));
    EXPECT_FALSE(partial->IsUnreadable());
}

// Every component is decoded by its own pair, in every colour space.
TEST_F(EmbeddedPictureSourceTest, DecodePairsPerComponent) {
    // The pairs invert, keep, invert and halve: 0 gives 255, 10 stays, 200 gives 55, and 255 gives
    // half of 255, or 127.5, expected as 128.
    GOImage& image = Image(Stream(1, 1, 8, "DeviceCMYK", {0, 10, 200, 255}, {{"Decode", Numbers({1, 0, 0, 1, 1, 0, 0, 0.5})}}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, false);
    EXPECT_EQ(ReadAll(*source->CreateStream()), (Bytes{255, 10, 55, 128}));
    // Inverts 16-bit samples: 1 becomes 0xFFFE, 2 becomes 0xFFFD and 0xFFFF becomes 0.
    GOImage& inverted = Image(Stream(1, 1, 16, "DeviceRGB", {0, 1, 0, 2, 0xFF, 0xFF}, {{"Decode", Numbers({1, 0, 1, 0, 1, 0})}}));
    EXPECT_EQ(ReadAll(*std::make_shared<EmbeddedPictureSource>(inverted, false)->CreateStream()),
              (Bytes{0xFF, 0xFE, 0xFF, 0xFD, 0, 0}));
}

TEST_F(EmbeddedPictureSourceTest, ShortDataSetsTheFlagOnce) {
    // Three lines of 4 bytes are declared but only 5 bytes exist, so the second line has one byte
    // and must be refused whole.
    GOImage& image = Image(Stream(4, 3, 8, "DeviceGray", {1, 2, 3, 4, 5}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, true);
    auto stream = source->CreateStream();
    Bytes line(static_cast<size_t>(stream->GetBytesPerLine()));
    EXPECT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_TRUE(source->IsUnreadable());
    int calls = 0;
    // Two lines are missing, but the damage is reported as a single error.
    source->ReportErrors([&](const KvelSys::Core::Error&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

// Line sizes are computed in 64 bits: a line past 32 bits is refused when
// the stream is made, before anything is allocated for it.
TEST_F(EmbeddedPictureSourceTest, LinesPastThirtyTwoBitsAreRefused) {
    // A line needs 3,000,000,000 bytes, more than the signed 32-bit limit of 2,147,483,647.
    // Building the source and asking for its width still work.
    GOImage& image = Image(Stream(1000000000, 2, 8, "DeviceRGB", {1, 2, 3}));
    auto source = std::make_shared<EmbeddedPictureSource>(image, true);
    EXPECT_EQ(source->GetWidth(), 1000000000);
    EXPECT_THROW(source->CreateStream(), std::logic_error);
}

TEST_F(EmbeddedPictureSourceTest, StreamsNeedASharedSourceAndSameness) {
    const GAStream stream = Stream(1, 1, 8, "DeviceGray", {1});
    GOImage& image = Image(stream);
    // Lives on the stack with no shared_ptr owning it, so CreateStream cannot obtain shared
    // ownership of the source and throws.
    EmbeddedPictureSource unowned(image, true);
    EXPECT_THROW(unowned.CreateStream(), std::bad_weak_ptr);
    EmbeddedPictureSource same(image, true);
    // Two sources over one GOImage are the same, although they are separate objects.
    EXPECT_TRUE(unowned.IsSameAs(same));
    // Same measures and bytes, but another stream and another image, so the sources differ: the
    // samples are not what is compared.
    GOImage& other = Image(Stream(1, 1, 8, "DeviceGray", {1}));
    EXPECT_FALSE(unowned.IsSameAs(EmbeddedPictureSource(other, true)));
}

}  // namespace
