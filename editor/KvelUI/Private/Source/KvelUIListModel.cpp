/*
 * Carries out the list models: an edit changes the item vector first and then broadcasts a 'limc'
 * with the inclusive range of positions, except for emptying the list, which sends one change of
 * the whole model. The default list counts how many positions hold an item, listens to it once
 * however often it occurs, and turns the item's 'modc' into an item change. It deletes items only
 * when no position holds them, and after the broadcast where there is one.
 */
#include "KvelUIListModel.h"

#include <stdexcept>

namespace KvelUI {

ListModelUpdateEvent::~ListModelUpdateEvent() = default;

// Event and parameter are locals and the parameter holds only the event's address, so a listener
// that needs the range later must copy the numbers during the call.
bool KvelUIListModel::SendUpdate(uint32_t kind, uint32_t first, uint32_t last) {
    const ListModelUpdateEvent event(kind, first, last);
    ListModelUpdateParameter parameter(&event);
    return BroadcastMessage(kListModelChanged, &parameter);
}

bool KvelUIListModel::ItemsInserted(uint32_t first, uint32_t last) {
    return SendUpdate(ListModelUpdateEvent::kInserted, first, last);
}

bool KvelUIListModel::ItemsRemoved(uint32_t first, uint32_t last) {
    return SendUpdate(ListModelUpdateEvent::kRemoved, first, last);
}

bool KvelUIListModel::ItemsChanged(uint32_t first, uint32_t last) {
    return SendUpdate(ListModelUpdateEvent::kChanged, first, last);
}

// The interface does not derive from KvelUIListModel, so the cast looks across to the list part of
// the same object.
bool KvelUIMutableListModel::BeginUpdate() {
    auto* list = dynamic_cast<KvelUIListModel*>(this);
    return list ? list->BroadcastBeginUpdate() : false;
}

bool KvelUIMutableListModel::EndUpdate() {
    auto* list = dynamic_cast<KvelUIListModel*>(this);
    return list ? list->BroadcastEndUpdate() : false;
}

void KvelUIMutableListModel::AppendItem(KvelUIModel* model) {
    auto* list = dynamic_cast<KvelUIListModel*>(this);
    if (!list) throw std::logic_error("AppendItem: not a list model");
    InsertItem(list->GetSize(), model);
}

KvelUIDefaultListModel::KvelUIDefaultListModel() = default;

KvelUIDefaultListModel::~KvelUIDefaultListModel() {
    // Items die silently: their own 'modd' must not come back as a change.
    StopListening();
    // The list is emptied before the first delete, so code run by an item's destructor finds no
    // half-deleted items in it. The map deletes a repeated item once: [A, B, A] deletes A and B.
    std::vector<KvelUIModel*> items;
    items.swap(fItems);
    fFirstPositions.clear();
    fHoldCounts.clear();
    std::unordered_map<KvelUIModel*, bool> deleted;
    for (KvelUIModel* item : items) {
        if (item && deleted.emplace(item, true).second) delete item;
    }
}

uint32_t KvelUIDefaultListModel::GetSize() { return static_cast<uint32_t>(fItems.size()); }

KvelUIModel* KvelUIDefaultListModel::GetItem(uint32_t index) { return fItems.at(index); }

bool KvelUIDefaultListModel::CanInsert(uint32_t) { return true; }

bool KvelUIDefaultListModel::CanRemove(uint32_t) { return true; }

// Only the step from 0 to 1 registers the listener; Release takes it off at the step back to 0.
// Null items may be in the list but are not counted.
void KvelUIDefaultListModel::Hold(KvelUIModel* model) {
    if (!model) return;
    if (++fHoldCounts[model] == 1) model->AddListener(this);
}

// For an item at two positions the first call lowers the count from 2 to 1 and returns false; the
// second drops the entry and the listener and returns true. Null and unheld models count as gone.
bool KvelUIDefaultListModel::Release(KvelUIModel* model) {
    if (!model) return true;
    auto it = fHoldCounts.find(model);
    if (it == fHoldCounts.end()) return true;
    if (--it->second > 0) return false;
    fHoldCounts.erase(it);
    model->RemoveListener(this);
    return true;
}

void KvelUIDefaultListModel::InsertItem(uint32_t index, KvelUIModel* model) {
    if (index > fItems.size()) throw std::out_of_range("KvelUIDefaultListModel::InsertItem: index beyond the size");
    fItems.insert(fItems.begin() + index, model);
    fPositionsValid = false;
    // Held before the broadcast: a listener that takes the item out again
    // at once must find it registered.
    Hold(model);
    ItemsInserted(index, index);
}

KvelUIModel* KvelUIDefaultListModel::RemoveItem(uint32_t index) {
    // An index out of range raises here, before anything has changed.
    KvelUIModel* item = fItems.at(index);
    Release(item);
    fItems.erase(fItems.begin() + index);
    fPositionsValid = false;
    ItemsRemoved(index, index);
    return item;
}

void KvelUIDefaultListModel::ReplaceItem(uint32_t index, KvelUIModel* model) {
    KvelUIModel* old = fItems.at(index);
    if (old == model) {
        ItemsChanged(index, index);
        return;
    }
    fItems[index] = model;
    fPositionsValid = false;
    Hold(model);
    const bool oldGone = Release(old);
    ItemsChanged(index, index);
    // Deleted after the broadcast, so listeners can still let go of the old item while it lives.
    if (oldGone) delete old;
}

void KvelUIDefaultListModel::RemoveAllItems() {
    std::vector<KvelUIModel*> items;
    items.swap(fItems);
    fFirstPositions.clear();
    // The empty lookup table fits the empty list, so it counts as valid.
    fPositionsValid = true;
    for (KvelUIModel* item : items) Release(item);
    Changed();
    std::unordered_map<KvelUIModel*, bool> deleted;
    for (KvelUIModel* item : items) {
        // A listener may have put an old item back during the broadcast.
        if (!item || fHoldCounts.count(item)) continue;
        if (deleted.emplace(item, true).second) delete item;
    }
}

bool KvelUIDefaultListModel::FindFirstPosition(KvelUIModel* model, uint32_t& position) {
    if (!fPositionsValid) {
        fFirstPositions.clear();
        // emplace keeps the first entry of a repeated item: [A, B, A] gives A 0 and B 1.
        for (uint32_t i = 0; i < fItems.size(); ++i) fFirstPositions.emplace(fItems[i], i);
        fPositionsValid = true;
    }
    auto it = fFirstPositions.find(model);
    if (it == fFirstPositions.end()) return false;
    position = it->second;
    return true;
}

// Codes other than the model change are ignored, and the result is true either way. An item at
// positions 0 and 2 is reported at 0.
bool KvelUIDefaultListModel::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                             KvelSys::BroadcastParameter*) {
    if (messageCode != kModelChanged) return true;
    uint32_t position = 0;
    if (FindFirstPosition(dynamic_cast<KvelUIModel*>(sender), position)) ItemsChanged(position, position);
    return true;
}

bool KvelUIListModelTransferHandler::CanExport(KvelUIListModel*, KvelUIListSelection*) { return false; }

KvelUIMimeDataMap* KvelUIListModelTransferHandler::CreateExportData(KvelUIListModel*, KvelUIListSelection*) {
    return nullptr;
}

// 2 is the copy bit of the action masks, here and in GetImportActions.
uint32_t KvelUIListModelTransferHandler::GetSourceActions() { return 2; }

bool KvelUIListModelTransferHandler::CanImport(KvelUIListModel*, KvelUIMimeDataMap*, uint32_t) { return false; }

void KvelUIListModelTransferHandler::Import(KvelUIListModel*, KvelUIMimeDataMap*, uint32_t, uint32_t) {}

uint32_t KvelUIListModelTransferHandler::GetImportActions(KvelUIListModel*, KvelUIMimeDataMap*, uint32_t) { return 2; }

}  // namespace KvelUI
