// Self-drawn panes in a real window, checked by the pixels they show:
// translucency, arcs, transforms inside a path, clips, pictures of each
// format; the objects a drawing makes; clicks becoming hits; colour
// patches and the image pane's fit modes.
#include "OvGuiTest.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "Broadcaster.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIMenu.h"
#include "KvelUIMenuImpWin.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneCustom.h"
#include "KvelUIPaneImage.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIDrawingImage;
using KvelUI::KvelUIRGBColor;
using KvelUI::MakeRect;

// Base SetUp runs before the window is made, and the window is destroyed before the base TearDown,
// so the window lives wholly inside the life of what the base sets up. Panes made with plain new
// in the tests are children of this window's content pane and are not deleted by the tests.
class GuiPaneDrawingTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("pdrw"), nullptr);
        window->SetContentSize(400, 300);
        window->Show();
    }
    void TearDown() override {
        window.reset();
        ApplicationTest::TearDown();
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
};

using kveluiguitest::ReadBack;
using kveluiguitest::Shown;

void PumpPanes() { kveluiguitest::PumpFor(20); }

HWND HandleOfPane(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

// A custom pane that runs a script as its drawing.
class ScriptedPane : public KvelUI::KvelUIPaneCustom {
public:
    ScriptedPane(KvelUI::KvelUIPane* parent, const KvelUI::KvelUIRect& frame) : KvelUIPaneCustom(parent, frame) {}
    // Each paint first covers the whole pane in white, so a test can read 255 wherever its script
    // drew nothing. The script runs between BeginDrawing and EndDrawing and must not end the
    // drawing itself.
    void Draw(const KvelUI::KvelUIRect&) override {
        KvelUI::KvelUIDrawing drawing(this, 2);
        if (!drawing.BeginDrawing()) return;
        drawing.SetFillColor(KvelUIRGBColor::White());
        // MakeRect takes top, left, bottom, right, so the height comes before the width. The frame
        // is placed in the parent, but drawing starts at the pane's own 0, 0; hence only its size
        // is used.
        drawing.FillRect(MakeRect(0, 0, KvelUI::RectHeight(GetFrame()), KvelUI::RectWidth(GetFrame())));
        if (script) script(drawing);
        auto* imp = dynamic_cast<KvelUI::KvelUIDrawingImpWin*>(drawing.GetImp());
        drawing.EndDrawing();
        // Counted after EndDrawing, while the drawing object still exists, to see what is left
        // over. Without a Windows implementation the value is 99, which makes a check for 0 fail
        // instead of passing unnoticed.
        madeAfterEnd = imp ? imp->CountMadeObjects() : 99;
    }
    // Set after the pane exists; while it is empty a paint gives plain white. Scripts that capture
    // by reference rely on the test's locals, so a paint must come while those are in scope.
    std::function<void(KvelUI::KvelUIDrawing&)> script;
    size_t madeAfterEnd = 0;
};

// UpdateWindow sends WM_PAINT directly, so Draw has run once it returns, and the pixels are read
// only after that. The pane has to be visible with a non-empty area, since UpdateWindow does
// nothing when no region is invalid.
Shown Paint(KvelUI::KvelUIPane& pane) {
    const HWND handle = HandleOfPane(pane);
    InvalidateRect(handle, nullptr, FALSE);
    UpdateWindow(handle);
    PumpPanes();
    return ReadBack(handle);
}

// Builds a picture of one colour by repeating the bytes of a single pixel, so the length of
// `pixel` must suit the format: 200 x 100 with three bytes gives 60000 bytes. The caller gets a
// plain pointer and has to hand it on or hold it in a unique_ptr.
KvelUIDrawingImage* Picture(int32_t format, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixel) {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < width * height; ++i) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    auto* picture = new KvelUIDrawingImage;
    picture->SetPixels(bytes.data(), bytes.size(), format, width, height);
    return picture;
}

TEST_F(GuiPaneDrawingTest, PanesDrawThroughGdiAsTheirDrawingsSay) {
    auto* pane = new ScriptedPane(window->GetContentPane(), MakeRect(0, 0, 100, 200));
    PumpPanes();
    // Black at opacity 0.5 over white: the constant alpha 127.
    pane->script = [](KvelUI::KvelUIDrawing& d) {
        d.SetFillColor(KvelUIRGBColor::Black(), 0.5);
        d.FillRect(MakeRect(10, 10, 30, 30));
    };
    Shown shown = Paint(*pane);
    // Black at alpha 127 leaves 255 - 127 = 128 of the white. One level either way is allowed for
    // the rounding of the blend.
    EXPECT_LE(std::abs(shown.Red(20, 20) - (255 - 255 * 127 / 255)), 1);
    EXPECT_EQ(255, shown.Red(50, 50));

    // A circle of radius 2.5 strokes radius 2; a changed transform inside
    // a path moves only the later points.
    pane->script = [](KvelUI::KvelUIDrawing& d) {
        d.SetStrokeColor(KvelUIRGBColor::Black());
        d.SetLineWidth(1);
        d.BeginPath(0);
        // The stroke is one pixel wide around radius 2.5, so it covers the ring from 2 to 3. To
        // the right of the centre that is pixel 52, while pixel 53 must stay white.
        d.AddArc({50, 50}, 2.5, 0, 2 * 3.14159265358979);
        d.EndPath();
        d.PaintPath(KvelUI::kPathStroke);
        d.BeginPath(0);
        d.MoveTo(100, 10);
        d.LineTo(110, 10);
        // Shifts by 40 downwards from here on. The points at 100, 10 and 110, 10 are already in
        // the path and keep their place; the next LineTo to 120, 10 ends at 120, 50, so the last
        // segment runs at a slant.
        d.ConcatTransform(KvelUI::KvelUITransform{1, 0, 0, 1, 0, 40});
        d.LineTo(120, 10);
        d.EndPath();
        d.PaintPath(KvelUI::kPathStroke);
    };
    shown = Paint(*pane);
    EXPECT_LT(shown.Red(52, 50), 128) << "the circle's right edge at radius 2";
    EXPECT_EQ(255, shown.Red(53, 50)) << "nothing at radius 3";
    EXPECT_EQ(255, shown.Red(50, 50)) << "the centre stays free";
    EXPECT_LT(shown.Red(105, 10), 128) << "the first segment where it was";
    EXPECT_LT(shown.Red(120, 50), 128) << "the later point moved down";
    EXPECT_EQ(255, shown.Red(120, 10));

    // Two clips intersect; RestoreState brings the first back.
    pane->script = [](KvelUI::KvelUIDrawing& d) {
        // The saved states nest: the inner pair of save and restore removes only the second clip,
        // the outer pair removes the first as well. Each ClipToRect narrows what is there and
        // cannot widen it.
        d.SaveState();
        d.ClipToRect(MakeRect(0, 0, 50, 100));
        d.SaveState();
        d.ClipToRect(MakeRect(20, 20, 100, 200));
        // Rows 0 to 50 and columns 0 to 100 meet rows 20 to 100 and columns 20 to 200. What
        // remains is top 20, left 20, bottom 50, right 100, so one checked edge comes from each
        // clip.
        EXPECT_EQ(20, d.GetClipRect().top);
        EXPECT_EQ(100, d.GetClipRect().right);
        d.SetFillColor(KvelUIRGBColor(1, 0, 0));
        // Fills the whole pane on purpose: only the clip keeps the red inside the common area, and
        // the white at 150, 30 shows that it did.
        d.FillRect(MakeRect(0, 0, 100, 200));
        d.RestoreState();
        EXPECT_EQ(0, d.GetClipRect().top);
        d.SetFillColor(KvelUIRGBColor(0, 0, 1));
        // The strip is 200 wide, but the first clip still ends at column 100. Blue therefore shows
        // at 5, 5 and white at 150, 5.
        d.FillRect(MakeRect(0, 0, 10, 200));
        d.RestoreState();
        EXPECT_EQ(0, d.GetClipRect().bottom) << "no clip: four zeros";
    };
    shown = Paint(*pane);
    EXPECT_EQ(0xff0000u, shown.At(30, 30)) << "inside both clips";
    EXPECT_EQ(0xffffffu, shown.At(150, 30)) << "outside the first";
    EXPECT_EQ(0x0000ffu, shown.At(5, 5)) << "the first clip again";
    EXPECT_EQ(0xffffffu, shown.At(150, 5));
    EXPECT_EQ(0u, pane->madeAfterEnd) << "what the drawing made is freed at its end";
}

// Checks how pixel bytes, scaling, mirrored rectangles and alpha come out on the pane, then how
// pixels come back from an off-screen drawing. Coordinates read as At(x, y), while rectangles are
// written top first.
TEST_F(GuiPaneDrawingTest, PicturesOfEachFormatAndDrawingsOnPictures) {
    auto* pane = new ScriptedPane(window->GetContentPane(), MakeRect(0, 0, 100, 200));
    PumpPanes();
    // Format 0: 2 × 2 red/green/blue/black copies exactly and stretches.
    const std::vector<uint8_t> checks = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    KvelUIDrawingImage rgb;
    ASSERT_TRUE(rgb.SetPixels(checks.data(), checks.size(), KvelUIDrawingImage::kRGB, 2, 2));
    // Format 2: the top row red, the bottom row blue.
    const std::vector<uint8_t> rows = {255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255};
    KvelUIDrawingImage gdi;
    ASSERT_TRUE(gdi.SetPixels(rows.data(), rows.size(), KvelUIDrawingImage::kFourBytes, 2, 2));
    // Alpha 0 with a colour is opaque; alpha 0 without one transparent.
    std::unique_ptr<KvelUIDrawingImage> dim(Picture(KvelUIDrawingImage::kFourBytes, 4, 4, {0, 1, 0, 0}));
    std::unique_ptr<KvelUIDrawingImage> clear(Picture(KvelUIDrawingImage::kFourBytes, 4, 4, {0, 0, 0, 0}));
    // The order is top, left, bottom, right, so the top 80 lies below the bottom 70. The picture's
    // red first row then lands near y 80 and its blue second row near y 70, which the checks at 77
    // and 72 tell apart.
    const KvelUI::KvelUIDrawingRect upsideDown{80, 30, 70, 40};
    pane->script = [&](KvelUI::KvelUIDrawing& d) {
        d.DrawImage(rgb, MakeRect(10, 10, 12, 12));
        // Two pixels are spread over 20 x 20, so each becomes a 10 x 10 block. 15, 25 falls in the
        // red block at the upper left and 25, 35 in the black one at the lower right.
        d.DrawImage(rgb, MakeRect(20, 10, 40, 30));
        d.DrawImage(gdi, MakeRect(50, 10, 60, 20));
        d.GetImp()->DrawImage(gdi, &upsideDown);
        d.DrawImage(*dim, MakeRect(10, 100, 14, 104));
        d.DrawImage(*clear, MakeRect(20, 100, 24, 104));
    };
    Shown shown = Paint(*pane);
    EXPECT_EQ(0xff0000u, shown.At(10, 10));
    EXPECT_EQ(0x00ff00u, shown.At(11, 10));
    EXPECT_EQ(0x0000ffu, shown.At(10, 11));
    EXPECT_EQ(0x000000u, shown.At(11, 11));
    EXPECT_EQ(0xffffffu, shown.At(12, 10)) << "exactly its size";
    EXPECT_EQ(0xff0000u, shown.At(15, 25)) << "stretched into the larger rectangle";
    EXPECT_EQ(0x000000u, shown.At(25, 35));
    EXPECT_EQ(0xff0000u, shown.At(15, 52));
    EXPECT_EQ(0x0000ffu, shown.At(15, 57));
    EXPECT_EQ(0x0000ffu, shown.At(35, 72)) << "bottom above top: mirrored";
    EXPECT_EQ(0xff0000u, shown.At(35, 77));
    EXPECT_EQ(0x010000u, shown.At(101, 11)) << "alpha 0 over a colour is opaque";
    EXPECT_EQ(0xffffffu, shown.At(101, 21)) << "alpha 0 over black is transparent";

    // An off-screen drawing and a drawing on a picture give their pixels.
    KvelUI::KvelUIDrawingOffscreen offscreen(MakeRect(0, 0, 10, 10));
    ASSERT_TRUE(offscreen.BeginDrawing());
    offscreen.SetFillColor(KvelUIRGBColor(0, 0, 1), 0.5);
    offscreen.FillRect(MakeRect(0, 0, 10, 10));
    offscreen.EndDrawing();
    std::unique_ptr<KvelUIDrawingImage> taken(offscreen.CreateImage());
    ASSERT_TRUE(taken);
    const uint8_t* p = taken->Pixels();
    // The bytes come back with alpha first, so p[1] is red and p[3] blue. Half-opaque blue over
    // white leaves 255 - 127 = 128 of the red and keeps blue at 255.
    EXPECT_LE(std::abs(int(p[1]) - 128), 1);
    EXPECT_EQ(255, p[3]);
}

// Paints often enough that a GDI object left behind by each paint would mount up, then asks about
// one brush directly instead of counting the handles of the process.
TEST_F(GuiPaneDrawingTest, ManyPaintsKeepTheObjectCountFlat) {
    auto* pane = new ScriptedPane(window->GetContentPane(), MakeRect(0, 0, 40, 40));
    PumpPanes();
    std::vector<HGDIOBJ> seen;
    pane->script = [&](KvelUI::KvelUIDrawing& d) {
        for (int cell = 0; cell < 4; ++cell) {
            // Each of the four cells has its own colour, so the fill has to change within one
            // paint. That exercises the freeing of brushes replaced along the way as well as the
            // last one.
            d.SetFillColor(KvelUIRGBColor(cell / 4.0f, 0, 0));
            d.FillRect(MakeRect(0, cell * 10, 10, cell * 10 + 10));
        }
        auto* imp = dynamic_cast<KvelUI::KvelUIDrawingImpWin*>(d.GetImp());
        // Only the first paint records its brush, taken while it is still selected into the
        // context. The handle is kept merely as a number to ask about later and is not used for
        // drawing.
        if (seen.empty() && imp) seen.push_back(GetCurrentObject(imp->GetContext(), OBJ_BRUSH));
    };
    for (int paint = 0; paint < 1000; ++paint) {
        const HWND handle = HandleOfPane(*pane);
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
    }
    ASSERT_FALSE(seen.empty());
    // GetObjectType returns 0 for a handle that no longer names a GDI object, so 0 here means the
    // brush was deleted.
    EXPECT_EQ(0u, GetObjectType(seen.front())) << "the first paint's brush was freed";
    EXPECT_EQ(0u, pane->madeAfterEnd);
    // A drawing outside a paint leaves no paint buffer open behind it.
    {
        // The drawing is begun directly, with no WM_PAINT behind it. The inner block makes it go
        // out of scope before the pane is asked whether a buffer is still open.
        KvelUI::KvelUIDrawing outside(pane, 2);
        ASSERT_TRUE(outside.BeginDrawing());
        outside.EndDrawing();
    }
    EXPECT_FALSE(KvelUI::KvelUIPaneImpWin::PaneImpFor(pane)->IsBufferOpen());
    // A windowless pane outside any window draws nothing.
    KvelUI::KvelUIDrawing loose(nullptr, 2);
    EXPECT_FALSE(loose.BeginDrawing());
}

// Counts only "phit" and ignores the other messages a pane sends, so the tests can compare the
// count exactly.
class PatchHitCounter : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == FourCharCode("phit")) ++hits;
        return true;
    }
    int hits = 0;
};

TEST_F(GuiPaneDrawingTest, CustomPanesHitAndColourPatchesDraw) {
    auto* patch = new KvelUI::KvelUIPaneColorPatch(window->GetContentPane(), MakeRect(10, 10, 60, 110));
    PumpPanes();
    int32_t width = 0, height = 0;
    patch->GetMinimumSize(width, height);
    EXPECT_EQ(25, width);
    EXPECT_EQ(18, height);
    PatchHitCounter counter;
    patch->AddListener(&counter);
    const HWND handle = HandleOfPane(*patch);
    // The messages are sent straight to the pane and handled before SendMessageW returns, so the
    // count can be read at once without pumping. The positions are client coordinates; the patch
    // is 100 wide, so a release at 300 lies outside it.
    auto click = [&](int downX, int upX) {
        SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(downX, 10));
        SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(upX, 10));
    };
    click(10, 12);
    EXPECT_EQ(1, counter.hits) << "press and release inside";
    // A pane with a cursor shows it over its client area.
    patch->SetCursorID(5);
    // The arrow is set first so that the I-beam found afterwards must come from the pane's answer
    // to WM_SETCURSOR and not from an earlier state.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(1, SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), GetCursor());
    click(10, 300);
    EXPECT_EQ(1, counter.hits) << "released outside";

    patch->SetColor(KvelUIRGBColor(1, 0, 0));
    patch->SetBorderWidth(2);
    Shown shown = Paint(*patch);
    // Row 25 is the middle of the 50 pixel high patch, away from the upper and lower border.
    // Columns 0 and 1 are the black border and column 2 is the first of the fill.
    EXPECT_EQ(0x000000u, shown.At(0, 25)) << "the border touches the edge";
    EXPECT_EQ(0x000000u, shown.At(1, 25));
    EXPECT_EQ(0xff0000u, shown.At(2, 25)) << "two pixels wide";
    EXPECT_EQ(0xff0000u, shown.At(50, 25));

    patch->Disable();
    PumpPanes();
    // Windows keeps real mouse input from a disabled window, but a sent message still arrives. The
    // count stays at 1 only because the pane itself ignores the click.
    click(10, 12);
    EXPECT_EQ(1, counter.hits) << "a disabled pane does nothing";
    shown = Paint(*patch);
    // Red at 0.4 over the buffer's face colour.
    const int face = GetRValue(GetSysColor(COLOR_BTNFACE));
    // 0.4 of 255 is 102, which leaves 153 for the ground. With a face colour of 240 the sum is 102
    // + 144 = 246; two levels are allowed for rounding.
    EXPECT_LE(std::abs(shown.Red(50, 25) - (255 * 102 / 255 + face * 153 / 255)), 2);
    // The counter is a local of this test while the patch lives on after it, so the patch must not
    // keep its address.
    patch->RemoveListener(&counter);
}

TEST_F(GuiPaneDrawingTest, ImagePanesFitTheirPicturesOrShowTheCross) {
    auto* pane = new KvelUI::KvelUIPaneImage(window->GetContentPane(), 0, nullptr, nullptr, MakeRect(0, 0, 100, 100));
    PumpPanes();
    // No picture: the cross through the corners.
    Shown shown = Paint(*pane);
    // The diagonals of the 100 x 100 pane pass through the centre, 10, 10 and 89, 10, the last
    // because 99 - 10 = 89. The point 50, 20 lies on neither and stays light.
    EXPECT_LT(shown.Red(50, 50), 128);
    EXPECT_LT(shown.Red(10, 10), 128);
    EXPECT_LT(shown.Red(89, 10), 128);
    EXPECT_GT(shown.Red(50, 20), 128);
    // A red 200 × 100 picture: fit (half size, centred), stretch, own size
    // at the bottom right, display size.
    EXPECT_TRUE(pane->SetImage(Picture(KvelUIDrawingImage::kRGB, 200, 100, {255, 0, 0}), true));
    EXPECT_EQ(200, pane->GetDisplayWidth());
    // Fitting 200 x 100 into 100 x 100 takes the smaller scale, 0.5, and gives 100 x 50. Centred,
    // it covers rows 25 to 74: row 30 is red, rows 20 and 80 are not.
    pane->SetPlacement(0x33, 0);
    shown = Paint(*pane);
    EXPECT_EQ(0xff0000u, shown.At(50, 50));
    EXPECT_NE(0xff0000u, shown.At(50, 20)) << "centred vertically: 25 above";
    EXPECT_EQ(0xff0000u, shown.At(50, 30));
    EXPECT_NE(0xff0000u, shown.At(50, 80));
    pane->SetPlacement(0, 1);
    shown = Paint(*pane);
    EXPECT_EQ(0xff0000u, shown.At(5, 95)) << "stretched over the whole pane";
    pane->SetImage(Picture(KvelUIDrawingImage::kRGB, 20, 10, {0, 0, 255}), true);
    // At its own 20 x 10 the picture covers columns 80 to 99 and rows 90 to 99, so 95, 95 is blue
    // and 70, 95 is not.
    pane->SetPlacement(0x22, 3);
    shown = Paint(*pane);
    EXPECT_EQ(0x0000ffu, shown.At(95, 95)) << "own size at the bottom right";
    EXPECT_NE(0x0000ffu, shown.At(70, 95));
    // The display size replaces the picture's 20 x 10 as the size drawn. At the top left it
    // reaches to column 39, which is why 35, 15 is blue and 45, 15 is not.
    pane->SetDisplaySize(40, 20);
    pane->SetPlacement(0, 2);
    shown = Paint(*pane);
    EXPECT_EQ(0x0000ffu, shown.At(35, 15)) << "at the display size";
    EXPECT_NE(0x0000ffu, shown.At(45, 15));
    pane->SetMinimumSizeFromImage(nullptr, false);
    int32_t width = 0, height = 0;
    pane->GetMinimumSize(width, height);
    // The minimum width follows the display size of 40 set above, not the picture's own width of
    // 20.
    EXPECT_EQ(40, width);
}

// A pane whose contextual menu offers two items.
class MenuPane : public ScriptedPane {
public:
    using ScriptedPane::ScriptedPane;
    // The items are made with the menu as their parent and are not kept here. The point is stored
    // so the test can check that the screen position was turned into the pane's coordinates.
    void PrepareContextMenu(KvelUI::KvelUIContextualMenu& menu, const KvelUI::KvelUIPointD& point) override {
        new KvelUI::KvelUIMenuItem(u"First", &menu);
        new KvelUI::KvelUIMenuItem(u"Second", &menu);
        asked = point;
    }
    void PerformContextMenuItem(KvelUI::KvelUIMenuItem* item) override { chosen = item->GetText(); }
    KvelUI::KvelUIPointD asked;
    KvelSys::Core::uni16string chosen;
};

// Press and release go in with one SendInput call, so no other input can fall between them. They
// reach whichever window has the keyboard, so the test brings its window to the front first.
void PressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// Runs inside the menu's own loop: the second item, then Return.
void CALLBACK ChooseSecond(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer made without a window is known only by the id passed in here. It would go on firing
    // every 300 milliseconds and press the keys again if it were not stopped first.
    KillTimer(nullptr, timer);
    // The first Down highlights the first item, the second Down moves to the second, and Return
    // chooses it.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
}

TEST_F(GuiPaneDrawingTest, AContextMenuShowsThePanesItemsAndRunsTheChosenOne) {
    auto* pane = new MenuPane(window->GetContentPane(), MakeRect(20, 30, 80, 130));
    PumpPanes();
    const HWND handle = HandleOfPane(*pane);
    POINT corner = {10, 5};
    // WM_CONTEXTMENU carries screen coordinates. The client point 10, 5 is converted for the
    // message, and the pane must be asked with h 10 and v 5 again.
    ClientToScreen(handle, &corner);
    SetForegroundWindow(static_cast<HWND>(window->GetImp()->GetNativeHandle()));
    // Has to be set before the message: SendMessageW does not return until the menu has closed,
    // and the menu's own loop is what delivers the timer in the meantime.
    SetTimer(nullptr, 0, 300, &ChooseSecond);
    EXPECT_EQ(1, SendMessageW(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(corner.x, corner.y)));
    EXPECT_EQ(5, int(pane->asked.v));
    EXPECT_EQ(10, int(pane->asked.h));
    EXPECT_EQ(u"Second", pane->chosen);
}

// No menu is opened here. The test sends the window the two messages Windows would send for a
// picture the owner draws, and reads the result from a bitmap in memory.
TEST_F(GuiPaneDrawingTest, AMenuItemsPictureIsMeasuredAndDrawnByTheWindow) {
    KvelUI::KvelUIMenu menu(u"Pictures");
    auto* item = new KvelUI::KvelUIMenuItem(u"Green", &menu);
    std::unique_ptr<KvelUIDrawingImage> green(Picture(KvelUIDrawingImage::kRGB, 12, 8, {0, 255, 0}));
    item->SetImage(green.get());
    const UINT id = static_cast<KvelUI::KvelUIMenuItemImpWin*>(item->GetImp())->GetCommandID();
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoW(KvelUI::KvelUIMenuImpWin::Of(&menu)->GetHandle(), id, FALSE, &info));
    // HBMMENU_CALLBACK tells Windows to ask the menu's owner window to measure and draw the
    // picture, so the handling in the window depends on this value being set.
    EXPECT_EQ(HBMMENU_CALLBACK, info.hbmpItem);
    const HWND owner = static_cast<HWND>(window->GetImp()->GetNativeHandle());
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    measure.itemID = id;
    EXPECT_EQ(TRUE, SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_EQ(12u, measure.itemWidth);
    EXPECT_EQ(8u, measure.itemHeight);
    void* bits = nullptr;
    HBITMAP target = KvelUI::MakeDib(20, 20, &bits);
    HDC context = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(context, target);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = id;
    draw.hDC = context;
    // The item is 16 high and the picture 8, so centring puts it 4 below the top, on rows 6 to 13.
    // Row 10 is then green and row 1, above the item, stays black.
    draw.rcItem = RECT{2, 2, 18, 18};
    EXPECT_EQ(TRUE, SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    // GDI may hold drawing calls back in a batch; the flush makes sure they have reached the
    // bitmap before its memory is read directly.
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    EXPECT_EQ(0x00ff00u, pixels[10 * 20 + 5] & 0xffffff) << "the picture, centred in the item's height";
    EXPECT_EQ(0u, pixels[1 * 20 + 5] & 0xffffff);
    // The old bitmap goes back first because a bitmap cannot be deleted while it is selected into
    // a context.
    SelectObject(context, old);
    DeleteDC(context);
    DeleteObject(target);
    item->SetImage(nullptr);
    // Clears the 12 left from the first answer, so a width found now can come only from this
    // message. The check passes if the message is not handled or if the width stays 0.
    measure.itemWidth = 0;
    EXPECT_NE(TRUE, SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)) && measure.itemWidth);
}

}  // namespace
