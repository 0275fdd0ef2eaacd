#include "KvelUIThemeImpWin.h"

#include "KvelUIPane.h"
#include "KvelUIScreenRules.h"
#include "KvelUIWindow.h"

namespace KvelUI {

namespace {

KvelUIDrawState StateOf(KvelUIPane* pane) { return KvelUIDrawState(pane ? pane->GetPaneState() : 0); }

bool InActiveWindow(KvelUIPane* pane) {
    KvelUIWindow* window = pane ? pane->GetWindow() : nullptr;
    return window && window->GetImp() && window->GetImp()->IsActive();
}

}  // namespace

KvelUIThemeImpWin::~KvelUIThemeImpWin() {
    if (fMadeBrush) DeleteObject(fMadeBrush);
}

KvelUIThemeImpWin* KvelUIThemeImpWin::FromTheme(KvelUITheme* theme) {
    return theme ? dynamic_cast<KvelUIThemeImpWin*>(theme->GetImp()) : nullptr;
}

KvelUIThemeImpWin* KvelUIThemeImpWin::ForPane(KvelUIPane* pane) { return pane ? FromTheme(pane->GetTheme()) : nullptr; }

HBRUSH KvelUIThemeImpWin::MakeBrush(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (fMadeBrush) DeleteObject(fMadeBrush);
    fMadeBrush = brush;
    return brush;
}

KvelUIRGBColor KvelUIThemeImpWin::GetColor(uint32_t) { return KvelUIRGBColor::FromPlatform(GetSysColor(COLOR_HIGHLIGHT)); }

KvelUIRGBColor KvelUIThemeImpWin::GetBackgroundColor(KvelUIPane* pane) {
    LOGBRUSH brush = {};
    if (GetObjectW(GetBackgroundBrush(pane), sizeof(brush), &brush) != sizeof(brush)) return KvelUIRGBColor::White();
    return KvelUIRGBColor::FromPlatform(brush.lbColor);
}

HBRUSH KvelUIThemeImpWin::GetBackgroundBrush(KvelUIPane*) { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }

COLORREF KvelUIThemeImpWin::GetTextColor(KvelUIPane*) { return GetSysColor(COLOR_WINDOWTEXT); }

HBRUSH KvelUIThemeDialogImpWin::GetBackgroundBrush(KvelUIPane*) { return GetSysColorBrush(COLOR_BTNFACE); }

HBRUSH KvelUIThemeDocumentWindowImpWin::GetBackgroundBrush(KvelUIPane*) { return GetSysColorBrush(COLOR_WINDOW); }

HBRUSH KvelUIThemeListImpWin::GetBackgroundBrush(KvelUIPane* pane) {
    const KvelUIDrawState state = StateOf(pane);
    if (state.IsSelected()) return GetSysColorBrush(state.IsSelectionActive() ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    if (!state.IsAlternateRow()) return GetSysColorBrush(COLOR_WINDOW);
    return MakeBrush(ListStripeColor(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNFACE)));
}

COLORREF KvelUIThemeListImpWin::GetTextColor(KvelUIPane* pane) {
    return GetSysColor(StateOf(pane).IsSelected() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

HBRUSH KvelUIThemeSourceListImpWin::GetBackgroundBrush(KvelUIPane* pane) {
    if (StateOf(pane).IsSelected()) return MakeBrush(RGB(160, 177, 201));
    if (InActiveWindow(pane)) return MakeBrush(RGB(209, 215, 226));
    return MakeBrush(RGB(232, 232, 232));
}

HBRUSH KvelUIThemeCustomImpWin::GetBackgroundBrush(KvelUIPane* pane) {
    if (!StateOf(pane).IsSelected()) return GetSysColorBrush(COLOR_BTNFACE);
    return MakeBrush(COLORREF(GetColor(0).ToPlatform()));
}

KvelUIThemeImp* KvelUIThemeImpFactoryWin::CreateImp(int32_t kind, KvelUITheme* theme) {
    switch (kind) {
        case kList: return new KvelUIThemeListImpWin(theme);
        case kSourceList: return new KvelUIThemeSourceListImpWin(theme);
        case kCustom: return new KvelUIThemeCustomImpWin(theme);
        case kDialog: return new KvelUIThemeDialogImpWin(theme);
        case kDocumentWindow: return new KvelUIThemeDocumentWindowImpWin(theme);
        default: return KvelUIThemeImpFactory::CreateImp(kind, theme);
    }
}

int32_t KvelUIThemeImpFactoryWin::GetWindowState(KvelUIPane* pane) {
    KvelUIWindow* window = pane ? pane->GetWindow() : nullptr;
    if (!window || !window->GetImp()) return 0;
    return window->GetImp()->IsActive() ? 1 : 3;
}

}  // namespace KvelUI
