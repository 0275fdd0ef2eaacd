// The JPX decoder against the system's JPEG 2000 tools: files that
// opj_compress makes from images generated here must decode to the samples
// that opj_decompress gets from them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "GBuffer.h"
#include "GJPXCodestreamCodec.h"
#include "GJPXDecode.h"
#include "GJPXImageInfo.h"
#include "GMemoryInStream.h"
#include "GOutStream.h"
#include "JPXFixture.h"

using jpxtest::ByteString;
using jpxtest::JPXImage;

namespace {

// Runs the whole file through a fresh decoder. max is handed to the read helper as the size of one
// read, so a test can vary how the output is cut up without changing what it expects.
ByteString FilterDecode(const ByteString& file, int32_t max = 4096) {
    GJPXDecode decoder(filtertest::MemorySource(file));
    return jpxtest::ReadAll(decoder, max);
}

// A JP2 file around a bare codestream, with the given header sub-boxes after
// the image header.
ByteString WrapCodestream(const ByteString& codestream, const JPXImage& image, const ByteString& colourBoxes,
                          bool lengthToEnd = true) {
    // ImageHeader takes the height before the width. The depth is stored less one, so an 8-bit
    // image gets the byte 7 and a 16-bit one gets 15.
    const ByteString header = jpxtest::ImageHeader(image.height, image.width, static_cast<uint16_t>(image.components),
                                              static_cast<uint8_t>(image.depth - 1));
    // A length of 0 means the box runs to the end of the file, so the codestream box has to come
    // last. The literal needs its explicit count of 8, because it starts with zero bytes and would
    // otherwise be taken as an empty string.
    const ByteString codestreamBox =
        lengthToEnd ? ByteString("\0\0\0\0jp2c", 8) + codestream : jpxtest::Box("jp2c", codestream);
    return jpxtest::Signature() + jpxtest::FileType() + jpxtest::Box("jp2h", header + colourBoxes) + codestreamBox;
}

// Offsets of the start-of-tile-part markers of a codestream.
std::vector<size_t> TilePartOffsets(const ByteString& codestream) {
    std::vector<size_t> offsets;
    // The marker FF 90 is matched together with its segment length, which is 10 for this segment,
    // so that two chance bytes in the packed data are less likely to count as a tile-part. The
    // count of 4 keeps the embedded zero byte in the string.
    const ByteString marker("\xFF\x90\x00\x0A", 4);
    for (size_t at = codestream.find(marker); at != ByteString::npos; at = codestream.find(marker, at + 1)) {
        offsets.push_back(at);
    }
    return offsets;
}

// An input stream that counts the reads that reach it.
class CountingStream : public GInStream {
public:
    // The wrapper keeps the inner stream as its own and deletes it in the destructor.
    explicit CountingStream(const ByteString& bytes) : fInner(filtertest::MemorySource(bytes)) {}
    ~CountingStream() override { delete fInner; }
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override {
        // Counted before the call is passed on, so a read that finds the end of the data, or one
        // that throws, still counts. Rewinds are not counted.
        ++reads;
        return fInner->Read(out, max);
    }
    void Rewind() override { fInner->Rewind(); }
    int reads = 0;

private:
    GInStream* fInner;
};

// Delivers the bytes up to a point, then fails as a broken file would.
class FailingJPXStream : public GInStream {
public:
    // The bytes are copied, so the stream does not depend on the caller's string. A failAt beyond
    // their size means the stream ends normally and never throws.
    FailingJPXStream(const ByteString& bytes, size_t failAt) : fBytes(bytes), fFailAt(failAt) {}
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override {
        // Cleared before anything can go wrong, so the caller finds an empty buffer both after the
        // exception and at the end of the data.
        out.SetLength(0);
        // This check also keeps the subtraction below from wrapping around, since from here on
        // fPosition is less than fFailAt.
        if (fPosition >= fFailAt) throw GSimpleException(2454);
        // The smallest of the request, the distance to the failure and the bytes left. With 1000
        // bytes, a failure at 500 and requests of 300, the reads give 300, then 200, and the third
        // one throws.
        const size_t n = std::min<size_t>({static_cast<size_t>(max), fFailAt - fPosition, fBytes.size() - fPosition});
        // Nothing left before the failure point: -1 marks the end of the data, as distinct from a
        // count of bytes.
        if (n == 0) return -1;
        out.Append(fBytes.data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        return static_cast<int32_t>(n);
    }
    // The failure point stays where it was, so a second pass breaks at the same byte.
    void Rewind() override { fPosition = 0; }

private:
    ByteString fBytes;
    size_t fFailAt;
    size_t fPosition = 0;
};

// One image to generate, the opj_compress options to pack it with, and whether the packing must
// give back the source samples exactly.
struct JPXDecodeCase {
    const char* name;
    int width;
    int height;
    int components;
    int depth;
    std::vector<std::string> options;
    // When false, the decoder is compared with the tool's output alone, since the source samples
    // are no longer what a correct decoder delivers.
    bool lossless;
};

class JPXDecodeTest : public JPXFixture {};

}  // namespace

// Each image is generated, packed by the tool and decoded twice, once by the tool and once by the
// filter. The two results must agree byte for byte, for the lossy files too.
TEST_F(JPXDecodeTest, DecodesWhatTheToolsDecode) {
    JPX_REQUIRE_TOOLS();
    // -n sets the number of resolutions, each half the size of the one before, so the smaller
    // images ask for fewer and the single pixel for just one. -I selects the irreversible
    // transform, which is why those rows are not lossless. The row with rates 40,10,1 still is,
    // because a last layer at rate 1 keeps everything.
    const JPXDecodeCase cases[] = {
        {"grey 8-bit", 64, 48, 1, 8, {}, true},
        {"RGB 8-bit", 64, 48, 3, 8, {}, true},
        {"grey 16-bit", 40, 30, 1, 16, {"-n", "4"}, true},
        {"RGB 16-bit", 40, 30, 3, 16, {"-n", "4"}, true},
        {"grey 12-bit", 33, 17, 1, 12, {"-n", "3"}, true},
        {"CMYK 8-bit", 24, 20, 4, 8, {"-n", "3"}, true},
        {"two components", 19, 23, 2, 8, {"-n", "2"}, true},
        {"one pixel", 1, 1, 3, 8, {"-n", "1"}, true},
        {"RGB lossy, tiles, tile-parts, SOP, EPH", 100, 70, 3, 8,
         {"-I", "-r", "10", "-t", "32,32", "-p", "RPCL", "-SOP", "-EPH", "-TP", "R", "-b", "16,16"}, false},
        {"grey layers and precincts", 90, 61, 1, 8, {"-c", "[64,64],[32,32]", "-r", "40,10,1", "-p", "CPRL"}, true},
        {"RGB 16-bit lossy", 50, 40, 3, 16, {"-I", "-r", "8"}, false},
    };
    for (const JPXDecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JPXImage image = jpxtest::MakeImage(c.width, c.height, c.components, c.depth);
        const ByteString jp2 = Compress(image, c.options);
        ASSERT_FALSE(jp2.empty());
        const ByteString expected = ToolDecode(jp2, c.components);
        ASSERT_EQ(expected.size(), image.samples.size());
        // For a lossless file the source samples are a second reference. If the tools themselves
        // do not return them, the expected value is of no use, so the test stops instead of
        // blaming the decoder.
        if (c.lossless) {
            ASSERT_TRUE(expected == image.samples) << "the tools do not round-trip";
        }

        const ByteString decoded = FilterDecode(jp2);
        // The size is compared on its own because the next check only says true or false.
        // Comparing the strings with EXPECT_EQ would print thousands of binary bytes on a
        // mismatch.
        EXPECT_EQ(decoded.size(), expected.size());
        EXPECT_TRUE(decoded == expected);

        // A second decoder is asked for the image info without any read before it, so the header
        // must be available independently of the decoding above.
        GJPXDecode decoder(filtertest::MemorySource(jp2));
        const GJPXImageInfoRef info = decoder.GetImageInfo();
        EXPECT_EQ(info->GetWidth(), static_cast<uint32_t>(c.width));
        EXPECT_EQ(info->GetHeight(), static_cast<uint32_t>(c.height));
        EXPECT_EQ(info->GetComponentCount(), c.components);
        EXPECT_EQ(info->GetBitDepth(), c.depth);
    }
}

TEST_F(JPXDecodeTest, SurplusIsKeptForTheNextRead) {
    JPX_REQUIRE_TOOLS();
    // Three 16-bit components make a row of 37 * 3 * 2 = 222 bytes and an image of 222 * 21 =
    // 4662.
    const JPXImage image = jpxtest::MakeImage(37, 21, 3, 16);
    const ByteString jp2 = Compress(image, {"-n", "3"});
    ASSERT_FALSE(jp2.empty());
    // A limit of 1 splits every sample, 7 drifts across samples and rows, 222 is exactly one row,
    // and 1 << 20 is more than the whole image. The joined output must not depend on the choice.
    for (int32_t max : {1, 7, 222, 1 << 20}) {
        SCOPED_TRACE(max);
        EXPECT_TRUE(FilterDecode(jp2, max) == image.samples);
    }
}

// Covers the order in which several colour boxes are listed, and that the first one listed after
// sorting is the one the info answers with.
TEST_F(JPXDecodeTest, ColourSpecificationsDecideByPrecedence) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(32, 24, 3, 8);
    const ByteString codestream = Compress(image, {"-n", "3"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    const ByteString expected = ToolDecode(codestream, 3, "j2k");
    ASSERT_TRUE(expected == image.samples);

    const std::string iccPath = "/usr/share/color/icc/ghostscript/srgb.icc";
    ByteString profile = filtertest::ReadFile<ByteString>(iccPath);
    // Any bytes will do when the system has no such profile, because the test only checks that
    // they come back unchanged.
    if (profile.empty()) profile = ByteString("made-up profile bytes");

    // sRGB at precedence 0 first in the file, the ICC profile at precedence 2.
    const ByteString file = WrapCodestream(codestream, image,
                                      jpxtest::EnumeratedColour(16, 0, 1) + jpxtest::ICCColour(profile, 2, 1));
    GJPXDecode decoder(filtertest::MemorySource(file));
    const GJPXImageInfoRef info = decoder.GetImageInfo();
    ASSERT_EQ(info->GetColorSpecifications().Count(), 2);
    // The ICC entry stands second in the file but first in the list, since its precedence of 2
    // beats the 0 of sRGB. A higher precedence therefore sorts forward.
    EXPECT_EQ(info->GetColorSpecifications()[0].method, 2);
    EXPECT_EQ(info->GetColorSpecifications()[0].precedence, 2);
    EXPECT_EQ(info->GetColorSpecifications()[1].enumeratedColorSpace, 16u);
    EXPECT_EQ(info->EnumeratedColorSpace(), GJPXImageInfo::kColorSpaceICC);
    const GBuffer icc = info->ICCProfile();
    EXPECT_TRUE(ByteString(reinterpret_cast<const char*>(icc.Data()), icc.Length()) == profile);
    // The expected samples come from the bare codestream, which carries no profile. Equality shows
    // that the profile is reported but not applied to the samples.
    EXPECT_TRUE(jpxtest::ReadAll(decoder) == expected);

    // Equal precedence: the lower approximation wins, the order otherwise stays.
    const ByteString grey = WrapCodestream(codestream, image,
                                      jpxtest::EnumeratedColour(16, 1, 3) + jpxtest::EnumeratedColour(17, 1, 1) +
                                          jpxtest::EnumeratedColour(12, 1, 1));
    // Only the info of this file is queried, so it does not matter that colour spaces 17 and 12 do
    // not fit a codestream of three components.
    GJPXDecode second(filtertest::MemorySource(grey));
    const GJPXImageInfoRef greyInfo = second.GetImageInfo();
    ASSERT_EQ(greyInfo->GetColorSpecifications().Count(), 3);
    // 17 and 12 tie in both precedence and approximation and keep their file order, so the sort
    // has to be stable. 16 comes first in the file but has approximation 3 against their 1, and
    // moves to the end.
    EXPECT_EQ(greyInfo->GetColorSpecifications()[0].enumeratedColorSpace, 17u);
    EXPECT_EQ(greyInfo->GetColorSpecifications()[1].enumeratedColorSpace, 12u);
    EXPECT_EQ(greyInfo->GetColorSpecifications()[2].enumeratedColorSpace, 16u);
    EXPECT_EQ(greyInfo->EnumeratedColorSpace(), GJPXImageInfo::kColorSpaceGreyscale);
    EXPECT_TRUE(greyInfo->ICCProfile().IsEmpty());
}

// Here the colour box is the one the tool writes, not one built by hand: a single component must
// be reported as greyscale and three as sRGB.
TEST_F(JPXDecodeTest, ToolFilesNameTheirColourSpace) {
    JPX_REQUIRE_TOOLS();
    const struct {
        int components;
        int32_t space;
    } cases[] = {{1, GJPXImageInfo::kColorSpaceGreyscale}, {3, GJPXImageInfo::kColorSpaceSRGB}};
    for (const auto& c : cases) {
        const ByteString jp2 = Compress(jpxtest::MakeImage(16, 16, c.components, 8), {"-n", "2"});
        ASSERT_FALSE(jp2.empty());
        GJPXDecode decoder(filtertest::MemorySource(jp2));
        EXPECT_EQ(decoder.GetImageInfo()->EnumeratedColorSpace(), c.space);
    }
}

// Asking for the info must succeed even when the codestream cannot be decoded; the damage may only
// show once samples are read.
TEST_F(JPXDecodeTest, HeaderIsReadWithoutDecoding) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(48, 40, 3, 8);
    const ByteString codestream = Compress(image, {"-n", "3"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    // The header is intact; the codestream after its first 60 bytes is noise.
    ByteString broken = codestream.substr(0, 60) + ByteString(codestream.size() - 60, '\x5A');
    // With three components the start marker and the image-size segment take 2 + 2 + 47 = 51
    // bytes, so the 60 bytes kept still hold the codestream's own statement of its size.
    const ByteString file = WrapCodestream(broken, image, jpxtest::EnumeratedColour(16));
    GJPXDecode decoder(filtertest::MemorySource(file));
    const GJPXImageInfoRef info = decoder.GetImageInfo();
    EXPECT_EQ(info->GetWidth(), 48u);
    EXPECT_EQ(info->GetHeight(), 40u);
    EXPECT_EQ(info->GetComponentCount(), 3);
    EXPECT_EQ(info->GetBitDepth(), 8);
    EXPECT_EQ(info->EnumeratedColorSpace(), GJPXImageInfo::kColorSpaceSRGB);
    // The same info again, read once.
    EXPECT_EQ(decoder.GetImageInfo().Get(), info.Get());
    GBuffer out;
    // The first read is what starts the decoding, so this is where the noise is met. The info
    // obtained before stays usable.
    EXPECT_EQ(filtertest::RaisedID([&] { decoder.Read(out, 100); }), 2452);
}

// Repeated passes must be served from what the first one decoded. The counting source shows it:
// its read count may not grow after the first pass.
TEST_F(JPXDecodeTest, RewindDeliversTheSameBytesWithoutDecodingAgain) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(30, 20, 3, 8);
    const ByteString jp2 = Compress(image, {"-n", "3"});
    ASSERT_FALSE(jp2.empty());
    // Passed by reference, so the test can still look at the counter. It is declared before the
    // decoder and therefore destroyed after it.
    CountingStream source(jp2);
    GJPXDecode decoder(source);
    // The source cannot be cloned, since its Clone returns null, and the decoder is expected to
    // answer in the same way.
    EXPECT_EQ(decoder.Clone(), nullptr);
    decoder.Rewind();  // before the first read: nothing to do
    // Neither constructing the decoder nor cloning or rewinding it may touch the source.
    EXPECT_EQ(source.reads, 0);
    const ByteString first = jpxtest::ReadAll(decoder, 100);
    EXPECT_TRUE(first == image.samples);
    const int reads = source.reads;
    decoder.Rewind();
    // The second pass uses another read size, so the 1800 bytes are cut at different places than
    // in the first. Only the joined result has to match.
    EXPECT_TRUE(jpxtest::ReadAll(decoder, 333) == first);
    EXPECT_EQ(source.reads, reads);
    GBuffer out;
    // The previous pass has used up the output, yet a request for no bytes gives 0 and not the -1
    // that marks the end.
    EXPECT_EQ(decoder.Read(out, 0), 0);
}

// Follows the life of the file that holds the decoded samples: absent until the first read,
// present while the decoder lives, gone after its destructor.
TEST_F(JPXDecodeTest, DecodedSamplesLiveInAPrivateTemporaryFile) {
    JPX_REQUIRE_TOOLS();
    const ByteString jp2 = Compress(jpxtest::MakeImage(20, 20, 1, 8), {"-n", "2"});
    ASSERT_FALSE(jp2.empty());
    {
        // The decoder sits in a block of its own so that its destructor runs before the last
        // check.
        GJPXDecode decoder(filtertest::MemorySource(jp2));
        EXPECT_TRUE(TemporaryFiles("jpxDecode_").empty());
        GBuffer out;
        // Only 10 of the 400 bytes are taken, so there is still output to deliver when the folder
        // is inspected.
        ASSERT_GT(decoder.Read(out, 10), 0);
        const std::vector<std::string> files = TemporaryFiles("jpxDecode_");
        ASSERT_EQ(files.size(), 1u);
        struct stat info;
        ASSERT_EQ(::stat((EngineTemporaryFolder() + "/" + files[0]).c_str(), &info), 0);
        // The mask drops the file-type bits of st_mode. What is left must allow the owner to read
        // and write, and give group and others nothing.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // The folder needs the execute bit as well, without which its owner could not reach the
        // files inside.
        ASSERT_EQ(::stat(EngineTemporaryFolder().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_TRUE(TemporaryFiles("jpxDecode_").empty());
}

// The same small image is framed in five legal ways, and each must decode to the same samples.
TEST_F(JPXDecodeTest, BoxLengthsToTheEndAndOfSixtyFourBits) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(25, 18, 1, 8);
    const ByteString codestream = Compress(image, {"-n", "3"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    const ByteString header = jpxtest::ImageHeader(18, 25, 1, 7) + jpxtest::EnumeratedColour(17);
    const ByteString front = jpxtest::Signature() + jpxtest::FileType();
    // A length field of 1 says that the real length follows in 8 bytes, and that length counts the
    // whole 16-byte header. The image header has 14 bytes of content, hence the 30, and substr(8)
    // drops its ordinary 8-byte header. A length of 0 in a sub-box means up to the end of the
    // enclosing box, so it only works for the last one.
    const ByteString cases[] = {
        // Codestream box running to the end of the data.
        front + jpxtest::Box("jp2h", header) + ByteString("\0\0\0\0jp2c", 8) + codestream,
        // 64-bit lengths, for a top-level box and a sub-box.
        front + ByteString("\0\0\0\1jp2h", 8) + jpxtest::BigEndian(16 + header.size(), 8) + header +
            ByteString("\0\0\0\1jp2c", 8) + jpxtest::BigEndian(16 + codestream.size(), 8) + codestream,
        front + jpxtest::Box("jp2h", ByteString("\0\0\0\1ihdr", 8) + jpxtest::BigEndian(30, 8) + header.substr(8)) +
            jpxtest::Box("jp2c", codestream),
        // Boxes passed over: reader requirements, XML, a label in the header.
        front + jpxtest::Box("rreq", ByteString(3, '\x01')) + jpxtest::Box("xml ", "<x/>") +
            jpxtest::Box("jp2h", jpxtest::Box("lbl ", "name") + header) + jpxtest::Box("jp2c", codestream),
        // The last sub-box of the header running to its end.
        front + jpxtest::Box("jp2h", header + ByteString("\0\0\0\0res ", 8) + "resolution") +
            jpxtest::Box("jp2c", codestream),
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(FilterDecode(cases[i]) == image.samples);
    }
    // Index 4 is the file with the resolution box. Adding or moving rows in the table above means
    // changing it here.
    GJPXDecode decoder(filtertest::MemorySource(cases[4]));
    // The decoder keeps the info it hands out, so this reference stays valid after the temporary
    // returned by GetImageInfo is gone.
    const GBuffer& resolution = decoder.GetImageInfo()->GetResolution();
    EXPECT_EQ(ByteString(reinterpret_cast<const char*>(resolution.Data()), resolution.Length()), "resolution");
}

// The tile-parts are all present and intact; only the number that each of them declares is
// lowered.
TEST_F(JPXDecodeTest, OneTilePartMoreThanDeclaredIsTolerated) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(40, 40, 1, 8);
    // One tile, split into three tile-parts (one per resolution).
    ByteString codestream = Compress(image, {"-n", "3", "-TP", "R"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    const std::vector<size_t> parts = TilePartOffsets(codestream);
    // Three resolutions split by resolution give three parts. The count also shows that the search
    // found no marker bytes by chance inside the packed data.
    ASSERT_EQ(parts.size(), 3u);
    for (size_t at : parts) {
        // Within the segment come the marker (2 bytes), its length (2), the tile index (2), the
        // tile-part length (4) and the part's own index (1), which puts the declared count at
        // offset 11. Checking for 3 first confirms the position before the byte is overwritten.
        ASSERT_EQ(static_cast<uint8_t>(codestream[at + 11]), 3);
        codestream[at + 11] = 2;  // TNsot: one fewer than there are
    }
    EXPECT_TRUE(FilterDecode(WrapCodestream(codestream, image, jpxtest::EnumeratedColour(17))) == image.samples);
}

// Each row damages a file that is otherwise good in one place and names the error id that reading
// must raise.
TEST_F(JPXDecodeTest, MalformedFilesFail) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(32, 32, 1, 8);
    const ByteString codestream = Compress(image, {"-n", "3"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    const ByteString front = jpxtest::Signature() + jpxtest::FileType();
    const ByteString header = jpxtest::ImageHeader(32, 32, 1, 7);
    const ByteString good = front + jpxtest::Box("jp2h", header) + jpxtest::Box("jp2c", codestream);
    // The undamaged file has to decode first. Otherwise the rows below could fail for a reason
    // they share and prove nothing. It has no colour box, so a missing one is not an error.
    ASSERT_TRUE(FilterDecode(good) == image.samples);

    ByteString hugeImage = codestream;  // SIZ: 60000 x 60000 samples from a few hundred bytes
    // After the start marker (2 bytes), the segment marker (2), its length (2) and the
    // capabilities (2), the image width and height begin at offset 8. The two offsets follow at 16
    // and the tile size at 24. Setting the tile to the same size declares a single tile of 3.6
    // billion samples.
    hugeImage.replace(8, 8, jpxtest::BigEndian(60000, 4) + jpxtest::BigEndian(60000, 4));
    hugeImage.replace(24, 8, jpxtest::BigEndian(60000, 4) + jpxtest::BigEndian(60000, 4));
    ByteString tinyTiles = codestream;  // 1 x 1 tiles: 1,024 tiles for every 32 x 32 samples
    tinyTiles.replace(24, 8, jpxtest::BigEndian(1, 4) + jpxtest::BigEndian(1, 4));
    ByteString manyTiles = tinyTiles;
    // 512 x 512 samples in tiles of 1 x 1 make 262144 tiles, more than the 16-bit tile index of a
    // tile-part can number.
    manyTiles.replace(8, 8, jpxtest::BigEndian(512, 4) + jpxtest::BigEndian(512, 4));
    const ByteString noise(400, '\x3C');

    // In this table 2453 goes with a box or length field that promises more bytes than its
    // container holds, and 2452 with the other rows. A codestream cut in half inside a box of
    // matching length is therefore 2452: the boxes are whole and only their content is short. The
    // image header row drops one of the 14 bytes needed, and the row beyond 16 bits stores 19 for
    // a depth of 20.
    const struct {
        const char* name;
        ByteString file;
        int32_t id;
    } cases[] = {
        {"empty data", ByteString(), 2452},
        {"bare codestream without its image size", codestream.substr(0, 20), 2452},
        {"bare codestream with a short image size", codestream.substr(0, 4) + ByteString("\0\x10", 2) +
                                                       codestream.substr(6), 2452},
        {"start of codestream alone", ByteString("\xFF\x4F\xFF\x51", 4), 2452},
        {"not a JPEG 2000 file", ByteString("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n"), 2452},
        {"signature with wrong contents", jpxtest::Box("jP  ", "abcd") + good.substr(12), 2452},
        {"box length below its header", front + ByteString("\0\0\0\4jp2h", 8) + good.substr(front.size()), 2452},
        {"64-bit box length below its header",
         front + ByteString("\0\0\0\1jp2h", 8) + jpxtest::BigEndian(15, 8) + good.substr(front.size()), 2452},
        {"64-bit box length beyond any buffer",
         front + ByteString("\0\0\0\1jp2c", 8) + jpxtest::BigEndian(uint64_t(1) << 62, 8) + codestream, 2452},
        {"box longer than the data", front + ByteString("\x7F\xFF\xFF\xF0jp2c", 8) + codestream, 2453},
        {"codestream box cut short", good.substr(0, good.size() - 10), 2453},
        {"64-bit length cut short", front + ByteString("\0\0\0\1jp2c\0\0\0", 11), 2453},
        {"sub-box longer than its box",
         front + jpxtest::Box("jp2h", ByteString("\0\0\0\x30ihdr", 8) + header.substr(8)) +
             jpxtest::Box("jp2c", codestream),
         2453},
        {"sub-box length below its header",
         front + jpxtest::Box("jp2h", ByteString("\0\0\0\3ihdr", 8) + header.substr(8)) +
             jpxtest::Box("jp2c", codestream),
         2452},
        {"colour box cut short",
         front + jpxtest::Box("jp2h", header + jpxtest::Box("colr", ByteString("\1\0\0\0", 4))) +
             jpxtest::Box("jp2c", codestream),
         2453},
        {"image header of 13 bytes ends the parse",
         front + jpxtest::Box("jp2h", jpxtest::Box("ihdr", header.substr(8, 13))) + jpxtest::Box("jp2c", codestream),
         2452},
        {"no codestream box", front + jpxtest::Box("jp2h", header), 2452},
        {"codestream of noise", front + jpxtest::Box("jp2h", header) + jpxtest::Box("jp2c", noise), 2452},
        {"codestream cut in half",
         front + jpxtest::Box("jp2h", header) + jpxtest::Box("jp2c", codestream.substr(0, codestream.size() / 2)), 2452},
        {"huge declared image", front + jpxtest::Box("jp2h", header) + jpxtest::Box("jp2c", hugeImage), 2452},
        {"bare codestream of a huge declared image", hugeImage, 2452},
        {"bare codestream of too many tiles", manyTiles, 2452},
        {"too many tiles", front + jpxtest::Box("jp2h", jpxtest::ImageHeader(512, 512, 1, 7)) +
                               jpxtest::Box("jp2c", manyTiles),
         2452},
        {"header with more components than the codestream",
         front + jpxtest::Box("jp2h", jpxtest::ImageHeader(32, 32, 3, 7)) + jpxtest::Box("jp2c", codestream), 2452},
        {"header wider than the codestream",
         front + jpxtest::Box("jp2h", jpxtest::ImageHeader(32, 33, 1, 7)) + jpxtest::Box("jp2c", codestream), 2452},
        {"samples beyond 16 bits",
         front + jpxtest::Box("jp2h", jpxtest::ImageHeader(32, 32, 1, 19)) + jpxtest::Box("jp2c", codestream), 2452},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GJPXDecode decoder(filtertest::MemorySource(c.file));
        GBuffer out;
        EXPECT_EQ(filtertest::RaisedID([&] { decoder.Read(out, 4096); }), c.id);
        // A second attempt fails the same way, never with garbage.
        const int32_t again = filtertest::RaisedID([&] { decoder.Read(out, 4096); });
        // A row that first raised 2453 may raise 2452 on the second attempt, so both ids are
        // accepted.
        EXPECT_TRUE(again == c.id || again == 2452) << again;
    }
    // The decoders of all rows have been destroyed by now, so a failed decode may not leave its
    // file behind either.
    EXPECT_TRUE(TemporaryFiles("jpxDecode_").empty());
}

// A header box that cannot be handled stops the parse without an exception from GetImageInfo. The
// error comes later, when samples are read.
TEST_F(JPXDecodeTest, UnsupportedHeaderBoxesEndTheParse) {
    JPX_REQUIRE_TOOLS();
    const JPXImage image = jpxtest::MakeImage(16, 16, 1, 8);
    const ByteString codestream = Compress(image, {"-n", "2"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    const ByteString front = jpxtest::Signature() + jpxtest::FileType();
    const ByteString header = jpxtest::ImageHeader(16, 16, 1, 7);

    // Components of differing depth: the info keeps what came before.
    const ByteString withBpcc = front +
                           jpxtest::Box("jp2h", header + jpxtest::EnumeratedColour(17) + jpxtest::Box("bpcc", "\x07") +
                                                    jpxtest::EnumeratedColour(16, 5)) +
                           jpxtest::Box("jp2c", codestream);
    // The second colour box, behind the bpcc box, has precedence 5. Had the parse gone on it would
    // sort first, so the single greyscale entry found below shows where the parse ended.
    GJPXDecode decoder(filtertest::MemorySource(withBpcc));
    const GJPXImageInfoRef info = decoder.GetImageInfo();
    EXPECT_EQ(info->GetWidth(), 16u);
    ASSERT_EQ(info->GetColorSpecifications().Count(), 1);
    EXPECT_EQ(info->EnumeratedColorSpace(), GJPXImageInfo::kColorSpaceGreyscale);
    GBuffer out;
    // The codestream itself is intact. The read fails because the header was not read to its end.
    EXPECT_EQ(filtertest::RaisedID([&] { decoder.Read(out, 10); }), 2452);

    // A palette of 257 entries.
    const ByteString palette = jpxtest::Box(
        "pclr", jpxtest::BigEndian(257, 2) + ByteString(1, '\x01') + ByteString(1, '\x07') + ByteString(257, '\x11'));
    // The palette has one 8-bit column and exactly 257 bytes of entries, so its length agrees with
    // its count and the count itself is what gets it refused.
    GJPXDecode second(
        filtertest::MemorySource(front + jpxtest::Box("jp2h", header + palette) + jpxtest::Box("jp2c", codestream)));
    EXPECT_EQ(second.GetImageInfo()->GetPaletteEntryCount(), 0);
    EXPECT_EQ(filtertest::RaisedID([&] { second.Read(out, 10); }), 2452);
}

// Calls the codec directly, without the filter around it, to see what becomes of an exception
// thrown by the source in the middle of a decode.
TEST_F(JPXDecodeTest, CodecFailuresNeverCrossTheLibrary) {
    JPX_REQUIRE_TOOLS();
    const ByteString codestream = Compress(jpxtest::MakeImage(64, 64, 3, 8), {"-n", "4"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    // A stream that fails inside the decoder's reads: its own exception
    // comes out, after the library has returned.
    FailingJPXStream failing(codestream, codestream.size() / 2);
    // The codec is told the full length while the stream gives only half of it, so it must run
    // into the failure. The library is written in C, and an exception must not unwind through its
    // frames: it has to be held until the call returns and raised again afterwards.
    GJPXCodestreamCodec::Image image;
    EXPECT_EQ(filtertest::RaisedID([&] {
                  GJPXCodestreamCodec::Decode(failing, static_cast<int64_t>(codestream.size()), image);
              }),
              2454);
    // A failed decode hands over no image, not even a partial one.
    EXPECT_EQ(image.Get(), nullptr);
}

// Works on an info filled by hand, so it needs neither a file nor the tools.
TEST_F(JPXDecodeTest, ColourSpaceQueriesOfTheInfo) {
    GJPXImageInfo info;
    EXPECT_EQ(info.EnumeratedColorSpace(), -1);
    EXPECT_TRUE(info.ICCProfile().IsEmpty());
    // Method 1 names a colour space by number, and of the numbers tried only 12, 14, 16 and 17 are
    // passed through. Methods 2 and 3 carry a profile and give 0, whatever the number says. Any
    // other method tried gives -1, even with a number that method 1 would accept.
    const struct {
        uint8_t method;
        uint32_t space;
        int32_t expected;
    } cases[] = {{1, 12, 12}, {1, 14, 14}, {1, 16, 16}, {1, 17, 17}, {1, 18, -1}, {1, 0, -1},
                 {2, 0, 0},   {3, 0, 0},   {4, 16, -1}, {0, 16, -1}};
    for (const auto& c : cases) {
        GJPXColorSpecification entry;
        entry.method = c.method;
        entry.enumeratedColorSpace = c.space;
        entry.iccProfile = GBuffer("profile");
        // The list is emptied on each turn, so that the entry under test is the only one and its
        // rank plays no part.
        info.GetColorSpecifications().RemoveAll();
        info.GetColorSpecifications().Append(entry);
        EXPECT_EQ(info.EnumeratedColorSpace(), c.expected) << int(c.method) << " " << c.space;
        // Each entry is given profile bytes, but they are only handed out when the method says
        // that there is a profile.
        EXPECT_EQ(info.ICCProfile().IsEmpty(), c.method != 2 && c.method != 3);
    }

    // Setting a specification replaces the whole list, including the entry left by the loop. With
    // a profile the new entry gets method 3, precedence 0 and approximation 1.
    info.SetColorSpecification(GJPXImageInfo::kColorSpaceICC, GBuffer("icc bytes"));
    ASSERT_EQ(info.GetColorSpecifications().Count(), 1);
    EXPECT_EQ(info.GetColorSpecifications()[0].method, 3);
    EXPECT_EQ(info.GetColorSpecifications()[0].precedence, 0);
    EXPECT_EQ(info.GetColorSpecifications()[0].approximation, 1);
    EXPECT_EQ(info.ICCProfile(), GBuffer("icc bytes"));
    info.SetColorSpecification(GJPXImageInfo::kColorSpaceCMYK, GBuffer());
    EXPECT_EQ(info.EnumeratedColorSpace(), 12);
    EXPECT_TRUE(info.ICCProfile().IsEmpty());
    // -1 stands for no colour space, so the list is left empty instead of getting an entry that
    // says so.
    info.SetColorSpecification(-1, GBuffer());
    EXPECT_EQ(info.GetColorSpecifications().Count(), 0);
    EXPECT_EQ(info.EnumeratedColorSpace(), -1);
}

// The low seven bits of the byte hold the depth less one and the top bit marks signed samples, so
// 0x07 and 0x87 both give 8, and 0x25 gives 37 + 1 = 38. 0xFF is the exception: it means that the
// depth varies between components and is reported as 0.
TEST_F(JPXDecodeTest, ImageHeaderBitDepths) {
    const struct {
        uint8_t bpc;
        uint8_t depth;
    } cases[] = {{0x07, 8}, {0x87, 8}, {0x0F, 16}, {0x8F, 16}, {0x00, 1}, {0xFF, 0}, {0x25, 38}};
    for (const auto& c : cases) {
        const ByteString file = jpxtest::Signature() + jpxtest::FileType() +
                           jpxtest::Box("jp2h", jpxtest::ImageHeader(3, 4, 2, c.bpc));
        // The file ends after the header box. The info is still delivered, since only reading
        // samples needs a codestream.
        GJPXDecode decoder(filtertest::MemorySource(file));
        const GJPXImageInfoRef info = decoder.GetImageInfo();
        EXPECT_EQ(info->GetBitDepth(), c.depth) << int(c.bpc);
        EXPECT_EQ(info->GetHeight(), 3u);
        EXPECT_EQ(info->GetWidth(), 4u);
        EXPECT_EQ(info->GetComponentCount(), 2);
    }
}

// Whatever brands the file type names, the header is read: a "jpx " file
// without a compatible brand holds a JP2 header and codestream the codec
// decodes.
TEST_F(JPXDecodeTest, AnyFileTypeLetsTheParseGoOn) {
    const ByteString header = jpxtest::Box("jp2h", jpxtest::ImageHeader(3, 4, 1, 7));
    // A file-type box holds a brand, four bytes of minor version and a list of compatible brands.
    // The rows run from no list at all, through unknown entries ahead of a known one, to a box of
    // four bytes that is too short even for the version.
    const struct {
        ByteString ftyp;
        bool read;
    } cases[] = {
        {jpxtest::Box("ftyp", ByteString("jp2 ") + jpxtest::BigEndian(0, 4)), true},
        {jpxtest::Box("ftyp", ByteString("jpx ") + jpxtest::BigEndian(0, 4) + "jpxb"), true},
        {jpxtest::Box("ftyp", ByteString("jpx ") + jpxtest::BigEndian(0, 4) + "abcd" + "jp2 "), true},
        {jpxtest::Box("ftyp", ByteString("jpx ") + jpxtest::BigEndian(0, 4) + "jpx "), true},
        {jpxtest::Box("ftyp", ByteString("abcd")), true},
    };
    for (const auto& c : cases) {
        GJPXDecode decoder(filtertest::MemorySource(jpxtest::Signature() + c.ftyp + header));
        EXPECT_EQ(decoder.GetImageInfo()->GetWidth(), c.read ? 4u : 0u);
    }
}

// Checks how the palette, mapping and channel boxes are stored. No codestream follows, because
// nothing is decoded here.
TEST_F(JPXDecodeTest, PaletteMappingAndChannelBoxes) {
    const ByteString entries = ByteString("\x00\x10\x20\x30\x40\x50", 6);  // 2 entries x 3 columns
    // The palette box holds the entry count in two bytes, the column count in one, a depth byte
    // for each column and then the entries row by row. A mapping takes four bytes: the component
    // in two, the kind of mapping in one and the palette column in one.
    const ByteString jp2h = jpxtest::ImageHeader(5, 6, 1, 7) +
                       jpxtest::Box("pclr", jpxtest::BigEndian(2, 2) + ByteString("\x03\x07\x07\x07", 4) + entries) +
                       jpxtest::Box("cmap", ByteString("\x00\x00\x01\x00\x00\x00\x01\x01\x00\x00\x01\x02", 12)) +
                       jpxtest::Box("cdef", jpxtest::BigEndian(1, 2) + ByteString("\x00\x00\x00\x00\x00\x01", 6));
    GJPXDecode decoder(
        filtertest::MemorySource(jpxtest::Signature() + jpxtest::FileType() + jpxtest::Box("jp2h", jp2h)));
    const GJPXImageInfoRef info = decoder.GetImageInfo();
    EXPECT_EQ(info->GetPaletteEntryCount(), 2);
    EXPECT_EQ(info->GetPaletteColumnCount(), 3);
    EXPECT_EQ(info->GetPaletteEntries(), GBuffer(entries.data(), 6));
    ASSERT_EQ(info->GetComponentMappings().Count(), 3);
    // The four bytes are packed with the first one lowest. 00 00 01 00 becomes 0x00010000, and the
    // third mapping, 00 00 01 02, becomes 0x02010000, with the kind in bits 16 to 23 and the
    // column in bits 24 to 31.
    EXPECT_EQ(info->GetComponentMappings()[0], 0x00010000u);
    EXPECT_EQ(info->GetComponentMappings()[2], 0x02010000u);
    ASSERT_EQ(info->GetChannelDefinitions().Count(), 1);
    // The entry's three 16-bit numbers are channel 0, type 0 for colour, and association 1 for the
    // first colour.
    EXPECT_EQ(info->GetChannelDefinitions()[0].association, 1);

    // A palette whose length does not match its entries, or with a column
    // depth other than the image's, ends the parse there.
    const ByteString badPalettes[] = {
        jpxtest::Box("pclr", jpxtest::BigEndian(2, 2) + ByteString("\x03\x07\x07\x07", 4) + entries + "x"),
        jpxtest::Box("pclr", jpxtest::BigEndian(2, 2) + ByteString("\x03\x07\x0F\x07", 4) + entries),
        jpxtest::Box("pclr", jpxtest::BigEndian(2, 2) + ByteString("\x03\x07\x87\x07", 4) + entries),
    };
    // The first palette has one byte too many; in the other two the middle column's depth byte
    // differs from its neighbours, as 16-bit or as signed 8-bit. The colour box placed behind the
    // palette must not be listed, which shows that the parse stopped there.
    for (const ByteString& pclr : badPalettes) {
        const ByteString file = jpxtest::Signature() + jpxtest::FileType() +
                           jpxtest::Box("jp2h", jpxtest::ImageHeader(5, 6, 1, 7) + pclr + jpxtest::EnumeratedColour(17));
        GJPXDecode bad(filtertest::MemorySource(file));
        EXPECT_EQ(bad.GetImageInfo()->GetPaletteEntryCount(), 0);
        EXPECT_EQ(bad.GetImageInfo()->GetColorSpecifications().Count(), 0);
    }
}

// PDF allows the data of a JPXDecode stream to be a codestream alone: the
// image-size segment then describes the image, and no colour space is named.
TEST_F(JPXDecodeTest, BareCodestreamDecodes) {
    JPX_REQUIRE_TOOLS();
    const struct {
        int width, height, components, depth;
    } cases[] = {{32, 24, 1, 8}, {21, 17, 3, 8}, {20, 12, 3, 16}, {16, 16, 4, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.components) + " components of " + std::to_string(c.depth) + " bits");
        const JPXImage image = jpxtest::MakeImage(c.width, c.height, c.components, c.depth);
        const ByteString codestream = Compress(image, {"-n", "3"}, "j2k");
        ASSERT_FALSE(codestream.empty());
        // The data begins with the start-of-codestream marker instead of a signature box, and the
        // decoder has to tell the two apart by that.
        EXPECT_TRUE(FilterDecode(codestream) == image.samples);
        EXPECT_TRUE(ToolDecode(codestream, c.components, "j2k") == image.samples);
        GJPXDecode decoder(filtertest::MemorySource(codestream));
        const GJPXImageInfoRef info = decoder.GetImageInfo();
        EXPECT_EQ(info->GetWidth(), static_cast<uint32_t>(c.width));
        EXPECT_EQ(info->GetHeight(), static_cast<uint32_t>(c.height));
        EXPECT_EQ(info->GetComponentCount(), c.components);
        EXPECT_EQ(info->GetBitDepth(), c.depth);
        EXPECT_EQ(info->EnumeratedColorSpace(), GJPXImageInfo::kColorSpaceNone);
    }
}

// Channel definitions: an opacity channel (plain or premultiplied) is not
// delivered as a colour, and the colour channels come in the order of the
// colours they stand for.
TEST_F(JPXDecodeTest, ChannelDefinitionsSelectAndOrderTheColours) {
    JPX_REQUIRE_TOOLS();
    // The four components stay the same for all rows, so only the channel definition box decides
    // which of them are delivered and in what order.
    const JPXImage image = jpxtest::MakeImage(18, 14, 4, 8);
    const ByteString codestream = jpxtest::CodestreamOf(Compress(image, {"-n", "3"}));
    ASSERT_FALSE(codestream.empty());
    // Each entry is a channel, its type (0 colour, 1 opacity, 2 premultiplied opacity) and the
    // colour it stands for, counted from 1, with 0 for the image as a whole.
    auto cdef = [](const std::vector<std::array<uint16_t, 3>>& entries) {
        ByteString body = jpxtest::BigEndian(entries.size(), 2);
        for (const auto& e : entries)
            body += jpxtest::BigEndian(e[0], 2) + jpxtest::BigEndian(e[1], 2) + jpxtest::BigEndian(e[2], 2);
        return jpxtest::Box("cdef", body);
    };
    // In the blue-first row channel 2 stands for colour 1, so it is delivered first and the order
    // becomes 2, 1, 0. A channel without an entry, such as channel 2 in the row after, is still
    // delivered as a colour. When every channel is opacity there would be nothing left, and all
    // four are delivered as they are.
    const struct {
        const char* name;
        ByteString boxes;
        std::vector<int> components;  // of the source image, in delivered order
    } cases[] = {
        {"no definitions", ByteString(), {0, 1, 2, 3}},
        {"RGB and opacity", cdef({{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 1, 0}}), {0, 1, 2}},
        {"premultiplied opacity first", cdef({{0, 2, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}}), {1, 2, 3}},
        {"colours stored blue first", cdef({{0, 0, 3}, {1, 0, 2}, {2, 0, 1}, {3, 1, 0}}), {2, 1, 0}},
        {"a channel left undefined", cdef({{0, 0, 1}, {1, 0, 2}, {3, 1, 0}}), {0, 1, 2}},
        {"every channel opacity", cdef({{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}), {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteString file = WrapCodestream(codestream, image, jpxtest::EnumeratedColour(16) + c.boxes);
        // Built from the source samples, which are interleaved with four bytes to a pixel:
        // component k of pixel i lies at i * 4 + k. Rows that drop the opacity expect three bytes
        // for each pixel.
        ByteString expected;
        for (int i = 0; i < image.width * image.height; ++i)
            for (int k : c.components) expected.push_back(image.samples[static_cast<size_t>(i) * 4 + k]);
        EXPECT_TRUE(FilterDecode(file) == expected);
        GJPXDecode decoder(filtertest::MemorySource(file));
        EXPECT_EQ(decoder.GetImageInfo()->ColorComponents().Count(), static_cast<int32_t>(c.components.size()));
    }
}

// Colour components sampled at half the luma's resolution (4:2:0, and
// 2:1 across only), also over sides of odd length, in a file that names its
// colour sYCC: each pixel takes the samples whose area holds it, converted
// to RGB, as the system's decoder delivers them.
TEST_F(JPXDecodeTest, SubsampledSYCCComponentsDecodeAsRGB) {
    JPX_REQUIRE_TOOLS();
    const struct {
        const char* name;
        int dx, dy;
    } cases[] = {{"4:2:0", 2, 2}, {"4:2:2", 2, 1}};
    // Both sides are odd, so the last column, and in 4:2:0 the last row, of a colour plane covers
    // only one luma sample in that direction.
    const int width = 13, height = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounded up, so that the odd edge gets a sample of its own: 13 across gives 7, and 7 down
        // gives 4 when halved or stays 7 when not.
        const int cw = (width + c.dx - 1) / c.dx, ch = (height + c.dy - 1) / c.dy;
        // The raw file is planar, with the full luma plane before the two smaller ones. For 4:2:0
        // that is 91 + 28 + 28 = 147 bytes.
        ByteString planes;
        // Steps of 37 modulo 256 make neighbouring samples differ, so a sample taken from the
        // wrong place changes the result. In the colour planes the k * 90 keeps the two from being
        // alike, which would hide a swap.
        for (int i = 0; i < width * height; ++i) planes.push_back(static_cast<char>((i * 37) & 0xFF));
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < cw * ch; ++i) planes.push_back(static_cast<char>((i * 53 + k * 90) & 0xFF));
        const std::string raw = Path("ycc.raw"), out = Path("ycc.jp2");
        filtertest::WriteFile(raw, planes);
        // Gives the spacing of each component in turn, for example @1x1:2x2:2x2 for 4:2:0. The
        // tool needs it to know how large the planes in the raw file are.
        const std::string sampling = "@1x1:" + std::to_string(c.dx) + "x" + std::to_string(c.dy) + ":" +
                                     std::to_string(c.dx) + "x" + std::to_string(c.dy);
        ASSERT_EQ(filtertest::RunTool({"opj_compress", "-n", "2", "-i", raw, "-o", out, "-F",
                                       std::to_string(width) + "," + std::to_string(height) + ",3,8,u" + sampling}),
                  0);
        const ByteString file = filtertest::ReadFile<ByteString>(out);
        const ByteString expected = ToolDecode(file, 3);
        // The tool must have brought the colour planes up to full size: 13 * 7 pixels of three
        // bytes are 273, not the 147 or 189 of the raw file.
        ASSERT_EQ(expected.size(), static_cast<size_t>(width * height * 3));
        EXPECT_TRUE(FilterDecode(file) == expected);
    }
}

// A palette turns each index into its entry's columns, also when the
// columns are deeper than the indices (4-bit indices into 8-bit colours), as
// the system's decoder applies it; a mapping that mixes palette columns with
// a component of another depth cannot be delivered in one depth.
TEST_F(JPXDecodeTest, PaletteColumnsAreLookedUp) {
    JPX_REQUIRE_TOOLS();
    const JPXImage indices = jpxtest::MakeImage(20, 12, 1, 4);
    const ByteString codestream = Compress(indices, {"-n", "2"}, "j2k");
    ASSERT_FALSE(codestream.empty());
    // Sixteen entries cover every 4-bit index, so no lookup can fall outside the palette. Entry 3
    // comes out as 48, 133, 218. In entry 15 the sums pass 255 and wrap, giving 240, 69, 154.
    ByteString entries;
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) entries.push_back(static_cast<char>((i * 16 + k * 85) & 0xFF));
    const ByteString pclr =
        jpxtest::Box("pclr", jpxtest::BigEndian(16, 2) + ByteString("\x03\x07\x07\x07", 4) + entries);
    const ByteString cmap = jpxtest::Box("cmap", ByteString("\x00\x00\x01\x00\x00\x00\x01\x01\x00\x00\x01\x02", 12));
    const ByteString file = jpxtest::Signature() + jpxtest::FileType() +
                            jpxtest::Box("jp2h", jpxtest::ImageHeader(12, 20, 1, 3) + jpxtest::EnumeratedColour(16) +
                                                     pclr + cmap) +
                            jpxtest::Box("jp2c", codestream);
    // The lookup done by hand: index n selects the three bytes that start at n * 3. The cast to
    // unsigned comes first, so that the index cannot turn negative where char is signed.
    ByteString expected;
    for (int i = 0; i < 20 * 12; ++i)
        expected += entries.substr(static_cast<size_t>(static_cast<uint8_t>(indices.samples[i])) * 3, 3);
    EXPECT_TRUE(ToolDecode(file, 3) == expected) << "the tool applies the palette so";
    EXPECT_TRUE(FilterDecode(file) == expected);
    GJPXDecode decoder(filtertest::MemorySource(file));
    // The depth delivered is that of the palette columns, not the 4 bits stored in the image
    // header, and the single component of the codestream becomes three colours.
    EXPECT_EQ(decoder.GetImageInfo()->DeliveredBitDepth(), 8);
    EXPECT_EQ(decoder.GetImageInfo()->ColorComponents().Count(), 3);

    // The first mapping takes palette column 0, which has 8 bits, and the second passes component
    // 0 through directly with its 4 bits. Both boxes are well formed, so the failure comes from
    // the two depths and only when samples are read.
    const ByteString mixed = jpxtest::Signature() + jpxtest::FileType() +
                             jpxtest::Box("jp2h", jpxtest::ImageHeader(12, 20, 1, 3) + pclr +
                                                      jpxtest::Box("cmap", ByteString("\x00\x00\x01\x00\x00\x00\x00\x00", 8))) +
                             jpxtest::Box("jp2c", codestream);
    GJPXDecode mixedDecoder(filtertest::MemorySource(mixed));
    GBuffer out;
    EXPECT_EQ(filtertest::RaisedID([&] { mixedDecoder.Read(out, 10); }), 2452);
}
