/*
 * Forwards the list calls to the client model. The editing and column interfaces are looked up
 * once, at construction, and a missing one changes the answer: size 0 without a client, a refusal
 * or an exception without editing, and a single column showing the item itself without a
 * composite.
 */
#include "KvelUIListModelAdaptor.h"

#include <stdexcept>

namespace KvelUI {

// dynamic_cast of a null client gives null, so all three pointers are null then.
ListModelAdaptor::ListModelAdaptor(KvelUIListModel* client)
    : fClient(client),
      fMutable(dynamic_cast<KvelUIMutableListModel*>(client)),
      fComposite(dynamic_cast<KvelUICompositeModel*>(client)) {}

uint32_t ListModelAdaptor::GetSize() { return fClient ? fClient->GetSize() : 0; }

KvelUIModel* ListModelAdaptor::GetItem(uint32_t index) {
    if (!fClient) throw std::out_of_range("ListModelAdaptor: no items");
    return fClient->GetItem(index);
}

bool ListModelAdaptor::CanInsert(uint32_t index) { return fMutable && fMutable->CanInsert(index); }

bool ListModelAdaptor::CanRemove(uint32_t index) { return fMutable && fMutable->CanRemove(index); }

// The three edits go through here, so a list without editing raises before the item is handed on.
KvelUIMutableListModel& ListModelAdaptor::Mutable() {
    if (!fMutable) throw std::logic_error("ListModelAdaptor: the list cannot be edited");
    return *fMutable;
}

void ListModelAdaptor::ReplaceItem(uint32_t index, KvelUIModel* model) { Mutable().ReplaceItem(index, model); }

void ListModelAdaptor::InsertItem(uint32_t index, KvelUIModel* model) { Mutable().InsertItem(index, model); }

KvelUIModel* ListModelAdaptor::RemoveItem(uint32_t index) { return Mutable().RemoveItem(index); }

int32_t ListModelAdaptor::GetColumnCount() { return fComposite ? fComposite->GetColumnCount() : 1; }

KvelUIModel* ListModelAdaptor::GetChild(KvelUIModel* rowModel, int32_t column) {
    return fComposite ? fComposite->GetChild(rowModel, column) : rowModel;
}

}  // namespace KvelUI
