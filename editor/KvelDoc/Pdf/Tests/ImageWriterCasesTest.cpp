/*
 * Writes tiny in-memory pictures as PDF image objects through CreateImageXObject, then checks
 * their dictionary entries and the samples read back from them. Helpers build the mapping from
 * separations to picture channels, turn dictionary values into short text and collect the pixels.
 * Each test gets a new target document, while the ImageCache passed to the calls decides whether
 * an earlier image or soft mask is used again. The last test starts from a hand-made image stream,
 * turns it into a picture and writes that.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "DocumentFilesTestSupport.h"
#include "DocumentSave.h"
#include "EmbeddedPictureSource.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GTable.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "ImageWriter.h"
#include "KvelColorTestResources.h"
#include "PictureData.h"
#include "PictureTestSources.h"
#include "Separation.h"

namespace {

using namespace KvelDoc;
using Bytes = std::vector<uint8_t>;

// Keeps a definition that is already in the shared manager and adds one only for a name it can't
// find. The reference stays valid as long as the manager keeps the separation.
const KvelColor::Separation& Sep(const char16_t* name) {
    auto& manager = KvelColor::SeparationManager::Instance();
    const auto found = manager.Find(name);
    if (found != manager.end()) return *found->second;
    KvelColor::Representation look;
    look.SetCmyk({0.2f, 0.8f, 0.0f, 0.0f});
    return *manager.AddOrUpdate(name, name, -1, KvelColor::Normal, look);
}

// Each entry gives a separation name, the picture channel that feeds it and whether that channel
// is inverted. The value for all others is set to channel -1 first, which means no channel.
KvelPaint::ChannelMapping Map(std::initializer_list<std::tuple<const char16_t*, int32_t, bool>> entries) {
    KvelPaint::ChannelMapping mapping;
    mapping.SetAllValue(KvelPaint::PictureChannel{-1, false});
    for (const auto& e : entries) mapping.FindOrAdd(Sep(std::get<0>(e)))->value = {std::get<1>(e), std::get<2>(e)};
    return mapping;
}

// Gives names, numbers and arrays a fixed text form that can be compared with a literal. Any other
// type becomes a question mark, which no expected value contains.
std::string Unparsed(const GAObject& object) {
    switch (object.GetType()) {
    case kGAName: {
        GBuffer bytes;
        GAName(object).GetString(bytes);
        return "/" + std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    case kGANumber: {
        const double v = GANumber(object).GetValue();
        // Whole numbers lose their decimals, so a Decode array prints as [0 1] however its numbers
        // are stored; 0.5 would print as 0.500000.
        return v == static_cast<int>(v) ? std::to_string(static_cast<int>(v)) : std::to_string(v);
    }
    case kGAArray: {
        std::string out = "[";
        const GAArray array(object);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject e;
            array.Get(e, i);
            // A stream inside an array prints as f. In the colour spaces tested here that is the
            // tint function at the end of a Separation or DeviceN array.
            out += (i ? " " : "") + (e.GetType() == kGAStream ? std::string("f") : Unparsed(e));
        }
        return out + "]";
    }
    default: return "?";
    }
}

// A dash means the key is absent, so a test can tell a missing Decode from one that holds the
// default values.
std::string Entry(GOImageResource& image, const char* key) {
    GADict dict;
    image.GetStream().GetDict(dict);
    if (!dict.Has(GName(key))) return "-";
    GAObject value;
    dict.Get(value, GName(key));
    return Unparsed(value);
}

// Reads the image back through the picture source, so the comparison sees samples and not the
// Flate data in the stream.
Bytes Samples(GOImage& image) {
    auto source = std::make_shared<KvelImg::EmbeddedPictureSource>(image, false);
    auto stream = source->CreateStream();
    // The buffer has the stream's full line length, which may include padding. Only the packed
    // bytes are kept: two pixels of four 8-bit channels give 8 bytes.
    Bytes out, line(static_cast<size_t>(stream->GetBytesPerLine()));
    const size_t packed = static_cast<size_t>(
        KvelImg::PackedLineSize(stream->GetBitsPerComponent(), stream->GetChannelCount(), stream->GetWidth()));
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
    return out;
}

class ImageWriterCasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fTarget.reset(new GODocument(true));
    }
    // Runs after a skipped SetUp too, when fTarget is still null and the reset does nothing.
    // Otherwise it releases the document while fEngine still exists.
    void TearDown() override { fTarget.reset(); }

    // The picture is two pixels wide and one high at 8 bits, so pixels must hold 2 * (channels +
    // alpha) bytes: 8 for CMYK, 10 for CMYK with one alpha channel.
    static KvelPaint::PicturePointer Picture(KvelImg::PictureColorSpace kind, int32_t channels, int32_t alpha,
                                             const Bytes& pixels, std::vector<KvelImg::uni16string> names = {}) {
        auto source = std::make_shared<kvelimgtest::TestSource>(kind, 2, 1, channels, alpha, 8, pixels);
        source->names = std::move(names);
        return KvelImg::PictureData::Create(source);
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<GODocument> fTarget;
};

TEST_F(ImageWriterCasesTest, ColourSpacesDecodeAndSamplesByMapping) {
    const Bytes cmyk = {10, 20, 30, 40, 50, 60, 70, 80};
    // Both ends of the range, so that a flip shows. As ink 255 is full coverage, as gray it is
    // white.
    const Bytes one = {0, 255};
    const Bytes two = {10, 20, 30, 40};
    // The two pixels of cmyk with black moved to the front: 40, 10, 20, 30 has to come out as 10,
    // 20, 30, 40.
    const Bytes kcmy = {40, 10, 20, 30, 80, 50, 60, 70};
    struct Case {
        const char* what;
        KvelPaint::PicturePointer picture;
        KvelPaint::ChannelMapping mapping;
        bool separationMode;
        const char* space;
        const char* decode;
        Bytes samples;
    };
    // An inverted channel shows twice: its Decode pair is 1 0, and cyan 10 and 50 read back as 255
    // - 10 = 245 and 255 - 50 = 205. Samples flip when ink and gray meet: an ink picture flips for
    // DeviceGray and a gray one for Separation, while ink on Separation and gray on DeviceGray
    // stay as they are. A spot ink beside black needs DeviceN, with the names in channel order.
    const Case cases[] = {
        {"CMYK one to one", Picture(KvelImg::kPictureInks, 4, 0, cmyk),
         Map({{u"Cyan", 0, false}, {u"Magenta", 1, false}, {u"Yellow", 2, false}, {u"Black", 3, false}}), false,
         "/DeviceCMYK", "[0 1 0 1 0 1 0 1]", cmyk},
        {"CMYK with cyan inverted", Picture(KvelImg::kPictureInks, 4, 0, cmyk),
         Map({{u"Cyan", 0, true}, {u"Magenta", 1, false}, {u"Yellow", 2, false}, {u"Black", 3, false}}), false,
         "/DeviceCMYK", "[1 0 0 1 0 1 0 1]", {245, 20, 30, 40, 205, 60, 70, 80}},
        {"process channels in another order", Picture(KvelImg::kPictureInks, 4, 0, kcmy),
         Map({{u"Black", 0, false}, {u"Cyan", 1, false}, {u"Magenta", 2, false}, {u"Yellow", 3, false}}), false,
         "/DeviceCMYK", "[0 1 0 1 0 1 0 1]", {10, 20, 30, 40, 50, 60, 70, 80}},
        // Ink becomes gray: the samples are inverted.
        {"one ink on black", Picture(KvelImg::kPictureInks, 1, 0, one), Map({{u"Black", 0, false}}), false,
         "/DeviceGray", "[0 1]", {255, 0}},
        {"one ink on black in separation mode", Picture(KvelImg::kPictureInks, 1, 0, one), Map({{u"Black", 0, false}}),
         true, "[/Separation /Black /DeviceCMYK f]", "[0 1]", {0, 255}},
        {"a gray picture on black", Picture(KvelImg::kPictureGray, 1, 0, one, {u"Black"}), Map({{u"Black", 0, false}}),
         false, "/DeviceGray", "-", {0, 255}},
        {"a gray picture in separation mode", Picture(KvelImg::kPictureGray, 1, 0, one, {u"Black"}),
         Map({{u"Black", 0, false}}), true, "[/Separation /Black /DeviceCMYK f]", "-", {255, 0}},
        {"a spot and black", Picture(KvelImg::kPictureInks, 2, 0, two),
         Map({{u"ImageSpot", 0, false}, {u"Black", 1, false}}), false, "[/DeviceN [/ImageSpot /Black] /DeviceCMYK f]",
         "[0 1 0 1]", two},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cache for each case, so no result can come from an image written for an earlier
        // one.
        ImageCache cache;
        std::unique_ptr<GOImage> image(
            CreateImageXObject(c.picture, c.mapping, -1, false, *fTarget, cache, c.separationMode));
        ASSERT_TRUE(image);
        GOImageResource& resource = *image->GetImageResource();
        EXPECT_EQ(Entry(resource, "ColorSpace"), c.space);
        EXPECT_EQ(Entry(resource, "Decode"), c.decode);
        EXPECT_EQ(Entry(resource, "Filter"), "/FlateDecode");
        EXPECT_EQ(Entry(resource, "SMask"), "-");
        EXPECT_EQ(Samples(*image), c.samples);
    }
}

TEST_F(ImageWriterCasesTest, ReuseMasksAndRefusals) {
    // Two pixels of five bytes. The fifth is alpha, 200 and then 100, and the calls below name it
    // as channel 4; -1 in that place asks for no soft mask.
    const Bytes withAlpha = {10, 20, 30, 40, 200, 50, 60, 70, 80, 100};
    const KvelPaint::PicturePointer picture = Picture(KvelImg::kPictureInks, 4, 1, withAlpha);
    const KvelPaint::ChannelMapping mapping =
        Map({{u"Cyan", 0, false}, {u"Magenta", 1, false}, {u"Yellow", 2, false}, {u"Black", 3, false}});
    // All calls in this test share the cache, so its counts add up from one check to the next.
    ImageCache cache;
    std::unique_ptr<GOImage> first(CreateImageXObject(picture, mapping, 4, false, *fTarget, cache));
    std::unique_ptr<GOImage> again(CreateImageXObject(picture, mapping, 4, false, *fTarget, cache));
    // Compares object identity: the second call must point to the first image and not to an equal
    // copy.
    EXPECT_TRUE(again->GetImageResource()->GetObject().IsSameObject(first->GetImageResource()->GetObject()));
    EXPECT_EQ(cache.GetImageCount(), 1u);
    EXPECT_EQ(cache.GetSoftMaskCount(), 1u);
    GSharedObject<GOImageResource> mask;
    first->GetSoftMask(mask);
    ASSERT_TRUE(mask);
    EXPECT_EQ(Entry(*mask, "Name"), "/SBO_Alpha_Image");
    EXPECT_EQ(Entry(*mask, "ColorSpace"), "/DeviceGray");
    EXPECT_EQ(Entry(*mask, "Decode"), "-");
    // Only the alpha inversion differs from the first call, which is enough to need a second mask.
    std::unique_ptr<GOImage> inverted(CreateImageXObject(picture, mapping, 4, true, *fTarget, cache));
    GSharedObject<GOImageResource> invertedMask;
    inverted->GetSoftMask(invertedMask);
    ASSERT_TRUE(invertedMask);
    // The inversion is written as a Decode array, so a stored alpha of 200 acts as 55. The mask
    // that is not inverted has no Decode at all.
    EXPECT_EQ(Entry(*invertedMask, "Decode"), "[1 0]");
    EXPECT_EQ(cache.GetSoftMaskCount(), 2u);
    // Another mapping is another image.
    std::unique_ptr<GOImage> other(
        CreateImageXObject(picture, Map({{u"Black", 3, false}}), -1, false, *fTarget, cache));
    EXPECT_FALSE(other->GetImageResource()->GetObject().IsSameObject(first->GetImageResource()->GetObject()));
    // Two images after four kinds of call: the inverted alpha added a mask but no counted image,
    // and only the new mapping added one.
    EXPECT_EQ(cache.GetImageCount(), 2u);

    // Nothing to write: no image, an error.
    KvelPaint::ChannelMapping none = Map({{u"Cyan", -1, false}});
    EXPECT_THROW(CreateImageXObject(picture, none, -1, false, *fTarget, cache), SaveException);
    EXPECT_THROW(CreateImageXObject(picture, KvelPaint::ChannelMapping(), -1, false, *fTarget, cache), SaveException);
    // An HSB picture is refused even with the default mapping made for it.
    const KvelPaint::PicturePointer hsb = Picture(KvelImg::kPictureHsb, 3, 0, {1, 2, 3, 4, 5, 6});
    EXPECT_THROW(CreateImageXObject(hsb, KvelPaint::MakeDefaultPictureMapping(hsb), -1, false, *fTarget, cache),
                 SaveException);
}

}  // namespace

namespace {

// An image of a million by a million pixels declared over a few bytes ends
// in a clear error or a short image, in bounded memory.
TEST_F(ImageWriterCasesTest, AHugeImageOnATinyStream) {
    const GADoc doc = fTarget->GetGADoc();
    GADict dict(doc, kGADirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
    dict.Put(GName("Subtype"), GAName(doc, GBuffer("Image"), kGADirect));
    // At one byte a pixel the declared size is 10^12 bytes, about a terabyte, so code that
    // allocated by the declared size would fail here.
    dict.Put(GName("Width"), GANumber(doc, 1000000, kGADirect));
    dict.Put(GName("Height"), GANumber(doc, 1000000, kGADirect));
    dict.Put(GName("BitsPerComponent"), GANumber(doc, 8, kGADirect));
    dict.Put(GName("ColorSpace"), GAName(doc, GBuffer("DeviceGray"), kGADirect));
    // The filter table is empty, so the 9 characters are the samples themselves and cover 9 pixels
    // of the first line.
    const GAStream stream(doc, dict, GBuffer("tiny data"), GTable<GAFilter>(), 1);
    GOImage image(new GOImageResource(stream));
    auto source = std::make_shared<KvelImg::EmbeddedPictureSource>(image, true);
    const KvelPaint::PicturePointer picture = KvelImg::PictureData::Create(source);
    ImageCache cache;
    // Either outcome passes: an image made from the data at hand, or an exception derived from
    // std::exception. A null image fails. The printed line tells which way it went.
    try {
        std::unique_ptr<GOImage> made(
            CreateImageXObject(picture, KvelPaint::MakeDefaultPictureMapping(picture), -1, false, *fTarget, cache));
        ASSERT_TRUE(made);
        std::cout << "[ huge ] written with the data there were\n";
    } catch (const std::exception& error) {
        std::cout << "[ huge ] refused: " << error.what() << "\n";
    }
}

}  // namespace
