// Change reports: the flags each report sets on bindings, the content mark,
// recursion into children and the clip context; the removed-pages record;
// and what the setters of the content-object classes leave on the bindings
// for the write-back: one table of setters and the flags and content mark
// each sets, placements and removals reaching every object of a subtree
// exactly once, and the clipping-path flag dropping only the links to
// engine clips.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ChangeReports.h"
#include "ContentClasses.h"
#include "GAFileLayer.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPath.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace change_reports_test {

std::shared_ptr<const KvelPaint::Paint> Flat(float tint) { return KvelPaint::MakeFlatPaint(KvelColor::TintList(tint)); }

KvelObj::Compound* Square(int32_t size) {
    // Initializes the geometry library once, before the first builder is used.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    KvelObj::PathBuilder builder;
    builder.MoveTo(KvelObj::Point(0, 0));
    builder.LineTo(KvelObj::Point(size, 0));
    builder.LineTo(KvelObj::Point(size, size));
    builder.LineTo(KvelObj::Point(0, size));
    return new KvelObj::Compound(KvelObj::AsOutline(builder.Close()));
}

// Each test gets an initialized engine, a document and a content. Objects made through Bound have
// a binding whose change flags can be read, and Clear removes what building the scene has set, so
// that a test sees the effect of one operation.
class ChangeReportsTest : public ::testing::Test {
protected:
    // The file layer and the engine have to be up before the document is made; if the engine fails
    // to start, the assertion ends the set-up there.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument.reset(new Document());
        fContent.reset(new Content(fDocument.get()));
    }
    // Takes down in the reverse order of SetUp: the content was made with a pointer to the
    // document, and the document has to go before the engine ends. The observer goes first, as it
    // may refer to locals of a test that a failed assertion left early.
    void TearDown() override {
        SetReportObserver(ReportObserver());
        fContent.reset();
        fDocument.reset();
        GOTerminate();
    }
    template <class T>
    T* Bound(T* object) {
        // Bindings are stored under the object's ID and belong to the document. They can therefore
        // still be read after the object was deleted, or through another object that has taken
        // over the ID.
        fDocument->GetObjectBindings()[object->GetID()] = std::make_shared<PdfContentObject>();
        return object;
    }
    uint32_t Flags(ContentObject* object) { return Flags(object->GetID()); }
    // at() throws for an ID without a binding, so asking for the flags of an unbound object fails
    // loudly and does not create an entry.
    PdfContentObject& BindingOf(uint64_t id) { return *fDocument->GetObjectBindings().at(id); }
    uint32_t Flags(uint64_t id) { return BindingOf(id).GetChanges(); }
    bool ContentMarked() { return fContent->GetSource()->HasAllChanges(PdfContent::kModified); }
    // Needed after building a scene, because placing objects in a content itself sets flags and
    // the content mark.
    void Clear() {
        for (auto& entry : fDocument->GetObjectBindings()) entry.second->ClearChanges(kAllChangeFlags);
        fContent->GetSource()->ClearChanges(PdfContent::kModified);
    }

    std::unique_ptr<Document> fDocument;
    std::unique_ptr<Content> fContent;
};

// A bound group at the top level holding a bound, filled and stroked path
// with geometry; a bound path outside every content; a plain group.
struct Scene {
    // Non-owning pointers. Who deletes an object depends on whether the change under test has
    // placed it or taken it out, which the table test sorts out after each case.
    Group* group;
    Path* path;
    Path* loose;
    Group* plain;
};

}  // namespace change_reports_test

using namespace change_reports_test;

// Calls each report function directly on one bound path. Fill paint and fill rule share flag 8, a
// layer change sets its flag without marking the content, and a text change does nothing to a
// path.
TEST_F(ChangeReportsTest, EachReportSetsItsFlagAndMark) {
    auto* path = Bound(new Path);
    fContent->AddObject(path);
    const struct {
        void (*report)(ContentObject*);
        uint32_t flags;
        bool marks;
    } cases[] = {
        {ReportGeometryChanged, 1, true},     {ReportTransformChanged, 2, true},
        {ReportStrokeParametersChanged, 4, true}, {ReportFillPaintChanged, 8, true},
        {ReportFillRuleChanged, 8, true},     {ReportStrokePaintChanged, 16, true},
        {ReportBlendingChanged, 32, true},    {ReportObjectStateChanged, 256, true},
        {ReportLayerChanged, 512, false},     {ReportTextChanged, 0, false},
    };
    for (const auto& c : cases) {
        // Flags accumulate, so without this each case would also show the bits of those before it.
        Clear();
        c.report(path);
        EXPECT_EQ(Flags(path), c.flags);
        EXPECT_EQ(ContentMarked(), c.marks);
    }
    const auto& implications = fDocument->GetObjectBindings()[path->GetID()]->GetChangeImplications();
    EXPECT_FALSE(implications.empty());
    // Null and unbound objects report nothing.
    ReportGeometryChanged(nullptr);
    auto* user = new Path;
    fContent->AddObject(user);
    // Adding the unbound path has marked the content. That has to go before the report, or the
    // check would see the mark of the placement.
    Clear();
    ReportGeometryChanged(user);
    EXPECT_FALSE(ContentMarked());
}

// Calls the reports on the group alone, without moving anything; the flags on the child show that
// they descend by themselves.
TEST_F(ChangeReportsTest, TransformsAndRemovalsReachTheSubtree) {
    auto* group = Bound(new Group);
    fContent->AddObject(group);
    auto* child = Bound(new Path);
    group->AddObject(child);
    Clear();
    ReportTransformChanged(group);
    EXPECT_EQ(Flags(group), 2u);
    EXPECT_EQ(Flags(child), 2u);
    Clear();
    ReportRemoved(group);
    EXPECT_EQ(Flags(group), 0x400u | 128u);
    EXPECT_EQ(Flags(child), 0x400u | 128u);
    // There is no Clear in between on purpose: the placement has to take the 0x400 of the removal
    // off again, leave 128 standing and add 64.
    ReportPlaced(group);
    EXPECT_EQ(Flags(group) & 0x400u, 0u);
    EXPECT_EQ(Flags(child) & 0x400u, 0u);
    // Placed in a plain group: the clip context of the object itself.
    EXPECT_EQ(Flags(group) & (128u | 64u), 128u | 64u);
    EXPECT_EQ(Flags(child) & (128u | 64u), 128u | 64u);
}

TEST_F(ChangeReportsTest, PlacementInsideAClipMarksTheClippedGroup) {
    auto* outer = Bound(new Group);
    fContent->AddObject(outer);
    auto* clip = Bound(new Group);
    outer->AddObject(clip);
    clip->SetClippingPath(true);
    auto* sibling = Bound(new Path);
    outer->AddObject(sibling);
    auto* path = Bound(new Path);
    clip->AddObject(path);
    // The steps above have already flagged these objects, through the placements and the clipping
    // flag.
    Clear();
    ReportPlaced(path);
    EXPECT_EQ(Flags(path) & (128u | 0x400u), 128u);
    // Placing an object in a clip concerns more than the object: the clipped group, the clip and
    // the sibling drawn under it each get 64.
    EXPECT_EQ(Flags(outer) & 64u, 64u);
    EXPECT_EQ(Flags(clip) & 64u, 64u);
    EXPECT_EQ(Flags(sibling) & 64u, 64u);
    EXPECT_EQ(OutermostClippingAncestor(path), clip);
    // The sibling lies beside the clip and not in it, so it has no clipping ancestor.
    EXPECT_EQ(OutermostClippingAncestor(sibling), nullptr);
    // Dropping the clip flag regenerates the former clip and its context.
    Clear();
    clip->SetClippingPath(false);
    ReportClipFlagChanged(clip);
    EXPECT_TRUE(ContentMarked());
    EXPECT_EQ(Flags(sibling) & 64u, 64u);
}

TEST_F(ChangeReportsTest, UnboundPagesAreNotRecorded) {
    RemovedPages record;
    // A page made without a document has no engine page behind it, so there is nothing that a
    // later write could insert or delete.
    Page page(nullptr, KvelObj::Rectangle(0, 0, 1000, 1000));
    record.PageRemoved(page);
    record.PageInserted(page);
    EXPECT_TRUE(record.GetRemoved().empty());
    EXPECT_TRUE(record.GetInserted().empty());
}

TEST_F(ChangeReportsTest, AnInsertionIsCancelledByTheRemovalOfThePage) {
    GODocument* engine = fDocument->GetPdfDocument()->GetDocument();
    ASSERT_NE(engine, nullptr);
    engine->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    GSharedObject<GOPage> enginePage = engine->GetPage(0);
    ASSERT_TRUE(enginePage);
    Page page(fDocument.get());
    // Ties the page to the engine's page; an unbound page would not be recorded at all.
    page.GetPdfPage()->Bind(enginePage.Get());
    RemovedPages record;
    record.PageInserted(page);
    EXPECT_EQ(record.GetInserted().size(), 1u);
    // The page was inserted since the record began, so removing it cancels the insertion and
    // leaves both lists empty: the two changes together come to nothing.
    record.PageRemoved(page);
    EXPECT_TRUE(record.GetInserted().empty());
    EXPECT_TRUE(record.GetRemoved().empty());
    // With no insertion left to cancel, the same call now records a removal.
    record.PageRemoved(page);
    ASSERT_EQ(record.GetRemoved().size(), 1u);
    EXPECT_EQ(record.GetRemoved().front().Get(), enginePage.Get());
    const int32_t before = engine->GetPageCount();
    record.ApplyToEngineDocument(*engine);
    EXPECT_EQ(engine->GetPageCount(), before - 1);
    // The record is emptied by applying it, so applying it once more could not delete a page
    // twice.
    EXPECT_TRUE(record.GetRemoved().empty());
}

TEST_F(ChangeReportsTest, EachSetterSetsItsFlagsAndMark) {
    using Transformation = KvelObj::Transformation;
    // One row per setter: the change, the flags expected on the object it answers, and whether the
    // content is marked. Rows named "equal" pass the value that the scene already has and expect
    // neither.
    const struct {
        const char* name;
        // Changes the scene; answers the object whose binding is checked.
        std::function<ContentObject*(Scene&)> change;
        uint32_t flags;
        bool marks;
    } cases[] = {
        // Names, hidden and locked: the object's state.
        {"SetName", [](Scene& s) { s.path->SetName(u"Nina"); return s.path; }, 256, true},
        {"SetName equal", [](Scene& s) { s.path->SetName(u""); return s.path; }, 0, false},
        {"SetName of a group", [](Scene& s) { s.group->SetName(u"G"); return s.group; }, 256, true},
        {"SetHidden", [](Scene& s) { s.path->SetHidden(true); return s.path; }, 256, true},
        {"SetHidden equal", [](Scene& s) { s.path->SetHidden(false); return s.path; }, 0, false},
        {"SetLocked", [](Scene& s) { s.path->SetLocked(true); return s.path; }, 256, true},
        {"SetLocked equal", [](Scene& s) { s.path->SetLocked(false); return s.path; }, 0, false},
        // Transformations reach every descendant.
        {"SetTransformation",
         [](Scene& s) {
             s.path->SetTransformation(Transformation(1, 0, 0, 1, 5000, 0), Transformable::kEverything);
             return s.path;
         },
         2, true},
        {"SetTransformation equal",
         [](Scene& s) {
             s.path->SetTransformation(Transformation(), Transformable::kEverything);
             return s.path;
         },
         0, false},
        {"SetTransformation of the group, seen on the child",
         [](Scene& s) {
             // The group is changed but the path is answered, so the row checks the flag on the
             // child.
             s.group->SetTransformation(Transformation(2, 0, 0, 2, 0, 0), Transformable::kEverything);
             return s.path;
         },
         2, true},
        // Geometry.
        {"AddSourceGeometryReported", [](Scene& s) { s.path->AddSourceGeometryReported(Square(500)); return s.path; },
         1, true},
        {"ClearSourceGeometryReported", [](Scene& s) { s.path->ClearSourceGeometryReported(); return s.path; }, 1,
         true},
        {"AddSourceGeometry unreported", [](Scene& s) { s.path->AddSourceGeometry(Square(500)); return s.path; }, 0,
         false},
        // Stroke parameters and paint.
        {"SetLineWidth", [](Scene& s) { s.path->SetLineWidth(2000); return s.path; }, 4, true},
        {"SetLineWidth equal", [](Scene& s) { s.path->SetLineWidth(1000); return s.path; }, 0, false},
        {"SetLineJoin", [](Scene& s) { s.path->SetLineJoin(Strokable::kJoinRound); return s.path; }, 4, true},
        {"SetLineCap", [](Scene& s) { s.path->SetLineCap(Strokable::kCapButt); return s.path; }, 4, true},
        {"SetMiterLimit of a miter join", [](Scene& s) { s.path->SetMiterLimit(10); return s.path; }, 4, true},
        {"SetDashArray", [](Scene& s) { s.path->SetDashArray({100, 200}); return s.path; }, 4, true},
        {"SetDashArray equal", [](Scene& s) { s.path->SetDashArray({}); return s.path; }, 0, false},
        {"SetDashPhase", [](Scene& s) { s.path->SetDashPhase(50); return s.path; }, 4, true},
        {"SetStrokePaint", [](Scene& s) { s.path->SetStrokePaint(Flat(0.25f)); return s.path; }, 16, true},
        {"SetStrokePaint same object",
         [](Scene& s) {
             s.path->SetStrokePaint(s.path->StrokePaint());
             return s.path;
         },
         0, false},
        // Fill paint and rule.
        {"SetFillPaint", [](Scene& s) { s.path->SetFillPaint(Flat(0.75f)); return s.path; }, 8, true},
        {"SetFillPaint same object",
         [](Scene& s) {
             s.path->SetFillPaint(s.path->FillPaint());
             return s.path;
         },
         0, false},
        {"SetFillRule", [](Scene& s) { s.path->SetFillRule(Fillable::kNonZero); return s.path; }, 8, true},
        {"SetFillRule of an unfilled object",
         [](Scene& s) {
             // loose was given no fill paint, so its rule has no visible effect and is not
             // reported.
             s.loose->SetFillRule(Fillable::kNonZero);
             return s.loose;
         },
         0, false},
        // Blending.
        {"SetTransparency",
         [](Scene& s) {
             s.path->SetTransparency(
                 std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 0.5f, 0.5f, false, false, false));
             return s.path;
         },
         32, true},
        {"SetTransparency none on none", [](Scene& s) { s.path->SetTransparency(nullptr); return s.path; }, 0, false},
        // The clip flag: the clipped group (here the path's parent) is
        // regenerated with everything in it.
        {"SetClippingPath", [](Scene& s) { s.path->SetClippingPath(true); return s.path; }, 64, true},
        {"SetClippingPath seen on the parent", [](Scene& s) { s.path->SetClippingPath(true); return s.group; }, 64,
         true},
        {"SetClippingPath equal", [](Scene& s) { s.path->SetClippingPath(false); return s.path; }, 0, false},
        // The tree: placements and removals.
        {"Group::AddObject", [](Scene& s) { s.group->AddObject(s.loose); return s.loose; }, 128 | 64, true},
        {"Content::AddObject",
         [](Scene& s) {
             s.path->GetContent()->AddObject(s.loose);
             return s.loose;
         },
         128 | 64, true},
        {"InsertAfter", [](Scene& s) { s.loose->InsertAfter(*s.path); return s.loose; }, 128 | 64, true},
        {"InsertBefore", [](Scene& s) { s.loose->InsertBefore(*s.path); return s.loose; }, 128 | 64, true},
        {"Remove", [](Scene& s) { s.path->Remove(); return s.path; }, 128 | 0x400, true},
        {"Remove, seen on the group", [](Scene& s) { s.path->Remove(); return s.group; }, 0, true},
        // The replacement takes the object's identity, so its binding.
        {"ReplaceWith",
         [](Scene& s) {
             // plain has no binding of its own. The flags can be read through it only because it
             // has taken over the ID of the path; otherwise BindingOf would throw.
             s.path->ReplaceWith(*s.plain);
             return s.plain;
         },
         128 | 64, true},
        // The undo form reports nothing (the content still changed).
        {"Exchange",
         [](Scene& s) {
             s.path->Exchange(*s.plain);
             return s.plain;
         },
         0, true},
    };
    for (const auto& c : cases) {
        // The cases rearrange the tree, so each one gets new bindings, a new content and a new
        // scene.
        fDocument->GetObjectBindings().clear();
        fContent.reset(new Content(fDocument.get()));
        Scene scene;
        scene.group = Bound(new Group);
        fContent->AddObject(scene.group);
        scene.path = Bound(new Path);
        scene.path->AddSourceGeometry(Square(1000));
        scene.path->SetFillPaint(Flat(0.5f));
        scene.path->SetStrokePaint(Flat(0.5f));
        // The row "SetLineWidth equal" relies on this 1000, as the rows with the same paint object
        // rely on the two paints set above.
        scene.path->SetLineWidth(1000);
        scene.group->AddObject(scene.path);
        scene.loose = Bound(new Path);
        scene.plain = new Group;
        // Outside every content these two belong to the test, so they are held from the start.
        // keepPath begins empty, because the path belongs to its group.
        std::unique_ptr<ContentObject> keepLoose(scene.loose), keepPlain(scene.plain), keepPath;
        Clear();
        ContentObject* checked = c.change(scene);
        // Whoever was taken out or never placed is deleted here.
        if (scene.loose->GetContent() != nullptr) keepLoose.release();
        // Once placed, the object belongs to the tree and would be deleted twice if it were not
        // released. The path is the opposite case: taken out, it is picked up by keepPath. The
        // guards last to the end of the iteration, so checked is still valid below.
        if (scene.plain->GetContent() != nullptr) keepPlain.release();
        if (scene.path->GetContent() == nullptr) keepPath.reset(scene.path);
        EXPECT_EQ(Flags(checked->GetID()), c.flags) << c.name;
        EXPECT_EQ(ContentMarked(), c.marks) << c.name;
    }
}

TEST_F(ChangeReportsTest, SettersOfObjectsMadeInTheEditorSetNoFlags) {
    // Without a binding there is nothing to flag; such an object's content
    // is regenerated anyway, as placing the object marked it.
    auto* path = new Path;
    path->SetStrokePaint(Flat(0.5f));
    fContent->AddObject(path);
    // A bound neighbour in the same content, there to show that the setters of the unbound path
    // flag nobody else.
    auto* bound = Bound(new Path);
    fContent->AddObject(bound);
    Clear();
    path->SetName(u"x");
    path->SetHidden(true);
    path->SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 10, 10), Transformable::kEverything);
    path->SetLineWidth(300);
    EXPECT_EQ(Flags(bound->GetID()), 0u);
    // The setters must not create a binding on the way either.
    EXPECT_EQ(fDocument->GetObjectBindings().count(path->GetID()), 0u);
}

TEST_F(ChangeReportsTest, MiterLimitOfARoundJoinIsStoredWithoutAReport) {
    auto* path = Bound(new Path);
    // With a stroke paint the object is really stroked, so a missing report can only be due to the
    // round join, which has no use for a miter limit. In the table above the same setter on a
    // miter join reports 4.
    path->SetStrokePaint(Flat(0.5f));
    path->SetLineJoin(Strokable::kJoinRound);
    fContent->AddObject(path);
    Clear();
    path->SetMiterLimit(12);
    EXPECT_EQ(path->GetMiterLimit(), 12);
    EXPECT_EQ(Flags(path->GetID()), 0u);
    EXPECT_FALSE(ContentMarked());
}

TEST_F(ChangeReportsTest, PlacementAndRemovalReachEachObjectOfASubtreeOnce) {
    // A subtree three deep, built outside the content, then moved in and
    // out in each way the tree offers.
    auto* outer = Bound(new Group);
    fContent->AddObject(outer);
    auto* anchor = Bound(new Path);
    outer->AddObject(anchor);
    auto* top = Bound(new Group);
    auto* middle = Bound(new Group);
    auto* leafA = Bound(new Path);
    auto* leafB = Bound(new Path);
    // The subtree is assembled while top is outside the content, so each later move has to reach
    // all four objects in one go.
    top->AddObject(middle);
    middle->AddObject(leafA);
    middle->AddObject(leafB);
    const std::vector<uint64_t> subtree = {top->GetID(), middle->GetID(), leafA->GetID(), leafB->GetID()};
    // Keeps a list of flags per object instead of their union, since a second report with the same
    // flags would otherwise go unnoticed.
    std::map<uint64_t, std::vector<uint32_t>> seen;
    SetReportObserver([&seen](const ContentObject& object, uint32_t flags) { seen[object.GetID()].push_back(flags); });
    // The rows build on each other: each Remove frees top for the next placement, and the last one
    // leaves it in the content. Reordering them would place an object that is already in a tree.
    const struct {
        const char* name;
        std::function<void()> move;
        uint32_t flags;
    } steps[] = {
        {"Group::AddObject", [&] { outer->AddObject(top); }, 128},
        {"Remove", [&] { top->Remove(); }, 128 | 0x400},
        {"Content::AddObject", [&] { fContent->AddObject(top); }, 128},
        {"Remove again", [&] { top->Remove(); }, 128 | 0x400},
        {"InsertAfter", [&] { top->InsertAfter(*anchor); }, 128},
        {"Remove once more", [&] { top->Remove(); }, 128 | 0x400},
        {"InsertBefore", [&] { top->InsertBefore(*anchor); }, 128},
    };
    for (const auto& step : steps) {
        seen.clear();
        step.move();
        for (uint64_t id : subtree) {
            ASSERT_EQ(seen[id].size(), 1u) << step.name << " object " << id;
            EXPECT_EQ(seen[id].front(), step.flags) << step.name;
            // The mask leaves out 64, which a placement also sets. Flags are not cleared between
            // the steps, so this checks too that each placement takes away the 0x400 of the
            // removal before it.
            EXPECT_EQ(Flags(id) & (128u | 0x400u), step.flags) << step.name;
        }
        // The anchor is merely the neighbour or the point of reference, and moving top must not
        // report it.
        EXPECT_EQ(seen.count(anchor->GetID()), 0u) << step.name;
    }
    SetReportObserver(ReportObserver());
}

TEST_F(ChangeReportsTest, ContentReadFromTheEngineIsNoPlacement) {
    // The reader places what the engine content holds: nothing to write.
    auto* path = Bound(new Path);
    // While this property is true, placements set no flags, neither directly in the content nor
    // inside a group.
    fContent->SetBool(u"Content::IsBeingParsed", true);
    fContent->AddObject(path);
    auto* group = Bound(new Group);
    fContent->AddObject(group);
    auto* child = Bound(new Path);
    group->AddObject(child);
    fContent->SetBool(u"Content::IsBeingParsed", false);
    EXPECT_EQ(Flags(path->GetID()), 0u);
    EXPECT_EQ(Flags(group->GetID()), 0u);
    EXPECT_EQ(Flags(child->GetID()), 0u);
    // Afterwards an edit is one again.
    const uint64_t id = child->GetID();
    // Remove takes the object out without deleting it, which is why the test deletes it itself.
    child->Remove();
    delete child;
    EXPECT_EQ(Flags(id), 128u | 0x400u);
    EXPECT_EQ(Flags(group->GetID()), 0u);
}

// Goes through pairs of engine and auxiliary links. A link to a GOClipPath or GOClipText is
// dropped when the clipping flag is turned off, and one to an ordinary GOPath stays. If either is
// dropped, the object gets every change flag, otherwise none beyond 64.
TEST_F(ChangeReportsTest, DroppingTheClipFlagUnlinksOnlyEngineClips) {
    enum Kind { kNone, kPath, kClipPath, kClipText };
    const struct {
        Kind engine, auxiliary;
        bool engineKept, auxiliaryKept;
        uint32_t flags;
    } cases[] = {
        {kClipPath, kNone, false, true, kAllChangeFlags},
        {kPath, kClipText, true, false, kAllChangeFlags},
        {kClipText, kClipPath, false, false, kAllChangeFlags},
        {kPath, kPath, true, true, 0},
        {kNone, kNone, true, true, 0},
    };
    for (const auto& c : cases) {
        // Owns the engine objects; the binding just gets their raw pointers.
        std::vector<std::unique_ptr<GOContentObject>> made;
        auto make = [&made](Kind kind) -> GOContentObject* {
            // Has to return early: made may still be empty, and back() on an empty vector is
            // undefined.
            if (kind == kNone) return nullptr;
            if (kind == kPath) made.emplace_back(new GOPath());
            if (kind == kClipPath) made.emplace_back(new GOClipPath());
            if (kind == kClipText) made.emplace_back(new GOClipText());
            return made.back().get();
        };
        fDocument->GetObjectBindings().clear();
        fContent.reset(new Content(fDocument.get()));
        auto* group = Bound(new Group);
        fContent->AddObject(group);
        auto* clip = Bound(new Path);
        group->AddObject(clip);
        auto* sibling = Bound(new Path);
        group->AddObject(sibling);
        PdfContentObject& binding = BindingOf(clip->GetID());
        GOContentObject* engine = make(c.engine);
        GOContentObject* auxiliary = make(c.auxiliary);
        binding.SetEngineObject(engine);
        binding.SetAuxiliaryObject(auxiliary);
        Clear();
        // Turning the flag on keeps every link.
        clip->SetClippingPath(true);
        EXPECT_EQ(binding.GetEngineObject(), engine);
        EXPECT_EQ(binding.GetAuxiliaryObject(), auxiliary);
        // Bit 64 is masked out since changing the clipping flag sets it on the clipped group and
        // what is in it. No other flag may appear while the links are kept.
        EXPECT_EQ(Flags(clip->GetID()) & ~64u, 0u);
        // Separates the two halves: what follows is the effect of turning the flag off alone.
        Clear();
        clip->SetClippingPath(false);
        EXPECT_EQ(binding.GetEngineObject(), c.engineKept ? engine : nullptr);
        EXPECT_EQ(binding.GetAuxiliaryObject(), c.auxiliaryKept ? static_cast<GOObject*>(auxiliary) : nullptr);
        EXPECT_EQ(Flags(clip->GetID()) & ~64u, c.flags & ~64u);
        // The clipped group and everything in it are regenerated.
        EXPECT_EQ(Flags(group->GetID()), 64u);
        EXPECT_EQ(Flags(sibling->GetID()), 64u);
        EXPECT_TRUE(ContentMarked());
    }
}
