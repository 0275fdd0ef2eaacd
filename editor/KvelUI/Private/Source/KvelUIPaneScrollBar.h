#pragma once
// A scroll bar that scrolls another pane, its target: it mirrors the
// target's scrollable extent, visible extent and position, and its "scrh"
// or "scrv" broadcasts make the target scroll.
#include <cstdint>

#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

// Along the bar: the target's full extent, the visible part of it and the
// offset of the visible part.
struct KvelUIScrollValues {
    int32_t total = 0;
    int32_t visible = 0;
    int32_t position = 0;
    bool operator==(const KvelUIScrollValues& other) const {
        return total == other.total && visible == other.visible && position == other.position;
    }
    bool operator!=(const KvelUIScrollValues& other) const { return !(*this == other); }
};

class KvelUIPaneScrollBarImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneScrollBarImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool vertical) = 0;
    // Runs the pane's ValueChanged after every change.
    virtual void SetValues(const KvelUIScrollValues& values) = 0;
    virtual KvelUIScrollValues GetValues() = 0;
};

class KvelUIPaneScrollBar : public KvelUIPane {
public:
    // Orientation 0 horizontal, 1 vertical.
    KvelUIPaneScrollBar(KvelUIPane* parent, uint32_t id, int32_t orientation);
    // Vertical unless the description says otherwise ("slve"); "slid"
    // names the pane it scrolls.
    KvelUIPaneScrollBar(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneScrollBar() override;

    uint32_t GetKind() override;
    int32_t GetOrientation() const { return fOrientation; }
    void SetLineStep(int32_t step) { fLineStep = step; }
    void SetPageStep(int32_t step) { fPageStep = step; }
    int32_t GetLineStep() const { return fLineStep; }
    int32_t GetPageStep() const { return fPageStep; }
    int32_t GetScrollUnit() const { return fScrollUnit; }

    KvelUIScrollValues GetValues();
    // Negative extents become 0; the position is 0 unless visible < total.
    void SetValues(const KvelUIScrollValues& values);
    // 0 a line back, 1 a line on, 2 a page back, 3 a page on, 4 the start,
    // 5 the end.
    void Step(int32_t kind);

    void SetTarget(KvelUIPane* target);
    KvelUIPane* GetTarget() const { return ConnectedTarget(); }
    void UpdateFromTarget();

    void ValueChanged() override;
    void HandleEvent(KvelUIEvent& event) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    void Make(KvelUIPane* parent);
    KvelUIPane* ConnectedTarget() const;

    KvelUIPane* fTarget = nullptr;
    int32_t fOrientation = 1;
    int32_t fLineStep = 10;
    int32_t fPageStep = 10;
    int32_t fScrollUnit = 1;
    KvelUIPaneScrollBarImp* fBarImp = nullptr;
};

}  // namespace KvelUI
