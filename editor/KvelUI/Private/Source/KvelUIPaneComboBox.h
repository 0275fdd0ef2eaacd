#pragma once
// An editable one-line value field with a drop-down list of suggestions.
// Its value logic is the edit entry's: a model shown through a string
// convertor, each edit checked by an optional validator ("vale"), the
// value written back on commit ("vala"), Escape shows the model again
// ("valc"). The suggestions are the owner's strings or those of a string
// list model.
#include <cstdint>
#include <vector>

#include "KvelUIConvertors.h"
#include "KvelUIDescription.h"
#include "KvelUIModel.h"
#include "KvelUIModelText.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "KvelUIStringModels.h"

namespace KvelUI {

class KvelUIPaneComboBoxImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneComboBoxImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // Keeps the shown text and the caret.
    virtual void SetItems(const std::vector<KvelSys::Core::uni16string>& items) = 0;
};

class KvelUIPaneComboBox : public KvelUIPane {
public:
    KvelUIPaneComboBox(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneComboBox() override;

    uint32_t GetKind() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void ValueChanged() override;
    void ValueAccepted() override;
    void FocusLost() override;
    void HandleEvent(KvelUIEvent& event) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // 7 pixels a character and room for the drop-down button.
    void SetSampleText(const KvelSys::Core::uni16string& text);
    // Listened to, not owned.
    void SetModel(KvelUIModel* model);
    KvelUIModel* GetModel() const { return fText.GetModel(); }
    // Owned; the same object again changes nothing.
    void SetStringConvertor(KvelUIStringConvertor* convertor);
    void SetValidator(KvelUIValidator* validator);
    // Listened to, not owned; its strings are shown in place of the
    // owner's items.
    void SetListModel(KvelUIStringListModel* model);
    KvelUIStringListModel* GetListModel() const { return fListModel; }
    void RefreshText();
    void SetItems(const std::vector<KvelSys::Core::uni16string>& items);
    void AddItem(const KvelSys::Core::uni16string& text);
    const std::vector<KvelSys::Core::uni16string>& GetItems() const { return fItems; }
    // Nothing while a batch of list changes is open.
    void RefreshItems();
    KvelUIPaneComboBoxImp* GetComboBoxImp() const { return fComboImp; }

private:
    int32_t fPreferredWidth = 0;
    int32_t fPreferredHeight = 0;
    KvelUIModelText fText{*this};
    KvelUIStringListModel* fListModel = nullptr;
    int32_t fBatchDepth = 0;
    std::vector<KvelSys::Core::uni16string> fItems;
    KvelUIPaneComboBoxImp* fComboImp = nullptr;
};

}  // namespace KvelUI
