// Sliders, spin buttons, progress bars, level indicators and the web view
// in real windows under Wine: the thumb dragged and the arrows clicked
// through the X server, a progress bar fed from a worker thread, segments
// read back as pixels, and a web view that has no browser engine to host.
#include "OvGuiTest.h"

#include <commctrl.h>
#include <exdispid.h>
#include <oleauto.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KvelUIDrawingImage.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneDataEntry.h"
#include "KvelUIPaneValueControls.h"
#include "KvelUIPaneWebView.h"
#include "KvelUIResourceManager.h"
#include "KvelUIWebViewImpWin.h"
#include "KvelUIWebViewNavigateEvent.h"
#include "Listener.h"

namespace value_controls_gui {

using KvelSys::Core::FourCharCode;
using Heard = std::vector<std::string>;

HWND HandleOf(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

// Notes the value messages of a control in the order they come. A test calls Take after each step
// and compares the whole list, so an extra message fails as surely as a missing one.
class Log : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        std::string entry(4, ' ');
        for (int i = 0; i < 4; ++i) entry[size_t(i)] = char(code >> (24 - 8 * i));
        // Other codes a pane may broadcast are left out, so they cannot upset the exact
        // comparisons.
        if (entry == "pvlu" || entry == "pval" || entry == "vala") heard.push_back(entry);
        return true;
    }
    // Swapping with an empty list hands the entries over and clears the log, so the next call
    // gives only what came after this one.
    Heard Take() {
        Heard taken;
        taken.swap(heard);
        return taken;
    }
    Heard heard;
};

POINT ScreenPoint(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

class ValueControlsGuiTest : public kveluiguitest::PaletteWindowTest {
protected:
    // The base class is set up before the palette is opened. The tests build their panes on the
    // root and place them in that palette.
    void SetUp() override {
        PaletteWindowTest::SetUp();
        OpenPalette(FourCharCode("valu"), 360, 260);
        kveluiguitest::PumpFor(20);
    }
};

TEST_F(ValueControlsGuiTest, ASliderFollowsItsThumbAndHoldsValuesToItsRange) {
    // The four numbers are top, left, bottom and right, so this slider is 240 wide and 30 high.
    auto* slider = Place(new KvelUI::KvelUIPaneSlider(root, 0, true, 0, 10), 20, 20, 50, 260);
    kveluiguitest::PumpFor(10);
    const HWND handle = HandleOf(*slider);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetWindowLongW(handle, GWL_STYLE) & TBS_VERT, 0);
    Log log;
    slider->AddListener(&log);
    // 15 lies above the maximum, so the thumb stops at 10, and one "pval" is told. Setting 10
    // afterwards changes nothing and tells nothing.
    slider->SetValue(15);
    EXPECT_EQ(SendMessageW(handle, TBM_GETPOS, 0, 0), 10);
    EXPECT_EQ(log.Take(), (Heard{"pval"}));
    slider->SetValue(10);
    EXPECT_EQ(log.Take(), Heard{});
    slider->SetValue(0);
    // Throws away the message of going back to 0, so that the list taken after the drag holds the
    // drag alone.
    log.Take();

    // The thumb dragged right by the mouse, then let go.
    RECT thumb{};
    SendMessageW(handle, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const POINT start = ScreenPoint(handle, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    SetCursorPos(start.x, start.y);
    kveluiguitest::PumpFor(10);
    kveluiguitest::SendPointerAt(start.x, start.y, MOUSEEVENTF_LEFTDOWN);
    kveluiguitest::PumpFor(20);
    // Four moves of 25 pixels. With ten steps over at most 240 pixels, each move is worth about
    // one position, so the drop lands near 4. The check for more than 2 leaves room for the
    // thumb's own width.
    for (int step = 1; step <= 4; ++step) {
        kveluiguitest::SendPointerAt(start.x + 25 * step, start.y, 0);
        // True at once after the first move has been heard, so the short pump that follows is what
        // gives the later moves their time.
        kveluiguitest::PumpUntil([&] { return SendMessageW(handle, TBM_GETPOS, 0, 0) > 0 && !log.heard.empty(); }, 200);
        kveluiguitest::PumpFor(10);
    }
    // Released at the point of the last move, 4 * 25 = 100, so letting go does not move the thumb
    // further.
    kveluiguitest::SendPointerAt(start.x + 100, start.y, MOUSEEVENTF_LEFTUP);
    kveluiguitest::PumpUntil([&] { return !log.heard.empty() && log.heard.back() == "vala"; });
    kveluiguitest::PumpFor(20);
    const Heard drag = log.Take();
    // The entries come in pairs. Two moves and the release give six: pvlu pval, pvlu pval, pvlu
    // vala. In the loop i + 2 reaches the size only at the last pair, which is where "vala" is
    // expected in place of "pval".
    ASSERT_GE(drag.size(), 5u);
    // Each movement tells both, the release the acceptance once.
    for (size_t i = 0; i + 1 < drag.size(); i += 2) {
        EXPECT_EQ(drag[i], "pvlu") << i;
        EXPECT_EQ(drag[i + 1], i + 2 < drag.size() ? "pval" : "vala") << i;
        if (i + 2 >= drag.size()) break;
    }
    EXPECT_EQ(std::count(drag.begin(), drag.end(), "vala"), 1);
    EXPECT_EQ(drag.back(), "vala");
    const LRESULT dropped = SendMessageW(handle, TBM_GETPOS, 0, 0);
    EXPECT_GT(dropped, 2);
    EXPECT_EQ(slider->GetValue(), int32_t(dropped));
    ovguitest::SaveScreenshot("slider-dragged");

    // Home and End move the thumb and tell nothing.
    SetFocus(handle);
    kveluiguitest::PumpFor(10);
    kveluiguitest::SendKeys({VK_HOME});
    kveluiguitest::PumpUntil([&] { return SendMessageW(handle, TBM_GETPOS, 0, 0) == 0; });
    kveluiguitest::SendKeys({VK_END});
    kveluiguitest::PumpUntil([&] { return SendMessageW(handle, TBM_GETPOS, 0, 0) == 10; });
    // Gives a late message time to arrive, since the next check is that nothing was told.
    kveluiguitest::PumpFor(20);
    EXPECT_EQ(SendMessageW(handle, TBM_GETPOS, 0, 0), 10);
    EXPECT_EQ(log.Take(), Heard{});

    // The range goes below zero, and GetValues gives it back unshifted as minimum, maximum and
    // value. The frame is 30 wide and 140 high.
    auto* vertical = Place(new KvelUI::KvelUIPaneSlider(root, 0, false, -5, 5), 60, 300, 200, 330);
    EXPECT_NE(GetWindowLongW(HandleOf(*vertical), GWL_STYLE) & TBS_VERT, 0);
    vertical->SetValue(3);
    EXPECT_EQ(vertical->GetValues(), (KvelUI::KvelUISliderValues{-5, 5, 3}));
}

// A value field of range 0..100 without fraction digits.
const KvelUI::KvelUIDescriptionRecord kStepField[] = {{60, FourCharCode("chck"), FourCharCode("valu")},
                                                      {60, FourCharCode("minv"), 0},
                                                      {60, FourCharCode("maxv"), 100},
                                                      {60, FourCharCode("fdig"), 0},
                                                      {60, FourCharCode("mdig"), 3},
                                                      {0, 0, 0}};

// The spin button does not know the field itself: it steps the field's checker, and the field
// tells the change. The log therefore listens to the field.
TEST_F(ValueControlsGuiTest, EachClickOfTheUpperArrowStepsTheFieldUp) {
    // The number 60 is also the first member of each record in kStepField, up to the record of
    // zeros that ends the list.
    auto* entry = Place(new KvelUI::KvelUIPaneDataEntry(root, 60, kStepField), 20, 20, 44, 100);
    auto* spin = Place(new KvelUI::KvelUIPaneSpinButton(root, 0, nullptr), 20, 104, 44, 120);
    kveluiguitest::PumpFor(10);
    // Set before the log is added, so the starting value leaves no entry.
    ASSERT_TRUE(entry->SetValue(20));
    auto* checker = dynamic_cast<KvelUI::KvelUICheckDataValue*>(entry->GetCheckData());
    ASSERT_NE(checker, nullptr);
    spin->SetTarget(checker);
    Log log;
    entry->AddListener(&log);
    const HWND handle = HandleOf(*spin);
    ASSERT_NE(handle, nullptr);
    RECT area{};
    GetClientRect(handle, &area);
    // A quarter and three quarters of the height are the middles of the two arrows. In a client 24
    // high that is y = 6 and y = 18.
    const POINT upper = ScreenPoint(handle, area.right / 2, area.bottom / 4);
    const POINT lower = ScreenPoint(handle, area.right / 2, area.bottom * 3 / 4);
    for (int click = 0; click < 3; ++click) {
        kveluiguitest::ClickAtScreenPoint(upper.x, upper.y);
        // Waits for 21, 22 and 23 in turn. The wait may also run out, so the value is checked
        // again after the loop.
        kveluiguitest::PumpUntil([&] { return entry->GetIntegerValue() == 21 + click; });
        // Apart, so that two clicks are not one double click.
        Sleep(600);
    }
    EXPECT_EQ(entry->GetIntegerValue(), 23);
    // One "pvlu" for each click: a short press makes a single step and does not repeat.
    EXPECT_EQ(log.Take(), (Heard{"pvlu", "pvlu", "pvlu"}));
    kveluiguitest::ClickAtScreenPoint(lower.x, lower.y);
    kveluiguitest::PumpUntil([&] { return entry->GetIntegerValue() == 22; });
    EXPECT_EQ(entry->GetIntegerValue(), 22);
    EXPECT_EQ(log.Take(), (Heard{"pvlu"}));
}

DWORD WINAPI ReportToTheEnd(void* parameter) {
    // The pointer is turned back into the bar's own class first, the type it had when it was
    // passed, and only then into its base. A void pointer cast straight to the base could miss the
    // base's place inside the object.
    KvelSys::StatusReporting& status = *static_cast<KvelUI::KvelUIPaneProgressBar*>(parameter);
    status.SetReportInterval(0);
    status.Start(200);
    // Reports 50, 100, 150 and 200. The last equals the maximum given to Start, so the bar must
    // end up full.
    for (int i = 1; i <= 4; ++i) status.SetValue(50.0f * i);
    return 0;
}

DWORD WINAPI StartIndeterminateTenTimes(void* parameter) {
    auto* bar = static_cast<KvelUI::KvelUIPaneProgressBar*>(parameter);
    for (int i = 0; i < 10; ++i) bar->StartIndeterminate();
    return 0;
}

// Waits for the thread without pumping messages, so the interface thread stands still until the
// worker ends. The routine may post to it but must not wait for an answer, or both would wait
// forever.
void RunWorker(LPTHREAD_START_ROUTINE routine, void* parameter) {
    const HANDLE worker = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
}

TEST_F(ValueControlsGuiTest, AProgressBarFedFromAWorkerFillsAndRunsIndeterminately) {
    auto* bar = Place(new KvelUI::KvelUIPaneProgressBar(root, 0, nullptr), 20, 20, 40, 300);
    kveluiguitest::PumpFor(10);
    const HWND handle = HandleOf(*bar);
    ASSERT_NE(handle, nullptr);
    RunWorker(&ReportToTheEnd, bar);
    // 65535 is the control's full position. It is reached only when the pump has handled what the
    // worker left behind.
    kveluiguitest::PumpUntil([&] { return SendMessageW(handle, PBM_GETPOS, 0, 0) == 65535; });
    EXPECT_EQ(SendMessageW(handle, PBM_GETPOS, 0, 0), 65535);
    ovguitest::SaveScreenshot("progress-full");

    // Counted before the worker starts. RunWorker does not pump, so whatever the ten calls post is
    // still waiting when it is counted again, and just one more event shows that they were merged.
    const size_t waiting = application->GetPostedEventCount();
    RunWorker(&StartIndeterminateTenTimes, bar);
    EXPECT_EQ(application->GetPostedEventCount(), waiting + 1);
    // The style changes when that waiting event is handled, not when the worker makes its calls.
    kveluiguitest::PumpUntil([&] { return (GetWindowLongW(handle, GWL_STYLE) & PBS_MARQUEE) != 0; });
    EXPECT_NE(GetWindowLongW(handle, GWL_STYLE) & PBS_MARQUEE, 0);
    ovguitest::SaveScreenshot("progress-indeterminate");
    // A value stops it; half the maximum is half the bar.
    bar->PostValueUpdate(100.0f);
    // Checked without pumping, because a value posted from the interface thread takes effect at
    // once. With the maximum still 200, a value of 100 gives half of 65535, 32767.5, cut to 32767.
    EXPECT_EQ(GetWindowLongW(handle, GWL_STYLE) & PBS_MARQUEE, 0);
    EXPECT_EQ(SendMessageW(handle, PBM_GETPOS, 0, 0), 32767);
}

// A square of 10 by 10 opaque pixels, one for each segment, so a colour read back from the window
// tells which picture was drawn there.
KvelUI::KvelUIDrawingImage* Segment(uint8_t red, uint8_t green, uint8_t blue) {
    auto* image = new KvelUI::KvelUIDrawingImage(KvelUI::KvelUIDrawingImage::kARGB, 10, 10);
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 10; ++x) {
            uint8_t* pixel = image->Row(y) + x * 4;
            pixel[0] = 255;
            pixel[1] = red;
            pixel[2] = green;
            pixel[3] = blue;
        }
    // The pixels were written straight into the rows, so the platform's picture has to be brought
    // up to date afterwards.
    image->UpdatePlatformImage();
    return image;
}

TEST_F(ValueControlsGuiTest, ALevelIndicatorLightsTheSegmentsItsLevelFills) {
    auto& images = KvelUI::KvelUIResourceManager::Instance();
    // Added before the indicator is asked for its natural frame, since the size of that frame
    // comes from these pictures.
    images.AddImage(Segment(0, 200, 0), "Level_On", "KvelUI");
    images.AddImage(Segment(90, 90, 90), "Level_Off", "KvelUI");
    auto* level = new KvelUI::KvelUIPaneLevelIndicator(root, 5, 2);
    KvelUI::KvelUIRect natural;
    level->GetImp()->GetNaturalFrame(natural);
    // Five segments of 10 and four gaps of 2 make 58, and Place below gives exactly that: 30 to 88
    // across, 30 to 40 down.
    ASSERT_EQ(KvelUI::RectWidth(natural), 5 * 10 + 4 * 2);
    ASSERT_EQ(KvelUI::RectHeight(natural), 10);
    Place(level, 30, 30, 40, 88);
    // 0.59 * 5 is 2.95. A segment lights only when it is filled completely, so two are lit and not
    // three.
    level->SetLevel(0.59);
    kveluiguitest::PumpFor(30);
    // The local variable has the same name as the fixture's member, so the member needs this->
    // here.
    const HWND window = static_cast<HWND>(this->window->GetImp()->GetNativeHandle());
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    kveluiguitest::PumpFor(20);
    const HWND handle = HandleOf(*level);
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(handle);
    ASSERT_GE(shown.width, 58);
    std::vector<bool> lit;
    // Segments repeat every 10 + 2 = 12 pixels, so their middles lie at x = 5, 17, 29, 41 and 53.
    // 0x00C800 is green 200, the colour of Level_On.
    for (int i = 0; i < 5; ++i) lit.push_back(shown.At(i * 12 + 5, 5) == 0x00C800);
    EXPECT_EQ(lit, (std::vector<bool>{true, true, false, false, false}));
    // 60 - 1 - 6 is 53, the middle of the last segment. It shows grey, 90 being 0x5A, so the unlit
    // picture is really drawn and the place is not just left empty.
    EXPECT_EQ(shown.At(5 * 12 - 1 - 6, 5), 0x5A5A5Au);
    level->SetLevel(1.0);
    kveluiguitest::PumpFor(20);
    const kveluiguitest::Shown full = kveluiguitest::ReadBack(handle);
    EXPECT_EQ(full.At(4 * 12 + 5, 5), 0x00C800u);
    ovguitest::SaveScreenshot("level-indicator");
}

// A web view that notes the navigation it hears and refuses the URLs
// that ask for it.
class NotingWebView : public KvelUI::KvelUIPaneWebView {
public:
    using KvelUIPaneWebView::KvelUIPaneWebView;
    // Notes the URL and the text with a bar between them. Marking the event as handled is how a
    // navigation is refused. Navigation events stop here, and all others go on to the base class.
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (auto* navigation = dynamic_cast<KvelUI::KvelUIWebViewNavigateEvent*>(&event)) {
            heard.push_back(navigation->GetURL() + "|" + navigation->GetText());
            if (navigation->GetURL().find("refuse") != std::string::npos) event.SetHandled();
            return;
        }
        KvelUIPaneWebView::HandleEvent(event);
    }
    std::vector<std::string> heard;
};

// A parameter of the browser's events: text, by reference or not.
VARIANT Text(BSTR text) {
    // The variant only points at the string and does not own it. None of these variants is
    // cleared; the test frees each string once at its end.
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = text;
    return value;
}

TEST_F(ValueControlsGuiTest, AWebViewWithoutEngineSaysSoAndItsEventSinkSpeaksForTheBrowser) {
    auto* view = Place(new NotingWebView(root, 0, nullptr), 20, 20, 220, 340);
    kveluiguitest::PumpFor(20);
    const HWND handle = HandleOf(*view);
    ASSERT_NE(handle, nullptr);
    // Wine's control has no engine here: the pane says so and takes no
    // navigation.
    EXPECT_FALSE(view->IsAvailable());
    char16_t text[128] = {};
    GetWindowTextW(handle, reinterpret_cast<LPWSTR>(text), 128);
    EXPECT_EQ(KvelSys::Core::uni16string(text), u"Web pages cannot be shown here.");
    // With no engine present these calls must simply do nothing.
    view->Navigate("about:blank");
    view->Refresh();
    view->GoBack();
    RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    kveluiguitest::PumpFor(20);
    ovguitest::SaveScreenshot("web-view-unavailable");

    // The sink of the browser's events, told what a browser would tell it.
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneWebViewImpWin*>(view->GetImp());
    ASSERT_NE(imp, nullptr);
    // Created with new but never deleted here. It counts references, and the Release at the end of
    // the test gives up this one.
    auto* sink = new KvelUI::KvelUIOleDispatch(imp);
    BSTR go = SysAllocString(u"http://127.0.0.1/go");
    BSTR refused = SysAllocString(u"http://127.0.0.1/refuse");
    // One call of the browser and what must come of it. COM passes arguments last first, so an
    // index is count - 1 - position: of the seven of BeforeNavigate2, the URL is second and lands
    // at 5, and the cancel flag is last and lands at 0.
    struct Case {
        DISPID member;
        BSTR url;
        UINT urlIndex, cancelIndex, count;
        bool byReference;
        VARIANT_BOOL cancel;
        const char* heard;
    };
    const Case cases[] = {
        {DISPID_BEFORENAVIGATE2, go, 5, 0, 7, true, VARIANT_FALSE, "http://127.0.0.1/go|"},
        {DISPID_BEFORENAVIGATE2, refused, 5, 0, 7, true, VARIANT_TRUE, "http://127.0.0.1/refuse|"},
        {DISPID_NEWWINDOW3, go, 0, 3, 5, false, VARIANT_FALSE, "http://127.0.0.1/go|new"},
        {DISPID_NEWWINDOW3, refused, 0, 3, 5, false, VARIANT_TRUE, "http://127.0.0.1/refuse|new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        std::vector<VARIANT> arguments(c.count);
        for (VARIANT& argument : arguments) VariantInit(&argument);
        // Lives until the end of the round, because with byReference the argument only points at
        // it while Invoke runs.
        VARIANT url = Text(c.url);
        if (c.byReference) {
            V_VT(&arguments[c.urlIndex]) = VT_BYREF | VT_VARIANT;
            V_VARIANTREF(&arguments[c.urlIndex]) = &url;
        } else {
            arguments[c.urlIndex] = url;
        }
        // Neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, which is 0. Either result
        // therefore proves that the sink wrote the flag.
        VARIANT_BOOL cancel = 7;
        V_VT(&arguments[c.cancelIndex]) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&arguments[c.cancelIndex]) = &cancel;
        DISPPARAMS parameters{arguments.data(), nullptr, c.count, 0};
        view->heard.clear();
        EXPECT_EQ(sink->Invoke(c.member, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(view->heard, (std::vector<std::string>{c.heard}));
        EXPECT_EQ(cancel, c.cancel);
    }
    // A page reached is told, never cancelled; parameters missing or of
    // another type read as empty.
    VARIANT reached[2];
    // The arguments are reversed here too: the browser object, left empty, is at 1 and the URL at
    // 0.
    VariantInit(&reached[1]);
    VARIANT url = Text(go);
    V_VT(&reached[0]) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&reached[0]) = &url;
    DISPPARAMS complete{reached, nullptr, 2, 0};
    view->heard.clear();
    sink->Invoke(DISPID_NAVIGATECOMPLETE2, IID_NULL, 0, DISPATCH_METHOD, &complete, nullptr, nullptr, nullptr);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    // Even the parameter block is null this time. The event still comes, with an empty URL, and
    // reads "|new".
    sink->Invoke(DISPID_NEWWINDOW3, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(view->heard, (std::vector<std::string>{"http://127.0.0.1/go|", "|", "|new"}));

    // Downloads drive the reporter.
    class Reporter : public KvelSys::StatusReporting {};
    Reporter reporter;
    view->SetStatusReporting(&reporter);
    sink->Invoke(DISPID_DOWNLOADBEGIN, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    EXPECT_TRUE(reporter.IsRunning());
    sink->Invoke(DISPID_DOWNLOADCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    EXPECT_FALSE(reporter.IsRunning());
    // The reporter is a local object, so the view has to let go of it before it is destroyed.
    view->SetStatusReporting(nullptr);
    SysFreeString(go);
    SysFreeString(refused);

    // The pane closes cleanly; a sink the browser still held hears
    // nothing more.
    sink->Forget();
    // The sink was told to forget the pane first, so nothing leads from it to the pane once the
    // pump deletes that.
    view->DeleteLater();
    kveluiguitest::PumpFor(20);
    // The pane is gone by now, and the sink still answers S_OK without reaching for it.
    EXPECT_EQ(sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    sink->Release();
}

}  // namespace value_controls_gui
