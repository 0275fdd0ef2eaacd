// The viewer: its view changes and their notification, the flights between
// two areas, the rotation remembered per content, and following the pages
// of its document as they are removed, inserted or changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "DocUITestSupport.h"
#include "Document.h"
#include "DocumentStrategies.h"
#include "DocumentToolbar.h"
#include "DocumentWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIWindowList.h"
#include "ViewOptionDispatcher.h"
#include "ViewerTestSupport.h"

using docuitest::RecordingViewer;
using KvelObj::Rectangle;

namespace {

// Follows a viewer through view changes, flights, remembered rotation and page changes, with a
// RecordingViewer that notes what it is told to show. Show ties document, window and viewer
// together, which announcing a view change needs; the tests of flights and rotation do without a
// window. When pages come and go the order counts: the document is changed first, then Post sends
// the index range through the notifier, and the viewer picks its content from the document as it
// is by then. Documents and viewers are locals of the tests, while the fixture keeps the window.
class CountingRectangleListener : public KvelDoc::UI::ViewRectangleListener {
public:
    void ViewRectangleChanged(KvelDoc::UI::ContentViewer* viewer) override { fHeard.push_back(viewer); }
    std::vector<KvelDoc::UI::ContentViewer*> fHeard;
};

class ContentViewerTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (fWindow) {
            fWindow->SetContentViewer(nullptr);
            fWindow->SetDocument(nullptr);
        }
        // Work posted during a test has to run while fApplication, through which the queue is
        // reached, still exists.
        kveluitest::ImpOf(fApplication).RunQueued();
        KvelDoc::UI::ClearDocumentToolbar();
    }
    // The viewer in a window that shows the document.
    void Show(RecordingViewer& viewer, KvelDoc::Document& document) {
        // The document is a local of the test, so it must not delete itself when its last window
        // goes.
        document.SetDeleteWithLastWindow(false);
        fWindow = new KvelDoc::UI::DocumentWindow(0, 0x74657374, nullptr);
        fWindow->SetDocument(&document);
        fWindow->SetContentViewer(&viewer);
        viewer.SetWindow(fWindow);
    }
    // First and last are inclusive page indices; -1 for both stands for the document as a whole.
    // Posting changes no page, so the caller alters the document beforehand where the viewer is to
    // find a different one.
    void Post(KvelDoc::Document& document, int32_t first, int32_t last, uint32_t what) {
        KvelDoc::DocumentChanges changes(&document);
        changes.Add(first, last, what);
        KvelDoc::ChangesNotifier::Instance().PostDocumentChanges(changes);
    }
    static KvelDoc::Content* ContentOf(KvelDoc::Document& document, int32_t index) {
        return (*(document.PagesBegin() + index))->GetContent().get();
    }
    docuitest::FactoryFirst fFactory;
    KvelUI::KvelUIApplication fApplication;
    KvelDoc::UI::DocumentWindow* fWindow = nullptr;
};

TEST_F(ContentViewerTest, AnImmediateViewChangeIsAnnouncedOnlyFromAWindowWithADocument) {
    // No AddListener is called here: a listener is registered by being constructed.
    CountingRectangleListener listener;
    RecordingViewer viewer;
    const Rectangle area(100, 200, 3000, 4000);
    // The view itself is set, but without a window the change is not announced: neither the
    // viewer's own record of changes nor the listener gains an entry.
    EXPECT_TRUE(viewer.SetView(area, 0));
    EXPECT_EQ(viewer.fVisible, std::vector<Rectangle>({area}));
    EXPECT_TRUE(viewer.fChanged.empty());
    EXPECT_TRUE(listener.fHeard.empty());
    // A negative duration is no flight either.
    EXPECT_TRUE(viewer.SetView(area, -1));
    EXPECT_EQ(viewer.GetFlightCount(), 0u);

    KvelDoc::Document document(Rectangle(0, 0, 612000, 792000));
    Show(viewer, document);
    EXPECT_TRUE(viewer.SetView(area, 0));
    EXPECT_EQ(viewer.fChanged, std::vector<Rectangle>({area}));
    EXPECT_EQ(listener.fHeard, std::vector<KvelDoc::UI::ContentViewer*>({&viewer}));
    // Nothing changed: nothing is announced.
    viewer.fChanges = false;
    EXPECT_FALSE(viewer.SetView(area, 0));
    EXPECT_EQ(listener.fHeard.size(), 1u);
}

TEST_F(ContentViewerTest, AFlightBetweenEqualSizesMeetsHalfWayAndKeepsItsDuration) {
    RecordingViewer viewer;
    struct Case {
        Rectangle start, target;
    };
    // Equal sizes along x; and centres that coincide on the main axis.
    const Case cases[] = {{Rectangle(0, 0, 1000, 1000), Rectangle(8000, 0, 1000, 1000)},
                          {Rectangle(0, 0, 1000, 1000), Rectangle(-250, 0, 1500, 1000)},
                          {Rectangle(0, 0, 1000, 1000), Rectangle(0, 0, 1000, 1000)}};
    for (const Case& c : cases) {
        // The flight enters itself with the viewer on construction and leaves on deletion, which
        // the counts of 1 here and 0 after the loop show.
        auto* flight = new KvelDoc::UI::ViewRepeater(&viewer, c.start, c.target, 0.5);
        // In the second case both centres are (500, 500), as -250 + 1500 / 2 = 500, so there is no
        // way to travel, and the fraction must still be a plain half.
        EXPECT_DOUBLE_EQ(flight->GetMidpointFraction(), 0.5);
        EXPECT_DOUBLE_EQ(flight->GetZoomOut(), 1);
        EXPECT_DOUBLE_EQ(flight->GetDuration(), 0.5);
        EXPECT_EQ(viewer.GetFlightCount(), 1u);
        delete flight;
    }
    EXPECT_EQ(viewer.GetFlightCount(), 0u);
}

TEST_F(ContentViewerTest, ALongFlightZoomsOutWidestAtHalfTimeAndEndsAtItsTargetWhenLate) {
    RecordingViewer viewer;
    const Rectangle start(0, 0, 1000, 1000), target(5300, 5300, 1000, 1000);
    auto* flight = new KvelDoc::UI::ViewRepeater(&viewer, start, target, 1.0);
    EXPECT_DOUBLE_EQ(flight->GetZoomOut(), 5);
    // The flight takes longer than asked: 1.0 becomes 2.0, so half time is at 1.0 and not at 0.5.
    EXPECT_DOUBLE_EQ(flight->GetDuration(), 2.0);
    // The middle keeps the size of the ends, 1,000; the zoom comes on top in RectangleAt, which
    // gives 5 * 1,000 = 5,000 about the centre 2,650 + 500 = 3,150.
    EXPECT_EQ(flight->GetMiddle(), Rectangle(2650, 2650, 1000, 1000));
    const Rectangle half = flight->RectangleAt(1.0);
    EXPECT_EQ(half.width, 5000);
    EXPECT_EQ(half.height, 5000);
    EXPECT_EQ(KvelObj::GetCenter(half), KvelObj::Point(3150, 3150));
    EXPECT_LT(flight->RectangleAt(0.5).width, half.width);
    EXPECT_LT(flight->RectangleAt(1.5).width, half.width);
    EXPECT_EQ(flight->RectangleAt(0), start);

    // Tick takes the time since the start, not a step: 1.0 shows the same rectangle as
    // RectangleAt(1.0).
    EXPECT_TRUE(flight->Tick(1.0));
    EXPECT_EQ(viewer.fVisible.back(), half);
    // A tick long after the end still shows the target, and the flight
    // goes.
    EXPECT_FALSE(flight->Tick(60.0));
    // The tick that answers false ends the flight, so the pointer is neither used nor deleted
    // after it, unlike in the test before.
    EXPECT_EQ(viewer.fVisible.back(), target);
    EXPECT_EQ(viewer.GetFlightCount(), 0u);
}

TEST_F(ContentViewerTest, AViewerThatGoesEndsItsFlights) {
    auto viewer = std::make_unique<RecordingViewer>();
    // The test keeps no pointer: the viewer has to end the flight, or a later tick would reach a
    // viewer that is gone.
    new KvelDoc::UI::ViewRepeater(viewer.get(), Rectangle(0, 0, 10, 10), Rectangle(100, 100, 10, 10), 1);
    EXPECT_EQ(viewer->GetFlightCount(), 1u);
    viewer.reset();
}

TEST_F(ContentViewerTest, ThePagesRotationIsTakenOnceAndRememberedPerContent) {
    KvelDoc::Document document(Rectangle(0, 0, 612000, 792000));
    (*document.PagesBegin())->SetRotation(90);
    std::vector<std::string> log;
    RecordingViewer viewer;
    viewer.AddLayer("a", new docuitest::LoggingScreenLayer(&log, "a", false));
    KvelDoc::Content* page = ContentOf(document, 0);
    viewer.SetContent(page);
    EXPECT_EQ(viewer.GetContent(), page);
    EXPECT_EQ(viewer.fRotations, std::vector<int32_t>({90}));
    ASSERT_EQ(viewer.fInvalidated.size(), 1u);
    EXPECT_EQ(viewer.fInvalidated[0].rect, viewer.GetScreenRect());
    // The same content again does nothing.
    viewer.SetContent(page);
    EXPECT_EQ(viewer.fInvalidated.size(), 1u);

    // The remembered value wins over the page's own.
    (*document.PagesBegin())->SetRotation(180);
    KvelDoc::FormContent form(&document);
    viewer.SetContent(&form);
    // Showing the form sets no rotation, so the record stays at one entry.
    EXPECT_EQ(viewer.fRotations.size(), 1u);
    // Still 90, though the page itself now says 180: the value stored at the first showing is
    // used.
    viewer.SetContent(page);
    EXPECT_EQ(viewer.fRotations, std::vector<int32_t>({90, 90}));

    // The viewer is fetched through the function at the time of the call, not when the condition
    // is built.
    const KvelDoc::UI::ViewerShowsContent showsPage([&viewer] { return &viewer; }, page);
    EXPECT_TRUE(showsPage());
    const KvelDoc::UI::ViewerShowsDocument showsDocument([&viewer] { return &viewer; }, &document);
    EXPECT_TRUE(showsDocument());
    const KvelDoc::UI::ViewerShowsContent empty(std::function<KvelDoc::UI::ContentViewer*()>(), page);
    EXPECT_THROW(empty(), std::bad_function_call);
}

TEST_F(ContentViewerTest, ARemovedPageIsReplacedByTheOneInsertedAtItsIndex) {
    KvelDoc::Document document(Rectangle(0, 0, 612000, 792000));
    // The document starts with one page, so these two make indices 0, 1 and 2.
    document.InsertPage(std::make_shared<KvelDoc::ExtractedPage>(nullptr), document.PagesEnd());
    document.InsertPage(std::make_shared<KvelDoc::ExtractedPage>(nullptr), document.PagesEnd());
    RecordingViewer viewer;
    Show(viewer, document);
    viewer.SetContent(ContentOf(document, 1));

    // Another page's removal changes nothing.
    std::shared_ptr<KvelDoc::ExtractedPage> last = document.ExtractPage(document.PagesBegin() + 2);
    Post(document, 2, 2, KvelDoc::UI::ContentViewer::kPagesRemoved);
    EXPECT_EQ(viewer.GetContent(), ContentOf(document, 1));

    // Holding the page keeps alive the content that the viewer still points to until the notice
    // arrives.
    std::shared_ptr<KvelDoc::ExtractedPage> shown = document.ExtractPage(document.PagesBegin() + 1);
    Post(document, 1, 1, KvelDoc::UI::ContentViewer::kPagesRemoved);
    auto* placeholder = dynamic_cast<KvelDoc::FormContent*>(viewer.GetContent());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetDocument(), &document);

    // Inserted elsewhere: the placeholder stays.
    document.InsertPage(std::make_shared<KvelDoc::ExtractedPage>(nullptr), document.PagesBegin());
    // The viewer waits for index 1, where its page was removed, so a page at 0 does not end the
    // placeholder.
    Post(document, 0, 0, KvelDoc::UI::ContentViewer::kPagesInserted);
    EXPECT_EQ(viewer.GetContent(), placeholder);
    document.InsertPage(std::make_shared<KvelDoc::ExtractedPage>(nullptr), document.PagesBegin() + 1);
    Post(document, 1, 1, KvelDoc::UI::ContentViewer::kPagesInserted);
    EXPECT_EQ(viewer.GetContent(), ContentOf(document, 1));

    // Changed as a whole: the shown page, still listed, stays shown.
    KvelDoc::Content* before = viewer.GetContent();
    Post(document, -1, -1, KvelDoc::UI::ContentViewer::kPagesChanged);
    EXPECT_EQ(viewer.GetContent(), before);
}

TEST_F(ContentViewerTest, AFormShownWhenPagesGoIsReplacedByThePlaceholderAndTheWindowLeavesTheList) {
    KvelDoc::Document document(Rectangle(0, 0, 612000, 792000));
    RecordingViewer viewer;
    Show(viewer, document);
    EXPECT_GE(KvelUI::IndexOfWindow(fWindow), 0);
    KvelDoc::FormContent form(&document);
    viewer.SetContent(&form);
    // Page 0 is not really taken out and is not what the viewer shows; for a form, the notice
    // alone brings the placeholder.
    Post(document, 0, 0, KvelDoc::UI::ContentViewer::kPagesRemoved);
    EXPECT_NE(viewer.GetContent(), &form);
    EXPECT_NE(dynamic_cast<KvelDoc::FormContent*>(viewer.GetContent()), nullptr);
    EXPECT_EQ(KvelUI::IndexOfWindow(fWindow), -1);
    // Changes of another document are not this viewer's.
    KvelDoc::Document other(Rectangle(0, 0, 1000, 1000));
    KvelDoc::Content* placeholder = viewer.GetContent();
    Post(other, 0, 0, KvelDoc::UI::ContentViewer::kPagesInserted);
    EXPECT_EQ(viewer.GetContent(), placeholder);
}

}  // namespace
