// Drag and drop inside one window by a real pointer (xdotool through the X
// server): a pane that starts a drag on its press, a registered target
// pane that takes or refuses it; the operation the drop performs follows
// the keys held, and the source hears how its drag ended.
#include "OvGuiTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIDragAndDrop.h"
#include "KvelUIDrawing.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIMimeData.h"
#include "KvelUIPanePath.h"
#include "KvelUIPaneCustom.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"
#include "Listener.h"
#include "Uni16Conversions.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

// Shared by the source and the target pane: both append in the order they are called, so a test
// can compare the whole course of a drag at once. It has to be cleared before each drag.
std::vector<std::string> gLog;

class ColouredPane : public KvelUI::KvelUIPaneCustom {
public:
    ColouredPane(KvelUI::KvelUIPane* parent, const KvelUI::KvelUIRect& frame, KvelUI::KvelUIRGBColor colour)
        : KvelUIPaneCustom(parent, frame), fColour(colour) {}
    void Draw(const KvelUI::KvelUIRect&) override {
        KvelUI::KvelUIDrawing drawing(this, 2);
        // When drawing cannot begin there is nothing to end either, so EndDrawing is skipped.
        if (!drawing.BeginDrawing()) return;
        drawing.SetFillColor(fColour);
        // The fill is in the pane's own coordinates and so starts at 0, 0; only the size comes
        // from the frame. A frame from (20, 20) to (120, 160) gives 100 high and 140 wide.
        drawing.FillRect(MakeRect(0, 0, KvelUI::RectHeight(GetFrame()), KvelUI::RectWidth(GetFrame())));
        drawing.EndDrawing();
    }
    void SetColour(KvelUI::KvelUIRGBColor colour) {
        fColour = colour;
        // Only asks for a repaint. The new colour is on the screen after messages have been
        // pumped.
        Invalidate();
    }

private:
    KvelUI::KvelUIRGBColor fColour;
};

// Starts a drag of a text and a pointer to itself on a press.
class SourcePane : public ColouredPane {
public:
    SourcePane(KvelUI::KvelUIPane* parent, const KvelUI::KvelUIRect& frame, KvelUI::KvelUIRGBColor colour)
        : ColouredPane(parent, frame, colour) {}
    void MouseButton(const KvelUI::KvelUIPointerRecord& record) override {
        // Releases and the other buttons are ignored; only the press of button 0 starts a drag.
        if (!record.buttonDown || record.button != 0) return;
        KvelUI::KvelUIDragSource drag(this);
        auto* map = new KvelUI::KvelUIMimeDataMap;
        map->Add(new KvelUI::KvelUIStringMimeData(u"dragged text"));
        map->Add(new KvelUI::KvelUIPointerMimeData<SourcePane>(this));
        drag.SetData(map);
        // DoDrag runs the whole drag and returns when it is over, so the drag source can live on
        // the stack. DragFinished is called before it returns, which is why "finished" stands
        // before "returned" in the log.
        const uint32_t operation = drag.DoDrag(KvelUI::kDragOperationMove | KvelUI::kDragOperationCopy);
        gLog.push_back("returned " + std::to_string(operation));
        // Set last, so whoever waits for it finds the log complete.
        done = true;
    }
    void DragFinished(const KvelUI::KvelUIDragEndRecord& record) override {
        gLog.push_back("finished " + std::to_string(record.operation) + (record.targetPane ? " at a pane" : " nowhere"));
    }
    bool done = false;
};

class TargetPane : public ColouredPane {
public:
    TargetPane(KvelUI::KvelUIPane* parent, const KvelUI::KvelUIRect& frame, KvelUI::KvelUIRGBColor colour)
        : ColouredPane(parent, frame, colour) {}
    bool DragEnter(KvelUI::KvelUIDragParameter& parameter) override {
        gLog.push_back("enter");
        return Accepts(parameter);
    }
    bool DragOver(KvelUI::KvelUIDragParameter& parameter) override {
        // How often a pane hears of the pointer moving over it depends on timing, so repeated
        // calls in a row leave a single entry and the log stays comparable.
        if (gLog.empty() || gLog.back() != "over") gLog.push_back("over");
        return Accepts(parameter);
    }
    void DragLeave() override { gLog.push_back("leave"); }
    bool Drop(KvelUI::KvelUIDropParameter& parameter) override {
        KvelUI::KvelUIMimeDataMap* data = parameter.GetData();
        // The items of the map are read back by copying their bytes into objects of the matching
        // type. A missing text item leaves the text empty, a missing pointer item leaves the
        // pointer null, and the log shows either.
        KvelUI::KvelUIStringMimeData text;
        if (KvelUI::KvelUIMimeData* item = data->Get(KvelUI::kMimeTypeUnicodeText)) text.SetBytes(item->GetBytes());
        KvelUI::KvelUIPointerMimeData<SourcePane> pointer;
        if (KvelUI::KvelUIMimeData* item = data->Get(KvelUI::kMimeTypePointer)) pointer.SetBytes(item->GetBytes());
        // The pointer is checked for null first, since two null pointers would otherwise count as
        // a match. " from the source" thus means that the pointer carried in the data is the pane
        // the drag manager names as its source.
        gLog.push_back("drop " + std::to_string(parameter.GetOperation()) + " " +
                       KvelSys::Core::Uni16ToUtf8String(text.GetText()) +
                       (pointer.GetPointer() && pointer.GetPointer() == parameter.GetSourcePane() ? " from the source"
                                                                                                : ""));
        // The drop is logged before it is refused, so a failed drop can be told from one that
        // never came. The colour stays as it was.
        if (!takesDrop) return false;
        SetColour(KvelUI::KvelUIRGBColor(0, 1, 0));
        return true;
    }
    // The target takes a drag that carries text and offers an operation its mask allows too. With
    // only link in the mask and move or copy offered nothing is left in common, and the release
    // brings a leave instead of a drop.
    bool Accepts(KvelUI::KvelUIDragParameter& parameter) {
        return parameter.GetData()->Has(KvelUI::kMimeTypeUnicodeText) && parameter.RestrictOperations(mask);
    }
    uint32_t mask = KvelUI::kDragOperationMove | KvelUI::kDragOperationCopy;
    bool takesDrop = true;
};

// A client area starts at 0, 0, so half of right and bottom is its middle: (70, 50) for a pane of
// 140 by 100. It is returned in screen coordinates, as the pointer script needs them.
POINT CentreOf(KvelUI::KvelUIPane& pane) {
    const HWND handle = static_cast<HWND>(pane.GetImp()->GetNativeHandle());
    RECT client;
    GetClientRect(handle, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(handle, &centre);
    return centre;
}

class GuiDragAndDropTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("drag"), nullptr);
        window->SetContentSize(420, 200);
        window->Show();
        source = new SourcePane(window->GetContentPane(), MakeRect(20, 20, 120, 160), KvelUI::KvelUIRGBColor(0, 0, 1));
        target = new TargetPane(window->GetContentPane(), MakeRect(20, 240, 120, 380), KvelUI::KvelUIRGBColor(1, 0, 0));
        // A pane gets no drag calls by being in the window alone: it has to be registered as a
        // drop target.
        KvelUI::KvelUIDragManager::Instance().RegisterDropTarget(target);
        kveluiguitest::PumpFor(20);
        // Cleared after the pumping, so nothing logged while the window opened gets into a test's
        // comparison.
        gLog.clear();
    }
    void TearDown() override {
        // The window goes while the application still runs. The source and target pointers are not
        // to be used after this.
        window.reset();
        ApplicationTest::TearDown();
    }

    // Presses on the source, moves to the target in steps and releases
    // there, with the keys held around it; true when the drag ended.
    bool DragToTarget(const std::string& keys, bool escapeOverTarget = false) {
        const POINT from = CentreOf(*source), to = CentreOf(*target);
        std::string script = "xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y);
        if (!keys.empty()) script += " keydown " + keys;
        // The pause gives the press time to arrive and DoDrag time to start before the pointer
        // moves away.
        script += " mousedown 1 sleep 0.3";
        for (int step = 1; step <= 8; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target. Across
            // the 220 pixels between the two centres, step 1 moves 27 and step 8 the full 220.
            const int x = from.x + (to.x - from.x) * step / 8, y = from.y + (to.y - from.y) * step / 8;
            script += " mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.05";
        }
        // One more small move while already over the target, so that it hears of the pointer being
        // over it before the button is released.
        script += " mousemove " + std::to_string(to.x + 2) + " " + std::to_string(to.y) + " sleep 0.2";
        if (escapeOverTarget) script += " key Escape sleep 0.2";
        script += " mouseup 1";
        // The keys go up after the button, so they are still held when the drop decides between
        // move and copy.
        if (!keys.empty()) script += " keyup " + keys;
        // Reset before the gesture starts, or the end of the previous drag would satisfy the wait
        // at once.
        source->done = false;
        return kveluiguitest::RunGestureUntil(script, [&] { return source->done; });
    }

    std::unique_ptr<KvelUI::KvelUIWindow> window;
    SourcePane* source = nullptr;
    TargetPane* target = nullptr;
};

TEST_F(GuiDragAndDropTest, ADropMovesWithoutKeysCopiesWithControlAndARefusedOneDoesNothing) {
    ASSERT_TRUE(DragToTarget(""));
    // Operation 1 is the move, 2 the copy. The drop, the source's DragFinished and the return
    // value of DoDrag must all name the same one.
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter", "over", "drop 1 dragged text from the source", "finished 1 at a pane",
                                              "returned 1"}));
    // After the drop the manager still knows the target pane but has let go of the source.
    EXPECT_EQ(KvelUI::KvelUIDragManager::Instance().GetTargetPane(), target);
    EXPECT_EQ(KvelUI::KvelUIDragManager::Instance().GetSourcePane(), nullptr);
    kveluiguitest::PumpFor(20);
    ovguitest::SaveScreenshot("dropped");
    const HWND targetWindow = static_cast<HWND>(target->GetImp()->GetNativeHandle());
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(targetWindow);
    // The drop turned the target from red to green; the pumping before this lets the repaint
    // happen.
    EXPECT_EQ(shown.At(shown.width / 2, shown.height / 2), 0x00ff00u) << "the target shows it took the drop";

    gLog.clear();
    ASSERT_TRUE(DragToTarget("ctrl"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter", "over", "drop 2 dragged text from the source", "finished 2 at a pane",
                                              "returned 2"}));

    // Only link allowed by the target: nothing to perform, no drop.
    gLog.clear();
    target->mask = KvelUI::kDragOperationLink;
    ASSERT_TRUE(DragToTarget(""));
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter", "over", "leave", "finished 0 nowhere", "returned 0"}));

    // Escape over a target that would take it cancels.
    gLog.clear();
    target->mask = KvelUI::kDragOperationMove | KvelUI::kDragOperationCopy;
    ASSERT_TRUE(DragToTarget("", true));
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter", "over", "leave", "finished 0 nowhere", "returned 0"}));

    // A pane that fails its drop: the source sees nothing performed.
    gLog.clear();
    target->mask = KvelUI::kDragOperationMove | KvelUI::kDragOperationCopy;
    target->takesDrop = false;
    ASSERT_TRUE(DragToTarget(""));
    // Unlike a drag that was refused or cancelled, this one ended at a pane: the target is
    // reported, only the operation is 0.
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter", "over", "drop 1 dragged text from the source", "finished 0 at a pane",
                                              "returned 0"}));
}

// Drags a list of one file or folder, as a file manager would.
class FileSourcePane : public ColouredPane {
public:
    FileSourcePane(KvelUI::KvelUIPane* parent, const KvelUI::KvelUIRect& frame)
        : ColouredPane(parent, frame, KvelUI::KvelUIRGBColor(0, 0, 1)) {}
    void MouseButton(const KvelUI::KvelUIPointerRecord& record) override {
        if (!record.buttonDown || record.button != 0) return;
        KvelUI::KvelUIDragSource drag(this);
        auto* map = new KvelUI::KvelUIMimeDataMap;
        auto* files = new KvelUI::KvelUIFileSpecMimeData;
        files->AddFile(KvelSys::FileSpec(dragged));
        map->Add(files);
        drag.SetData(map);
        operation = drag.DoDrag(KvelUI::kDragOperationCopy | KvelUI::kDragOperationLink);
        done = true;
    }
    std::string dragged;
    // Neither 0 nor an operation offered here, so a drag that never ran cannot pass for a refused
    // one.
    uint32_t operation = 99;
    bool done = false;
};

class DroppedFiles : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        // The code has to be checked before the cast: the payload is taken as a file URL only for
        // this message. Other messages are let through without being recorded.
        if (code == FourCharCode("fild"))
            urls.push_back(static_cast<KvelSys::BroadcastSingleParameter<KvelSys::FileSpecURL>*>(payload)->GetValue());
        return true;
    }
    std::vector<KvelSys::FileSpecURL> urls;
};

TEST_F(GuiDragAndDropTest, AnExtendedPathTakesOneDroppedFileAndRefusesAFolder) {
    // The process number keeps test programs running at the same time out of each other's folders.
    const std::string folder = "/tmp/ov-gui-drop-" + std::to_string(getpid());
    ::mkdir(folder.c_str(), 0755);
    const std::string report = folder + "/report.pdf";
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before it is dragged.
    std::ofstream(report) << "%PDF-1.4\n";
    auto* files = new FileSourcePane(window->GetContentPane(), MakeRect(130, 20, 190, 160));
    // Not registered by the test, unlike the fixture's target: the path pane takes drops without
    // help from outside.
    auto* path = new KvelUI::KvelUIPaneExtendedStaticPath(window->GetContentPane(), 0, nullptr);
    path->SetFrame(MakeRect(140, 240, 170, 400));
    path->Show();
    DroppedFiles heard;
    path->AddListener(&heard);
    kveluiguitest::PumpFor(20);
    // The same gesture as DragToTarget, from the file pane to the path pane. The item to drag has
    // to be set before the press, because the pane builds its data from it in MouseButton.
    auto dragOnto = [&](const std::string& what) {
        files->dragged = what;
        files->done = false;
        const POINT from = CentreOf(*files), to = CentreOf(*path);
        std::string script = "xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                             " mousedown 1 sleep 0.3";
        for (int step = 1; step <= 8; ++step) {
            const int x = from.x + (to.x - from.x) * step / 8, y = from.y + (to.y - from.y) * step / 8;
            script += " mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.05";
        }
        script += " mousemove " + std::to_string(to.x + 2) + " " + std::to_string(to.y) + " sleep 0.2 mouseup 1";
        return kveluiguitest::RunGestureUntil(script, [&] { return files->done; });
    };
    ASSERT_TRUE(dragOnto(report));
    EXPECT_EQ(files->operation, KvelUI::kDragOperationCopy);
    ASSERT_EQ(heard.urls.size(), 1u);
    KvelSys::FileSpec taken;
    // The listener hears a URL, so it is turned back into a file spec to compare the full path
    // with the one that was dragged.
    ASSERT_TRUE(heard.urls[0].ToFileSpec(taken, false));
    EXPECT_STREQ(taken.GetFullPathUtf8(), report.c_str());
    // A folder where a file is asked for: refused, nothing performed.
    ASSERT_TRUE(dragOnto(folder));
    // The previous drag left copy in this field, so the 0 was written by this one.
    EXPECT_EQ(files->operation, 0u);
    EXPECT_EQ(heard.urls.size(), 1u);
    // The listener lives on this function's stack while the pane stays until the window goes in
    // TearDown, so it has to be taken off the pane first.
    path->RemoveListener(&heard);
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(report.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace
