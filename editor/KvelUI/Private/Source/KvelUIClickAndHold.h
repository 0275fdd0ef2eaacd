#pragma once
// Notices a pointer press held on a pane for half a second (while the
// application is idle) and lets the platform perform its gesture.
#include <cstdint>
#include <memory>

#include "KvelUIGeometry.h"
#include "KvelUIOneShotTimer.h"

namespace KvelUI {

class KvelUIPane;
class ClickAndHoldHelper;

// The platform's gesture; the base does nothing.
class ClickAndHoldHelperImpBase {
public:
    explicit ClickAndHoldHelperImpBase(ClickAndHoldHelper* owner) : fOwner(owner) {}
    virtual ~ClickAndHoldHelperImpBase() = default;
    virtual void ClickAndHold() {}

    using Maker = ClickAndHoldHelperImpBase* (*)(ClickAndHoldHelper* owner);
    // The platform's maker, for the instance made after it (null: the base).
    static void SetMaker(Maker maker);

protected:
    ClickAndHoldHelper* fOwner;
};

class ClickAndHoldHelper : public KvelUIOneShotOnIdleTime {
public:
    static ClickAndHoldHelper& Instance();
    ~ClickAndHoldHelper() override;

    // Starts the wait again for the pane (null: nothing); the point is in
    // the coordinates of the pane's window.
    void Begin(KvelUIPane* pane, const KvelUIPoint& windowPoint);
    void Cancel();
    KvelUIPane* GetPane() const { return fPane; }
    // In the pane's own coordinates.
    const KvelUIPoint& GetPoint() const { return fPoint; }
    // A pane going away stops the wait when it is the one pressed.
    static void PaneDestroyed(KvelUIPane* pane);

    void Fire() override;

private:
    ClickAndHoldHelper();

    KvelUIPane* fPane = nullptr;
    KvelUIPoint fPoint;
    std::unique_ptr<ClickAndHoldHelperImpBase> fImp;
};

}  // namespace KvelUI
