// Seeded contents of paths, texts, nested groups, layers, clip groups and
// hidden and locked objects, selected by rectangles, outlines and points in
// both modes, against a model of every object's flag and history built from
// a scan of the boxes and outlines: the hits, the default policy, the
// exclusive-or step and one history entry per operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentOpenException.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "SelectionOperations.h"
#include "SelectionTestShapes.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace selection_operations_oracle_test {

// Touching edges count as inside, so a box equal to the region lies in it. SeededRegion needs this
// when it hands out an object's own box as the region: that object has to be a hit. A region of
// zero width holds only boxes of zero width.
bool LiesInside(const KvelObj::Rectangle& box, const KvelObj::Rectangle& region) {
    return box.x >= region.x && box.y >= region.y && box.Right() <= region.Right() && box.Top() <= region.Top();
}

// Joins the outlines of all compounds into one list and keeps their order, so that CheckOutlines
// can pair the lists of two kinds by index. The pointers are passed on as they are, because the
// comparison there is by address.
std::vector<KvelObj::Outline*> OutlinesOfKind(Selectable& object, int32_t kind) {
    std::vector<KvelObj::Outline*> out;
    for (auto at = object.CompoundsBegin(kind, 1.0), end = object.CompoundsEnd(kind, 1.0); at != end; ++at)
        for (KvelObj::Outline* outline : **at) out.push_back(outline);
    return out;
}

// Every selectable object of a content in paint order with its parent, and
// the flags and histories the operations should leave on them.
class SelectionHistoryModel {
public:
    // Walks the tree depth first with its own stack. Flags and depths start from what the objects
    // hold, but saved starts empty: entries made before the model was built are unknown to it and
    // cannot be popped here.
    explicit SelectionHistoryModel(Content& content) {
        std::vector<std::pair<ContentObject*, int>> pending;
        for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
            pending.push_back({*at, -1});
        // The stack is popped from the back, so the top level and each child list go on it
        // reversed. A group holding a and b, followed by c, is recorded as group, a, b, c with
        // parents -1, 0, 0, -1. Policy and ExclusiveOr rely on a parent's index being below its
        // children's.
        std::reverse(pending.begin(), pending.end());
        while (!pending.empty()) {
            auto [object, parent] = pending.back();
            pending.pop_back();
            auto* selectable = dynamic_cast<Selectable*>(object);
            if (selectable == nullptr) continue;
            const int index = static_cast<int>(objects.size());
            objects.push_back(selectable);
            parents.push_back(parent);
            flags.push_back(selectable->IsSelected());
            depths.push_back(selectable->GetSelectionDepth());
            saved.emplace_back();
            std::vector<ContentObject*> children;
            for (ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
                children.push_back(*at);
            for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back({*child, index});
        }
    }

    // The depth stops at kHistorySize, as the object's own does, while saved keeps growing. That
    // is enough here because the steps below pop only the newest entry before pushing again.
    void Push(size_t i, bool value) {
        saved[i].push_back(flags[i]);
        flags[i] = value;
        depths[i] = std::min<uint16_t>(Selectable::kHistorySize, depths[i] + 1);
    }
    void Pop(size_t i) {
        // Only entries this model pushed are ever popped.
        flags[i] = saved[i].back();
        saved[i].pop_back();
        --depths[i];
    }
    // Changes the current flag without adding an entry. With false saved last and true current,
    // Replace(i, false) goes back to false, saves that false again and sets false: saved and the
    // depth end as they were, and the true is recorded nowhere.
    void Replace(size_t i, bool value) {
        Pop(i);
        Push(i, value);
    }
    // One forward pass reaches any depth, since a parent is already raised when its children are
    // looked at. It only raises flags: below a deselected parent nothing changes.
    void Policy() {
        for (size_t i = 0; i < objects.size(); ++i)
            if (parents[i] >= 0 && flags[static_cast<size_t>(parents[i])]) Replace(i, true);
    }
    void ExclusiveOr() {
        for (size_t i = 0; i < objects.size(); ++i) {
            const bool current = flags[i];
            // Brings back the flag from before the hits, which Push then saves again, so the
            // operation stays at one entry. A hit turns true into false and false into true; a
            // miss keeps the earlier flag.
            Pop(i);
            Push(i, current != flags[i]);
        }
        // Children come after their parents: backwards, every child is done
        // before its parent.
        std::vector<bool> childDeselected(objects.size(), false);
        for (size_t i = objects.size(); i-- > 0;) {
            // A group with a deselected child goes off too, and then counts as a deselected child
            // of its own parent, so one path can clear every group above it. A group without
            // children keeps its flag from the first loop.
            if (childDeselected[i]) Replace(i, false);
            if (!flags[i] && parents[i] >= 0) childDeselected[static_cast<size_t>(parents[i])] = true;
        }
    }
    // The hits pushed as the selector of the mode does, then the policy.
    void Apply(const std::vector<bool>& hit, const std::vector<bool>& skipped, SelectionMode::Type mode) {
        for (size_t i = 0; i < objects.size(); ++i)
            if (!skipped[i]) Push(i, hit[i]);
        // Runs before the exclusive-or so that a hit group is toggled together with everything
        // below it.
        Policy();
        if (mode == SelectionMode::Xor) {
            ExclusiveOr();
            Policy();
        }
    }

    void ExpectMatches(const char* what, int round) const {
        for (size_t i = 0; i < objects.size(); ++i) {
            // A failed ASSERT leaves only this function, at the first object that differs. Callers
            // that want to stop have to ask HasFatalFailure, as CheckCorpusPage does.
            ASSERT_EQ(objects[i]->IsSelected(), flags[i]) << what << " " << round << " object " << i;
            ASSERT_EQ(objects[i]->GetSelectionDepth(), depths[i]) << what << " " << round << " object " << i;
        }
    }

    std::vector<Selectable*> objects;
    std::vector<int> parents;
    std::vector<bool> flags;
    std::vector<uint16_t> depths;
    // The flag before each push, newest last and without a limit on length.
    std::vector<std::vector<bool>> saved;
};

bool IsTextObject(Selectable* object) { return dynamic_cast<Text*>(object) != nullptr; }
bool IsGroupObject(Selectable* object) { return dynamic_cast<Group*>(object) != nullptr; }

// The seeded content: layers at the top, groups nested at random (some
// clipped by a first clipping path), paths of one to three squares (some
// turned), texts with outlines, and hidden and locked objects.
void BuildSeededContent(Content& content, SelectionRandom& random, int count) {
    const auto uniform = [&random](int32_t low, int32_t high) { return random.Uniform(low, high); };
    // The null entry stands for the top level and is drawn like a group. It starts as one of five
    // choices; every group made later joins the list, so nesting deepens as the content grows.
    std::vector<Group*> groups{nullptr};
    for (int i = 0; i < 4; ++i) groups.push_back(AddSelectionGroup<Layer>(content, nullptr));
    for (int made = 0; made < count; ++made) {
        Group* parent = groups[static_cast<size_t>(uniform(0, static_cast<int32_t>(groups.size()) - 1))];
        Selectable* object = nullptr;
        const int kind = uniform(0, 19);
        if (kind < 3) {
            Group* group = AddSelectionGroup(content, parent);
            // Added before the group joins the list, so the clipping path is sure to be its first
            // child.
            if (kind == 0) AddSelectionSquare(content, group, uniform(0, 150000), uniform(0, 150000), uniform(1000, 50000))
                               ->SetClippingPath(true);
            if (kind == 1)
                group->SetTransformation(KvelObj::Transformation(1, 0, 0, 1, uniform(-5000, 5000), uniform(-5000, 5000)),
                                         Transformable::kEverything);
            groups.push_back(group);
            object = group;
        } else if (kind < 5) {
            auto* text = new Text;
            if (parent != nullptr)
                parent->AddObject(text);
            else
                content.AddObject(text);
            text->AddSourceGeometry(
                SelectionPolygons({SelectionSquare(uniform(0, 190000), uniform(0, 190000), uniform(10, 5000))}));
            object = text;
        } else {
            std::vector<Polygon> polygons;
            const int pieces = uniform(1, 3);
            for (int k = 0; k < pieces; ++k)
                polygons.push_back(SelectionSquare(uniform(0, 190000), uniform(0, 190000), uniform(10, 10000)));
            Path* path = AddSelectionPath(content, parent, polygons);
            // A pure turn, since 0.64 + 0.36 = 1: a square keeps its size, but its upright box
            // grows to 0.8 + 0.6 = 1.4 times the side, so box and outline no longer coincide.
            if (uniform(0, 3) == 0)
                path->SetTransformation(KvelObj::Transformation(0.8, 0.6, -0.6, 0.8, uniform(0, 40000), 0),
                                        Transformable::kEverything);
            object = path;
        }
        if (uniform(0, 14) == 0) object->SetHidden(true);
        if (uniform(0, 14) == 0) object->SetLocked(true);
    }
}

// The model must hold an object for case 1, or the draw would run from 0 to -1.
KvelObj::Rectangle SeededRegion(SelectionRandom& random, const SelectionHistoryModel& model, int round) {
    const auto uniform = [&random](int32_t low, int32_t high) { return random.Uniform(low, high); };
    switch (round % 5) {
        case 0:  // the whole page and more
            return KvelObj::Rectangle(-1000, -1000, 300000, 300000);
        case 1: {  // edges on an object's box
            Selectable* object = model.objects[static_cast<size_t>(
                uniform(0, static_cast<int32_t>(model.objects.size()) - 1))];
            return object->GetBoundingBox(4, 1.0);
        }
        case 2:  // degenerate
            return KvelObj::Rectangle(uniform(0, 200000), uniform(0, 200000), 0, uniform(0, 100000));
        default:
            return KvelObj::Rectangle(uniform(-1000, 200000), uniform(-1000, 200000), uniform(0, 120000),
                                      uniform(0, 120000));
    }
}

const SelectionFilter kOracleFilter = SelectionAcceptsVisibleUnlocked;
// SelectionHistoryModel::Policy is written out to match this policy, so the two have to change
// together.
const SelectionPolicy kOraclePolicy = SelectDescendantsOfSelected;

// How many hits the checks met, so that a scan finding nothing fails.
struct SelectionOracleTally {
    size_t boxHits = 0;
    size_t outlineHits = 0;
    size_t pointHits = 0;
};
SelectionOracleTally gSelectionOracleTally;

void CheckRectangle(Content& content, SelectionHistoryModel& model, const KvelObj::Rectangle& region,
                    SelectionMode::Type mode, int round) {
    const size_t n = model.objects.size();
    std::vector<bool> hit(n), skipped(n, false);
    for (size_t i = 0; i < n; ++i)
        hit[i] = kOracleFilter(*model.objects[i]) && LiesInside(model.objects[i]->GetBoundingBox(4, 1.0), region);
    gSelectionOracleTally.boxHits += static_cast<size_t>(std::count(hit.begin(), hit.end(), true));
    SelectInRectangle(content, kOracleFilter, region, mode, kOraclePolicy);
    model.Apply(hit, skipped, mode);
    model.ExpectMatches("rectangle", round);
}

void CheckOutlines(Content& content, SelectionHistoryModel& model, const KvelObj::Rectangle& region,
                   SelectionMode::Type mode, int round) {
    const size_t n = model.objects.size();
    std::vector<bool> hit(n, false), skipped(n, false);
    std::vector<KvelObj::Outline*> expected;
    for (size_t i = 0; i < n; ++i) {
        Selectable* object = model.objects[i];
        // Texts are left alone, with no entry.
        if (IsTextObject(object)) {
            skipped[i] = true;
            continue;
        }
        // A rejected object is a miss but not skipped: it still gets an entry, with the flag
        // false.
        if (!kOracleFilter(*object)) continue;
        const bool whole = LiesInside(object->GetBoundingBox(4, 1.0), region);
        if (IsGroupObject(object)) {
            hit[i] = whole;
            continue;
        }
        const std::vector<KvelObj::Outline*> sources = OutlinesOfKind(*object, 1);
        const std::vector<KvelObj::Outline*> images = OutlinesOfKind(*object, 4);
        // The image decides whether an outline is inside, and the source at the same index is what
        // the operation must return. One is enough to hit the path: with two squares and one of
        // them in the region, the path is selected and one outline is expected.
        for (size_t k = 0; k < sources.size() && k < images.size(); ++k)
            if (whole || LiesInside(KvelObj::GetBoundingRectangle(images[k]), region)) {
                hit[i] = true;
                expected.push_back(sources[k]);
            }
    }
    std::vector<KvelObj::Outline*> found =
        SelectInsideOutline(content, kOracleFilter, region, mode, nullptr, kOraclePolicy);
    // Sorted by address, so the order found is not checked, but a missing or doubled outline is.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << "outlines " << round;
    gSelectionOracleTally.outlineHits += expected.size();
    // A text gets no entry here, so the exclusive-or step pops the one
    // it saved before.
    model.Apply(hit, skipped, mode);
    model.ExpectMatches("outline", round);
}

void CheckPoint(Content& content, SelectionHistoryModel& model, const std::vector<Selectable*>& leaves,
                const KvelObj::Point& point, int32_t tolerance, SelectionMode::Type mode, int round) {
    const size_t n = model.objects.size();
    Selectable* target = ScanNearestOutline(leaves, point, tolerance).result;
    std::vector<bool> hit(n, false), skipped(n, false);
    // A null target matches nothing, as the model holds no null. Every object then gets false,
    // which clears the selection in Replace mode and leaves it unchanged in Xor mode.
    for (size_t i = 0; i < n; ++i) hit[i] = model.objects[i] == target;
    gSelectionOracleTally.pointHits += target != nullptr;
    SelectNearPoint(content, kOracleFilter, point, tolerance, mode, kOraclePolicy);
    model.Apply(hit, skipped, mode);
    model.ExpectMatches("point", round);
}

}  // namespace selection_operations_oracle_test

using namespace selection_operations_oracle_test;

// Sized for the sanitizer build: a few thousand objects per content.
TEST(SelectionOperationsOracleTest, SeededContentsMatchTheModelInBothModes) {
    for (uint32_t seed : {17u, 4242u}) {
        Content content;
        SelectionRandom random(seed);
        BuildSeededContent(content, random, 2500);
        SelectionHistoryModel model(content);
        ASSERT_GT(model.objects.size(), 2500u);
        const std::vector<Selectable*> leaves = ReachableLeaves(content, kOracleFilter);
        for (int round = 0; round < 40; ++round) {
            const auto mode = round % 2 == 0 ? SelectionMode::Replace : SelectionMode::Xor;
            const KvelObj::Rectangle region = SeededRegion(random, model, round);
            // Has to come first in a round: it gives every object an entry, texts included, and
            // the outline check may pop that entry. The model is carried through all 120
            // operations of a seed, so one wrong entry can still show up rounds later.
            CheckRectangle(content, model, region, mode, round);
            CheckOutlines(content, model, region, mode, round);
            const KvelObj::Point point(random.Uniform(0, 200000), random.Uniform(0, 200000));
            CheckPoint(content, model, leaves, point, random.Uniform(100, 5000), mode, round);
        }
    }
    // The tally adds up over both seeds. Without these bounds, operations and scans that both
    // found nothing would agree and pass.
    EXPECT_GT(gSelectionOracleTally.boxHits, 1000u);
    EXPECT_GT(gSelectionOracleTally.outlineHits, 1000u);
    EXPECT_GT(gSelectionOracleTally.pointHits, 10u);
    std::cout << "box hits " << gSelectionOracleTally.boxHits << ", outlines " << gSelectionOracleTally.outlineHits
              << ", point hits " << gSelectionOracleTally.pointHits << "\n";
}

namespace selection_operations_oracle_test {

class SelectionOperationsCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so without corpus files GOInitialize is not
        // reached.
        if (ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "no corpus";
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        if (!IsSkipped()) GOTerminate();
    }
};

// Twenty rectangles and twenty points spread over the page's objects.
void CheckCorpusPage(Content& content, SelectionRandom& random, const std::string& where) {
    SelectionHistoryModel model(content);
    const KvelObj::Rectangle page = content.GetBoundingBox(4, 1.0);
    const std::vector<Selectable*> leaves = ReachableLeaves(content, kOracleFilter);
    const auto along = [&random](int32_t from, int32_t length) {
        // Added in 64 bits and then capped: 2000000000 + 500000000 would overflow int32_t, and
        // becomes 2147483647 instead.
        return random.Uniform(from, static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{from} + length)));
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(where);
        const auto mode = round % 2 == 0 ? SelectionMode::Replace : SelectionMode::Xor;
        KvelObj::Rectangle region(along(page.x, page.width), along(page.y, page.height), along(0, page.width),
                                  along(0, page.height));
        if (round == 0) region = page;
        // Always passes 1, the case that takes an object's own box, which is why a page without
        // objects is left out.
        if (round % 5 == 1 && !model.objects.empty()) region = SeededRegion(random, model, 1);
        CheckRectangle(content, model, region, mode, round);
        CheckOutlines(content, model, region, mode, round);
        const KvelObj::Point point(along(page.x, page.width), along(page.y, page.height));
        CheckPoint(content, model, leaves, point, 2000, mode, round);
        // The checks return only from themselves when an ASSERT fails; this stops the page, and
        // the test stops in the same way.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace selection_operations_oracle_test

TEST_F(SelectionOperationsCorpusTest, EveryPageMatchesTheModelForRectanglesOutlinesAndPoints) {
    // One generator serves all files, so the shapes tried on a page depend on the pages checked
    // before it.
    SelectionRandom random(299);
    size_t pages = 0, objects = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        OpenOptions options;
        options.flags = Document::kReadOnly;
        std::unique_ptr<Document> document;
        try {
            document.reset(new Document(KvelSys::FileSpec(file), options));
        } catch (const DocumentOpenException&) {
            continue;
        }
        int number = 0;
        for (auto it = document->PagesBegin(); it != document->PagesEnd(); ++it) {
            // Counted before any page is passed over, so the number in a failure is the page's
            // place in the document.
            ++number;
            const std::shared_ptr<PageContent> content = (*it)->GetContent();
            if (!content) continue;
            try {
                content->EnsureParsed();
            } catch (const std::exception&) {
                continue;
            }
            if (!content->IsParsed()) continue;
            ++pages;
            objects += content->GetObjectCount();
            CheckCorpusPage(*content, random, file + " page " + std::to_string(number));
            if (HasFatalFailure()) return;
        }
    }
    if (objects == 0) GTEST_SKIP() << "no content reader installed: no page held an object";
    std::cout << pages << " pages, " << objects << " objects\n";
}
