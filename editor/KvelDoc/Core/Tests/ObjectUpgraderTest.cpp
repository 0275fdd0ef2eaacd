// Upgrading read objects to better kinds: the pass with its marks, the
// replacement while a content is parsed and as an undoable action (undo,
// redo, destruction in both states, refusal), replacements that are groups,
// and a whole read whose upgrades leave the undo history empty.
#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "CopyContext.h"
#include "MarkReaders.h"
#include "ObjectTypes.h"
#include "ObjectUpgrader.h"
#include "PathBuilder.h"
#include "PdfBindings.h"
#include "Segments.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace group_test {
KvelObj::Compound* GroupSquare(int32_t x, int32_t y, int32_t size);
}
namespace strokable_test {
KvelObj::Compound* StrokePolyline(const std::vector<KvelObj::Point>& points, bool closed);
}
namespace mark_readers_test {
std::vector<ContentObject*> MarksTestTop(Content& content);
std::vector<ContentObject*> MarksTestChildren(ContentObject& object);
}

namespace object_upgrader_test {

using mark_readers_test::MarksTestChildren;

// Counts destroyed test paths, which shows whether a replaced path was deleted at once or kept for
// undo. It also rises when a content goes away, so it must be read before that.
int gDeletedPaths = 0;
// Constructions less destructions of boxes. It is not reset in SetUp, since it has to come back to
// 0 by itself.
int gLiveBoxes = 0;
std::vector<std::string> gOffered;

// A square, or a triangle.
KvelObj::Compound* UpgradeTestCompound(bool box) {
    // The square has four segments and the triangle three; that difference is what UpgradeTestType
    // decides by.
    if (box) return group_test::GroupSquare(0, 0, 500);
    return strokable_test::StrokePolyline({{0, 0}, {1000, 0}, {0, 700}}, true);
}

class UpgradeTestPath : public Path {
public:
    UpgradeTestPath(bool box, const std::string& name) : Path(UpgradeTestCompound(box)) {
        SetName(AnsiStringToUni16(name));
    }
    ~UpgradeTestPath() override { ++gDeletedPaths; }
};

class UpgradeTestBox : public Path {
public:
    UpgradeTestBox(const Shape& source, KvelObj::Compound* compound, CopyContext& context)
        : Path(source, compound, context) {
        ++gLiveBoxes;
    }
    ~UpgradeTestBox() override { --gLiveBoxes; }
};

// Four-sided closed single outlines become boxes; a path named "grow"
// becomes a group holding a path. Every offer is logged by name.
class UpgradeTestType : public virtual ObjectType {
public:
    uint32_t GetTypeCode() const override { return 0x426F7820; }  // 'Box '
    // Goes by class, not by shape, so a square path is not of this type until it has been replaced
    // by a box.
    bool IsOfType(const ContentObject& object) const override {
        return dynamic_cast<const UpgradeTestBox*>(&object) != nullptr;
    }
    CommonBase* NewCommon() const override { return new GroupCommon; }
    ContentObject* Upgrade(ContentObject& object) const override {
        // Logged before any check, so objects that are then refused appear too.
        gOffered.push_back(Uni16ToAnsi(object.GetName()));
        auto* path = dynamic_cast<Path*>(&object);
        if (path == nullptr || IsOfType(object)) return nullptr;
        if (object.GetName() == u"grow") {
            auto* group = new Group;
            group->AddObject(new UpgradeTestPath(false, "inside"));
            // After a failed ReplaceObject the new object must not be used or deleted here, as it
            // has already been destroyed; null then reports that nothing changed.
            return ReplaceObject(object, group) ? group : nullptr;
        }
        int outlines = 0, segments = 0;
        for (auto at = path->OutlinesBegin(), end = path->OutlinesEnd(); at != end; ++at) {
            ++outlines;
            // Holds the count of the last outline, which is enough because more than one outline
            // is refused below. A square gives 1 and 4 and goes on; a triangle gives 1 and 3 and
            // is refused.
            segments = KvelObj::SegmentCount(*at);
        }
        if (outlines != 1 || segments != 4) return nullptr;
        CopyContext context(nullptr, 0);
        // The box gets a clone because the geometry belongs to the old path. That path may be
        // deleted inside ReplaceObject, so nothing may touch it after the next line.
        auto* box = new UpgradeTestBox(*path, (*path->CompoundsBegin(1, 1.0))->Clone(), context);
        return ReplaceObject(object, box) ? box : nullptr;
    }
};

// Counts the group visits of a pass.
class UpgradeTestCountingUpgrader : public ObjectUpgrader {
public:
    UpgradeTestCountingUpgrader() : ObjectUpgrader(True<ContentObject>(), nullptr) {}
    bool VisitGroup(Group& group) override {
        // Counted before the base class decides, so a group that is looked at but not entered
        // still counts.
        ++groups;
        return ObjectUpgrader::VisitGroup(group);
    }
    int groups = 0;
};

class UpgradeTestReporter : public KvelSys::StatusReporting {
protected:
    void StatusChanged() override { ++changes; }

public:
    int changes = 0;
};

class ObjectUpgraderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearObjectTypes();
        gDeletedPaths = 0;
        gOffered.clear();
    }
    // Types, steps, mark readers and the content reader are global, and any left behind would act
    // on the contents of later tests.
    void TearDown() override {
        ClearObjectTypes();
        ClearPostReadSteps();
        ClearMarkReaders();
        SetContentReader(ContentReader());
        // The locals of the test body are destroyed before this runs, so a box still alive here
        // has been lost by whoever should own it.
        EXPECT_EQ(gLiveBoxes, 0);
    }
};

// While this flag is set a replacement happens directly and the old object is deleted at once;
// otherwise it becomes an action in the undo history. It must be cleared again after the upgrade.
void UpgradeTestParsing(Content& content, bool value) { content.SetBool(u"Content::IsBeingParsed", value); }

}  // namespace object_upgrader_test

using namespace object_upgrader_test;

TEST_F(ObjectUpgraderTest, WithoutUpgradesOnePassMarksEverythingAndASecondAsksNothing) {
    RegisterObjectType(new UpgradeTestType);
    Content content;
    content.AddObject(new UpgradeTestPath(false, "a"));
    auto* outer = new Group;
    content.AddObject(outer);
    outer->AddObject(new UpgradeTestPath(false, "b"));
    auto* inner = new MarkedGroup;
    outer->AddObject(inner);
    inner->AddObject(new UpgradeTestPath(false, "c"));
    auto* form = new Form;
    inner->AddObject(form);
    form->AddObject(new UpgradeTestPath(false, "d"));

    UpgradeContent(content, nullptr);
    // Groups are entered before the plain objects beside them are offered: d lies three groups
    // down and comes first, while a comes last although it was added first.
    EXPECT_EQ(gOffered, (std::vector<std::string>{"d", "c", "b", "a"}));
    for (ContentObject* object : {static_cast<ContentObject*>(outer), static_cast<ContentObject*>(inner),
                                  static_cast<ContentObject*>(form)})
        EXPECT_TRUE(IsUpToDate(*object));
    for (ContentObject* object : mark_readers_test::MarksTestTop(content)) EXPECT_TRUE(IsUpToDate(*object));

    gOffered.clear();
    UpgradeTestCountingUpgrader second;
    content.Accept(second);
    EXPECT_TRUE(gOffered.empty());
    // Only the top-level group is looked at.
    EXPECT_EQ(second.groups, 1);
}

TEST_F(ObjectUpgraderTest, WhileParsingABoxTakesThePathsPlaceAndIdentityWithoutAnUndoStep) {
    RegisterObjectType(new UpgradeTestType);
    // Declared before the content that points to it, and so destroyed after it.
    Document document;
    Content content(&document);
    content.AddObject(new UpgradeTestPath(false, "before"));
    auto* path = new UpgradeTestPath(true, "box");
    content.AddObject(path);
    content.AddObject(new UpgradeTestPath(false, "after"));
    // Read now, because the path is deleted during the upgrade and its pointer may not be used
    // afterwards.
    const uint64_t id = path->GetID();
    UpgradeTestParsing(content, true);
    UpgradeContent(content, nullptr);
    UpgradeTestParsing(content, false);
    const std::vector<ContentObject*> top = mark_readers_test::MarksTestTop(content);
    ASSERT_EQ(top.size(), 3u);
    auto* box = dynamic_cast<UpgradeTestBox*>(top[1]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetID(), id);
    EXPECT_EQ(box->GetName(), u"box");
    // The lookup by identity leads to the new object too, so whoever kept the number still finds
    // it.
    EXPECT_EQ(content.FindObject(id), box);
    EXPECT_TRUE(IsUpToDate(*box));
    // Just the replaced path is gone; the other two still live in the content.
    EXPECT_EQ(gDeletedPaths, 1);
    EXPECT_EQ(document.GetActionList().GetSize(), 0u);
    // Offered once: the box is not asked again.
    EXPECT_EQ(gOffered, (std::vector<std::string>{"before", "box", "after"}));
}

TEST_F(ObjectUpgraderTest, OutsideParsingAReplacementIsAnUndoableStep) {
    for (bool undoneAtTheEnd : {false, true}) {
        SCOPED_TRACE(undoneAtTheEnd);
        // SetUp runs once for the whole test, so the second round has to reset the count itself.
        gDeletedPaths = 0;
        Document document;
        Content content(&document);
        auto* path = new UpgradeTestPath(true, "box");
        content.AddObject(path);
        content.AddObject(new UpgradeTestPath(false, "other"));
        const uint64_t id = path->GetID();
        CopyContext context(nullptr, 0);
        auto* box = new UpgradeTestBox(*path, UpgradeTestCompound(true), context);
        // A box has an identity of its own until it takes the path's. It is kept here to show that
        // undo gives it back.
        const uint64_t boxID = box->GetID();
        ASSERT_TRUE(ReplaceObject(*path, box));
        ActionList& history = document.GetActionList();
        ASSERT_EQ(history.GetSize(), 1u);
        EXPECT_EQ((*history.Begin(false))->GetName(), u"Replace object");
        EXPECT_EQ(mark_readers_test::MarksTestTop(content).at(0), box);
        EXPECT_EQ(box->GetID(), id);
        EXPECT_TRUE(IsUpToDate(*box));
        // The path is out of the content but alive, since undo needs this very object again.
        EXPECT_EQ(gDeletedPaths, 0);

        history.Undo(false);
        EXPECT_EQ(mark_readers_test::MarksTestTop(content).at(0), path);
        EXPECT_EQ(path->GetID(), id);
        // The identities are swapped and not copied, so the two objects do not share a number in
        // either state.
        EXPECT_EQ(box->GetID(), boxID);
        EXPECT_EQ(box->GetContent(), nullptr);
        EXPECT_EQ(content.FindObject(id), path);
        history.Redo(false);
        EXPECT_EQ(mark_readers_test::MarksTestTop(content).at(0), box);
        EXPECT_EQ(box->GetID(), id);
        EXPECT_EQ(content.FindObject(id), box);
        if (undoneAtTheEnd) history.Undo(false);

        // The action owns whichever object is out of the content.
        history.Clear();
        // Left redone, the box is in the content and clearing deletes the path: 1 and 1. Left
        // undone, the path is back and the box is deleted: 0 and 0. Both are checked before the
        // content goes, as that would delete what it holds.
        EXPECT_EQ(gLiveBoxes, undoneAtTheEnd ? 0 : 1);
        EXPECT_EQ(gDeletedPaths, undoneAtTheEnd ? 0 : 1);
    }
}

TEST_F(ObjectUpgraderTest, ARefusedReplacementKeepsTheOldObjectUnmarked) {
    Document document;
    // All permissions but the one to write, which is enough to have the replacement refused.
    document.SetPermissions(Security::Permissions(Security::kAllPermissions & ~static_cast<uint32_t>(Security::kWrite)));
    Content content(&document);
    auto* path = new UpgradeTestPath(true, "box");
    content.AddObject(path);
    CopyContext context(nullptr, 0);
    EXPECT_FALSE(ReplaceObject(*path, new UpgradeTestBox(*path, UpgradeTestCompound(true), context)));
    // A refused replacement is destroyed by ReplaceObject, so the caller hands over the new object
    // whatever the outcome.
    EXPECT_EQ(gLiveBoxes, 0);
    EXPECT_EQ(mark_readers_test::MarksTestTop(content).at(0), path);
    EXPECT_FALSE(IsUpToDate(*path));
    EXPECT_EQ(document.GetActionList().GetSize(), 0u);

    // Nor can a loose object be replaced.
    UpgradeTestPath loose(true, "loose");
    EXPECT_FALSE(ReplaceObject(loose, new UpgradeTestBox(loose, UpgradeTestCompound(true), context)));
    EXPECT_EQ(gLiveBoxes, 0);
}

TEST_F(ObjectUpgraderTest, AReplacementGroupIsNotEnteredByTheRunningPass) {
    RegisterObjectType(new UpgradeTestType);
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    group->AddObject(new UpgradeTestPath(false, "grow"));
    group->AddObject(new UpgradeTestPath(false, "next"));
    UpgradeTestParsing(content, true);
    UpgradeContent(content, nullptr);
    UpgradeTestParsing(content, false);
    // "inside" came in with the replacement group and is not offered, while "next" is: exchanging
    // a child during the pass does not disturb the walk over its siblings.
    EXPECT_EQ(gOffered, (std::vector<std::string>{"grow", "next"}));
    auto* grown = dynamic_cast<Group*>(*group->ChildrenBegin());
    ASSERT_NE(grown, nullptr);
    // The new group is marked although its child was not offered, so a later pass that meets the
    // mark will not enter it either.
    EXPECT_TRUE(IsUpToDate(*grown));
    EXPECT_TRUE(IsUpToDate(*group));
    EXPECT_EQ(gDeletedPaths, 1);
}

TEST_F(ObjectUpgraderTest, TheUpgraderNeedsItsPredicateAndReportsItsPhase) {
    Content content;
    content.AddObject(new UpgradeTestPath(false, "a"));
    ObjectUpgrader empty(ObjectUpgrader::Predicate(), nullptr);
    // The upgrader can be built with an empty predicate; it raises when the first object is
    // visited.
    EXPECT_THROW(content.Accept(empty), boost::bad_function_call);
    UpgradeTestReporter reporter;
    UpgradeContent(content, &reporter);
    // A lower bound, so further progress reports may be added without breaking this.
    EXPECT_GE(reporter.changes, 2);
    EXPECT_FALSE(reporter.IsRunning());
    EXPECT_EQ(UpgradeObject(nullptr), nullptr);
    ContentObject* only = mark_readers_test::MarksTestTop(content).at(0);
    // No type is registered that could offer a better kind, so the same object comes back. The
    // result is the object to go on with, replaced or not.
    EXPECT_EQ(UpgradeObject(only), only);
}

namespace object_upgrader_test {

GOContent* UpgradeTestEngineContent() {
    static int token;
    // Only the address is used: it gives a handle that is not null and stays valid for the whole
    // run. It does not point to a GOContent and must not be dereferenced; the reader below ignores
    // it.
    return reinterpret_cast<GOContent*>(&token);
}

}  // namespace object_upgrader_test

TEST_F(ObjectUpgraderTest, ReadingABoxShapedPathLeavesTheUndoHistoryEmpty) {
    RegisterObjectType(new PathType);
    RegisterObjectType(new UpgradeTestType);
    // Has to come before the content is read, since RunPostReadSteps runs what is installed by
    // then.
    InstallObjectUpgrader();
    RegisterMarkReader("inpd:Group", &NewGroupReader);
    // A reader as the glue's: the objects through the sequence stack while
    // the content is being parsed, then the steps after reading.
    SetContentReader([](Content& content, GOContent*, GODocument*, KvelSys::StatusReporting* reporter) {
        UpgradeTestParsing(content, true);
        {
            // The inner block ends the stack's life before the steps after reading run. The group
            // begun here has no explicit end, so it is over at the latest when the stack goes.
            MarkReaderStack stack(content);
            stack.Begin("inpd:Group", Dictionary());
            stack.AddObject(new UpgradeTestPath(true, "box"));
            stack.AddObject(new UpgradeTestPath(false, "triangle"));
        }
        // Run with the parsing flag still set, so the box replaces the path directly. After the
        // flag is cleared the same replacement would leave an undo step.
        RunPostReadSteps(content, reporter);
        UpgradeTestParsing(content, false);
    });
    Document document;
    // Taken before reading and compared afterwards, so the check holds whichever state a new
    // document starts in.
    const bool modified = document.IsModified();
    Content content(&document);
    std::static_pointer_cast<PdfPageContent>(content.GetSource())->Bind(UpgradeTestEngineContent());
    const std::vector<ContentObject*> top = mark_readers_test::MarksTestTop(content);
    // Both paths were added after the group had begun, so the group is the one object at the top
    // and they are its children.
    ASSERT_EQ(top.size(), 1u);
    const std::vector<ContentObject*> children = MarksTestChildren(*top[0]);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_NE(dynamic_cast<UpgradeTestBox*>(children[0]), nullptr);
    EXPECT_EQ(children[1]->GetName(), u"triangle");
    EXPECT_EQ(document.GetActionList().GetSize(), 0u);
    EXPECT_EQ(document.IsModified(), modified);
    // The source is checked as well as the document: neither may take an upgrade made while
    // reading for a change by the user.
    EXPECT_FALSE(content.GetSource()->IsModified());
    // Takes the made-up handle away before the content and the document are destroyed, so that
    // neither goes with it still bound.
    std::static_pointer_cast<PdfPageContent>(content.GetSource())->Bind(nullptr);
}
