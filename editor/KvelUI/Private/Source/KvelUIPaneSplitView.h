#pragma once
// Two or more panes in one row (side by side) or one column (stacked) with
// a draggable divider between neighbours. Each pane has a resize mode, a
// weight and may collapse: squeezed below half its minimum it snaps shut,
// and dragged back by half that size it snaps open. Sizes and collapsed
// states live in the window's saved state.
#include <cstdint>
#include <functional>
#include <vector>

#include "Broadcaster.h"
#include "KvelUIPaneContaining.h"

namespace KvelUI {

class KvelUIDrawingBase;

// The parameter of "didc": which divider was double-clicked, and with
// which modifier keys.
class KvelUIDividerDoubleClickedEvent : public KvelSys::BroadcastParameter {
public:
    KvelUIDividerDoubleClickedEvent(int32_t divider, int32_t modifiers) : fDivider(divider), fModifiers(modifiers) {}
    int32_t GetDivider() const { return fDivider; }
    int32_t GetModifiers() const { return fModifiers; }

private:
    int32_t fDivider;
    int32_t fModifiers;
};

class KvelUIPaneSplitView : public KvelUIPaneContaining {
public:
    enum : int32_t { kStretch = 0, kNatural = 1, kFixed = 2 };
    using DividerDrawer = std::function<void(KvelUIDrawingBase&, const KvelUIRect&)>;

    // Side by side.
    KvelUIPaneSplitView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    // Orientation 1 side by side, any other stacked.
    KvelUIPaneSplitView(KvelUIPane* parent, uint32_t id, int32_t orientation);

    uint32_t GetKind() override;
    void RestoreSettings() override;
    void SaveSettings() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void LayoutChildren() override;
    void Draw(const KvelUIRect& update) override;
    void MouseButton(const KvelUIPointerRecord& record) override;
    void MouseMoved(const KvelUIPointerRecord& record) override;
    // The drawer's drawing, else the picture "DividerKnob" centred.
    virtual void DrawDivider(KvelUIDrawingBase& drawing, const KvelUIRect& rect);

    int32_t GetPaneCount() const { return static_cast<int32_t>(fPanes.size()); }
    KvelUIPane* GetPane(int32_t index) const;
    void InsertPane(int32_t index, KvelUIPane* pane, int32_t weight);
    void AddPane(KvelUIPane* pane, int32_t weight) { InsertPane(GetPaneCount(), pane, weight); }
    // Neither deleted nor hidden.
    void RemovePane(int32_t index);
    void SetPaneMode(int32_t index, int32_t mode);
    // Shown when it opens, hidden when it collapses; the owner lays out.
    void SetPaneCollapsed(int32_t index, bool collapsed);
    bool IsPaneCollapsed(int32_t index) const;
    void SetPaneCollapsible(int32_t index, bool collapsible);
    void SetLimitMode(int32_t mode) { fLimitMode = mode; }
    void SetLiveResize(bool live) { fLiveResize = live; }
    void SetDividerDrawer(DividerDrawer drawer) { fDividerDrawer = std::move(drawer); }
    int32_t GetOrientation() const { return fOrientation; }
    int32_t GetDividerThickness() const { return fThickness; }

    // The far edge of pane k; -1 outside the panes.
    int32_t GetDividerPosition(int32_t k) const;
    void SetDividerPosition(int32_t k, int32_t position);
    // Where divider k may go; -1 outside the dividers.
    int32_t ClampDividerPosition(int32_t k, int32_t position);
    void MoveDivider(int32_t k, int32_t position);
    void RememberSizes();
    int32_t GetPaneSize(int32_t index) const;
    int32_t GetSavedSize(int32_t index) const;

private:
    struct Split {
        KvelUIPane* pane = nullptr;
        int32_t size = 0;
        int32_t weight = 0;
        int32_t mode = kStretch;
        bool collapsible = false;
        bool collapsed = false;
        int32_t saved = 0;
    };
    void Init();
    bool SideBySide() const { return fOrientation == 1; }
    int32_t Extent() const;
    int32_t CrossExtent() const;
    int32_t MinimumExtent(int32_t index);
    int64_t CurrentExtent(int32_t from, int32_t to) const;
    KvelUIRect DividerRect(int32_t k) const;
    // Panes placed one after the other from 0; with `hideEmpty` a pane of
    // no size is hidden and any other shown.
    void Place(bool hideEmpty);
    int32_t DividerAt(const KvelUIPointerRecord& record) const;
    double AlongAxis(const KvelUIPointerRecord& record) const;

    int32_t fOrientation = 1;
    bool fLiveResize = true;
    int32_t fLimitMode = 0;
    std::vector<Split> fPanes;
    int32_t fThickness = 6;
    DividerDrawer fDividerDrawer;
    // The divider pressed (-1: none) and whether the pointer moved since.
    int32_t fPressed = -1;
    bool fDragging = false;
};

}  // namespace KvelUI
