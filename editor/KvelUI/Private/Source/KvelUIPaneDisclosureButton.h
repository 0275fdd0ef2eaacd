#pragma once
// The triangle that opens and closes a disclosable section or a tree row:
// it flips when pressed and tells its listeners.
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIPaneDisclosureButtonImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneDisclosureButtonImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // Repaints when the flag changes.
    virtual void SetDisclosed(bool on) = 0;
    virtual bool IsDisclosed() = 0;
};

class KvelUIPaneDisclosureButton : public KvelUIPane {
public:
    KvelUIPaneDisclosureButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    // The imp has flipped the flag on the press.
    void HitAction(const KvelUIHitRecord& hit) override;

    bool IsDisclosed();
    // Broadcasts nothing.
    void SetDisclosed(bool on);

private:
    KvelUIPaneDisclosureButtonImp* fDisclosureImp = nullptr;
};

}  // namespace KvelUI
