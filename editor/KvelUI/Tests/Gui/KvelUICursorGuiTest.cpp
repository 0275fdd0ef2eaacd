// Win32 cursors, screens and icons: the standard kinds and a cursor made
// from a picture become the thread's cursor; the screen's rectangles; the
// standard icons as pictures.
#include "OvGuiTest.h"

#include <memory>
#include <vector>

#include "KvelUIApplicationImpWin.h"
#include "KvelUICursorImpWin.h"
#include "ApplicationFolders.h"
#include "KvelUIResourceManager.h"

namespace {

using KvelUI::KvelUICursorManager;

class GuiCursorTest : public testing::Test {
protected:
    void SetUp() override { KvelUI::InstallWin32UI(); }
};

TEST_F(GuiCursorTest, StandardAndPictureCursorsAreShown) {
    auto* picture = new KvelUI::KvelUIDrawingImage;
    std::vector<uint8_t> argb(32 * 32 * 4, 0);
    for (size_t i = 0; i < argb.size(); i += 4) argb[i] = argb[i + 1] = 255;  // opaque red
    ASSERT_TRUE(picture->SetPixels(argb.data(), argb.size(), KvelUI::KvelUIDrawingImage::kARGB, 32, 32));
    KvelUI::KvelUIResourceManager::Instance().AddImage(picture, "Crsr_Red", "GuiTests");
    KvelUICursorManager manager;
    const KvelUI::KvelUICursorTableEntry table[] = {{"Crsr_Red", "GuiTests", 4, 6}, {nullptr, nullptr, 0, 0}};
    manager.SetUpCursors(table);
    auto* custom = dynamic_cast<KvelUI::KvelUICursorImpWin*>(manager.Get(18));
    ASSERT_TRUE(custom);
    ASSERT_NE(nullptr, custom->GetHandle());
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(custom->GetHandle(), &info));
    EXPECT_EQ(4u, info.xHotspot);
    EXPECT_EQ(6u, info.yHotspot);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    EXPECT_TRUE(manager.SetCursor(18));
    EXPECT_EQ(custom->GetHandle(), GetCursor());
    EXPECT_TRUE(manager.SetCursor(5));
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), GetCursor());
    EXPECT_FALSE(manager.SetCursor(0));
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), GetCursor());
}

TEST_F(GuiCursorTest, ScreensAndIcons) {
    const KvelUI::KvelUIRect screen = KvelUI::GetScreenRect(nullptr);
    EXPECT_GT(KvelUI::RectWidth(screen), 0);
    const KvelUI::KvelUIRect work = KvelUI::GetScreenWorkArea(nullptr);
    EXPECT_GE(work.top, screen.top);
    EXPECT_LE(work.bottom, screen.bottom);
    const KvelUI::KvelUIRect clipped = KvelUI::ClipToScreen(KvelUI::MakeRect(-50, -80, 50, 120));
    EXPECT_EQ(work.top, clipped.top);
    EXPECT_EQ(work.left, clipped.left);
    EXPECT_EQ(100, KvelUI::RectHeight(clipped));
    EXPECT_EQ(200, KvelUI::RectWidth(clipped));
    for (int32_t kind = 0; kind < 3; ++kind) {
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
    EXPECT_EQ(uint32_t(GetSysColor(COLOR_BTNFACE)), dialog.GetImp()->GetBackgroundColor(nullptr).ToPlatform());
    EXPECT_EQ(uint32_t(GetSysColor(COLOR_WINDOW)), list.GetImp()->GetBackgroundColor(nullptr).ToPlatform());
    EXPECT_EQ(uint32_t(GetSysColor(COLOR_HIGHLIGHT)), list.GetColor(0).ToPlatform());
}

}  // namespace
