#pragma once
// Drop-down choices: a closed field showing the selected item that opens
// a list when clicked. The popup is filled by its owner with texts and
// values; the popup list view shows a list model through a formatter,
// filtered, sorted and grouped with separators; the popup view keeps a
// value model in step with its selection. An item with an empty text is
// a separator: the native side disables it, so it is never selected.
#include <cstdint>
#include <utility>
#include <vector>

#include "KvelUIDescription.h"
#include "KvelUIListModel.h"
#include "KvelUIModel.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIDrawingImage;

// The native drop-down list of the popups: the item texts, pictures,
// enabled flags and the selection live here.
class KvelUIPanePopupImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPanePopupImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // Without effect on platforms that have one look only.
    virtual void SetVariant(int32_t variant) = 0;
    virtual void RemoveAll() = 0;
    // Inserted before index; an empty text is disabled at once.
    virtual void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) = 0;
    virtual std::vector<KvelSys::Core::uni16string> GetItems() = 0;
    // Not owned; null for none.
    virtual void SetItemImage(int32_t index, KvelUIDrawingImage* image) = 0;
    virtual void SetItemEnabled(int32_t index, bool enabled) = 0;
    // False outside the items.
    virtual bool IsItemEnabled(int32_t index) = 0;
    // Tells the pane nothing.
    virtual void SetSelectedIndex(int32_t index) = 0;
    // -1 for none.
    virtual int32_t GetSelectedIndex() = 0;
};

class KvelUIPanePopup : public KvelUIPane {
public:
    KvelUIPanePopup(KvelUIPane* parent, uint32_t id);
    // Items from the pane's "menu" group: "titl", "tits" or "titu" records
    // give texts ("----" a separator), "id  " their values.
    KvelUIPanePopup(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPanePopup() override;

    uint32_t GetKind() override;
    // The user committed another item: "pvlu", then "pval".
    void ValueChanged() override;

    void SetVariant(int32_t variant);
    int32_t GetItemCount() const { return static_cast<int32_t>(fValues.size()); }
    // Outside the items: std::out_of_range.
    int32_t GetItemValue(int32_t index) const;
    // -1 when no item has it.
    int32_t FindItemWithValue(int32_t value) const;
    std::vector<KvelSys::Core::uni16string> GetItemTexts();
    KvelSys::Core::uni16string GetItemText(int32_t index);
    // The first items put into an empty popup select item 0.
    void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts);
    void InsertItem(int32_t index, const KvelSys::Core::uni16string& text, int32_t value);
    void AppendItem(const KvelSys::Core::uni16string& text, int32_t value);
    void AppendItems(const std::vector<KvelSys::Core::uni16string>& texts);
    void SetItems(const std::vector<KvelSys::Core::uni16string>& texts);
    void RemoveAllItems();
    // The popup keeps and deletes the picture only when it takes it.
    void SetItemImage(int32_t index, KvelUIDrawingImage* image, bool takeOwnership);
    // Disabling the selected item first selects the lowest enabled other.
    void SetItemEnabled(int32_t index, bool enabled);
    int32_t GetSelectedIndex();
    // Nothing for the selected item or one that is not enabled; else
    // "pval".
    void SetSelectedIndex(int32_t index);
    KvelUIPanePopupImp* GetPopupImp() const { return fPopupImp; }

private:
    void MakeControl();
    void ReadItems(KvelUIDescription description);
    void CheckIndex(int32_t index) const;

    std::vector<int32_t> fValues;
    std::vector<KvelUIDrawingImage*> fOwnedImages;
    KvelUIPanePopupImp* fPopupImp = nullptr;
};

// Turns a list selection into a value and back for the popup view.
class KvelUIListModelMapper {
public:
    virtual ~KvelUIListModelMapper() = default;
    // Writes the list's item at index into the value model.
    virtual void MapIndexToValue(KvelUIModel* valueModel, KvelUIListModel* listModel, int32_t index) = 0;
    // The list index of the value model's current value.
    virtual int32_t MapValueToIndex(KvelUIListModel* listModel, KvelUIModel* valueModel) = 0;
};

class KvelUIPanePopupListView : public KvelUIPane {
public:
    KvelUIPanePopupListView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPanePopupListView() override;

    uint32_t GetKind() override;
    // The user committed another entry: its model index, "lslc".
    void ValueChanged() override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // Listened to, not owned; always rebuilds from scratch.
    void SetModel(KvelUIListModel* model);
    KvelUIListModel* GetModel() const { return fModel; }
    // The following are owned; the same object again changes nothing.
    void SetFormatter(KvelUIModelFormatter* formatter);
    void SetFilter(KvelUIModelFilter* filter);
    void SetComparator(KvelUIModelComparator* comparator);
    void SetGrouper(KvelUIModelGrouper* grouper);
    KvelUIModelFormatter* GetFormatter() const { return fFormatter; }
    KvelUIModelFilter* GetFilter() const { return fFilter; }
    KvelUIModelComparator* GetComparator() const { return fComparator; }
    KvelUIModelGrouper* GetGrouper() const { return fGrouper; }
    int32_t GetSelectedModelIndex() const { return fSelected; }
    // An index no entry shows clears the selection without a broadcast.
    void SetSelectedModelIndex(int32_t index);
    const KvelSys::Core::uni16string& GetEmptyText() const { return fEmptyText; }
    // Model indices of the entries in shown order, -1 for a separator.
    std::vector<int32_t> GetEntryIndices() const;
    KvelUIPanePopupImp* GetPopupImp() const { return fPopupImp; }

private:
    struct Entry {
        KvelUIModel* item;
        int32_t index;
    };
    void Rebuild();
    void ModelListChanged(const ListModelUpdateEvent& change);
    void ClearAndRebuild();

    KvelUIListModel* fModel = nullptr;
    KvelUIModelFormatter* fFormatter = nullptr;
    KvelUIModelComparator* fComparator = nullptr;
    KvelUIModelFilter* fFilter = nullptr;
    KvelUIModelGrouper* fGrouper = nullptr;
    KvelSys::Core::uni16string fEmptyText;
    int32_t fSelected = -1;
    std::vector<Entry> fEntries;
    int32_t fChangeDepth = 0;
    KvelUIPanePopupImp* fPopupImp = nullptr;
};

class KvelUIPanePopupView : public KvelUIPanePopupListView {
public:
    KvelUIPanePopupView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPanePopupView() override;

    uint32_t GetKind() override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // Listened to, not owned.
    void SetValueModel(KvelUIModel* model);
    KvelUIModel* GetValueModel() const { return fValueModel; }
    // Owned.
    void SetMapper(KvelUIListModelMapper* mapper);

private:
    void SelectFromValue();

    KvelUIModel* fValueModel = nullptr;
    KvelUIListModelMapper* fMapper = nullptr;
};

}  // namespace KvelUI
