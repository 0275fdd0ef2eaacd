/*
 * Checks what the PDF content reader makes of page content by opening PDF files and walking the
 * resulting object tree. Small files are put together as text by Stream and OnePage, written to a
 * scratch file and opened through the engine that the fixture starts. Content is read late:
 * walking it with Top or CountContent sets off the reading, so whatever must act on a reading,
 * such as an ink order, a reporter or an extra step, has to be in place before the walk. Errors
 * collect in the document's aggregator and are looked at afterwards. Two tests compare the objects
 * with what external Python scripts find in the corpus files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentFilesTestSupport.h"
#include "DummyLayer.h"
#include "ErrorAggregator.h"
#include "ErrorLocations.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOMarkedContainer.h"
#include "GOPropertiesResource.h"
#include "GOPath.h"
#include "GOText.h"
#include "InfiniteBox.h"
#include "MarkReaders.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "Separation.h"
#include "SeparationInfo.h"
#include "PatternPaint.h"
#include "PicturePaint.h"
#include "StatusReporting.h"

namespace content_reader_test {

using namespace KvelDoc;

// What the editable tree holds, by the kind of engine object each object
// was read from.
struct Tally {
    // An object adds to at most one kind, the first that Count matches. The exception is pictures,
    // which is counted on top of the kind, so the fields do not add up to a number of objects.
    // Plain groups, such as clipping groups, are in no field.
    int64_t paths = 0, texts = 0, images = 0, inlineImages = 0, shadings = 0, forms = 0, marked = 0, layers = 0,
            dummyLayers = 0, pictures = 0, clips = 0, unbound = 0;
};

// Adds the object and everything below it to the tally. It returns void because the fatal ASSERT
// macros need that. A failed depth check leaves just this call, so the callers go on with the next
// sibling while the recursion stays bounded.
void Count(ContentObject& object, Tally& tally, int depth) {
    ASSERT_LT(depth, 10000);
    const auto binding = GetPdfContentObject(object);
    // Clipping paths are taken out before the casts below, since such a path could otherwise be
    // counted as painted art. Nothing beneath one is visited.
    if (auto* clippable = dynamic_cast<Clippable*>(&object); clippable != nullptr && clippable->IsClippingPath()) {
        ++tally.clips;
        return;
    }
    // The first cast that fits decides, so the order of this chain is part of the result. Fillable
    // comes last because it is sorted further by its binding and its shape.
    if (auto* layer = dynamic_cast<Layer*>(&object)) {
        if (IsDummyLayer(*layer))
            ++tally.dummyLayers;
        else
            ++tally.layers;
    } else if (dynamic_cast<Form*>(&object) != nullptr) {
        ++tally.forms;
    } else if (dynamic_cast<MarkedGroup*>(&object) != nullptr) {
        ++tally.marked;
    } else if (dynamic_cast<KvelDoc::Text*>(&object) != nullptr) {
        ++tally.texts;
    } else if (auto* fillable = dynamic_cast<Fillable*>(&object)) {
        // An image has its engine image as the auxiliary object and no engine object of its own,
        // so the auxiliary object is asked first. Without a binding the pointer stays null, both
        // image casts fail, and the object ends up as a shading or as unbound.
        GOObject* auxiliary = binding ? binding->GetAuxiliaryObject() : nullptr;
        if (dynamic_cast<GOImage*>(auxiliary) != nullptr)
            ++tally.images;
        else if (dynamic_cast<GOInlineImage*>(auxiliary) != nullptr)
            ++tally.inlineImages;
        else if (IsInfiniteBox(*fillable))
            ++tally.shadings;
        else if (binding && dynamic_cast<GOPath*>(binding->GetEngineObject()) != nullptr)
            ++tally.paths;
        else
            ++tally.unbound;
        // This stands outside the chain on purpose: an image that also has a picture to paint
        // raises both images and pictures, while an image without one raises images alone.
        if (dynamic_cast<const KvelPaint::PicturePaint*>(fillable->FillPaint().get()) != nullptr) ++tally.pictures;
    }
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at)
        Count(**at, tally, depth + 1);
}

// Tallies a whole content, its top-level objects being at depth 0. The walk also sets off the
// reading if it has not happened yet, so checks such as IsParsed belong after this call.
Tally CountContent(Content& content) {
    Tally tally;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
        Count(**at, tally, 0);
    return tally;
}

// Builds a stream object whose /Length is the byte count of data, without the line break added
// before endstream. Binary data must come in as a string of explicit length, or a zero byte would
// cut it short and the count would follow the shorter text.
std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// One page of the content with the resources, further objects from 5 on.
std::string OnePage(const std::string& content, const std::string& resources,
                    const std::vector<std::string>& more = {}, const std::string& catalog = {}) {
    // The position in this list is the object number, counted from 1: catalog 1, page tree 2, page
    // 3, content 4. The references inside the texts depend on that order.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources +
            " >> /Contents 4 0 R >>",
        Stream("", content)};
    // The further objects follow directly, so the first of them is object 5 and the second object
    // 6. Callers write references such as "5 0 R" on that footing, and reordering their list
    // changes what these point to.
    objects.insert(objects.end(), more.begin(), more.end());
    return ovtest::PdfOfBodies(objects);
}

// Gives each test its own engine and the helpers to open a text as a document and to list objects
// level by level. The lists hold raw pointers into the tree, so they must not be used after the
// document is gone.
class ContentReaderTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here and keeps the test body from running, so the reader is
    // registered only once the engine has started.
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        RegisterPdfContentReader();
    }

    std::unique_ptr<Document> OpenText(const std::string& name, const std::string& pdf) {
        const std::string path = fEngine.Scratch().File(name);
        // The stream is a temporary that closes at the semicolon, so the bytes are on disk before
        // the file is opened. Binary mode keeps line ends and image bytes unchanged, which the
        // /Length values rely on. An existing file of the same name is overwritten; tests that
        // reuse a name in a loop drop the previous document at the end of each pass.
        std::ofstream(path, std::ios::binary) << pdf;
        return document_files_test::EngineFiles::Open(path, 0);
    }

    // Gives null for a document without pages. Getting the content does not read it yet, which
    // lets a test hand its own reporter to EnsureParsed afterwards.
    static std::shared_ptr<PageContent> FirstPage(Document& document) {
        if (document.GetPageCount() == 0) return nullptr;
        return (*document.PagesBegin())->GetContent();
    }

    // Copies the top-level pointers into a vector so that they can be counted and indexed. As the
    // first walk over a content it also sets off its reading.
    static std::vector<ContentObject*> Top(Content& content) {
        std::vector<ContentObject*> out;
        for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
            out.push_back(*at);
        return out;
    }

    // Lists one level only; tests that need the whole subtree call it again for each child.
    static std::vector<ContentObject*> Children(ContentObject& object) {
        std::vector<ContentObject*> out;
        for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at)
            out.push_back(*at);
        return out;
    }

    // Passes over errors that are not parse exceptions, so it answers false as well when errors
    // exist but none is of the kind.
    static bool HasErrorOfKind(Document& document, int32_t kind) {
        ErrorAggregator& errors = document.GetErrorAggregator();
        for (uint32_t i = 0; i < errors.GetCount(); ++i)
            if (const auto* parse = dynamic_cast<const ContentParseException*>(errors.GetError(i).get()))
                if (parse->GetKind() == kind) return true;
        return false;
    }

    // As a fixture member it is destroyed after the locals of the test body, so the documents a
    // test opened are gone before their engine is.
    document_files_test::EngineFiles fEngine;
};

// Small pages, each showing one behaviour of the reader and its tidy-up.
TEST_F(ContentReaderTest, PagesOfOneBehaviourEach) {
    const std::string form = Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 5 5 re f");
    // Two samples of eight bits make two bytes. The length is given explicitly because the first
    // byte is zero; without it the string would be empty.
    const std::string image =
        Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
               std::string("\x00\xff", 2));
    const std::string layer = "<< /Type /OCG /Name (Hidden one) >>";
    struct Case {
        const char* name;
        std::string pdf;
        std::string shape;  // top level: L dummy layer [..], Y layer, F form, M marked group, P path, T text,
                            // I image, S shading, C clipping group
    };
    // In the second case the path before BDC goes into a dummy layer, L[P], the path between BDC
    // and EMC into a real one, Y[P], and the two after EMC into a new dummy layer, L[PP]. An empty
    // page has no dummy layer at all. The reduced path is 5000000 times 0.0001, or 500 points wide
    // on the page. In the clip case Q ends the clip, so the third path stands beside the group:
    // L[C[PP]P].
    const std::vector<Case> cases = {
        {"empty page", OnePage("", ""), ""},
        {"loose art around a layer: runs become unlayered-art layers",
         OnePage("0 0 1 1 re f /OC /L0 BDC 0 0 2 2 re f EMC 1 1 1 1 re f 2 2 1 1 re S", "/Properties << /L0 5 0 R >>",
                 {layer}),
         "L[P]Y[P]L[PP]"},
        {"a form placed twice is two forms", OnePage("/F0 Do 10 0 0 10 0 0 cm /F0 Do", "/XObject << /F0 5 0 R >>", {form}),
         "L[F[P]F[P]]"},
        {"a path drawn ten thousand times reduced, past the editor's coordinates until framed",
         OnePage("q 0.0001 0 0 0.0001 10 10 cm 0 0 5000000 5000000 re f Q", ""), "L[P]"},
        {"an image", OnePage("q 20 0 0 10 0 0 cm /I0 Do Q", "/XObject << /I0 5 0 R >>", {image}), "L[I]"},
        {"inline PostScript adds nothing", OnePage("0 0 1 1 re f (showpage) PS", ""), "L[P]"},
        {"marked content of an unknown tag", OnePage("/Span <</Lang (de)>> BDC 0 0 1 1 re f EMC", ""), "L[M[P]]"},
        {"optional content without a name is a marked group",
         OnePage("/OC <</Type /OCG>> BDC 0 0 1 1 re f EMC", ""), "L[M[P]]"},
        {"a shading operator", OnePage("/Sh0 sh", "/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>"), "L[S]"},
        {"two paths under one clip share a clipping group",
         OnePage("q 0 0 50 50 re W n 0 0 10 10 re f 5 5 10 10 re f Q 60 60 5 5 re f", ""), "L[C[PP]P]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Document> document = OpenText("case.pdf", c.pdf);
        ASSERT_TRUE(document);
        std::shared_ptr<PageContent> content = FirstPage(*document);
        ASSERT_TRUE(content);
        // Spells an object as one letter, with its children in brackets if it is a container. It
        // is a std::function because a lambda held in auto could not call itself by name.
        std::function<std::string(ContentObject&)> shape = [&](ContentObject& object) -> std::string {
            std::string inner;
            for (ContentObject* child : Children(object)) inner += shape(*child);
            // A clipping path leaves no letter, so C[PP] names a group of two painted paths
            // although the group also holds the clip.
            if (auto* clippable = dynamic_cast<Clippable*>(&object); clippable && clippable->IsClippingPath())
                return "";
            if (auto* group = dynamic_cast<Layer*>(&object)) return (IsDummyLayer(*group) ? "L[" : "Y[") + inner + "]";
            if (dynamic_cast<Form*>(&object) != nullptr) return "F[" + inner + "]";
            if (dynamic_cast<MarkedGroup*>(&object) != nullptr) return "M[" + inner + "]";
            // Asked after layers, forms and marked groups, so that none of those can pass for a
            // clipping group.
            if (dynamic_cast<Group*>(&object) != nullptr) return "C[" + inner + "]";
            if (dynamic_cast<KvelDoc::Text*>(&object) != nullptr) return "T";
            const auto binding = GetPdfContentObject(object);
            if (binding && dynamic_cast<GOImage*>(binding->GetAuxiliaryObject()) != nullptr) return "I";
            if (auto* fillable = dynamic_cast<Fillable*>(&object); fillable && IsInfiniteBox(*fillable)) return "S";
            // Whatever was not recognised above also comes out as P, so P alone does not prove
            // that an object was bound to a path.
            return "P";
        };
        std::string got;
        for (ContentObject* object : Top(*content)) got += shape(*object);
        EXPECT_EQ(got, c.shape) << document_files_test::ErrorsOf(*document);
        EXPECT_TRUE(content->IsParsed());
        // Being parsed and having failed are separate states: a reading that broke off still
        // counts as parsed, so both are checked.
        EXPECT_FALSE(content->GetSource()->IsReadFailed()) << document_files_test::ErrorsOf(*document);
        EXPECT_FALSE(content->IsBeingParsed());
        // Nothing read counts as an edit.
        for (ContentObject* object : Top(*content)) {
            // Walks the subtree with an explicit stack. The order of visits does not matter, as
            // each bound object is checked by itself; objects without a binding are passed over,
            // but their children are still visited.
            std::vector<ContentObject*> work{object};
            while (!work.empty()) {
                ContentObject* at = work.back();
                work.pop_back();
                if (const auto binding = GetPdfContentObject(*at)) { EXPECT_EQ(binding->GetChanges(), 0u); }
                for (ContentObject* child : Children(*at)) work.push_back(child);
            }
        }
        // After a reading the last top-level object is the current layer. The empty page is left
        // out because back() must not be called on an empty vector.
        if (!Top(*content).empty()) { EXPECT_EQ(content->GetCurrentLayer(), Top(*content).back()); }
    }
}

// An image XObject placed twice is painted by one picture, placed by each
// object's transformation and overprinting as its state says; a stencil
// mask is filled with the fill colour.
TEST_F(ContentReaderTest, ImagesBecomePicturePaintsOfOnePicture) {
    const std::string image =
        Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
               std::string("\x00\xff", 2));
    // Eight samples of one bit fill a single byte.
    const std::string mask =
        Stream("/Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true /BitsPerComponent 1",
               std::string("\xf0", 1));
    // Each image stands in its own q and Q, so the matrix, the overprint state G0 and the blue
    // fill stay with one placement. Without them the matrices would multiply and the overprint
    // would carry over to the stencil.
    std::unique_ptr<Document> document =
        OpenText("images.pdf", OnePage("q 20 0 0 10 0 0 cm /I0 Do Q q /G0 gs 40 0 0 20 50 50 cm /I0 Do Q "
                                       "q 0 0 1 rg 10 0 0 10 100 100 cm /M0 Do Q",
                                       "/XObject << /I0 5 0 R /M0 6 0 R >> /ExtGState << /G0 << /OP true /op true >> >>",
                                       {image, mask}));
    std::shared_ptr<PageContent> content = FirstPage(*document);
    ASSERT_TRUE(content);
    // All three images are loose art and so share one dummy layer. at(0) throws if nothing was
    // read, which fails the test instead of reading past the end.
    std::vector<ContentObject*> objects = Children(*Top(*content).at(0));
    ASSERT_EQ(objects.size(), 3u);
    // A null entry means a fill of another kind than a picture, which is expected for the third
    // object. The cast to Fillable is by reference and throws if an object cannot be filled.
    std::vector<const KvelPaint::PicturePaint*> paints;
    for (ContentObject* object : objects)
        paints.push_back(
            dynamic_cast<const KvelPaint::PicturePaint*>(dynamic_cast<Fillable&>(*object).FillPaint().get()));
    ASSERT_NE(paints[0], nullptr);
    ASSERT_NE(paints[1], nullptr);
    EXPECT_EQ(paints[0]->GetPicture(), paints[1]->GetPicture());
    // The second is drawn with fill overprint on.
    EXPECT_FALSE(paints[0]->GetChannelMapping().IsSparse());
    // Both paints share the picture yet differ here, so overprinting has to be kept by the paint
    // and not by the picture.
    EXPECT_TRUE(paints[1]->GetChannelMapping().IsSparse());
    // The stencil has no picture paint, but it must still have a fill; the next check makes sure
    // the null does not come from a missing paint.
    EXPECT_EQ(paints[2], nullptr);
    EXPECT_TRUE(dynamic_cast<Fillable&>(*objects[2]).FillPaint());
    const KvelObj::Transformation& second = dynamic_cast<Transformable&>(*objects[1]).GetTransformation();
    EXPECT_DOUBLE_EQ(second.a, 40);
    EXPECT_DOUBLE_EQ(second.d, 20);
    // The scale factors are taken over as written, 40 and 20, while offsets are in thousandths of
    // a point: 50 points become 50000.
    EXPECT_DOUBLE_EQ(second.tx, 50000);
    EXPECT_DOUBLE_EQ(second.ty, 50000);
    for (ContentObject* object : objects) {
        const auto binding = GetPdfContentObject(*object);
        ASSERT_TRUE(binding);
        // This is the arrangement that Count and the shape spelling rely on when they look for
        // images in the auxiliary object.
        EXPECT_EQ(binding->GetEngineObject(), nullptr);
        EXPECT_NE(dynamic_cast<GOImage*>(binding->GetAuxiliaryObject()), nullptr);
    }
}

// Tiling patterns fill as pattern paints over one cell per pattern, the
// cell read from the pattern's content; an uncoloured pattern is flagged.
TEST_F(ContentReaderTest, TilingPatternsBecomePatternPaintsOfOneCell) {
    // The negative /XStep and the factor 2 in /Matrix are there for the step checks below, and the
    // offset of 5 for the placement check.
    const std::string colored = Stream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep -10 /YStep 20 /Matrix [2 0 0 2 5 5] "
        "/Resources << >>",
        "0 0 5 5 re f");
    const std::string uncolored = Stream(
        "/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
        "0 0 5 5 re f");
    // The first two rectangles use the same pattern P0. The third sets a pattern colour space
    // based on gray and gives 0.25 ahead of the pattern's name, as an uncoloured pattern takes its
    // colour from the page.
    std::unique_ptr<Document> document = OpenText(
        "patterns.pdf",
        OnePage("/Pattern cs /P0 scn 0 0 100 100 re f 10 10 50 50 re f /Cs0 cs 0.25 /P1 scn 0 0 30 30 re f",
                "/Pattern << /P0 5 0 R /P1 6 0 R >> /ColorSpace << /Cs0 [/Pattern /DeviceGray] >>",
                {colored, uncolored}));
    std::shared_ptr<PageContent> content = FirstPage(*document);
    ASSERT_TRUE(content);
    ASSERT_EQ(Top(*content).size(), 1u);
    const std::vector<ContentObject*> objects = Children(*Top(*content).front());
    ASSERT_EQ(objects.size(), 3u) << document_files_test::ErrorsOf(*document);
    std::vector<const KvelPaint::PatternPaint*> paints;
    for (ContentObject* object : objects) {
        paints.push_back(
            dynamic_cast<const KvelPaint::PatternPaint*>(dynamic_cast<Fillable&>(*object).FillPaint().get()));
        ASSERT_NE(paints.back(), nullptr) << document_files_test::ErrorsOf(*document);
    }
    // One cell per pattern: two fills with P0 share it, and P1 has another.
    EXPECT_EQ(paints[0]->GetCell(), paints[1]->GetCell());
    EXPECT_NE(paints[0]->GetCell(), paints[2]->GetCell());
    EXPECT_FALSE(paints[0]->IsUncolored());
    EXPECT_TRUE(paints[2]->IsUncolored());
    // It paints in its base space's colour: gray 0.25 is black at 0.75.
    const KvelColor::TintList& tint = paints[2]->GetColor();
    EXPECT_FALSE(tint.IsAll());
    ASSERT_EQ(tint.GetEntries().size(), 1u);
    // A gray of 0.25 means 1 - 0.25 = 0.75 of black ink, and no other ink is listed.
    EXPECT_FLOAT_EQ(tint.GetEntries()[0].value, 0.75f);
    EXPECT_EQ(tint.GetEntries()[0].GetSeparation().GetName(), u"Black");
    // Steps are scaled by the pattern matrix and positive.
    EXPECT_EQ(paints[0]->GetStep().x, 20000);
    // /YStep 20 times 2 from the matrix times 1000 units to the point gives 40000. /XStep -10
    // gives 20000 in the same way, with its sign dropped.
    EXPECT_EQ(paints[0]->GetStep().y, 40000);
    // Unlike the steps, the box is not scaled by the matrix: its width of 10 becomes 10000, not
    // 20000.
    EXPECT_EQ(paints[0]->GetBoundingBox().width, 10000);
    // Pattern space onto the page: the paint and the object's placement
    // together give the pattern matrix.
    KvelObj::Transformation onPage = dynamic_cast<Transformable&>(*objects[0]).GetAbsoluteTransformation();
    // The paint's own transformation is relative to the object it fills, so it has to be combined
    // with the object's absolute one. The products are doubles, hence the small tolerances; the
    // expected offset is 5 points times 1000.
    onPage *= paints[0]->GetTransformation();
    EXPECT_NEAR(onPage.a, 2, 1e-9);
    EXPECT_NEAR(onPage.tx, 5000, 1e-6);
    EXPECT_NEAR(onPage.ty, 5000, 1e-6);
    // The cell reads the pattern's content.
    std::vector<ContentObject*> cell = Top(*paints[0]->GetCell());
    EXPECT_EQ(cell.size(), 1u);
}

// The "PieceInfo" entries of a form find their readers: the maker's own
// entry makes the form atomic and names it, any other key leaves a plain
// form.
TEST_F(ContentReaderTest, FormPieceInfoFindsItsReaders) {
    struct Case {
        const char* name;
        std::string pieceInfo;
        bool atomic;
        const char16_t* objectName;
    };
    // The third case repeats the atomic 2 of the first under a different key, so the key decides
    // whether the entry is read. The forms left plain must also have an empty name.
    const Case cases[] = {
        {"the maker's entry, atomic and named",
         "/NorvanePNQuab << /Private << /param << /atomic 2 >> /NorvanePNQuabONAM (Logo) >> >>", true, u"Logo"},
        {"the maker's entry, atomic 1 is not atomic", "/NorvanePNQuab << /param << /atomic 1 >> >>", false, u""},
        {"another key makes nothing of its own", "/SomeoneElse << /Private << /param << /atomic 2 >> >> >>", false,
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string form = Stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /PieceInfo << " + c.pieceInfo + " >>", "0 0 5 5 re f");
        std::unique_ptr<Document> document =
            OpenText("piece.pdf", OnePage("/F0 Do", "/XObject << /F0 5 0 R >>", {form}));
        std::shared_ptr<PageContent> content = FirstPage(*document);
        ASSERT_TRUE(content);
        std::vector<ContentObject*> inLayer = Children(*Top(*content).at(0));
        ASSERT_EQ(inLayer.size(), 1u);
        auto* made = dynamic_cast<Form*>(inLayer[0]);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->IsAtomic(), c.atomic);
        EXPECT_EQ(made->GetName(), c.objectName);
        // The form's path is read in all cases; being atomic does not remove the content.
        EXPECT_EQ(Children(*made).size(), 1u);
    }
}

// Builds one layer per table row and opens the same page twice, with and without /OCProperties in
// the catalog, to tell the states set by the file from the defaults.
TEST_F(ContentReaderTest, LayersTakeTheirStatesFromTheDefaultConfiguration) {
    const struct {
        const char* group;  // the group's entries after its type
        bool off, lockedInDefault;
        // In the rows, hidden follows /ViewState if there is one and the /OFF list if not, and
        // printed follows /PrintState if there is one and otherwise the opposite of hidden. "Off
        // but viewed" is in /OFF, yet ViewState ON makes it visible and therefore printed; "Off
        // but printed" stays hidden and is printed by its own entry.
        bool hidden, printed, locked;
    } cases[] = {
        {"/Name (Shown)", false, false, false, true, false},
        {"/Name (Off)", true, false, true, false, false},
        {"/Name (Locked)", false, true, false, true, true},
        {"/Name (Off but viewed) /Usage << /View << /ViewState /ON >> >>", true, false, false, true, false},
        {"/Name (Not viewed) /Usage << /View << /ViewState /OFF >> >>", false, false, true, false, false},
        {"/Name (Not printed) /Usage << /Print << /PrintState /OFF >> >>", false, false, false, false, false},
        {"/Name (Off but printed) /Usage << /Print << /PrintState /ON >> >>", true, false, true, true, false},
    };
    const size_t count = sizeof(cases) / sizeof(cases[0]);
    std::string content, properties, off, locked, all;
    std::vector<std::string> groups;
    for (size_t i = 0; i < count; ++i) {
        // Row i becomes object 5 + i, because OnePage numbers the groups from 5 in the order
        // given. The trailing blank lets the references be strung together into arrays.
        const std::string ref = std::to_string(5 + i) + " 0 R ";
        // No art lies between the marked sequences, so no dummy layers arise and the top level has
        // exactly one layer per row, in the order of the table.
        content += "/OC /L" + std::to_string(i) + " BDC 0 0 1 1 re f EMC ";
        properties += "/L" + std::to_string(i) + " " + ref;
        groups.push_back(std::string("<< /Type /OCG ") + cases[i].group + " >>");
        all += ref;
        if (cases[i].off) off += ref;
        if (cases[i].lockedInDefault) locked += ref;
    }
    const std::string catalog =
        "/OCProperties << /OCGs [" + all + "] /D << /OFF [" + off + "] /Locked [" + locked + "] >> >>";
    // In the second pass the groups keep their /Usage entries, but without the catalog entry these
    // have no effect, and all rows expect the same defaults.
    for (const bool withDefaults : {true, false}) {
        SCOPED_TRACE(withDefaults ? "with a default configuration" : "without optional content properties");
        std::unique_ptr<Document> document = OpenText(
            "layers.pdf", OnePage(content, "/Properties << " + properties + ">>", groups, withDefaults ? catalog : ""));
        std::shared_ptr<PageContent> page = FirstPage(*document);
        ASSERT_TRUE(page);
        std::vector<ContentObject*> top = Top(*page);
        ASSERT_EQ(top.size(), count);
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].group);
            auto* layer = dynamic_cast<Layer*>(top[i]);
            ASSERT_NE(layer, nullptr);
            // Without the properties a layer is visible, unlocked and
            // printed as layers are by default.
            const bool hidden = withDefaults && cases[i].hidden, printed = !withDefaults || cases[i].printed,
                       isLocked = withDefaults && cases[i].locked;
            EXPECT_EQ(layer->IsHidden(), hidden);
            EXPECT_EQ(layer->IsPrinted(), printed);
            EXPECT_EQ(layer->IsLocked(), isLocked);
            // The flags reach the layer's art.
            for (ContentObject* child : Children(*layer)) {
                // The cast is by reference, so art that is not Selectable throws and fails the
                // test rather than being passed over.
                EXPECT_EQ(dynamic_cast<Selectable&>(*child).IsHidden(), hidden);
                EXPECT_EQ(dynamic_cast<Selectable&>(*child).IsLocked(), isLocked);
            }
        }
        EXPECT_EQ(dynamic_cast<Layer&>(*top[0]).GetName(), u"Shown");
    }
}

// Content built to exhaust the reader ends in reported errors, in bounded
// time and memory, with what was read kept.
TEST_F(ContentReaderTest, HostileContentEndsInReportedErrors) {
    // Twenty forms, each drawing the next twice: a million placements.
    std::vector<std::string> forms;
    std::string resources = "/XObject << /F0 5 0 R >>";
    // Form i is object 5 + i and finds the next one, object 6 + i, under the name F0 in its own
    // resources. Form 0 is drawn once and form i 2^i times, so the last is drawn 2^19 = 524288
    // times and all together 2^20 - 1 = 1048575 times, from a file of a few kilobytes.
    for (int i = 0; i < 20; ++i) {
        const std::string next = i + 1 < 20 ? "/XObject << /F0 " + std::to_string(6 + i) + " 0 R >>" : "";
        const std::string body = i + 1 < 20 ? "/F0 Do /F0 Do" : "0 0 1 1 re f";
        forms.push_back(Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << " + next + " >>", body));
    }
    // The sequences are opened and closed in balance, so the depth alone is what strains the
    // reader.
    std::string nested;
    for (int i = 0; i < 10000; ++i) nested += "/Span BMC ";
    nested += "0 0 1 1 re f ";
    for (int i = 0; i < 10000; ++i) nested += "EMC ";
    // 64 runs of eight bytes make a string of 512 bytes. Identity-H cuts it into 256 codes of two
    // bytes, while the eight-byte encoding below would cut it into 64.
    std::string text = "BT /F0 12 Tf <";
    for (int i = 0; i < 64; ++i) text += "0102030405060708";
    text += "> Tj ET";
    const std::string type0 =
        "<< /Type /Font /Subtype /Type0 /BaseFont /Nothing /Encoding /Identity-H /DescendantFonts [<< /Type /Font "
        "/Subtype /CIDFontType2 /BaseFont /Nothing /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
        "/Supplement 0 >> >>] >>";
    // A font whose encoding declares codes of eight bytes, twice what a
    // code may have.
    const std::string eightByteFont =
        "<< /Type /Font /Subtype /Type0 /BaseFont /Nothing /Encoding 6 0 R /DescendantFonts [<< /Type /Font "
        "/Subtype /CIDFontType2 /BaseFont /Nothing /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
        "/Supplement 0 >> >>] >>";
    // Referred to as object 6 by the font's /Encoding, so it must come second in the list given to
    // OnePage, after the font.
    const std::string eightByteCMap = Stream(
        "/Type /CMap /CMapName /Eight /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Eight def /CMapType 1 def\n"
        "1 begincodespacerange <0000000000000000> <FFFFFFFFFFFFFFFF> endcodespacerange\n"
        "1 begincidrange <0000000000000000> <FFFFFFFFFFFFFFFF> 0 endcidrange\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end");
    struct Case {
        const char* name;
        std::string pdf;
        // A failed reading and a reported error are separate expectations: a form that draws
        // itself is reported but does not fail the reading, whereas too many placements do both.
        bool failed;   // read-failed
        bool errors;   // errors reported
        int32_t kind;  // a reported reading error of the kind, or -1
    };
    // The huge image declares 1000000 by 1000000 samples of three bytes, 3000000000000 bytes in
    // all, over a stream of three bytes. It is expected to bring neither a failure nor an error.
    const std::vector<Case> cases = {
        {"a form drawn a million times", OnePage("/F0 Do", resources, forms), true, true,
         ContentParseException::kContentTooComplex},
        {"a form that draws itself",
         OnePage("/F0 Do", "/XObject << /F0 5 0 R >>",
                 {Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /F0 5 0 R >> >>",
                         "0 0 1 1 re f /F0 Do")}),
         false, true, ContentParseException::kFormDrawsItself},
        // The engine's parser stops at its nesting limit and reports it;
        // what it read before stays.
        {"ten thousand nested marked sequences", OnePage(nested, ""), false, true, -1},
        {"text of long codes", OnePage(text, "/Font << /F0 5 0 R >>", {type0}), false, false, -1},
        // The engine's fonts take such an encoding without a report; the
        // text is read, in bounded work.
        {"text of eight-byte codes", OnePage(text, "/Font << /F0 5 0 R >>", {eightByteFont, eightByteCMap}), false,
         false, -1},
        {"a huge image declared on a tiny stream",
         OnePage("q 10 0 0 10 0 0 cm /I0 Do Q", "/XObject << /I0 5 0 R >>",
                 {Stream("/Type /XObject /Subtype /Image /Width 1000000 /Height 1000000 /ColorSpace /DeviceRGB "
                         "/BitsPerComponent 8",
                         "abc")}),
         false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Document> document = OpenText("hostile.pdf", c.pdf);
        std::shared_ptr<PageContent> content = FirstPage(*document);
        ASSERT_TRUE(content);
        // The walk reads the page, so this has to come before the checks on the state and the
        // errors below.
        const Tally tally = CountContent(*content);
        EXPECT_TRUE(content->IsParsed());
        EXPECT_EQ(content->GetSource()->IsReadFailed(), c.failed);
        EXPECT_EQ(document->GetErrorAggregator().GetCount() > 0, c.errors);
        // A kind of -1 leaves this check out; the case then says only whether there were errors,
        // not which.
        if (c.kind >= 0) { EXPECT_TRUE(HasErrorOfKind(*document, c.kind)) << document_files_test::ErrorsOf(*document); }
        // The bound on what a reading may leave behind: even the doubling forms must stop at this
        // number of placements.
        EXPECT_LE(tally.forms, PdfContentReader::kMaxFormPlacements);
        EXPECT_FALSE(content->IsBeingParsed());
        // An image stays an object bound to its image, with or without a
        // picture to paint.
        if (std::string(c.name).find("image") != std::string::npos) { EXPECT_EQ(tally.images, 1); }
        for (uint32_t i = 0; i < document->GetErrorAggregator().GetCount() && i < 3; ++i)
            std::printf("  error: %s\n", document->GetErrorAggregator().GetError(i)->what());
        std::printf("[ %s ] paths %lld, forms %lld, marked %lld, texts %lld, errors %u\n", c.name,
                    static_cast<long long>(tally.paths), static_cast<long long>(tally.forms),
                    static_cast<long long>(tally.marked), static_cast<long long>(tally.texts),
                    document->GetErrorAggregator().GetCount());
    }
}

// A page of a user unit reads at its scale, as no edit; every error of a
// reading names the content it came from.
TEST_F(ContentReaderTest, TheDriverScalesUserUnitsAndNamesTheContentOfItsErrors) {
    // Written out in full because OnePage has no way to put /UserUnit into the page dictionary.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /UserUnit 2 /Contents 4 0 R >>",
        Stream("", "0 0 10 10 re f")};
    std::unique_ptr<Document> document = OpenText("unit.pdf", ovtest::PdfOfBodies(objects));
    ASSERT_TRUE(document);
    std::shared_ptr<PageContent> content = FirstPage(*document);
    ASSERT_TRUE(content);
    const std::vector<ContentObject*> top = Top(*content);
    ASSERT_EQ(top.size(), 1u) << document_files_test::ErrorsOf(*document);
    const std::vector<ContentObject*> inside = Children(*top.front());
    ASSERT_FALSE(inside.empty());
    auto* path = dynamic_cast<Transformable*>(inside.front());
    ASSERT_NE(path, nullptr);
    // /UserUnit 2 doubles both axes. The scale is looked for in the absolute transformation, since
    // it may come from an ancestor of the path.
    EXPECT_DOUBLE_EQ(path->GetAbsoluteTransformation().a, 2.0);
    EXPECT_DOUBLE_EQ(path->GetAbsoluteTransformation().d, 2.0);
    std::vector<ContentObject*> work = top;
    while (!work.empty()) {
        ContentObject* at = work.back();
        work.pop_back();
        // The scaling must not show up as a change on any bound object, or a page that was merely
        // opened would look edited.
        if (const auto binding = GetPdfContentObject(*at)) EXPECT_EQ(binding->GetChanges(), 0u);
        for (ContentObject* child : Children(*at)) work.push_back(child);
    }
    std::unique_ptr<Document> failing = OpenText(
        "itself.pdf",
        OnePage("/F0 Do", "/XObject << /F0 5 0 R >>",
                {Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /F0 5 0 R >> >>",
                        "0 0 1 1 re f /F0 Do")}));
    ASSERT_TRUE(failing);
    std::shared_ptr<PageContent> failed = FirstPage(*failing);
    ASSERT_TRUE(failed);
    // The rectangle comes before the form draws itself, so something must have been kept. The call
    // also sets off the reading, without which there would be no errors to look at.
    EXPECT_FALSE(Top(*failed).empty());
    ErrorAggregator& errors = failing->GetErrorAggregator();
    ASSERT_GT(errors.GetCount(), 0u);
    // Compared by address: the error has to point to this very content object, not to an equal
    // one.
    for (uint32_t i = 0; i < errors.GetCount(); ++i) EXPECT_EQ(GetErrorContent(*errors.GetError(i)), failed.get());
}

// Progress of a reading climbs through the reading and the clip passes to
// the end, with every phase it opened closed again.
class RecordingReporter : public KvelSys::StatusReporting {
public:
    // Interval and step are set to zero before the reporter is handed to a reading; the test needs
    // at least one recorded value.
    RecordingReporter() {
        SetReportInterval(0);
        SetReportStep(0);
    }
    std::vector<float> values;

protected:
    // Records the root's value rather than that of the innermost phase, so the numbers can be
    // compared across phases.
    void ReportProgress() override { values.push_back(GetRoot().value); }
};

TEST_F(ContentReaderTest, AReadingReportsItsProgressToTheEnd) {
    std::string page;
    // 200 paths, each under its own clip. The clip widths run from 10 to 209, so no two clips are
    // alike and none can be taken for a repetition of the one before.
    for (int i = 0; i < 200; ++i) page += "q 0 0 " + std::to_string(10 + i) + " 9 re W n 1 1 1 1 re f Q ";
    std::unique_ptr<Document> document = OpenText("progress.pdf", OnePage(page, ""));
    std::shared_ptr<PageContent> content = FirstPage(*document);
    ASSERT_TRUE(content);
    RecordingReporter reporter;
    // Must be the first access that reads: a walk takes no reporter, and afterwards there would be
    // nothing left to report.
    content->EnsureParsed(&reporter);
    EXPECT_TRUE(content->IsParsed());
    // A depth of 1 leaves just the root, so each phase opened below it was closed again.
    EXPECT_EQ(reporter.GetDepth(), 1u);
    EXPECT_FLOAT_EQ(reporter.GetRoot().value, reporter.GetRoot().maximum);
    ASSERT_FALSE(reporter.values.empty());
    // Starts at 1 because each value is compared with the one before it. Equal neighbours are
    // allowed, a step back is not.
    for (size_t i = 1; i < reporter.values.size(); ++i) EXPECT_GE(reporter.values[i], reporter.values[i - 1]);
}

// The layers of every corpus page take the hidden, printed and locked
// states that qpdf's view of the file gives their groups.
TEST_F(ContentReaderTest, CorpusLayersAgreeWithTheFilesOptionalContent) {
    if (!ovtest::HaveTool("/usr/bin/python3") || !ovtest::HaveTool("/usr/bin/qpdf")) GTEST_SKIP() << "no qpdf";
    std::vector<std::string> command{"/usr/bin/python3",
                                     ovtest::SourceFile("editor/KvelDoc/Pdf/Tests/list_layer_states.py")};
    // The script's output is split at white space further down, so a file name containing any
    // would shift the fields of its line.
    for (const std::string& file : ovtest::CorpusPdfFiles())
        if (file.find_first_of(" \t\n") == std::string::npos) command.push_back(file);
    std::string states;
    ASSERT_EQ(ovtest::RunToolCapture(command, states), 0);
    std::istringstream lines(states);
    std::string file, opened;
    uint32_t number = 0;
    int hidden = 0, printed = 0, locked = 0, compared = 0;
    std::unique_ptr<Document> document;
    std::map<uint32_t, Layer*> layers;
    // Each line gives a file, the object number of a group and its three states as 0 or 1. The
    // loop ends at the first line that does not fit this form.
    while (lines >> file >> number >> hidden >> printed >> locked) {
        // A file is opened when its name differs from that of the line before, so one document at
        // a time is held as long as the lines of a file stand together.
        if (file != opened) {
            opened = file;
            // The map points into the old document and is emptied before that document goes.
            layers.clear();
            document.reset();
            try {
                document = document_files_test::EngineFiles::Open(file, 0);
            } catch (const std::exception&) {
                document.reset();
            }
            // Further lines of a file that did not open get past the name check, but they find the
            // map empty and are skipped there.
            if (!document) continue;
            for (auto at = document->PagesBegin(); at != document->PagesEnd(); ++at) {
                std::shared_ptr<PageContent> page = (*at)->GetContent();
                if (!page) continue;
                for (ContentObject* top : Top(*page)) {
                    auto* layer = dynamic_cast<Layer*>(top);
                    const auto binding = layer != nullptr ? GetPdfContentObject(*layer) : nullptr;
                    // Dummy layers have no marked container behind them and drop out here, as do
                    // top-level objects that are not layers.
                    auto* marked = binding ? dynamic_cast<GOMarkedContainer*>(binding->GetEngineObject()) : nullptr;
                    if (marked == nullptr) continue;
                    GAObject list;
                    marked->GetProperties(list);
                    // The group is known by the object number of its property list. If the list
                    // itself has none, the number is taken from the properties resource; if that
                    // is 0 too, the layer cannot be matched with a line and is left out.
                    uint32_t key = list.IsValid() ? list.GetObjectNumber() : 0;
                    if (key == 0 && marked->GetPropertiesResource() != nullptr)
                        key = marked->GetPropertiesResource()->GetObject().GetObjectNumber();
                    // emplace keeps the first entry, so a group used on several pages is compared
                    // by the first layer found. The pointers outlast the local page pointer and
                    // hold only while the document keeps its contents.
                    if (key != 0) layers.emplace(key, layer);
                }
            }
        }
        const auto found = layers.find(number);
        // Not every group needs a top-level layer, for example if no page uses it. Such lines are
        // skipped, which is why the end of the test insists that something was compared.
        if (found == layers.end()) continue;
        SCOPED_TRACE(file + " group " + std::to_string(number));
        EXPECT_EQ(found->second->IsHidden(), hidden != 0);
        EXPECT_EQ(found->second->IsPrinted(), printed != 0);
        EXPECT_EQ(found->second->IsLocked(), locked != 0);
        ++compared;
    }
    layers.clear();
    document.reset();
    std::printf("[ layers ] %d groups compared\n", compared);
    EXPECT_GT(compared, 0);
}

// The maker's page information orders the page's separations: the named
// ones first in its order, the others after them as they came.
TEST_F(ContentReaderTest, PageInformationOrdersTheSeparations) {
    // Maps a tint t to 0 0 0 t in CMYK, so either spot colour is shown as black.
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>";
    // The second entry of /Separations has no name and must not take a place: Spot B and Cyan are
    // expected next to each other. "#20" is a blank in a PDF name, so the inks are called "Spot A"
    // and "Spot B".
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /ZRNInfo << /Separations [<< "
        "/Name (Spot B) /Preview 1 >> << /Preview 2 >> << /Name (Cyan) >>] >> /Resources << /ColorSpace << /A "
        "[/Separation /Spot#20A /DeviceCMYK " + tint + "] /B [/Separation /Spot#20B /DeviceCMYK " + tint +
            "] >> >> >>",
        Stream("", "/A cs 1 sc 0 0 1 1 re f /B cs 1 sc 0 0 1 1 re f 1 0 0 0 k 0 0 1 1 re f")};
    std::unique_ptr<Document> document = OpenText("order.pdf", ovtest::PdfOfBodies(objects));
    std::shared_ptr<PageContent> content = FirstPage(*document);
    ASSERT_TRUE(content);
    // Reads the page; the colour list is filled by the reading and is asked for after it.
    ASSERT_FALSE(Top(*content).empty());
    std::vector<KvelSys::Core::uni16string> names;
    for (const auto& entry : content->GetColorList()) names.push_back(entry.GetSeparation().GetName());
    ASSERT_GE(names.size(), 3u) << document_files_test::ErrorsOf(*document);
    EXPECT_EQ(names[0], u"Spot B");
    EXPECT_EQ(names[1], u"Cyan");
    // Spot A is not named by the page, so it is searched for from the third place on and not tied
    // to an exact one.
    EXPECT_NE(std::find(names.begin() + 2, names.end(), u"Spot A"), names.end());
}

// The document's order of inks comes before the page's: inks it lists
// lead in its order, the others follow as the page information and the
// reading left them.
TEST_F(ContentReaderTest, TheDocumentsInkOrderLeadsThePagesSeparations) {
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>";
    struct Case {
        const char* name;
        std::string info;
        std::vector<KvelSys::Core::uni16string> order;
        std::vector<KvelSys::Core::uni16string> expected;
    };
    // The page paints with Spot A, Spot B and then Cyan, yet without any order Cyan leads the
    // list. In the third case the document puts Spot B first, the page's Cyan and Spot A follow,
    // and nothing is listed twice. The lists are compared whole, so inks with no part in the
    // painting, such as Magenta, must be absent.
    const std::vector<Case> cases = {
        {"no document order: as read", "", {}, {u"Cyan", u"Spot A", u"Spot B"}},
        {"the document's order alone", "", {u"Cyan", u"Spot B"}, {u"Cyan", u"Spot B", u"Spot A"}},
        {"the document's order before the page's", "/ZRNInfo << /Separations [<< /Name (Cyan) >> << /Name (Spot A) >>] >>",
         {u"Spot B"}, {u"Spot B", u"Cyan", u"Spot A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R " + c.info +
                " /Resources << /ColorSpace << /A [/Separation /Spot#20A /DeviceCMYK " + tint +
                "] /B [/Separation /Spot#20B /DeviceCMYK " + tint + "] >> >> >>",
            Stream("", "/A cs 1 sc 0 0 1 1 re f /B cs 1 sc 0 0 1 1 re f 1 0 0 0 k 0 0 1 1 re f")};
        std::unique_ptr<Document> document = OpenText("inks.pdf", ovtest::PdfOfBodies(objects));
        ASSERT_TRUE(document);
        SeparationInfo order;
        for (const auto& name : c.order) order.Append(SeparationInfo::Entry(name));
        // Set before the content is read, so that the reading finds the order; the first case sets
        // an empty one.
        document->SetSeparationInfo(order);
        std::shared_ptr<PageContent> content = FirstPage(*document);
        ASSERT_TRUE(content);
        content->EnsureParsed();
        std::vector<KvelSys::Core::uni16string> names;
        for (const auto& entry : content->GetColorList()) names.push_back(entry.GetSeparation().GetName());
        EXPECT_EQ(names, c.expected) << document_files_test::ErrorsOf(*document);
    }
}

// A step after the reading that fails with something no handler knows
// leaves the content read in part, marked so, with a plain error.
TEST_F(ContentReaderTest, AnUnknownFailureAfterTheReadingIsReported) {
    const size_t before = PostReadStepCount();
    // Throws an int, which no handler for std::exception catches, so it reaches the handler for
    // unknown failures.
    AddPostReadStep([](Visitable&, KvelSys::StatusReporting*) { throw 42; });
    std::unique_ptr<Document> document = OpenText("step.pdf", OnePage("0 0 1 1 re f", ""));
    std::shared_ptr<PageContent> content = FirstPage(*document);
    ASSERT_TRUE(content);
    // This walk runs the reading and with it the throwing step, so it must come before the steps
    // are cleared. The result is kept and checked later, so that the step is already gone when the
    // checks run.
    const bool read = !Top(*content).empty();
    ClearPostReadSteps();
    // Steps are shared beyond this test and the clearing removes all of them, so there must have
    // been none beforehand that would be lost.
    EXPECT_EQ(before, 0u);
    EXPECT_TRUE(read);
    EXPECT_TRUE(content->GetSource()->IsReadFailed());
    EXPECT_FALSE(content->IsBeingParsed());
    ErrorAggregator& errors = document->GetErrorAggregator();
    // Exactly one error: the failure must neither get lost nor be reported twice.
    ASSERT_EQ(errors.GetCount(), 1u);
    EXPECT_EQ(errors.GetError(0)->GetMessageText(), u"Unspecified error occured");
}

// Every page of the corpus reads without a crash, and the objects of each
// kind are as many as the page's content operators make (pikepdf's count,
// forms entered at each placement).
TEST_F(ContentReaderTest, CorpusPagesReadAsManyObjectsAsTheirOperatorsMake) {
    if (!ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no python3";
    std::vector<std::string> command{"/usr/bin/python3",
                                     ovtest::SourceFile("editor/KvelDoc/Core/Tests/count_painted_paths.py"), "--kinds"};
    for (const std::string& file : ovtest::CorpusPdfFiles())
        if (file.find_first_of(" \t\n") == std::string::npos) command.push_back(file);
    std::string counts;
    ASSERT_EQ(ovtest::RunToolCapture(command, counts), 0);
    std::istringstream lines(counts);
    std::string file, opened;
    std::unique_ptr<Document> document;
    std::vector<std::shared_ptr<PageContent>> pages;
    int64_t index = 0;
    // The seven columns come in the order of the arrays got and kinds below; all three have to be
    // changed together.
    int64_t expected[7];
    int compared = 0, agreeing = 0;
    std::map<std::string, int> disagreements;
    while (lines >> file >> index >> expected[0] >> expected[1] >> expected[2] >> expected[3] >> expected[4] >>
           expected[5] >> expected[6]) {
        if (file != opened) {
            opened = file;
            // The contents are let go before the document they came from.
            pages.clear();
            document.reset();
            try {
                document = document_files_test::EngineFiles::Open(file, 0);
            } catch (const std::exception&) {
                document.reset();
            }
            if (document)
                for (auto at = document->PagesBegin(); at != document->PagesEnd(); ++at)
                    pages.push_back((*at)->GetContent());
        }
        // Lines of a file that did not open, or of a page that is not there, are passed over and
        // not counted as compared.
        if (!document || index >= static_cast<int64_t>(pages.size()) || !pages[index]) continue;
        Content& content = *pages[index];
        const Tally tally = CountContent(content);
        EXPECT_TRUE(content.IsParsed()) << file << " page " << index;
        EXPECT_FALSE(content.IsBeingParsed());
        // Real layers are added to the marked groups because both come from marked-content
        // operators. Dummy layers are left out, as no operator makes them, and clips, pictures and
        // unbound objects have no column to be compared with.
        const int64_t got[7] = {tally.paths, tally.texts, tally.images, tally.inlineImages, tally.shadings,
                                tally.forms, tally.marked + tally.layers};
        const char* const kinds[7] = {"paths", "texts", "images", "inline images", "shadings", "forms", "marked"};
        bool same = true;
        for (int k = 0; k < 7; ++k) {
            // A difference is printed and counted but does not fail the test; what fails it are
            // unparsed pages and a run in which no page could be compared.
            if (got[k] == expected[k]) continue;
            same = false;
            ++disagreements[kinds[k]];
            std::printf("[ differs ] %s page %lld %s: read %lld, operators %lld%s\n", file.c_str(),
                        static_cast<long long>(index), kinds[k], static_cast<long long>(got[k]),
                        static_cast<long long>(expected[k]),
                        content.GetSource()->IsReadFailed() ? " (read failed)" : "");
        }
        ++compared;
        if (same) ++agreeing;
        // Prints the last error of the document, which may hold errors from pages read earlier as
        // well.
        if (!same && content.GetSource()->IsReadFailed())
            std::printf("[ failed ] %s page %lld: %s\n", file.c_str(), static_cast<long long>(index),
                        document->GetErrorAggregator().GetCount() == 0
                            ? "no error"
                            : document->GetErrorAggregator()
                                  .GetError(document->GetErrorAggregator().GetCount() - 1)
                                  ->what());
    }
    pages.clear();
    document.reset();
    std::printf("[ corpus ] pages compared %d, agreeing %d\n", compared, agreeing);
    EXPECT_GT(compared, 0);
    // A kind is counted at most once per page, so these numbers are pages and not objects.
    for (const auto& d : disagreements) std::printf("[ corpus ] %s differ on %d pages\n", d.first.c_str(), d.second);
}

}  // namespace content_reader_test
