/*
 * Checks how PdfColorDescription sums up a PDF colour space as a picture kind, channel count,
 * channel names, colour table and ICC profile. Most tests build a colour space object in the
 * fixture's document, let the object factory make a resource of it and describe that resource. Two
 * others take their images from PDF files: one damaged file made by a script, and a corpus whose
 * images are compared with the listing of pdfimages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GInStream.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOContainer.h"
#include "GOObjectFactory.h"
#include "ICCProfile.h"
#include "OvTestSupport.h"
#include "PdfColorDescription.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;
using Names = std::vector<uni16string>;

// The factory is installed after the object layer is up and taken away before that layer is
// terminated. Space and IccSpace go through the installed instance, so they work only between
// SetUp and TearDown.
class PdfColorDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        GOObjectFactory::SetInstance(new GOObjectFactory());
        fDoc.Open();
    }
    void TearDown() override {
        GOObjectFactory::SetInstance(nullptr);
        if (fDoc.IsValid())
            fDoc.Close();
        // The member outlives TearDown, so its handle is dropped here, while the object layer is
        // still running.
        fDoc = GADoc();
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAString Str(const Bytes& bytes) const {
        return GAString(fDoc, GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), kGADirect);
    }
    // The array is an indirect object although the names, numbers and strings put in it are
    // direct. Nested calls give an array within an array, as DeviceN needs.
    GAArray Arr(std::initializer_list<GAObject> items) const {
        GAArray array(fDoc, kGAIndirect);
        for (const GAObject& item : items)
            array.Append(item);
        return array;
    }
    GOColorSpaceResource* Space(const GAObject& object) {
        return GOObjectFactory::GetInstance()->CreateColorSpace(object, true);
    }
    // n is the component count declared for the profile and has to match it, such as 4 for a CMYK
    // profile. An unreadable file gives no bytes and is reported by name, but the function still
    // goes on to the factory, so callers check the result for null.
    GOColorSpaceResource* IccSpace(const std::string& file, int32_t n) {
        std::ifstream in(std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles/" + file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(bytes.empty()) << file;
        GMemoryInStream stream(new GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
        return GOObjectFactory::GetInstance()->CreateICCBasedSpace(fDoc, stream, n, GTable<GORange>());
    }

    GADoc fDoc;
};

// The device spaces have neither a palette nor a profile, so both pointers must be null. A null
// space is valid input and gives no kind, no channels and no names.
TEST_F(PdfColorDescriptionTest, DeviceSpacesAndAbsentSpaces) {
    struct Case {
        const char* name;
        PictureColorSpace kind;
        int32_t channels;
    };
    for (const Case& c : {Case{"DeviceRGB", kPictureRgb, 3}, Case{"DeviceCMYK", kPictureCmyk, 4},
                          Case{"DeviceGray", kPictureGray, 1}}) {
        PdfColorDescription description(Space(Name(c.name)), nullptr);
        EXPECT_EQ(description.GetColorSpace(), c.kind) << c.name;
        EXPECT_EQ(description.GetColorChannelCount(), c.channels) << c.name;
        EXPECT_EQ(description.GetChannelNames(), DefaultChannelNames(c.kind, c.channels)) << c.name;
        EXPECT_FALSE(description.GetColorTable());
        EXPECT_FALSE(description.GetIccProfile());
    }
    PdfColorDescription none(nullptr, nullptr);
    EXPECT_EQ(none.GetColorSpace(), kPictureNone);
    EXPECT_EQ(none.GetColorChannelCount(), 0);
    EXPECT_TRUE(none.GetChannelNames().empty());
}

// The description looks through two layers: the palette comes from the Indexed space, while kind,
// names and profile come from its ICCBased base. A pixel is one index in the file, yet four
// channels are reported.
TEST_F(PdfColorDescriptionTest, IndexedOverIccBasedOverCmyk) {
    GOColorSpaceResource* icc = IccSpace("ISOcoated.icc", 4);
    ASSERT_NE(icc, nullptr);
    // Two entries of four components: the highest index is 1, so (1 + 1) * 4 = 8 bytes. The lookup
    // is complete, which is why the expanded table must equal it byte for byte.
    const Bytes lookup = {0, 0, 0, 0, 255, 128, 64, 32};
    GOColorSpaceResource* indexed =
        GOObjectFactory::GetInstance()->CreateIndexedSpace(fDoc, icc, 1, GBuffer(lookup.data(), 8));
    PdfColorDescription description(indexed, nullptr);
    EXPECT_EQ(description.GetColorSpace(), kPictureCmyk);
    EXPECT_EQ(description.GetColorChannelCount(), 4);
    EXPECT_EQ(description.GetChannelNames(), (Names{u"Cyan", u"Magenta", u"Yellow", u"Black"}));
    ASSERT_TRUE(description.GetColorTable());
    EXPECT_EQ(description.GetColorTable()->GetComponents(), 4);
    EXPECT_EQ(description.GetColorTable()->GetExpanded(), lookup);
    ASSERT_TRUE(description.GetIccProfile());
    EXPECT_EQ(description.GetIccProfile()->GetColorSpace(), KvelColor::Cmyk);
}

TEST_F(PdfColorDescriptionTest, DeviceNNamesItsColorants) {
    // The second element lists the colorants and the third is the alternate space. The two
    // channels have to come from the names, not from the four components of the alternate.
    GOColorSpaceResource* deviceN = Space(Arr({Name("DeviceN"), Arr({Name("Orange"), Name("Green")}),
                                               Name("DeviceCMYK"), Name("DeviceCMYK")}));
    ASSERT_NE(deviceN, nullptr);
    PdfColorDescription description(deviceN, nullptr);
    EXPECT_EQ(description.GetColorSpace(), kPictureInks);
    EXPECT_EQ(description.GetColorChannelCount(), 2);
    EXPECT_EQ(description.GetChannelNames(), (Names{u"Orange", u"Green"}));
}

// The resources' default RGB space takes part only when a DeviceRGB space is described, and a
// calibrated default still counts as RGB with the usual channel names.
TEST_F(PdfColorDescriptionTest, DeviceRgbWithACalRgbDefault) {
    GOContainer resources;
    resources.SetDefaultRGB(GOObjectFactory::GetInstance()->CreateDefaultCalRGBSpace(fDoc));
    // Makes sure a calibrated default is really in place; without one the checks below would pass
    // on the plain device space.
    ASSERT_EQ(resources.GetDefaultRGB()->GetColorSpaceType(), GOColorSpaceResource::kCalRGB);
    PdfColorDescription description(Space(Name("DeviceRGB")), &resources);
    EXPECT_EQ(description.GetColorSpace(), kPictureRgb);
    EXPECT_EQ(description.GetChannelNames(), (Names{u"Red", u"Green", u"Blue"}));
    // No default for gray: the device space stands.
    PdfColorDescription gray(Space(Name("DeviceGray")), &resources);
    EXPECT_EQ(gray.GetColorSpace(), kPictureGray);
}

TEST_F(PdfColorDescriptionTest, AShortLookupIsPaddedWithZerosAndHivalIsClamped) {
    // Hival 255 over 10 bytes of RGB: 256 entries, the 10 bytes then zeros.
    const Bytes ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    GOColorSpaceResource* indexed = Space(Arr({Name("Indexed"), Name("DeviceRGB"), GANumber(fDoc, 255, kGADirect), Str(ten)}));
    ASSERT_NE(indexed, nullptr);
    PdfColorDescription description(indexed, nullptr);
    ASSERT_TRUE(description.GetColorTable());
    const ColorTable& table = *description.GetColorTable();
    EXPECT_EQ(table.GetEntries(), 256);
    // 256 entries of 3 bytes make 768. The first ten come from the string, so entry 3 is half
    // real: byte 9 holds 10, and bytes 10 and 11 are padding.
    Bytes expected(768, 0);
    std::copy(ten.begin(), ten.end(), expected.begin());
    EXPECT_EQ(table.GetExpanded(), expected);
    // Indices past the palette of a damaged picture.
    Bytes out(6);
    const Bytes indices = {3, 255};
    // Two 8-bit indices give two RGB pixels, hence the 6 bytes of out. Index 3 reads bytes 9 to 11
    // as 10, 0, 0, and index 255 reads the last three bytes, all padding.
    table.Expand(out.data(), indices.data(), 8, 2, 0);
    EXPECT_EQ(out, (Bytes{10, 0, 0, 0, 0, 0}));

    // The highest index is held to 0 through 255: 300 becomes 255 and gives 256 entries, -4
    // becomes 0 and gives a single one. The base is gray, so an entry has one channel.
    for (double hival : {300.0, -4.0}) {
        GOColorSpaceResource* clamped =
            Space(Arr({Name("Indexed"), Name("DeviceGray"), GANumber(fDoc, hival, kGADirect), Str(ten)}));
        ASSERT_NE(clamped, nullptr);
        PdfColorDescription clampedDescription(clamped, nullptr);
        ASSERT_TRUE(clampedDescription.GetColorTable());
        EXPECT_EQ(clampedDescription.GetColorTable()->GetEntries(), hival > 0 ? 256 : 1) << hival;
        EXPECT_EQ(clampedDescription.GetColorChannelCount(), 1);
    }
}

TEST_F(PdfColorDescriptionTest, AHostileIndexedImageOfAFileDescribesAndExpandsInsideItsData) {
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("hostile.pdf");
    std::string number;
    // The script writes the file and prints the object number of its image, which is how the image
    // is found below.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/make_hostile_indexed.py"),
                                      file},
                                     number),
              0);
    GADoc doc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
    GAObject image;
    doc.GetObject(image, std::stoi(number));
    GADict dict;
    GAStream(image).GetDict(dict);
    GAObject space;
    dict.Get(space, GName("ColorSpace"));
    PdfColorDescription description(Space(space), nullptr);
    EXPECT_EQ(description.GetColorSpace(), kPictureRgb);
    EXPECT_EQ(description.GetColorChannelCount(), 3);
    // The table has to cover all 256 values of an 8-bit index, so that no sample can point past
    // its end.
    ASSERT_TRUE(description.GetColorTable());
    EXPECT_EQ(description.GetColorTable()->GetEntries(), 256);

    std::unique_ptr<GInStream> in(GAStream(image).GetInStream(true));
    GBuffer indices;
    ASSERT_EQ(in->Read(indices, 4), 4);
    // The filler differs from the expected bytes, so a pixel that Expand skipped would show as
    // 0x77 and not pass for a padded zero.
    Bytes out(12, 0x77);
    description.GetColorTable()->Expand(out.data(), indices.Data(), 8, 4, 0);
    // Four indices give 12 bytes: the first pixel is a full palette entry, the second has one real
    // byte before the padding, and the last two are padding throughout.
    EXPECT_EQ(out, (Bytes{1, 2, 3, 10, 0, 0, 0, 0, 0, 0, 0, 0}));
    doc.Close();
}

// Every image of the corpus against pdfimages -list: its colour word and
// component count give the kind and channel count the description must
// have. An ICCBased image's kind is the one its component count gives; an
// Indexed image is described by its base (the helper names it).
TEST_F(PdfColorDescriptionTest, CorpusImagesAgreeWithPdfimages) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    if (!ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "pdfimages is missing";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("editor/KvelImg/Tests/list_corpus_image_colors.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0)
        << listing;
    // What the listing says a description must report. A channel count of -1 marks a colour word
    // that is not in the map, so that image counts as a disagreement.
    struct Expected {
        PictureColorSpace kind;
        int32_t channels;
    };
    // For "icc" the component count alone picks the kind: 1, 3 and 4 are gray, RGB and CMYK.
    // Separation and DeviceN words both map to inks and keep their count. A "-" means no colour
    // space, so its count is forced to 0 whatever the listing gives.
    const auto expect = [](const std::string& color, int32_t comp) {
        static const std::map<std::string, PictureColorSpace> kinds = {
            {"gray", kPictureGray}, {"rgb", kPictureRgb}, {"cmyk", kPictureCmyk}, {"lab", kPictureLab},
            {"sep", kPictureInks},  {"devn", kPictureInks}, {"-", kPictureNone}};
        if (color == "icc")
            return Expected{comp == 1 ? kPictureGray : comp == 3 ? kPictureRgb : comp == 4 ? kPictureCmyk : kPictureNone,
                            comp};
        const auto found = kinds.find(color);
        if (found == kinds.end())
            return Expected{kPictureNone, -1};
        return Expected{found->second, found->second == kPictureNone ? 0 : comp};
    };

    int images = 0, agreed = 0, inlineImages = 0;
    std::string openFile;
    GADoc doc;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string file, page, type, color, objectWord, baseColor;
        int32_t comp = 0, baseComp = 0;
        // A line that lacks one of these fields ends the test, since the fields after it could not
        // be trusted to line up.
        ASSERT_TRUE(words >> file >> page >> type >> color >> comp >> objectWord) << line;
        ++images;
        // An inline image has no object to find it by: it is excluded
        // (counted) rather than found again by parsing content streams.
        if (objectWord == "[inline]") {
            ++inlineImages;
            continue;
        }
        const int32_t object = std::stoi(objectWord);
        // Lines for indexed images carry two more fields, the colour word and component count of
        // the base. They replace the outer pair because the description reports the base too.
        if (color == "index") {
            ASSERT_TRUE(words >> baseColor >> baseComp) << line;
            color = baseColor;
            comp = baseComp;
        }
        // A document stays open while lines name the same file and is replaced when the name
        // changes. Lines sorted by file therefore open it once; another order would still work,
        // only slower.
        if (file != openFile) {
            if (doc.IsValid())
                doc.Close();
            const std::string path = ovtest::CorpusDir() + "/" + file;
            doc = GADoc(GPathName(GString(path.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            openFile = file;
        }
        GAObject image;
        doc.GetObject(image, object);
        GADict dict;
        GAStream(image).GetDict(dict);
        // pdfimages lists a soft or stencil mask under its image's number.
        if (type == "smask" || type == "mask") {
            GAObject mask;
            dict.Get(mask, GName(type == "smask" ? "SMask" : "Mask"));
            // In PDF "Mask" may also be an array of colour key ranges, which has no dictionary, so
            // the entry must be a stream before it is used as one.
            ASSERT_EQ(mask.GetType(), kGAStream) << line;
            GAStream(mask).GetDict(dict);
        }
        GAObject space;
        // Stays null for an image without a colour space, such as a stencil mask. The description
        // then gives no kind and 0 channels, which is what a "-" in the listing expects.
        GOColorSpaceResource* resource = nullptr;
        dict.Get(space, GName("ColorSpace"));
        if (space.GetType() != kGANull)
            resource = Space(space);
        const PdfColorDescription description(resource, nullptr);
        const Expected wanted = expect(color, comp);
        EXPECT_EQ(description.GetColorSpace(), wanted.kind) << line;
        EXPECT_EQ(description.GetColorChannelCount(), wanted.channels) << line;
        // Searches the whole line because color may have been overwritten with the base's word by
        // now. The spaces on both sides keep longer words that contain "index" from matching.
        EXPECT_EQ(description.GetColorTable() != nullptr, line.find(" index ") != std::string::npos) << line;
        // Counts kind and channel count only; a wrong colour table fails the check above but does
        // not lower this number.
        if (description.GetColorSpace() == wanted.kind && description.GetColorChannelCount() == wanted.channels)
            ++agreed;
    }
    // The loop closes a document only when the next file begins, so the last one is still open
    // here.
    if (doc.IsValid())
        doc.Close();
    std::printf("images %d, agreeing %d, inline (excluded) %d\n", images, agreed, inlineImages);
    // A lower bound on the corpus: with an empty listing the loop would not run and the comparison
    // below would hold as 0 equals 0.
    EXPECT_GE(images, 500);
    EXPECT_EQ(agreed + inlineImages, images);
}

}  // namespace
