// Image XObject elements: changes go to private copies of the shared
// resource, the mask colour of stencil images, overprint and rendering
// intent, default Decode values, the box and hit test, and the resolution
// measured on fixtures that place an image with known matrices, against
// `pdfimages -list`.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GABool.h"
#include "GADoc.h"
#include "GAFlateFilter.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOColorTestSupport.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageTestSupport.h"
#include "GOObjectFactory.h"
#include "GOResourceManager.h"
#include "GPathName.h"
#include "GQuad.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "ObjectModelTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Builds small image streams in the fixture's document and wraps them in resources, so that a test
// can compare resource pointers: a changed pointer means that the element moved to a copy, an
// equal one that it still uses the shared resource.
class GOImageElementTest : public gocolortest::ColorTest {
protected:
    GAStream ImageStream(std::initializer_list<std::pair<const char*, GAObject>> entries, int32_t mode = kGADirect) {
        // The stream holds the same four unfiltered bytes whatever the entries say. They fill a 2
        // x 2 image of 8-bit gray; tests with other entries look at the dictionary or at the bytes
        // as they stand.
        const GTable<GAFilter> none;
        return GAStream(fDoc, Dict(entries, mode), GBuffer("\x01\x02\x03\x04", 4), none, 0);
    }
    GOImageResource* Resource(const GAStream& stream) {
        // Goes through the factory's cache as the engine does, with the lambda as the maker of the
        // resource.
        return static_cast<GOImageResource*>(GOObjectFactory::GetInstance()->CreateCachedResource(
            stream, [](const GAObject& o) -> GOResource* { return new GOImageResource(o); }));
    }
    static GADict DictOf(GOImage& image) {
        GADict dict;
        // Asks for the resource at the time of the call, so after a change it reads the dictionary
        // of the copy and not of the stream the image began with.
        image.GetImageResource()->GetStream().GetDict(dict);
        return dict;
    }
};

TEST_F(GOImageElementTest, TwoImagesOverOneResourceStayIndependent) {
    const GAStream stream = ImageStream({{"Width", Num(2)}, {"Height", Num(2)}, {"BitsPerComponent", Num(8)},
                                         {"ColorSpace", Name("DeviceGray")}, {"Decode", Numbers({0, 1})}});
    GOImageResource* shared = Resource(stream);
    // Both elements start on the same resource pointer; only then do the checks below show that
    // the change parted them.
    GOImage first(shared), second(shared);
    GTable<double> inverted;
    inverted.Append(1);
    inverted.Append(0);
    first.SetDecode(inverted);
    EXPECT_NE(first.GetImageResource(), shared);
    EXPECT_EQ(second.GetImageResource(), shared);
    GTable<double> decode;
    EXPECT_TRUE(first.GetDecode(decode));
    EXPECT_EQ(decode[0], 1.0);
    EXPECT_TRUE(second.GetDecode(decode));
    EXPECT_EQ(decode[0], 0.0);
    GADict original;
    // Reads the stream's own dictionary as well, since a change that wrote through to the shared
    // Decode array would show here even if the second element answered from values it had kept.
    stream.GetDict(original);
    GAArray array;
    original.GetArray(array, GName("Decode"));
    GANumber low;
    array.GetNumber(low, 0);
    EXPECT_EQ(low.GetValue(), 0.0);
    // The copy keeps the samples.
    std::unique_ptr<GInStream> samples(first.GetSampleStream(false));
    EXPECT_EQ(goimgtest::ReadAll(*samples), GBuffer("\x01\x02\x03\x04", 4));
}

TEST_F(GOImageElementTest, ASharedAlternatesArrayIsNotLengthenedForTheOtherImage) {
    // The array is indirect so that both image dictionaries refer to one array object. Copying
    // only the dictionary of the first image would leave that array shared, and adding to it would
    // lengthen the second image's list too.
    const GAArray alternates = Arr({Dict({{"Image", ImageStream({{"Width", Num(1)}})}})}, kGAIndirect);
    GOImage first(Resource(ImageStream({{"Alternates", alternates}})));
    GOImage second(Resource(ImageStream({{"Alternates", alternates}})));
    first.AddAlternate(ImageStream({{"Width", Num(3)}}));
    // The addition went to a copy of the array: the shared one keeps its single entry, while the
    // first image now has two.
    EXPECT_EQ(alternates.GetCount(), 1);
    GTable<GAStream> streams;
    first.GetAlternates(streams, false);
    EXPECT_EQ(streams.Count(), 2);
    // The same table is passed again and ends with 1 entry, not 3, so GetAlternates replaces what
    // the table held.
    second.GetAlternates(streams, false);
    EXPECT_EQ(streams.Count(), 1);
}

TEST_F(GOImageElementTest, OverprintFollowsTheFillFlagAndIntentsChangeACopyOnlyWhenTheyDiffer) {
    GOImage image(Resource(ImageStream({{"Intent", Name("Perceptual")}})));
    // Setting the stroke flag alone has no effect on an image; once the fill flag is set, both
    // getters answer true.
    image.SetStrokeOverprint(true);
    EXPECT_FALSE(image.GetStrokeOverprint());
    image.SetFillOverprint(true);
    EXPECT_TRUE(image.GetFillOverprint());
    EXPECT_TRUE(image.GetStrokeOverprint());
    GOImageResource* before = image.GetImageResource();
    // The dictionary already names this intent, so no copy is made. The element's own intent is
    // set all the same, which the call to the base class's getter shows.
    image.SetRenderingIntent(GBuffer("Perceptual"));
    EXPECT_EQ(image.GetImageResource(), before);
    EXPECT_EQ(image.GOElement::GetRenderingIntent(), GBuffer("Perceptual"));
    image.SetRenderingIntent(GBuffer("Saturation"));
    EXPECT_NE(image.GetImageResource(), before);
    EXPECT_EQ(image.GetRenderingIntent(), GBuffer("Saturation"));
    // The earlier resource keeps its intent, so other elements that use it see no change.
    EXPECT_EQ(*before->GetIntent(), GBuffer("Perceptual"));
}

TEST_F(GOImageElementTest, DecodeDefaultsFollowTheColourSpace) {
    struct Case {
        GAObject space;
        int32_t bits;
        std::vector<double> expected;
    };
    // An Indexed space takes its range from the bit depth, 0 to 2^bits - 1: 255 for 8 bits and 3
    // for 2 bits. The other spaces get 0 to 1 for each component whatever the depth, so CMYK has
    // four pairs. The lookup strings hold three bytes per entry, 256 * 3 = 768 and 4 * 3 = 12.
    const std::vector<Case> cases = {
        {Arr({Name("Indexed"), Name("DeviceRGB"), Num(255), Str(std::string(768, 'x'))}), 8, {0, 255}},
        {Arr({Name("Indexed"), Name("DeviceRGB"), Num(3), Str(std::string(12, 'x'))}), 2, {0, 3}},
        {Name("DeviceCMYK"), 8, {0, 1, 0, 1, 0, 1, 0, 1}},
        {Name("DeviceGray"), 16, {0, 1}},
    };
    for (const Case& c : cases) {
        GOImage image(Resource(ImageStream({{"BitsPerComponent", Num(c.bits)}, {"ColorSpace", c.space}})));
        GTable<double> decode;
        // The answer false says that the dictionary has no Decode; the table is filled with the
        // default values even so.
        EXPECT_FALSE(image.GetDecode(decode));
        // Stops here on a wrong count, as the loop below indexes the expected values by the
        // table's length.
        ASSERT_EQ(decode.Count(), static_cast<int32_t>(c.expected.size()));
        for (int32_t i = 0; i < decode.Count(); ++i) EXPECT_EQ(decode[i], c.expected[static_cast<size_t>(i)]);
    }
}

TEST_F(GOImageElementTest, StencilImagesNeedAMaskColourAndOtherImagesAUniformSpace) {
    GOImage stencil(Resource(ImageStream({{"ImageMask", GABool(fDoc, true, kGADirect)}})));
    // With no mask colour there is no space to answer with. A colour without a space is refused
    // with the same exception, so it cannot be used to clear the mask colour.
    EXPECT_EQ(gocolortest::ThrownId([&] { stencil.GetColorSpace(); }), 1116001);
    EXPECT_EQ(gocolortest::ThrownId([&] { stencil.SetMaskColor(GOColorSpec()); }), 1116001);
    GOGraphicsState state;
    // A stencil is painted in the fill colour, so the state's fill colour becomes its mask colour,
    // and GetGraphicsState hands it back as the fill colour.
    state.SetFillColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace()));
    stencil.SetGraphicsState(state);
    EXPECT_EQ(stencil.GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceCMYKSpace());
    GOGraphicsState out;
    stencil.GetGraphicsState(out);
    EXPECT_EQ(out.GetFillColor().GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceCMYKSpace());
    EXPECT_EQ(stencil.GetImageKind(), GOImageInterface::kStencilImage);

    GOImage image(Resource(ImageStream({{"ColorSpace", Name("DeviceGray")}})));
    GSharedObject<GOColorSpaceResource> pattern(new omtest::Concrete<GOColorSpaceResource>(Name("Pattern")));
    GOImageResource* before = image.GetImageResource();
    // A Pattern space is refused before the image moves to a copy, so the failed call leaves the
    // resource pointer as it was.
    EXPECT_EQ(gocolortest::ThrownId([&] { image.SetColorSpace(pattern.Get()); }), 1116002);
    EXPECT_EQ(image.GetImageResource(), before);
    image.SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceRGBSpace());
    EXPECT_NE(image.GetImageResource(), before);
    EXPECT_EQ(image.GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceRGBSpace());
    EXPECT_EQ(before->GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceGraySpace());
    // The element answers to both kinds, so code that looks for images and code that looks for
    // XObjects each find it.
    EXPECT_TRUE(image.GetTypeSet().Intersects(GOTypeSet(GOImageInterface::kKind)));
    EXPECT_TRUE(image.GetTypeSet().Intersects(GOTypeSet(GOXObject::kKind)));
}

TEST_F(GOImageElementTest, TheBoxAndTheHitTestAreTheUnitSquareUnderTheMatrix) {
    GOImage image(Resource(ImageStream({})));
    // The unit square's corners land on (10, 20), (110, 20), (160, 120) and (60, 120), a
    // parallelogram leaning right. The box around them runs from 10 to 160 and from 20 to 120.
    image.SetMatrix(GMatrixBase<double>(100, 0, 50, 100, 10, 20));
    GRectBase<double> box;
    image.GetBoundingBox(box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_EQ(box.right, 160);
    EXPECT_EQ(box.top, 120);
    // Inside the box, outside the parallelogram.
    EXPECT_FALSE(image.HitTest(GQuad(GRectBase<double>(12, 100, 14, 110))));
    // At height 60 the left edge is at 10 + 50 * 0.4 = 30 and the right one at 130, so 80 to 82
    // lies inside. At height 100 the left edge is already at 50, which is why the quad above
    // misses.
    EXPECT_TRUE(image.HitTest(GQuad(GRectBase<double>(80, 60, 82, 62))));
    EXPECT_TRUE(image.IntersectsQuad(GQuad(GRectBase<double>(80, 60, 82, 62))));
}

TEST_F(GOImageElementTest, NewImagesAndNewDataKeepTheirDictionaryInOrder) {
    // The length is given because the first byte is zero and would end a C string. Three by two
    // pixels of 8-bit gray need exactly these 6 bytes.
    const GBuffer bytes("\x00\x40\x80\xff\x10\x20", 6);
    GMemoryInStream data(bytes);
    GTable<GAFilter> flate;
    flate.Append(GAFlateFilter(1, 1, 1, 8));
    GOImage image(fDoc, 3, 2, 8, data, GOObjectFactory::GetInstance()->GetDeviceGraySpace(), flate, true);
    int32_t w = 0, h = 0;
    image.GetSize(w, h);
    // Checks both values at once: width 3 and height 2 make 32, and swapped they would make 23.
    EXPECT_EQ(w * 10 + h, 32);
    EXPECT_EQ(image.GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceGraySpace());
    std::unique_ptr<GInStream> samples(image.GetSampleStream(true));
    EXPECT_EQ(goimgtest::ReadAll(*samples), GBuffer("\x00\x40\x80\xff\x10\x20", 6));
    GADict dict = DictOf(image);
    GAName subtype;
    dict.GetName(subtype, GName("Subtype"));
    EXPECT_TRUE(subtype.Equals("Image"));
    // New data from a stream that hands out one byte at a time.
    goimgtest::TrickleStream trickle(new GMemoryInStream(new GBuffer("\x01\x02\x03\x04", 4)));
    // A read may return fewer bytes than asked for, so SetData has to go on to the end of the
    // stream; stopping after the first read would keep one byte of the four. No colour space is
    // passed, and the check below expects the old one to remain.
    image.SetData(trickle, flate, 2, 2, 1, 8, false, true);
    // A sample stream belongs to the data it was opened on, so a new one is asked for after the
    // change.
    samples.reset(image.GetSampleStream(false));
    EXPECT_EQ(goimgtest::ReadAll(*samples), GBuffer("\x01\x02\x03\x04", 4));
    EXPECT_EQ(image.GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceGraySpace());
}

TEST_F(GOImageElementTest, TheResourceManagerPlacesImagesAsImageElements) {
    const GAStream image = ImageStream({{"Type", Name("XObject")}, {"Subtype", Name("Image")}, {"Width", Num(2)}},
                                       kGADirect);
    const GAStream form = ImageStream({{"Type", Name("XObject")}, {"Subtype", Name("Form")}}, kGADirect);
    GOResourceManager manager(Dict({{"XObject", Dict({{"Im0", image}, {"Fm0", form}})}}));
    std::unique_ptr<GOXObject> placed(manager.CreateXObjectElement(GBuffer("Im0")));
    GOImage* element = dynamic_cast<GOImage*>(placed.get());
    // Must hold before going on, as the element is used through this pointer.
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetResource(), element->GetImageResource());
    int32_t w = 0, h = 0;
    // Width is there, but a size needs both entries, so the call throws instead of giving half an
    // answer.
    EXPECT_EQ(gocolortest::ThrownId([&] { element->GetSize(w, h); }), 1116000);  // no Height
    std::unique_ptr<GOXObject> other(manager.CreateXObjectElement(GBuffer("Fm0")));
    EXPECT_EQ(dynamic_cast<GOImage*>(other.get()), nullptr);
    // A changed copy is what the XObject part holds too.
    element->SetInterpolate(true);
    EXPECT_EQ(element->GetResource(), element->GetImageResource());
}

// A PDF with one image placed three times by known matrices, and what
// `pdfimages -list` says of their resolution.
const char* const kGOImgElemFixture = R"PY(
import sys, zlib, pikepdf
pdf = pikepdf.new()
img = pikepdf.Stream(pdf, zlib.compress(bytes(range(256)) * 75))
img.Type = pikepdf.Name.XObject; img.Subtype = pikepdf.Name.Image
img.Width = 160; img.Height = 120; img.BitsPerComponent = 8
img.ColorSpace = pikepdf.Name.DeviceGray; img.Filter = pikepdf.Name.FlateDecode
content = b''
for m in sys.argv[2:]:
    content += b'q ' + m.encode() + b' cm /Im0 Do Q\n'
page = pdf.add_blank_page(page_size=(600, 800))
page.Resources = pikepdf.Dictionary(XObject=pikepdf.Dictionary(Im0=img))
page.Contents = pdf.make_stream(content)
pdf.save(sys.argv[1])
)PY";

TEST_F(GOImageElementTest, ResolutionAgreesWithPdfimages) {
    if (!ovtest::HaveTool("/usr/bin/python3") || !ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "no python3 or pdfimages";
    ovtest::ScratchDir dir;
    const std::string script = dir.File("fixture.py");
    const std::string pdf = dir.File("placed.pdf");
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before python starts.
    std::ofstream(script) << kGOImgElemFixture;
    // Resolution is pixels * 72 / edge length in points. The first matrix gives 160 by 120 and the
    // second 160 * 72 / 320 = 36 by 72. The third is a quarter turn with edges of 200 and 150, so
    // 57.6 both ways. The fourth mirrors both axes, where the sign must not matter, and gives 120
    // by 180. The last is turned by 30 degrees with edges of 100 and 60, so 115.2 by 144.
    const std::vector<std::vector<double>> matrices = {
        {72, 0, 0, 72, 10, 10}, {320, 0, 0, 120, 100, 100}, {0, 200, -150, 0, 300, 300}, {-96, 0, 0, -48, 400, 600},
        {86.6025, 50, -30, 51.9615, 200, 400}};
    // Sheared placements are left out: there the height across the x edge
    // (what the engine measures) and the length of the y edge differ.
    std::vector<std::string> args = {"/usr/bin/python3", script, pdf};
    // Each matrix is passed as one argument of six numbers, which the script puts in front of the
    // cm operator. The stream prints six significant digits, enough for the values above.
    for (const auto& m : matrices) {
        std::ostringstream text;
        for (double v : m) text << v << ' ';
        args.push_back(text.str());
    }
    if (ovtest::RunTool(args) != 0) GTEST_SKIP() << "pikepdf could not write the fixture";
    std::string list;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", pdf}, list), 0);
    std::istringstream lines(list);
    std::string line;
    // Drops the two heading lines, so that the next line read is the first placement.
    std::getline(lines, line);
    std::getline(lines, line);
    // Only the size matches the fixture's image; the resolution comes from it and from the matrix
    // set in the loop, not from the samples.
    GOImage image(Resource(ImageStream({{"Width", Num(160)}, {"Height", Num(120)}})));
    for (const auto& m : matrices) {
        // The list has a row for each placement in drawing order, which is the order of the
        // matrices, so the two are walked side by side.
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream f(line);
        std::string skip;
        double xppi = 0, yppi = 0;
        // Twelve columns, from the page number to the object's generation, stand before the two
        // resolutions.
        for (int i = 0; i < 12; ++i) f >> skip;
        f >> xppi >> yppi;
        image.SetMatrix(GMatrixBase<double>(m[0], m[1], m[2], m[3], m[4], m[5]));
        double h = 0, v = 0;
        image.GetResolution(h, v, false);
        // The listing rounds to whole numbers, 57.6 to 58 for instance, so the values cannot be
        // compared exactly.
        EXPECT_NEAR(h, xppi, 1.0) << line;
        EXPECT_NEAR(v, yppi, 1.0) << line;
    }
}

}  // namespace

// The visitor is told to put CMYK in place of RGB. The same walk is made with the image selected
// and not selected: only the first may move the element to a new resource, and neither may touch
// the original stream.
TEST_F(GOImageElementTest, AWalkGivesASelectedImageItsReplacementsAndLeavesTheOthers) {
    GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        const GAStream stream = ImageStream({{"Width", Num(2)}, {"Height", Num(2)}, {"BitsPerComponent", Num(8)},
                                             {"ColorSpace", Name("DeviceRGB")}});
        GSharedObject<GOImageResource> shared(Resource(stream));
        GOImage image(shared.Get());
        image.PushSelection(selected);
        omtest::SpaceReplacingVisitor visitor;
        visitor.replaceRGB = cmyk;
        image.Accept(visitor);
        EXPECT_TRUE(visitor.handler.ids.empty());
        GADict original;
        stream.GetDict(original);
        GAName family;
        original.GetName(family, GName("ColorSpace"));
        EXPECT_TRUE(family.Equals("DeviceRGB"));
        // True only if the walk replaced something, so it has to match the selection. The table of
        // replacements is still filled afterwards, as the lookup below shows.
        EXPECT_EQ(visitor.strategy.TakeReplaced(), selected);
        EXPECT_FALSE(visitor.strategy.HasReplacements());
        if (!selected) {
            EXPECT_EQ(image.GetImageResource(), shared.Get());
            continue;
        }
        // A copy of the image that names the new space, with the samples.
        ASSERT_NE(image.GetImageResource(), shared.Get());
        EXPECT_EQ(image.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
        GAObject pair;
        // The table is keyed by the original stream and gives the object of the copy the element
        // now uses.
        ASSERT_TRUE(visitor.strategy.GetReplacements().Get(stream, pair));
        EXPECT_TRUE(pair.IsSameObject(image.GetImageResource()->GetObject()));
        std::unique_ptr<GInStream> samples(image.GetSampleStream(false));
        // The bytes are carried over as they are: replacing the space changes the name in the
        // dictionary and converts no samples.
        EXPECT_EQ(goimgtest::ReadAll(*samples), GBuffer("\x01\x02\x03\x04", 4));
    }
}
