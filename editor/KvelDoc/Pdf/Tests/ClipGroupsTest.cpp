/*
 * Opens small PDF pages and checks where their clips end up in the editor's object tree. ClipPage
 * builds the bytes, the fixture's Open writes and loads them, and Shape turns the objects read
 * into a short string that is compared with the expected one. Clips are left out of that string,
 * so their place among the children is checked separately. Further tests cover an image merged
 * with its clip, the clip sets and scores on their own, and a page of a hundred thousand paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClipLists.h"
#include "ContentClasses.h"
#include "DocumentFilesTestSupport.h"
#include "DummyLayer.h"
#include "GOClipPath.h"
#include "GOImage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "InfiniteBox.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "PdfClipGroups.h"
#include "PdfContentReader.h"
#include "PicturePaint.h"

namespace clip_groups_test {

using namespace KvelDoc;

// The length is taken from the data, so binary image bytes may be passed as well as operators.
std::string ClipStream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// The catalog, page tree, page and content stream are objects 1 to 4, so the first entry of the
// last argument is object 5, the second object 6. The resources in the cases refer to them by
// these numbers.
std::string ClipPage(const std::string& content, const std::string& resources,
                     const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources +
            " >> /Contents 4 0 R >>",
        ClipStream("", content)};
    objects.insert(objects.end(), more.begin(), more.end());
    return ovtest::PdfOfBodies(objects);
}

std::vector<ContentObject*> ChildObjects(ContentObject& object) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

std::vector<ContentObject*> TopObjects(Content& content) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

// Being able to clip is not enough: the object must be serving as a clipping path at the moment.
bool IsClip(ContentObject& object) {
    auto* clippable = dynamic_cast<Clippable*>(&object);
    return clippable != nullptr && clippable->IsClippingPath();
}

// The width in points of the engine clip an object was made from; 0 for none.
long ClipWidth(ContentObject& object) {
    // An object without a binding, or bound to something other than a clip path, gives 0 and shows
    // up as C0 in a shape.
    const auto binding = GetPdfContentObject(object);
    auto* clip = binding ? dynamic_cast<GOClipPath*>(binding->GetEngineObject()) : nullptr;
    if (clip == nullptr) return 0;
    GRectBase<double> box;
    clip->GetBoundingBox(box);
    return std::lround(box.right - box.left);
}

// L dummy layer, M marked group, F form, C<w> clipping group whose clip is
// w points wide, P path, I<w> image and S<w> shading whose own outline (before
// its transformation) is w points wide (a shading's unbounded box shows no
// width).
std::string Shape(ContentObject& object) {
    // A clip adds nothing to the string; its group shows it through the width instead.
    if (IsClip(object)) return "";
    std::string inner;
    ContentObject* clip = nullptr;
    for (ContentObject* child : ChildObjects(object)) {
        // The first clip among the children gives the group its width.
        if (IsClip(*child) && clip == nullptr) clip = child;
        inner += Shape(*child);
    }
    if (auto* layer = dynamic_cast<Layer*>(&object)) return (IsDummyLayer(*layer) ? "L[" : "Y[") + inner + "]";
    if (dynamic_cast<Form*>(&object) != nullptr) return "F[" + inner + "]";
    if (dynamic_cast<MarkedGroup*>(&object) != nullptr) return "M[" + inner + "]";
    // Asked after the layer, form and marked group, so what those tests recognise is not written
    // as a clipping group. A group without a clip shows as C?.
    if (dynamic_cast<Group*>(&object) != nullptr)
        return "C" + (clip != nullptr ? std::to_string(ClipWidth(*clip)) : std::string("?")) + "[" + inner + "]";
    const auto binding = GetPdfContentObject(object);
    // An outline narrower than the unbounded box is a clip taken over.
    const long width = std::lround(object.GetBoundingBox(1, 1.0).width / 1000.0);
    // Widths of 10000 points and more count as unbounded and are left out, so such a shading is a
    // bare S.
    const std::string merged = width < 10000 ? std::to_string(width) : "";
    if (binding && dynamic_cast<GOImage*>(binding->GetAuxiliaryObject()) != nullptr) return "I" + merged;
    if (binding && dynamic_cast<GOShading*>(binding->GetAuxiliaryObject()) != nullptr) return "S" + merged;
    return "P";
}

class ClipGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        // Skipping returns from SetUp at once, so the reader is registered only when the engine
        // has started.
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        RegisterPdfContentReader();
    }

    std::unique_ptr<Document> Open(const std::string& pdf) {
        const std::string path = fEngine.Scratch().File("clips.pdf");
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before it is opened. Each call overwrites the same scratch file.
        std::ofstream(path, std::ios::binary) << pdf;
        return document_files_test::EngineFiles::Open(path, 0);
    }

    document_files_test::EngineFiles fEngine;
};

// Each page read shows where its clips end up.
TEST_F(ClipGroupsTest, ClipsBecomeNestedClippingGroups) {
    // Both paths sit under a clip 5 points wide and within the form's box, which gives F[C5[PP]].
    const std::string form = ClipStream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]",
                                        "q 0 0 5 5 re W n 0 0 1 1 re f 1 1 1 1 re f Q");
    // The size is given with the two pixels because the first one is a zero byte, which would
    // otherwise end the string.
    const std::string image =
        ClipStream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                   std::string("\x00\xff", 2));
    const std::string shading =
        "/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Function << /FunctionType 2 "
        "/Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>";
    // The path is 5 points wide in a box of 10, so the box cuts nothing.
    const std::string boxed =
        ClipStream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 5 5 re f");
    // The first path is 12 points wide and passes the box of 10, so the form needs its box as a
    // clip.
    const std::string crossing =
        ClipStream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 12 5 re f 1 1 2 2 re f");
    // The name is more than a label: the checks after the loop over the tree look for "box",
    // "past" and a leading "no clips" in it, so rewording a case can switch them on or off.
    struct Case {
        const char* name;
        std::string pdf;
        std::string shape;
    };
    // In the second case the first path is drawn under the clip of 50 alone and the next two under
    // 50 and 40. The clip shared by all three becomes the outer group, holding the first path and
    // an inner group for the others: C50[PC40[PP]]. The I1 in the last case is an image that took
    // over no clip: its own outline is the unit square, and the width of 20 lies in its
    // transformation.
    const std::vector<Case> cases = {
        {"no clips: no groups", ClipPage("0 0 1 1 re f 2 2 1 1 re f", ""), "L[PP]"},
        {"clipped by A, by A then B, by A then B: A holds the first and a group of B the others",
         ClipPage("q 0 0 50 50 re W n 0 0 1 1 re f 0 0 40 40 re W n 0 0 2 2 re f 1 1 2 2 re f Q", ""),
         "L[C50[PC40[PP]]]"},
        {"the more widely shared clip is the outer one",
         ClipPage("q 0 0 50 50 re W n q 0 0 40 40 re W n 0 0 1 1 re f Q 2 2 1 1 re f Q", ""), "L[C50[C40[P]P]]"},
        {"a clip all children of a group share goes onto the group",
         ClipPage("q 0 0 30 30 re W n 0 0 1 1 re f Q /Span BMC q 0 0 50 50 re W n 0 0 1 1 re f 1 1 1 1 re f Q EMC "
                  "5 5 1 1 re f",
                  ""),
         "L[C30[P]M[C50[PP]]P]"},
        {"a lone child group takes the clips down",
         ClipPage("/Span BMC /Span BMC q 0 0 50 50 re W n 0 0 1 1 re f 1 1 1 1 re f Q EMC EMC 5 5 1 1 re f", ""),
         "L[M[M[C50[PP]]]P]"},
        {"a form keeps its clip and clips inside it its own",
         ClipPage("q 0 0 50 50 re W n /F0 Do Q 60 60 1 1 re f", "/XObject << /F0 5 0 R >>", {form}),
         "L[C50[F[C5[PP]]]P]"},
        {"an empty group does not keep its siblings' clip from the page",
         ClipPage("/Span BMC EMC q 0 0 50 50 re W n 0 0 1 1 re f 1 1 1 1 re f Q", ""), "L[C50[M[]PP]]"},
        {"a clip over an image alone becomes the image's outline",
         ClipPage("q 0 0 50 50 re W n q 20 0 0 10 0 0 cm /I0 Do Q Q 60 60 1 1 re f", "/XObject << /I0 5 0 R >>",
                  {image}),
         "L[I50P]"},
        {"a shading beside other objects takes a copy of the clip as its outline",
         ClipPage("q 0 0 50 50 re W n /Sh0 sh 0 0 1 1 re f Q 60 60 1 1 re f", shading), "L[C50[S50P]P]"},
        {"a shading alone under a clip becomes the clip",
         ClipPage("q 0 0 50 50 re W n /Sh0 sh Q 60 60 1 1 re f", shading), "L[S50P]"},
        {"a shading without a clip keeps its unbounded outline", ClipPage("/Sh0 sh", shading), "L[S]"},
        {"a form inside its box has no box clip", ClipPage("/F0 Do", "/XObject << /F0 5 0 R >>", {boxed}),
         "L[F[P]]"},
        {"a form past its box is clipped by it, its clip the form's last child",
         ClipPage("/F1 Do", "/XObject << /F1 5 0 R >>", {crossing}), "L[F[PP]]"},
        {"a form past its box around an image alone stays a form",
         ClipPage("/F1 Do", "/XObject << /F1 5 0 R >>",
                  {ClipStream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /I0 6 0 R >> >>",
                              "q 20 0 0 10 0 0 cm /I0 Do Q"),
                   image}),
         "L[F[I1]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Document> document = Open(c.pdf);
        ASSERT_TRUE(document);
        ASSERT_GT(document->GetPageCount(), 0u);
        std::shared_ptr<PageContent> content = (*document->PagesBegin())->GetContent();
        ASSERT_TRUE(content);
        std::string got;
        for (ContentObject* object : TopObjects(*content)) got += Shape(*object);
        EXPECT_EQ(got, c.shape) << document_files_test::ErrorsOf(*document);
        EXPECT_FALSE(content->GetSource()->IsReadFailed()) << document_files_test::ErrorsOf(*document);
        // Every clipping group's clip is its last child; nothing read counts
        // as an edit.
        std::vector<ContentObject*> work = TopObjects(*content);
        // Walks the whole tree with an explicit stack; the order of the visits does not matter to
        // the checks.
        while (!work.empty()) {
            ContentObject* at = work.back();
            work.pop_back();
            const std::vector<ContentObject*> children = ChildObjects(*at);
            for (size_t i = 0; i < children.size(); ++i)
                if (IsClip(*children[i]) && dynamic_cast<Group*>(at) != nullptr && !IsClip(*at))
                    EXPECT_EQ(i + 1, children.size());
            // Building the groups while reading must not mark an object as changed.
            if (const auto binding = GetPdfContentObject(*at)) EXPECT_EQ(binding->GetChanges(), 0u);
            work.insert(work.end(), children.begin(), children.end());
        }
        // Three cases name a box. The shape string cannot tell whether a form has its box as a
        // clip, so the form's children are examined here.
        if (std::string(c.name).find("box") != std::string::npos) {
            ContentObject* form = ChildObjects(*TopObjects(*content).front()).front();
            const std::vector<ContentObject*> inside = ChildObjects(*form);
            const bool clipped = std::string(c.name).find("past") != std::string::npos;
            ASSERT_FALSE(inside.empty());
            EXPECT_EQ(IsClip(*inside.back()), clipped);
            // A clipped form has its clip on top of what it draws: two paths and the clip make 3,
            // one image and the clip make 2. The form inside its box holds just its path.
            EXPECT_EQ(inside.size(), clipped ? (c.shape == "L[F[I1]]" ? 2u : 3u) : 1u);
        }
        // True only for a name that starts with these words. Such a page must not carry clip sets
        // on its content or on the children of its top objects.
        if (std::string(c.name).rfind("no clips", 0) == 0) {
            for (ContentObject* object : TopObjects(*content))
                for (ContentObject* child : ChildObjects(*object)) {
                    EXPECT_FALSE(child->GetProperties().Has(kOwnClipsKey));
                    EXPECT_FALSE(child->GetProperties().Has(kChildClipsKey));
                }
            EXPECT_FALSE(content->GetProperties().Has(kChildClipsKey));
        }
    }
}

// The merged image keeps its picture, its image as the object's engine
// image and its place on the page.
TEST_F(ClipGroupsTest, AMergedImageKeepsItsPictureAndPlace) {
    const std::string image =
        ClipStream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                   std::string("\x00\xff", 2));
    // The clip is 30 by 20 points at (10, 10) and the image 20 by 10 at (15, 15), so the box
    // measured below tells which of the two became the outline.
    std::unique_ptr<Document> document =
        Open(ClipPage("q 10 10 30 20 re W n q 20 0 0 10 15 15 cm /I0 Do Q Q", "/XObject << /I0 5 0 R >>", {image}));
    ASSERT_TRUE(document);
    std::shared_ptr<PageContent> content = (*document->PagesBegin())->GetContent();
    const std::vector<ContentObject*> top = TopObjects(*content);
    ASSERT_EQ(top.size(), 1u);
    const std::vector<ContentObject*> inside = ChildObjects(*top.front());
    // A single child, and below not a clip: image and clip have become one object.
    ASSERT_EQ(inside.size(), 1u);
    auto* merged = dynamic_cast<Fillable*>(inside.front());
    ASSERT_NE(merged, nullptr);
    EXPECT_FALSE(IsClip(*merged));
    EXPECT_NE(dynamic_cast<const KvelPaint::PicturePaint*>(merged->FillPaint().get()), nullptr);
    const auto binding = GetPdfContentObject(*merged);
    ASSERT_TRUE(binding);
    // The image is found in the auxiliary slot, the one Shape looks in too, not as the engine
    // object.
    EXPECT_NE(dynamic_cast<GOImage*>(binding->GetAuxiliaryObject()), nullptr);
    // The outline is the clip's rectangle, in thousandths of a point.
    const KvelObj::Rectangle box = merged->GetBoundingBox(1, 1.0);
    // The image alone would give 15000 and 20000 here. The tolerance of 2 units is 0.002 points.
    EXPECT_NEAR(box.x, 10000, 2);
    EXPECT_NEAR(box.width, 30000, 2);
    EXPECT_NEAR(box.y, 10000, 2);
    EXPECT_NEAR(box.height, 20000, 2);
}

// The clip sets: union, order by score, and the initial transformation.
TEST(ClipSetsTest, SetsStoreAndScore) {
    KvelProp::BasicProperties<long> properties;
    // Asking for a set that is not there gives an empty one and also stores it under the key, as
    // the next line shows.
    EXPECT_TRUE(GetClipSet(properties, kOwnClipsKey).empty());
    EXPECT_TRUE(properties.Has(kOwnClipsKey));
    // The key values are pinned, so changing either constant fails here.
    EXPECT_EQ(kOwnClipsKey, 0x436C694FL);
    EXPECT_EQ(kChildClipsKey, 0x436C6943L);
    ClipScores scores;
    // An empty clip list adds no entry to the scores.
    AddClipScores(ClipList(), scores);
    EXPECT_TRUE(scores.empty());
    KvelProp::BasicProperties<KvelSys::Core::uni16string> named;
    // A missing transformation comes back as the identity and is stored under its name, the same
    // pattern as for the clip sets.
    const KvelObj::Transformation identity = GetInitialTransformation(named, u"Content::InitialTransformation");
    EXPECT_EQ(identity.a, 1);
    EXPECT_EQ(identity.d, 1);
    EXPECT_EQ(identity.tx, 0);
    EXPECT_TRUE(named.Has(u"Content::InitialTransformation"));
}

}  // namespace clip_groups_test

namespace clip_groups_test {

// A page of a hundred thousand paths, half of them each under a clip of its
// own, all on one spot: every pass and the layering of the loose art take
// work in step with the objects (about ten seconds under the sanitizers).
TEST_F(ClipGroupsTest, AHundredThousandPathsReadInBoundedWork) {
    std::string page;
    // Each round adds 45 characters, 2,250,000 in all, so the string never has to grow.
    page.reserve(3000000);
    // Each round draws one free path and one under a clip set between its own q and Q.
    for (int i = 0; i < 50000; ++i) page += "0 0 1 1 re f q 0 0 9 9 re W n 1 1 1 1 re f Q\n";
    std::unique_ptr<Document> document = Open(ClipPage(page, ""));
    ASSERT_TRUE(document);
    std::shared_ptr<PageContent> content = (*document->PagesBegin())->GetContent();
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->GetSource()->IsReadFailed()) << document_files_test::ErrorsOf(*document);
    const std::vector<ContentObject*> top = TopObjects(*content);
    ASSERT_EQ(top.size(), 1u);
    const std::vector<ContentObject*> inside = ChildObjects(*top.front());
    // Two children per round, a path and a group: the clips have equal rectangles but are set
    // separately, and they are not merged into one group.
    ASSERT_EQ(inside.size(), 100000u);
    EXPECT_EQ(Shape(*inside[0]) + Shape(*inside[1]), "PC9[P]");
}

}  // namespace clip_groups_test
