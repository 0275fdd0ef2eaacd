#pragma once
// A three-state check box that may mirror a model through a tri-state
// convertor. Shown states: 0 off, 1 on, 2 mixed; model values: 0 off,
// 1 on, -1 mixed.
#include "KvelUIConvertors.h"
#include "KvelUIModel.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

// The shared shape of the check box's and the radio button's platform side.
class KvelUIPaneCheckBoxImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneCheckBoxImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    virtual void SetState(int32_t state) = 0;
    virtual int32_t GetState() = 0;
};

// Shown state <-> model value.
int32_t CheckStateFromModelValue(int32_t value);
int32_t ModelValueFromCheckState(int32_t state);

class KvelUIPaneCheckBox : public KvelUIPane {
public:
    KvelUIPaneCheckBox(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text);
    KvelUIPaneCheckBox(KvelUIPane* parent, uint32_t id);
    KvelUIPaneCheckBox(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneCheckBox() override;

    uint32_t GetKind() override;
    // The imp has already shown the new state.
    void HitAction(const KvelUIHitRecord& hit) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // Any value the imp does not know reads as off.
    int32_t GetState();
    bool IsChecked() { return GetState() == 1; }
    // A change is shown, written to the model and broadcast as 'pval'.
    void SetState(int32_t state);
    void Check() { SetState(1); }
    void Uncheck() { SetState(0); }
    void SetChecked(bool on) { SetState(on ? 1 : 0); }

    // Listened to, not owned.
    void SetModel(KvelUIModel* model);
    KvelUIModel* GetModel() const { return fModel; }
    // Owned; null stops the model reads and writes.
    void SetConvertor(KvelUITristateConvertor* convertor);
    KvelUITristateConvertor* GetConvertor() const { return fConvertor; }
    void UpdateFromModel();
    void UpdateModel();

private:
    void MakeControl();

    KvelUIModel* fModel = nullptr;
    KvelUITristateConvertor* fConvertor = nullptr;
    // While the box writes its model, the model's echo is not read back.
    bool fWritingModel = false;
    KvelUIPaneCheckBoxImp* fCheckImp = nullptr;
};

}  // namespace KvelUI
