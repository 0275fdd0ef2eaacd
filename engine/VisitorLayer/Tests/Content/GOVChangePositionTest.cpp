// The position change: a relative move of one element taken out of its
// page, and of the selection of a page walked as a whole; modes other than
// the relative move leave the content where it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVChangePosition.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVFixtureSupport.h"
#include "GOVWalkTestSupport.h"

namespace {

class GOVChangePositionTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> OnePath(const std::string& name, const std::string& content) {
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> /Contents 4 0 R >>",
                           govfixture::Stream("", content)});
    }
    static std::string Box(GOElement& element) {
        GRectBase<double> box;
        element.GetBoundingBox(box);
        return govwalktest::RectText(box);
    }
};

// An element on no page moves by the offset, whatever its own matrix; the
// path's points stay in its own coordinates.
TEST_F(GOVChangePositionTest, AnElementOnNoPageMovesByTheOffset) {
    auto document = OnePath("lone.pdf", "q 2 0 0 2 5 5 cm 0 0 10 10 re f Q");
    GOContent* content = document->GetPage(0)->GetContent();
    ASSERT_EQ(content->GetCount(), 1);
    std::unique_ptr<GOContentObject> taken(content->Remove(content->GetAt(0)));
    auto* element = dynamic_cast<GOElement*>(taken.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Box(*element), govwalktest::RectText(GRectBase<double>(5, 5, 25, 25)));
    GOVChangePosition::MoveElement(*element, GPointBase<double>(30, -5));
    EXPECT_EQ(Box(*element), govwalktest::RectText(GRectBase<double>(35, 0, 55, 20)));
    EXPECT_FALSE(element->IsSelected());
}

// Walked over a page, the selection moves; the change keeps its identity
// and carries the offset and mode; another mode moves nothing.
TEST_F(GOVChangePositionTest, TheSelectionOfAPageMovesInRelativeModeOnly) {
    for (int32_t mode : {GOVChangePosition::kRelativeMove, 1}) {
        auto document = OnePath("page" + std::to_string(mode) + ".pdf", "0 0 10 10 re f");
        GOVTable chain;
        chain.Append(new govfixture::PickSelect([](GOObject* o) { return dynamic_cast<GOPath*>(o) != nullptr; }));
        auto* move = new GOVChangePosition(GPointBase<double>(7, 9), mode);
        EXPECT_EQ(move->GetIdentityCode(), GOVChangePosition::kIdentity);
        EXPECT_EQ(move->GetMode(), mode);
        chain.Append(move);
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        auto* path = dynamic_cast<GOElement*>(document->GetPage(0)->GetContent()->GetAt(0));
        ASSERT_NE(path, nullptr);
        const GRectBase<double> expected = mode == GOVChangePosition::kRelativeMove ? GRectBase<double>(7, 9, 17, 19)
                                                                                    : GRectBase<double>(0, 0, 10, 10);
        EXPECT_EQ(Box(*path), govwalktest::RectText(expected)) << mode;
    }
}

}  // namespace
