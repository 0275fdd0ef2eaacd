#pragma once
// One face for whatever list model a client gives a list view: a list that
// may also be editable and may split its items into columns. Without an
// editable client nothing can be inserted or removed; without a composite
// client there is one column and each column shows the item itself.
#include <cstdint>

#include "KvelUIListModel.h"
#include "KvelUIModel.h"

namespace KvelUI {

class ListModelAdaptor : public KvelUIListModel, public KvelUIMutableListModel, public KvelUICompositeModel {
public:
    // Not owned; the client must outlive the adaptor.
    explicit ListModelAdaptor(KvelUIListModel* client);

    KvelUIListModel* GetClient() const { return fClient; }
    KvelUIMutableListModel* GetMutableClient() const { return fMutable; }
    KvelUICompositeModel* GetCompositeClient() const { return fComposite; }

    uint32_t GetSize() override;
    KvelUIModel* GetItem(uint32_t index) override;

    bool CanInsert(uint32_t index) override;
    bool CanRemove(uint32_t index) override;
    // A client that cannot be edited raises std::logic_error: the item
    // would otherwise be dropped without a word (and the caller's
    // ownership of it left unclear).
    void ReplaceItem(uint32_t index, KvelUIModel* model) override;
    void InsertItem(uint32_t index, KvelUIModel* model) override;
    KvelUIModel* RemoveItem(uint32_t index) override;

    int32_t GetColumnCount() override;
    KvelUIModel* GetChild(KvelUIModel* rowModel, int32_t column) override;

private:
    KvelUIMutableListModel& Mutable();

    KvelUIListModel* fClient;
    KvelUIMutableListModel* fMutable;
    KvelUICompositeModel* fComposite;
};

}  // namespace KvelUI
