#pragma once
// A push button; optionally its window's default or cancel button. A
// press commits the field being edited before the button's 'phit' goes
// out.
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIPaneButtonImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneButtonImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // The frame in the parent's native coordinates.
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    virtual void SetDefault(bool on) = 0;
    virtual void SetCancel(bool on) = 0;
};

class KvelUIPaneButton : public KvelUIPane {
public:
    KvelUIPaneButton(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text);
    // The title from "titl", "tits" or "titu", set only when one is there.
    KvelUIPaneButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    void HitAction(const KvelUIHitRecord& hit) override;

    void SetDefault(bool on);
    void SetCancel(bool on);

private:
    void MakeControl();

    KvelUIPaneButtonImp* fButtonImp = nullptr;
};

}  // namespace KvelUI
