/*
 * Exercises the registry that lets one PDF document reuse pictures, colour space objects and coded
 * objects it has already met. The fixture starts the engine and opens an empty document, whose
 * direct names and numbers serve as sample objects and as entries of small inline images. Each
 * kind of entry is registered and then looked up with equal and with slightly different keys, so
 * both hits and misses are covered. Two tests also work on corpus files: one reads the same image
 * from two pages through a content visitor, the other reverts a whole document and expects an
 * empty registry afterwards.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <functional>
#include <utility>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentFilesTestSupport.h"
#include "DocumentResourceRegistry.h"
#include "EmbeddedPictureSource.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "InlinePictureSource.h"
#include "OvTestSupport.h"
#include "PictureData.h"
#include "Separation.h"

namespace {

using KvelDoc::DocumentResourceRegistry;
using Bytes = std::vector<uint8_t>;

// Marked containers and forms are wanted besides images, so that the visit can reach an image
// nested inside them.
class ImageStrategy : public GOProcessingStrategyDefault {
public:
    bool WantsObject(const GOTypeSet& kinds) const override {
        return kinds.Intersects(GOImage::ClassTypeSet()) || kinds.Intersects(GOTypeSet(GOMarkedContainerContent::kKind)) ||
               kinds.Intersects(GOTypeSet(GOFormContent::kKind));
    }
};

// Hands the first image of a page drawn from the PDF object of that number
// to the function.
class ImageFinder : public GOVDefault {
public:
    ImageFinder(uint32_t number, std::function<void(GOImage&)> take) : fNumber(number), fTake(std::move(take)) {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitImage(GOImage* image) override {
        // The null test comes first: an image without a resource has no object number to compare
        // and is passed over.
        if (!found && image->GetImageResource() != nullptr &&
            image->GetImageResource()->GetObject().GetObjectNumber() == fNumber) {
            found = true;
            fTake(*image);
        }
        fStrategy.Reset();
    }
    // Stays true after the first match, so the function runs at most once per finder and each page
    // needs a new one. The caller also reads it to learn whether the page draws the image at all.
    bool found = false;

private:
    uint32_t fNumber;
    std::function<void(GOImage&)> fTake;
    ImageStrategy fStrategy;
    GODefaultExHandler fHandler;
};

class ResourceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDoc.Open();
    }
    // GoogleTest runs this even when SetUp skipped the test, and then fDoc was never opened; hence
    // the validity test before closing.
    void TearDown() override {
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
    }

    GAObject Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAObject Num(double v) const { return GANumber(fDoc, v, kGADirect); }

    // An 8-bit gray inline image of one row holding `data` unfiltered.
    std::unique_ptr<GOInlineImage> Inline(const Bytes& data) const {
        // The entries describe exactly the bytes that follow: one 8-bit gray component per pixel,
        // W equal to the byte count and H 1, so {1, 2, 3, 4} is an image 4 pixels wide and 1 high.
        // They are all in the dictionary before ReadData takes the bytes from the stream.
        std::unique_ptr<GOInlineImage> image(new GOInlineImage());
        const GADict dict = image->GetDict();
        const std::pair<const char*, GAObject> entries[] = {
            {"CS", Name("G")}, {"BPC", Num(8)}, {"W", Num(static_cast<double>(data.size()))}, {"H", Num(1)}};
        for (const auto& e : entries) {
            // Name and Num make direct objects, while this dictionary gets inline ones. The mode
            // is changed on a copy because the table is const.
            GAObject value(e.second);
            value.ChangeMode(kGAInline, dict.GetDoc());
            dict.Put(GName(e.first), value);
        }
        const GBuffer bytes(data.data(), static_cast<int32_t>(data.size()));
        GMemoryInStream in(bytes);
        image->ReadData(in);
        return image;
    }

    // Each call builds a new source, so when a test sees the same picture pointer twice, it comes
    // from the registry and not from this helper. The source is built on the caller's image, which
    // the tests keep alive beside it.
    static DocumentResourceRegistry::PicturePointer InlinePicture(GOInlineImage& image) {
        return KvelImg::PictureData::Create(std::make_shared<KvelImg::InlinePictureSource>(image));
    }

    // Declared before fDoc and therefore destroyed after it, so the engine object outlives the
    // document handle.
    document_files_test::EngineFiles fEngine;
    GADoc fDoc;
};

// Starts from the value zlib gives for a null buffer, its defined initial CRC. The tests compare
// the result with InlineImageCrc, which ties the registry's key to this checksum.
uint32_t Crc(const Bytes& data) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
}

// Sets the last four bytes of `data` so that its CRC-32 becomes `target`:
// the CRC is affine in those 32 bits, so one solves a 32 × 32 system over
// GF(2).
void ForceCrc(Bytes& data, uint32_t target) {
    // A failed ASSERT leaves only this function, not the calling test, which is why the caller
    // checks the resulting CRC again.
    ASSERT_GE(data.size(), 4u);
    const size_t at = data.size() - 4;
    // Writes the lowest byte first: 0x01020304 is stored as 04 03 02 01. Bit n of the argument is
    // thus the same data bit in every call, which the columns and the final solution both rely on.
    auto setBits = [&](uint32_t bits) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    };
    setBits(0);
    // The CRC with a zero tail is the constant part of the affine map. XORing it out of each
    // one-bit CRC below leaves the pure effect of that bit, so the effects of several bits can be
    // combined by XOR.
    const uint32_t base = Crc(data);
    std::array<uint32_t, 32> columns{};
    for (int bit = 0; bit < 32; ++bit) {
        setBits(1u << bit);
        columns[bit] = Crc(data) ^ base;
    }
    // Rows: one equation per CRC bit; unknowns: the 32 data bits.
    std::array<uint64_t, 32> rows{};
    // The effects of the chosen bits must XOR to this difference. Each row keeps its 32
    // coefficients in bits 0 to 31 and the wanted result in bit 32, so one 64-bit XOR updates both
    // sides of an equation.
    const uint32_t want = target ^ base;
    for (int r = 0; r < 32; ++r) {
        uint64_t row = static_cast<uint64_t>((want >> r) & 1u) << 32;
        for (int c = 0; c < 32; ++c) row |= static_cast<uint64_t>((columns[c] >> r) & 1u) << c;
        rows[r] = row;
    }
    // Gauss-Jordan elimination: after step c, column c is set in row c alone. The search starts at
    // row c because the rows above already serve as pivots of earlier columns. Clearing the rows
    // above as well as below makes back substitution unnecessary.
    for (int c = 0; c < 32; ++c) {
        int pivot = c;
        while (pivot < 32 && !((rows[pivot] >> c) & 1u)) ++pivot;
        // A column without a pivot would mean that the four bytes cannot reach every CRC, and no
        // unique solution could be read off.
        ASSERT_LT(pivot, 32);
        std::swap(rows[c], rows[pivot]);
        for (int r = 0; r < 32; ++r)
            if (r != c && ((rows[r] >> c) & 1u)) rows[r] ^= rows[c];
    }
    // Row c now holds only unknown c, so its bit 32 is the value of data bit c.
    uint32_t solution = 0;
    for (int c = 0; c < 32; ++c) solution |= static_cast<uint32_t>((rows[c] >> 32) & 1u) << c;
    setBits(solution);
}

KvelPaint::ChannelMapping Mapping(const std::vector<std::pair<const KvelColor::Separation*, int32_t>>& entries) {
    KvelPaint::ChannelMapping mapping;
    // Channel -1 stands for "not written" here. Every mapping starts with the same all-value, so
    // two of them differ there only where a test changes it on purpose.
    mapping.SetAllValue(KvelPaint::PictureChannel{-1, false});
    for (const auto& entry : entries) mapping.FindOrAdd(*entry.first)->value.channel = entry.second;
    return mapping;
}

// The manager is shared by all tests and may hand back a separation made earlier under the same
// name, as with "Spot 1", so the ink type is set again. The returned reference relies on the
// manager keeping the separation.
const KvelColor::Separation& Spot(const KvelSys::Core::uni16string& name, int32_t inkType) {
    KvelColor::Representation look;
    look.SetCmyk({0.1f, 0.7f, 0.2f, 0.0f});
    auto made = KvelColor::SeparationManager::Instance().GetOrAdd(name, name, -1, inkType, look);
    made->SetInkType(inkType);
    return *made;
}

// The name must already be known to the manager, because the result of Find is dereferenced
// without a test.
const KvelColor::Separation& Process(const KvelSys::Core::uni16string& name) {
    return *KvelColor::SeparationManager::Instance().Find(name)->second;
}

// Every corpus image XObject that two pages list (qpdf's view of the page
// resources) read from both pages is one picture.
TEST_F(ResourceRegistryTest, AnImageXObjectOfTwoPagesIsOnePicture) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("editor/KvelDoc/Pdf/Tests/list_shared_page_images.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0);
    std::istringstream lines(listing);
    std::string line;
    size_t shared = 0, listed = 0;
    while (std::getline(lines, line)) {
        ++listed;
        std::istringstream words(line);
        std::string file;
        uint32_t number = 0, generation = 0;
        int32_t first = 0, second = 0;
        // One line holds the file, the object and generation numbers and two page numbers. A line
        // that cannot be parsed stops the test, as the following steps would otherwise use zeros.
        ASSERT_TRUE(words >> file >> number >> generation >> first >> second) << line;
        SCOPED_TRACE(line);
        const std::string full = fEngine.Corpus(file);
        auto document = std::make_shared<GODocument>(GPathName(GString(full.c_str(), GUTF8Encoding::Instance())));
        // A new registry for each line, so that the picture count checked below concerns this one
        // image.
        DocumentResourceRegistry registry;
        registry.Bind(document.get());
        DocumentResourceRegistry::PicturePointer pictures[2];
        const int32_t pages[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            // The listing counts pages from 1 and the engine from 0: page 3 is fetched as index 2.
            GSharedObject<GOPage> page = document->GetPage(pages[i] - 1);
            GOContextScope scope(page.Get());
            ImageFinder finder(number, [&](GOImage& image) {
                // On the first page the lookup finds nothing, so a picture is made and registered;
                // on the second it must return that picture. If it does not, the failure is
                // recorded and a second picture is made, so the pointer comparison below fails
                // too.
                pictures[i] = registry.FindImagePicture(image);
                if (pictures[i]) return;
                EXPECT_EQ(i, 0) << "the second page's image was not found";
                pictures[i] =
                    KvelImg::PictureData::Create(std::make_shared<KvelImg::EmbeddedPictureSource>(image, true));
                registry.RegisterImagePicture(image, pictures[i]);
            });
            if (GOContent* content = page->GetContent()) content->Accept(finder);
            // qpdf lists the resources; a page may list an image it never draws.
            if (!finder.found) break;
        }
        // Empty when either page does not draw the image, because the loop breaks at the first
        // such page. Those lines prove nothing and are not counted.
        if (!pictures[1]) continue;
        EXPECT_EQ(pictures[0], pictures[1]);
        EXPECT_EQ(registry.GetPictureCount(), 1u);
        EXPECT_EQ(registry.SharePicture(pictures[1]), pictures[0]);
        ++shared;
    }
    // Without this the test would pass even if every line had been passed over.
    EXPECT_GT(shared, 0u);
    RecordProperty("shared", std::to_string(shared) + " of " + std::to_string(listed));
}

TEST_F(ResourceRegistryTest, InlineImagesShareOnlyEqualData) {
    const Bytes data = {10, 20, 30, 40, 50, 60, 70, 80};
    // The four zeros are only room for ForceCrc to overwrite. The first four bytes already differ
    // from `data`, so the arrays stay unequal whatever tail is computed.
    Bytes other = {11, 21, 31, 41, 0, 0, 0, 0};
    ForceCrc(other, Crc(data));
    ASSERT_NE(other, data);
    ASSERT_EQ(Crc(other), Crc(data));

    auto first = Inline(data), same = Inline(data), collision = Inline(other);
    ASSERT_EQ(DocumentResourceRegistry::InlineImageCrc(*first), Crc(data));
    ASSERT_EQ(DocumentResourceRegistry::InlineImageCrc(*collision), Crc(data));
    DocumentResourceRegistry registry;
    EXPECT_FALSE(registry.FindInlinePicture(*first));
    const auto picture = InlinePicture(*first);
    registry.RegisterInlinePicture(*first, picture);
    EXPECT_EQ(registry.FindInlinePicture(*same), picture);
    // The CRC is equal but the bytes are not, so a lookup that trusted the checksum alone would
    // return the wrong picture here.
    EXPECT_FALSE(registry.FindInlinePicture(*collision));
    const auto second = InlinePicture(*collision);
    registry.RegisterInlinePicture(*collision, second);
    // Both pictures now live under one CRC, and each must still be found by its own bytes; the
    // later registration must not hide the earlier one.
    EXPECT_EQ(registry.FindInlinePicture(*collision), second);
    EXPECT_EQ(registry.FindInlinePicture(*same), picture);
    EXPECT_EQ(registry.GetPictureCount(), 2u);
}

TEST_F(ResourceRegistryTest, OnePictureDataPerPictureSource) {
    auto image = Inline({1, 2, 3, 4});
    auto source = std::make_shared<KvelImg::InlinePictureSource>(*image);
    auto other = std::make_shared<KvelImg::InlinePictureSource>(*image);
    DocumentResourceRegistry registry;
    const auto picture = registry.PictureDataFor(source);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSource(), source);
    EXPECT_EQ(registry.PictureDataFor(source), picture);
    // The key is the source object itself, not its content: `other` wraps the same image and still
    // gets a picture of its own.
    EXPECT_NE(registry.PictureDataFor(other), picture);
    // A picture not read from an image XObject is its own.
    EXPECT_EQ(registry.SharePicture(picture), picture);
}

TEST_F(ResourceRegistryTest, ColourSpacesMatchBySeparationsNotTheirOrder) {
    const KvelColor::Separation& cyan = Process(u"Cyan");
    const KvelColor::Separation& spot = Spot(u"Spot 1", KvelColor::Normal);
    DocumentResourceRegistry registry;
    const GAObject space = GAName(fDoc, GBuffer("DeviceN"), kGADirect);
    registry.RegisterColorSpaceObject(7, Mapping({{&cyan, 0}, {&spot, 1}}), space);
    EXPECT_TRUE(registry.FindColorSpaceObject(7, Mapping({{&spot, 1}, {&cyan, 0}})).IsSameObject(space));

    struct Case {
        const char* what;
        int32_t key;
        KvelPaint::ChannelMapping given;
    };
    KvelPaint::ChannelMapping flagged = Mapping({{&spot, 1}, {&cyan, 0}});
    flagged.Find(spot)->value.flag = true;
    KvelPaint::ChannelMapping sparse = Mapping({{&spot, 1}, {&cyan, 0}});
    sparse.SetSparse(true);
    KvelPaint::ChannelMapping registration = Mapping({{&spot, 1}, {&cyan, 0}});
    registration.SetAllValue(KvelPaint::PictureChannel{0, false});
    // Each case departs from the registered mapping in one respect only, so a wrong hit names the
    // part of the comparison that failed. The flagged, sparse and registration cases also use the
    // reversed order, which was just shown to match by itself.
    const Case misses[] = {
        {"another key", 8, Mapping({{&cyan, 0}, {&spot, 1}})},
        {"other channels", 7, Mapping({{&cyan, 1}, {&spot, 0}})},
        {"one separation fewer", 7, Mapping({{&cyan, 0}})},
        {"a flag of a written channel", 7, flagged},
        {"the sparse flag", 7, sparse},
        {"the registration channel", 7, registration},
    };
    for (const Case& c : misses) EXPECT_FALSE(registry.FindColorSpaceObject(c.key, c.given).IsValid()) << c.what;

    // A flag of a channel that is not written does not count.
    KvelPaint::ChannelMapping unwritten = Mapping({{&cyan, -1}});
    registry.RegisterColorSpaceObject(9, unwritten, space);
    unwritten.Find(cyan)->value.flag = true;
    EXPECT_TRUE(registry.FindColorSpaceObject(9, unwritten).IsValid());
    // An entry without a separation is refused by the colour list.
    KvelPaint::ChannelMapping broken;
    // The entry goes straight into the list because FindOrAdd takes a separation and could not
    // create one without it.
    broken.GetEntries().emplace_back(KvelPaint::PictureChannel{0, false}, nullptr);
    EXPECT_THROW(registry.FindColorSpaceObject(9, broken), std::runtime_error);
    try {
        KvelDoc::MappingsMatch(broken, unwritten);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
    }
}

TEST_F(ResourceRegistryTest, AWhiteInkAloneKeepsItsRegistrationFlagApart) {
    const KvelColor::Separation& white = Spot(u"Registry White", KvelColor::White);
    const KvelColor::Separation& spot = Spot(u"Spot 1", KvelColor::Normal);
    struct Case {
        const KvelColor::Separation* ink;
        bool match;
    };
    // Both rounds use the same single channel and differ only in the ink type, so the different
    // outcome is due to the white ink alone.
    for (const Case& c : {Case{&white, false}, Case{&spot, true}}) {
        KvelPaint::ChannelMapping stored = Mapping({{c.ink, 0}});
        // The registration flag empties a colour list: set it on a copy of
        // the entries.
        KvelPaint::ChannelMapping given = stored;
        const auto entries = given.GetEntries();
        given.SetAll(true);
        given.GetEntries() = entries;
        EXPECT_EQ(KvelDoc::MappingsMatch(stored, given), c.match);
    }
}

TEST_F(ResourceRegistryTest, CodedObjectsMatchValueAndFlagExactly) {
    DocumentResourceRegistry registry;
    const GAObject object = GAName(fDoc, GBuffer("F"), kGADirect);
    registry.RegisterCodedObject(3, 42, 1, object);
    EXPECT_TRUE(registry.FindCodedObject(3, 42, 1).IsSameObject(object));
    // Each miss changes one of the three arguments and keeps the other two, so none of them can be
    // left out of the key.
    EXPECT_FALSE(registry.FindCodedObject(3, 42, 0).IsValid());
    EXPECT_FALSE(registry.FindCodedObject(3, 41, 1).IsValid());
    EXPECT_FALSE(registry.FindCodedObject(4, 42, 1).IsValid());
    // A second registration of the same values keeps the first object.
    registry.RegisterCodedObject(3, 42, 1, GAName(fDoc, GBuffer("G"), kGADirect));
    EXPECT_TRUE(registry.FindCodedObject(3, 42, 1).IsSameObject(object));
}

TEST_F(ResourceRegistryTest, RevertingADocumentReplacesItsCache) {
    auto document = document_files_test::EngineFiles::Open(fEngine.Corpus("160F-2019.pdf"), 0);
    // This pointer is used only up to the revert. The checks after it ask the document again,
    // since the registry may have been replaced.
    DocumentResourceRegistry* registry = document->GetResourceRegistry();
    ASSERT_NE(registry, nullptr);
    registry->RegisterCodedObject(1, 1, 0, GAName(fDoc, GBuffer("X"), kGADirect));
    auto image = Inline({1, 2, 3, 4});
    // Adds a picture beside the coded object, so that the zero count after the revert shows that
    // pictures are dropped too.
    registry->PictureDataFor(std::make_shared<KvelImg::InlinePictureSource>(*image));
    document->RevertToSaved();
    ASSERT_NE(document->GetResourceRegistry(), nullptr);
    EXPECT_FALSE(document->GetResourceRegistry()->FindCodedObject(1, 1, 0).IsValid());
    EXPECT_EQ(document->GetResourceRegistry()->GetPictureCount(), 0u);
    // The registry must be bound to the engine document that the revert left in place, not to the
    // one before it.
    EXPECT_EQ(document->GetResourceRegistry()->GetDocument(), document->GetEngineDocument());
}

}  // namespace
