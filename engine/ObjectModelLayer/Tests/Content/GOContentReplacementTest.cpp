// Objects a visitor asks to replace or remove while it stands on them: the
// content puts the replacement in place once the visit has returned, the
// walk goes on with the next object, and a replacement no content took is
// deleted with its strategy.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GOPageContent.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOVDefault.h"
#include "ObjectModelTestSupport.h"

namespace {

GOPath* ContentReplacementPath(double left) {
    GOPath* path = new GOPath();
    GOSubPath* sub = new GOSubPath();
    sub->SetRectangle(GRectBase<double>(left, 0, left + 1, 1));
    path->AppendSubPath(sub);
    return path;
}

double ContentReplacementLeft(GOContentObject* object) {
    GRectBase<double> box;
    static_cast<GOPath*>(object)->GetSubPath(0)->GetBoundingBox(box);
    return box.left;
}

// Asks, per path by its left edge, for a replacement (the left edge of the
// new path) or a removal (-1); records the left edges it visits.
class ContentReplacementVisitor : public GOVDefault {
public:
    ContentReplacementVisitor() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        const double left = ContentReplacementLeft(path);
        visited += std::to_string(static_cast<int>(left)) + " ";
        auto asked = replace.find(left);
        if (asked == replace.end()) return;
        fStrategy.ReplaceContentObject(path, asked->second < 0 ? nullptr : ContentReplacementPath(asked->second), false);
    }

    std::map<double, double> replace;
    std::string visited;

private:
    GOProcessingStrategyDefault fStrategy;
    omtest::IdRecorder fHandler;
};

TEST(GOContentReplacementTest, TheContentAppliesReplacementsAfterTheVisit) {
    omtest::Concrete<GOPageContent> content(nullptr);
    for (double left : {0, 1, 2, 3}) content.Append(ContentReplacementPath(left));
    ContentReplacementVisitor visitor;
    visitor.replace = {{0, 10}, {2, -1}};
    content.Accept(visitor);
    EXPECT_EQ(visitor.visited, "0 1 2 3 ");
    ASSERT_EQ(content.GetCount(), 3);
    EXPECT_EQ(ContentReplacementLeft(content.GetAt(0)), 10);
    EXPECT_EQ(ContentReplacementLeft(content.GetAt(1)), 1);
    EXPECT_EQ(ContentReplacementLeft(content.GetAt(2)), 3);
    EXPECT_TRUE(content.IsModified());
}

TEST(GOContentReplacementTest, AReplacementNoContentTookIsDeletedWithTheStrategy) {
    GOPath stray;
    GOContentObject* replacement = nullptr;
    {
        GOProcessingStrategyDefault strategy;
        strategy.ReplaceContentObject(&stray, ContentReplacementPath(5), false);
        // A second request for the same object replaces the first.
        strategy.ReplaceContentObject(&stray, ContentReplacementPath(6), false);
        GOProcessingStrategyDefault copy(strategy);
        EXPECT_FALSE(copy.TakeContentReplacement(&stray, replacement));
    }
    GOProcessingStrategyDefault strategy;
    strategy.ReplaceContentObject(&stray, ContentReplacementPath(7), false);
    ASSERT_TRUE(strategy.TakeContentReplacement(&stray, replacement));
    EXPECT_EQ(ContentReplacementLeft(replacement), 7);
    EXPECT_FALSE(strategy.TakeContentReplacement(&stray, replacement));
    delete replacement;
}

}  // namespace
