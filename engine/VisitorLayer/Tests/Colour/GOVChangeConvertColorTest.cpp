// The colour conversion fix: paths, text, images, shadings and the cells of
// coloured tiling patterns converted to the target; the stored forms; the
// image cache by stream, intent and transfer functions; the report lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GPathName.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTilingColorSpace.h"
#include "GOVChangeConvertColor.h"
#include "GOVManagedColorTestSupport.h"
#include "GODBInterpreter.h"
#include "XAReportRecordCursor.h"
#include "ImageKey.h"
#include "GOImageInterface.h"
#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GotPageContentSaver.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// Short name of a colour space for the expected texts. A missing space reads "none" and a type not
// listed here prints its number, so a failed comparison still shows which space was found.
std::string ConvertKind(GOColorSpaceResource* space) {
    if (!space) return "none";
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceGray: return "G";
        case GOColorSpaceResource::kDeviceRGB: return "RGB";
        case GOColorSpaceResource::kDeviceCMYK: return "CMYK";
        case GOColorSpaceResource::kSeparation: return "Sep";
        case GOColorSpaceResource::kTilingPattern: return "Pat";
        case GOColorSpaceResource::kLab: return "Lab";
        default: return std::to_string(space->GetColorSpaceType());
    }
}

// The space name followed by the components at two decimals, so the CMYK of pure red reads "CMYK
// 0.00 1.00 1.00 0.00". Rounding to text lets the tests compare with plain string equality. A
// colour without a value gives the name alone, as a tiling pattern does with "Pat".
std::string ConvertColorText(const GOColorSpec& color) {
    std::string out = ConvertKind(color.GetColorSpace());
    GTable<double> values;
    if (color.GetValue()) color.GetValue()->AppendComponents(values);
    for (int32_t i = 0; i < values.Count(); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, " %.2f", values[i]);
        out += text;
    }
    return out;
}

// Each element of a content: "P fill[/stroke]", "T fill", "I space".
std::vector<std::string> ConvertDescribe(GOContent* content) {
    std::vector<std::string> out;
    // No content gives an empty list, which then fails against a list of expected elements instead
    // of crashing the test.
    if (!content) return out;
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* object = content->GetAt(i);
        if (auto* path = dynamic_cast<GOPath*>(object)) {
            std::string text = "P";
            // Only the sides the path paints are listed, so a fill colour that is set but unused
            // cannot make a stroke-only case fail. The slash marks the stroke: "P /CMYK ..." is
            // stroked only, "P RGB ... /CMYK ..." is both.
            if (path->IsFilled()) text += " " + ConvertColorText(path->GetFillColor());
            if (path->IsStroked()) text += " /" + ConvertColorText(path->GetStrokeColor());
            out.push_back(text);
        } else if (auto* t = dynamic_cast<GOText*>(object)) {
            out.push_back("T " + ConvertColorText(t->GetFillColor()));
        } else if (auto* image = dynamic_cast<GOImage*>(object)) {
            out.push_back("I " + ConvertKind(image->GetColorSpace()));
        } else {
            // Other objects keep a place in the list, so an index here is also the index in the
            // content.
            out.push_back("?");
        }
    }
    return out;
}

// Fixture that runs the fix over small PDFs built in the test. The colour management levels belong
// to one shared instance, so they are reset on both sides of a test; a test that wants other
// settings changes them in its own body.
class GOVChangeConvertColorTest : public govfixture::FixtureTest {
protected:
    void SetUp() override {
        govfixture::FixtureTest::SetUp();
        // Drops levels left from earlier, then works on a level of its own. With mode 2 for
        // objects and images the conversions follow the simple device formulas, which is what
        // makes the exact expected numbers in these tests possible.
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCColorManipulation::Instance().SetCMMMode(2, GCColorManipulation::kObjects);
        GCColorManipulation::Instance().SetCMMMode(2, GCColorManipulation::kImages);
    }
    void TearDown() override {
        // Leaves no level behind for the next test, including settings a test added itself, such
        // as the profiles of the transicc comparison.
        GCColorManipulation::Instance().ResetLevels();
        govfixture::FixtureTest::TearDown();
    }

    // One page over the resources and content; `extra` are objects 5 on.
    std::unique_ptr<GODocument> OpenPage(const std::string& resources, const std::string& content,
                                         const std::vector<std::string>& extra = {}) {
        // The position in this list is the object number: catalog 1, page tree 2, page 3, content
        // 4. The references inside the strings rely on that order, so a new object may only go at
        // the end.
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << " + resources +
                " >> /Contents 4 0 R >>",
            Stream("", content)};
        objects.insert(objects.end(), extra.begin(), extra.end());
        return Open("convert.pdf", objects);
    }

    // Runs the fix as the actor does: everything selected, each page walked
    // and its content saved before the next one.
    int32_t Run(GOVChangeConvertColor& fix, GODocument& document) {
        // Logging has to be on before the run, because the hits returned below are counted from
        // what the fix logged.
        fix.EnableLogging(true);
        fix.PrepareConfiguration();
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        // The selector comes before the fix in every loop over the chain, so that everything is
        // already selected when the fix visits the same page.
        GOVisitorBase* const chain[] = {&all, &fix};
        {
            // The document stays the current context from PrepareRun to FinishRun. The inner scope
            // adds the page while it is walked and saved, and ends before the next page is
            // fetched.
            GOContextScope scope(&document);
            fix.PrepareRun();
            for (GOVisitorBase* step : chain) step->VisitDocument(&document);
            for (int32_t p = 0; p < document.GetPageCount(); ++p) {
                GSharedObject<GOPage> page = document.GetPage(p);
                GOContextScope pageScope(page.Get());
                for (GOVisitorBase* step : chain) page->Accept(*step);
                // The changed content is written back while its page is still held and current.
                // The next page is then walked with this one already saved, which matters for
                // patterns shared between pages.
                GotPageContentSaver::Instance().SavePageContent(page.Get());
            }
            for (GOVisitorBase* step : chain) step->EndDocument(&document);
            fix.FinishRun();
        }
        fix.FinishLogging();
        int32_t hits = 0;
        // One hit is one logged value that reads exactly "Instances=0"; other logged values are
        // passed over.
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        return hits;
    }
};

}  // namespace

// Each case gives a target kind, a side and the page content. The kinds used are 0x201 for RGB,
// 0x202 for CMYK, 0x208 for gray and 0x20 for a Separation. The side is a bit mask: 1 is fill, 2
// is stroke, 3 is both. By the device formulas gray 0.25 becomes black 1 - 0.25 = 0.75, and black
// 0.5 becomes gray 0.5.
TEST_F(GOVChangeConvertColorTest, PathsAndTextTakeTheDeviceFormulasWithoutColourManagement) {
    const struct {
        const char* name;
        int32_t kind, side;
        const char* content;
        std::vector<std::string> after;
        int32_t hits;
    } cases[] = {
        {"RGB fill to CMYK", 0x202, 3, "1 0 0 rg 0 0 10 10 re f", {"P CMYK 0.00 1.00 1.00 0.00"}, 1},
        {"gray stroke to CMYK", 0x202, 3, "0.25 G 0 0 10 10 re S", {"P /CMYK 0.00 0.00 0.00 0.75"}, 1},
        {"fill only leaves the stroke", 0x202, 1, "1 0 0 rg 0 1 0 RG 0 0 10 10 re B",
         {"P CMYK 0.00 1.00 1.00 0.00 /RGB 0.00 1.00 0.00"}, 1},
        {"stroke only leaves the fill", 0x202, 2, "1 0 0 rg 0 1 0 RG 0 0 10 10 re B",
         {"P RGB 1.00 0.00 0.00 /CMYK 1.00 0.00 1.00 0.00"}, 1},
        {"already CMYK: nothing", 0x202, 3, "0 0 0 1 k 0 0 10 10 re f", {"P CMYK 0.00 0.00 0.00 1.00"}, 0},
        {"CMYK to gray", 0x208, 3, "0 0 0 0.5 k 0 0 10 10 re f", {"P G 0.50"}, 1},
        {"text to RGB", 0x201, 3, "BT /F1 12 Tf 0 0 0 1 k (a) Tj ET", {"T RGB 0.00 0.00 0.00"}, 1},
        {"a Separation target without repository colour converts nothing", 0x20, 3, "1 0 0 rg 0 0 10 10 re f",
         {"P RGB 1.00 0.00 0.00"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document =
            OpenPage("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>", c.content);
        // A new fix for each case, so HasConverted below can only speak of this run.
        GOVChangeConvertColor fix(c.kind, c.side);
        EXPECT_EQ(Run(fix, *document), c.hits);
        EXPECT_EQ(fix.HasConverted(), c.hits > 0);
        EXPECT_EQ(ConvertDescribe(document->GetPage(0)->GetContent()), c.after);
    }
}

// One fix object runs over two freshly opened copies of the same document and then once more with
// another target kind. Anything kept from an earlier run, be it the target space or a converted
// image, would belong to a document that is already gone.
TEST_F(GOVChangeConvertColorTest, EachRunMakesItsOwnTargetAndImages) {
    const std::string resources = "/XObject << /Im 5 0 R >>";
    const std::string content = "1 0 0 rg 0 0 10 10 re f q 10 0 0 10 0 0 cm /Im Do Q";
    const std::vector<std::string> image = {Stream(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
        std::string("\xff\x00\x00", 3))};
    GOVChangeConvertColor fix(0x202, 3);
    std::vector<std::string> first;
    int32_t firstHits = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each round has its own report database as the current one, so the hit count of the
        // second round does not build on the first.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GODocument> document = OpenPage(resources, content, image);
        const int32_t hits = Run(fix, *document);
        // Run has closed its own context by now, so the document is made current again before its
        // content is read.
        GOContextScope scope(document.get());
        const std::vector<std::string> after = ConvertDescribe(document->GetPage(0)->GetContent());
        if (run == 0) {
            // The first round sets the reference, and must itself have converted something, or two
            // rounds that did nothing would pass as equal.
            first = after;
            firstHits = hits;
            EXPECT_GT(hits, 0);
            EXPECT_EQ(after[0], "P CMYK 0.00 1.00 1.00 0.00");
        }
        EXPECT_EQ(after, first);
        EXPECT_EQ(hits, firstHits);
    }
    // A target the next run cannot make converts nothing: the last run's
    // target is not taken for it.
    fix.SetTargetKind(0x20);
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document = OpenPage(resources, content, image);
    // Kind 0x20 needs a repository colour to build its target, and none was given. With the CMYK
    // target of the previous round still in use, the red square would have been converted and
    // counted.
    EXPECT_EQ(Run(fix, *document), 0);
    EXPECT_FALSE(fix.HasConverted());
    GOContextScope scope(document.get());
    EXPECT_EQ(ConvertDescribe(document->GetPage(0)->GetContent())[0], "P RGB 1.00 0.00 0.00");
}

// Covers two ways a pattern can be met again: from a second page, and from inside its own cell.
// The second would recurse without end if the walk did not notice a pattern it is already in.
TEST_F(GOVChangeConvertColorTest, PatternCellsAreConvertedOnceWhereverThePatternIsUsed) {
    // Pattern 5 paints green and, inside its cell, a square in pattern 6,
    // which paints with itself. Both pages use pattern 5.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Pattern << /P1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        Stream("", "/Pattern cs /P1 scn 0 0 50 50 re f"),
        Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << /Pattern << /P2 6 0 R >> >>",
               "0 1 0 rg 0 0 5 5 re f /Pattern cs /P2 scn 5 5 5 5 re f"),
        Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << /Pattern << /P2 6 0 R >> >>",
               "0 0 1 rg 0 0 5 5 re f /Pattern cs /P2 scn 5 5 5 5 re f"),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Pattern << /P1 5 0 R >> >> "
        "/Contents 8 0 R >>",
        Stream("", "/Pattern cs /P1 scn 10 10 50 50 re f"),
    };
    std::unique_ptr<GODocument> document = Open("patterns.pdf", objects);
    GOVChangeConvertColor fix(0x202, 3);
    Run(fix, *document);
    // The checks read the saved file, not the objects in memory, so they also prove that the
    // converted cells and the references to them were written.
    const std::string saved = Save(*document, "patterns-out.pdf");

    GODocument reopened{GPathName(saved.c_str())};
    GOContextScope scope(&reopened);
    std::vector<GOTilingColorSpace*> outer;
    for (int32_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        GSharedObject<GOPage> page = reopened.GetPage(p);
        GOContent* content = page->GetContent();
        // The page must hold exactly the one square before it is cast and followed into the
        // pattern.
        ASSERT_EQ(content->GetCount(), 1);
        auto* path = dynamic_cast<GOPath*>(content->GetAt(0));
        ASSERT_TRUE(path);
        auto* pattern = dynamic_cast<GOTilingColorSpace*>(path->GetFillColor().GetColorSpace());
        ASSERT_TRUE(pattern);
        outer.push_back(pattern);
        // Green 0 1 0 becomes CMYK 1 0 1 0. The second square keeps its pattern as colour, since
        // for a pattern it is the cell that is converted and not the paint that names it.
        EXPECT_EQ(ConvertDescribe(pattern->GetContent()),
                  std::vector<std::string>({"P CMYK 1.00 0.00 1.00 0.00", "P Pat"}));
        auto* cell = dynamic_cast<GOPath*>(pattern->GetContent()->GetAt(1));
        ASSERT_TRUE(cell);
        auto* inner = dynamic_cast<GOTilingColorSpace*>(cell->GetFillColor().GetColorSpace());
        ASSERT_TRUE(inner);
        // Blue 0 0 1 becomes CMYK 1 1 0 0. Only the first element is compared, because the second
        // paints with this same pattern again.
        EXPECT_EQ(ConvertDescribe(inner->GetContent())[0], "P CMYK 1.00 1.00 0.00 0.00");
    }
    ASSERT_EQ(outer.size(), 2u);
    // One converted pattern serves both pages.
    EXPECT_TRUE(outer[0]->GetObject().IsSameObject(outer[1]->GetObject()));
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
}

// The page draws one image four times: twice plainly, once with the Saturation intent and once
// under a graphics state whose transfer function inverts, taking 0 to 1 and 1 to 0. Each of the
// last two has to get a converted image of its own.
TEST_F(GOVChangeConvertColorTest, AnImageConvertsOncePerIntentAndTransferFunctions) {
    std::unique_ptr<GODocument> document = OpenPage(
        "/XObject << /Im 5 0 R >> /ExtGState << /Inv << /TR 6 0 R >> >>",
        "q 10 0 0 10 0 0 cm /Im Do Q q 10 0 0 10 20 0 cm /Im Do Q "
        "q /Saturation ri 10 0 0 10 40 0 cm /Im Do Q q /Inv gs 10 0 0 10 60 0 cm /Im Do Q",
        {Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                std::string("\xff\x00\x00", 3)),
         "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"});
    GOVChangeConvertColor fix(0x202, 3);
    // Four hits although the first two uses share one conversion: a use served from the cache is
    // still logged.
    EXPECT_EQ(Run(fix, *document), 4);
    GOContextScope scope(document.get());
    GOContent* content = document->GetPage(0)->GetContent();
    std::vector<GOImage*> images;
    for (int32_t i = 0; i < content->GetCount(); ++i)
        if (auto* image = dynamic_cast<GOImage*>(content->GetAt(i))) images.push_back(image);
    ASSERT_EQ(images.size(), 4u);
    for (GOImage* image : images) EXPECT_EQ(ConvertKind(image->GetColorSpace()), "CMYK");
    // The second use takes the first one's converted image; another intent
    // and other transfer functions each convert anew.
    EXPECT_EQ(images[0]->GetImageResource(), images[1]->GetImageResource());
    EXPECT_NE(images[0]->GetImageResource(), images[2]->GetImageResource());
    EXPECT_NE(images[0]->GetImageResource(), images[3]->GetImageResource());
    // Intent and transfer functions are separate parts of the key, so the two changed uses must
    // differ from each other as well as from the plain one.
    EXPECT_NE(images[2]->GetImageResource(), images[3]->GetImageResource());
}

// The keys follow the order of painting: 0 and 1 are the same image, 2 is that image under another
// intent, 3 is a second stream with the same dictionary and data, and 4 is the inline image.
TEST_F(GOVChangeConvertColorTest, ImageKeysCompareByStreamIntentAndFunctions) {
    std::unique_ptr<GODocument> document = OpenPage(
        "/XObject << /Im 5 0 R /Jm 6 0 R >>",
        "q /Im Do Q q /Im Do Q q /Perceptual ri /Im Do Q q /Jm Do Q BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI",
        {Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                "\x80"),
         Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                "\x80")});
    GOContextScope scope(document.get());
    GOContent* content = document->GetPage(0)->GetContent();
    std::vector<ImageKey> keys;
    // The cast is to the interface and not to GOImage, so that the inline image is collected too
    // and keys[4] exists.
    for (int32_t i = 0; i < content->GetCount(); ++i)
        if (auto* image = dynamic_cast<GOImageInterface*>(content->GetAt(i))) keys.emplace_back(image);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_TRUE(keys[0] == keys[1]);
    EXPECT_EQ(keys[0].Hash(), keys[1].Hash());
    // Ordering and equality have to agree: equal keys are less in neither direction, and the
    // differing pair below is less in one. Sorted containers would otherwise lose or duplicate
    // entries.
    EXPECT_FALSE(keys[0] < keys[1] || keys[1] < keys[0]);
    EXPECT_FALSE(keys[0] == keys[2]);
    EXPECT_TRUE(keys[0] < keys[2] || keys[2] < keys[0]);
    // Equal bytes in another stream object make another key, so the key goes by the identity of
    // the stream and not by its contents.
    EXPECT_FALSE(keys[0] == keys[3]);
    // An inline image has no stream of its own to key.
    EXPECT_TRUE(keys[4].IsEmpty());
    EXPECT_FALSE(keys[0].IsEmpty());
}

TEST_F(GOVChangeConvertColorTest, StoredFormsShortAndFull) {
    GODocument* holder = nullptr;
    std::unique_ptr<GODocument> document = OpenPage("", "");
    holder = document.get();
    // Every case saves into an empty dictionary of its own, so a key left by an earlier case
    // cannot make the checks for absent keys fail.
    auto fresh = [&] { return GOValueDict{GADict(holder->GetGADoc(), kGADirect)}; };
    // The column type is the number expected under key 1 and key2 the side expected under key 2,
    // where -1 means that the key is absent. With a fill or stroke side the fix stores version 1
    // with these two keys; without one it stores version 2, which leaves out key 2 and adds the
    // flags 3 and 5.
    const struct {
        const char* name;
        int32_t kind, side;
        std::vector<int32_t> versions;
        int32_t type, key2;
        bool hasFullKeys;
    } cases[] = {
        {"both sides: short form", 0x202, 3, {1}, 2, 3, false},
        {"fill only: short form", 0x201, 1, {1}, 1, 1, false},
        {"stroke only to Lab", 0x404, 2, {1}, 5, 2, false},
        {"no side: full form", 0x208, 0, {2}, 0, -1, true},
        {"a pattern kind stores as shading", 0x1000, 3, {1}, 10, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GOVChangeConvertColor fix(c.kind, c.side);
        GOValueDict stored = fresh();
        fix.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), c.versions);
        int32_t number = -1;
        EXPECT_TRUE(stored.GetLong(1, number));
        EXPECT_EQ(number, c.type);
        const bool hasSide = stored.GetLong(2, number);
        EXPECT_EQ(hasSide, c.key2 >= 0);
        if (hasSide) {
            EXPECT_EQ(number, c.key2);
        }
        bool flag = true;
        EXPECT_EQ(stored.GetBool(3, flag), c.hasFullKeys);
        EXPECT_EQ(stored.GetBool(5, flag), c.hasFullKeys);
        if (c.hasFullKeys) {
            // Holds the value read last, that of key 5, which is stored as false.
            EXPECT_FALSE(flag);
        }
        // The reader starts with a target, a side and a repository colour of its own, so that
        // loading has something to replace.
        GOVChangeConvertColor read(0x201, 1);
        read.SetRepositoryColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace()));
        read.LoadIdentity(stored);
        // Saving kind 0x1000 is not reversible: it is stored as type 10, and type 10 reads back as
        // 0x800. The other kinds in the table return unchanged.
        EXPECT_EQ(read.GetTargetKind(), c.kind == 0x1000 ? 0x800 : c.kind);
        EXPECT_EQ(read.GetSide(), c.side);
        // Loading drops the repository colour in both forms.
        EXPECT_FALSE(read.GetToRepositoryColor());
        EXPECT_FALSE(read.GetRepositoryColor().HasColorSpace());
    }
    // Stored numbers out of the table read as DeviceGray.
    EXPECT_EQ(GOVChangeConvertColor::StoredTypeToKind(11), 0x208);
    EXPECT_EQ(GOVChangeConvertColor::StoredTypeToKind(-1), 0x208);
    // A kind without a stored number gives 0, the same number as DeviceGray (0x208), so such an
    // action would load as a conversion to gray.
    EXPECT_EQ(GOVChangeConvertColor::KindToStoredType(0x2000), 0);
}

// A fix is refused when it has no side to work on, or when it is told to use a repository colour
// that has no colour space. Setting even an empty colour switches it to the repository target,
// which is why the second case fails with kind 0x202 and both sides chosen.
TEST_F(GOVChangeConvertColorTest, ReadinessDescriptionsAndRegistration) {
    GString message;
    GOVChangeConvertColor none(0x202, 0);
    EXPECT_FALSE(none.IsReady(message));
    EXPECT_EQ(message.ToStdString(GUTF8Encoding::Instance()), "Line %1: No fill or stroke color selected");
    GOVChangeConvertColor swatch(0x202, 3);
    swatch.SetRepositoryColor(GOColorSpec());
    EXPECT_FALSE(swatch.IsReady(message));
    EXPECT_EQ(message.ToStdString(GUTF8Encoding::Instance()), "Line %1: No user swatch selected");
    GOVChangeConvertColor ready(0x202, 1);
    EXPECT_TRUE(ready.IsReady(message));

    // Kinds with a text of their own name the target; Lab (0x404) has none and gets the general
    // text.
    const struct {
        int32_t kind;
        const char* description;
    } descriptions[] = {{0x202, "Convert color to CMYK"}, {0x201, "Convert color to RGB"},
                        {0x208, "Convert color to gray"}, {0x20, "Convert color to spot color"},
                        {0x404, "Convert color"}};
    for (const auto& d : descriptions) {
        GOVChangeConvertColor fix(d.kind, 3);
        GString text;
        fix.GetDescription(text);
        EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), d.description);
    }
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(2007));
    auto* registered = dynamic_cast<GOVChangeConvertColor*>(prototype.get());
    ASSERT_TRUE(registered);
    // The arguments are printed in decimal: 514 is 0x202, so the registered prototype converts
    // fill and stroke to CMYK.
    EXPECT_EQ(registered->DescribeArguments(), "(514, 3)");
    EXPECT_EQ(registered->GetVersion(), 2);
}

// Builds report records by hand and checks the line written for each. Category 13 stands for a
// converted colour and 14 for an object that could not be converted; the count does not alter the
// line.
TEST_F(GOVChangeConvertColorTest, ReportLinesTellConvertedFromUnsupported) {
    std::unique_ptr<GODocument> document = OpenPage("", "");
    const GADoc doc = document->GetGADoc();
    // Puts the category under key "7" and the count under key "8"; a negative argument leaves its
    // entry out.
    auto record = [&](int32_t category, int32_t count) {
        GADict dict(doc, kGADirect);
        if (category >= 0) dict.Put(GName("7"), GANumber(doc, category, kGADirect));
        if (count >= 0) dict.Put(GName("8"), GANumber(doc, count, kGADirect));
        return dict;
    };
    const struct {
        GADict record;
        const char* line;
    } cases[] = {
        {record(13, 1), "301000 Converted color"},
        {record(13, 4), "301000 Converted color"},
        {record(14, 1), "301002 Unsupported object or color space for color conversion was found"},
        {record(14, 3), "301002 Unsupported object or color space for color conversion was found"},
    };
    govdoctest::LineCollector lines;
    // The collector takes the place of the current interpreter, so the report lines land in its
    // list. It lives on this stack, so the previous one has to be put back before the test
    // returns.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
    GOVChangeConvertColor fix(0x202, 3);
    for (const auto& c : cases) {
        XAReportRecordCursor cursor;
        cursor.SetRecord(c.record, doc);
        // The collector appends, so it is emptied first and each comparison sees the lines of one
        // record only.
        lines.lines.clear();
        EXPECT_TRUE(fix.WriteRecordReport(cursor));
        EXPECT_EQ(lines.lines, std::vector<std::string>{c.line});
    }
    GODBInterpreter::ExchangeCurrent(previous);
}

// The red square is already in the target space, so it is neither a hit nor a failure. That leaves
// the second square as the only source of the one failure expected below; its space names object
// 9, which the document does not have.
TEST_F(GOVChangeConvertColorTest, ObjectsThatCannotConvertAreRecordedAsFailures) {
    // A Separation whose tint transform is missing has no process colour.
    std::unique_ptr<GODocument> document =
        OpenPage("/ColorSpace << /Bad [/Separation /Gold /DeviceCMYK 9 0 R] >>",
                 "1 0 0 rg 0 0 10 10 re f /Bad cs 1 scn 20 0 10 10 re f");
    GOVChangeConvertColor fix(0x201, 3);
    EXPECT_EQ(Run(fix, *document), 0);
    int32_t failures = 0;
    // Failures are logged under a configuration of their own, so they do not show up in the hits
    // that Run returns.
    for (const std::string& value : govdoctest::Logged(fix, fix.GetFailureConfiguration()))
        failures += value == "Instances=0";
    EXPECT_EQ(failures, 1);
}

TEST_F(GOVChangeConvertColorTest, NestedPatternCellsStopAtTheDepthLimit) {
    // 100 patterns, each cell painting green and a square in the next one:
    // far deeper than content may nest.
    constexpr int kPatterns = 100;
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Pattern << /P 5 0 R >> >> "
        "/Contents 4 0 R >>",
        Stream("", "/Pattern cs /P scn 0 0 50 50 re f")};
    for (int i = 0; i < kPatterns; ++i) {
        // Pattern i is object 5 + i and names object 6 + i, the next one. The last, i = 99, is
        // object 104 and names 104, itself, so no reference in the chain is left dangling.
        const std::string next = i + 1 < kPatterns ? std::to_string(6 + i) : std::to_string(5 + i);
        objects.push_back(Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
                                 "/Resources << /Pattern << /P " + next + " 0 R >> >>",
                                 "0 1 0 rg 0 0 5 5 re f /Pattern cs /P scn 5 5 5 5 re f"));
    }
    std::unique_ptr<GODocument> document = Open("deep.pdf", objects);
    GOVChangeConvertColor fix(0x202, 3);
    Run(fix, *document);
    const std::string saved = Save(*document, "deep-out.pdf");
    // Stopping at the limit must still leave a file that is structurally sound, which qpdf
    // confirms where it is installed.
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    GODocument reopened{GPathName(saved.c_str())};
    GOContextScope scope(&reopened);
    auto* path = dynamic_cast<GOPath*>(reopened.GetPage(0)->GetContent()->GetAt(0));
    ASSERT_TRUE(path);
    auto* pattern = dynamic_cast<GOTilingColorSpace*>(path->GetFillColor().GetColorSpace());
    ASSERT_TRUE(pattern);
    // The outer cells are converted; the walk ended before the innermost.
    int depth = 0;
    bool unconverted = false;
    // The last pattern paints with itself, so following the cells has no natural end. The bound
    // stops the loop even if every cell had been converted, and the check after it then fails
    // because no unconverted cell was met.
    while (pattern && depth < kPatterns + 1) {
        const std::vector<std::string> cell = ConvertDescribe(pattern->GetContent());
        if (cell.size() != 2) break;
        if (cell[0] != "P CMYK 1.00 0.00 1.00 0.00") unconverted = true;
        // Counts the converted cells from the outside in and stops at the first that is still RGB,
        // so depth is the length of the unbroken converted run.
        if (!unconverted) ++depth;
        auto* inner = dynamic_cast<GOPath*>(pattern->GetContent()->GetAt(1));
        pattern = inner ? dynamic_cast<GOTilingColorSpace*>(inner->GetFillColor().GetColorSpace()) : nullptr;
        if (unconverted) break;
    }
    // The exact limit is left open: the test asks for at least ten converted levels and for one
    // that was not reached.
    EXPECT_GE(depth, 10);
    EXPECT_TRUE(unconverted);
}

TEST_F(GOVChangeConvertColorTest, ColourManagedValuesMatchTransicc) {
    if (!govmanaged::HaveRGBToCMYK()) GTEST_SKIP() << "needs transicc and the Ghostscript profiles";
    // Replaces the plain formulas chosen in SetUp with a managed conversion between the two
    // profiles that transicc is given below.
    govmanaged::ManageRGBToCMYK();
    std::unique_ptr<GODocument> document = OpenPage("", "0.2 0.4 0.6 rg 0 0 10 10 re f");
    GOVChangeConvertColor fix(0x202, 3);
    EXPECT_EQ(Run(fix, *document), 1);

    // The same colour in 8-bit steps: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
    const std::vector<double> expected =
        ovtest::TransiccValues(govmanaged::kRGBProfile, govmanaged::kCMYKProfile, "51 102 153", fScratch.File("rgb.txt"));
    ASSERT_EQ(expected.size(), 4u);
    GOContextScope scope(document.get());
    auto* path = dynamic_cast<GOPath*>(document->GetPage(0)->GetContent()->GetAt(0));
    ASSERT_TRUE(path);
    GTable<double> converted;
    ASSERT_TRUE(path->GetFillColor().GetValue());
    path->GetFillColor().GetValue()->AppendComponents(converted);
    ASSERT_EQ(converted.Count(), 4);
    // transicc reports inks in percent, hence the division by 100. The tolerance is one 8-bit
    // step, about 0.004, which leaves room for rounding but not for a different rendering intent
    // or profile with a visible effect.
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(converted[i], expected[i] / 100.0, 1.0 / 255) << i;
}
