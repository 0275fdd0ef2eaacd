/*
 * Builds small outlines, collects them into compounds and checks how a compound walks, hands back,
 * clones, draws and projects onto them. Polygon makes its outlines through the path builder and
 * runs Ready on the way; tests that begin with the database or a builder call Ready or Initialize
 * themselves. Outlines enter a compound as released pointers, and a test deletes one after it has
 * been unlinked by Erase or objunl. Results are read back as point lists, segments or the text
 * calls of RecordingEngine.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DBPaths.h"
#include "Diagnostics.h"
#include "KvelObjTestSupport.h"

namespace {

using namespace kvelobjtest;

// The database's generic make functions must return this module's subclasses once Initialize has
// run, which the dynamic casts prove. The flags are compared for equality, so an additional
// default flag would fail the test too.
TEST(CompoundTest, InitializeInstallsTheFactories) {
    Initialize();
    std::unique_ptr<KvelDB::Path> path(KvelDB::patbeg());
    EXPECT_NE(dynamic_cast<Outline*>(path.get()), nullptr);
    std::unique_ptr<KvelDB::Sequence> sequence(KvelDB::seqmake());
    auto* compound = dynamic_cast<Compound*>(sequence.get());
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->flags, KvelDB::kList | KvelDB::kSequence | KvelDB::kPlain);
    EXPECT_TRUE(compound->IsEmpty());
    EXPECT_TRUE(compound->GetTransformation().IsIdentity());
    EXPECT_EQ(compound->GetPaint(), nullptr);
}

TEST(CompoundTest, IterationSkipsExcludedOutlinesAfterTheFirst) {
    Compound compound(Polygon({{0, 0}, {10, 0}, {10, 10}}, true).release());
    auto* second = Polygon({{20, 0}, {30, 0}, {30, 10}}, true).release();
    auto* third = Polygon({{40, 0}, {50, 0}, {50, 10}}, true).release();
    compound.Append(second);
    compound.Append(third);
    second->flags |= KvelDB::kExcluded;
    std::vector<Outline*> visited;
    for (Outline* o : compound) visited.push_back(o);
    // The second outline carries kExcluded and is passed over, leaving the head and the third.
    EXPECT_EQ(visited, (std::vector<Outline*>{static_cast<Outline*>(compound.head), third}));

    Compound lone(Polygon({{0, 0}, {1, 1}}, false).release());
    // The flag on a head is not honoured: begin() still stands on it, so the compound counts as
    // non-empty and the loop runs once.
    static_cast<Outline*>(lone.head)->flags |= KvelDB::kExcluded;
    EXPECT_FALSE(lone.IsEmpty());
    int32_t count = 0;
    for (Outline* o : lone) count += o != nullptr;
    EXPECT_EQ(count, 1);

    // Erasing hands the outline back and moves on; deleting the current
    // outline before advancing is allowed.
    Compound::iterator at = compound.begin();
    Outline* first = *at;
    at = compound.Erase(at);
    // The iterator lands on the third outline because the second, though next in the list, is
    // excluded.
    EXPECT_EQ(*at, third);
    EXPECT_EQ(first->parent, nullptr);
    delete first;
    // With the first outline gone, the excluded second one is the head, so begin() yields it
    // despite its flag. The loop therefore removes both remaining outlines, which is why the
    // compound ends up empty.
    for (Compound::iterator it = compound.begin(); it != compound.end();) {
        Outline* current = *it;
        // Advance first: the step needs the link to the next outline, which objunl and delete take
        // away.
        ++it;
        KvelDB::objunl(current);
        delete current;
    }
    EXPECT_TRUE(compound.IsEmpty());
}

TEST(CompoundTest, PaintCloneOrientationAndOpenness) {
    auto paint = std::make_shared<const KvelPaint::Paint>();
    Compound compound(Polygon({{0, 0}, {10, 0}, {10, 10}}, true).release());
    compound.Append(Polygon({{0, 0}, {0, 10}, {10, 10}}, true).release());
    compound.SetPaint(paint);
    EXPECT_EQ(paint.use_count(), 2);
    // The two triangles share a bounding box but run in opposite directions: their doubled signed
    // areas are +100 and -100. The answer for such a mix is 2, as it is for an empty compound
    // further down.
    EXPECT_EQ(compound.Orientation(), 2);
    EXPECT_FALSE(compound.IsOpen());

    std::unique_ptr<Compound> copy(compound.Clone());
    EXPECT_EQ(copy->GetPaint(), paint);
    // Three holders now share the paint: this test, the compound and the clone. Deleting the clone
    // and clearing the compound's paint must release one share each, which brings the count back
    // to 1.
    EXPECT_EQ(paint.use_count(), 3);
    int32_t outlines = 0;
    for (Outline* o : *copy) outlines += o != nullptr;
    EXPECT_EQ(outlines, 2);
    EXPECT_EQ(GetBoundingRectangle(copy.get()), Rectangle(0, 0, 10, 10));
    EXPECT_EQ(GetBoundingRectangle(copy->head), Rectangle(0, 0, 10, 10));
    copy.reset();
    compound.SetPaint(nullptr);
    EXPECT_EQ(paint.use_count(), 1);

    Compound same(Polygon({{0, 0}, {10, 0}, {10, 10}}, true).release());
    same.Append(Polygon({{20, 0}, {30, 0}, {30, 10}}, true).release());
    // The expected value comes from the outline itself, so the test requires the compound to agree
    // with its outlines without fixing which direction counts as 1.
    const int32_t expected = static_cast<Outline*>(same.head)->GetOrientation() ? 1 : 0;
    EXPECT_EQ(same.Orientation(), expected);
    EXPECT_EQ(Compound().Orientation(), 2);
    EXPECT_TRUE(Compound().IsOpen());
    Compound open(Polygon({{0, 0}, {10, 0}}, false).release());
    EXPECT_TRUE(open.IsOpen());
    EXPECT_FALSE(static_cast<Outline*>(open.head)->IsClosed());
}

// Of the three paths, the open triangle gains a closing (0, 0), the single point (5, 5) is dropped
// because it cannot form a contour, and the closed triangle comes through with its points
// unchanged. A null list gives a null result, not an empty compound.
TEST(CompoundTest, FromPathsClosesWhatCanBeClosed) {
    EXPECT_EQ(Compound::FromPaths(nullptr), nullptr);
    Ready();
    std::unique_ptr<KvelDB::Sequence> list(KvelDB::seqnew());
    KvelDB::objapp(list.get(), Polygon({{0, 0}, {10, 0}, {10, 10}}, false).release());
    KvelDB::objapp(list.get(), Polygon({{5, 5}}, false).release());
    KvelDB::objapp(list.get(), Polygon({{0, 0}, {5, 0}, {5, 5}}, true).release());
    std::unique_ptr<Compound> compound(Compound::FromPaths(list.get()));
    std::vector<std::vector<Point>> outlines;
    for (Outline* o : *compound) {
        EXPECT_TRUE(o->IsClosed());
        outlines.push_back(Points(o));
    }
    EXPECT_EQ(outlines, (std::vector<std::vector<Point>>{{{0, 0}, {10, 0}, {10, 10}, {0, 0}},
                                                         {{0, 0}, {5, 0}, {5, 5}, {0, 0}}}));
}

// The second argument of DrawTo decides how an open outline ends: false sends "E", true sends "Z".
// The closed ellipse ends with "Z" even when the argument is false.
TEST(CompoundTest, DrawingIntoAnEngine) {
    Compound compound(Polygon({{0, 0}, {10, 0}, {10, 10}}, false).release());
    RecordingEngine engine;
    compound.DrawTo(engine, false);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"M 0 0", "L 10 0", "L 10 10", "E"}));
    engine.calls.clear();
    compound.DrawTo(engine, true);
    EXPECT_EQ(engine.calls.back(), "Z");
    // Curves arrive flattened.
    engine.calls.clear();
    std::unique_ptr<Outline> ellipse(MakeEllipsePath(Rectangle(0, 0, 1000, 500)));
    ellipse->DrawTo(engine, false);
    // A lower bound is enough here, since the exact number of lines depends on the flattening
    // tolerance. The first call is the top centre of the rectangle, (500, 500).
    EXPECT_GT(engine.calls.size(), 20u);
    for (const std::string& call : engine.calls) EXPECT_NE(call[0], 'C');
    EXPECT_EQ(engine.calls.front(), "M 500 500");
    EXPECT_EQ(engine.calls.back(), "Z");
    // An empty outline sends only the end.
    engine.calls.clear();
    std::unique_ptr<Outline> none(AsOutline(KvelDB::pathmake()));
    none->flags |= KvelDB::kOpen;
    none->DrawTo(engine, false);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"E"}));
}

TEST(CompoundTest, EngineBuildsCompounds) {
    Ready();
    CompoundEngine engine;
    // Each take hands the caller a separate compound, even when nothing has been drawn, so two
    // unique_ptrs may own the results.
    std::unique_ptr<Compound> nothing(engine.TakeCompound());
    std::unique_ptr<Compound> again(engine.TakeCompound());
    ASSERT_NE(nothing, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(nothing.get(), again.get());
    EXPECT_TRUE(nothing->IsEmpty());
    EXPECT_TRUE(again->IsEmpty());

    engine.SetOpen(false);
    engine.MoveTo(ADT::TIntPoint{0, 0});
    engine.LineTo(10, 0);
    // Fractional input is rounded to coordinates, so this corner is stored as (10, 10).
    engine.LineTo(10.4, 9.6);
    engine.Close();
    engine.MoveTo(0, 100);
    engine.CurveTo(ADT::TIntPoint{0, 200}, ADT::TIntPoint{100, 200}, ADT::TIntPoint{100, 100});
    engine.SetSegmentTag(3, false);
    // EndOpen leaves the contour open, although SetOpen(false) was called earlier.
    engine.EndOpen();
    std::unique_ptr<Compound> built(engine.TakeCompound());
    std::vector<Outline*> outlines;
    for (Outline* o : *built) outlines.push_back(o);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(Points(outlines[0]), (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_TRUE(outlines[0]->IsClosed());
    EXPECT_FALSE(outlines[1]->IsClosed());
    EXPECT_EQ(Segments(outlines[1]).front(), Segment(Point(0, 100), Point(0, 200), Point(100, 200), Point(100, 100)));
    // Taking the compound also resets the engine, so outlines already handed over do not turn up
    // in the next one.
    std::unique_ptr<Compound> after(engine.TakeCompound());
    EXPECT_TRUE(after->IsEmpty());
}

// Calls that presuppose a started path report it and change nothing.
TEST(CompoundTest, ContourEndsWithoutAMoveAreReported) {
    Ready();
    std::vector<std::string> reports;
    // The handler receives the address of a local vector, so it has to be removed before this test
    // returns; otherwise a later report would write to a dead object.
    KvelSys::SetDiagnosticHandler(
        [](void* data, const char* text) { static_cast<std::vector<std::string>*>(data)->push_back(text); }, &reports);
    CompoundEngine engine;
    engine.LineTo(5, 5);
    engine.Close();
    engine.EndOpen();
    std::unique_ptr<Compound> built(engine.TakeCompound());
    EXPECT_TRUE(built->IsEmpty());

    PathBuilder builder;
    builder.CurveTo(Point(1, 1), Point(2, 2), Point(3, 3));
    EXPECT_EQ(builder.Close(), nullptr);
    EXPECT_EQ(builder.Finish(), nullptr);
    EXPECT_EQ(builder.GetCurrentPoint(), Point(0, 0));
    KvelSys::SetDiagnosticHandler(nullptr, nullptr);
    // The first three reports come from the engine, which forwards to a PathBuilder: its EndOpen
    // shows up as Finish. TakeCompound adds no report of its own.
    EXPECT_EQ(reports, (std::vector<std::string>{"PathBuilder::LineTo: no path", "PathBuilder::Close: no path",
                                                 "PathBuilder::Finish: no path", "PathBuilder::CurveTo: no path",
                                                 "PathBuilder::Close: no path", "PathBuilder::Finish: no path"}));
}

TEST(CompoundTest, ProjectionOntoACompound) {
    // The try block allows the message to be compared; ADD_FAILURE catches the case where the call
    // returns normally.
    try {
        ProjectOntoCompound(Point(0, 0), Compound());
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Cannot project a point onto an empty compound");
    }
    Compound compound(Polygon({{0, 0}, {10, 0}}, false).release());
    compound.Append(Polygon({{0, 5}, {10, 5}}, false).release());
    compound.Append(Polygon({{0, 6}, {10, 6}}, false).release());
    // The lines at heights 0, 5 and 6 are 4, 1 and 2 away from (3, 4), so the second one wins.
    EXPECT_EQ(ProjectOntoCompound(Point(3, 4), compound), Point(3, 5));
    // Equal distances keep the earlier outline.
    EXPECT_EQ(ProjectOntoCompound(Point(3, -2), compound), Point(3, 0));
    Compound tie(Polygon({{0, 0}, {10, 0}}, false).release());
    tie.Append(Polygon({{0, 4}, {10, 4}}, false).release());
    // Both lines are exactly 2 away, and the result lies on the one appended first.
    EXPECT_EQ(ProjectOntoCompound(Point(3, 2), tie), Point(3, 0));
    // One outline without points makes the whole projection throw, even though three usable lines
    // are present.
    compound.Append(AsOutline(KvelDB::pathmake()));
    EXPECT_THROW(ProjectOntoCompound(Point(3, 4), compound), std::invalid_argument);
}

}  // namespace
