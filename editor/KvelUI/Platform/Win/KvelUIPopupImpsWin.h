#pragma once
// The drop-down choices on Win32: an owner-drawn drop-down-list combo box
// whose empty items are disabled separators drawn as lines. The arrow keys
// skip disabled items, clicks on them in the open list are swallowed, and
// only a commit (a choice with the list closed, or the list's own choice)
// reaches the pane.
#include <windows.h>

#include <vector>

#include "KvelUIPaneImpWin.h"
#include "KvelUIPanePopup.h"
#include "KvelUIPanePopupMenu.h"

namespace KvelUI {

// What the popup and the popup menu control share.
class KvelUIDropDownImpWin : public KvelUIPaneImpWin {
public:
    explicit KvelUIDropDownImpWin(KvelUIPane* pane) : KvelUIPaneImp(pane), KvelUIPaneImpWin(pane) {}
    ~KvelUIDropDownImpWin() override;

    void SetFrame(const KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND GetListWindow() const { return fList; }
    int32_t GetCommittedIndex() const { return fCommitted; }

protected:
    bool CreateDropDown(KvelUIPane* parent, const KvelUIRect& frame);
    void RemoveAllItems();
    void InsertDropDownItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts);
    void SetFlag(int32_t index, bool enabled) { fEnabled[static_cast<size_t>(index)] = enabled; }
    bool ItemEnabled(int32_t index) const;
    int32_t ItemCount() const { return static_cast<int32_t>(fTexts.size()); }
    void SelectItem(int32_t index);
    int32_t SelectedItem();
    // The widest item, with its picture, and the tallest picture.
    int32_t NaturalWidth(int32_t& imageHeight);
    virtual KvelUIDrawingImage* ImageOf(int32_t index) { return nullptr; }
    // The colours follow the ancestors' state too.
    virtual bool DrawsEnabled() = 0;
    // The text is centred between the item's top and bottom.
    virtual bool CentresText() = 0;

    std::vector<KvelSys::Core::uni16string> fTexts;

private:
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void SubclassList();
    // The arrow keys: true when the key was one of them.
    bool Navigate(WPARAM key);
    void Commit();
    // A list closed without a choice shows the committed item again,
    // never one the pointer passed over.
    void RestoreCommitted();
    void DrawItem(const DRAWITEMSTRUCT& item);

    HWND fList = nullptr;
    WNDPROC fListPrevious = nullptr;
    int32_t fCommitted = -1;
    std::vector<bool> fEnabled;
};

class KvelUIPanePopupImpWin : public KvelUIPanePopupImp, public KvelUIDropDownImpWin {
public:
    explicit KvelUIPanePopupImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPanePopupImp(pane), KvelUIDropDownImpWin(pane) {}

    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override { return CreateDropDown(parent, frame); }
    void SetVariant(int32_t variant) override {}
    void RemoveAll() override;
    void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) override;
    std::vector<KvelSys::Core::uni16string> GetItems() override { return fTexts; }
    void SetItemImage(int32_t index, KvelUIDrawingImage* image) override;
    // Outside the items: std::out_of_range.
    void SetItemEnabled(int32_t index, bool enabled) override;
    bool IsItemEnabled(int32_t index) override { return ItemEnabled(index); }
    void SetSelectedIndex(int32_t index) override { SelectItem(index); }
    int32_t GetSelectedIndex() override { return SelectedItem(); }
    void GetNaturalFrame(KvelUIRect& frame) override;

protected:
    KvelUIDrawingImage* ImageOf(int32_t index) override;
    bool DrawsEnabled() override { return GetPane()->IsEffectivelyEnabled(); }
    bool CentresText() override { return true; }

private:
    std::vector<KvelUIDrawingImage*> fImages;
    int32_t fCachedWidth = 0;
    int32_t fCachedHeight = 0;
};

class KvelUIPanePopupMenuImpWin : public KvelUIPanePopupMenuImp, public KvelUIDropDownImpWin {
public:
    explicit KvelUIPanePopupMenuImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPanePopupMenuImp(pane), KvelUIDropDownImpWin(pane) {}

    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override { return CreateDropDown(parent, frame); }
    void RemoveAll() override { RemoveAllItems(); }
    void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) override {
        InsertDropDownItems(index, texts);
    }
    std::vector<KvelSys::Core::uni16string> GetItems() override { return fTexts; }
    void SetItemEnabled(int32_t index, bool enabled) override;
    bool IsItemEnabled(int32_t index) override { return ItemEnabled(index); }
    void SetSelectedIndex(int32_t index) override { SelectItem(index); }
    int32_t GetSelectedIndex() override { return SelectedItem(); }
    void GetNaturalFrame(KvelUIRect& frame) override;

protected:
    bool DrawsEnabled() override { return GetPane()->IsEnabled(); }
    bool CentresText() override { return false; }
};

// The drop-down imps (popup, popup menu, combo box) by factory operation;
// null for the other kinds.
KvelUIPaneImp* MakeWin32ChoiceImp(const char* operation, KvelUIPane* pane);

}  // namespace KvelUI
