// The JPX encoder: its files must decode with the system's JPEG 2000 decoder
// to the samples it was given (when lossless), carry the header boxes of its
// image info, and encode with the settings its options ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "GBuffer.h"
#include "GJPXCodestreamCodec.h"
#include "GJPXDecode.h"
#include "GJPXEncode.h"
#include "GJPXEncodeOptions.h"
#include "GJPXImageInfo.h"
#include "GOutStream.h"
#include "JPXFixture.h"

using jpxtest::ByteString;
using jpxtest::JPXImage;

namespace {

// A negative colorSpace leaves the colour specification list empty, so a caller can fill it itself
// or encode without one.
GJPXImageInfoRef InfoFor(const JPXImage& image, int32_t colorSpace) {
    GJPXImageInfoRef info(new GJPXImageInfo());
    info->SetComponentCount(static_cast<uint16_t>(image.components));
    info->SetWidth(static_cast<uint32_t>(image.width));
    info->SetHeight(static_cast<uint32_t>(image.height));
    info->SetBitDepth(static_cast<uint8_t>(image.depth));
    if (colorSpace >= 0) info->SetColorSpecification(colorSpace, GBuffer());
    return info;
}

// Mode 0 is what selects the reversible path: OptionsReachTheCodestream finds the 5-3 wavelet with
// it and the 9-7 wavelet when only a rate is given. Tests that expect exact samples back start
// from here.
GJPXEncodeOptions Lossless() {
    GJPXEncodeOptions options(1.0);
    options.mode = 0;
    return options;
}

// Drains the encoder in reads of at most max bytes, so a smaller max exercises more read
// boundaries over the same file.
ByteString JPXEncode(const JPXImage& image, const GJPXImageInfoRef& info, const GJPXEncodeOptions& options,
             int32_t max = 4096) {
    GJPXEncode encoder(filtertest::MemorySource(image.samples), info, options);
    return jpxtest::ReadAll(encoder, max);
}

// Component counts without a usual colour space, such as two, give -1, which InfoFor turns into no
// colour specification at all.
int32_t DefaultSpace(const JPXImage& image) {
    return image.components == 1 ? GJPXImageInfo::kColorSpaceGreyscale
                                  : image.components == 3 ? GJPXImageInfo::kColorSpaceSRGB
                                                          : image.components == 4 ? GJPXImageInfo::kColorSpaceCMYK : -1;
}

// The marker segments of a codestream's main header, by marker code.
std::map<int, ByteString> MainHeader(const ByteString& codestream) {
    // Keyed by marker, so a marker that occurs twice keeps only its last segment.
    std::map<int, ByteString> segments;
    size_t at = 2;  // after SOC
    // Four bytes must be left, two of marker and two of length, before either is read.
    while (at + 4 <= codestream.size()) {
        const int marker = (static_cast<uint8_t>(codestream[at]) << 8) | static_cast<uint8_t>(codestream[at + 1]);
        if (marker == 0xFF90) break;  // first tile-part
        const size_t length = (static_cast<uint8_t>(codestream[at + 2]) << 8) | static_cast<uint8_t>(codestream[at + 3]);
        // The length field counts its own two bytes but not the marker. A COD segment of length 12
        // therefore has 10 payload bytes starting at at + 4, and the next marker is 14 bytes on.
        segments[marker] = codestream.substr(at + 4, length - 2);
        at += 2 + length;
    }
    return segments;
}

// The cast keeps bytes from 0x80 up positive where char is signed, so comparisons and shifts see 0
// to 255. The index is not checked; callers assert presence or size first where it matters.
uint8_t ByteAt(const ByteString& bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

// Peak signal-to-noise ratio in decibels for 8-bit samples. The loop runs over the original's
// length, so decoded must be at least as long; the caller asserts equal sizes first. If each
// sample is off by one, the mean squared error is 1 and the result about 48.1.
double JPXPSNR(const JPXImage& image, const ByteString& decoded) {
    double sum = 0;
    const uint8_t* a = reinterpret_cast<const uint8_t*>(image.samples.data());
    const uint8_t* b = reinterpret_cast<const uint8_t*>(decoded.data());
    for (size_t i = 0; i < image.samples.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    const double mse = sum / image.samples.size();
    // Identical data would divide by zero, so it gets a fixed value far above the thresholds used
    // here.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Takes every byte it is given, or stops taking them after a point.
class LimitedOutStream : public GOutStream {
public:
    // The raise flag picks how the limit shows itself: an exception out of Write, or a count
    // smaller than the buffer's length.
    LimitedOutStream(size_t limit, bool raise) : fLimit(limit), fRaise(raise) {}
    int32_t Write(const GBuffer& in) override {
        // A write that ends exactly at the limit still fits. With a limit of 100, writes of 60 and
        // 40 are taken whole, while 60 and then 60 makes the second one report 40 or raise.
        if (fTaken + in.Length() > fLimit) {
            if (fRaise) throw GSimpleException(2464);
            return static_cast<int32_t>(fLimit - fTaken);
        }
        fTaken += in.Length();
        return in.Length();
    }

private:
    size_t fLimit;
    bool fRaise;
    // Counts only writes that were taken whole; a short write returns before adding to it.
    size_t fTaken = 0;
};

// The empty subclass gives these tests a suite name of their own on top of the shared fixture.
class JPXEncodeTest : public JPXFixture {};

}  // namespace

TEST_F(JPXEncodeTest, WritesTheFileHeaderBoxes) {
    const JPXImage image = jpxtest::MakeImage(20, 10, 3, 8);
    const GJPXImageInfoRef info = InfoFor(image, GJPXImageInfo::kColorSpaceSRGB);
    // Appended after the sRGB specification, so the file must hold two colour boxes in list order.
    // The negative precedence checks that the field is written as a signed byte.
    GJPXColorSpecification icc;
    icc.method = 2;
    icc.precedence = -1;
    icc.approximation = 2;
    icc.iccProfile = GBuffer("ICC!");
    info->GetColorSpecifications().Append(icc);
    const ByteString file = JPXEncode(image, info, Lossless());

    // The lengths are passed explicitly because the literals contain zero bytes, and must match
    // them. The split after \x1C is needed too: the f of ftyp is a hex digit and would be drawn
    // into the escape. The image header takes height before width and stores the depth less one,
    // so 8 bits appear as 7. The jp2c box has length 0, meaning it runs to the end of the file,
    // and its content starts with the SOC and SIZ markers.
    const ByteString expected = jpxtest::Signature() +
                           ByteString("\0\0\0\x1C" "ftypjp2 \0\0\0\0jp2 jpxbjpx ", 28) +
                           ByteString("\0\0\0\x1E" "rreq\x01\xF8\xF8\x00\x05\x00\x01\x80\x00\x05\x40\x00\x0C\x20\x00"
                                      "\x12\x10\x00\x2C\x08\x00\x00", 30) +
                           jpxtest::Box("jp2h", jpxtest::ImageHeader(10, 20, 3, 7) + jpxtest::EnumeratedColour(16, 0, 1) +
                                                    jpxtest::ICCColour("ICC!", -1, 2)) +
                           ByteString("\0\0\0\0jp2c\xFF\x4F\xFF\x51", 12);
    // Codestream data has to follow the compared prefix, so the file must be strictly longer.
    ASSERT_GT(file.size(), expected.size());
    EXPECT_EQ(file.substr(0, expected.size()), expected);
}

TEST_F(JPXEncodeTest, LosslessFilesDecodeToTheirSamples) {
    JPX_REQUIRE_TOOLS();
    // The default tile is 256 x 256, so the 300-wide and the 300-high image each span two tiles,
    // one across and one down. The single pixel is smaller than a code-block, and the
    // two-component image is written without a colour specification.
    const struct {
        const char* name;
        int width, height, components, depth;
    } cases[] = {
        {"grey 8-bit", 64, 48, 1, 8},  {"RGB 8-bit", 64, 48, 3, 8},    {"grey 16-bit", 40, 30, 1, 16},
        {"RGB 16-bit", 40, 30, 3, 16}, {"CMYK 8-bit", 24, 20, 4, 8},   {"grey 12-bit", 33, 17, 1, 12},
        {"one pixel", 1, 1, 3, 8},     {"several tiles", 300, 5, 3, 8}, {"two components", 9, 300, 2, 8},
        {"grey 1-bit", 30, 20, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JPXImage image = jpxtest::MakeImage(c.width, c.height, c.components, c.depth, 7);
        const ByteString file = JPXEncode(image, InfoFor(image, DefaultSpace(image)), Lossless());
        // The tool turns CMYK files into RGB: its reading of the bare
        // codestream is compared there.
        const ByteString byTool = c.components == 4 ? ToolDecode(jpxtest::CodestreamOf(file), 4, "j2k")
                                               : ToolDecode(file, c.components);
        EXPECT_EQ(byTool.size(), image.samples.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print the binary samples; the
        // size check above gives the useful number.
        EXPECT_TRUE(byTool == image.samples);
        // The same file also goes through the engine's own decoder, which reads CMYK without
        // conversion and so needs no special case.
        GJPXDecode decoder(filtertest::MemorySource(file));
        EXPECT_TRUE(jpxtest::ReadAll(decoder) == image.samples);
    }
}

// Each variant starts from the lossless options, so whatever else it changes, the decoded samples
// must equal the input exactly.
TEST_F(JPXEncodeTest, OptionVariantsStayDecodable) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(70, 45, 3, 8, 3);
    std::vector<std::pair<const char*, GJPXEncodeOptions>> variants;
    // The values 0 to 4 are the five progression orders of JPEG 2000;
    // ImpossibleImagesAndOptionsFail checks that 5 is refused.
    for (int32_t order = 0; order <= 4; ++order) {
        GJPXEncodeOptions options = Lossless();
        options.progression = order;
        variants.emplace_back("progression", options);
    }
    GJPXEncodeOptions markers = Lossless();
    markers.sop = markers.eph = true;
    markers.precinctWidth = markers.precinctHeight = 64;
    markers.codeBlockWidth = 32;
    markers.codeBlockHeight = 16;
    // Tiles of 32 x 64 cut the 70 x 45 image into three columns and one row, the last column only
    // 6 wide. The precincts of 64 are wider than a tile.
    markers.tileWidth = 32;
    markers.tileHeight = 64;
    variants.emplace_back("markers, precincts, blocks, tiles", markers);
    GJPXEncodeOptions styles = Lossless();
    // All six code-block style switches at once, the combination that OptionsReachTheCodestream
    // sees as 0x3F.
    styles.lazy = styles.termall = styles.segsym = styles.vcausal = styles.pterm = styles.resetprob = true;
    styles.multiComponentTransform = false;
    styles.guardBits = 1;
    variants.emplace_back("coding styles", styles);
    GJPXEncodeOptions offset = Lossless();
    // The image covers x 5 to 74 and y 3 to 47 on the reference grid. Tiles of 40 from (2, 1)
    // split it at x 42 and y 41, giving four tiles with image widths 37 and 33 and heights 38 and
    // 7. The tile origin must not lie beyond the image's.
    offset.imageAreaX = 5;
    offset.imageAreaY = 3;
    offset.tileGridX = 2;
    offset.tileGridY = 1;
    offset.tileWidth = offset.tileHeight = 40;
    variants.emplace_back("image area offset", offset);
    GJPXEncodeOptions layered = Lossless();
    // These rates come on top of the options' own rate, which governs the last layer. Decoding all
    // layers must still restore the exact samples.
    layered.layerRates.Append(0.05);
    layered.layerRates.Append(0.2);
    variants.emplace_back("quality layers", layered);

    for (const auto& v : variants) {
        SCOPED_TRACE(v.first);
        const ByteString file = JPXEncode(image, InfoFor(image, GJPXImageInfo::kColorSpaceSRGB), v.second);
        EXPECT_TRUE(ToolDecode(file, 3) == image.samples);
    }
}

TEST_F(JPXEncodeTest, OptionsReachTheCodestream) {
    const JPXImage rgb = jpxtest::MakeImage(64, 64, 3, 8);
    const JPXImage grey = jpxtest::MakeImage(64, 64, 1, 8);

    // The defaults, lossless.
    std::map<int, ByteString> header = MainHeader(jpxtest::CodestreamOf(JPXEncode(rgb, InfoFor(rgb, 16), Lossless())));
    // Asserted first because operator[] on the map would insert an empty segment for a missing
    // marker, and ByteAt would then read past it.
    ASSERT_EQ(header.count(0xFF52), 1u);
    ByteString cod = header[0xFF52];
    EXPECT_EQ(ByteAt(cod, 0), 0);        // no precincts, SOP or EPH
    EXPECT_EQ(ByteAt(cod, 1), 1);        // RLCP
    // The layer count is a two-byte big-endian field at bytes 2 and 3; this is its low byte.
    EXPECT_EQ(ByteAt(cod, 3), 1);        // one layer
    EXPECT_EQ(ByteAt(cod, 4), 1);        // multi-component transform
    // The codestream stores the number of decompositions, one less than the number of resolution
    // levels.
    EXPECT_EQ(ByteAt(cod, 5), 5);        // six resolution levels
    EXPECT_EQ(ByteAt(cod, 6), 1);        // code-blocks of 8 x 8: exponent 3, stored as 1
    EXPECT_EQ(ByteAt(cod, 7), 1);
    EXPECT_EQ(ByteAt(cod, 8), 0);        // no coding style switches
    EXPECT_EQ(ByteAt(cod, 9), 1);        // reversible 5-3 wavelet
    // The guard bits are the top three bits of the first QCD byte; the low five hold the
    // quantization style. Three bits end at 7, which is why eight guard bits are refused below.
    EXPECT_EQ(ByteAt(header[0xFF5C], 0) >> 5, 2);  // guard bits
    // Refers into the map, so it must not be used once header is reassigned further down; the
    // later check looks the segment up again.
    const ByteString& siz = header[0xFF51];
    // The tile size follows 18 bytes of SIZ payload: two of capabilities, then four each for the
    // grid's width and height and the image's x and y offsets.
    EXPECT_EQ(siz.substr(18, 8), jpxtest::BigEndian(256, 4) + jpxtest::BigEndian(256, 4));  // tiles

    // Everything changed.
    GJPXEncodeOptions options(0.25);
    options.progression = GJPXEncodeOptions::kCPRL;
    options.resolutionLevels = 3;
    options.precinctWidth = 32;
    options.precinctHeight = 64;
    options.codeBlockWidth = 16;
    options.codeBlockHeight = 32;
    options.sop = options.eph = true;
    options.lazy = options.termall = options.segsym = options.vcausal = options.pterm = options.resetprob = true;
    options.multiComponentTransform = false;
    options.guardBits = 3;
    options.tileWidth = 48;
    options.tileHeight = 40;
    // One extra rate beside the main rate of 0.25 makes the two layers expected below.
    options.layerRates.Append(0.1);
    header = MainHeader(jpxtest::CodestreamOf(JPXEncode(rgb, InfoFor(rgb, 16), options)));
    cod = header[0xFF52];
    // Bit 0 says that precinct sizes follow, bit 1 that SOP markers may occur and bit 2 that EPH
    // markers do.
    EXPECT_EQ(ByteAt(cod, 0), 0x07);
    EXPECT_EQ(ByteAt(cod, 1), 4);
    EXPECT_EQ(ByteAt(cod, 3), 2);
    EXPECT_EQ(ByteAt(cod, 4), 0);
    EXPECT_EQ(ByteAt(cod, 5), 2);
    // Code-block sides are stored as their exponent less 2: 16 is 2^4 and gives 2, 32 is 2^5 and
    // gives 3.
    EXPECT_EQ(ByteAt(cod, 6), 2);
    EXPECT_EQ(ByteAt(cod, 7), 3);
    EXPECT_EQ(ByteAt(cod, 8), 0x3F);
    EXPECT_EQ(ByteAt(cod, 9), 0);  // irreversible 9-7 wavelet
    // Ten fixed bytes plus one precinct byte for each of the three resolution levels. The
    // assertion also keeps the loop below within the segment.
    ASSERT_EQ(cod.size(), 13u);
    // The low four bits hold the width's exponent and the high four the height's.
    for (size_t i = 10; i < 13; ++i) EXPECT_EQ(ByteAt(cod, i), 0x65);  // 2^5 x 2^6 at every level
    EXPECT_EQ(ByteAt(header[0xFF5C], 0) >> 5, 3);
    EXPECT_EQ(header[0xFF51].substr(18, 8), jpxtest::BigEndian(48, 4) + jpxtest::BigEndian(40, 4));

    // No transform over one component; levels fall to what small tiles allow.
    GJPXEncodeOptions small = Lossless();
    // A side of 8 can be halved three times before it reaches 1, so three decompositions are
    // stored instead of the default five.
    small.tileWidth = small.tileHeight = 8;
    header = MainHeader(jpxtest::CodestreamOf(JPXEncode(grey, InfoFor(grey, 17), small)));
    EXPECT_EQ(ByteAt(header[0xFF52], 4), 0);
    EXPECT_EQ(ByteAt(header[0xFF52], 5), 3);
}

// Checks both sides of the trade: the codestream must keep to its byte budget, and the picture
// must still be close enough to the original.
TEST_F(JPXEncodeTest, RateLimitsTheCodestream) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(128, 96, 3, 8, 11);
    const ByteString lossless = jpxtest::CodestreamOf(JPXEncode(image, InfoFor(image, 16), Lossless()));
    for (double rate : {0.2, 0.05}) {
        SCOPED_TRACE(rate);
        const ByteString file = JPXEncode(image, InfoFor(image, 16), GJPXEncodeOptions(rate));
        const ByteString codestream = jpxtest::CodestreamOf(file);
        EXPECT_LT(codestream.size(), lossless.size());
        // The rate is a fraction of the raw sample size, with 5 percent and 64 bytes of slack. The
        // raw image is 128 x 96 x 3 = 36864 bytes, so rate 0.2 allows about 7805 bytes and rate
        // 0.05 about 1999.
        EXPECT_LE(codestream.size(), image.samples.size() * rate * 1.05 + 64);
        const ByteString decoded = ToolDecode(file, 3);
        // JPXPSNR reads as many decoded bytes as the original has, so a short result must stop the
        // test here.
        ASSERT_EQ(decoded.size(), image.samples.size());
        EXPECT_GT(JPXPSNR(image, decoded), rate > 0.1 ? 30.0 : 24.0);
        GJPXDecode decoder(filtertest::MemorySource(file));
        // Lossy output cannot be compared with the input, so the two decoders are held to each
        // other, byte for byte.
        EXPECT_TRUE(jpxtest::ReadAll(decoder) == decoded);
    }
}

namespace {

// One component of palette indices 0 to 2, a palette of two columns
// (1 2, 3 4, 5 6), both columns mapped and defined as colour and opacity.
GJPXImageInfoRef PaletteInfo(const JPXImage& image, int32_t colorSpace) {
    // With a colorSpace of -1 the caller adds its own colour specifications afterwards.
    const GJPXImageInfoRef info = InfoFor(image, colorSpace);
    info->SetPaletteEntryCount(3);
    info->SetPaletteColumnCount(2);
    // Stored entry by entry, so the two columns alternate.
    info->GetPaletteEntries() = GBuffer("\x01\x02\x03\x04\x05\x06");
    // The two mappings differ only in the top byte, the palette column. The byte below it, 1,
    // selects mapping through the palette, and the low 16 bits name component 0.
    info->GetComponentMappings().Append(0x00010000u);
    info->GetComponentMappings().Append(0x01010000u);
    GJPXChannelDefinition channel;
    channel.channel = 0;
    channel.type = 0;
    // Association 1 ties the channel to the first colour; the opacity channel's 0 below applies it
    // to the whole image.
    channel.association = 1;
    info->GetChannelDefinitions().Append(channel);
    channel.channel = 1;
    channel.type = 1;
    channel.association = 0;
    info->GetChannelDefinitions().Append(channel);
    return info;
}

JPXImage PaletteIndices() {
    JPXImage image;
    image.width = 12;
    image.height = 9;
    image.components = 1;
    image.depth = 8;
    // Gives 0, 1, 2, 1, 2, 1, 2, 0 and so on. The remainder by 3 keeps every index inside the
    // three-entry palette.
    for (int i = 0; i < image.width * image.height; ++i) image.samples.push_back(static_cast<char>((i * 7 / 5) % 3));
    return image;
}

}  // namespace

TEST_F(JPXEncodeTest, HeaderBoxesReadBackThroughTheDecoder) {
    const JPXImage image = PaletteIndices();
    const GJPXImageInfoRef info = PaletteInfo(image, -1);
    ByteString profile = filtertest::ReadFile<ByteString>("/usr/share/color/icc/ghostscript/sgray.icc");
    // The check needs only bytes that come back unchanged, so placeholder text serves where the
    // system has no such profile.
    if (profile.empty()) profile = "made-up profile";
    const GBuffer profileBuffer(profile.data(), static_cast<int32_t>(profile.size()));
    // The ICC specification goes in first and the enumerated one is appended, which fixes the
    // indices 0 and 1 checked below.
    info->SetColorSpecification(GJPXImageInfo::kColorSpaceICC, profileBuffer);
    GJPXColorSpecification grey;
    grey.method = 1;
    grey.precedence = -2;
    grey.enumeratedColorSpace = 17;
    info->GetColorSpecifications().Append(grey);

    const ByteString file = JPXEncode(image, info, Lossless());
    GJPXDecode decoder(filtertest::MemorySource(file));
    // The image info is asked for before any samples are read, and the full sample comparison at
    // the end shows that this consumes none of the output.
    const GJPXImageInfoRef back = decoder.GetImageInfo();
    EXPECT_EQ(back->GetWidth(), 12u);
    EXPECT_EQ(back->GetHeight(), 9u);
    EXPECT_EQ(back->GetComponentCount(), 1);
    EXPECT_EQ(back->GetBitDepth(), 8);
    // The counts are asserted, not just expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(back->GetColorSpecifications().Count(), 2);
    EXPECT_EQ(back->GetColorSpecifications()[0].method, 3);
    EXPECT_TRUE(back->ICCProfile() == profileBuffer);
    EXPECT_EQ(back->GetColorSpecifications()[1].enumeratedColorSpace, 17u);
    EXPECT_EQ(back->GetColorSpecifications()[1].precedence, -2);
    EXPECT_EQ(back->GetPaletteEntryCount(), 3);
    EXPECT_EQ(back->GetPaletteColumnCount(), 2);
    EXPECT_EQ(back->GetPaletteEntries(), GBuffer("\x01\x02\x03\x04\x05\x06"));
    ASSERT_EQ(back->GetComponentMappings().Count(), 2);
    EXPECT_EQ(back->GetComponentMappings()[1], 0x01010000u);
    ASSERT_EQ(back->GetChannelDefinitions().Count(), 2);
    EXPECT_EQ(back->GetChannelDefinitions()[1].channel, 1);
    EXPECT_EQ(back->GetChannelDefinitions()[1].type, 1);
    // The decoder looks the indices up: the colour channel is the palette's
    // first column; the second, defined as opacity, is no colour.
    ByteString colours;
    // Entry n of the palette is (1 + 2n, 2 + 2n), so indices 0, 1 and 2 become 1, 3 and 5.
    for (char index : image.samples) colours.push_back(static_cast<char>(1 + 2 * index));
    EXPECT_TRUE(jpxtest::ReadAll(decoder) == colours);
}

TEST_F(JPXEncodeTest, ToolAppliesThePaletteBoxesWritten) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = PaletteIndices();
    const ByteString file = JPXEncode(image, PaletteInfo(image, GJPXImageInfo::kColorSpaceGreyscale), Lossless());
    ByteString expected;
    for (char index : image.samples) {
        expected.push_back(static_cast<char>(1 + 2 * index));
        // Unlike the engine's decoder, the tool returns both mapped channels interleaved, so index
        // 2 becomes the pair 5, 6.
        expected.push_back(static_cast<char>(2 + 2 * index));
    }
    EXPECT_TRUE(ToolDecode(file, 2) == expected);
}

TEST_F(JPXEncodeTest, EncodedFileIsTemporaryAndRewinds) {
    const JPXImage image = jpxtest::MakeImage(16, 16, 1, 8);
    {
        // The encoder lives in an inner scope so that the last check runs after its destructor,
        // which has to remove the temporary file.
        GJPXEncode encoder(filtertest::MemorySource(image.samples), InfoFor(image, 17), Lossless());
        EXPECT_EQ(encoder.Clone(), nullptr);
        encoder.Rewind();
        GBuffer out;
        // Neither a rewind nor a read of zero bytes may start the encoding, which the missing
        // temporary file confirms.
        EXPECT_EQ(encoder.Read(out, 0), 0);
        EXPECT_TRUE(TemporaryFiles("jpxEncode_").empty());
        const ByteString first = jpxtest::ReadAll(encoder, 100);
        ASSERT_FALSE(first.empty());
        // The file must outlive the end of the data, since a rewind can ask for it again.
        EXPECT_EQ(TemporaryFiles("jpxEncode_").size(), 1u);
        encoder.Rewind();
        // A different read size after the rewind shows that the result does not depend on how the
        // reads are cut.
        EXPECT_TRUE(jpxtest::ReadAll(encoder, 77) == first);
    }
    EXPECT_TRUE(TemporaryFiles("jpxEncode_").empty());
}

TEST_F(JPXEncodeTest, ImpossibleImagesAndOptionsFail) {
    const JPXImage image = jpxtest::MakeImage(16, 16, 3, 8);
    const auto attempt = [&](const ByteString& samples, const GJPXImageInfoRef& info,
                             const GJPXEncodeOptions& options) {
        // The encoder is built outside RaisedID: bad input must be reported by the first real
        // Read, not by the constructor.
        GJPXEncode encoder(filtertest::MemorySource(samples), info, options);
        GBuffer out;
        return filtertest::RaisedID([&] { encoder.Read(out, 100); });
    };
    // The image needs 16 x 16 x 3 = 768 bytes and gets 767.
    EXPECT_EQ(attempt(image.samples.substr(0, image.samples.size() - 1), InfoFor(image, 16), Lossless()), 2462);
    EXPECT_EQ(attempt(ByteString(), InfoFor(image, 16), Lossless()), 2462);

    const struct {
        const char* name;
        std::function<void(GJPXImageInfo&)> change;
    } infos[] = {
        {"no components", [](GJPXImageInfo& i) { i.SetComponentCount(0); }},
        {"no width", [](GJPXImageInfo& i) { i.SetWidth(0); }},
        {"no height", [](GJPXImageInfo& i) { i.SetHeight(0); }},
        {"depth 0", [](GJPXImageInfo& i) { i.SetBitDepth(0); }},
        {"depth 17", [](GJPXImageInfo& i) { i.SetBitDepth(17); }},
        {"beyond the sample limit", [](GJPXImageInfo& i) { i.SetWidth(1u << 30); }},
    };
    for (const auto& c : infos) {
        SCOPED_TRACE(c.name);
        // The changes act on the object behind the reference, so each case needs a fresh info.
        GJPXImageInfoRef info = InfoFor(image, 16);
        c.change(*info);
        EXPECT_EQ(attempt(image.samples, info, Lossless()), 2462);
    }

    // The code-block cases fail for different reasons: 3 is under the minimum of 4, 48 is no power
    // of two, and 128 x 64 has legal sides but 8192 samples where 4096 is the most. 34 resolution
    // levels would need 33 decompositions, one above the format's 32.
    const struct {
        const char* name;
        std::function<void(GJPXEncodeOptions&)> change;
    } options[] = {
        {"progression 5", [](GJPXEncodeOptions& o) { o.progression = 5; }},
        {"no resolution levels", [](GJPXEncodeOptions& o) { o.resolutionLevels = 0; }},
        {"34 resolution levels", [](GJPXEncodeOptions& o) { o.resolutionLevels = 34; }},
        {"code-block of 3", [](GJPXEncodeOptions& o) { o.codeBlockWidth = 3; }},
        {"code-block of 48", [](GJPXEncodeOptions& o) { o.codeBlockWidth = 48; }},
        {"code-block of 128 x 64", [](GJPXEncodeOptions& o) { o.codeBlockWidth = 128, o.codeBlockHeight = 64; }},
        {"precinct of 100", [](GJPXEncodeOptions& o) { o.precinctHeight = 100; }},
        {"no tile width", [](GJPXEncodeOptions& o) { o.tileWidth = 0; }},
        {"tile grid after the image", [](GJPXEncodeOptions& o) { o.tileGridX = 4; }},
        {"rate 0", [](GJPXEncodeOptions& o) { o.rate = 0; }},
        {"negative layer rate", [](GJPXEncodeOptions& o) { o.layerRates.Append(-0.5); }},
        {"eight guard bits", [](GJPXEncodeOptions& o) { o.guardBits = 8; }},
        {"negative image area", [](GJPXEncodeOptions& o) { o.imageAreaX = -1; }},
    };
    for (const auto& c : options) {
        SCOPED_TRACE(c.name);
        GJPXEncodeOptions changed = Lossless();
        c.change(changed);
        EXPECT_EQ(attempt(image.samples, InfoFor(image, 16), changed), 2462);
    }
    // Refused encodings must leave no temporary file behind either.
    EXPECT_TRUE(TemporaryFiles("jpxEncode_").empty());
}

TEST_F(JPXEncodeTest, CodecFailuresNeverCrossTheLibrary) {
    // Each encoding uses its image up.
    const auto encode = [](GOutStream& target) {
        GJPXCodestreamCodec::Image picture;
        GJPXCodestreamCodec::CreateImage(3, 64, 64, 8, Lossless(), picture);
        // Only the encoding runs inside RaisedID; a failure to create the image would not be
        // mistaken for the expected error.
        return filtertest::RaisedID([&] { GJPXCodestreamCodec::Encode(picture, Lossless(), target, 0); });
    };
    // A target that raises its own error midway: that error comes out.
    LimitedOutStream raising(100, true);
    // The target's own number must come through, not the codec's 2460 for a failed write.
    EXPECT_EQ(encode(raising), 2464);
    // A target that takes fewer bytes than given.
    LimitedOutStream shortWriting(100, false);
    EXPECT_EQ(encode(shortWriting), 2460);
    // Enough room: no error.
    LimitedOutStream roomy(1 << 20, true);
    // The raw samples are only 64 x 64 x 3 = 12288 bytes, far below the limit of 1048576. RaisedID
    // gives 0 when nothing is thrown.
    EXPECT_EQ(encode(roomy), 0);
}
