#pragma once
// List models: a model of child models with fine-grained update events
// ('limc'), the interface of editable lists, the default list of owned
// items, and the drag-and-drop handler base of list views.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Broadcaster.h"
#include "KvelUIEvent.h"
#include "KvelUIModel.h"
#include "Listener.h"

namespace KvelUI {

class KvelUIListSelection;
class KvelUIMimeDataMap;

constexpr uint32_t kListModelChanged = KvelSys::Core::FourCharCode("limc");

// The event behind a 'limc': it lives only for the broadcast.
class ListModelUpdateEvent : public KvelUIEvent {
public:
    enum Kind : uint32_t { kInserted = 0, kRemoved = 1, kChanged = 2 };
    ListModelUpdateEvent(uint32_t kind, uint32_t first, uint32_t last)
        : KvelUIEvent(KvelSys::Core::FourCharCode("lmue")), fKind(kind), fFirst(first), fLast(last) {}
    ~ListModelUpdateEvent() override;

    uint32_t GetKind() const { return fKind; }
    uint32_t GetFirst() const { return fFirst; }
    // Inclusive.
    uint32_t GetLast() const { return fLast; }

private:
    uint32_t fKind;
    uint32_t fFirst;
    uint32_t fLast;
};

using ListModelUpdateParameter = KvelSys::BroadcastSingleParameter<const ListModelUpdateEvent*>;

class KvelUIListModel : public KvelUIModel {
public:
    virtual uint32_t GetSize() = 0;
    // The list keeps the item.
    virtual KvelUIModel* GetItem(uint32_t index) = 0;

    // The list has changed already: the new items are at first..last, or
    // the removed ones are gone. False when a listener stopped the 'limc'.
    bool ItemsInserted(uint32_t first, uint32_t last);
    bool ItemsRemoved(uint32_t first, uint32_t last);
    bool ItemsChanged(uint32_t first, uint32_t last);

private:
    bool SendUpdate(uint32_t kind, uint32_t first, uint32_t last);
};

// The second interface of editable list models.
class KvelUIMutableListModel {
public:
    virtual ~KvelUIMutableListModel() = default;
    // 'bega' and 'enda' on the list model; false when this is none.
    virtual bool BeginUpdate();
    virtual bool EndUpdate();
    virtual bool CanInsert(uint32_t index) = 0;
    virtual bool CanRemove(uint32_t index) = 0;
    virtual void ReplaceItem(uint32_t index, KvelUIModel* model) = 0;
    virtual void InsertItem(uint32_t index, KvelUIModel* model) = 0;
    // The caller owns the item returned.
    virtual KvelUIModel* RemoveItem(uint32_t index) = 0;

    // At the end of the list; an object that is no list model raises
    // std::logic_error, as it has no size to append at.
    void AppendItem(KvelUIModel* model);
};

// A list of owned items that listens to each of them and reports an
// item's own 'modc' as a change of its position.
class KvelUIDefaultListModel : public KvelUIListModel, public KvelUIMutableListModel, public KvelSys::Listener {
public:
    KvelUIDefaultListModel();
    // Deletes the items without update events; 'modd' comes last.
    ~KvelUIDefaultListModel() override;

    uint32_t GetSize() override;
    // Out of range raises std::out_of_range.
    KvelUIModel* GetItem(uint32_t index) override;
    // One 'modc' with the list already empty; the old items are deleted
    // after it.
    virtual void RemoveAllItems();

    bool CanInsert(uint32_t index) override;
    bool CanRemove(uint32_t index) override;
    // A model held at another position, or the same model again, is not
    // deleted: an item dies only when the list holds it nowhere.
    void ReplaceItem(uint32_t index, KvelUIModel* model) override;
    // Index 0..size (size appends); beyond it raises std::out_of_range.
    void InsertItem(uint32_t index, KvelUIModel* model) override;
    KvelUIModel* RemoveItem(uint32_t index) override;

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    void Hold(KvelUIModel* model);
    // True when the list no longer holds the model anywhere.
    bool Release(KvelUIModel* model);
    // The first position of each item, rebuilt on the first lookup after a
    // change of the order, so that a run of item changes costs linear time.
    bool FindFirstPosition(KvelUIModel* model, uint32_t& position);

    std::vector<KvelUIModel*> fItems;
    // How many positions hold each item.
    std::unordered_map<KvelUIModel*, uint32_t> fHoldCounts;
    std::unordered_map<KvelUIModel*, uint32_t> fFirstPositions;
    bool fPositionsValid = true;
};

// Drag and drop of a list view; action masks 1 move, 2 copy, 4 link.
class KvelUIListModelTransferHandler {
public:
    virtual ~KvelUIListModelTransferHandler() = default;
    virtual bool CanExport(KvelUIListModel* model, KvelUIListSelection* selection);
    // Null: nothing to export. The caller owns the set.
    virtual KvelUIMimeDataMap* CreateExportData(KvelUIListModel* model, KvelUIListSelection* selection);
    virtual uint32_t GetSourceActions();
    virtual bool CanImport(KvelUIListModel* model, KvelUIMimeDataMap* data, uint32_t location);
    virtual void Import(KvelUIListModel* model, KvelUIMimeDataMap* data, uint32_t location, uint32_t action);
    virtual uint32_t GetImportActions(KvelUIListModel* model, KvelUIMimeDataMap* data, uint32_t location);
};

}  // namespace KvelUI
