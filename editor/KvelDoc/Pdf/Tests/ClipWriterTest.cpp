/*
 * Checks how clips are combined and how clipping groups and layers are written as PDF content. One
 * test calls CombineClips on pairs of engine clips; the others build a tree of editor groups and
 * squares, write it into an engine form with CreatePdfContent and read the form's elements back.
 * The fixture supplies the document, a fill paint, one scratch content and one form, which most of
 * the tests fill and then write. Editor lengths here are thousandths of what the engine reports,
 * so 100000 reads back as 100.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClipWriter.h"
#include "DocumentSave.h"
#include "ContentWriterTestSupport.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOPath.h"
#include "GOTextClippingGroup.h"
#include "GRectBase.h"
#include "PathBuilder.h"
#include "PdfContentCreator.h"
#include "PdfPaintWriter.h"

namespace clip_writer_test {

using namespace KvelDoc;

GSharedObject<GOClippingObject> Shared(GOClippingObject* clip) { return GSharedObject<GOClippingObject>(clip); }

// Each row: the kinds of a and b (0 clip path, 1 clip text, 2 clipping
// group, 3 text clipping group), which one's members the result starts
// with (0 a new group, 1 a's, 2 b's), and whether the result is a text
// clipping group.
TEST(CombineClipsTest, EachPairOfKindsMakesOneClip) {
    struct Row {
        int a, b, startsWith;
        bool textGroup;
    };
    // Two rows are easy to misread. In {1, 3, 2, true} the text joins b's text group, so b's
    // member comes first although b is the second argument. In {3, 0, 0, false} a path cannot join
    // a text group, so a plain new group holds the whole text group and then the path.
    const Row rows[] = {
        {0, 0, 0, false}, {1, 1, 0, true}, {0, 1, 0, false}, {2, 0, 1, false}, {2, 2, 1, false},
        {3, 3, 1, true},  {3, 1, 1, true}, {1, 3, 2, true},  {0, 2, 2, false}, {3, 0, 0, false},
    };
    auto make = [](int kind) -> GSharedObject<GOClippingObject> {
        switch (kind) {
        case 0:
            return Shared(new GOClipPath());
        case 1:
            return Shared(new GOClipText());
        case 2: {
            auto* group = new GOClippingGroup();
            // The holder takes the group before Add runs, so the group already has an owner if Add
            // throws.
            GSharedObject<GOClippingObject> held(group);
            group->Add(new GOClipPath());
            return held;
        }
        default: {
            auto* group = new GOTextClippingGroup();
            GSharedObject<GOClippingObject> held(group);
            group->Add(new GOClipText());
            return held;
        }
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " with " << row.b);
        const auto a = make(row.a), b = make(row.b);
        // Counted before the call, so that the checks after it can tell whether CombineClips added
        // to an operand in place.
        const int32_t countA = row.a >= 2 ? static_cast<GOClippingGroup*>(a.Get())->GetCount() : 0;
        const int32_t countB = row.b >= 2 ? static_cast<GOClippingGroup*>(b.Get())->GetCount() : 0;
        const auto out = CombineClips(a, b);
        // A text clipping group passes this cast too, so a second cast below tells the two kinds
        // apart.
        auto* group = dynamic_cast<GOClippingGroup*>(out.Get());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(dynamic_cast<GOTextClippingGroup*>(group) != nullptr, row.textGroup);
        // Never a group one of them is: it may be shared by elements.
        EXPECT_NE(out.Get(), a.Get());
        EXPECT_NE(out.Get(), b.Get());
        if (row.a >= 2) EXPECT_EQ(static_cast<GOClippingGroup*>(a.Get())->GetCount(), countA);
        if (row.b >= 2) EXPECT_EQ(static_cast<GOClippingGroup*>(b.Get())->GetCount(), countB);
        // Every group of the table holds one member: two either way.
        EXPECT_EQ(group->GetCount(), 2);
        // Compared by address: the result holds the same member object as the operand, not a copy.
        if (row.startsWith == 1) EXPECT_EQ(group->GetAt(0), static_cast<GOClippingGroup*>(a.Get())->GetAt(0));
        if (row.startsWith == 2) EXPECT_EQ(group->GetAt(0), static_cast<GOClippingGroup*>(b.Get())->GetAt(0));
        // A new group takes operand a itself as its first member, even when a is a group, so a
        // group can end up nested in another.
        if (row.startsWith == 0) EXPECT_EQ(group->GetAt(0), a.Get());
    }
    // An absent first clip must not lose the second one. Only the presence of a result is checked,
    // not its kind.
    EXPECT_EQ(CombineClips(GSharedObject<GOClippingObject>(), make(0)).Get() != nullptr, true);
}

// Members are destroyed in reverse order of declaration, so the form and the scratch content go
// before the document they were made from. Keep fDocument first.
class ClipWriterTest : public content_writer_test::WriterFixture {
protected:
    void SetUp() override {
        content_writer_test::WriterFixture::SetUp();
        // A skip raised in the base only leaves the base's SetUp, so the rest has to be left out
        // here.
        if (IsSkipped()) return;
        fDocument = OpenPdf("clips.pdf", content_writer_test::WriterOnePage("1 0 0 rg 10 10 40 40 re f 60 60 20 20 re f"));
        ASSERT_TRUE(fDocument);
        fContent = FirstContent(*fDocument);
        const auto paths = ObjectsOf<Path>(*fContent);
        ASSERT_EQ(paths.size(), 2u);
        // The red paint of the page's first rectangle fills the squares that are to be drawn.
        fPaint = paths[0]->FillPaint();
        fScratch.reset(new FormContent(fDocument.get()));
        fForm.reset(new GOForm(fDocument->GetEngineDocument()->GetGADoc(), GRectBase<double>(0, 0, 200, 200)));
    }

    // Makes a square that either clips or is filled, never both. The pointer is raw because each
    // caller hands it to a group's AddObject.
    Path* Square(int32_t x, int32_t y, int32_t size, bool clip) {
        auto* path = new Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(x, y, size, size)));
        if (clip)
            path->SetClippingPath(true);
        else
            path->SetFillPaint(fPaint);
        return path;
    }
    void WriteScratch() {
        // A new cache for each write, so a second write in the same test cannot lean on patterns
        // kept from the first.
        PdfPatternCache patterns;
        CreatePdfContent(*fForm->GetContent(), *fScratch, patterns, false, false, KvelObj::Transformation());
    }
    // Written in place: the scratch content bound to the form.
    void BindScratch() {
        // Tests that need the link between editor and engine objects call this before they add
        // anything to the scratch content.
        std::dynamic_pointer_cast<PdfFormContent>(fScratch->GetSource())->Bind(fForm.get(), false);
    }

    std::unique_ptr<Document> fDocument;
    std::shared_ptr<PageContent> fContent;
    Fillable::PaintPointer fPaint;
    std::unique_ptr<FormContent> fScratch;
    std::unique_ptr<GOForm> fForm;
};

TEST_F(ClipWriterTest, NestedClippingGroupsGiveTheInnermostElementsBothClipsOuterFirst) {
    auto* outer = new Group();
    fScratch->AddObject(outer);
    outer->AddObject(Square(0, 0, 100000, true));
    auto* inner = new Group();
    outer->AddObject(inner);
    inner->AddObject(Square(20000, 20000, 30000, true));
    inner->AddObject(Square(0, 0, 200000, false));
    // A group with no clipping children adds no clip.
    auto* plain = new Group();
    fScratch->AddObject(plain);
    plain->AddObject(Square(0, 0, 5000, false));
    WriteScratch();
    GOContent* written = fForm->GetContent();
    // The two clipping squares yield no elements of their own: only the large square and the plain
    // one are written.
    ASSERT_EQ(written->GetCount(), 2);
    auto* clipped = dynamic_cast<GOElement*>(written->GetAt(0));
    ASSERT_NE(clipped, nullptr);
    auto* clips = dynamic_cast<GOClippingGroup*>(clipped->GetClip());
    ASSERT_NE(clips, nullptr);
    ASSERT_EQ(clips->GetCount(), 2);
    GRectBase<double> first, second;
    clips->GetAt(0)->GetBoundingBox(first);
    clips->GetAt(1)->GetBoundingBox(second);
    // The outer clip spans 0 to 100 and the inner one 20 to 50, so a right edge of 100 and then a
    // left edge of 20 prove the order.
    EXPECT_DOUBLE_EQ(first.right, 100.0);
    EXPECT_DOUBLE_EQ(second.left, 20.0);
    EXPECT_EQ(dynamic_cast<GOElement*>(written->GetAt(1))->GetClip(), nullptr);
}

TEST_F(ClipWriterTest, AClippingGroupWithAPathBecomesOneOutlineClip) {
    BindScratch();
    auto* outer = new Group();
    fScratch->AddObject(outer);
    auto* clipGroup = new Group();
    outer->AddObject(clipGroup);
    clipGroup->AddObject(Square(0, 0, 10000, false));
    clipGroup->AddObject(Square(50000, 0, 10000, false));
    // The group is the clip here; its two squares were made as ordinary filled paths.
    clipGroup->SetClippingPath(true);
    outer->AddObject(Square(0, 0, 100000, false));
    WriteScratch();
    GOContent* written = fForm->GetContent();
    ASSERT_EQ(written->GetCount(), 1);
    auto* clip = dynamic_cast<GOClipPath*>(dynamic_cast<GOElement*>(written->GetAt(0))->GetClip());
    ASSERT_NE(clip, nullptr);
    // Each square adds one subpath to the single clip path, where separate clips would intersect
    // to nothing.
    EXPECT_EQ(clip->GetSubPathCount(), 2);
    // The outlines are merged into one clip, so no engine object stands for a single member and
    // none may stay bound.
    for (ContentObject* member : Children(*clipGroup)) EXPECT_FALSE(GetPdfContentObject(*member)->IsBound());
}

TEST_F(ClipWriterTest, AClippingShapeThatHeldAPathTakesAClipPathOfIt) {
    BindScratch();
    auto* group = new Group();
    fScratch->AddObject(group);
    Path* clipping = Square(10000, 10000, 20000, false);
    group->AddObject(clipping);
    group->AddObject(Square(0, 0, 100000, false));
    WriteScratch();
    GOContent* written = fForm->GetContent();
    ASSERT_EQ(written->GetCount(), 2);
    // Confirms that the first write bound the shape to a path; without this the second write would
    // not prove a change of kind.
    auto* path = dynamic_cast<GOPath*>(GetPdfContentObject(*clipping)->GetEngineObject());
    ASSERT_NE(path, nullptr);
    clipping->SetClippingPath(true);
    WriteScratch();
    // The same engine content is written again, and the count falls from 2 to 1 because the shape
    // is now a clip and no longer an element.
    ASSERT_EQ(written->GetCount(), 1);
    auto* clip = dynamic_cast<GOClipPath*>(GetPdfContentObject(*clipping)->GetEngineObject());
    ASSERT_NE(clip, nullptr);
    // The object bound to the shape must be the very clip that the element uses, not an equal one.
    EXPECT_EQ(dynamic_cast<GOElement*>(written->GetAt(0))->GetClip(), clip);
    GRectBase<double> box;
    clip->GetBoundingBox(box);
    EXPECT_DOUBLE_EQ(box.left, 10.0);
    EXPECT_DOUBLE_EQ(box.right, 30.0);
}

}  // namespace clip_writer_test

namespace clip_writer_test {

// Layers nested as deep as the writer goes are written, each a container
// in the one above; one level more is refused with a report before
// anything is written, never a crash.
TEST_F(ClipWriterTest, DeeplyNestedLayersAreWrittenOrRefused) {
    for (const int levels : {1000, 1001}) {
        SCOPED_TRACE(levels);
        // Content and form are local, so the refused depth starts from an empty form and its count
        // of 0 means something.
        FormContent content(fDocument.get());
        Group* inner = nullptr;
        // The square is the last level, so 1000 levels are 999 layers and one path.
        for (int depth = 0; depth < levels - 1; ++depth) {
            Group* made = new Layer(u"L");
            if (inner == nullptr)
                content.AddObject(made);
            else
                inner->AddObject(made);
            inner = made;
        }
        inner->AddObject(Square(0, 0, 1000, false));
        GOForm form(fDocument->GetEngineDocument()->GetGADoc(), GRectBase<double>(0, 0, 200, 200));
        PdfPatternCache patterns;
        if (levels > 1000) {
            EXPECT_THROW(CreatePdfContent(*form.GetContent(), content, patterns, false, false,
                                          KvelObj::Transformation()),
                         SaveException);
            EXPECT_EQ(form.GetContent()->GetCount(), 0);
            continue;
        }
        CreatePdfContent(*form.GetContent(), content, patterns, false, false, KvelObj::Transformation());
        ASSERT_EQ(form.GetContent()->GetCount(), 1);
        GOContentObject* element = form.GetContent()->GetAt(0);
        int depth = 0;
        // Walks down one container at a time and stops at the first element that is not a
        // container, which must be the path.
        while (auto* container = dynamic_cast<GOMarkedContainer*>(element)) {
            ++depth;
            ASSERT_EQ(container->GetContent()->GetCount(), 1);
            element = container->GetContent()->GetAt(0);
        }
        EXPECT_EQ(depth, levels - 1);
        EXPECT_NE(dynamic_cast<GOPath*>(element), nullptr);
    }
}

}  // namespace clip_writer_test
