/*
 * Shows the common colour dialog while the program's own windows are disabled, then enables them
 * again. Run starts the dialog from the stored colour, replaces that colour only on OK, and
 * reports whether it changed.
 */
#include "KvelUIColorPickerImpWin.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"

namespace KvelUI {

namespace {

// The dialog's custom colours, shared by every dialog of the run.
COLORREF gCustomColors[16] = {};

// Records only windows that were enabled until now. One that was already disabled stays so
// afterwards, and a main frame that is also in the window list is entered once.
void DisableWindow(HWND window, std::vector<HWND>& disabled) {
    if (!window || window == GetDesktopWindow() || !IsWindowEnabled(window)) return;
    EnableWindow(window, FALSE);
    disabled.push_back(window);
}

}  // namespace

bool KvelUIColorPickerImpWin::Run() {
    std::vector<HWND> disabled;
    for (int32_t index = 0; index < CountWindows(); ++index) {
        KvelUIWindow* window = GetWindowAt(index);
        KvelUIWindowImp* imp = window ? window->GetImp() : nullptr;
        if (imp) DisableWindow(static_cast<HWND>(imp->GetNativeHandle()), disabled);
    }
    const HWND main = GetFrameWindowHandle(KvelUIApplication::GetApplication());
    DisableWindow(main, disabled);

    const KvelUIRGBColor before = fColor;
    CHOOSECOLORW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = main;
    dialog.rgbResult = ColorToDialogRGB(fColor);
    dialog.lpCustColors = gCustomColors;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorW(&dialog)) fColor = ColorFromDialogRGB(dialog.rgbResult);

    for (HWND window : disabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    // Cancel leaves the colour untouched and gives false, and so does OK with the same colour.
    return !SameColor(before, fColor);
}

KvelUIColorPickerImp* MakeColorPickerImpWin(KvelUIColorPicker* picker) { return new KvelUIColorPickerImpWin(picker); }

}  // namespace KvelUI
