// Win32 cursors, screens and icons: the standard kinds and a cursor made
// from a picture become the thread's cursor; the screen's rectangles; the
// standard icons as pictures.
#include "OvGuiTest.h"

#include <memory>
#include <vector>

#include "KvelUIApplicationImpWin.h"
#include "KvelUICursorImpWin.h"
#include "KvelUIScreensWin.h"
#include "ApplicationFolders.h"
#include "KvelUIResourceManager.h"

namespace {

using KvelUI::KvelUICursorManager;

class GuiCursorTest : public testing::Test {
protected:
    // Runs before each test, so the platform is installed before a test builds any cursor, picture
    // or theme object.
    void SetUp() override { KvelUI::InstallWin32UI(); }
};

TEST_F(GuiCursorTest, StandardAndPictureCursorsAreShown) {
    auto* picture = new KvelUI::KvelUIDrawingImage;
    std::vector<uint8_t> argb(32 * 32 * 4, 0);
    // Four bytes per pixel in the order alpha, red, green, blue: bytes 0 and 1 become 255, while
    // green and blue keep the 0 from the vector's fill.
    for (size_t i = 0; i < argb.size(); i += 4) argb[i] = argb[i + 1] = 255;  // opaque red
    ASSERT_TRUE(picture->SetPixels(argb.data(), argb.size(), KvelUI::KvelUIDrawingImage::kARGB, 32, 32));
    // The cursor table refers to the picture only by name and group, so it has to be registered
    // before SetUpCursors runs.
    KvelUI::KvelUIResourceManager::Instance().AddImage(picture, "Crsr_Red", "GuiTests");
    KvelUICursorManager manager;
    // 4 and 6 are the hotspot's x and y, read back below through GetIconInfo. The row of nulls
    // marks the end of the table.
    const KvelUI::KvelUICursorTableEntry table[] = {{"Crsr_Red", "GuiTests", 4, 6}, {nullptr, nullptr, 0, 0}};
    manager.SetUpCursors(table);
    // The table's first row answers to number 18, just after 17, the system "no" cursor checked in
    // the next test.
    auto* custom = dynamic_cast<KvelUI::KvelUICursorImpWin*>(manager.Get(18));
    ASSERT_TRUE(custom);
    ASSERT_NE(nullptr, custom->GetHandle());
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(custom->GetHandle(), &info));
    EXPECT_EQ(4u, info.xHotspot);
    EXPECT_EQ(6u, info.yHotspot);
    // GetIconInfo hands out new bitmaps that the caller must delete, or each call leaks GDI
    // objects.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    EXPECT_TRUE(manager.SetCursor(18));
    EXPECT_EQ(custom->GetHandle(), GetCursor());
    EXPECT_TRUE(manager.SetCursor(5));
    // LoadCursorA returns the same shared handle each time for a system cursor, so comparing
    // handles is enough.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), GetCursor());
    // Number 0 is refused and the I-beam set just before stays in place.
    EXPECT_FALSE(manager.SetCursor(0));
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), GetCursor());
}

TEST_F(GuiCursorTest, KindsShareSystemCursorsAndOwnTheirPictures) {
    std::vector<uint8_t> argb(32 * 32 * 4, 255);
    auto* hand = new KvelUI::KvelUIDrawingImage;
    ASSERT_TRUE(hand->SetPixels(argb.data(), argb.size(), KvelUI::KvelUIDrawingImage::kARGB, 32, 32));
    // Registered before MakeStandard(8), which builds its cursor from this picture instead of a
    // system one.
    KvelUI::KvelUIResourceManager::Instance().AddImage(hand, "Crsr_ClosedHand", "KvelUI");
    KvelUI::KvelUICursorImpWin cursor;
    cursor.MakeStandard(5);
    const HCURSOR beam = cursor.GetHandle();
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), beam);
    EXPECT_FALSE(cursor.OwnsHandle());
    // Replacing the I-beam must drop the handle without destroying it, since the system shares it.
    // The GetIconInfo call on the old handle proves it is still alive.
    cursor.MakeStandard(8);
    EXPECT_TRUE(cursor.OwnsHandle()) << "the hand is made from its picture";
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(beam, &info)) << "the shared I-beam lives on";
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    ASSERT_TRUE(GetIconInfo(cursor.GetHandle(), &info));
    // The hotspot is the middle of the 32-pixel-wide picture: 32 / 2 = 16.
    EXPECT_EQ(16u, info.xHotspot);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // A second picture destroys the first cursor.
    const HCURSOR first = cursor.GetHandle();
    cursor.CreateFromImage(hand, 1, 2);
    EXPECT_NE(first, cursor.GetHandle());
    // GetIconInfo fails on a destroyed handle, so there are no bitmaps to delete here.
    EXPECT_FALSE(GetIconInfo(first, &info));
    // A number outside the known kinds falls back to the arrow.
    cursor.MakeStandard(99);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), cursor.GetHandle());
    EXPECT_EQ(LoadCursorA(nullptr, IDC_NO), KvelUI::GetSystemCursor(17));
}

TEST_F(GuiCursorTest, ScreensAndIcons) {
    // The test desktop is one 1024 × 768 screen.
    const KvelUI::KvelUIRect screen = KvelUI::GetScreenRect(KvelUI::kScreenDesktop);
    // MakeRect takes top, left, bottom, right, so the height of 768 comes before the width of
    // 1024.
    EXPECT_EQ(KvelUI::MakeRect(0, 0, 768, 1024), screen);
    EXPECT_EQ(screen, KvelUI::GetScreenRect(KvelUI::kScreenMain));
    EXPECT_EQ(screen, KvelUI::GetMonitorRect(0));
    // With one monitor, index 1 is out of range and gives an empty rectangle.
    EXPECT_EQ(KvelUI::KvelUIRect(), KvelUI::GetMonitorRect(1));
    const KvelUI::KvelUIRect work = KvelUI::GetScreenWorkArea(KvelUI::kScreenMain);
    EXPECT_GE(work.top, screen.top);
    EXPECT_LE(work.bottom, screen.bottom);
    EXPECT_GT(KvelUI::GetScreenResolutionX(), 0);
    // Half off the right edge comes back; larger than the desktop ends at
    // its top-left corner.
    KvelUI::KvelUIRect half = KvelUI::MakeRect(100, 900, 300, 1150);
    KvelUI::KeepRectOnScreen(half);
    // The width of 250 is kept and the right edge moves to 1024, so left becomes 1024 - 250 = 774;
    // top and bottom already fit.
    EXPECT_EQ(KvelUI::MakeRect(100, 774, 300, 1024), half);
    KvelUI::KvelUIRect huge = KvelUI::MakeRect(-10, -20, 900, 1200);
    KvelUI::KeepRectOnScreen(huge);
    EXPECT_EQ(0, huge.top);
    EXPECT_EQ(0, huge.left);
    const KvelUI::KvelUIRect clipped = KvelUI::ClipToScreen(KvelUI::MakeRect(-50, -80, 50, 120));
    EXPECT_EQ(work.top, clipped.top);
    EXPECT_EQ(work.left, clipped.left);
    // The rectangle is moved into the work area, not cut: -50 to 50 is still 100 high and -80 to
    // 120 still 200 wide.
    EXPECT_EQ(100, KvelUI::RectHeight(clipped));
    EXPECT_EQ(200, KvelUI::RectWidth(clipped));
    for (int32_t kind = 0; kind < 3; ++kind) {
        // The caller owns the returned picture, hence the unique_ptr.
        std::unique_ptr<KvelUI::KvelUIDrawingImage> icon(KvelUI::GetStandardIconImage(kind));
        ASSERT_TRUE(icon) << kind;
        EXPECT_TRUE(icon->IsValid());
        EXPECT_GT(icon->GetWidth(), 0u);
    }
    EXPECT_EQ(nullptr, KvelUI::GetStandardIconImage(3));
    std::unique_ptr<KvelUI::KvelUIDrawingImage> application(KvelUI::GetApplicationIconImage());
    EXPECT_TRUE(application);
}

}  // namespace

namespace {

TEST_F(GuiCursorTest, ThemesTakeTheSystemColours) {
    // Built after the platform: the dialog and list imps of this program.
    KvelUI::KvelUIThemeDialog dialog;
    KvelUI::KvelUIThemeItemList list(KvelSys::Core::FourCharCode("gls1"));
    // The expected values are read from the system at run time, so the test does not depend on the
    // desktop's colour scheme.
    EXPECT_EQ(uint32_t(GetSysColor(COLOR_BTNFACE)), dialog.GetImp()->GetBackgroundColor(nullptr).ToPlatform());
    EXPECT_EQ(uint32_t(GetSysColor(COLOR_WINDOW)), list.GetImp()->GetBackgroundColor(nullptr).ToPlatform());
    EXPECT_EQ(uint32_t(GetSysColor(COLOR_HIGHLIGHT)), list.GetColor(0).ToPlatform());
}

}  // namespace
