/*
 * Checks the two visitors that cut the links between editor objects and the engine elements they
 * were read from. DeleteBackPointerVisitor forgets the links while it is accepted and removes the
 * engine elements only when DeleteCollectedElements is called; ClearBackPointerVisitor forgets the
 * links and leaves the elements. Every test opens the same page, a form with one path inside and
 * another path beside it.
 */
#include <gtest/gtest.h>

#include "BackPointerVisitors.h"
#include "ContentWriterTestSupport.h"
#include "GOForm.h"
#include "GOPath.h"

namespace back_pointer_visitors_test {

using namespace KvelDoc;
using content_writer_test::WriterOnePage;
using content_writer_test::WriterStream;

// A form holding one path, placed once, and a path beside it.
std::string FormAndPath() {
    // The page's engine content therefore counts two elements, the form and the outer path; the
    // path inside counts in the form's own content.
    return WriterOnePage("q 1 0 0 1 10 10 cm /F0 Do Q 0 0 10 10 re f", "/XObject << /F0 5 0 R >>",
                         {WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 0 5 5 re f")});
}

class BackPointerVisitorsTest : public content_writer_test::WriterFixture {};

TEST_F(BackPointerVisitorsTest, DeletingAFormGroupRemovesOnlyTheFormAndForgetsEveryLink) {
    auto document = OpenPdf("form.pdf", FormAndPath());
    ASSERT_TRUE(document);
    auto content = FirstContent(*document);
    GOContent* engine = EngineContent(*content);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->GetCount(), 2);
    const auto forms = ObjectsOf<Form>(*content);
    ASSERT_EQ(forms.size(), 1u);
    const auto inner = Children(*forms[0]);
    ASSERT_EQ(inner.size(), 1u);
    ASSERT_NE(dynamic_cast<GOPath*>(GetPdfContentObject(*inner[0])->GetEngineObject()), nullptr);

    DeleteBackPointerVisitor visitor;
    forms[0]->Accept(visitor);
    // The form and the path inside it are both collected.
    EXPECT_EQ(visitor.GetCollected().size(), 2u);
    EXPECT_TRUE(std::is_sorted(visitor.GetCollected().begin(), visitor.GetCollected().end()));
    // The links are gone as soon as the visit ends, before any engine element is removed.
    EXPECT_FALSE(GetPdfContentObject(*forms[0])->IsBound());
    EXPECT_FALSE(GetPdfContentObject(*inner[0])->IsBound());
    // Under ASan a second removal of the inner path would show.
    visitor.DeleteCollectedElements();
    EXPECT_TRUE(visitor.GetCollected().empty());
    // Only the outer path is left: the inner one went with its form.
    ASSERT_EQ(engine->GetCount(), 1);
    EXPECT_NE(dynamic_cast<GOPath*>(engine->GetAt(0)), nullptr);
}

TEST_F(BackPointerVisitorsTest, SkipFirstKeepsTheRootsLinks) {
    auto document = OpenPdf("form.pdf", FormAndPath());
    ASSERT_TRUE(document);
    auto content = FirstContent(*document);
    const auto forms = ObjectsOf<Form>(*content);
    ASSERT_EQ(forms.size(), 1u);
    const auto inner = Children(*forms[0]);
    ASSERT_EQ(inner.size(), 1u);
    // Kept to compare with later: the root must still point to this very element.
    GOContentObject* form = GetPdfContentObject(*forms[0])->GetEngineObject();
    GOContent* formContent = dynamic_cast<GOForm*>(form)->GetContent();
    ASSERT_EQ(formContent->GetCount(), 1);

    // With true the object the visit starts from is passed over, so the form stays bound while its
    // path is unbound and removed from the form's content.
    DeleteBackPointerVisitor deleting(true);
    forms[0]->Accept(deleting);
    deleting.DeleteCollectedElements();
    EXPECT_EQ(GetPdfContentObject(*forms[0])->GetEngineObject(), form);
    EXPECT_FALSE(GetPdfContentObject(*inner[0])->IsBound());
    EXPECT_EQ(formContent->GetCount(), 0);

    // The other visitor follows the same rule for its root.
    ClearBackPointerVisitor clearing(true);
    forms[0]->Accept(clearing);
    EXPECT_EQ(GetPdfContentObject(*forms[0])->GetEngineObject(), form);
}

TEST_F(BackPointerVisitorsTest, ClearingForgetsLinksAndLeavesTheElements) {
    auto document = OpenPdf("form.pdf", FormAndPath());
    ASSERT_TRUE(document);
    auto content = FirstContent(*document);
    GOContent* engine = EngineContent(*content);
    ClearBackPointerVisitor visitor;
    content->Accept(visitor);
    for (ContentObject* object : AllObjects(*content)) EXPECT_FALSE(GetPdfContentObject(*object)->IsBound());
    // Both elements are still on the page although no object refers to them.
    EXPECT_EQ(engine->GetCount(), 2);
}

}  // namespace back_pointer_visitors_test
