/*
 * Stands in for the native list header, so that tests can read back what a header pane sent to it.
 * The pane's calls edit a plain vector of items and a sort index, and HeaderRecordOf gets from a
 * pane to that record. It works only for panes made while the test factory was installed.
 */
#pragma once
// A list header imp that keeps its items and sort item the way the native
// header does, title widths at 7 pixels a character plus 11.
#include <stdexcept>
#include <vector>

#include "KvelUIPaneListHeader.h"
#include "KvelUIPaneTestSupport.h"

namespace kveluitest {

class RecordingListHeaderImp : public RecordingPaneImp, public KvelUI::KvelUIPaneListHeaderImp {
public:
    // KvelUIPaneImp is a virtual base of both parents, so the most derived class has to construct
    // it.
    explicit RecordingListHeaderImp(KvelUI::KvelUIPane* pane)
        : KvelUI::KvelUIPaneImp(pane), RecordingPaneImp(pane), KvelUIPaneListHeaderImp(pane) {
        fNatural = KvelUI::MakeRect(0, 0, 18, 0);
    }
    bool Create(KvelUI::KvelUIPane* parent, const KvelUI::KvelUIRect& frame) override {
        return RecordingPaneImp::Create(parent, frame);
    }
    void RemoveAllItems() override {
        fItems.clear();
        fSortItem = -1;
    }
    void InsertItem(int32_t index, const KvelUI::KvelUIListHeaderItem& item) override {
        if (index < 0 || index > int32_t(fItems.size())) throw std::out_of_range("InsertItem");
        fItems.insert(fItems.begin() + index, item);
        // The sort stays on its item: with sort item 1, an insertion at 0 or 1 makes it 2.
        if (fSortItem >= index) ++fSortItem;
    }
    void RemoveItem(int32_t index) override {
        if (index < 0 || index >= int32_t(fItems.size())) throw std::out_of_range("RemoveItem");
        fItems.erase(fItems.begin() + index);
        if (fSortItem >= index) --fSortItem;
    }
    void SetSortItem(int32_t index) override { fSortItem = index; }
    // A negative index turns into a huge size_t, so at() raises for it too.
    void SetItem(int32_t index, const KvelUI::KvelUIListHeaderItem& item) override { fItems.at(size_t(index)) = item; }
    int32_t GetSortItem() override { return fSortItem; }
    KvelUI::KvelUIListHeaderItem GetItem(int32_t index) override { return fItems.at(size_t(index)); }
    int32_t GetTitleWidth(int32_t index) override { return int32_t(fItems.at(size_t(index)).text.size()) * 7 + 11; }

    std::vector<KvelUI::KvelUIListHeaderItem> fItems;
    int32_t fSortItem = -1;
};

inline RecordingListHeaderImp& HeaderRecordOf(KvelUI::KvelUIPane& pane) {
    return *dynamic_cast<RecordingListHeaderImp*>(pane.GetImp());
}

}  // namespace kveluitest
