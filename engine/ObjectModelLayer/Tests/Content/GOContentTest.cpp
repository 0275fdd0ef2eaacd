// Contents: ownership and parents, insertion and removal, change tracking,
// the walk with a live iterator that survives changes made by the visitor,
// copies, one-pass content, and the owners' default colour spaces.
#include <gtest/gtest.h>

#include "GOColorTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GOCalibratedRGBSpace.h"
#include "GOCloneStrategyShallow.h"
#include "GOContent.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOProcessOnceContent.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "ObjectModelTestSupport.h"

namespace {

// A numbered element that reports its destruction.
class ContentTestItem : public GOElement {
public:
    explicit ContentTestItem(int32_t number, std::vector<int32_t>* destroyed = nullptr)
        : fNumber(number), fDestroyed(destroyed) {}
    ContentTestItem(const ContentTestItem& other, GOCloneStrategy& strategy)
        : GOElement(other, strategy), fNumber(other.fNumber + 100), fDestroyed(nullptr) {}
    ~ContentTestItem() override {
        if (fDestroyed) fDestroyed->push_back(fNumber);
    }
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new ContentTestItem(*this, strategy); }
    void Accept(GOVisitor& visitor) override { visitor.VisitElement(this); }
    int32_t Number() const { return fNumber; }

private:
    int32_t fNumber;
    std::vector<int32_t>* fDestroyed;
};

// A page content whose copy goes through a strategy.
class ContentTestContent : public GOPageContent {
public:
    explicit ContentTestContent(GOContainer* owner = nullptr) : GOPageContent(owner) {}
    ContentTestContent(const ContentTestContent& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new ContentTestContent(*this, strategy); }
};

// Records the numbers it visits and runs an action on each.
class ContentTestVisitor : public omtest::TraceVisitor {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    void VisitElement(GOElement* element) override {
        ContentTestItem* item = static_cast<ContentTestItem*>(element);
        visited.push_back(item->Number());
        if (content) current.push_back(content->GetCurrent() == element ? item->Number() : -1);
        if (action) action(item);
    }
    GOProcessingStrategyDefault strategy;
    std::vector<int32_t> visited;
    std::vector<int32_t> current;
    GOContent* content = nullptr;
    std::function<void(ContentTestItem*)> action;
};

std::vector<int32_t> ContentTestNumbers(const GOContent& content) {
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < content.GetCount(); ++i)
        numbers.push_back(static_cast<ContentTestItem*>(content.GetAt(i))->Number());
    return numbers;
}

// A content of items 1..n.
void ContentTestFill(GOContent& content, int32_t n, std::vector<int32_t>* destroyed = nullptr) {
    for (int32_t i = 1; i <= n; ++i) content.Append(new ContentTestItem(i, destroyed));
}

}  // namespace

// The layers and the factory started, with a new document.
class GOContentTest : public gocolortest::ColorTest {};

TEST_F(GOContentTest, InsertionRemovalAndParents) {
    std::vector<int32_t> destroyed;
    {
        ContentTestContent content;
        ContentTestFill(content, 3, &destroyed);
        ContentTestItem* second = static_cast<ContentTestItem*>(content.GetAt(1));
        EXPECT_EQ(second->GetParent(), &content);

        ContentTestItem stray(99);
        ContentTestItem* orphan = new ContentTestItem(4, &destroyed);
        EXPECT_LT(content.InsertRelative(&stray, orphan, true), 0);
        EXPECT_EQ(orphan->GetParent(), nullptr);
        EXPECT_EQ(content.GetCount(), 3);
        EXPECT_EQ(content.InsertRelative(second, orphan, false), 1);
        EXPECT_EQ(ContentTestNumbers(content), (std::vector<int32_t>{1, 2, 4, 3}));
        content.InsertRelative(second, new ContentTestItem(5, &destroyed), true);
        EXPECT_EQ(ContentTestNumbers(content), (std::vector<int32_t>{1, 5, 2, 4, 3}));

        EXPECT_EQ(content.Remove(&stray), &stray);
        std::unique_ptr<GOContentObject> removed(content.Remove(second));
        EXPECT_EQ(removed->GetParent(), nullptr);
        EXPECT_EQ(ContentTestNumbers(content), (std::vector<int32_t>{1, 5, 4, 3}));

        ContentTestItem* replacement = new ContentTestItem(6, &destroyed);
        EXPECT_EQ(content.Replace(&stray, replacement), nullptr);
        std::unique_ptr<GOContentObject> old(content.Replace(content.GetAt(0), replacement));
        EXPECT_EQ(static_cast<ContentTestItem*>(old.get())->Number(), 1);
        EXPECT_EQ(replacement->GetParent(), &content);
        EXPECT_EQ(old->GetParent(), nullptr);

        content.Delete(content.GetAt(1));
        content.Delete(&stray);  // not held: nothing happens
        EXPECT_EQ(ContentTestNumbers(content), (std::vector<int32_t>{6, 4, 3}));

        ContentTestContent target;
        target.Append(new ContentTestItem(7, &destroyed));
        content.MoveTo(content.GetAt(1), target, target.GetAt(0), true);
        EXPECT_EQ(ContentTestNumbers(content), (std::vector<int32_t>{6, 3}));
        EXPECT_EQ(ContentTestNumbers(target), (std::vector<int32_t>{4, 7}));
        EXPECT_EQ(target.GetAt(0)->GetParent(), &target);
        destroyed.clear();
    }
    // Each content deleted its items from the last to the first (the target
    // went first, then the removed items, then the content).
    EXPECT_EQ(destroyed, (std::vector<int32_t>{7, 4, 1, 2, 3, 6}));
}

// Each object is found wherever it stands, whatever was inserted or found
// last: after, before, next to it, at either end, and only once removed.
TEST_F(GOContentTest, AnchorsAreFoundOnEitherSideOfTheLastChange) {
    ContentTestContent content;
    ContentTestFill(content, 9);
    std::vector<GOContentObject*> items;
    for (int32_t i = 0; i < content.GetCount(); ++i) items.push_back(content.GetAt(i));
    std::vector<int32_t> expected = ContentTestNumbers(content);
    int32_t next = 10;
    // Anchor index (among the original items) and side of each insertion.
    const std::pair<int32_t, bool> steps[] = {{4, false}, {4, false}, {0, true}, {8, false}, {5, true},
                                              {1, false}, {7, true}, {2, false}, {8, true}, {0, false}};
    for (const auto& step : steps) {
        const int32_t anchorNumber = static_cast<ContentTestItem*>(items[step.first])->Number();
        const auto at = std::find(expected.begin(), expected.end(), anchorNumber);
        const int32_t index = static_cast<int32_t>(at - expected.begin());
        EXPECT_EQ(content.InsertRelative(items[step.first], new ContentTestItem(next), step.second), index);
        expected.insert(step.second ? at : at + 1, next++);
        EXPECT_EQ(ContentTestNumbers(content), expected);
    }
    for (GOContentObject* item : {items[8], items[0], items[4]}) {
        std::unique_ptr<GOContentObject> removed(content.Remove(item));
        expected.erase(std::find(expected.begin(), expected.end(), static_cast<ContentTestItem*>(item)->Number()));
        EXPECT_EQ(ContentTestNumbers(content), expected);
        ContentTestItem loose(99);
        EXPECT_LT(content.InsertRelative(item, &loose, true), 0);
        EXPECT_EQ(content.GetCount(), static_cast<int32_t>(expected.size()));
    }
}

TEST_F(GOContentTest, TrackingDecidesWhetherChangesMarkTheContent) {
    ContentTestContent content;
    EXPECT_FALSE(content.IsModified());
    content.DisableTracking();
    content.Append(new ContentTestItem(1));
    static_cast<GOElement*>(content.GetAt(0))->SetFillAlpha(0.5);
    EXPECT_FALSE(content.IsModified());
    content.EnableTracking();
    EXPECT_FALSE(content.IsModified());
    static_cast<GOElement*>(content.GetAt(0))->SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 0, 0));
    EXPECT_TRUE(content.IsModified());
    content.ClearModified();
    EXPECT_FALSE(content.IsModified());
    EXPECT_TRUE(content.IsLoaded());
    content.SetLoaded(false);
    EXPECT_FALSE(content.IsLoaded());
    content.AddProblemCode(3);
    content.AddProblemCode(3);
    EXPECT_EQ(content.GetProblemCodeCount(), 1);
    EXPECT_TRUE(content.HasProblemCode(3));
}

TEST_F(GOContentTest, TheWalkSurvivesChangesMadeByTheVisitor) {
    struct Case {
        const char* name;
        bool backwards;
        std::function<void(GOContent&, ContentTestItem*)> action;
        std::vector<int32_t> visited;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {"plain", false, nullptr, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"backwards", true, nullptr, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
        {"delete the item being visited", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 2) delete c.Remove(item);
         },
         {1, 2, 3, 4, 5}, {1, 3, 4, 5}},
        {"delete the next item", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 2) c.Delete(c.GetAt(2));
         },
         {1, 2, 4, 5}, {1, 2, 4, 5}},
        {"delete an earlier item", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 4) c.Delete(c.GetAt(0));
         },
         {1, 2, 3, 4, 5}, {2, 3, 4, 5}},
        {"insert before the item being visited", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() < 10) c.InsertRelative(item, new ContentTestItem(item->Number() + 10), true);
         },
         {1, 2, 3, 4, 5}, {11, 1, 12, 2, 13, 3, 14, 4, 15, 5}},
        {"insert after the item being visited", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 3) c.InsertRelative(item, new ContentTestItem(30), false);
         },
         {1, 2, 3, 30, 4, 5}, {1, 2, 3, 30, 4, 5}},
        {"backwards, delete the item being visited", true,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 4) c.Delete(item);
         },
         {5, 4, 3, 2, 1}, {1, 2, 3, 5}},
        {"backwards, insert after the item being visited", true,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 3) c.InsertRelative(item, new ContentTestItem(30), false);
         },
         {5, 4, 3, 2, 1}, {1, 2, 3, 30, 4, 5}},
        {"delete every item", false, [](GOContent& c, ContentTestItem* item) { c.Delete(item); }, {1, 2, 3, 4, 5},
         {}},
        {"backwards, delete every item", true, [](GOContent& c, ContentTestItem* item) { c.Delete(item); },
         {5, 4, 3, 2, 1}, {}},
        {"delete the item being visited, then the one after it", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() != 2) return;
             c.Delete(item);
             c.Delete(c.GetAt(2));
         },
         {1, 2, 3, 5}, {1, 3, 5}},
        {"unwrap the item being visited", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() != 2) return;
             ContentTestContent inner;
             ContentTestFill(inner, 2);
             EXPECT_TRUE(c.ReplaceByContents(item, &inner));
             EXPECT_EQ(inner.GetCount(), 0);
             EXPECT_EQ(c.GetAt(1)->GetParent(), &c);
             EXPECT_FALSE(c.ReplaceByContents(item, nullptr));
         },
         {1, 2, 3, 4, 5}, {1, 1, 2, 3, 4, 5}},
        {"backwards, unwrap every item into two", true,
         [](GOContent& c, ContentTestItem* item) {
             ContentTestContent inner;
             inner.Append(new ContentTestItem(item->Number() * 10));
             inner.Append(new ContentTestItem(item->Number() * 10 + 1));
             c.ReplaceByContents(item, &inner);
         },
         {5, 4, 3, 2, 1}, {10, 11, 20, 21, 30, 31, 40, 41, 50, 51}},
        {"unwrap the item being visited, then insert after what took its place", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() != 2) return;
             ContentTestContent inner;
             inner.Append(new ContentTestItem(21));
             inner.Append(new ContentTestItem(22));
             c.ReplaceByContents(item, &inner);
             EXPECT_EQ(c.GetCount(), 6);
             c.InsertRelative(c.GetAt(2), new ContentTestItem(23), false);
         },
         {1, 2, 3, 4, 5}, {1, 21, 22, 23, 3, 4, 5}},
        {"delete every item and replace what follows a deleted one", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 4) {
                 delete c.Replace(item, new ContentTestItem(40));
                 return;
             }
             c.Delete(item);
         },
         {1, 2, 3, 4, 5}, {40}},
        {"replace the item being visited", false,
         [](GOContent& c, ContentTestItem* item) {
             if (item->Number() == 2) delete c.Replace(item, new ContentTestItem(20));
         },
         {1, 2, 3, 4, 5}, {1, 20, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        ContentTestContent content;
        ContentTestFill(content, 5);
        ContentTestVisitor visitor;
        visitor.strategy.SetVisitsBackwards(c.backwards);
        if (c.action) visitor.action = [&](ContentTestItem* item) { c.action(content, item); };
        content.Accept(visitor);
        EXPECT_EQ(visitor.visited, c.visited) << c.name;
        EXPECT_EQ(ContentTestNumbers(content), c.after) << c.name;
    }
}

TEST_F(GOContentTest, GetCurrentIsTheItemBeingWalked) {
    ContentTestContent content;
    ContentTestFill(content, 3);
    EXPECT_EQ(content.GetCurrent(), nullptr);
    EXPECT_EQ(content.GetCurrentIndex(), -1);
    ContentTestVisitor visitor;
    visitor.content = &content;
    content.Accept(visitor);
    EXPECT_EQ(visitor.current, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(content.GetCurrent(), nullptr);
    EXPECT_EQ(visitor.log.front(), "BeginPageContent");
    EXPECT_NE(std::find(visitor.log.begin(), visitor.log.end(), "EndPageContent"), visitor.log.end());
}

TEST_F(GOContentTest, ACopyWithItemsIsModifiedAndHasNoOwner) {
    omtest::Concrete<GOPage> page;
    ContentTestContent content(&page);
    ContentTestFill(content, 2);
    content.ClearModified();
    GOCloneStrategyShallow strategy;
    std::unique_ptr<GOObject> made(content.Clone(strategy));
    ContentTestContent* copy = static_cast<ContentTestContent*>(made.get());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(content.GetOwner(), &page);
    EXPECT_TRUE(copy->IsModified());
    EXPECT_EQ(ContentTestNumbers(*copy), (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(copy->GetAt(0)->GetParent(), copy);

    ContentTestContent empty;
    std::unique_ptr<GOObject> emptyCopy(empty.Clone(strategy));
    EXPECT_FALSE(static_cast<GOContent*>(emptyCopy.get())->IsModified());
}

TEST_F(GOContentTest, OnePassContentVisitsAndDeletesWhatTheParserAppends) {
    omtest::Concrete<GOPage> page;
    ContentTestVisitor visitor;
    std::vector<int32_t> destroyed;
    GOProcessOnceContent once(&page, visitor);
    for (int32_t i = 1; i <= 3; ++i) once.Append(new ContentTestItem(i, &destroyed));
    EXPECT_EQ(visitor.visited, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(destroyed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(once.GetCount(), 0);
    once.Accept(visitor);
    EXPECT_EQ(visitor.visited.size(), 3u);
    EXPECT_EQ(once.GetOwner(), &page);
}

namespace {

// An owner over a resource manager.
class ContentTestOwner : public GOContainer {
public:
    explicit ContentTestOwner(GOResourceManager* manager) : fManager(manager) {}
    GOResourceManager* GetResourceManager() override { return fManager; }

private:
    GOResourceManager* fManager;
};

}  // namespace

TEST_F(GOContentTest, DefaultSpacesComeFromTheResources) {
    GADict resources(fDoc, kGADirect);
    GADict spaces(fDoc, kGADirect);
    GAArray calRGB(fDoc, kGAIndirect);
    calRGB.Append(GAName(fDoc, GBuffer("CalRGB"), kGADirect));
    spaces.Put(GName("DefaultRGB"), calRGB);
    resources.Put(GName("ColorSpace"), spaces);
    omtest::Concrete<GOCalibratedRGBSpace>* space = new omtest::Concrete<GOCalibratedRGBSpace>(calRGB);
    GOObjectFactory::GetInstance()->RegisterResource(space);

    GOResourceManager manager(resources);
    ContentTestOwner owner(&manager);
    owner.LoadDefaultColorSpaces();
    EXPECT_EQ(owner.GetDefaultRGB(), space);
    EXPECT_EQ(owner.GetDefaultGray(), nullptr);
    EXPECT_EQ(owner.GetDefaultCMYK(), nullptr);

    owner.SetDefaultGray(space);
    EXPECT_EQ(manager.GetDefaultGray(), space);
    owner.SetDefaultRGB(nullptr);
    EXPECT_EQ(owner.GetDefaultRGB(), nullptr);
    EXPECT_FALSE(spaces.Has(GName("DefaultRGB")));

    ContentTestOwner without(nullptr);
    without.LoadDefaultColorSpaces();
    EXPECT_EQ(without.GetDefaultRGB(), nullptr);
    GOGraphicsState initial;
    initial.SetLineWidth(5);
    without.GetInitialGraphicsState(initial);
    EXPECT_EQ(initial.GetLineWidth(), 1.0);
}

// While what the walk took out waits to be spliced, the walked object's
// index and the count are those of the content as changed.
TEST_F(GOContentTest, TheWalkedIndexAndTheCountIncludeWhatWaits) {
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        ContentTestContent content;
        ContentTestFill(content, 4);
        ContentTestVisitor visitor;
        visitor.strategy.SetVisitsBackwards(backwards);
        std::vector<std::string> seen;
        visitor.action = [&](ContentTestItem* item) {
            seen.push_back(std::to_string(content.GetCurrentIndex()) + "/" + std::to_string(content.GetCount()));
            // Odd items become two, even ones go.
            ContentTestContent inner;
            if (item->Number() % 2) {
                inner.Append(new ContentTestItem(item->Number() * 10));
                inner.Append(new ContentTestItem(item->Number() * 10 + 1));
            }
            content.ReplaceByContents(item, &inner);
            EXPECT_EQ(content.GetCurrent(), nullptr);
            EXPECT_EQ(content.GetCurrentIndex(), -1);
        };
        content.Accept(visitor);
        EXPECT_EQ(seen, backwards ? (std::vector<std::string>{"3/4", "2/3", "1/4", "0/3"})
                                  : (std::vector<std::string>{"0/4", "2/5", "2/4", "4/5"}));
        EXPECT_EQ(ContentTestNumbers(content), (std::vector<int32_t>{10, 11, 30, 31}));
    }
}
