// Dynamic marks: identifiers of objects and page boxes, the boxes and moves
// the engine asks for, regenerators, the engine kept informed over a
// recording engine, and nothing reached once a document has closed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Actions.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DynamicMarks.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "ObjectTypes.h"
#include "OvTestSupport.h"
#include "Page.h"
#include "SelectionTestShapes.h"

using DynamicEngine::CMarkUniqueID;
using KvelDoc::ContentObject;
using KvelDoc::Document;
using KvelDoc::DynamicMarks;

namespace dynamic_marks_test {

// Each recorded override adds one line of text to calls in the order it arrives, so a test can
// compare the whole conversation, order included. isDirty leaves no line: it only answers from the
// flag that a test sets.
struct MarksRecordingEngine : DynamicEngine::CDynamicEngine {
    void GetOrCreateObject(const CMarkUniqueID& mark) override { calls.push_back("create " + mark.GetText()); }
    void MarkDirty(const CMarkUniqueID& mark, const std::string& attribute) override {
        calls.push_back("dirty " + mark.GetText() + " " + attribute);
    }
    void SetBoundingBox(const CMarkUniqueID& mark, double l, double t, double r, double b) override {
        // The casts cut coordinates toward zero, so 10000.7 would be recorded as 10000. A recorded
        // box therefore shows whole units only, in the order left, top, right, bottom.
        calls.push_back("box " + mark.GetText() + " " + std::to_string(static_cast<long>(l)) + " " +
                        std::to_string(static_cast<long>(t)) + " " + std::to_string(static_cast<long>(r)) + " " +
                        std::to_string(static_cast<long>(b)));
    }
    void ObjectMoved(const CMarkUniqueID& mark, DynamicEngine::CUniParamsData& attributes, const double*) override {
        calls.push_back("moved " + mark.GetText());
        DynamicEngine::CUniParamsData& position = attributes.SetChild("position", 10);
        // These offsets are the engine's answer. The caller reads them back out of the attributes
        // after the call, which lets a test choose what the object's stored offset becomes.
        position.SetDouble("offset_x", movedOffsetX);
        position.SetDouble("offset_y", movedOffsetY);
    }
    void SetAttributeFormula(const CMarkUniqueID& mark, const std::string& attribute,
                             const DynamicEngine::NameList& expressions, const DynamicEngine::MarkList&) override {
        std::string text = "formula " + mark.GetText() + " " + attribute;
        for (const std::string& e : expressions) text += " " + e;
        calls.push_back(text);
    }
    void SetAttributes(const CMarkUniqueID& mark, const DynamicEngine::CUniParamsData& attributes) override {
        const DynamicEngine::CUniParamsData* p = attributes.GetChild("position");
        // A fatal assertion returns from this override only. Without a position child the test is
        // marked as failed and no line is recorded, but the code that called the engine runs on.
        ASSERT_NE(p, nullptr);
        std::string text = "attributes " + mark.GetText();
        for (const std::string& name : p->GetNames()) text += " " + name + "=" + p->GetText(name);
        calls.push_back(text);
    }
    void Update() override { calls.push_back("update"); }
    bool isDirty() const override { return dirty; }
    void RemoveObject(const CMarkUniqueID& mark) override { calls.push_back("remove " + mark.GetText()); }
    void SetParents(const CMarkUniqueID& mark, const DynamicEngine::MarkList& parents) override {
        std::string text = "parents " + mark.GetText();
        for (const CMarkUniqueID& p : parents) text += " " + p.GetText();
        calls.push_back(text);
    }
    std::vector<std::string> calls;
    // Update of the marks reaches the engine only while this is true. The recorder does not clear
    // it when updated, so a test has to set it back by hand.
    bool dirty = false;
    double movedOffsetX = 0;
    double movedOffsetY = 0;
};

class DynamicMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        // The marks were built on a reference to the document, so they go first. The document goes
        // before GOTerminate because it works on the engine library that call shuts down.
        fMarks.reset();
        fDocument.reset();
        GOTerminate();
    }
    // Writes a one-page PDF under a new name, opens it and builds marks that own the given engine.
    // A second call closes the document before it, so pages, objects and recorder pointers from
    // the earlier call are dead afterwards. The returned page belongs to the document.
    KvelDoc::Page& Open(std::unique_ptr<DynamicEngine::CDynamicEngine> engine = nullptr) {
        const std::string path = fScratch.File("marks" + std::to_string(fOpened++) + ".pdf");
        {
            // The stream lives in its own block so that it is flushed and closed before the
            // document opens the same path.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            // The bodies become objects 1 to 3, which is what the references 2 0 R and 3 0 R rely
            // on. Boxes come back from the bridge multiplied by 1000: the crop box [10 20 400 300]
            // is read as left 10000, bottom 20000, right 400000, top 300000.
            out << ovtest::PdfOfBodies({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 500]/CropBox[10 20 400 300]>>"});
        }
        // The old marks must go before the next line replaces the document they refer to.
        fMarks.reset();
        fDocument.reset(new Document(KvelSys::FileSpec(path), KvelDoc::OpenOptions()));
        fMarks.reset(new DynamicMarks(*fDocument, std::move(engine)));
        return **fDocument->PagesBegin();
    }
    KvelDoc::Content& PageContent() { return *(*fDocument->PagesBegin())->GetContent(); }
    KvelDoc::Path* Square(KvelDoc::Group* group, int32_t x, int32_t y, int32_t size) {
        return selection_test_shapes::AddSelectionSquare(PageContent(), group, x, y, size);
    }
    KvelDoc::Group* TopGroup() { return selection_test_shapes::AddSelectionGroup(PageContent(), nullptr); }
    // The cast is unchecked: it is valid only in tests that passed a MarksRecordingEngine to Open.
    // After a plain Open() the result is null.
    MarksRecordingEngine* Recorder() { return static_cast<MarksRecordingEngine*>(fMarks->GetEngine()); }

    ovtest::ScratchDir fScratch;
    int fOpened = 0;
    // Declared before the marks, so that it is destroyed after them even without TearDown.
    std::unique_ptr<Document> fDocument;
    std::unique_ptr<DynamicMarks> fMarks;
};

// An action that changes nothing. Executing it shows what follows from an action being done, with
// no effect of the action itself mixed in.
struct MarksPlainAction : KvelDoc::ContentAction {
    explicit MarksPlainAction(KvelDoc::Content* content)
        : ContentAction(content, KvelDoc::Security::Permissions(KvelDoc::Security::kWrite)) {}
    KvelSys::Core::uni16string GetName() const override { return u"plain"; }
    void Do() override {}
    void Redo() override {}
    void Undo() override {}
};

// Compares the stored bits and not the values, so 0.0 and -0.0 differ. Undo has to put back the
// very numbers that were there; recomputing them with a tiny rounding error would fail. Copying
// the six members into arrays keeps anything else in the type out of the comparison.
bool SameBits(const KvelObj::Transformation& a, const KvelObj::Transformation& b) {
    const double x[6] = {a.a, a.b, a.c, a.d, a.tx, a.ty};
    const double y[6] = {b.a, b.b, b.c, b.d, b.tx, b.ty};
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace dynamic_marks_test

using namespace dynamic_marks_test;

TEST(DynamicMarkNamesTest, AnchorNamesAndRelationTypes) {
    const char* names[] = {"tl", "tm", "tr", "ml", "mm", "mr", "bl", "bm", "br"};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(KvelDoc::AnchorName(i), names[i]);
    // Only 0 to 8 name an anchor. An index on either side of that range gives "xx" instead of
    // reading outside the names.
    EXPECT_EQ(KvelDoc::AnchorName(9), "xx");
    EXPECT_EQ(KvelDoc::AnchorName(-1), "xx");
    EXPECT_EQ(KvelDoc::RelationType(0, 8), "tl2br");
    // Each half is looked up on its own: 4 gives "mm", while 12 is out of range and gives "xx", so
    // the valid half is kept.
    EXPECT_EQ(KvelDoc::RelationType(4, 12), "mm2xx");
}

// The base bridge treats a formula as its own answer: an expression is its only variable, a
// number's text is its value, and the box is empty but reported as found.
TEST(DynamicMarkNamesTest, BridgeBaseAnswersWithoutAHost) {
    DynamicEngine::CDynamicEngineBridge bridge;
    const CMarkUniqueID mark("m");
    EXPECT_EQ(bridge.getVariables(mark, "a+b"), DynamicEngine::NameList{"a+b"});
    EXPECT_EQ(bridge.getFormulaValue(mark, "12.5"), "12.5");
    bool ok = false;
    EXPECT_EQ(bridge.getFormulaDoubleValue(mark, "12.5", &ok), 12.5);
    EXPECT_TRUE(ok);
    // Starting from 1 shows that the call writes the zeros itself.
    double l = 1, t = 1, r = 1, b = 1;
    EXPECT_TRUE(bridge.getBoundingBox(mark, l, t, r, b));
    EXPECT_EQ(l + t + r + b, 0.0);
}

// The expected names box1 and box2 hold only while no earlier test in the same process has asked
// for a page box identifier. A new test that does so must come after this one.
TEST_F(DynamicMarksTest, PageBoxIdentifiersCountFromOneAndKindThreeFallsBackToKindOne) {
    KvelDoc::Page& page = Open();
    // The first page box identifiers of the run.
    const CMarkUniqueID first = KvelDoc::GetPageBoxMarkID(page, KvelDoc::kCropBox);
    const CMarkUniqueID second = KvelDoc::GetPageBoxMarkID(page, KvelDoc::kTrimBox);
    EXPECT_EQ(first.GetText(), "box1");
    EXPECT_EQ(second.GetText(), "box2");
    // Asking again for the same box of the same page returns the identifier already given and does
    // not count on.
    EXPECT_EQ(KvelDoc::GetPageBoxMarkID(page, KvelDoc::kCropBox), first);
    ASSERT_FALSE(page.HasBox(KvelDoc::kTrimBox));
    double l = 0, t = 0, r = 0, b = 0;
    // The page has no trim box, so the crop box answers for it. The media box would have given 0
    // and 500000 instead of these numbers. Top is the larger y value, as y grows upwards.
    ASSERT_TRUE(fMarks->GetBridge().getBoundingBox(second, l, t, r, b));
    EXPECT_EQ(l, 10000.0);
    EXPECT_EQ(t, 300000.0);
    EXPECT_EQ(r, 400000.0);
    EXPECT_EQ(b, 20000.0);
    ASSERT_TRUE(fMarks->GetBridge().getBoundingBox(first, l, t, r, b));
    EXPECT_EQ(r, 400000.0);
}

TEST_F(DynamicMarksTest, ObjectIdentifierIsItsIdentityAndUnknownMarksHaveNoBox) {
    Open();
    KvelDoc::Path* path = Square(nullptr, 10000, 20000, 5000);
    // Asking whether an object has an identifier does not make one; GetMarkID does, and later
    // calls return the same one.
    EXPECT_FALSE(KvelDoc::HasMarkID(*path));
    const CMarkUniqueID id = KvelDoc::GetMarkID(*path);
    EXPECT_EQ(id.GetText(), "obj" + std::to_string(path->GetID()));
    EXPECT_TRUE(KvelDoc::HasMarkID(*path));
    EXPECT_EQ(KvelDoc::GetMarkID(*path), id);
    double l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(fMarks->GetBridge().getBoundingBox(id, l, t, r, b));
    EXPECT_EQ(l, 10000.0);
    // The square starts at y 20000 and is 5000 high, so its top is 25000 and its bottom stays
    // 20000.
    EXPECT_EQ(t, 25000.0);
    EXPECT_EQ(r, 15000.0);
    EXPECT_EQ(b, 20000.0);
    // The sevens are markers: a failed lookup must leave the caller's values as they were, hence
    // the sum of 28 below.
    double u[4] = {7, 7, 7, 7};
    EXPECT_FALSE(fMarks->GetBridge().getBoundingBox(CMarkUniqueID("obj0"), u[0], u[1], u[2], u[3]));
    EXPECT_FALSE(fMarks->GetBridge().getBoundingBox(CMarkUniqueID("box0"), u[0], u[1], u[2], u[3]));
    EXPECT_EQ(u[0] + u[1] + u[2] + u[3], 28.0);
    // Objects outside a document's pages have no identifier.
    KvelDoc::Path loose;
    EXPECT_THROW(KvelDoc::GetMarkID(loose), std::logic_error);
}

TEST_F(DynamicMarksTest, MoveMarkTruncatesTheTargetAndIsUndoable) {
    Open();
    KvelDoc::Path* path = Square(nullptr, 10000, 20000, 5000);
    const CMarkUniqueID id = KvelDoc::GetMarkID(*path);
    const KvelObj::Transformation before = path->GetTransformation();
    // The target is the upper left corner, and it is cut toward zero: 100.9 becomes 100 and -100.9
    // becomes -100, where rounding down would give -101.
    fMarks->GetBridge().moveMark(id, 100.9, -100.9);
    KvelObj::Rectangle box = path->GetBoundingBox(4, 1.0);
    EXPECT_EQ(static_cast<int32_t>(box.x), 100);
    // The rectangle's y is its lower edge, so the top that was moved is y plus height.
    EXPECT_EQ(static_cast<int32_t>(box.y) + static_cast<int32_t>(box.height), -100);
    fDocument->GetActionList().Undo(true);
    EXPECT_TRUE(SameBits(path->GetTransformation(), before));
    box = path->GetBoundingBox(4, 1.0);
    EXPECT_EQ(static_cast<int32_t>(box.x), 10000);
    fDocument->GetActionList().Redo(true);
    EXPECT_EQ(static_cast<int32_t>(path->GetBoundingBox(4, 1.0).x), 100);
}

TEST_F(DynamicMarksTest, MoveMarkInRotatedGroupsLandsTheCornerInPageSpace) {
    Open();
    struct Case {
        double angle;
        double scale;
        double left;
        double top;
    };
    // The cases mix turning, growing, shrinking and negative targets. The second also has
    // fractions: -5000.5 and 7000.2 must land at -5000 and 7000.
    const Case cases[] = {{30, 1, 200000, 300000}, {90, 2, -5000.5, 7000.2}, {-47, 0.5, 123456, -654321}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        KvelDoc::Group* outer = TopGroup();
        const double radians = c.angle * M_PI / 180;
        outer->SetTransformation(KvelObj::Transformation(c.scale * std::cos(radians), c.scale * std::sin(radians),
                                                         -c.scale * std::sin(radians), c.scale * std::cos(radians),
                                                         3000, -4000),
                                 KvelDoc::Transformable::kEverything);
        KvelDoc::Path* path = Square(outer, 10000, 20000, 5000);
        // The path has a slant and a shift of its own inside the turned group. A move worked out
        // in page space must be carried back through the group's transformation, or the corner
        // lands elsewhere.
        path->SetTransformation(KvelObj::Transformation(1, 0, 0.25, 1, 700, 900), KvelDoc::Transformable::kEverything);
        const KvelObj::Transformation before = path->GetTransformation();
        const KvelObj::Transformation outerBefore = outer->GetTransformation();
        const KvelObj::Rectangle old = path->GetBoundingBox(4, 1.0);
        fMarks->GetBridge().moveMark(KvelDoc::GetMarkID(*path), c.left, c.top);
        const KvelObj::Rectangle box = path->GetBoundingBox(4, 1.0);
        EXPECT_NEAR(static_cast<double>(box.x), std::trunc(c.left), 1.0);
        EXPECT_NEAR(static_cast<double>(box.y) + static_cast<double>(box.height), std::trunc(c.top), 1.0);
        // Each of the two edges may be off by one unit after rounding, so the width may differ by
        // two.
        EXPECT_NEAR(static_cast<double>(box.width), static_cast<double>(old.width), 2.0);
        // The move is written to the marked object alone; changing the group would shift its other
        // members too.
        EXPECT_TRUE(SameBits(outer->GetTransformation(), outerBefore));
        fDocument->GetActionList().Undo(true);
        EXPECT_TRUE(SameBits(path->GetTransformation(), before));
        EXPECT_EQ(path->GetBoundingBox(4, 1.0), old);
    }
}

TEST_F(DynamicMarksTest, SingularTransformationMovesNothing) {
    Open();
    KvelDoc::Group* flat = TopGroup();
    KvelDoc::Path* path = Square(flat, 10000, 20000, 5000);
    // The determinant is 1*0 - 0*0 = 0: the group flattens everything onto a line. Such a matrix
    // has no inverse, so a distance on the page cannot be turned into one inside the group.
    flat->SetTransformation(KvelObj::Transformation(1, 0, 0, 0, 0, 0), KvelDoc::Transformable::kEverything);
    const KvelObj::Transformation before = path->GetTransformation();
    const size_t steps = fDocument->GetActionList().GetSize();
    fMarks->GetBridge().moveMark(KvelDoc::GetMarkID(*path), 100, 100);
    EXPECT_TRUE(SameBits(path->GetTransformation(), before));
    // A refused move must not leave an empty step for the user to undo.
    EXPECT_EQ(fDocument->GetActionList().GetSize(), steps);
    // Nor does a target that is not a number.
    KvelDoc::Path* plain = Square(nullptr, 0, 0, 100);
    fMarks->GetBridge().moveMark(KvelDoc::GetMarkID(*plain), NAN, 5);
    EXPECT_TRUE(plain->GetTransformation().IsIdentity());
}

TEST_F(DynamicMarksTest, RegeneratorsByTypeFirstThenByName) {
    Open();
    KvelDoc::Path* path = Square(nullptr, 0, 0, 100);
    const CMarkUniqueID id = KvelDoc::GetMarkID(*path);
    std::vector<std::string> heard;
    KvelDoc::RegisterMarkRegenerator("marks-test-size", [&](ContentObject& o) {
        heard.push_back("size " + std::to_string(o.GetID()));
    });
    // Registered under the same name as the one above, but for this path's type code. For this
    // path it replaces the general one, which is why "size" is not heard.
    KvelDoc::RegisterMarkRegenerator("marks-test-size", KvelDoc::FindObjectTypeFor(*path).GetTypeCode(),
                                     [&](ContentObject&) { heard.push_back("typed size"); });
    KvelDoc::RegisterMarkRegenerator("marks-test-text", [&](ContentObject&) { heard.push_back("text"); });
    // Attributes are handled in the order given. The first has no regenerator and is passed over
    // without stopping the two after it.
    fMarks->GetBridge().regenerateMark(id, {"marks-test-none", "marks-test-size", "marks-test-text"});
    EXPECT_EQ(heard, (std::vector<std::string>{"typed size", "text"}));
    heard.clear();
    fMarks->GetBridge().regenerateMark(CMarkUniqueID("obj0"), {"marks-test-text"});
    fMarks->GetBridge().regenerateMark(id, {"marks-test-none"});
    EXPECT_TRUE(heard.empty());
}

TEST_F(DynamicMarksTest, WithoutAnEngineNothingHappens) {
    KvelDoc::Page& page = Open();
    KvelDoc::Path* path = Square(nullptr, 0, 0, 100);
    // The path gets an identifier so that there is something to report; only the missing engine
    // keeps the calls below silent. Getting through them without a crash is the check.
    KvelDoc::GetMarkID(*path);
    EXPECT_EQ(fMarks->GetEngine(), nullptr);
    fMarks->Update();
    fMarks->ObjectsAdded(*path);
    fMarks->ObjectsTransformed(*path);
    fMarks->ObjectsReparented(*path, nullptr);
    fMarks->ObjectsRemoved(*path, nullptr);
    fMarks->PageBoxChanged(page, KvelDoc::kCropBox);
}

TEST_F(DynamicMarksTest, ObjectsWithoutIdentifiersLeaveTheEngineEmpty) {
    KvelDoc::Page& page = Open(std::unique_ptr<DynamicEngine::CDynamicEngine>(new MarksRecordingEngine));
    KvelDoc::Group* group = TopGroup();
    KvelDoc::Path* path = Square(group, 0, 0, 100);
    // None of these notifications may hand out identifiers. If one did, the engine would begin to
    // hear about ordinary objects that nobody marked.
    fMarks->ObjectsAdded(*group);
    fMarks->ObjectsTransformed(*path);
    fMarks->ObjectsReparented(*path, nullptr);
    fMarks->ObjectsRemoved(*group, nullptr);
    fMarks->PageBoxChanged(page, KvelDoc::kArtBox);
    fMarks->Update();
    EXPECT_TRUE(Recorder()->calls.empty());
    // Up to here the engine was clean, so Update passed it by. The same call now reaches it.
    Recorder()->dirty = true;
    fMarks->Update();
    EXPECT_EQ(Recorder()->calls, std::vector<std::string>{"update"});
}

TEST_F(DynamicMarksTest, TheEngineHearsPlacementsParentsAndMoves) {
    KvelDoc::Page& page = Open(std::unique_ptr<DynamicEngine::CDynamicEngine>(new MarksRecordingEngine));
    KvelDoc::Path* reference = Square(nullptr, 1000, 2000, 3000);
    KvelDoc::Group* group = TopGroup();
    KvelDoc::Path* mark = Square(group, 0, 0, 100);
    const std::string groupID = KvelDoc::GetMarkID(*group).GetText();
    KvelDoc::DynamicPlacement placement;
    placement.document = fDocument.get();
    placement.pageContentID = page.GetContent()->GetID();
    placement.objectID = reference->GetID();
    placement.ownAnchor = 0;
    placement.referenceAnchor = 8;
    KvelDoc::MakeDynamicMark(*mark, placement, 1500, -2500);
    KvelDoc::SetDynamicFormula(*mark, "width", {"ref.width", "2"});
    const std::string markID = KvelDoc::GetMarkID(*mark).GetText();
    // Built by hand instead of with GetMarkID, so that the test does not itself give the reference
    // object an identifier.
    const std::string referenceID = "obj" + std::to_string(reference->GetID());

    // The group has an identifier but no placement, so only its empty parent chain is told. The
    // mark is created first, then gets its placement, its formula and its parents. Anchors 0 and 8
    // appear as tl2br.
    fMarks->ObjectsAdded(*group);
    EXPECT_EQ(Recorder()->calls,
              (std::vector<std::string>{"parents " + groupID, "create " + markID,
                                        "attributes " + markID +
                                            " version=100 rotation=0 rel_type=tl2br offset_x=1500 offset_y=-2500"
                                            " offset_x_relative=false offset_y_relative=false ref_name=" +
                                            referenceID,
                                        "formula " + markID + " width ref.width 2",
                                        "parents " + markID + " " + groupID}));
    Recorder()->calls.clear();

    Recorder()->movedOffsetX = 12.9;
    Recorder()->movedOffsetY = -7.9;
    // The group's box is told before the move, so the engine already knows the new surroundings
    // when it works out the offsets. Those are stored cut toward zero: 12.9 as 12 and -7.9 as -7.
    fMarks->ObjectsTransformed(*mark);
    EXPECT_EQ(Recorder()->calls, (std::vector<std::string>{"box " + groupID + " 0 100 100 0", "moved " + markID}));
    EXPECT_EQ(KvelDoc::GetDynamicOffset(*mark), std::make_pair(12, -7));
    Recorder()->calls.clear();

    // Only the notice is given here; the mark is still in the group, so the group's box is
    // unchanged. The former parent is passed in because a removed object could no longer name it.
    fMarks->ObjectsRemoved(*mark, group);
    EXPECT_EQ(Recorder()->calls,
              (std::vector<std::string>{"remove " + markID, "box " + groupID + " 0 100 100 0"}));
    Recorder()->calls.clear();

    // A page box that has an identifier is told again; others are not made.
    fMarks->PageBoxChanged(page, KvelDoc::kBleedBox);
    EXPECT_TRUE(Recorder()->calls.empty());
}

TEST_F(DynamicMarksTest, MarksOfAClosedDocumentReachNothing) {
    KvelDoc::Page& page = Open();
    KvelDoc::Path* path = Square(nullptr, 0, 0, 100);
    const CMarkUniqueID object = KvelDoc::GetMarkID(*path);
    const CMarkUniqueID box = KvelDoc::GetPageBoxMarkID(page, KvelDoc::kMediaBox);
    int regenerated = 0;
    KvelDoc::RegisterMarkRegenerator("marks-test-closed", [&](ContentObject&) { ++regenerated; });
    Open();  // closes the first document
    double u[4] = {3, 3, 3, 3};
    EXPECT_FALSE(fMarks->GetBridge().getBoundingBox(object, u[0], u[1], u[2], u[3]));
    EXPECT_FALSE(fMarks->GetBridge().getBoundingBox(box, u[0], u[1], u[2], u[3]));
    fMarks->GetBridge().moveMark(object, 10, 10);
    fMarks->GetBridge().regenerateMark(object, {"marks-test-closed"});
    EXPECT_EQ(regenerated, 0);
    // An empty undo list shows that the old identifier did not move anything in the newly opened
    // document either.
    EXPECT_EQ(fDocument->GetActionList().GetSize(), 0u);
    EXPECT_EQ(u[0], 3.0);
}

TEST_F(DynamicMarksTest, PageBoxPlacementsAndBoxChanges) {
    KvelDoc::Page& page = Open(std::unique_ptr<DynamicEngine::CDynamicEngine>(new MarksRecordingEngine));
    KvelDoc::Path* mark = Square(nullptr, 0, 0, 100);
    KvelDoc::DynamicPlacement placement;
    placement.document = fDocument.get();
    placement.pageContentID = page.GetContent()->GetID();
    // With a box kind and no object ID, the placement refers to a box of the page instead of an
    // object.
    placement.boxKind = KvelDoc::kCropBox;
    placement.ownAnchor = 8;
    placement.referenceAnchor = 9;
    KvelDoc::MakeDynamicMark(*mark, placement, 0, 0);
    const std::string markID = KvelDoc::GetMarkID(*mark).GetText();
    fMarks->ObjectsAdded(*mark);
    // Without a formula there are three calls: create, attributes, parents. The attributes are
    // therefore at index 1.
    ASSERT_EQ(Recorder()->calls.size(), 3u);
    const std::string& attributes = Recorder()->calls[1];
    EXPECT_NE(attributes.find("rel_type=br2xx"), std::string::npos) << attributes;
    // The reference name comes last in the text, so everything after the nine characters of
    // "ref_name=" is the identifier. It is copied here because the reference to the recorded line
    // ends when calls is cleared.
    const std::string boxID = attributes.substr(attributes.find("ref_name=") + 9);
    EXPECT_EQ(boxID.substr(0, 3), "box");
    Recorder()->calls.clear();
    fMarks->PageBoxChanged(page, KvelDoc::kCropBox);
    EXPECT_EQ(Recorder()->calls, std::vector<std::string>{"box " + boxID + " 10000 300000 400000 20000"});
    // A placement whose page is gone refers to nothing.
    KvelDoc::Path* orphan = Square(nullptr, 0, 0, 10);
    placement.pageContentID = 0;
    KvelDoc::MakeDynamicMark(*orphan, placement, 0, 0);
    Recorder()->calls.clear();
    fMarks->ObjectsAdded(*orphan);
    // One call fewer than for the first mark: with no page to refer to, no placement is sent, but
    // the object is still created.
    EXPECT_EQ(Recorder()->calls.size(), 2u);
    EXPECT_EQ(Recorder()->calls[0], "create " + KvelDoc::GetMarkID(*orphan).GetText());
}

TEST_F(DynamicMarksTest, ReparentingTellsTheChainOfMarkedGroups) {
    Open(std::unique_ptr<DynamicEngine::CDynamicEngine>(new MarksRecordingEngine));
    KvelDoc::Group* outer = TopGroup();
    auto* middle = selection_test_shapes::AddSelectionGroup(PageContent(), outer);
    auto* inner = selection_test_shapes::AddSelectionGroup<KvelDoc::Layer>(PageContent(), middle);
    KvelDoc::Path* leaf = Square(inner, 0, 0, 100);
    KvelDoc::Path* other = Square(middle, 0, 0, 100);
    // The middle group is given no identifier on purpose, so it must be missing from every chain
    // below.
    const std::string o = KvelDoc::GetMarkID(*outer).GetText();
    const std::string i = KvelDoc::GetMarkID(*inner).GetText();
    const std::string l = KvelDoc::GetMarkID(*leaf).GetText();
    const std::string x = KvelDoc::GetMarkID(*other).GetText();
    // Nothing is said of the unmarked group itself, but the marked objects beneath it are told.
    // Its own chain is just the outer group; each marked group on the way down is added at the
    // end, so the leaf has outer, then inner. The parent is unchanged, so no boxes follow.
    fMarks->ObjectsReparented(*middle, middle->GetParent());
    EXPECT_EQ(Recorder()->calls, (std::vector<std::string>{"parents " + i + " " + o, "parents " + l + " " + o + " " + i,
                                                           "parents " + x + " " + o}));
    Recorder()->calls.clear();
    // A new parent: the former and the current one are told.
    fMarks->ObjectsReparented(*leaf, other);
    // The leaf's chain is now gathered from the leaf upwards, so the nearest group comes first:
    // inner, then outer. The former parent's box is told before the current one's.
    EXPECT_EQ(Recorder()->calls, (std::vector<std::string>{"parents " + l + " " + i + " " + o,
                                                           "box " + x + " 0 100 100 0", "box " + i + " 0 100 100 0"}));
}

TEST_F(DynamicMarksTest, DoneActionsUpdateAndTheEnginesOwnMovesDoNot) {
    Open(std::unique_ptr<DynamicEngine::CDynamicEngine>(new MarksRecordingEngine));
    KvelDoc::Path* path = Square(nullptr, 0, 0, 100);
    // Set before the move, so that the silence after it cannot be put down to a clean engine.
    Recorder()->dirty = true;
    // The move is itself an undoable action, yet it must not trigger an update: the engine asked
    // for it, and answering with another update could go round in circles.
    fMarks->GetBridge().moveMark(KvelDoc::GetMarkID(*path), 500, 500);
    EXPECT_EQ(static_cast<int32_t>(path->GetBoundingBox(4, 1.0).x), 500);
    EXPECT_TRUE(Recorder()->calls.empty());
    ASSERT_NE((new MarksPlainAction(&PageContent()))->Execute(), nullptr);
    EXPECT_EQ(Recorder()->calls, std::vector<std::string>{"update"});
    Recorder()->dirty = false;
    (new MarksPlainAction(&PageContent()))->Execute();
    EXPECT_EQ(Recorder()->calls.size(), 1u);
}

TEST_F(DynamicMarksTest, TheDocumentsEntriesGoWithItsMarks) {
    KvelDoc::Page& page = Open();
    KvelDoc::Path* path = Square(nullptr, 0, 0, 100);
    const CMarkUniqueID object = KvelDoc::GetMarkID(*path);
    const CMarkUniqueID box = KvelDoc::GetPageBoxMarkID(page, KvelDoc::kArtBox);
    // A second set of marks on the same document still has a working bridge after the first is
    // gone, so it can show that the entries themselves were dropped.
    DynamicMarks other(*fDocument);
    fMarks.reset();
    // The document is still open, its identifiers are gone.
    EXPECT_FALSE(KvelDoc::HasMarkID(*path));
    double u[4] = {};
    EXPECT_FALSE(other.GetBridge().getBoundingBox(object, u[0], u[1], u[2], u[3]));
    EXPECT_FALSE(other.GetBridge().getBoundingBox(box, u[0], u[1], u[2], u[3]));
    // The box gets a fresh number instead of the old one, so an identifier kept from before cannot
    // come to mean something again.
    EXPECT_NE(KvelDoc::GetPageBoxMarkID(page, KvelDoc::kArtBox).GetText(), box.GetText());
}

// A document carries its own marks, without an engine: the glue answers
// for the document's objects and an update runs nothing; they go with it.
TEST(DocumentDynamicMarksTest, ADocumentsMarksHaveNoEngineAndGoWithIt) {
    std::unique_ptr<Document> document(new Document);
    DynamicMarks& marks = document->GetDynamicMarks();
    EXPECT_EQ(&document->GetDynamicMarks(), &marks);
    EXPECT_EQ(marks.GetEngine(), nullptr);
    // The glue is the bridge of these same marks, not a second one, so both ways of asking give
    // the same answers.
    EXPECT_EQ(&document->GetDynamicObjectGlue(), &marks.GetBridge());
    EXPECT_NO_THROW(marks.Update());
    double u[4] = {7, 7, 7, 7};
    EXPECT_FALSE(document->GetDynamicObjectGlue().getBoundingBox(CMarkUniqueID("obj1"), u[0], u[1], u[2], u[3]));
    // Destroying the document here puts the end of its marks inside the test. The marks reference
    // above must not be used after this.
    document.reset();
}
