#pragma once
// Pages behind a row of tabs: each page is a containing pane made by the
// tab pane as its child, and only the selected page is shown. The platform
// imp draws the tabs and says where a page lies inside the pane.
#include <cstdint>
#include <vector>

#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIPaneContaining;

class KvelUIPaneTabsImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneTabsImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // The page's rectangle inside the pane.
    virtual KvelUIRect InsertTab(int32_t index, const KvelSys::Core::uni16string& title) = 0;
    virtual void RemoveTab(int32_t index) = 0;
    virtual void SetSelectedIndex(int32_t index) = 0;
    virtual int32_t GetSelectedIndex() = 0;
};

class KvelUIPaneTabs : public KvelUIPane {
public:
    KvelUIPaneTabs(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;
    void LayoutChildren() override;

    int32_t GetPageCount() const { return static_cast<int32_t>(fPages.size()); }
    // Null outside 0 to count - 1.
    KvelUIPaneContaining* GetPage(int32_t index) const;
    // Null for an index below 0 or above the count.
    KvelUIPaneContaining* AddPage(int32_t index, const KvelSys::Core::uni16string& title);
    KvelUIPaneContaining* AppendPage(const KvelSys::Core::uni16string& title);
    // The caller owns the page taken out; null for a bad index.
    KvelUIPaneContaining* RemovePage(int32_t index);
    void DeletePage(int32_t index);
    // Through the imp, then shown.
    void SetSelectedIndex(int32_t index);
    void SelectPage(int32_t index);
    int32_t GetSelectedIndex() const { return fSelected; }
    // The imp's call after the user picked a tab.
    void SelectionChanged();

private:
    // The pages the pane's "cont" block lists, each filled from its "tnfo"
    // block.
    void BuildPages(KvelUIDescription description);
    void GetPageArea(int32_t& width, int32_t& height);
    void GetInsetSizes(int32_t& horizontal, int32_t& vertical);
    int32_t PagesHeightForWidth(int32_t width);

    int32_t fSelected = 0;
    std::vector<KvelUIPaneContaining*> fPages;
    KvelUIPaneTabsImp* fTabsImp = nullptr;
};

}  // namespace KvelUI
