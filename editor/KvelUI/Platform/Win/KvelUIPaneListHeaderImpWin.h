#pragma once
// The native headers: a SysHeader32 control with one item per visible
// column that draws the sort arrow and reports the user's clicks and
// resizes to the list header; and a one-item header showing one title.
#include <vector>

#include "KvelUIPaneColumnHeader.h"
#include "KvelUIPaneImpWin.h"
#include <commctrl.h>
#include "KvelUIPaneListHeader.h"

namespace KvelUI {

class KvelUIPaneListHeaderImpWin : public KvelUIPaneListHeaderImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneListHeaderImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneListHeaderImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void RemoveAllItems() override;
    void InsertItem(int32_t index, const KvelUIListHeaderItem& item) override;
    void RemoveItem(int32_t index) override;
    void SetSortItem(int32_t index) override;
    void SetItem(int32_t index, const KvelUIListHeaderItem& item) override;
    int32_t GetSortItem() override { return fSortItem; }
    KvelUIListHeaderItem GetItem(int32_t index) override;
    int32_t GetTitleWidth(int32_t index) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool InFitMode();
    // Sends a message of ours to the control: the changes it reports back
    // meanwhile are our own, not the user's.
    LRESULT SendOwn(UINT message, WPARAM wParam, const HDITEMW* item);
    bool fSending = false;
    std::vector<KvelUIListHeaderItem> fItems;
    int32_t fSortItem = -1;
};

class KvelUIPaneColumnHeaderImpWin : public KvelUIPaneColumnHeaderImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneColumnHeaderImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneColumnHeaderImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
};

}  // namespace KvelUI
