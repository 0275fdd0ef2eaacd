#pragma once
// Window furniture on Win32: divider and separator lines as etched
// "STATIC" controls, tabs over the system's tab control, etched group
// frames, titled group boxes and hyperlinks.
#include <windows.h>

#include "KvelUIPaneDivider.h"
#include "KvelUIPaneGroups.h"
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

class KvelUIPaneGroupImpWin : public KvelUIPaneGroupImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneGroupImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneGroupImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
};

// The underlined font is the imp's own, deleted with it.
class KvelUIPaneHyperlinkImpWin : public KvelUIPaneHyperlinkImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneHyperlinkImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneHyperlinkImp(pane), KvelUIPaneImpWin(pane) {}
    ~KvelUIPaneHyperlinkImpWin() override;
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void Refresh() override;
    void Attach() override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // RGB (0, 0, 192) unless the pane has a link colour.
    COLORREF GetLinkColorRef();

private:
    HFONT fUnderlined = nullptr;
};

// A container painting a hidden system group box into its buffer over the
// theme's background, so frame and title suit themed dialog faces.
class KvelUIPaneLabelledGroupImpWin : public KvelUIPaneLabelledGroupImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneLabelledGroupImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneLabelledGroupImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override { text = fTitle; }
    void SetFrame(const KvelUIRect& frame) override;
    // 3 all round; at the top half a line of text more without a title, a
    // whole line with one.
    void GetInsets(KvelUIRect& insets) override;
    void Draw(const KvelUIRect& update) override;
    void SetEnabled(bool on) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND GetGroupBox() const { return fGroupBox; }

private:
    HWND fGroupBox = nullptr;
    KvelSys::Core::uni16string fTitle;
};

// A tab title as the control shows it: "& " doubled so that a lone
// ampersand shows, while "&" before a letter still marks the access key.
KvelSys::Core::uni16string TabControlTitle(const KvelSys::Core::uni16string& title);

// The furniture imp for the factory operation, null for other operations.
KvelUIPaneImp* MakeWin32FurnitureImp(const char* operation, KvelUIPane* pane);

}  // namespace KvelUI
