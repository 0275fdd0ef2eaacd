#pragma once
// The search field as a white sunken frame holding a native one-line edit
// on its left and the search (or cancel) icon and the optional menu icon
// on its right. Until it is edited the field shows its placeholder in an
// italic font and reports an empty text.

// Win32 first: its headers must precede the standard ones.
#include "KvelUIPaneImpWin.h"

#include <memory>

#include "KvelUIPaneSegmentedButton.h"

namespace KvelUI {

class KvelUIPopupMenu;

class KvelUIPaneSearchFieldImpWin : public KvelUIPaneSearchFieldImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneSearchFieldImpWin(KvelUIPane* pane);
    ~KvelUIPaneSearchFieldImpWin() override;

    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetPlaceholder(const KvelSys::Core::uni16string& text) override;
    void SetDescription(const KvelSys::Core::uni16string& text) override { fDescription = text; }
    void SetHasMenu(bool on) override;
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override;
    void Draw(const KvelUIRect& update) override;
    void SetFocus() override;
    bool HasFocus() override;
    // 7 pixels per character of the longer of placeholder and description,
    // plus 26; the edit's field height.
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND GetEdit() const { return fEdit; }
    bool ShowsCancel() const { return fHasText; }
    bool IsEditing() const { return fEditMode; }

private:
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void EnterEditMode();
    void ShowPlaceholder();
    void SetHasText(bool on);
    void PlaceEdit();
    void IconRects(RECT& search, RECT& menu);

    bool fHasText = false;
    bool fEditMode = false;
    KvelUIDrawingImage* fCancelImage = nullptr;
    KvelUIDrawingImage* fSearchImage = nullptr;
    KvelUIDrawingImage* fMenuImage = nullptr;
    HWND fEdit = nullptr;
    WNDPROC fEditPrevious = nullptr;
    HFONT fItalic = nullptr;
    KvelSys::Core::uni16string fDescription;
    KvelSys::Core::uni16string fPlaceholder;
    std::unique_ptr<KvelUIPopupMenu> fMenu;
};

}  // namespace KvelUI
