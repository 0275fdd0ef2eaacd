#include <gtest/gtest.h>

#include <cmath>

#include "DCTTestSupport.h"
#include "GDCTDecode.h"
#include "GDCTEncode.h"
#include "OvTestSupport.h"

using namespace dcttest;

namespace {

Bytes EncodeJPEG(const Image& image, int32_t colorTransform, int32_t quality, int32_t max = 1 << 20) {
    GDCTEncode encoder(new ProbeStream(image.samples), image.width, image.height, image.components,
                       colorTransform, quality);
    return ReadDCTOutput(encoder, max);
}

double PSNR(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 * a.size() / sum);
}

bool HasSegment(const Bytes& jpeg, uint8_t code) { return FindSegment(jpeg, code) != std::string::npos; }

class DCTEncodeTest : public JPEGToolFixture {};

TEST_F(DCTEncodeTest, ColourImagesMatchCjpegByteForByte) {
    REQUIRE_JPEG_TOOLS();
    // Both drive the library with its defaults and a baseline quality.
    const Image image = MakeImage(45, 31, 3, 41);
    const struct {
        int32_t quality;
        const char* cjpegQuality;
    } cases[] = {{75, "75"}, {30, "30"}, {95, "95"}, {100, "95"}, {0, "0"}, {-5, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        const Bytes ours = EncodeJPEG(image, -1, c.quality);
        EXPECT_EQ(ours, Cjpeg(image, {"-quality", c.cjpegQuality, "-baseline"}));
        EXPECT_EQ(EncodeJPEG(image, 1, c.quality), ours);
    }
    const Bytes q95 = EncodeJPEG(image, -1, 95);
    EXPECT_EQ(EncodeJPEG(image, -1, 100), q95);
    EXPECT_EQ(EncodeJPEG(image, -1, -5), EncodeJPEG(image, -1, 0));
    EXPECT_NE(EncodeJPEG(image, -1, 0), q95);
}

TEST_F(DCTEncodeTest, OutputDecodesWithDjpegAsWithTheDecoder) {
    REQUIRE_JPEG_TOOLS();
    for (int components : {1, 3}) {
        SCOPED_TRACE(components);
        const Image image = MakeImage(45, 31, components, 43, 2);
        const Bytes jpeg = EncodeJPEG(image, -1, 90);
        const Image decoded = Djpeg(jpeg);
        ASSERT_EQ(decoded.components, components);
        EXPECT_EQ(decoded.samples, DecodeJPEG(jpeg, -1));
        EXPECT_GT(PSNR(decoded.samples, image.samples), 30.0);
    }
    // One component is stored as unknown colour, without a JFIF marker, but
    // with the same tables and scan as cjpeg's grey file.
    const Image grey = MakeImage(45, 31, 1, 47);
    const Bytes ours = EncodeJPEG(grey, -1, 80);
    EXPECT_FALSE(HasSegment(ours, 0xE0));
    EXPECT_FALSE(HasSegment(ours, 0xEE));
    EXPECT_EQ(Djpeg(ours).samples, Djpeg(Cjpeg(grey, {"-quality", "80"})).samples);
}

TEST_F(DCTEncodeTest, ColourTransformDecidesHowComponentsAreStored) {
    REQUIRE_JPEG_TOOLS();
    const struct {
        int components;
        int32_t transform;
        bool jfif;
        bool adobe;
    } cases[] = {
        {3, -1, true, false}, {3, 1, true, false},  {3, 0, false, false},
        {4, 1, false, true},  {4, -1, false, false}, {4, 0, false, false},
        {2, 1, false, false}, {1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.components) + " components, transform " + std::to_string(c.transform));
        const Image image = MakeImage(33, 17, c.components, 53, 2);
        const Bytes jpeg = EncodeJPEG(image, c.transform, 95);
        EXPECT_EQ(HasSegment(jpeg, 0xE0), c.jfif);
        EXPECT_EQ(HasSegment(jpeg, 0xEE), c.adobe);
        if (c.adobe) {
            EXPECT_EQ(jpeg[FindSegment(jpeg, 0xEE) + 15], 0) << "CMYK is stored untransformed";
        }
        // Whatever was transformed on the way in comes back by the decoder's
        // default for the markers written; the rest comes back as stored.
        const bool transformed = c.components == 3 && c.transform != 0;
        const Bytes back = DecodeJPEG(jpeg, transformed ? -1 : 0);
        EXPECT_GT(PSNR(back, image.samples), 30.0);
    }
    if (HavePillow()) {
        // An independent reader sees the Adobe CMYK file (inverted, as such
        // files are read) as the decoder delivers it.
        const Image cmyk = MakeImage(33, 17, 4, 59);
        const std::string file = fDir.File("ours.jpg");
        filtertest::WriteFile(file, EncodeJPEG(cmyk, 1, 95));
        Bytes pillow = DecodeWithPillow(file, "CMYK", fDir.File("pillow.raw"));
        ASSERT_EQ(pillow.size(), cmyk.samples.size());
        for (uint8_t& b : pillow) b = static_cast<uint8_t>(255 - b);
        EXPECT_EQ(pillow, DecodeJPEG(filtertest::ReadFile(file), 1));
    }
}

TEST_F(DCTEncodeTest, SmallReadsReturnPiecesOfExactlyTheMaximum) {
    const Image image = MakeImage(120, 80, 3, 61);
    const Bytes whole = EncodeJPEG(image, -1, 90);
    ASSERT_GT(whole.size(), 3000u);
    for (int32_t max : {1, 100, 1023, 1024, 1025}) {
        SCOPED_TRACE(max);
        GDCTEncode encoder(new ProbeStream(image.samples), 120, 80, 3, -1, 90);
        Bytes all;
        GBuffer out;
        int32_t n;
        while ((n = encoder.Read(out, max)) > 0) {
            ASSERT_EQ(n, out.Length());
            if (all.size() + max <= whole.size()) {
                ASSERT_EQ(n, max);
            } else {
                ASSERT_EQ(static_cast<size_t>(n), whole.size() - all.size());
            }
            all.insert(all.end(), out.Data(), out.Data() + n);
        }
        EXPECT_EQ(n, -1);
        EXPECT_EQ(all, whole);
        EXPECT_EQ(encoder.Read(out, max), -1);
    }
}

TEST_F(DCTEncodeTest, ASourceEndingBeforeTheLastRowRaises2453) {
    const Image image = MakeImage(45, 200, 3, 67);
    const int32_t row = 45 * 3;
    Bytes lastRowShort = image.samples;
    lastRowShort.resize(lastRowShort.size() - 1);
    const Bytes rowsMissing(image.samples.begin(), image.samples.begin() + row * 150);
    for (const Bytes* samples : std::initializer_list<const Bytes*>{&lastRowShort, &rowsMissing}) {
        GDCTEncode encoder(new ProbeStream(*samples), 45, 200, 3, -1, 75);
        GBuffer out;
        // The first compressed blocks come before the missing row is needed.
        ASSERT_EQ(encoder.Read(out, 10), 10);
        EXPECT_EQ(filtertest::RaisedID([&] { ReadDCTOutput(encoder, 10); }), 2453);
        EXPECT_EQ(filtertest::RaisedID([&] { encoder.Read(out, 10); }), 2453);
    }
}

TEST_F(DCTEncodeTest, DimensionsTheLibraryCannotEncodeRaise2456) {
    const struct {
        const char* name;
        int32_t width, height, components;
    } cases[] = {
        {"zero width", 0, 10, 3},        {"zero height", 10, 0, 3},
        {"negative width", -8, 10, 1},   {"width over 65,500", 65501, 1, 1},
        {"no components", 10, 10, 0},    {"eleven components", 10, 10, 11},
        {"negative components", 10, 10, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeStream source(Bytes(1000, 0x80));
        GDCTEncode encoder(source, c.width, c.height, c.components, -1, 75);
        GBuffer out;
        EXPECT_EQ(filtertest::RaisedID([&] { encoder.Read(out, 100); }), 2456);
        EXPECT_EQ(filtertest::RaisedID([&] { encoder.Read(out, 100); }), 2456);
        EXPECT_EQ(source.Reads(), 0);
    }
}

TEST_F(DCTEncodeTest, SourceExceptionsPassThroughUnchanged) {
    const Image image = MakeImage(45, 31, 3, 71);
    ProbeStream* source = new ProbeStream(image.samples);
    source->ThrowAt(45 * 3 * 20, 40018);
    GDCTEncode encoder(source, 45, 31, 3, -1, 75);
    EXPECT_EQ(filtertest::RaisedID([&] { ReadDCTOutput(encoder); }), 40018);
}

TEST_F(DCTEncodeTest, RunsOnceAndCannotBeCloned) {
    const Image image = MakeImage(45, 31, 3, 73);
    const Bytes whole = EncodeJPEG(image, -1, 75);
    ProbeStream source(image.samples);
    GDCTEncode encoder(source, 45, 31, 3, -1, 75);
    EXPECT_EQ(encoder.Clone(), nullptr);
    GBuffer out;
    EXPECT_EQ(encoder.Read(out, 0), 0);
    ASSERT_EQ(encoder.Read(out, 500), 500);
    Bytes all(out.Data(), out.Data() + 500);
    // Rewind changes nothing: the stream goes on where it was.
    encoder.Rewind();
    const Bytes rest = ReadDCTOutput(encoder);
    all.insert(all.end(), rest.begin(), rest.end());
    EXPECT_EQ(all, whole);
    encoder.Rewind();
    EXPECT_EQ(encoder.Read(out, 500), -1);
    EXPECT_EQ(source.Rewinds(), 0);
}

}  // namespace
