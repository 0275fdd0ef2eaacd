// Colours, pictures and the drawing context: colour packing, the pixel
// array's checks, flattening, transforms and their restoring, middle
// truncation; PNG resources decoded as ImageMagick reads them, cached by
// key, and hostile files refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIDrawing.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIResourceManager.h"
#include "OvTestSupport.h"
#include "PushedResources.h"
#include "Uni16Conversions.h"

namespace drawing_test {

using KvelUI::KvelUIDrawingImage;
using KvelUI::KvelUIRGBColor;
using KvelUI::KvelUITransform;

// The red component sits in the low byte and blue in the third one: (0.5, 1, 0) packs to 0x00ff7f,
// with 0x7f from red and 0xff from green.
TEST(KvelUIDrawingTest, ColoursPackAsPlatformColours) {
    EXPECT_EQ(0u, KvelUIRGBColor().ToPlatform());
    EXPECT_EQ(0xffffffu, KvelUIRGBColor::White().ToPlatform());
    // × 255 truncated: 0.5 → 127.
    EXPECT_EQ(0x00ff7fu, KvelUIRGBColor(0.5f, 1, 0).ToPlatform());
    const KvelUIRGBColor back = KvelUIRGBColor::FromPlatform(0x3366cc);
    EXPECT_FLOAT_EQ(0xcc / 255.0f, back.red);
    EXPECT_FLOAT_EQ(0x66 / 255.0f, back.green);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, back.blue);
    // Unpacking divides by 255 and packing truncates, so this holds only while the float product
    // does not drop below the whole number it came from.
    EXPECT_EQ(0x3366ccu, back.ToPlatform());
    // Comparison works on the float components, not on the packed value: 0.0001 × 255 truncates to
    // 0, so both colours pack alike and still differ.
    EXPECT_NE(KvelUIRGBColor(0, 0, 0.0001f), KvelUIRGBColor::Black());
}

TEST(KvelUIDrawingTest, PixelsAreCheckedAgainstTheSize) {
    KvelUIDrawingImage image;
    EXPECT_EQ(KvelUIDrawingImage::kNone, image.GetFormat());
    EXPECT_FALSE(image.IsValid());
    // Two rows of three pixels at three bytes each: 18 bytes, with no padding between rows, hence
    // the 9 row bytes below.
    const std::vector<uint8_t> rgb(2 * 3 * 3, 7);
    EXPECT_TRUE(image.SetPixels(rgb.data(), rgb.size(), KvelUIDrawingImage::kRGB, 3, 2));
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(9u, image.GetRowBytes());
    // Row 1 starts at byte 9, so index 8 is byte 17, the last one of the array. Asking for the row
    // after it gives null rather than a pointer past the end.
    EXPECT_EQ(7, image.Row(1)[8]);
    EXPECT_EQ(nullptr, image.Row(2));
    // A short source, a long one, and a size whose byte count passes 32
    // bits (65536 × 65536 × 4 = 2^34, 0 in 32 bits): refused.
    EXPECT_FALSE(image.SetPixels(rgb.data(), rgb.size() - 1, KvelUIDrawingImage::kRGB, 3, 2));
    // A refused call does not keep the earlier picture: the image was valid before it and is empty
    // after it.
    EXPECT_FALSE(image.IsValid());
    // 2 × 2 × 3 needs 12 bytes and 18 are offered; the length has to match exactly, not merely
    // suffice.
    EXPECT_FALSE(image.SetPixels(rgb.data(), rgb.size(), KvelUIDrawingImage::kRGB, 2, 2));
    // The length passed is 0, just what a count wrapped to 32 bits would ask for, so only a wider
    // calculation can tell the two apart.
    EXPECT_FALSE(image.SetPixels(rgb.data(), 0, KvelUIDrawingImage::kARGB, 65536, 65536));
    EXPECT_FALSE(image.SetPixels(rgb.data(), rgb.size(), KvelUIDrawingImage::kARGB, 0x80000000u, 2));
    EXPECT_EQ(0u, image.GetByteCount());
    // Format 3 never reaches the platform; a null source empties.
    EXPECT_FALSE(image.SetPixels(rgb.data(), 0, KvelUIDrawingImage::kNone, 3, 2));
    // Filled again first, so that the null source has pixels to drop. That call reports success
    // although the image is not valid afterwards.
    EXPECT_TRUE(image.SetPixels(rgb.data(), rgb.size(), KvelUIDrawingImage::kRGB, 3, 2));
    EXPECT_TRUE(image.SetPixels(nullptr, 0, KvelUIDrawingImage::kRGB, 0, 0));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(0u, image.GetByteCount());
    KvelUIDrawingImage zero(KvelUIDrawingImage::kFourBytes, 4, 4);
    // 4 × 4 pixels of four bytes. The constructor hands out zeroed pixels, checked here at the
    // last byte, number 63.
    EXPECT_EQ(64u, zero.GetByteCount());
    EXPECT_EQ(0, zero.Row(3)[15]);
    EXPECT_FALSE(KvelUIDrawingImage::EmptyImage()->IsValid());
}

TEST(KvelUIDrawingTest, FlattenOnColour) {
    // Alpha 0, 255 and 128 over the colour (200, 100, 0).
    const std::vector<uint8_t> argb = {0, 10, 20, 30, 255, 10, 20, 30, 128, 10, 20, 30};
    KvelUIDrawingImage image;
    ASSERT_TRUE(image.SetPixels(argb.data(), argb.size(), KvelUIDrawingImage::kARGB, 3, 1));
    // The added 0.001 is about a quarter of a step in 255, enough to keep truncation from turning
    // 200 into 199 and too little to reach 201.
    const KvelUIRGBColor color(200 / 255.0f + 0.001f, 100 / 255.0f + 0.001f, 0);
    std::unique_ptr<KvelUIDrawingImage> flat(KvelUIDrawingImage::FlattenOnColor(image, color));
    ASSERT_TRUE(flat);
    // Each channel is colour − alpha × (colour − source) / 255 in integers, truncated toward zero.
    // At alpha 128 that gives 200 − 95 = 105, 100 − 40 = 60 and 0 + 15 = 15. Alpha 0 leaves the
    // colour, alpha 255 the source, and the result's own alpha is 255 throughout.
    const std::vector<uint8_t> expected = {255, 200, 100, 0, 255, 10, 20, 30, 255,
                                           uint8_t(200 - 128 * 190 / 255), uint8_t(100 - 128 * 80 / 255),
                                           uint8_t(0 - 128 * -30 / 255)};
    EXPECT_EQ(expected, std::vector<uint8_t>(flat->Pixels(), flat->Pixels() + flat->GetByteCount()));
    EXPECT_TRUE(flat->IsValid());
    KvelUIDrawingImage rgb(KvelUIDrawingImage::kRGB, 1, 1);
    // A picture without an alpha channel is not flattened: the answer is null, so callers must
    // check before using the result.
    EXPECT_EQ(nullptr, KvelUIDrawingImage::FlattenOnColor(rgb, color));
}

// An imp that records the paint modes and answers a transform of its own
// on restore.
class Recording : public KvelUI::KvelUIDrawingOnImageImp {
public:
    using KvelUIDrawingOnImageImp::KvelUIDrawingOnImageImp;
    void PaintPath(int32_t mode) override { modes.push_back(mode); }
    void DrawImage(const KvelUIDrawingImage&, const KvelUI::KvelUIDrawingRect* rect) override {
        ++images;
        // Overwritten by each call, so it tells only whether the latest picture came with a target
        // rectangle.
        scaled = rect != nullptr;
    }
    std::vector<int32_t> modes;
    int images = 0;
    bool scaled = false;
};

class RecordingFactory : public KvelUI::KvelUIDrawingImpFactory {
public:
    KvelUI::KvelUIDrawingOnImageImp* CreateOnImageImp(KvelUI::KvelUIDrawingBase* drawing,
                                                      KvelUIDrawingImage* image) override {
        last = new Recording(drawing, image);
        return last;
    }
    // The newest imp only, not owned here: a test has to pick it up after making the drawing it
    // wants to watch and before making another.
    Recording* last = nullptr;
};

TEST(KvelUIDrawingTest, TransformsPathsAndPictures) {
    auto* factory = new RecordingFactory;
    KvelUI::KvelUIDrawingImpFactory::Install(factory);
    {
        KvelUIDrawingImage image(KvelUIDrawingImage::kARGB, 10, 40);
        KvelUI::KvelUIDrawingOnImage upwards(&image, false);
        // The second argument chooses the direction of y. With false the start transform is y' =
        // −y − height, so 0 lands on −40 here; with true it is the identity.
        EXPECT_EQ((KvelUITransform{1, 0, 0, -1, 0, -40}), upwards.GetCurrentTransform());
        KvelUI::KvelUIDrawingOnImage drawing(&image, true);
        // Two drawings exist by now; the last imp made belongs to the second one, which the rest
        // of this block uses.
        Recording* imp = factory->last;
        EXPECT_EQ(KvelUITransform(), drawing.GetCurrentTransform());
        drawing.SaveState();
        // Scale 2, then translate (5, 7): the translation applies first.
        drawing.ConcatTransform({2, 0, 0, 2, 0, 0});
        // Traced with (1, 1): moved to (6, 8), then doubled to (12, 16). The combined matrix gives
        // the same, its offsets being 2 × 5 and 2 × 7.
        drawing.ConcatTransform({1, 0, 0, 1, 5, 7});
        EXPECT_EQ((KvelUITransform{2, 0, 0, 2, 10, 14}), drawing.GetCurrentTransform());
        EXPECT_EQ(drawing.GetCurrentTransform(), imp->GetTransform());
        drawing.RestoreState();
        EXPECT_EQ(KvelUITransform(), drawing.GetCurrentTransform());
        EXPECT_EQ(imp->GetTransform(), drawing.GetCurrentTransform());

        // The modes are bits: stroke 1 and even-odd fill 4 combine to 5. FillPath(true) passes 4
        // for even-odd, FillPath(false) passes 2 for the other fill rule.
        drawing.PaintPath(KvelUI::kPathStroke | KvelUI::kPathFillEvenOdd);
        drawing.FillPath(false);
        drawing.FillPath(true);
        EXPECT_EQ((std::vector<int32_t>{5, 2, 4}), imp->modes);

        drawing.DrawImage(*KvelUIDrawingImage::EmptyImage());
        EXPECT_EQ(0, imp->images);
        drawing.DrawImage(image, KvelUI::KvelUIRect{0, 0, 5, 5});
        EXPECT_EQ(0, imp->images);  // allocated, never handed to the platform
        // Having pixels is not enough to be drawn. Until this call succeeds the drawing drops the
        // picture before it reaches the imp, which is why the count stayed at 0.
        ASSERT_TRUE(image.UpdatePlatformImage());
        drawing.DrawImage(image, KvelUI::KvelUIRect{0, 0, 5, 5});
        EXPECT_EQ(1, imp->images);
        EXPECT_TRUE(imp->scaled);
    }
    {
        // The base transform maps pane coordinates (y upwards in 100): a
        // move in those coordinates after the current transform.
        KvelUIDrawingImage image(KvelUIDrawingImage::kARGB, 10, 100);
        KvelUI::KvelUIDrawingOnImage drawing(&image, false);
        drawing.ConcatTransform({3, 0, 0, 3, 0, 0});
        // The base, y' = −y − 100, is its own inverse: −103 goes back to 3, and after the move 9
        // goes to −109.
        drawing.ConcatBaseTransform({1, 0, 0, 1, 4, 6});
        const KvelUI::KvelUIDrawingPoint p = drawing.GetCurrentTransform().Apply({1, 1});
        // current: (3, 3) → device (3, -103); base⁻¹ → (3, 3); moved by
        // (4, 6) → (7, 9); base → (7, -109).
        EXPECT_DOUBLE_EQ(7, p.x);
        EXPECT_DOUBLE_EQ(-109, p.y);
    }
    // Runs after both blocks have destroyed their drawings, and keeps the recording factory from
    // serving later tests in the same process.
    KvelUI::KvelUIDrawingImpFactory::Install(nullptr);
}

TEST(KvelUIDrawingTest, MiddleTruncation) {
    using KvelSys::Core::uni16string;
    // Ten units per character, so every width below can be checked by counting characters.
    auto measure = [](const uni16string& text) { return double(text.size()) * 10; };
    // Ignores the width it is given and keeps the last three characters; a text shorter than three
    // would make substr throw.
    auto compact = [](const uni16string& text, double) { return uni16string(u"C:\\...\\") + text.substr(text.size() - 3); };
    // Box 20 wide: up to 26.9 drawn unchanged; a text of 1.35 × the box
    // (27) is shortened.
    EXPECT_TRUE(KvelUI::TruncateMiddle(u"ab", 20, measure, compact) == u"ab");
    EXPECT_TRUE(KvelUI::TruncateMiddle(u"abcdefghij", 100, measure, compact) == u"abcdefghij");
    // 13 characters in a box of 60 (room 81): "abcdef" + "ghijklm" split in
    // the middle; "abc...jklm" = 100 > 81, "ab...klm" = 80 fits.
    EXPECT_TRUE(KvelUI::TruncateMiddle(u"abcdefghijklm", 60, measure, compact) == u"ab...klm");
    // The backslash sends the text to compact instead of the middle cut. Its answer is returned as
    // it comes: ten characters, 100 wide, in a box of 20.
    EXPECT_TRUE(KvelUI::TruncateMiddle(u"a\\bcdefghijk", 20, measure, compact) == u"C:\\...\\ijk");
    // When not even one character per side fits, the dots alone are returned, although they are
    // wider than the box.
    EXPECT_TRUE(KvelUI::TruncateMiddle(u"abcd", 1, measure, compact) == u"...");
}

// ---- PNG resources ----

class ResourcesTest : public ::testing::Test {
protected:
    // Runs once for all tests of the suite, which share the files. A failing ASSERT leaves only
    // this function, with resources still null; deleting null in the teardown is harmless.
    static void SetUpTestSuite() {
        dir = new ovtest::ScratchDir;
        ASSERT_EQ(0, ::mkdir(dir->File("en.lproj").c_str(), 0755));
        // Kinds of PNG: RGB, RGBA, palette with transparency, gray, 16-bit.
        const std::vector<std::vector<std::string>> makes = {
            {"-size", "7x5", "gradient:red-blue", "PNG24:" + Png("App_Close")},
            {"-size", "6x4", "gradient:#ff000080-#00ff00ff", "PNG32:" + Png("KvelUI_Alpha")},
            {"-size", "5x5", "xc:none", "-fill", "#3366cc", "-draw", "rectangle 1,1 3,3", "PNG8:" + Png("App_Palette")},
            {"-size", "4x3", "gradient:white-black", "-colorspace", "Gray", "PNG8:" + Png("App_Gray")},
            {"-size", "3x3", "gradient:#102030-#f0e0d0", "-depth", "16", "PNG48:" + Png("App_Deep")},
        };
        for (auto args : makes) {
            args.insert(args.begin(), "convert");
            ASSERT_EQ(0, ovtest::RunTool(args));
        }
        // The signature is correct and the rest is not a chunk, so the file is found by name but
        // fails only when it is decoded.
        std::ofstream(Png("App_Broken")) << "\x89PNG\r\n\x1a\nnot a picture";
        resources = new kvelsystest::PushedResources(dir->Path());
    }
    static void TearDownTestSuite() {
        // Reverse order of creation, since the resources were built on the directory's path.
        delete resources;
        delete dir;
    }
    static std::string Png(const std::string& key) { return dir->File("en.lproj/" + key + ".png"); }
    static std::vector<uint8_t> Oracle(const std::string& key) {
        std::string rgba;
        EXPECT_EQ(0, ovtest::RunToolCapture({"convert", Png(key), "-depth", "8", "rgba:-"}, rgba));
        std::vector<uint8_t> argb(rgba.size());
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            // The tool writes red, green, blue, alpha, while the image keeps alpha first: 10 20 30
            // 80 becomes 80 10 20 30.
            argb[i] = uint8_t(rgba[i + 3]);
            for (int k = 0; k < 3; ++k) argb[i + 1 + k] = uint8_t(rgba[i + k]);
        }
        return argb;
    }
    static ovtest::ScratchDir* dir;
    static kvelsystest::PushedResources* resources;
};
ovtest::ScratchDir* ResourcesTest::dir = nullptr;
kvelsystest::PushedResources* ResourcesTest::resources = nullptr;

TEST_F(ResourcesTest, DecodedAsImageMagickReadsThem) {
    // The second value is the prefix of the file name. Empty and null both lead to the App_ files.
    const std::vector<std::pair<std::string, const char*>> pictures = {
        {"Close", ""}, {"Alpha", "KvelUI"}, {"Palette", nullptr}, {"Gray", nullptr}, {"Deep", nullptr}};
    KvelUI::KvelUIResourceManager& manager = KvelUI::KvelUIResourceManager::Instance();
    for (const auto& picture : pictures) {
        const std::string key = KvelUI::ResourceName(picture.first, picture.second);
        ASSERT_TRUE(manager.HasImage(picture.first, picture.second)) << key;
        KvelUIDrawingImage* image = manager.GetImage(picture.first, picture.second);
        ASSERT_TRUE(image) << key;
        EXPECT_EQ(KvelUIDrawingImage::kARGB, image->GetFormat());
        EXPECT_EQ(uint64_t(image->GetWidth()) * image->GetHeight() * 4, image->GetByteCount());
        EXPECT_TRUE(image->IsValid());
        // Whatever the source's depth or palette, the result has four bytes per pixel, so a single
        // byte comparison covers every kind.
        EXPECT_EQ(Oracle(key), std::vector<uint8_t>(image->Pixels(), image->Pixels() + image->GetByteCount())) << key;
    }
}

TEST_F(ResourcesTest, OneObjectPerKeyAndRefusals) {
    KvelUI::KvelUIResourceManager& manager = KvelUI::KvelUIResourceManager::Instance();
    KvelUIDrawingImage* first = manager.GetImage("Close", "");
    ASSERT_TRUE(first);
    // Taken as a starting value because the manager is shared and an earlier test may already have
    // fetched this picture. Reading the count does not raise it.
    const int32_t uses = manager.GetUseCount("Close");
    EXPECT_EQ(first, manager.GetImage("Close"));
    EXPECT_EQ(uses + 1, manager.GetUseCount("Close", ""));
    EXPECT_FALSE(manager.HasImage("Close", "Other"));
    EXPECT_EQ(nullptr, manager.GetImage("Missing"));
    // HasImage answers without decoding, so true here does not promise that GetImage will return a
    // picture.
    EXPECT_TRUE(manager.HasImage("Broken"));
    EXPECT_EQ(nullptr, manager.GetImage("Broken"));
    auto* added = new KvelUIDrawingImage(KvelUIDrawingImage::kARGB, 2, 2);
    manager.AddImage(added, "Made", "Tests");
    EXPECT_TRUE(manager.HasImage("Made", "Tests"));
    // The very object that was added comes back, not a copy, so it must not be deleted here.
    EXPECT_EQ(added, manager.GetImage("Made", "Tests"));
    manager.AddImage(nullptr, "Nothing");
    EXPECT_FALSE(manager.HasImage("Nothing"));
}

TEST_F(ResourcesTest, HostilePngsEndInNoPicture) {
    // A header claiming 5000 × 5000 (over the budget) and a truncated file.
    ovtest::ScratchDir scratch;
    std::string header = ovtest::ReadFileBytes(Png("App_Close"));
    // The IHDR chunk: its width and height, then its CRC again.
    const uint32_t side = 5000;
    // Width and height are big-endian at bytes 16 and 20, after the 8-byte signature and the
    // chunk's length and type. 5000 is written as 00 00 13 88.
    for (int k = 0; k < 4; ++k) header[16 + k] = header[20 + k] = char(side >> (24 - 8 * k));
    // Covers the 4 type bytes and 13 data bytes. Without a matching sum the file could be refused
    // for its checksum and the size limit would go untested.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(header.data() + 12), 17);
    for (int k = 0; k < 4; ++k) header[29 + k] = char(crc >> (24 - 8 * k));
    const std::string big = scratch.File("big.png");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before it is decoded.
    std::ofstream(big, std::ios::binary) << header;
    KvelSys::Core::uni16string path;
    KvelSys::Core::Utf8ToUni16String(big, path);
    EXPECT_EQ(nullptr, KvelUI::KvelUIResourceManager::DecodePng(KvelSys::FileSpec(path)));
    const std::string whole = ovtest::ReadFileBytes(Png("App_Close"));
    const std::string cut = scratch.File("cut.png");
    // Half the bytes leave out at least the closing chunk. Decoding has to end in null, not in a
    // partly filled picture.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    KvelSys::Core::Utf8ToUni16String(cut, path);
    EXPECT_EQ(nullptr, KvelUI::KvelUIResourceManager::DecodePng(KvelSys::FileSpec(path)));
}

}  // namespace drawing_test
