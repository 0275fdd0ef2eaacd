// The sample filter pipeline: sources unpack and decode samples (Decode,
// clamping, 16 bits big-endian, indexed palettes, colour keys), sinks pack
// values back into sample bytes (row padding, carried bytes), and a source
// to sink round trip without change gives back the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GABool.h"
#include "GAFlateFilter.h"
#include "GMemoryInStream.h"
#include "GOColorTestSupport.h"
#include "GOImageFilter.h"
#include "GOImageFilterSink.h"
#include "GOImageFilterSource.h"
#include "GOImageTestSupport.h"
#include "GOIndexedSpace.h"
#include "GOObjectFactory.h"
#include "GFlateEncode.h"
#include "GMemoryInStream.h"

namespace {

// Builds small images from inline bytes and reads them back through the pipeline. The images live
// in the fixture, so sources and sinks may refer to them until the test ends.
class GOImagePipelineTest : public gocolortest::ColorTest {
protected:
    // An image stream of `bytes` with the given dictionary entries.
    goimgtest::ResourceImage* Image(std::initializer_list<std::pair<const char*, GAObject>> entries,
                                    const std::vector<uint8_t>& bytes) {
        // With no filters the bytes are stored as given, so the tests know the exact bits a source
        // will unpack.
        const GTable<GAFilter> none;
        const GAStream stream(fDoc, Dict(entries), goimgtest::Bytes(bytes), none, 0);
        fImages.emplace_back(new goimgtest::ResourceImage(new GOImageResource(stream)));
        return fImages.back().get();
    }
    // Every value a filter delivers, `pixels` at a time.
    static std::vector<double> Values(GOImageFilter& filter, int32_t pixels = 7) {
        // Reads until ReadPixels returns false. A last, shorter batch is added by its own count,
        // so the request size need not divide the number of pixels.
        std::vector<double> all;
        GTable<double> values;
        while (filter.ReadPixels(values, pixels)) all.insert(all.end(), values.Data(), values.Data() + values.Count());
        return all;
    }
    // The lookup string has to hold three bytes for each index from 0 to hival.
    GAArray IndexedSpace(int32_t hival, const std::string& lookup) {
        return Arr({Name("Indexed"), Name("DeviceRGB"), Num(hival), Str(lookup)});
    }

    std::vector<std::unique_ptr<goimgtest::ResourceImage>> fImages;
};

TEST_F(GOImagePipelineTest, DecodesSamplesThroughDecodeAndClampsToTheRanges) {
    struct Case {
        const char* what;
        const char* space;
        int32_t bits;
        std::vector<double> decode;
        std::vector<uint8_t> bytes;
        std::vector<double> expected;
    };
    // 0xC0 holds the 2-bit samples 3, 0, 0, 0, which Decode [1 0] turns into 0, 1, 1, 1. With [0
    // 2] the sample 102 gives 2 * 102 / 255 = 0.8, while 255 gives 2 and is clamped to 1. With
    // [0.5 1] the 4-bit samples 0 and 15 land on the two ends of the pair.
    const std::vector<Case> cases = {
        {"2-bit CMYK inverted", "DeviceCMYK", 2, {1, 0, 1, 0, 1, 0, 1, 0}, {0xC0}, {0, 1, 1, 1}},
        {"8-bit gray default", "DeviceGray", 8, {}, {0, 51, 255}, {0, 0.2, 1}},
        {"Decode reaching past the range", "DeviceGray", 8, {0, 2}, {0, 102, 255}, {0, 0.8, 1}},
        {"Decode pair inside", "DeviceGray", 4, {0.5, 1}, {0x0F}, {0.5, 1}},
        {"16 bits big-endian", "DeviceGray", 16, {}, {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x01},
         {1, 32768.0 / 65535, 1.0 / 65535}},
        // Fewer Decode pairs than components: the rest use the space's range.
        {"short Decode", "DeviceRGB", 8, {1, 0}, {255, 255, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t components = std::string(c.space) == "DeviceCMYK" ? 4 : std::string(c.space) == "DeviceRGB" ? 3 : 1;
        // The width follows from the expected values, so a new case must list complete pixels.
        const int32_t width = static_cast<int32_t>(c.expected.size()) / components;
        GAArray decode(fDoc, kGADirect);
        for (double d : c.decode) decode.Append(Num(d));
        // An empty list leaves Decode out of the dictionary altogether, which tests the default
        // mapping rather than an empty array.
        goimgtest::ResourceImage* image =
            c.decode.empty() ? Image({{"Width", Num(width)}, {"Height", Num(1)}, {"BitsPerComponent", Num(c.bits)},
                                      {"ColorSpace", Name(c.space)}},
                                     c.bytes)
                             : Image({{"Width", Num(width)}, {"Height", Num(1)}, {"BitsPerComponent", Num(c.bits)},
                                      {"ColorSpace", Name(c.space)}, {"Decode", decode}},
                                     c.bytes);
        GOImageFilterSource source(*image, true);
        const std::vector<double> got = Values(source);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
    }
}

TEST_F(GOImagePipelineTest, AOneBitMaskOfWidthTenPadsSixBitsPerRow) {
    // Rows 1011001110 and 0100110001, padded with ones the sink must clear.
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(10)}, {"Height", Num(2)}, {"ImageMask", GABool(fDoc, true, kGADirect)}},
              {0xB3, 0xBF, 0x4C, 0x7F});
    // The source is created with new because the sink made from it below takes it over. The plain
    // pointer serves for reading it first.
    GOImageFilterSource* source = new GOImageFilterSource(*image, true);
    EXPECT_EQ(source->GetNumberOfComponents(), 1);
    EXPECT_EQ(source->GetBitsPerComponent(), 1);
    EXPECT_EQ(Values(*source), std::vector<double>({1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1}));
    // Values has read the source to its end. Without the reset the sink would find no pixels left.
    source->Reset();
    GOImageFilterSink sink(source);
    // The second byte of a row carries two samples in its top bits: 10 becomes 0x80 and 01 becomes
    // 0x40, with the six padding bits now zero.
    EXPECT_EQ(goimgtest::ReadAll(sink), goimgtest::Bytes({0xB3, 0x80, 0x4C, 0x40}));
}

TEST_F(GOImagePipelineTest, AnIndexedImageDeliversItsPaletteAndItsColourKeyOpacity) {
    std::string lookup;
    // Entry i is (30 * i, 0, 255 - 30 * i), so red and blue both identify the index. Characters
    // are appended as a list because many of them are zero bytes.
    for (int i = 0; i < 8; ++i) lookup += {char(i * 30), char(0), char(255 - i * 30)};
    GAArray decode = Numbers({7, 0});  // ignored for indexed images
    goimgtest::ResourceImage* image = Image({{"Width", Num(8)}, {"Height", Num(1)}, {"BitsPerComponent", Num(8)},
                                             {"ColorSpace", IndexedSpace(7, lookup)}, {"Decode", decode}},
                                            {0, 1, 2, 3, 4, 5, 6, 7});
    GOImageFilterSource source(*image, true);
    GTable<int32_t> key;
    // The key is a range that includes both ends, so indices 2, 3, 4 and 5 are keyed out.
    key.Append(2);
    key.Append(5);
    source.SetColorKeyMask(key);
    // Three components come from the palette's base space and the fourth is the opacity added by
    // the colour key.
    EXPECT_EQ(source.GetNumberOfComponents(), 4);
    EXPECT_EQ(source.GetBitsPerComponent(), 8);
    EXPECT_EQ(source.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    // Eight pixels are read in batches of 3, 3 and 2, so the opacity must stay in step across
    // batches.
    const std::vector<double> got = Values(source, 3);
    ASSERT_EQ(got.size(), 32u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(got[4 * i], i * 30 / 255.0, 1e-9);
        EXPECT_NEAR(got[4 * i + 2], (255 - i * 30) / 255.0, 1e-9);
        // Opacity 0 marks a keyed-out pixel. The colour values of that pixel are still delivered.
        EXPECT_EQ(got[4 * i + 3], i >= 2 && i <= 5 ? 0.0 : 1.0) << i;
    }
}

TEST_F(GOImagePipelineTest, ColourKeysCompareRawSamplesAndASinkPacksTheOpacityToo) {
    // 16-bit gray with key [256 511]: the sample 0x01FF is keyed out.
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(3)}, {"Height", Num(1)}, {"BitsPerComponent", Num(16)}, {"ColorSpace", Name("DeviceGray")}},
              {0x01, 0xFF, 0x02, 0x00, 0x00, 0xFF});
    GOImageFilterSource* source = new GOImageFilterSource(*image, true);
    GTable<int32_t> key;
    // The samples are 511, 512 and 255: the upper end of the range and its nearest neighbours
    // outside on both sides. Comparing decoded values between 0 and 1 with this key would match
    // none of them.
    key.Append(256);
    key.Append(511);
    source->SetColorKeyMask(key);
    const std::vector<double> got = Values(*source);
    ASSERT_EQ(got.size(), 6u);
    // Gray and opacity alternate, so the odd positions hold the opacity of the three pixels.
    EXPECT_EQ(got[1], 0.0);
    EXPECT_EQ(got[3], 1.0);
    EXPECT_EQ(got[5], 1.0);
    source->Reset();
    // The sink has one range for gray; the opacity is packed over [0, 1].
    GOImageFilterSink sink(source);
    // A pixel now takes four bytes, the 16-bit gray followed by a 16-bit opacity. The keyed-out
    // sample 0x01FF is therefore followed by 0x0000 and the others by 0xFFFF.
    EXPECT_EQ(goimgtest::ReadAll(sink),
              goimgtest::Bytes({0x01, 0xFF, 0x00, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}));
}

TEST_F(GOImagePipelineTest, ASinkCarriesWhatARequestLeavesOverAndStartsAgainAfterReset) {
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(2)}, {"Height", Num(2)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceRGB")}},
              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    GOImageFilterSink sink(new GOImageFilterSource(*image, true));
    GBuffer out;
    // Pixels are three bytes and rows six, so the next request for four bytes crosses a row and
    // ends inside a pixel. The rest of that pixel must be kept for the following read.
    EXPECT_EQ(sink.Read(out, 3), 3);
    EXPECT_EQ(out, goimgtest::Bytes({1, 2, 3}));
    EXPECT_EQ(sink.Read(out, 4), 4);
    EXPECT_EQ(out, goimgtest::Bytes({4, 5, 6, 7}));
    EXPECT_EQ(sink.Read(out, 2), 2);
    EXPECT_EQ(out, goimgtest::Bytes({8, 9}));
    // Rewinding has to drop the carried bytes as well as reset the source. Otherwise leftovers
    // from the old position would come before byte 1.
    sink.Rewind();
    EXPECT_EQ(sink.Read(out, 5), 5);
    EXPECT_EQ(out, goimgtest::Bytes({1, 2, 3, 4, 5}));
    // Five of the twelve bytes are gone, so a larger request returns the remaining 7. Only the
    // read after that reports the end with -1.
    EXPECT_EQ(sink.Read(out, 100), 7);
    EXPECT_EQ(sink.Read(out, 100), -1);
}

TEST_F(GOImagePipelineTest, NarrowSamplesCarryPartialBytesAcrossReads) {
    // 2-bit RGB, width 3: 18 bits per row padded to 24.
    const std::vector<uint8_t> rows = {0x1B, 0xE4, 0x40, 0xE4, 0x1B, 0x80};
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(3)}, {"Height", Num(2)}, {"BitsPerComponent", Num(2)}, {"ColorSpace", Name("DeviceRGB")}},
              rows);
    // A pixel is 6 bits and a packed row 3 bytes. These sizes split rows at different points, and
    // 4 and 5 also run across the row boundary.
    for (int32_t chunk : {1, 2, 4, 5}) {
        SCOPED_TRACE(chunk);
        GOImageFilterSink sink(new GOImageFilterSource(*image, true));
        GBuffer all, piece;
        // The loop relies on a positive count while bytes remain. A read that returned 0 for an
        // unfinished byte would end it early, and the comparison would show the loss.
        while (sink.Read(piece, chunk) > 0) {
            EXPECT_LE(piece.Length(), chunk);
            all.Append(piece);
        }
        EXPECT_EQ(all, goimgtest::Bytes(rows));
    }
}

TEST_F(GOImagePipelineTest, ASourceReadsWholePixelsFromAStreamThatTricklesOneByteAtATime) {
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(3)}, {"Height", Num(1)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceRGB")}},
              {0, 51, 102, 153, 204, 255, 255, 0, 0});
    // The stream now returns fewer bytes than asked for. The source has to go on reading until a
    // pixel is complete, since a short read does not mean the data have ended.
    image->SetTrickle(true);
    GOImageFilterSink sink(new GOImageFilterSource(*image, true));
    EXPECT_EQ(goimgtest::ReadAll(sink), goimgtest::Bytes({0, 51, 102, 153, 204, 255, 255, 0, 0}));
}

// Samples whose Flate data are cut in the middle end the reading with the
// decoder's data error: the image is not taken as complete, neither whole
// bytes nor unpacked narrow samples.
TEST_F(GOImagePipelineTest, SamplesCutShortByDamagedDataAreRefused) {
    for (const int32_t bits : {8, 4}) {
        SCOPED_TRACE(bits);
        // At 4 bits a row of 200 pixels is exactly 100 bytes, so there is no padding and the
        // sample size is simply width * height * bits / 8: 20000 bytes at 8 bits and 10000 at 4.
        const int32_t width = 200, height = 100;
        std::string samples;
        // The shifted term changes the pattern after 32 bytes, so the samples are not one short
        // run repeated throughout.
        for (int32_t i = 0; i < width * height * bits / 8; ++i) samples += static_cast<char>((i * 37) ^ (i >> 5));
        GFlateEncode encoder(new GMemoryInStream(new GBuffer(samples.data(), static_cast<int32_t>(samples.size()))), 6);
        std::string flated;
        GBuffer piece;
        while (encoder.Read(piece, 65536) > 0) flated.append(reinterpret_cast<const char*>(piece.Data()), piece.Length());
        for (const bool cut : {false, true}) {
            // Half of the encoded bytes ends the Flate stream before its final part, while the
            // dictionary still promises the full size.
            const std::string stored = cut ? flated.substr(0, flated.size() / 2) : flated;
            const GTable<GAFilter> none;
            // The bytes are already encoded and the dictionary names FlateDecode itself, so no
            // filter is passed along with them.
            const GAStream stream(fDoc,
                                  Dict({{"Width", Num(width)}, {"Height", Num(height)}, {"BitsPerComponent", Num(bits)},
                                        {"ColorSpace", Name("DeviceGray")}, {"Filter", Name("FlateDecode")}}),
                                  GBuffer(stored.data(), static_cast<int32_t>(stored.size())), none, 1);
            goimgtest::ResourceImage image(new GOImageResource(stream));
            GOImageFilterSink sink(new GOImageFilterSource(image, true));
            if (cut) {
                // Starting at 0 makes the test fail too when the reading ends without an
                // exception.
                int32_t thrown = 0;
                try {
                    goimgtest::ReadAll(sink);
                } catch (const GException& e) {
                    thrown = e.GetID();
                }
                EXPECT_EQ(thrown, 2453);
            } else {
                // The uncut data must give the full length. This shows that the error in the other
                // pass comes from the cut and not from the encoding.
                EXPECT_EQ(goimgtest::ReadAll(sink).Length(), static_cast<int32_t>(samples.size()));
            }
        }
    }
}

TEST_F(GOImagePipelineTest, AnIndexedSpaceSourceDeliversEveryEntryOnce) {
    std::string lookup;
    // Entry i is (i, 255 - i, 0), so the first component of an entry equals its index.
    for (int i = 0; i < 256; ++i) lookup += {char(i), char(255 - i), char(0)};
    GSharedObject<GOColorSpaceResource> space(
        GOObjectFactory::GetInstance()->CreateColorSpace(IndexedSpace(255, lookup), false));
    GOIndexedSpcFilterSource source(space.Get());
    int32_t width = 0, height = 0;
    // The palette is presented as an image one row high, with a pixel for each entry. This lets
    // ordinary filters work on it.
    source.GetSize(width, height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(source.GetNumberOfComponents(), 3);
    // Requests of 100 take 100, 100 and 56 entries, 768 values in all.
    std::vector<double> got = Values(source, 100);
    ASSERT_EQ(got.size(), 768u);
    EXPECT_NEAR(got[3 * 200], 200 / 255.0, 1e-9);
    GTable<double> values;
    // An exhausted source does not start over by itself. Only Reset brings it back to the first
    // entry.
    EXPECT_FALSE(source.ReadPixels(values, 1));
    source.Reset();
    EXPECT_TRUE(source.ReadPixels(values, 1));
    EXPECT_EQ(values.Count(), 3);
}

TEST_F(GOImagePipelineTest, WidthsThePipelineCannotPackAreRefusedAndEmptyImagesEndAtOnce) {
    for (int32_t bits : {0, 3, 12, 24, 64}) {
        SCOPED_TRACE(bits);
        goimgtest::ResourceImage* image = Image(
            {{"Width", Num(2)}, {"Height", Num(1)}, {"BitsPerComponent", Num(bits)}, {"ColorSpace", Name("DeviceGray")}},
            {1, 2, 3, 4, 5, 6, 7, 8});
        // The width is refused in the constructor, before any sample is read, and the encoder
        // refuses it with the same error.
        EXPECT_EQ(gocolortest::ThrownId([&] { GOImageFilterSource source(*image, true); }), 1116017);
        EXPECT_EQ(gocolortest::ThrownId([&] { GOImageSampleEncoder encoder(nullptr, bits); }), 1116017);
    }
    goimgtest::ResourceImage* empty =
        Image({{"Width", Num(0)}, {"Height", Num(5)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceGray")}},
              {1, 2, 3});
    GOImageFilterSink sink(new GOImageFilterSource(*empty, true));
    GBuffer out;
    // The three stored bytes do not matter: with a width of 0 there is no pixel to deliver, so the
    // first read already reports the end.
    EXPECT_EQ(sink.Read(out, 10), -1);
}

TEST_F(GOImagePipelineTest, TheEncoderClampsRoundsAndWritesWideSamplesBigEndian) {
    GOImageSampleEncoder eight(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), 8);
    const double rgb[] = {-0.5, 0.5, 2.0};
    // Values are clamped to the space's range first and then rounded: 0.5 * 255 = 127.5 becomes
    // 128.
    EXPECT_EQ(eight.Encode(rgb, 3), goimgtest::Bytes({0, 128, 255}));
    // Without a colour space the encoder handles a single component over the range 0 to 1.
    GOImageSampleEncoder sixteen(nullptr, 16);
    const double gray[] = {1.0};
    EXPECT_EQ(sixteen.Encode(gray, 1), goimgtest::Bytes({0xFF, 0xFF}));
    GOImageSampleEncoder two(nullptr, 2);
    const double mid[] = {0.5};
    // 0.5 * 3 = 1.5 rounds to 2. The encoder leaves a narrow sample in the low bits of its own
    // byte, and joining samples into packed rows is a later step.
    EXPECT_EQ(two.Encode(mid, 1), goimgtest::Bytes({2}));
    // More values than ranges: only the encoder's own are encoded.
    EXPECT_EQ(two.Encode(rgb, 3).Length(), 1);
    // 32-bit samples are clamped as well: a value below the range (a
    // pixel lighter than paper) must not wrap round to the full value.
    GOImageSampleEncoder wide(nullptr, 32);
    const double beyond[] = {-0.25};
    EXPECT_EQ(wide.Encode(beyond, 1), goimgtest::Bytes({0, 0, 0, 0}));
    const double above[] = {1.5};
    EXPECT_EQ(wide.Encode(above, 1), goimgtest::Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(GOImagePipelineTest, CopyBitsKeepsTheBitsAroundTheCopiedRun) {
    GBuffer dest = goimgtest::Bytes({0xFF, 0x00});
    // The arguments are the target bit, the source bit, the source, the number of bits and the
    // target. The first four bits of 0x55 are 0101: 01 ends the first byte, making 0xFD, and 01
    // starts the second, making 0x40.
    GOImageCopyBits(6, 0, goimgtest::Bytes({0x55}), 4, dest);
    EXPECT_EQ(dest, goimgtest::Bytes({0xFD, 0x40}));
    // Bit 20 lies beyond the two bytes, so the target grows by a zeroed byte. The count of 100 is
    // cut to the four bits the source still has.
    GOImageCopyBits(20, 4, goimgtest::Bytes({0x0F}), 100, dest);
    EXPECT_EQ(dest, goimgtest::Bytes({0xFD, 0x40, 0x0F}));
    GOImageCopyBits(0, 8, goimgtest::Bytes({0x0F}), 4, dest);  // source bit past its end
    EXPECT_EQ(dest, goimgtest::Bytes({0xFD, 0x40, 0x0F}));
}

TEST_F(GOImagePipelineTest, AChainingFilterForwardsToItsSourceAndReplacesIt) {
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(2)}, {"Height", Num(1)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceGray")}},
              {0, 255});
    GOImageChainingFilter chain;
    // This is asked before any source is set, so the answer must not depend on one.
    EXPECT_TRUE(chain.CanFilterPalette());
    chain.SetSource(new GOImageFilterSource(*image, true));
    GOImageFilter* held = chain.GetSource();
    // Setting the source that is already held must not release it, since the size and values below
    // are read through it.
    chain.SetSource(held);
    EXPECT_EQ(chain.GetSource(), held);
    int32_t w = 0, h = 0;
    chain.GetSize(w, h);
    EXPECT_EQ(w, 2);
    // A plain chaining filter answers true; filters that alter values have to override this.
    EXPECT_TRUE(chain.PassesValuesUnchanged());
    EXPECT_EQ(Values(chain), std::vector<double>({0, 1}));
}

}  // namespace
