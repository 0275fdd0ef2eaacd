#pragma once
// An editable list whose rows carry their own add and remove buttons: a
// scroll view whose content frame binds the rows that fit to a pool of
// item panes, each a renderer's content pane beside the two buttons; an
// empty list shows one placeholder row offering only the add button.
#include <cstdint>
#include <memory>
#include <vector>

#include "KvelUIListModel.h"
#include "KvelUIModel.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneScrollView.h"
#include "KvelUIStringRenderers.h"

namespace KvelUI {

class KvelUIPaneImagePushButton;
class KvelUIPaneLayout;

constexpr uint32_t kDynamicListAddItem = KvelSys::Core::FourCharCode("AddI");
constexpr uint32_t kDynamicListRemoveItem = KvelSys::Core::FourCharCode("RemI");

// The client's list seen as an editable list: a client that is not one
// can neither insert nor remove.
class DynamicListModelAdaptor : public KvelUIListModel, public KvelUIMutableListModel {
public:
    explicit DynamicListModelAdaptor(KvelUIListModel* client);

    KvelUIListModel* GetClient() const { return fClient; }
    uint32_t GetSize() override { return fClient->GetSize(); }
    KvelUIModel* GetItem(uint32_t index) override { return fClient->GetItem(index); }
    bool CanInsert(uint32_t index) override { return fMutable && fMutable->CanInsert(index); }
    bool CanRemove(uint32_t index) override { return fMutable && fMutable->CanRemove(index); }
    void ReplaceItem(uint32_t index, KvelUIModel* model) override;
    // A client that cannot change raises std::logic_error.
    void InsertItem(uint32_t index, KvelUIModel* model) override;
    KvelUIModel* RemoveItem(uint32_t index) override;

private:
    KvelUIListModel* fClient;
    KvelUIMutableListModel* fMutable;
};

// One row: the content pane on the left, the remove and add buttons on the
// right. Their hits go out as "RemI" and "AddI" from the item.
class KvelUIPaneDynamicListViewItem : public KvelUIPaneContaining {
public:
    explicit KvelUIPaneDynamicListViewItem(KvelUIPane* parent);

    uint32_t GetKind() override;
    // Deletes the previous content.
    void SetContent(KvelUIPane* pane);
    KvelUIPane* GetContent() const { return fContent; }
    KvelUIPaneImagePushButton* GetAddButton() const { return fAddButton; }
    KvelUIPaneImagePushButton* GetRemoveButton() const { return fRemoveButton; }

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    KvelUIPane* fContent = nullptr;
    KvelUIPaneImagePushButton* fAddButton = nullptr;
    KvelUIPaneImagePushButton* fRemoveButton = nullptr;
    KvelUIPaneLayout* fContentLayout = nullptr;
};

class KvelUIPaneDynamicListViewFrame : public KvelUIPaneContaining {
public:
    explicit KvelUIPaneDynamicListViewFrame(KvelUIPane* parent);
    ~KvelUIPaneDynamicListViewFrame() override;

    uint32_t GetKind() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void LayoutChildren() override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // The model is listened to, not owned; the others are owned.
    void SetModel(KvelUIListModel* model);
    void SetRenderer(KvelUIModelRenderer* renderer);
    void SetModelFactory(KvelUIModelFactory* factory);
    void SetEmptyPaneFactory(KvelUIPaneFactory* factory);
    void SetVerticalScrollBar(KvelUIPaneScrollBar* bar);
    void ScrollToItem(int32_t modelIndex);
    void DestroyItemPanes();
    void Refresh();

    int32_t GetRowHeight() const { return fRowHeight; }
    int32_t GetRowWidth() const { return fRowWidth; }
    int32_t GetFirstRow() const { return fFirstRow; }
    int32_t GetPoolSize() const { return int32_t(fPool.size()); }
    KvelUIPaneDynamicListViewItem* GetItemPane(int32_t slot) const { return fPool.at(size_t(slot)); }
    // Null until an empty list needed it.
    KvelUIPaneDynamicListViewItem* GetPlaceholder() const { return fPlaceholder; }

private:
    struct Row {
        KvelUIModel* item;
        int32_t modelIndex;
    };
    void UpdatePlaceholder();
    void TakeFocusFromInside();
    bool CanAddAfter(uint32_t index, KvelUIModel* item);
    KvelUIPaneDynamicListViewItem* MakeItem(KvelUIPane* content);
    // The pool slot of a pane that sent a message, -1 for none.
    int32_t SlotOf(KvelSys::Broadcaster* sender) const;

    std::unique_ptr<KvelUIModelRenderer> fRenderer;
    std::unique_ptr<KvelUIModelFactory> fModelFactory;
    std::unique_ptr<KvelUIPaneFactory> fEmptyPaneFactory;
    std::unique_ptr<DynamicListModelAdaptor> fAdaptor;
    KvelUIPaneScrollBar* fVerticalBar = nullptr;
    int32_t fFirstRow = 0;
    KvelUIPaneDynamicListViewItem* fPlaceholder = nullptr;
    int32_t fPlaceholderWidth = 0;
    int32_t fPlaceholderHeight = 0;
    std::vector<KvelUIPaneDynamicListViewItem*> fPool;
    std::vector<Row> fRows;
    int32_t fRowHeight = 0;
    int32_t fRowWidth = 0;
};

class KvelUIPaneDynamicListView : public KvelUIPaneScrollView {
public:
    // Records: "rndr" the renderer, "modl" the model, "mfct" the model
    // factory, "pfct" the empty pane factory (addresses).
    KvelUIPaneDynamicListView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    void SetModel(KvelUIListModel* model) { fFrame->SetModel(model); }
    void SetRenderer(KvelUIModelRenderer* renderer) { fFrame->SetRenderer(renderer); }
    void SetModelFactory(KvelUIModelFactory* factory) { fFrame->SetModelFactory(factory); }
    void SetEmptyPaneFactory(KvelUIPaneFactory* factory) { fFrame->SetEmptyPaneFactory(factory); }
    int32_t GetRowHeight() const { return fFrame->GetRowHeight(); }
    KvelUIPaneDynamicListViewFrame* GetListFrame() const { return fFrame; }

private:
    KvelUIPaneDynamicListViewFrame* fFrame = nullptr;
};

}  // namespace KvelUI
