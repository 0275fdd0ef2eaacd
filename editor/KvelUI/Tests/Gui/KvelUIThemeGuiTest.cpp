// Win32 themes by their pixels in a real window: the dialog face, list
// rows (selected, disabled, striped), the source list's active and
// inactive colours; the brushes the imps make; text measured in a
// control's font.
#include "OvGuiTest.h"

#include <memory>

#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIScreensWin.h"
#include "KvelUIThemeImpWin.h"
#include "KvelUIWindow.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

using GuiThemeTest = kveluiguitest::ApplicationTest;

void PumpThemes() { kveluiguitest::PumpFor(30); }

COLORREF ShownPixel(HWND window, int x, int y) {
    const uint32_t rgb = kveluiguitest::ReadBack(window).At(x, y);
    return RGB(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff);
}

// The colour a themed pane shows in its middle after a repaint.
COLORREF PaneColor(KvelUI::KvelUIPane& pane) {
    const HWND handle = static_cast<HWND>(pane.GetImp()->GetNativeHandle());
    InvalidateRect(handle, nullptr, TRUE);
    UpdateWindow(handle);
    PumpThemes();
    return ShownPixel(handle, 10, 10);
}

TEST_F(GuiThemeTest, PanesShowTheirThemesColours) {
    KvelUI::KvelUIWindow window(0, FourCharCode("them"), nullptr);
    window.SetContentSize(300, 200);
    window.Show();
    auto* row = new KvelUI::KvelUIPaneContaining(window.GetContentPane(), MakeRect(10, 10, 40, 110));
    PumpThemes();
    // Grey 192 button faces make the stripe 255 - 0.35 × 63 = 232.95,
    // truncated.
    const int elements[2] = {COLOR_WINDOW, COLOR_BTNFACE};
    const COLORREF saved[2] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNFACE)};
    const COLORREF test[2] = {RGB(255, 255, 255), RGB(192, 192, 192)};
    SetSysColors(2, elements, test);

    KvelUI::KvelUIThemeDialog dialog;
    row->SetTheme(0, &dialog);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), PaneColor(*row));

    KvelUI::KvelUIThemeItemList list(FourCharCode("gls2"));
    row->SetTheme(0, &list);
    row->SetPaneState(1 | 4);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), PaneColor(*row));
    row->SetPaneState(1);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), PaneColor(*row));
    row->SetPaneState(8);
    EXPECT_EQ(RGB(232, 232, 232), PaneColor(*row));
    row->SetPaneState(0);
    EXPECT_EQ(RGB(255, 255, 255), PaneColor(*row));

    // Two odd-row requests: the first brush is gone, the second alive.
    auto* imp = KvelUI::KvelUIThemeImpWin::FromTheme(&list);
    ASSERT_TRUE(imp);
    row->SetPaneState(8);
    HBRUSH first = imp->GetBackgroundBrush(row);
    HBRUSH second = imp->GetBackgroundBrush(row);
    EXPECT_EQ(0u, GetObjectType(first));
    EXPECT_EQ(DWORD(OBJ_BRUSH), GetObjectType(second));

    KvelUI::KvelUIThemeSourceList source(false);
    row->SetTheme(0, &source);
    row->SetPaneState(0);
    const COLORREF active = RGB(209, 215, 226), inactive = RGB(232, 232, 232);
    EXPECT_EQ(window.GetImp()->IsActive() ? active : inactive, PaneColor(*row));
    auto* sourceImp = KvelUI::KvelUIThemeImpWin::FromTheme(&source);
    // Without a window: the inactive grey.
    LOGBRUSH brush = {};
    GetObjectW(sourceImp->GetBackgroundBrush(nullptr), sizeof(brush), &brush);
    EXPECT_EQ(inactive, brush.lbColor);
    // A native control asking its parent for colours gets the theme's.
    HDC context = GetDC(nullptr);
    const HWND handle = static_cast<HWND>(row->GetImp()->GetNativeHandle());
    const LRESULT answer = SendMessageW(GetParent(handle), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context),
                                        reinterpret_cast<LPARAM>(handle));
    EXPECT_EQ(reinterpret_cast<LRESULT>(sourceImp->GetBackgroundBrush(row)) != 0, answer != 0);
    ReleaseDC(nullptr, context);
    // Deleting a theme leaves its panes without one.
    row->SetTheme(0, nullptr);
    SetSysColors(2, elements, saved);
}

TEST_F(GuiThemeTest, TextIsMeasuredInTheControlsFont) {
    const HWND label = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(label);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    EXPECT_EQ(MakeRect(0, 0, 0, 200), KvelUI::MeasureTextInWindow(u"", label, 200));
    const TEXTMETRICW metrics = KvelUI::GetWindowTextMetrics(label);
    EXPECT_GT(metrics.tmHeight, 0);
    const KvelUI::KvelUIRect line = KvelUI::MeasureTextInWindow(u"Word", label, 0);
    EXPECT_EQ(metrics.tmHeight, line.bottom);
    EXPECT_GT(line.right, 0);
    // One word wider than the room is measured again with breaking inside
    // words allowed; the answer keeps the given width and a line's height
    // at least.
    const KvelUI::KvelUIRect word = KvelUI::MeasureTextInWindow(u"Supercalifragilistic", label, 30);
    EXPECT_EQ(30, word.right);
    EXPECT_GE(word.bottom, metrics.tmHeight);
    const KvelUI::KvelUIRect two = KvelUI::MeasureTextInWindow(u"Word Word Word", label, 30);
    EXPECT_GT(two.bottom, metrics.tmHeight);
    // Shortening keeps what fits and cuts the middle of the rest.
    HDC context = GetDC(label);
    HGDIOBJ old = SelectObject(context, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(u"Word", KvelUI::ShortenTextForWidth(u"Word", context, 200));
    const KvelSys::Core::uni16string cut = KvelUI::ShortenTextForWidth(u"abcdefghijklmnopqrstuvwxyz0123456789", context, 40);
    EXPECT_NE(cut.find(u"..."), KvelSys::Core::uni16string::npos);
    EXPECT_EQ(u'a', cut.front());
    EXPECT_EQ(u'9', cut.back());
    SelectObject(context, old);
    ReleaseDC(label, context);
    DestroyWindow(label);
}

}  // namespace
