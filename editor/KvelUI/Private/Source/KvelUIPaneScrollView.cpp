/*
 * Arranges a content pane, its header and two scroll bars, and scrolls by way of the bars. Keys,
 * wheel and hovering change a bar's values; the bar's "scrh" or "scrv" message then reaches this
 * view, which shows or hides an automatic bar and moves the header along. The content follows the
 * bars only when it is attached as their target. Layout requests made during a running layout are
 * folded into one more pass of it.
 */
#include "KvelUIPaneScrollView.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIEvent.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// A key pressed with one of these modifiers goes to the base class and does not scroll.
constexpr uint32_t kKeyModifierMask = kModifierControl | kModifierShift | kModifierAlt | 0x10u | kModifierSpace;

constexpr int32_t kAutoScrollMargin = 10;

int32_t Clamp32(int64_t value) {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : int32_t(value);
}

}  // namespace

// Both bars and the layout must exist before the modes are set, because ApplyMode uses them. The
// modes start at -1, so setting automatic here counts as a change and is applied.
KvelUIPaneScrollView::KvelUIPaneScrollView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description) {
    SetBorderStyle(1);
    fHorizontalBar = new KvelUIPaneScrollBar(this, 0, 0);
    fVerticalBar = new KvelUIPaneScrollBar(this, 0, 1);
    fHorizontalBar->Hide();
    fVerticalBar->Hide();
    fLayout = new KvelUIScrollViewLayout;
    SetLayout(fLayout);
    fHorizontalBar->AddListener(this);
    fVerticalBar->AddListener(this);
    SetHorizontalScrollBarMode(kScrollBarAutomatic);
    SetVerticalScrollBarMode(kScrollBarAutomatic);
}

KvelUIPaneScrollView::~KvelUIPaneScrollView() = default;

uint32_t KvelUIPaneScrollView::GetKind() { return FourCharCode("scrv"); }

void KvelUIPaneScrollView::SetContent(KvelUIPane* content, bool attachBars) {
    fContent = content;
    if (attachBars) {
        // The horizontal bar goes first: leaving an old target turns its wheel scrolling off, and
        // the vertical bar turns it on again when the same content is set twice.
        fHorizontalBar->SetTarget(content);
        fVerticalBar->SetTarget(content);
    }
    fLayout->fContent = content;
    Layout();
}

void KvelUIPaneScrollView::SetHeader(KvelUIPane* header) {
    fHeader = header;
    fLayout->fHeader = header;
    Layout();
}

// Runs no layout, so the sizes count from the next one on.
void KvelUIPaneScrollView::SetContentMinimumSize(int32_t width, int32_t height) {
    fLayout->fDefaultContentWidth = width;
    fLayout->fDefaultContentHeight = height;
}

void KvelUIPaneScrollView::PlaceBar(KvelUIPaneScrollBar* bar, bool shown) {
    bar->SetVisible(shown);
    if (bar == fVerticalBar) fLayout->SetVerticalScrollBar(shown ? bar : nullptr);
    else fLayout->fHorizontalScrollBar = shown ? bar : nullptr;
}

void KvelUIPaneScrollView::ApplyMode(KvelUIPaneScrollBar* bar, int32_t mode, bool needed) {
    // The need counts only in automatic mode; always and never override it.
    PlaceBar(bar, mode == kScrollBarAlways || (mode == kScrollBarAutomatic && needed));
    if (bar == fVerticalBar) fLayout->SetUseContentHeight(mode == kScrollBarNever);
    else fLayout->fContentWidthFromContent = mode == kScrollBarNever;
}

void KvelUIPaneScrollView::SetHorizontalScrollBarMode(int32_t mode) {
    if (mode == fHorizontalMode) return;
    fHorizontalMode = mode;
    ApplyMode(fHorizontalBar, mode, fHorizontalShown);
    Layout();
}

void KvelUIPaneScrollView::SetVerticalScrollBarMode(int32_t mode) {
    if (mode == fVerticalMode) return;
    fVerticalMode = mode;
    ApplyMode(fVerticalBar, mode, fVerticalShown);
    Layout();
}

void KvelUIPaneScrollView::LayoutChildren() {
    // Placing the bars changes the content's frame, which changes the bars'
    // values, which may show or hide a bar: such a request waits for the
    // running layout and then runs it once more.
    if (fInLayout) {
        fLayoutAgain = true;
        return;
    }
    fInLayout = true;
    do {
        // Cleared before the pass, so that a request made during it is still seen afterwards.
        fLayoutAgain = false;
        KvelUIPaneContaining::LayoutChildren();
    } while (fLayoutAgain);
    fInLayout = false;
}

bool KvelUIPaneScrollView::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                           KvelSys::BroadcastParameter* payload) {
    const bool horizontal = messageCode == FourCharCode("scrh");
    if (!horizontal && messageCode != FourCharCode("scrv")) return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
    KvelUIPane* from = PaneFromBroadcaster(sender);
    KvelUIPaneScrollBar* bar = horizontal ? fHorizontalBar : fVerticalBar;
    if (from != bar) return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
    bool relayout = false;
    if ((horizontal ? fHorizontalMode : fVerticalMode) == kScrollBarAutomatic) {
        const KvelUIScrollValues values = bar->GetValues();
        // 300 visible of 300 needs no bar, 300 of 301 does.
        const bool needed = values.visible < values.total;
        bool& shown = horizontal ? fHorizontalShown : fVerticalShown;
        // Acting only when the need flips keeps an unchanged bar from asking for one layout after
        // another.
        if (needed != shown) {
            shown = needed;
            PlaceBar(bar, needed);
            relayout = true;
        }
    }
    if (horizontal && fHeader) {
        const int32_t position = bar->GetValues().position;
        // The header follows sideways scrolling through the layout's scroll value; an unchanged
        // position needs no new layout.
        if (position != fHeaderPosition) {
            fHeaderPosition = position;
            fLayout->fHorizontalScrollValue = position;
            relayout = true;
        }
    }
    if (relayout) Layout();
    return true;
}

void KvelUIPaneScrollView::HandleEvent(KvelUIEvent& event) {
    auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event);
    if (key && event.GetCode() == FourCharCode("keyd") && (key->GetModifiers() & kKeyModifierMask) == 0) {
        KvelUIPaneScrollBar* bar = fVerticalBar;
        int32_t step = -1;
        switch (key->GetKeyCode()) {
            case 33: step = 2; break;  // Page Up
            case 34: step = 3; break;  // Page Down
            case 36: step = 4; break;  // Home
            case 35: step = 5; break;  // End
            case 38: step = 0; break;  // Up
            case 40: step = 1; break;  // Down
            case 37: step = 0, bar = fHorizontalBar; break;
            case 39: step = 1, bar = fHorizontalBar; break;
            default: break;
        }
        if (step >= 0) {
            bar->Step(step);
            // The key counts as handled even when the bar already stands at its end.
            event.SetHandled();
            return;
        }
    }
    KvelUIPaneContaining::HandleEvent(event);
}

bool KvelUIPaneScrollView::MoveBarBy(KvelUIPaneScrollBar* bar, int64_t lines) {
    KvelUIScrollValues values = bar->GetValues();
    // With total 1000, visible 300, position 680 and a line step of 10, three lines on give 710,
    // which is held to the largest position, 700. A further move on from there returns false.
    const int64_t largest = std::max<int64_t>(0, int64_t(values.total) - values.visible);
    const int64_t position = std::min(largest, std::max<int64_t>(0, values.position + lines * bar->GetLineStep()));
    if (position == values.position) return false;
    values.position = Clamp32(position);
    bar->SetValues(values);
    return true;
}

bool KvelUIPaneScrollView::MouseWheel(const KvelUIPointerRecord& record) {
    if (!fContent || !fContent->WheelScrolls()) return false;
    KvelUIPaneScrollBar* bar = record.wheelAxis == 1 ? fVerticalBar : fHorizontalBar;
    if (!bar->IsVisible()) return false;
    // A positive delta moves back towards the start: 3 becomes -3 lines.
    return MoveBarBy(bar, -int64_t(record.wheelDelta));
}

bool KvelUIPaneScrollView::AutoScroll(const KvelUIPointD& point) {
    if (!fContent || !fContent->AutoScrolls()) return false;
    const KvelUIRect& frame = fContent->GetFrame();
    const double v = point.v - frame.top, h = point.h - frame.left;
    const int32_t height = RectHeight(frame), width = RectWidth(frame);
    // Every pane's auto-scroll margins are 10 on each side.
    const KvelUIRect margins = MakeRect(kAutoScrollMargin, kAutoScrollMargin, kAutoScrollMargin, kAutoScrollMargin);
    // In a frame 200 high the bands are v below 10 and v from 190 on. A point in one of them does
    // not scroll sideways, even when the vertical bar cannot move.
    if (v >= 0 && v < height && (v < margins.top || v >= height - margins.bottom)) {
        // The half of the frame picks the direction, which also settles it in frames under 20
        // high, where the two bands overlap.
        if (MoveBarBy(fVerticalBar, v < height / 2.0 ? -1 : 1)) return true;
        return false;
    }
    if (h >= 0 && h < width && (h < margins.left || h >= width - margins.right))
        return MoveBarBy(fHorizontalBar, h < width / 2.0 ? -1 : 1);
    return false;
}

}  // namespace KvelUI
