/*
 * Shares its length among panes in a row or column with dividers between them, and lets the user
 * drag the dividers. Each entry holds a current size, a saved size from which a later sharing can
 * start, and its mode, weight and collapse flags. LayoutChildren shares the whole length anew,
 * while MoveDivider shares the two sides of one divider separately; both write the sizes and then
 * call Place to set the frames. Finished changes are followed by RememberSizes, but the moves
 * within a drag are not, so they keep the saved sizes from its beginning.
 */
#include "KvelUIPaneSplitView.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ApplicationFolders.h"
#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUILayout.h"
#include "KvelUIResourceManager.h"
#include "KvelUIWeightedSizes.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// Extents summed in 64 bits, brought back into range.
int32_t ToExtent(int64_t value) { return LayoutMath::Clamp(value); }

}  // namespace

KvelUIPaneSplitView::KvelUIPaneSplitView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description) {
    Init();
}

KvelUIPaneSplitView::KvelUIPaneSplitView(KvelUIPane* parent, uint32_t id, int32_t orientation)
    : KvelUIPaneContaining(parent, id, nullptr), fOrientation(orientation) {
    Init();
}

// Needed for the cursor change over a divider, which MouseMoved makes with no button down.
void KvelUIPaneSplitView::Init() { SetMouseTracking(true); }

uint32_t KvelUIPaneSplitView::GetKind() { return FourCharCode("splv"); }

KvelUIPane* KvelUIPaneSplitView::GetPane(int32_t index) const {
    return index >= 0 && index < GetPaneCount() ? fPanes[static_cast<size_t>(index)].pane : nullptr;
}

int32_t KvelUIPaneSplitView::GetPaneSize(int32_t index) const {
    return GetPane(index) ? fPanes[static_cast<size_t>(index)].size : 0;
}

int32_t KvelUIPaneSplitView::GetSavedSize(int32_t index) const {
    return GetPane(index) ? fPanes[static_cast<size_t>(index)].saved : 0;
}

bool KvelUIPaneSplitView::IsPaneCollapsed(int32_t index) const {
    return GetPane(index) && fPanes[static_cast<size_t>(index)].collapsed;
}

int32_t KvelUIPaneSplitView::Extent() const {
    const KvelUIRect& frame = GetFrame();
    return SideBySide() ? RectWidth(frame) : RectHeight(frame);
}

int32_t KvelUIPaneSplitView::CrossExtent() const {
    const KvelUIRect& frame = GetFrame();
    return SideBySide() ? RectHeight(frame) : RectWidth(frame);
}

// A pane's preferred size along the row serves as its minimum. The index is not checked, so
// callers must pass a valid one.
int32_t KvelUIPaneSplitView::MinimumExtent(int32_t index) {
    int32_t width = 0, height = 0;
    fPanes[static_cast<size_t>(index)].pane->GetPreferredSize(width, height);
    return SideBySide() ? width : height;
}

// Both ends are included and cut to the existing panes, so CurrentExtent(0, -1) is 0, as
// MoveDivider needs for the first divider. Dividers are not counted.
int64_t KvelUIPaneSplitView::CurrentExtent(int32_t from, int32_t to) const {
    int64_t sum = 0;
    for (int32_t i = std::max(from, 0); i <= to && i < GetPaneCount(); ++i) sum += fPanes[static_cast<size_t>(i)].size;
    return sum;
}

// The saved sizes are where the next distribution starts, so this belongs after a finished change
// and not between the moves of one drag.
void KvelUIPaneSplitView::RememberSizes() {
    for (Split& split : fPanes) split.saved = split.size;
}

void KvelUIPaneSplitView::InsertPane(int32_t index, KvelUIPane* pane, int32_t weight) {
    if (!pane || index < 0 || index > GetPaneCount()) return;
    RememberSizes();
    Split split;
    split.pane = pane;
    split.weight = weight;
    fPanes.insert(fPanes.begin() + index, split);
    // A new pane has no earlier size and starts at its minimum, which can only be read once it is
    // in the list.
    fPanes[static_cast<size_t>(index)].saved = MinimumExtent(index);
    LayoutChildren();
    RememberSizes();
}

// Only the entry goes: the pane is neither hidden nor deleted here.
void KvelUIPaneSplitView::RemovePane(int32_t index) {
    if (!GetPane(index)) return;
    fPanes.erase(fPanes.begin() + index);
    LayoutChildren();
    RememberSizes();
}

void KvelUIPaneSplitView::SetPaneMode(int32_t index, int32_t mode) {
    if (!GetPane(index) || fPanes[static_cast<size_t>(index)].mode == mode) return;
    fPanes[static_cast<size_t>(index)].mode = mode;
    LayoutChildren();
    RememberSizes();
}

// Changes the flag and the visibility without calling LayoutChildren, which is where a collapsed
// pane comes to count as 0.
void KvelUIPaneSplitView::SetPaneCollapsed(int32_t index, bool collapsed) {
    if (!GetPane(index) || fPanes[static_cast<size_t>(index)].collapsed == collapsed) return;
    Split& split = fPanes[static_cast<size_t>(index)];
    split.collapsed = collapsed;
    split.pane->SetVisible(!collapsed);
}

void KvelUIPaneSplitView::SetPaneCollapsible(int32_t index, bool collapsible) {
    if (GetPane(index)) fPanes[static_cast<size_t>(index)].collapsible = collapsible;
}

// Gives the near edge of the divider after pane k. Sizes 100 and 200 with a thickness of 5 give
// 100 for k 0 and 305 for k 1; for the last pane, which has no divider after it, the result is its
// far edge.
int32_t KvelUIPaneSplitView::GetDividerPosition(int32_t k) const {
    if (k < 0 || k >= GetPaneCount()) return -1;
    return ToExtent(CurrentExtent(0, k) + int64_t(k) * fThickness);
}

void KvelUIPaneSplitView::SetDividerPosition(int32_t k, int32_t position) {
    MoveDivider(k, position);
    RememberSizes();
}

void KvelUIPaneSplitView::GetMinimumSize(int32_t& width, int32_t& height) {
    int64_t along = 0;
    uint32_t across = 0;
    for (int32_t i = 0; i < GetPaneCount(); ++i) {
        const Split& split = fPanes[static_cast<size_t>(i)];
        int32_t w = 0, h = 0;
        // A collapsed pane adds nothing in either direction, but its divider is still counted
        // below.
        if (split.collapsed) {
        } else if (split.mode == kFixed) {
            (SideBySide() ? w : h) = split.size;
        } else {
            split.pane->GetPreferredSize(w, h);
        }
        along += SideBySide() ? w : h;
        across = std::max(across, static_cast<uint32_t>(SideBySide() ? h : w));
    }
    along += std::max<int64_t>(0, int64_t(GetPaneCount() - 1) * fThickness);
    const int32_t a = ToExtent(along), c = ToExtent(across);
    width = SideBySide() ? a : c;
    height = SideBySide() ? c : a;
}

void KvelUIPaneSplitView::LayoutChildren() {
    const int32_t n = GetPaneCount();
    if (n == 0) {
        BroadcastMessage(FourCharCode("pval"));
        return;
    }
    std::vector<int32_t> minimums(n), starts(n), weights(n);
    for (int32_t i = 0; i < n; ++i) {
        const Split& split = fPanes[static_cast<size_t>(i)];
        const int32_t minimum = MinimumExtent(i);
        // A fixed pane has its present size as both minimum and start, and no weight, so the
        // layout asks for it to stay as it is. A stretching pane starts from its saved size
        // instead.
        minimums[i] = split.collapsed ? 0 : split.mode == kFixed ? split.size : minimum;
        starts[i] = split.collapsed ? 0 : split.mode == kStretch ? split.saved : minimums[i];
        weights[i] = split.collapsed || split.mode != kStretch ? 0 : split.weight;
    }
    int64_t weightSum = 0;
    for (int32_t w : weights) weightSum += w;
    // When the weights add up to 0, the last open stretching pane gets weight 1, so that one pane
    // can take up the difference; without such a pane the weights stay as they are.
    if (weightSum == 0)
        for (int32_t i = n; i-- > 0;)
            if (fPanes[static_cast<size_t>(i)].mode == kStretch && !fPanes[static_cast<size_t>(i)].collapsed) {
                weights[i] = 1;
                break;
            }
    const std::vector<int32_t> sizes =
        DistributeWeightedSizes(minimums, starts, weights, ToExtent(int64_t(Extent()) - int64_t(n - 1) * fThickness));
    for (int32_t i = 0; i < n; ++i) fPanes[static_cast<size_t>(i)].size = sizes[i];
    Place(false);
    BroadcastMessage(FourCharCode("pval"));
}

// LayoutChildren passes false and leaves visibility alone; MoveDivider passes true, so that panes
// closed or opened by a drag are hidden or shown here.
void KvelUIPaneSplitView::Place(bool hideEmpty) {
    int64_t at = 0;
    const int32_t cross = CrossExtent();
    for (Split& split : fPanes) {
        if (hideEmpty) {
            if (split.size <= 0) {
                split.size = 0;
                split.pane->Hide();
                // The divider of a hidden pane keeps its room, so the frames agree with
                // GetDividerPosition.
                at += fThickness;
                continue;
            }
            split.pane->Show();
        }
        const int32_t from = ToExtent(at), to = ToExtent(at + split.size);
        // MakeRect takes top, left, bottom, right, so side by side the running position goes to
        // left and right.
        split.pane->SetFrame(SideBySide() ? MakeRect(0, from, cross, to) : MakeRect(from, 0, to, cross));
        at += int64_t(split.size) + fThickness;
    }
}

KvelUIRect KvelUIPaneSplitView::DividerRect(int32_t k) const {
    const int32_t at = GetDividerPosition(k), cross = CrossExtent();
    return SideBySide() ? MakeRect(0, at, cross, at + fThickness) : MakeRect(at, 0, at + fThickness, cross);
}

int32_t KvelUIPaneSplitView::ClampDividerPosition(int32_t k, int32_t position) {
    const int32_t n = GetPaneCount();
    if (k < 0 || k > n - 2) return -1;
    std::vector<int64_t> counted(static_cast<size_t>(n));
    auto count = [&](int32_t i, bool edge) -> int64_t {
        const Split& split = fPanes[static_cast<size_t>(i)];
        return edge && split.collapsible ? 0 : MinimumExtent(i);
    };
    // In limit mode 0 the panes give way from the divider outwards: they count their minimum up to
    // and including the first stretching pane, and those farther out keep their present size. A
    // collapsible pane beside the divider counts 0, since it may be dragged shut, and also ends
    // the walk. In the other modes the farther panes count their minimums too, or 0 when
    // collapsed.
    if (fLimitMode == 0) {
        bool reached = false;
        for (int32_t i = k; i >= 0; --i) {
            const Split& split = fPanes[static_cast<size_t>(i)];
            if (reached) {
                counted[i] = split.size;
                continue;
            }
            counted[i] = count(i, i == k);
            reached = split.mode == kStretch || (i == k && split.collapsible);
        }
        reached = false;
        for (int32_t i = k + 1; i < n; ++i) {
            const Split& split = fPanes[static_cast<size_t>(i)];
            if (reached) {
                counted[i] = split.size;
                continue;
            }
            counted[i] = count(i, i == k + 1);
            reached = split.mode == kStretch || (i == k + 1 && split.collapsible);
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            const Split& split = fPanes[static_cast<size_t>(i)];
            counted[i] = split.collapsed || ((i == k || i == k + 1) && split.collapsible) ? 0 : MinimumExtent(i);
        }
    }
    // With a length of 605, a divider of 5 and two stretching panes of minimum 100 that cannot
    // collapse, lo is 100 and hi is 605 - 105 = 500, where the second pane still has its 100.
    int64_t lo = int64_t(k) * fThickness, hi = Extent();
    for (int32_t i = 0; i <= k; ++i) lo += counted[i];
    for (int32_t i = k + 1; i < n; ++i) hi -= counted[i] + fThickness;
    auto openStretch = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i <= to; ++i)
            if (fPanes[static_cast<size_t>(i)].mode == kStretch && !fPanes[static_cast<size_t>(i)].collapsed)
                return true;
        return false;
    };
    // Without an open stretching pane on the left, the only move left is opening or closing a
    // collapsible pane k, so the range spans just its minimum, or a single point. The next test
    // does the same for the right side, measured back from hi.
    if (!openStretch(0, k)) hi = lo + (fPanes[static_cast<size_t>(k)].collapsible ? MinimumExtent(k) : 0);
    if (!openStretch(k + 1, n - 1))
        lo = hi - (fPanes[static_cast<size_t>(k + 1)].collapsible ? MinimumExtent(k + 1) : 0);
    // Tested first because std::clamp needs lo not above hi; when the room is too small, lo wins.
    if (lo >= hi) return ToExtent(lo);
    return ToExtent(std::clamp<int64_t>(position, lo, hi));
}

void KvelUIPaneSplitView::MoveDivider(int32_t k, int32_t position) {
    const int32_t n = GetPaneCount();
    if (k < 0 || k > n - 2) return;
    const int32_t p = ClampDividerPosition(k, position);
    const int32_t old = GetDividerPosition(k);
    if (p == old) return;
    const bool shrinking = p < old;
    std::vector<int32_t> minimums(n), starts(n);
    for (int32_t i = 0; i < n; ++i) {
        const Split& split = fPanes[static_cast<size_t>(i)];
        minimums[i] = split.collapsed ? 0 : MinimumExtent(i);
        starts[i] = split.collapsed ? 0 : split.saved;
    }
    const int64_t total = int64_t(Extent()) - int64_t(n - 1) * fThickness;
    auto leftMinimum = [&] {
        int64_t sum = 0;
        for (int32_t i = 0; i <= k; ++i) sum += minimums[i];
        return sum;
    };
    auto rightMinimum = [&] {
        int64_t sum = 0;
        for (int32_t i = k + 1; i < n; ++i) sum += minimums[i];
        return sum;
    };
    Split& near = fPanes[static_cast<size_t>(k)];
    Split& far = fPanes[static_cast<size_t>(k + 1)];
    // Here a is the room of panes 0 to k without dividers and b that of the rest; the two must
    // still add up to total after the snapping below.
    int64_t a = int64_t(p) - int64_t(k) * fThickness;
    int64_t b = 0;
    if (shrinking) {
        const int64_t s = leftMinimum();
        if (a < s && near.collapsible && !near.collapsed) {
            // The gap is the room left for pane k. With a minimum of 80, a gap of 30 is at most
            // half, so the pane closes and gives up its 30; a gap of 50 leaves the divider where
            // it was.
            const int64_t gap = a - CurrentExtent(0, k - 1);
            if (gap <= MinimumExtent(k) / 2) {
                near.collapsed = true;
                a -= gap;
                minimums[k] = 0;
                starts[k] = 0;
            } else {
                a = CurrentExtent(0, k);
            }
        }
        if (far.collapsible && far.collapsed) {
            const int64_t m = MinimumExtent(k + 1);
            if (CurrentExtent(0, k) - s >= m) {
                // What the drag still lacks of the closed pane's minimum. With 80, a drag of 50
                // lacks 30, so the pane opens and a drops by those 30 too; a drag of 20 lacks 60
                // and is undone.
                const int64_t x = m - (CurrentExtent(0, k) - a);
                if (x <= m / 2) {
                    far.collapsed = false;
                    a -= x;
                } else {
                    a = CurrentExtent(0, k);
                }
            }
        }
        b = total - a;
    } else {
        b = total - a;
        const int64_t s = rightMinimum();
        if (b < s && far.collapsible && !far.collapsed) {
            // The mirror case: gap is the room left for pane k + 1, which closes at half its
            // minimum or less and hands that room to the left side.
            const int64_t gap = CurrentExtent(0, k + 1) - a;
            if (gap <= MinimumExtent(k + 1) / 2) {
                far.collapsed = true;
                b -= gap;
                a += gap;
                minimums[k + 1] = 0;
                starts[k + 1] = 0;
            } else {
                a = CurrentExtent(0, k);
                b = total - a;
            }
        }
        if (near.collapsible && near.collapsed) {
            const int64_t m = MinimumExtent(k);
            // The room beyond the divider's old position, less the dividers and minimums there,
            // must hold the whole minimum of pane k before it may open.
            if (int64_t(Extent()) - int64_t(n - k - 1) * fThickness - s - old >= m) {
                const int64_t x = m - (a - CurrentExtent(0, k));
                if (x <= m / 2) {
                    near.collapsed = false;
                    a += x;
                    b -= x;
                    minimums[k] = static_cast<int32_t>(m);
                    starts[k] = near.saved;
                } else {
                    a = CurrentExtent(0, k);
                    b = total - a;
                }
            }
        }
    }
    // Only the open stretching pane nearest the divider on each side
    // takes part: farther ones give way only at their minimums.
    std::vector<int32_t> weights(n, 0);
    for (int32_t i = k; i >= 0; --i)
        if (fPanes[static_cast<size_t>(i)].mode == kStretch && !fPanes[static_cast<size_t>(i)].collapsed) {
            weights[i] = 1;
            break;
        }
    for (int32_t i = k + 1; i < n; ++i)
        if (fPanes[static_cast<size_t>(i)].mode == kStretch && !fPanes[static_cast<size_t>(i)].collapsed) {
            weights[i] = 1;
            break;
        }
    const std::vector<int32_t> left(
        DistributeWeightedSizes(std::vector<int32_t>(minimums.begin(), minimums.begin() + k + 1),
                        std::vector<int32_t>(starts.begin(), starts.begin() + k + 1),
                        std::vector<int32_t>(weights.begin(), weights.begin() + k + 1), ToExtent(a)));
    // The right side is passed in reverse, so that in both calls the pane beside the divider comes
    // last; the copy below turns it round again. With n 4 and k 1, pane 2 is right[1].
    const std::vector<int32_t> right(DistributeWeightedSizes(std::vector<int32_t>(minimums.rbegin(), minimums.rend() - k - 1),
                                                     std::vector<int32_t>(starts.rbegin(), starts.rend() - k - 1),
                                                     std::vector<int32_t>(weights.rbegin(), weights.rend() - k - 1),
                                                     ToExtent(b)));
    for (int32_t i = 0; i <= k; ++i) fPanes[static_cast<size_t>(i)].size = left[static_cast<size_t>(i)];
    for (int32_t i = k + 1; i < n; ++i) fPanes[static_cast<size_t>(i)].size = right[static_cast<size_t>(n - 1 - i)];
    Place(true);
    for (int32_t i = 0; i < n; ++i) InvalidateRect(DividerRect(i));
}

void KvelUIPaneSplitView::Draw(const KvelUIRect& update) {
    KvelUIPaneContaining::Draw(update);
    if (GetPaneCount() < 2) return;
    KvelUIDrawing drawing(this, 0);
    drawing.BeginDrawing();
    for (int32_t k = 0; k + 1 < GetPaneCount(); ++k) DrawDivider(drawing, DividerRect(k));
    drawing.EndDrawing();
}

void KvelUIPaneSplitView::DrawDivider(KvelUIDrawingBase& drawing, const KvelUIRect& rect) {
    if (fDividerDrawer) {
        fDividerDrawer(drawing, rect);
        return;
    }
    KvelUIDrawingImage* knob = KvelUIResourceManager::Instance().GetImage("DividerKnob", "KvelUI");
    if (!knob) return;
    const int32_t width = static_cast<int32_t>(knob->GetWidth()), height = static_cast<int32_t>(knob->GetHeight());
    const int32_t top = rect.top + (RectHeight(rect) - height) / 2, left = rect.left + (RectWidth(rect) - width) / 2;
    drawing.DrawImage(*knob, MakeRect(top, left, top + height, left + width));
}

double KvelUIPaneSplitView::AlongAxis(const KvelUIPointerRecord& record) const {
    return SideBySide() ? record.h : record.v;
}

int32_t KvelUIPaneSplitView::DividerAt(const KvelUIPointerRecord& record) const {
    const double along = AlongAxis(record);
    for (int32_t k = 0; k + 1 < GetPaneCount(); ++k) {
        const int32_t at = GetDividerPosition(k);
        if (along >= at && along < at + fThickness) return k;
    }
    return -1;
}

void KvelUIPaneSplitView::MouseButton(const KvelUIPointerRecord& record) {
    // Half the thickness is taken off so that the divider's middle follows the pointer: 302 with a
    // thickness of 5 gives 300.
    const int32_t position = static_cast<int32_t>(AlongAxis(record)) - fThickness / 2;
    if (record.buttonDown) {
        fPressed = record.button == 0 ? DividerAt(record) : -1;
        fDragging = false;
        return;
    }
    const int32_t k = fPressed;
    fPressed = -1;
    if (k < 0) return;
    if (fDragging) {
        fDragging = false;
        // The release moves the divider once more, which without live resizing is the only move of
        // the drag.
        MoveDivider(k, position);
        RememberSizes();
        BroadcastMessage(FourCharCode("pvlu"));
        return;
    }
    if (record.clickCount == 2) {
        KvelUIDividerDoubleClickedEvent event(k, record.modifiers);
        BroadcastMessage(FourCharCode("didc"), &event);
    }
}

void KvelUIPaneSplitView::MouseMoved(const KvelUIPointerRecord& record) {
    if (fPressed >= 0 && record.buttonDown) {
        // The sizes when the drag began are the start of every move of it.
        if (!fDragging) RememberSizes();
        fDragging = true;
        // Without live resizing the drag is only noted, and MouseButton moves the divider on
        // release.
        if (!fLiveResize) return;
        MoveDivider(fPressed, static_cast<int32_t>(AlongAxis(record)) - fThickness / 2);
        BroadcastMessage(FourCharCode("pvlu"));
        return;
    }
    // Left-right or up-down over a divider, the arrow elsewhere.
    SetCursorID(DividerAt(record) >= 0 ? (SideBySide() ? 12u : 13u) : 1u);
}

// Saved state.

void KvelUIPaneSplitView::SaveSettings() {
    KvelSys::PreferencesGroupRef settings = GetPaneSettingsGroup(*this, false);
    if (!settings) return;
    KvelSys::PreferencesGroupRef split = settings->GetOrCreateGroup("SplitView");
    if (!split) return;
    for (int32_t i = 0; i < GetPaneCount(); ++i) {
        KvelSys::PreferencesGroupRef view = split->GetOrCreateGroup("View Index=" + std::to_string(i));
        if (!view) continue;
        view->SetInteger("Width", fPanes[static_cast<size_t>(i)].size);
        view->SetBool("Collapsed", fPanes[static_cast<size_t>(i)].collapsed);
    }
}

// Fills only the saved sizes and the flags; the frames wait for a later LayoutChildren. Records
// match by index, so the panes must already be inserted, in the order they had when saved.
void KvelUIPaneSplitView::RestoreSettings() {
    KvelSys::PreferencesGroupRef settings = GetPaneSettingsGroup(*this, true);
    KvelSys::PreferencesGroupRef split = settings ? settings->GetGroup("SplitView") : KvelSys::PreferencesGroupRef();
    if (!split) return;
    for (int32_t i = 0; i < GetPaneCount(); ++i) {
        KvelSys::PreferencesGroupRef view = split->GetGroup("View Index=" + std::to_string(i));
        if (!view) {
            // A pane without a record ends the restore, and the present sizes replace the saved
            // ones read so far.
            RememberSizes();
            return;
        }
        fPanes[static_cast<size_t>(i)].saved = view->GetInteger("Width");
        fPanes[static_cast<size_t>(i)].collapsed = view->GetBool("Collapsed");
    }
}

}  // namespace KvelUI
