// The image selections and checks over a page that pikepdf made with one
// image of each case, and over corpus files against pdfimages -list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOContentParser.h"
#include "GComparator.h"
#include "GConcreteValueImp.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOPage.h"
#include "GOVCheckBitsPerChannel.h"
#include "GOVCheckImageAlternates.h"
#include "GOVCheckImageCompression.h"
#include "GOVCheckImageFilters.h"
#include "GOVCheckImageInterpolate.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVImageFacts.h"
#include "GOVRegistry.h"
#include "GOVSelectImageAlternates.h"
#include "GOVSelectImageByFilterType.h"
#include "GOVSelectImageType.h"
#include "GOVisitorTestSupport.h"
#include "GOLexerTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// Images in the order they are drawn:
//  0 RGB 16-bit, Flate            1 gray with a 16-bit soft mask
//  2 alternate, default to print  3 alternate, not the default
//  4 unknown filter name          5 empty Filter array
//  6 RGB, AHx then Flate, interpolated
//  7 gray JPEG behind Crypt, 100 x 100 in 100 bytes (ratio 100)
//  8 stencil mask                 9 1-bit gray
// 10 Indexed 8-bit               11 Indexed 1-bit
// 12 gray with an interpolated soft mask
// 13 RGB JPEG without stored bytes
// 14 inline gray, /F /AHx, /I true
// 15 inline RGB, /F /RL
// 16 gray declaring 10^12 16-bit pixels in 10 JBIG2 bytes
const char* const kGOVImageChecksMakeFixture = R"PY(
import sys, pikepdf
pdf = pikepdf.new()
N = pikepdf.Name
def image(cs, data, w=2, h=2, bpc=8, **extra):
    s = pikepdf.Stream(pdf, data)
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = w; s.Height = h; s.BitsPerComponent = bpc
    if cs is not None: s.ColorSpace = cs
    for k, v in extra.items(): s[N("/" + k)] = v
    return pdf.make_indirect(s)
import zlib
gray16 = image(N.DeviceGray, b"\x00" * 8, bpc=16)
smooth = image(N.DeviceGray, b"\x00" * 4, Interpolate=True)
alt = image(N.DeviceRGB, b"\x10" * 12)
palette = pikepdf.Array([N.Indexed, N.DeviceRGB, 1, pikepdf.String(b"\x00\x00\x00\xff\xff\xff")])
images = [
  image(N.DeviceRGB, zlib.compress(b"\x10" * 24), bpc=16, Filter=N.FlateDecode),
  image(N.DeviceGray, b"\x10" * 4, SMask=gray16),
  image(N.DeviceRGB, b"\x10" * 12, Alternates=pikepdf.Array([pikepdf.Dictionary(Image=alt, DefaultForPrinting=True)])),
  image(N.DeviceRGB, b"\x10" * 12, Alternates=pikepdf.Array([pikepdf.Dictionary(Image=alt)])),
  image(N.DeviceGray, b"\x10" * 4, Filter=N("/FooDecode")),
  image(N.DeviceGray, b"\x10" * 4, Filter=pikepdf.Array([])),
  image(N.DeviceRGB, zlib.compress(b"\x10" * 12).hex().encode() + b">", Filter=pikepdf.Array([N.ASCIIHexDecode, N.FlateDecode]), Interpolate=True),
  image(N.DeviceGray, b"\xff" * 100, w=100, h=100, Filter=pikepdf.Array([N("/Crypt"), N.DCTDecode]),
        DecodeParms=pikepdf.Array([pikepdf.Dictionary(), pikepdf.Dictionary()])),
  image(None, b"\x00\x00", bpc=1, ImageMask=True),
  image(N.DeviceGray, b"\x00\x00", bpc=1),
  image(palette, b"\x00\x01\x00\x01"),
  image(palette, b"\x40\x40", bpc=1),
  image(N.DeviceGray, b"\x10" * 4, SMask=smooth),
  image(N.DeviceRGB, b"", Filter=N.DCTDecode),
]
giant = image(N.DeviceGray, b"\x00" * 10, w=1000000, h=1000000, bpc=16, Filter=N.JBIG2Decode)
xobjects = pikepdf.Dictionary({"/Im%d" % i: im for i, im in enumerate(images)})
xobjects["/Giant"] = giant
content = b"".join(b"q 10 0 0 10 0 0 cm /Im%d Do Q\n" % i for i in range(len(images)))
content += b"q 10 0 0 10 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 /F /AHx /I true ID 10101010> EI Q\n"
content += b"q 10 0 0 10 0 0 cm BI /W 2 /H 2 /CS /RGB /BPC 8 /F /RL ID \x0b" + b"\x10" * 12 + b"\x80 EI Q\n"
content += b"q 10 0 0 10 0 0 cm /Giant Do Q\n"
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200], Resources=pikepdf.Dictionary(XObject=xobjects),
                          Contents=pdf.make_stream(content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1], compress_streams=False, stream_decode_level=pikepdf.StreamDecodeLevel.none)
)PY";

// Collects the images of a content in drawing order.
class GOVImageCollector : public GOVDefault {
public:
    GOVImageCollector() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitElement(GOElement* object) override {
        // Both image XObjects and inline images are reached through this interface. The pointers
        // are borrowed from the content that was walked, which has to outlive the collector's
        // list.
        if (auto* image = dynamic_cast<GOImageInterface*>(object)) images.push_back(image);
    }
    std::vector<GOImageInterface*> images;

private:
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

// The indices of the images a selection or check answers true for.
template <class Test>
std::vector<int> GOVImageHits(const std::vector<GOImageInterface*>& images, Test test) {
    std::vector<int> out;
    // The position in the list is the drawing order, so the numbers returned are those of the
    // fixture's table of images.
    for (size_t i = 0; i < images.size(); ++i)
        if (test(images[i])) out.push_back(static_cast<int>(i));
    return out;
}

// One line of pdfimages -list: an image with the mask lines that follow it.
struct GOVImageListed {
    // Counted from 1 as pdfimages does, while the engine's page index starts at 0.
    int page = 0;
    std::string type, color, enc;
    int comp = 0;
    std::vector<int> bits;  // the image's, then its masks'
    bool interpolated = false;
    uint32_t object = 0;  // 0 for an inline image
    std::string ratio;    // "12%", "1.0%" or "-"
};

std::vector<GOVImageListed> GOVImageList(const std::string& file) {
    std::string text;
    std::vector<GOVImageListed> out;
    // A failed run gives an empty list, so the caller finds no row to compare with and its final
    // count falls short.
    if (ovtest::RunToolCapture({"pdfimages", "-list", file}, text) != 0) return out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        GOVImageListed row;
        std::string num, width, height, bpc, interp, object;
        // The heading and the dashed line below it do not start with a number, so reading the page
        // fails and they are skipped.
        if (!(in >> row.page >> num >> row.type >> width >> height >> row.color >> row.comp >> bpc >> row.enc >>
              interp >> object))
            continue;
        // An inline image has the single word "[inline]" where others have an object number and a
        // generation. The generation is read for the others alone; otherwise the columns after it
        // would be off by one.
        const bool inlined = object == "[inline]";
        std::string generation, xppi, yppi, size;
        if (!inlined) in >> generation;
        in >> xppi >> yppi >> size >> row.ratio;
        row.object = inlined ? 0 : static_cast<uint32_t>(std::stoul(object));
        const bool mask = row.type == "mask" || row.type == "smask";
        // A mask belongs to the image listed before it, so one without such an image has no owner
        // and is dropped.
        if (mask && out.empty()) continue;
        // Mask lines add to the row already stored, while an image fills its own new row. An 8-bit
        // image with a 16-bit soft mask ends with the bits 8 and 16, the image's own always first.
        GOVImageListed& owner = mask ? out.back() : row;
        owner.bits.push_back(std::stoi(bpc));
        owner.interpolated = owner.interpolated || interp == "yes";
        // The row is copied into the list, so this has to come after its depth and interpolation
        // were filled in.
        if (!mask) out.push_back(row);
    }
    return out;
}

}  // namespace

class GOVImageChecksTest : public DocumentTest {
protected:
    // An assertion that fails in here leaves this helper but not the test that called it, which is
    // why the callers ask HasFatalFailure before they use the images.
    void LoadFixture() {
        const std::string fixture = fScratch.File("images.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVImageChecksMakeFixture, fixture}), 0);
        fDocument.reset(new GODocument(GPathName(fixture.c_str())));
        fPage = fDocument->GetPage(0);
        ASSERT_NE(fPage.Get(), nullptr);
        GOContentParser parser;
        // The page's content is parsed into the fixture's own content object, so the same parsed
        // images can be visited several times by different visitors.
        parser.Parse(golexertest::PageContents(fPage->GetDict()), fPage->GetResourceManager(), fContent);
        GOVImageCollector collector;
        fContent.Accept(collector);
        // The pointers lead into fContent and stay usable as long as the fixture keeps that
        // content.
        fImages = collector.images;
        // Fourteen images from the list, two inline ones and the giant, so the indices used by the
        // tests run from 0 to 16.
        ASSERT_EQ(fImages.size(), 17u);
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fDocument;
    GSharedObject<GOPage> fPage;
    govtest::GOVTestPageContent fContent;
    std::vector<GOImageInterface*> fImages;
};

TEST_F(GOVImageChecksTest, EveryImageIsJudgedFromItsDictionary) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    LoadFixture();
    if (HasFatalFailure()) return;
    const std::vector<GOImageInterface*>& im = fImages;
    struct Row {
        const char* what;
        std::vector<int> hits;
        std::vector<int> expected;
    };
    // Takes the selection as a temporary, which lives until the whole expression ends; by then the
    // indices have been collected and nothing refers to it any more.
    auto selected = [&](GOVImageSelect&& select) {
        return GOVImageHits(im, [&](GOImageInterface* i) { return select.Selects(i); });
    };
    // The checks are asked for their verdict alone, so neither a selection nor a log is needed
    // here.
    auto judged = [&](GOVImageCheck&& check) {
        return GOVImageHits(im, [&](GOImageInterface* i) { return check.Judges(i); });
    };
    // An image can be of several types: the stencil 8 is in types 1 and 4, and the 1-bit Indexed
    // image 11 in types 1 and 5. Soft masks count for their image, so image 1 has 16 bits and
    // image 12 is interpolated. With the same strict value, selection and check differ on image 6,
    // which has two filters. Image 13 has no stored bytes and passes no ratio limit. Image 16
    // decodes to 2 * 10^12 bytes, more than 32 bits can hold, for a ratio of 2 * 10^11.
    const std::vector<Row> rows = {
        {"type 1", selected(GOVSelectImageType(1)), {8, 9, 11}},
        {"type 2", selected(GOVSelectImageType(2)), {1, 4, 5, 7, 12, 14, 16}},
        {"type 3", selected(GOVSelectImageType(3)), {0, 2, 3, 6, 10, 13, 15}},
        {"type 4", selected(GOVSelectImageType(4)), {8}},
        {"type 5", selected(GOVSelectImageType(5)), {10, 11}},
        {"type 6", selected(GOVSelectImageType(6)), {}},
        {"select 0x8", selected(GOVSelectImageByFilterType(0x8)), {7, 13}},
        {"select 0", selected(GOVSelectImageByFilterType(0)), {1, 2, 3, 5, 8, 9, 10, 11, 12}},
        {"select strict", selected(GOVSelectImageByFilterType(0x80000287)), {4, 6, 14, 16}},
        {"select alternates", selected(GOVSelectImageAlternates(0)), {2, 3}},
        {"select default alternates", selected(GOVSelectImageAlternates(1)), {2}},
        {"filters 0", judged(GOVCheckImageFilters(0)), {1, 2, 3, 5, 8, 9, 10, 11, 12}},
        {"filters strict", judged(GOVCheckImageFilters(0x80000287)), {4, 14, 16}},
        {"filters 0x10", judged(GOVCheckImageFilters(0x10)), {0, 6}},
        {"filters 0x240", judged(GOVCheckImageFilters(0x240)), {4, 15}},
        {"filters strict only", judged(GOVCheckImageFilters(0x80000000)), {}},
        {"bits 16", judged(GOVCheckBitsPerChannel(16)), {0, 1, 16}},
        {"bits 1", judged(GOVCheckBitsPerChannel(1)), {8, 9, 11}},
        {"interpolate", judged(GOVCheckImageInterpolate(0)), {6, 12, 14}},
        {"alternates", judged(GOVCheckImageAlternates(0)), {2, 3}},
        {"default alternates", judged(GOVCheckImageAlternates(1)), {2}},
        {"JPEG above 50", judged(GOVCheckImageCompression(3, 2, 50)), {7}},
        {"JPEG above 200", judged(GOVCheckImageCompression(3, 2, 200)), {}},
        {"JBIG2 above 1000", judged(GOVCheckImageCompression(7, 2, 1000)), {16}},
    };
    // Expectations rather than assertions, so one run reports all rows that differ, each by its
    // label.
    for (const Row& row : rows) EXPECT_EQ(row.hits, row.expected) << row.what;

    std::vector<int32_t> bits;
    GOVImageFacts::FilterBits(im[7], bits);
    EXPECT_EQ(bits, std::vector<int32_t>({GOVImageFacts::kDCT})) << "Crypt is no compression";
    // The vector still holds the result for image 7. The two entries expected next show that a
    // call replaces the old content, and that the filters keep the order of the Filter array.
    GOVImageFacts::FilterBits(im[6], bits);
    EXPECT_EQ(bits, std::vector<int32_t>({GOVImageFacts::kASCIIHex, GOVImageFacts::kFlate}));
    // 100 * 100 gray pixels of 8 bits are 10000 bytes, stored in 100.
    EXPECT_NEAR(im[7]->GetCompressionRatio(), 100.0, 1e-9);
}

TEST_F(GOVImageChecksTest, ChecksReportEachPlacementAndFailTheLinkedFlag) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    LoadFixture();
    if (HasFatalFailure()) return;
    // The first two visitors push an entry on each element, selected or unselected, and the third
    // takes the newest one off.
    govdoctest::ElementMarks selectAll(true, true), selectNone(true, false), pop(false, false);
    GOVCheckBitsPerChannel check(16);
    // Logging is switched on before the configuration is prepared and the flag linked, and all of
    // this is done before the check visits anything.
    check.EnableLogging(true);
    check.PrepareConfiguration();
    check.LinkNew();
    fContent.Accept(selectAll);
    fContent.Accept(check);
    // The three entries come from images 0, 1 and 16, the same ones that the table test finds for
    // 16 bits.
    EXPECT_EQ(govdoctest::LoggedValues(check, "BitsPerChannel"), std::vector<std::string>({"16", "16", "16"}));
    EXPECT_TRUE(check.HasFailed());

    GOVCheckImageInterpolate unselected(0);
    unselected.EnableLogging(true);
    unselected.PrepareConfiguration();
    unselected.LinkNew();
    // Goes on top of the entry left by selectAll, and the newest one decides. Images 6, 12 and 14
    // are interpolated, so the empty log is due to the selection and not to a lack of hits.
    fContent.Accept(selectNone);
    fContent.Accept(unselected);
    EXPECT_TRUE(Logged(unselected).empty());
    EXPECT_FALSE(unselected.HasFailed());
    // Two pops for the two entries pushed above, so the content ends with the stack it started
    // with.
    fContent.Accept(pop);
    fContent.Accept(pop);
}

TEST_F(GOVImageChecksTest, PrototypesStoreTheirArgumentsUnderKeysFromZero) {
    struct Case {
        int32_t identity;
        std::unique_ptr<GOVisitorBase> visitor;
        std::vector<int32_t> longs;
    };
    std::vector<Case> cases;
    cases.push_back({1227, std::unique_ptr<GOVisitorBase>(new GOVSelectImageType(5)), {5}});
    cases.push_back({3146, std::unique_ptr<GOVisitorBase>(new GOVSelectImageByFilterType(0x80000287)),
                     {static_cast<int32_t>(0x80000287)}});
    cases.push_back({3209, std::unique_ptr<GOVisitorBase>(new GOVSelectImageAlternates(1)), {1}});
    cases.push_back({2088, std::unique_ptr<GOVisitorBase>(new GOVCheckImageFilters(0x18)), {0x18}});
    cases.push_back({3240, std::unique_ptr<GOVisitorBase>(new GOVCheckBitsPerChannel(16)), {16}});
    cases.push_back({4732, std::unique_ptr<GOVisitorBase>(new GOVCheckImageInterpolate(0)), {0}});
    cases.push_back({3127, std::unique_ptr<GOVisitorBase>(new GOVCheckImageAlternates(1)), {1}});
    // Just the two integers are listed, because the ratio 12.5 is no integer; it has its own round
    // trip after the loop.
    cases.push_back({3147, std::unique_ptr<GOVisitorBase>(new GOVCheckImageCompression(3, 2, 12.5)), {3, 2}});
    for (Case& c : cases) {
        EXPECT_EQ(c.visitor->GetIdentityCode(), c.identity);
        // Two separate stores, so that what the copy saves cannot be confused with what the
        // original saved.
        govtest::GOVTStoredAction holder, holderAgain;
        GOValueDict& stored = holder.values;
        c.visitor->SaveParameters(stored);
        for (size_t key = 0; key < c.longs.size(); ++key) {
            // No case stores -7, so a read that leaves the variable alone shows up as a wrong
            // value.
            int32_t value = -7;
            EXPECT_TRUE(stored.GetLong(static_cast<int32_t>(key), value)) << c.identity;
            EXPECT_EQ(value, c.longs[key]) << c.identity;
        }
        // The registry hands over a new object that the caller has to delete. Its settings are
        // whatever the prototype has, so the values checked below must come through
        // LoadParameters.
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(c.identity));
        ASSERT_NE(made.get(), nullptr) << c.identity;
        // Through these references typeid gives the class of the object itself, not that of the
        // base pointer.
        const GOVisitorBase &created = *made, &original = *c.visitor;
        EXPECT_EQ(typeid(created), typeid(original)) << c.identity;
        made->LoadParameters(stored);
        GOValueDict& again = holderAgain.values;
        // Saving the loaded copy again closes the circle: the same keys must hold the same
        // numbers, so neither loading nor saving may drop or swap one.
        made->SaveParameters(again);
        for (size_t key = 0; key < c.longs.size(); ++key) {
            int32_t value = -7;
            EXPECT_TRUE(again.GetLong(static_cast<int32_t>(key), value));
            EXPECT_EQ(value, c.longs[key]) << c.identity;
        }
    }
    govtest::GOVTStoredAction holder;
    GOValueDict& stored = holder.values;
    GOVCheckImageCompression(3, 2, 12.5).SaveParameters(stored);
    // Starts with zeros, so the three values read below can only come from the store.
    GOVCheckImageCompression loaded(0, 0, 0);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetFilterType(), 3);
    EXPECT_EQ(loaded.GetCompareOperator(), 2);
    EXPECT_DOUBLE_EQ(loaded.GetCompressionValue(), 12.5);
}

// Type, depth, filter and interpolation verdicts and compression ratios of
// the images that the pages draw directly, against pdfimages -list.
TEST_F(GOVImageChecksTest, CorpusVerdictsAgreeWithPdfimages) {
    const std::string corpus = ovtest::CorpusDir();
    if (ovtest::CorpusPdfFiles().empty() || !ovtest::HaveTool("pdfimages"))
        GTEST_SKIP() << "needs the corpus and pdfimages";
    std::vector<std::string> files = {"issue4379.pdf",        "cmykjpeg.pdf",         "jp2k-resetprob.pdf",
                                      "issue9713.pdf",        "issue11878_reduced.pdf", "tracemonkey_freetext.pdf",
                                      "jbig2_file_header.pdf", "pdkids.pdf",           "canvas.pdf"};
    // Adds all corpus files whose name begins with "bitmap-" to the fixed list. If a path has no
    // slash, rfind gives npos, and adding 1 wraps to 0, so the whole string is the name.
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        const std::string name = file.substr(file.rfind('/') + 1);
        if (name.compare(0, 7, "bitmap-") == 0) files.push_back(name);
    }
    int compared = 0, ratios = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = corpus + "/" + name;
        // The maps below keep pointers into this vector, so it stays unchanged until the file is
        // done.
        const std::vector<GOVImageListed> listed = GOVImageList(path);
        GODocument document{GPathName(path.c_str())};
        // The key includes the page because pdfimages lists an object again on another page. If a
        // page has several rows for one object, the last of them stays.
        std::map<std::pair<int, uint32_t>, const GOVImageListed*> byObject;
        // Inline images have no object number, so their order on the page is all there is to match
        // them by.
        std::map<int, std::vector<const GOVImageListed*>> inlineByPage;
        for (const GOVImageListed& row : listed) {
            if (row.object)
                byObject[{row.page, row.object}] = &row;
            else
                inlineByPage[row.page].push_back(&row);
        }
        for (int32_t index = 0; index < document.GetPageCount(); ++index) {
            // A new content object and collector for each page, so image pointers are not used
            // beyond the content they belong to.
            GSharedObject<GOPage> page = document.GetPage(index);
            govtest::GOVTestPageContent content;
            GOContentParser parser;
            parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);
            GOVImageCollector collector;
            content.Accept(collector);
            // Advances with each inline image that finds a row, so the n-th inline image drawn is
            // paired with the n-th inline row of its page.
            size_t inlineSeen = 0;
            for (GOImageInterface* image : collector.images) {
                const GOVImageListed* row = nullptr;
                if (auto* xobject = dynamic_cast<GOImage*>(image)) {
                    // The engine's index 0 is page 1 in the list, hence the 1 added to form the
                    // key.
                    auto found = byObject.find({index + 1, xobject->GetImageResource()->GetObject().GetObjectNumber()});
                    if (found != byObject.end()) row = found->second;
                } else if (inlineSeen < inlineByPage[index + 1].size()) {
                    row = inlineByPage[index + 1][inlineSeen++];
                }
                // An image without a row cannot be judged and is passed over; the floor for
                // compared images at the end keeps this from hiding a failed match.
                if (!row) continue;
                ++compared;
                const bool stencil = row->type == "stencil";
                EXPECT_EQ(GOVImageFacts::IsOfType(image, 4), stencil) << row->object;
                EXPECT_EQ(GOVImageFacts::IsOfType(image, 5), row->color == "index") << row->object;
                // The first entry is the image's own depth, so a 1-bit mask on an 8-bit image does
                // not make the image 1-bit. An Indexed image with 1 bit counts as well, since it
                // has one component.
                EXPECT_EQ(GOVImageFacts::IsOfType(image, 1), stencil || (row->comp == 1 && row->bits[0] == 1))
                    << row->object;
                // This and the next test go one way: a listed gray or colour must be recognised,
                // but nothing is claimed for the other kinds, such as icc.
                if (row->color == "gray" && row->bits[0] > 1) {
                    EXPECT_TRUE(GOVImageFacts::IsOfType(image, 2));
                }
                if (row->color == "rgb" || row->color == "cmyk") {
                    EXPECT_TRUE(GOVImageFacts::IsOfType(image, 3));
                }
                // The listed depths include those of the masks, so an 8-bit image with a 16-bit
                // soft mask must answer yes to both 8 and 16 and no to the other three.
                for (int bits : {1, 2, 4, 8, 16}) {
                    const bool listedBits = std::find(row->bits.begin(), row->bits.end(), bits) != row->bits.end();
                    EXPECT_EQ(GOVImageFacts::UsesBitsPerComponent(image, bits), listedBits)
                        << row->object << " " << bits;
                }
                std::vector<int32_t> filters;
                GOVImageFacts::FilterBits(image, filters);
                int32_t mask = 0;
                for (int32_t bit : filters) mask |= bit;
                // The list names one encoding per image, so the image codecs are tried first: hex
                // over JPEG is "jpeg". Flate, LZW, run length or no filter at all end as "image".
                const std::string enc = mask & GOVImageFacts::kDCT       ? "jpeg"
                                        : mask & GOVImageFacts::kJPX     ? "jpx"
                                        : mask & GOVImageFacts::kJBIG2   ? "jbig2"
                                        : mask & GOVImageFacts::kCCITTFax ? "ccitt"
                                                                          : "image";
                EXPECT_EQ(enc, row->enc) << row->object;
                EXPECT_EQ(GOVImageFacts::Interpolates(image), row->interpolated) << row->object;
                // Skips rows that show "-" and images without stored bytes, for which there is no
                // ratio to compare.
                if (row->ratio.size() > 1 && row->ratio.back() == '%' && image->GetEncodedLength() > 0) {
                    const std::string digits = row->ratio.substr(0, row->ratio.size() - 1);
                    // The listed figure is rounded, so the tolerance is half of its last digit:
                    // 0.5 for "12%" and 0.05 for "1.0%".
                    const double halfUnit = digits.find('.') == std::string::npos ? 0.5 : 0.05;
                    // pdfimages counts the decoded bits without padding rows to whole bytes.
                    int32_t width = 0, height = 0;
                    image->GetSize(width, height);
                    const double rowBits =
                        double(width) * image->GetNumberOfComponents() * image->GetBitsPerComponent();
                    // The factor by which whole-byte rows enlarge the decoded size. A 1-bit image
                    // 10 pixels wide needs 1.25 bytes a row but takes 2, which gives 1.6.
                    // Multiplying by it turns the engine's percentage into one of the unpadded
                    // size, as listed.
                    const double padding = double(image->GetDecodedSize()) / (rowBits * height / 8);
                    EXPECT_NEAR(100.0 / image->GetCompressionRatio() * padding, std::stod(digits), halfUnit + 1e-9)
                        << row->object;
                    ++ratios;
                }
            }
        }
    }
    // Both floors are needed, because unmatched images and rows without a ratio are skipped
    // without a word above.
    EXPECT_GE(compared, 40);
    EXPECT_GE(ratios, 40);
}

TEST_F(GOVImageChecksTest, NamedParametersFollowTheSettings) {
    GOVCheckImageCompression check(3, 2, 10);
    // The parameter can be found right after construction and already holds the constructor's 10,
    // before anything was set by name.
    const GValue* ratio = check.FindParameter(GBuffer("CompressionValue"));
    ASSERT_NE(ratio, nullptr);
    double value = 0;
    ratio->GetValue(value);
    EXPECT_DOUBLE_EQ(value, 10);
    check.SetParameter(GBuffer("CompressionValue"), GValue(25.0));
    check.SetParameter(GBuffer("CompareOperator"), GValue(GComparatorBase::kLess));
    check.SetParameter(GBuffer("FilterType"), GValue(int32_t(8)));
    // Setting a parameter and taking it over are two steps; the getters are read after this call,
    // which carries all three new values into the settings.
    check.ApplyParameters();
    EXPECT_DOUBLE_EQ(check.GetCompressionValue(), 25);
    // The operator is compared as a plain number: GComparatorBase::kLess has the value 6.
    EXPECT_EQ(check.GetCompareOperator(), 6);
    EXPECT_EQ(check.GetFilterType(), 8);
    // The caller owns the copy. It is made after the change, so its parameter must show 25 and not
    // the 10 given at construction.
    std::unique_ptr<GOVisitorBase> copy(check.Clone());
    ASSERT_NE(copy->FindParameter(GBuffer("CompressionValue")), nullptr);
    copy->FindParameter(GBuffer("CompressionValue"))->GetValue(value);
    EXPECT_DOUBLE_EQ(value, 25);

    GOVSelectImageAlternates select(0);
    select.SetParameter(GBuffer("DefaultForPrintOnly"), GValue(true));
    select.ApplyParameters();
    // The parameter is a bool while the setting is an integer, so true arrives as 1.
    EXPECT_EQ(select.GetOnlyDefault(), 1);
    // A value of another type leaves the setting.
    GOVSelectImageType type(2);
    type.SetParameter(GBuffer("ImageType"), GValue(true));
    type.ApplyParameters();
    // The parameter expects an integer and was given a bool. If the value were converted, the type
    // would now be 1.
    EXPECT_EQ(type.GetImageType(), 2);
    GOVCheckImageFilters filters(0x10);
    // The mask is called "Type" in the check but "ImageFilterType" in the selection below, so a
    // name that works for one cannot be carried over to the other.
    filters.SetParameter(GBuffer("Type"), GValue(int32_t(0x8)));
    filters.ApplyParameters();
    EXPECT_EQ(filters.GetFilterMask(), 0x8);
    GOVSelectImageByFilterType byFilter(0);
    byFilter.SetParameter(GBuffer("ImageFilterType"), GValue(int32_t(0x100)));
    byFilter.ApplyParameters();
    EXPECT_EQ(byFilter.GetFilterMask(), 0x100);
}
