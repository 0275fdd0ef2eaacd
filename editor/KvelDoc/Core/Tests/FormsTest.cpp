// Forms with OPI information, and form contents: copies, bindings and when
// two contents are the same form.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "GAFileLayer.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "OpiInfo.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace forms_test {

// Each call makes a new object, so tests do not share a position. The placement is given by three
// corners, 2000 wide and 1000 high, the 2 to 1 shape of the 20 by 10 image.
std::shared_ptr<KvelImg::OpiInfo> Opi() {
    const KvelObj::Parallelogram at(KvelObj::Point(0, 1000), KvelObj::Point(2000, 1000), KvelObj::Point(2000, 0));
    return std::make_shared<KvelImg::OpiInfo>(KvelSys::FileSpec("/tmp/hires.tif"), u"hires.tif", KvelImg::OpiSize{20, 10},
                                              KvelImg::OpiCropRect{0, 0, 20, 10}, at);
}

bool SamePoint(const KvelObj::Point& a, const KvelObj::Point& b) { return a.x == b.x && a.y == b.y; }

TEST(FormTest, ClonesLoseTheOpiInformation) {
    Form form;
    EXPECT_FALSE(form.IsUserGroup());
    EXPECT_EQ(form.GetOpiInfo(), nullptr);
    form.SetOpiInfo(Opi());
    form.AddObject(new Path());
    form.SetAtomic(true);
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(form.Clone(context));
    auto* copied = dynamic_cast<Form*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetOpiInfo(), nullptr);
    EXPECT_TRUE(copied->IsAtomic());
    size_t children = 0;
    for (auto it = copied->ChildrenBegin(); it != copied->ChildrenEnd(); ++it) ++children;
    EXPECT_EQ(children, 1u);
    // The original keeps its information: cloning leaves it out of the copy and does not move it
    // over.
    EXPECT_NE(form.GetOpiInfo(), nullptr);
}

TEST(FormTest, TheOpiPlacementFollowsEveryTransformation) {
    const struct {
        KvelObj::Transformation m;
        uint32_t what;
    } cases[] = {
        {KvelObj::Transformation(1, 0, 0, 1, 500, -300), Transformable::kGeometryOnly},
        {KvelObj::Transformation(2, 0, 0, 3, 0, 0), Transformable::kGeometryOnly},
        {KvelObj::Transformation(0, 1, -1, 0, 10, 20), Transformable::kEverything},
    };
    for (const auto& c : cases) {
        Form form;
        const auto opi = Opi();
        // Taken by value before the form is transformed, because the form is given this same
        // object, and its position may be the one that changes.
        const KvelObj::Parallelogram before = opi->GetPosition();
        form.SetOpiInfo(opi);
        form.SetTransformation(c.m, c.what);
        // The first case moves the corner (0, 1000) to (500, 700), and the second scales (2000,
        // 1000) to (4000, 3000).
        const KvelObj::Parallelogram expected = before.Transform(c.m);
        for (int32_t anchor : {0, 2, 6, 8})
            EXPECT_TRUE(SamePoint(form.GetOpiInfo()->GetPosition().AnchorPoint(anchor), expected.AnchorPoint(anchor)))
                << anchor;
        // A second move composes with the first.
        form.SetTransformation(KvelObj::Transformation(), c.what);
        for (int32_t anchor : {0, 2, 6, 8})
            EXPECT_TRUE(SamePoint(form.GetOpiInfo()->GetPosition().AnchorPoint(anchor), before.AnchorPoint(anchor)))
                << anchor;
    }
    // Without OPI information only the group's own behaviour runs.
    Form plain;
    plain.AddObject(new Path());
    plain.SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 5, 5), Transformable::kGeometryOnly);
    EXPECT_EQ(plain.GetOpiInfo(), nullptr);
}

TEST(FormContentTest, PatternContentsAreOnlyThemselvesAndCopiesGetTheirOwnBinding) {
    auto pattern = std::make_shared<FormContent>(nullptr, true);
    EXPECT_TRUE(pattern->IsPattern());
    ASSERT_NE(dynamic_cast<PdfPattern*>(pattern->GetSource().get()), nullptr);
    EXPECT_TRUE(pattern->IsSameAs(*pattern));
    CopyContext context(nullptr, kCopyForms);
    std::unique_ptr<Content> copy(pattern->Clone(context));
    auto* copied = dynamic_cast<FormContent*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsPattern());
    ASSERT_NE(dynamic_cast<PdfPattern*>(copied->GetSource().get()), nullptr);
    // Both sources are PdfPattern objects, but two separate ones: a shared source would tie the
    // copy to the original's binding.
    EXPECT_NE(copied->GetSource(), pattern->GetSource());
    EXPECT_FALSE(copied->IsSameAs(*pattern));
    EXPECT_FALSE(pattern->IsSameAs(*copied));

    // Unbound form contents are the same only as themselves.
    FormContent a, b;
    EXPECT_FALSE(a.IsPattern());
    EXPECT_TRUE(a.IsSameAs(a));
    EXPECT_FALSE(a.IsSameAs(b));
    EXPECT_FALSE(a.IsSameAs(*pattern));
    // A clone keeps the kind of its original: with this same context the pattern's copy was a
    // pattern, and this one is not.
    std::unique_ptr<Content> plainCopy(a.Clone(context));
    EXPECT_FALSE(dynamic_cast<FormContent&>(*plainCopy).IsPattern());
}

TEST(FormContentTest, TwoContentsOfOneFormXObjectAreTheSame) {
    RegisterFileLayer();
    // The inner block ends before GOTerminate, so that the document and the page are gone when the
    // engine is shut down.
    ASSERT_TRUE(GOInitialize());
    {
        ovtest::ScratchDir scratch;
        const std::string path = scratch.File("forms.pdf");
        // X0 is painted twice and X1 once, so the page has three form objects, of which the first
        // two stand for one XObject.
        const std::string painting = "q /X0 Do Q q /X0 Do Q /X1 Do";
        // X0 and X1 get the same stream and box, so comparing their contents would call them the
        // same; the test needs them told apart as objects.
        const std::string form = "0 0 10 10 re f";
        {
            // The block closes the stream, so that the file is wholly written before Document
            // opens it.
            std::ofstream out(path, std::ios::binary);
            out << ovtest::PdfOfBodies(
                {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                 "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]/Contents 4 0 R"
                 "/Resources<</XObject<</X0 5 0 R/X1 6 0 R>>>>>>",
                 "<</Length " + std::to_string(painting.size()) + ">>stream\n" + painting + "\nendstream",
                 "<</Type/XObject/Subtype/Form/BBox[0 0 10 10]/Length " + std::to_string(form.size()) + ">>stream\n" +
                     form + "\nendstream",
                 "<</Type/XObject/Subtype/Form/BBox[0 0 10 10]/Length " + std::to_string(form.size()) + ">>stream\n" +
                     form + "\nendstream"});
        }
        Document document{KvelSys::FileSpec(path), OpenOptions()};
        GSharedObject<GOPage> page = document.GetPdfDocument()->GetDocument()->GetPage(0);
        std::vector<GOForm*> forms;
        GOContent* content = page->GetContent();
        ASSERT_NE(content, nullptr);
        // The forms are gathered in painting order: forms[0] and forms[1] come from X0, forms[2]
        // from X1. They are plain pointers into the page's content, and page stays in scope while
        // they are used.
        for (int32_t i = 0; i < content->GetCount(); ++i)
            if (auto* f = dynamic_cast<GOForm*>(content->GetAt(i))) forms.push_back(f);
        ASSERT_EQ(forms.size(), 3u);

        FormContent first(&document), second(&document), other(&document), pattern(&document, true);
        // A fatal assertion in the lambda leaves only the lambda; the test goes on with that
        // content unbound.
        auto bind = [](FormContent& c, GOForm* f) {
            auto* twin = dynamic_cast<PdfFormContent*>(c.GetSource().get());
            ASSERT_NE(twin, nullptr);
            twin->Bind(f, false);
        };
        bind(first, forms[0]);
        bind(second, forms[1]);
        bind(other, forms[2]);
        EXPECT_TRUE(first.IsSameAs(second));
        EXPECT_TRUE(second.IsSameAs(first));
        EXPECT_FALSE(first.IsSameAs(other));
        // The pattern content was not bound to any of the three forms, so it has no XObject in
        // common with first.
        EXPECT_FALSE(first.IsSameAs(pattern));
        // Unbinding ends the sameness.
        dynamic_cast<PdfFormContent&>(*second.GetSource()).Unbind();
        EXPECT_FALSE(first.IsSameAs(second));
    }
    GOTerminate();
}

}  // namespace forms_test
