#pragma once
// Window furniture on Win32: divider and separator lines as etched
// "STATIC" controls, and tabs over the system's tab control.
#include <windows.h>

#include "KvelUIPaneDivider.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneTabs.h"

namespace KvelUI {

class KvelUIPaneDividerImpWin : public KvelUIPaneDividerImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneDividerImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneDividerImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame, int32_t orientation) override;
    // 2 by 2 whichever way the line runs.
    void GetNaturalFrame(KvelUIRect& frame) override { frame = MakeRect(0, 0, 2, 2); }
};

class KvelUIPaneSeparatorImpWin : public KvelUIPaneSeparatorImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneSeparatorImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSeparatorImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame, int32_t orientation) override;
    // The pane's present size.
    void GetNaturalFrame(KvelUIRect& frame) override;
};

class KvelUIPaneTabsImpWin : public KvelUIPaneTabsImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneTabsImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneTabsImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    KvelUIRect InsertTab(int32_t index, const KvelSys::Core::uni16string& title) override;
    void RemoveTab(int32_t index) override;
    void SetSelectedIndex(int32_t index) override;
    int32_t GetSelectedIndex() override;
    void GetInsets(KvelUIRect& insets) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A tab title as the control shows it: "& " doubled so that a lone
// ampersand shows, while "&" before a letter still marks the access key.
KvelSys::Core::uni16string TabControlTitle(const KvelSys::Core::uni16string& title);

// The furniture imp for the factory operation, null for other operations.
KvelUIPaneImp* MakeWin32FurnitureImp(const char* operation, KvelUIPane* pane);

}  // namespace KvelUI
