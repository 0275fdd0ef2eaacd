/*
 * Pulls lines through stream converters that change the bit depth, invert channels or change the
 * colour space. A converter wraps a source stream built in memory, reports the new shape of the
 * picture itself, and does its work when a line is asked for. Line asks once and hands back only
 * the packed picture bytes, so expected values can be written out by hand. The colour tests load
 * ICC profiles from the resources directory, and one of them compares a line with the output of
 * the external transicc tool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "ICCProfile.h"
#include "InlinePictureStream.h"
#include "OvTestSupport.h"
#include "PictureTestSources.h"
#include "StreamConverters.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

std::shared_ptr<PictureStream> Over(Bytes bytes, int32_t width, int32_t height, int32_t channels, int32_t bits) {
    return std::make_shared<InlinePictureStream>(std::make_shared<Bytes>(std::move(bytes)), width, height, channels,
                                                 bits);
}

// Reads the next line into a buffer of the padded size the stream asks for, then cuts it to the
// packed size of that stream's own output: 3 pixels at 8 bits are read into 16 bytes and 3 are
// kept. An empty result means that the stream had no more lines.
Bytes Line(PictureStream& stream) {
    Bytes line(static_cast<size_t>(stream.GetBytesPerLine()), 0);
    if (!stream.ReadLine(line.data(), line.data() + line.size()))
        return {};
    line.resize(static_cast<size_t>(
        PackedLineSize(stream.GetBitsPerComponent(), stream.GetChannelCount(), stream.GetWidth())));
    return line;
}

std::string ProfilePath(const std::string& name) {
    return std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles/" + name;
}

std::shared_ptr<KvelColor::ICCProfile> Profile(const std::string& name) {
    return std::make_shared<KvelColor::ICCProfile>(KvelSys::FileSpec(ProfilePath(name)));
}

TEST(StreamConvertersTest, OneBitToBytes) {
    BitToOneByteStreamConverter converter(Over({0xA0}, 3, 1, 1, 1));
    EXPECT_EQ(converter.GetBitsPerComponent(), 8);
    EXPECT_EQ(converter.GetBytesPerLine(), 16);
    EXPECT_EQ(Line(converter), (Bytes{255, 0, 255}));
    EXPECT_EQ(Line(converter), Bytes{});
}

TEST(StreamConvertersTest, EightBitsPassThroughAndOddDepthsAreRefusedOnTheFirstLine) {
    BitToOneByteStreamConverter same(Over({1, 2, 3}, 3, 1, 1, 8));
    EXPECT_EQ(Line(same), (Bytes{1, 2, 3}));
    BitToOneByteStreamConverter odd(Over({0, 0, 0}, 3, 1, 2, 3));
    Bytes line(16);
    try {
        odd.ReadLine(line.data(), line.data() + line.size());
        FAIL() << "3 bits converted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "<KvelImg::BitToOneByteConverter> bps not implemented");
    }
}

TEST(StreamConvertersTest, BitToBitKeepsTheFirstByteAndWidensThroughEightBits) {
    BitToBitStreamConverter narrow(Over({0x12, 0x34, 0xAB, 0xCD}, 2, 1, 1, 16), 8);
    EXPECT_EQ(narrow.GetBitsPerComponent(), 8);
    EXPECT_EQ(Line(narrow), (Bytes{0x12, 0xAB}));

    // The bits 1 and 0 widen to 255 and 0, then narrow to 15 and 0, which pack into 0xF0.
    BitToBitStreamConverter four(Over({0x80}, 2, 1, 1, 1), 4);
    EXPECT_EQ(four.GetBitsPerComponent(), 4);
    EXPECT_EQ(Line(four), (Bytes{0xF0}));

    BitToBitStreamConverter equal(Over({0x5A}, 4, 1, 1, 2), 2);
    EXPECT_EQ(Line(equal), (Bytes{0x5A}));

    BitToBitStreamConverter wide(Over({0x40}, 2, 1, 1, 2), 16);
    EXPECT_EQ(Line(wide), (Bytes{0x55, 0x55, 0x00, 0x00}));
}

// The last constructor argument is the number of leading channels to invert; the channels after
// them are passed on unchanged. So 10 becomes 255 - 10 = 245 while 200 stays, and at 16 bits both
// bytes flip, 0x1234 to 0xEDCB.
TEST(StreamConvertersTest, InvertingGrayKeepsAlphaAtEightAndSixteenBits) {
    InvertColorChannelsStream eight(Over({10, 200, 0, 255}, 2, 1, 2, 8), 1);
    EXPECT_EQ(Line(eight), (Bytes{245, 200, 255, 255}));
    InvertColorChannelsStream sixteen(Over({0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01, 0xFF, 0xFF}, 2, 1, 2, 16), 1);
    EXPECT_EQ(Line(sixteen), (Bytes{0xED, 0xCB, 0xAB, 0xCD, 0xFF, 0xFE, 0xFF, 0xFF}));
    // Samples that share bytes: 2 bits, 3 channels, the first two inverted.
    InvertColorChannelsStream packed(Over({0x1B, 0x00}, 2, 1, 3, 2), 2);
    // 00 01 10 | 11 00 00 -> 11 10 10 | 00 11 00
    EXPECT_EQ(Line(packed), (Bytes{0xE8, 0xC0}));
    InvertColorChannelsStream all(Over({0x0F, 0xF0}, 4, 1, 1, 4), 1);
    EXPECT_EQ(Line(all), (Bytes{0xF0, 0x0F}));
}

class ColorStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kvelimgtest::PushResources(); }
};

TEST_F(ColorStreamTest, RgbWithAlphaToCmykGivesFiveChannels) {
    // Three of the four source channels are colour and the fourth is carried along. An output
    // pixel is 4 inks plus that channel, 5 bytes, which puts the carried values at 4 and 9.
    ColorSpaceConverter converter(Over({255, 255, 255, 77, 0, 0, 0, 200}, 2, 1, 4, 8),
                                  Profile("sRGB_IEC61966-2-1_noBPC.icc"), Profile("ISOcoated.icc"), 1);
    EXPECT_EQ(converter.GetChannelCount(), 5);
    EXPECT_EQ(converter.GetExtraChannelCount(), 1);
    EXPECT_EQ(converter.GetTargetColorChannelCount(), 4);
    EXPECT_EQ(converter.GetTargetColorSpace(), kPictureCmyk);
    const Bytes line = Line(converter);
    ASSERT_EQ(line.size(), 10u);
    EXPECT_EQ(line[4], 77);
    EXPECT_EQ(line[9], 200);
    // White takes no ink.
    EXPECT_LE(line[0] + line[1] + line[2] + line[3], 4);
    EXPECT_EQ(Line(converter), Bytes{});
}

TEST_F(ColorStreamTest, LabMidGreyComesOutMidGrey) {
    // L 50, a 0, b 0, normalised: 0.5, 128/255, 128/255 at 16 bits.
    const uint16_t l = 32768, ab = static_cast<uint16_t>(std::lround(65535.0 * 128 / 255));
    Bytes pixel = {uint8_t(l >> 8), uint8_t(l), uint8_t(ab >> 8), uint8_t(ab), uint8_t(ab >> 8), uint8_t(ab)};
    ColorSpaceConverter converter(Over(pixel, 1, 1, 3, 16), Profile("GenLab.icm"),
                                  Profile("sRGB_IEC61966-2-1_noBPC.icc"), 1);
    const Bytes line = Line(converter);
    ASSERT_EQ(line.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        const int v = line[2 * i] * 256 + line[2 * i + 1];
        EXPECT_NEAR(v / 257.0, 119, 3) << i;  // L* 50 is sRGB 119
    }
    // Back to Lab: the normalised samples of (50, 0, 0).
    ColorSpaceConverter back(Over(line, 1, 1, 3, 16), Profile("sRGB_IEC61966-2-1_noBPC.icc"), Profile("GenLab.icm"),
                             1);
    const Bytes lab = Line(back);
    ASSERT_EQ(lab.size(), 6u);
    EXPECT_NEAR((lab[0] * 256 + lab[1]) / 65535.0 * 100, 50, 0.5);
    EXPECT_NEAR((lab[2] * 256 + lab[3]) / 65535.0 * 255 - 128, 0, 0.5);
    EXPECT_NEAR((lab[4] * 256 + lab[5]) / 65535.0 * 255 - 128, 0, 0.5);
}

// transicc's CMYK (0 to 100) for lines of input values on its own scale.
std::vector<std::vector<double>> Transicc(const std::string& input, const std::vector<std::vector<double>>& lines) {
    ovtest::ScratchDir scratch;
    {
        // The inner block closes the file, and so flushes it, before the tool reads it; 17 digits
        // let a double be read back unchanged.
        std::ofstream in(scratch.File("in.txt"));
        in.precision(17);
        for (const auto& line : lines) {
            for (double v : line)
                in << v << ' ';
            in << '\n';
        }
    }
    ovtest::ToolStreams streams;
    streams.input = scratch.File("in.txt");
    streams.output = scratch.File("out.txt");
    // Here -n asks for bare numbers and -t1 for the relative colorimetric intent. ASSERT_EQ cannot
    // be used in a function that returns a value, so a failed run is recorded and parsing goes on.
    EXPECT_EQ(ovtest::RunTool({"transicc", "-n", "-t1", "-i" + input, "-o" + ProfilePath("ISOcoated.icc")}, streams),
              0);
    std::istringstream out(ovtest::ReadFileBytes(scratch.File("out.txt")));
    std::vector<std::vector<double>> values;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<double> cmyk(4);
        for (double& v : cmyk)
            out >> v;
        // Output that is short or unreadable ends the loop early, and the caller notices by the
        // number of rows.
        if (!out)
            break;
        values.push_back(cmyk);
    }
    return values;
}

// A 16-bit line of RGB or normalised Lab samples converted to CMYK agrees
// with transicc within 1/255 per sample.
TEST_F(ColorStreamTest, SixteenBitRgbAndLabLinesAgreeWithTransicc) {
    if (!ovtest::HaveTool("transicc"))
        GTEST_SKIP() << "transicc is missing";
    struct Case {
        const char* ours;
        std::string theirs;
        bool lab;
    };
    for (const Case& c : {Case{"sRGB_IEC61966-2-1_noBPC.icc", ProfilePath("sRGB_IEC61966-2-1_noBPC.icc"), false},
                          Case{"GenLab.icm", "*Lab", true}}) {
        SCOPED_TRACE(c.ours);
        Bytes line;
        std::vector<std::vector<double>> inputs;
        uint32_t seed = 12345;
        const int width = 200;
        for (int p = 0; p < width; ++p) {
            std::vector<double> in;
            for (int i = 0; i < 3; ++i) {
                // The multiplication is meant to wrap at 32 bits, and the high half is used
                // because the low bits of such a generator repeat quickly. The seed restarts for
                // each case, so a failure repeats.
                seed = seed * 1103515245u + 12345u;
                uint16_t v = static_cast<uint16_t>(seed >> 16);
                // The result lies between 20768 and 44767, which is about -47 to 46 for a and b.
                if (c.lab && i > 0)  // within a printable gamut's reach
                    v = static_cast<uint16_t>(32768 + static_cast<int>(v % 24000) - 12000);
                line.push_back(uint8_t(v >> 8));
                line.push_back(uint8_t(v));
                const double f = v / 65535.0;
                // The converter gets this value as two bytes, while transicc wants 0 to 255 for
                // RGB, 0 to 100 for L and -128 to 127 for a and b.
                in.push_back(c.lab ? (i == 0 ? f * 100 : f * 255 - 128) : f * 255);
            }
            inputs.push_back(in);
        }
        ColorSpaceConverter converter(Over(line, width, 1, 3, 16), Profile(c.ours), Profile("ISOcoated.icc"), 1);
        const Bytes out = Line(converter);
        ASSERT_EQ(out.size(), static_cast<size_t>(width * 8));
        const auto theirs = Transicc(c.theirs, inputs);
        ASSERT_EQ(theirs.size(), static_cast<size_t>(width));
        for (int p = 0; p < width; ++p)
            for (int i = 0; i < 4; ++i) {
                // Four inks of two bytes, high byte first, make 8 bytes a pixel; transicc's
                // percentages are divided by 100 to match.
                const double ours = (out[8 * p + 2 * i] * 256 + out[8 * p + 2 * i + 1]) / 65535.0;
                EXPECT_NEAR(ours, theirs[p][i] / 100.0, 1.0 / 255) << "pixel " << p << " ink " << i;
            }
    }
}

}  // namespace
