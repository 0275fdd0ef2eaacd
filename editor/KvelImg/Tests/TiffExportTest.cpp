/*
 * Writes small synthetic pictures as TIFF files and checks the tags, the stored bytes and the
 * behaviour on failure. The fixture builds a source with a repeatable byte pattern, exports it
 * into a scratch folder, and ReadBack collects what libtiff finds in the file, with the strips
 * raw. StreamBytes reads the file through the reader of the same library instead, which shows
 * whether changes made for storage are undone. Photoshop blocks are parsed with a
 * ChannelInformant, and outside tools give a second opinion where they are installed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ICCProfile.h"
#include "OvTestSupport.h"
#include "PhotoshopResources.h"
#include "PictureTestSources.h"
#include "Separation.h"
#include "TiffExport.h"
#include "TiffPictureSource.h"

namespace {

using namespace KvelImg;
using kvelimgtest::PatternBytes;
using kvelimgtest::TestSource;
using Bytes = std::vector<uint8_t>;

// The tags of a written file as libtiff reads them.
struct Written {
    // The zeros stay when a tag is absent, because TIFFGetField then leaves its argument alone.
    // They also stay when the file could not be opened.
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, inkSet = 0, inks = 0, planar = 0, orientation = 0;
    float xResolution = 0, yResolution = 0;
    std::vector<uint16_t> extra;
    std::vector<std::string> inkNames;
    Bytes photoshop;
    Bytes icc;
    Bytes pixels;  // the strips, one after another
};

// Collects the tags and raw strips of a file. The arrays and strings libtiff hands out belong to
// the open handle, so they are copied before TIFFClose.
Written ReadBack(const std::string& path) {
    Written w;
    // "c": the strips as written, not cut up by the reader.
    TIFF* tiff = TIFFOpen(path.c_str(), "rc");
    // An unreadable file gives a default Written, so the caller's comparisons fail without a
    // crash.
    if (!tiff) return w;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &w.height);
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &w.rowsPerStrip);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &w.bits);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &w.samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &w.photometric);
    TIFFGetField(tiff, TIFFTAG_INKSET, &w.inkSet);
    // Has to be read before the ink names, because `inks` bounds the loop that splits them.
    TIFFGetField(tiff, TIFFTAG_NUMBEROFINKS, &w.inks);
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &w.planar);
    TIFFGetField(tiff, TIFFTAG_ORIENTATION, &w.orientation);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &w.xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &w.yResolution);
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds)) w.extra.assign(kinds, kinds + count);
    char* names = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_INKNAMES, &names) && names)
        for (uint16_t i = 0; i < w.inks; ++i) {
            w.inkNames.emplace_back(names);
            // The names lie one after another, each ended by a zero byte: after "Cyan" the pointer
            // moves 4 + 1 = 5 bytes to "Magenta".
            names += w.inkNames.back().size() + 1;
        }
    uint32_t size = 0;
    uint8_t* data = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_PHOTOSHOP, &size, &data)) w.photoshop.assign(data, data + size);
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &data)) w.icc.assign(data, data + size);
    // Raw strips are neither decompressed nor byte-swapped, so `pixels` holds the bytes as stored.
    // The buffer has the size of a full strip and `got` tells how much was filled: 600 lines at
    // 263 a strip end in a strip of 74.
    for (uint32_t s = 0; s < TIFFNumberOfStrips(tiff); ++s) {
        Bytes strip(static_cast<size_t>(TIFFStripSize(tiff)));
        const tmsize_t got = TIFFReadRawStrip(tiff, s, strip.data(), static_cast<tmsize_t>(strip.size()));
        if (got > 0) w.pixels.insert(w.pixels.end(), strip.begin(), strip.begin() + got);
    }
    TIFFClose(tiff);
    return w;
}

// Every packed line the stream delivers, without the padding of the buffer.
Bytes StreamBytes(PictureSource& source) {
    auto stream = source.CreateStream();
    // Rounds a line up to whole bytes: 13 samples of 4 bits are 52 bits, and (52 + 7) / 8 gives 7
    // bytes.
    const size_t packed =
        (size_t(stream->GetBitsPerComponent()) * size_t(stream->GetChannelCount()) * size_t(stream->GetWidth()) + 7) / 8;
    Bytes line(static_cast<size_t>(stream->GetBytesPerLine())), out;
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
    return out;
}

// The iterator promises no order, so callers compare the list only when it is empty or has one
// entry, and otherwise look at its size.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Each test gets a scratch folder of its own, which is what lets the tests check the exact folder
// contents for leftovers.
class TiffExportTest : public ::testing::Test {
protected:
    void SetUp() override { kvelimgtest::PushResources(); }

    // Builds a source whose lines are packed to whole bytes, filled from a seed made of width and
    // depth. The seed makes the data the same on each run. A width of 0 gives no bytes at all,
    // which the failure test uses.
    std::shared_ptr<TestSource> Source(PictureColorSpace kind, int32_t width, int32_t height, int32_t color,
                                       int32_t alpha, int32_t bits, std::vector<KvelImg::uni16string> names = {}) {
        const size_t line = (size_t(width) * size_t(color + alpha) * size_t(bits) + 7) / 8;
        auto source = std::make_shared<TestSource>(kind, width, height, color, alpha, bits,
                                                   PatternBytes(line * size_t(height), uint32_t(width * 31 + bits)));
        source->names = std::move(names);
        // A value other than the reader's fallback of 300, so a resolution that got lost on the
        // way would show.
        source->resolution = 150;
        return source;
    }
    // Reports a failed export but still returns the path. The checks that follow then fail too, on
    // an empty Written.
    std::string Export(const std::shared_ptr<PictureSource>& source, const std::string& name) {
        const std::string path = fScratch.File(name);
        EXPECT_TRUE(WritePictureAsTiff(source, KvelSys::FileSpec(path), nullptr)) << name;
        return path;
    }

    ovtest::ScratchDir fScratch;
};

TEST_F(TiffExportTest, ProcessCmykHasNoPhotoshopBlock) {
    auto source = Source(kPictureCmyk, 7, 5, 4, 0, 8, {u"Cyan", u"Magenta", u"Yellow", u"Black"});
    const Written w = ReadBack(Export(source, "cmyk.tif"));
    EXPECT_EQ(w.width, 7u);
    EXPECT_EQ(w.height, 5u);
    EXPECT_EQ(w.photometric, PHOTOMETRIC_SEPARATED);
    EXPECT_EQ(w.inkSet, INKSET_CMYK);
    EXPECT_EQ(w.inks, 4);
    EXPECT_EQ(w.inkNames, (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
    // The four process inks need no description of their own, so the block is left out altogether.
    EXPECT_TRUE(w.photoshop.empty());
    EXPECT_TRUE(w.extra.empty());
    EXPECT_EQ(w.planar, PLANARCONFIG_CONTIG);
    EXPECT_EQ(w.orientation, ORIENTATION_TOPLEFT);
    EXPECT_EQ(w.rowsPerStrip, 9363u);  // (28 + 262143) / 28, past the height
    EXPECT_FLOAT_EQ(w.xResolution, 150.0f);
    // Process ink amounts are stored as they come, with no inversion.
    EXPECT_EQ(w.pixels, *source->pixels);
    // Our reader gives the same stream back.
    TiffPictureSource reread(KvelSys::FileSpec(fScratch.File("cmyk.tif")));
    EXPECT_EQ(StreamBytes(reread), *source->pixels);
    // The target is the one entry left, so no temporary file stays behind after a success.
    EXPECT_EQ(FolderEntries(fScratch.Path()), (std::vector<std::string>{"cmyk.tif"}));
}

TEST_F(TiffExportTest, AKnownSpotIsInvertedAndDescribed) {
    KvelColor::Representation orange;
    orange.SetRgb({1.0f, 0.5f, 0.0f});
    // Registered with capitals, while the channel below is called "export orange": the colour is
    // found despite the difference in case, and the file keeps the channel's own spelling.
    KvelColor::SeparationManager::Instance().GetOrAdd(u"Export Orange", u"Export Orange", -1, KvelColor::Opaque, orange);
    auto source = Source(kPictureCmyk, 6, 3, 5, 0, 8, {u"Cyan", u"Magenta", u"Yellow", u"Black", u"export orange"});
    const std::string path = Export(source, "spot.tif");
    const Written w = ReadBack(path);
    EXPECT_EQ(w.photometric, PHOTOMETRIC_SEPARATED);
    EXPECT_EQ(w.inks, 5);
    EXPECT_EQ(w.samples, 5);
    ASSERT_EQ(w.inkNames.size(), 5u);
    EXPECT_EQ(w.inkNames[4], "export orange");
    ASSERT_EQ(w.pixels.size(), source->pixels->size());
    // Byte 4 of each group of five is the spot and is stored as its complement, so an amount of 10
    // becomes 245. The four process bytes are unchanged.
    for (size_t i = 0; i < w.pixels.size(); ++i)
        EXPECT_EQ(w.pixels[i], i % 5 == 4 ? 255 - (*source->pixels)[i] : (*source->pixels)[i]) << i;
    ChannelInformant informant;
    VisitPhotoshopResources(w.photoshop.data(), w.photoshop.size(), informant);
    // One entry for five inks: the block describes the spot and not the process channels.
    ASSERT_EQ(informant.GetChannelCount(), 1);
    const ChannelInfo spot = informant.GetChannelInfo(0);
    EXPECT_EQ(spot.GetName(), u"export orange");
    EXPECT_EQ(spot.GetType(), ChannelInfo::kColor);
    // psd-tools reads the same names and colours from the block.
    if (ovtest::HaveTool("/usr/bin/python3")) {
        std::string listed;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/list_tiff_channels.py"), path}, listed), 0);
        // Full red is 65535, and half green is 0.5 * 65535 = 32767.5, rounded up to 32768.
        EXPECT_EQ(listed, "export orange 65535 32768 0 100 2\n");  // opaque: 100
    }
    // Our reader turns the spot back.
    TiffPictureSource reread{KvelSys::FileSpec(path)};
    // Writer and reader each complement the spot, so the two cancel out. A change to one side
    // alone would break this line.
    EXPECT_EQ(StreamBytes(reread), *source->pixels);
}

TEST_F(TiffExportTest, RgbWithAlphaAndOtherKinds) {
    auto rgba = Source(kPictureRgb, 5, 4, 3, 1, 8);
    Written w = ReadBack(Export(rgba, "rgba.tif"));
    EXPECT_EQ(w.samples, 4);
    EXPECT_EQ(w.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(w.extra, (std::vector<uint16_t>{EXTRASAMPLE_UNASSALPHA}));
    // Unlike a spot, the alpha channel is stored without inversion.
    EXPECT_EQ(w.pixels, *rgba->pixels);
    ChannelInformant informant;
    VisitPhotoshopResources(w.photoshop.data(), w.photoshop.size(), informant);
    ASSERT_EQ(informant.GetChannelCount(), 1);
    EXPECT_TRUE(informant.IsAlphaChannel(0));
    if (ovtest::HaveTool("/usr/bin/python3")) {
        std::string listed;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/list_tiff_channels.py"), fScratch.File("rgba.tif")}, listed), 0);
        // The source was given no channel names, so the block carries a numbered default.
        EXPECT_EQ(listed, "AlphaChannel#0 0 0 0 0 1\n");
    }

    auto ink = Source(kPictureInks, 4, 2, 1, 0, 8, {u"Reflex Blue"});
    w = ReadBack(Export(ink, "ink.tif"));
    // A picture of one ink is stored as white-is-zero, where a higher sample means more ink, and
    // its name goes into the ink names.
    EXPECT_EQ(w.photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(w.inks, 1);
    EXPECT_EQ(w.inkNames, (std::vector<std::string>{"Reflex Blue"}));

    // 16-bit Lab becomes signed 8-bit a* and b*.
    auto lab = Source(kPictureLab, 3, 2, 3, 0, 16);
    w = ReadBack(Export(lab, "lab.tif"));
    EXPECT_EQ(w.bits, 8);
    EXPECT_EQ(w.photometric, PHOTOMETRIC_CIELAB);
    // 3 by 2 pixels of three one-byte samples, half the size of the 16-bit source.
    ASSERT_EQ(w.pixels.size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        // The stream puts the high byte of each sample first, at i * 2. The low byte is dropped
        // without rounding.
        const uint8_t high = (*lab->pixels)[i * 2];
        // L* keeps its high byte. For a* and b* the middle of the range moves to zero: 128 becomes
        // 0, 255 becomes 127, and 0 wraps to 128, which is -128 as a signed byte.
        EXPECT_EQ(w.pixels[i], i % 3 == 0 ? high : uint8_t(high - 128)) << i;
    }

    // 16-bit RGB keeps its samples, stored in the file's byte order.
    auto deep = Source(kPictureRgb, 3, 2, 3, 0, 16);
    const std::string deepPath = Export(deep, "deep.tif");
    // Compared through the reader, because the raw strips may hold the two bytes of a sample in
    // the other order.
    TiffPictureSource reread{KvelSys::FileSpec(deepPath)};
    EXPECT_EQ(StreamBytes(reread), *deep->pixels);
}

TEST_F(TiffExportTest, TheProfileAndConversionsTravel) {
    auto rgb = Source(kPictureRgb, 3, 3, 3, 0, 8);
    rgb->profile = KvelColor::DefaultProfiles::Instance().GetRgbProfile(KvelColor::kSourceSide);
    ASSERT_TRUE(rgb->profile);
    Written w = ReadBack(Export(rgb, "profiled.tif"));
    EXPECT_EQ(w.icc, rgb->profile->GetData());
    // Without this check two empty profiles would count as equal.
    EXPECT_FALSE(w.icc.empty());
    // An HSB picture with a profile of its own goes through the CMYK default.
    auto hsb = Source(kPictureHsb, 3, 3, 3, 0, 8);
    // The profile is what makes this export possible: FailuresLeaveNoFile shows the same kind of
    // picture refused without one.
    hsb->profile = rgb->profile;
    w = ReadBack(Export(hsb, "converted.tif"));
    EXPECT_EQ(w.photometric, PHOTOMETRIC_SEPARATED);
    EXPECT_EQ(w.samples, 4);
    // 3 by 3 pixels of four inks, where the source had three channels.
    EXPECT_EQ(w.pixels.size(), 36u);
}

// A width of 13 ends inside a byte at each depth: 13, 26 and 52 bits take 2, 4 and 7 bytes. Whole
// bytes are compared, so the unused bits at the end of a line have to survive as well.
TEST_F(TiffExportTest, LinesThatEndInsideAByteAreWhole) {
    for (int32_t bits : {1, 2, 4}) {
        auto gray = Source(kPictureGray, 13, 7, 1, 0, bits);
        const std::string path = Export(gray, "packed" + std::to_string(bits) + ".tif");
        const Written w = ReadBack(path);
        EXPECT_EQ(w.bits, bits);
        EXPECT_EQ(w.photometric, PHOTOMETRIC_MINISBLACK);
        EXPECT_EQ(w.pixels, *gray->pixels) << bits;
        TiffPictureSource reread{KvelSys::FileSpec(path)};
        EXPECT_EQ(StreamBytes(reread), *gray->pixels) << bits;
    }
}

TEST_F(TiffExportTest, RowsPerStripReachAQuarterMebibyte) {
    auto thousand = Source(kPictureGray, 1000, 600, 1, 0, 8);
    Written w = ReadBack(Export(thousand, "thousand.tif"));
    // Lines are added until a strip reaches 262144 bytes: (1000 + 262143) / 1000 = 263. The 600
    // lines therefore need three strips, and the order of the strips is tested too.
    EXPECT_EQ(w.rowsPerStrip, 263u);
    EXPECT_EQ(w.pixels, *thousand->pixels);
    auto wide = Source(kPictureRgb, 100000, 3, 3, 0, 8);
    w = ReadBack(Export(wide, "wide.tif"));
    // A line of 300000 bytes is already past the limit, and (300000 + 262143) / 300000 rounds down
    // to one line a strip.
    EXPECT_EQ(w.rowsPerStrip, 1u);
    EXPECT_EQ(w.pixels, *wide->pixels);
}

TEST_F(TiffExportTest, FailuresLeaveNoFile) {
    // Refused because Source sets no profile to convert from.
    auto hsb = Source(kPictureHsb, 4, 4, 3, 0, 8);
    EXPECT_FALSE(WritePictureAsTiff(hsb, KvelSys::FileSpec(fScratch.File("hsb.tif")), nullptr));
    auto broken = Source(kPictureRgb, 4, 4, 3, 0, 8);
    // The stream ends after two of four lines, so the failure comes when part of the picture has
    // already been read.
    broken->linesDelivered = 2;
    EXPECT_FALSE(WritePictureAsTiff(broken, KvelSys::FileSpec(fScratch.File("broken.tif")), nullptr));
    // Put back so that the exception alone is what makes the next export fail.
    broken->linesDelivered = -1;
    broken->throwOnStream = true;
    EXPECT_FALSE(WritePictureAsTiff(broken, KvelSys::FileSpec(fScratch.File("broken.tif")), nullptr));
    auto empty = Source(kPictureRgb, 0, 4, 3, 0, 8);
    EXPECT_FALSE(WritePictureAsTiff(empty, KvelSys::FileSpec(fScratch.File("empty.tif")), nullptr));
    // Neither a target nor a partly written temporary file may remain after the four failures.
    EXPECT_TRUE(FolderEntries(fScratch.Path()).empty());

    // A failure over an existing file keeps its contents.
    const std::string existing = fScratch.File("existing.tif");
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // export runs.
    std::ofstream(existing) << "old contents";
    broken->throwOnStream = false;
    broken->linesDelivered = 1;
    EXPECT_FALSE(WritePictureAsTiff(broken, KvelSys::FileSpec(existing), nullptr));
    std::stringstream kept;
    kept << std::ifstream(existing).rdbuf();
    EXPECT_EQ(kept.str(), "old contents");
    // A target that cannot be replaced (a folder) is no success.
    const std::string folder = fScratch.File("folder.tif");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_FALSE(WritePictureAsTiff(Source(kPictureGray, 2, 2, 1, 0, 8), KvelSys::FileSpec(folder), nullptr));
    // The two entries are existing.tif and folder.tif, so the failed replacement also cleaned up
    // after itself.
    EXPECT_EQ(FolderEntries(fScratch.Path()).size(), 2u);

    // A read-only folder (which binds everyone but the superuser).
    const std::string locked = fScratch.File("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
    std::ofstream(locked + "/there.tif") << "old";
    ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
    // Asks whether the mode really takes effect: for the superuser access succeeds in spite of
    // 0500, and the export would then be allowed.
    if (access(locked.c_str(), W_OK) != 0) {
        EXPECT_FALSE(WritePictureAsTiff(Source(kPictureGray, 2, 2, 1, 0, 8), KvelSys::FileSpec(locked + "/there.tif"), nullptr));
        std::stringstream old;
        old << std::ifstream(locked + "/there.tif").rdbuf();
        EXPECT_EQ(old.str(), "old");
    }
    // Entries of a folder without write permission cannot be deleted, so the mode is restored
    // before the scratch folder goes away.
    chmod(locked.c_str(), 0700);
    // A parent folder that does not exist is not created but makes the export fail.
    EXPECT_FALSE(WritePictureAsTiff(Source(kPictureGray, 2, 2, 1, 0, 8),
                                    KvelSys::FileSpec(fScratch.File("missing/there.tif")), nullptr));
}

TEST_F(TiffExportTest, ToolsReadTheTagsInOrderAndThePixels) {
    if (!ovtest::HaveTool("tiffinfo") || !ovtest::HaveTool("tiffdump") || !ovtest::HaveTool("/usr/bin/convert"))
        GTEST_SKIP() << "libtiff tools or ImageMagick missing";
    KvelColor::Representation orange;
    orange.SetRgb({1.0f, 0.5f, 0.0f});
    // Registered here as well, since this test may run alone and must not depend on the other spot
    // test.
    KvelColor::SeparationManager::Instance().GetOrAdd(u"Export Orange", u"Export Orange", -1, KvelColor::Opaque, orange);
    // An empty `format` skips the pixel comparison, which the spot case needs because its fifth
    // channel is stored inverted. An empty `tags` skips the comparison of the directory.
    struct Case {
        std::shared_ptr<TestSource> source;
        const char* name;
        const char* format;  // ImageMagick's raw form of the samples
        std::vector<int> tags;
    } cases[] = {
        {Source(kPictureCmyk, 9, 4, 5, 0, 8, {u"Cyan", u"Magenta", u"Yellow", u"Black", u"Export Orange"}), "spot.tif", "",
         {254, 256, 257, 258, 259, 262, 274, 277, 278, 279, 282, 283, 284, 296, 332, 333, 334, 34377}},
        {Source(kPictureRgb, 9, 4, 3, 1, 8), "rgba.tif", "rgba", {254, 256, 257, 258, 259, 262, 273, 274, 277, 278, 279, 282, 283, 284, 296, 338, 34377}},
        {Source(kPictureGray, 9, 4, 1, 0, 8), "gray.tif", "gray", {254, 256, 257, 258, 259, 262, 273, 274, 277, 278, 279, 282, 283, 284, 296, 333, 334}},
        {Source(kPictureCmyk, 9, 4, 4, 0, 8, {u"Cyan", u"Magenta", u"Yellow", u"Black"}), "cmyk.tif", "cmyk", {}},
    };
    for (Case& c : cases) {
        const std::string path = Export(c.source, c.name);
        EXPECT_EQ(ovtest::RunTool({"tiffinfo", path}), 0) << c.name;
        std::string dump;
        ASSERT_EQ(ovtest::RunToolCapture({"tiffdump", path}, dump), 0);
        std::vector<int> tags;
        std::istringstream lines(dump);
        // "Name (number) TYPE (code) count<values>", or "number (0xhex) ..."
        // for tags without a name.
        for (std::string line; std::getline(lines, line);) {
            // For "ImageWidth (256) SHORT (3) 1<9>" the number starts two characters after the
            // found position, and atoi stops at the bracket. A line that begins with a digit has
            // the tag number at its very start.
            const size_t open = line.find(" (");
            if (open == std::string::npos || line.find(") ", open) == std::string::npos ||
                line.compare(0, 9, "Directory") == 0)
                continue;
            tags.push_back(std::isdigit(static_cast<unsigned char>(line[0])) ? std::atoi(line.c_str())
                                                                             : std::atoi(line.c_str() + open + 2));
        }
        if (!c.tags.empty()) {
            // Strip offsets are placed where libtiff puts them.
            std::vector<int> seen;
            for (int t : tags) if (t != 273) seen.push_back(t);
            std::vector<int> wanted;
            for (int t : c.tags) if (t != 273) wanted.push_back(t);
            EXPECT_EQ(seen, wanted) << c.name;
        }
        if (*c.format) {
            const std::string raw = fScratch.File("raw");
            ASSERT_EQ(ovtest::RunTool({"/usr/bin/convert", path, "-depth", "8", std::string(c.format) + ":" + raw}), 0);
            const std::string converted = ovtest::ReadFileBytes(raw);
            const Bytes got(converted.begin(), converted.end());
            // Raw samples have no header, so they can be compared byte by byte with what the
            // source delivered.
            EXPECT_EQ(got, *c.source->pixels) << c.name;
        }
    }
}

}  // namespace
