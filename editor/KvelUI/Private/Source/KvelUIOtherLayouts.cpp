/*
 * Computes sizes and places children for several layouts: one aligned child, a border with five
 * regions, a packed box, label and content rows sharing a column, a stack of cards, and a scroll
 * view. They answer the same questions: the minimum size, whether height depends on width, the
 * height for a given width, and finally SetFrame, which hands out the space. Sums are made in 64
 * bits and clamped on the way back to 32, so large coordinates do not overflow. Rows of a guide
 * depend on each other through the shared record; the other layouts depend only on their own
 * children.
 */
#include "KvelUIOtherLayouts.h"

#include <algorithm>

#include "KvelUIPane.h"
#include "KvelUIPaneLayout.h"

namespace KvelUI {

using LayoutMath::Clamp;

namespace {
// Used for both axes. These two policies hold a child at its own size, so it can be aligned; under
// the others it is stretched to the space given.
bool KeepsWidth(int32_t policy) { return policy == kSizePolicyMinimum || policy == kSizePolicyCurrent; }
}  // namespace

// ---- Align layout ----

KvelUIAlignLayout::KvelUIAlignLayout(KvelUILayout* child, int32_t alignment, int32_t margin)
    : fChild(child), fAlignment(alignment), fMargin(margin) {}

KvelUIAlignLayout::KvelUIAlignLayout(KvelUIPane* pane, int32_t alignment, int32_t margin, int32_t horizontalPolicy,
                                     int32_t verticalPolicy)
    : KvelUIAlignLayout(new KvelUIPaneLayout(pane, horizontalPolicy, verticalPolicy), alignment, margin) {}

KvelUIAlignLayout::~KvelUIAlignLayout() = default;

void KvelUIAlignLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    Pass pass;
    int32_t cw = 0, ch = 0;
    if (fChild) fChild->MinimumSize(cw, ch);
    // Without a child the margins alone remain: a margin of 5 gives 10 by 10.
    width = Clamp(int64_t(cw) + 2 * int64_t(fMargin));
    height = Clamp(int64_t(ch) + 2 * int64_t(fMargin));
}

// A child that keeps its width gets its minimum width whatever space is offered, so its height
// cannot depend on that space.
bool KvelUIAlignLayout::HasHeightForWidth() {
    Pass pass;
    return fChild && fChild->HeightFollowsWidth() && !KeepsWidth(fChild->GetHorizontalPolicy());
}

int32_t KvelUIAlignLayout::GetHeightForWidth(int32_t width) {
    Pass pass;
    if (!HasHeightForWidth()) return -1;
    // The margins come off before the child is asked and go back on afterwards: for width 100 and
    // margin 10 the child is asked about 80, and 20 is added to its answer. Margins wider than the
    // space leave 0, not a negative width.
    const int32_t inner = Clamp(std::max<int64_t>(int64_t(width) - 2 * int64_t(fMargin), 0));
    return Clamp(int64_t(fChild->GetHeightForWidth(inner)) + 2 * int64_t(fMargin));
}

// Starts from the full area inside the margins and moves edges only on an axis where the child
// keeps its size. An alignment that belongs to the other axis, such as kTop for the width, leaves
// the child spanning the whole area.
void KvelUIAlignLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    Pass pass;
    if (!fChild) return;
    int64_t left = int64_t(x) + fMargin, right = int64_t(x) + width - fMargin;
    int64_t top = int64_t(y) + fMargin, bottom = int64_t(y) + height - fMargin;
    int32_t cw = 0, ch = 0;
    fChild->MinimumSize(cw, ch);
    int32_t hp = 0, vp = 0;
    fChild->GetSizePolicy(hp, vp);
    if (KeepsWidth(hp)) {
        if (fAlignment == kLeft) {
            right = left + cw;
        } else if (fAlignment == kRight) {
            left = right - cw;
        } else if (fAlignment == kCenter) {
            // With 10 to 90 free and a child 40 wide, left moves by (80 - 40) / 2 to 30 and right
            // becomes 70. A child wider than the room gives a negative shift and sticks out
            // equally on both sides.
            left += (right - left - cw) / 2;
            right = left + cw;
        }
    } else if (fChild->HeightFollowsWidth()) {
        // The child will be stretched to this width, so its minimum height no longer applies; the
        // vertical step below must use the height at the real width.
        ch = fChild->GetHeightForWidth(Clamp(std::max<int64_t>(right - left, 0)));
    }
    if (KeepsWidth(vp)) {
        if (fAlignment == kTop) {
            bottom = top + ch;
        } else if (fAlignment == kBottom) {
            top = bottom - ch;
        } else if (fAlignment == kCenter) {
            top += (bottom - top - ch) / 2;
            bottom = top + ch;
        }
    }
    // Left and top are passed on as computed, while width and height stop at 0 when the margins
    // exceed the space.
    fChild->SetFrame(Clamp(left), Clamp(top), Clamp(std::max<int64_t>(right - left, 0)),
                     Clamp(std::max<int64_t>(bottom - top, 0)));
}

// ---- Border layout ----

KvelUIBorderLayout::~KvelUIBorderLayout() = default;

void KvelUIBorderLayout::SetLeftPane(KvelUIPane* pane, int32_t hp, int32_t vp) {
    SetLeftLayout(new KvelUIPaneLayout(pane, hp, vp));
}
void KvelUIBorderLayout::SetRightPane(KvelUIPane* pane, int32_t hp, int32_t vp) {
    SetRightLayout(new KvelUIPaneLayout(pane, hp, vp));
}
void KvelUIBorderLayout::SetTopPane(KvelUIPane* pane, int32_t hp, int32_t vp) {
    SetTopLayout(new KvelUIPaneLayout(pane, hp, vp));
}
void KvelUIBorderLayout::SetBottomPane(KvelUIPane* pane, int32_t hp, int32_t vp) {
    SetBottomLayout(new KvelUIPaneLayout(pane, hp, vp));
}
void KvelUIBorderLayout::SetCenterPane(KvelUIPane* pane, int32_t hp, int32_t vp) {
    SetCenterLayout(new KvelUIPaneLayout(pane, hp, vp));
}

namespace {
// A missing region measures 0 by 0, which the sums in Height take as "no region, no gap".
void MinimumOf(const std::unique_ptr<KvelUILayout>& region, int32_t& w, int32_t& h) {
    w = h = 0;
    if (region) region->MinimumSize(w, h);
}
bool Follows(const std::unique_ptr<KvelUILayout>& region) { return region && region->HeightFollowsWidth(); }
}  // namespace

// Serves two questions. With minimumWidth given, it ignores innerWidth, finds the narrowest width
// that holds all regions, stores it there and returns the height at that width. With null it
// returns the height at innerWidth. Margins are left to the callers in both cases.
int32_t KvelUIBorderLayout::Height(int32_t innerWidth, int32_t* minimumWidth) {
    int32_t lw, lh, rw, rh, tw, th, bw, bh, cw, ch;
    MinimumOf(fLeft, lw, lh);
    MinimumOf(fRight, rw, rh);
    MinimumOf(fTop, tw, th);
    MinimumOf(fBottom, bw, bh);
    MinimumOf(fCenter, cw, ch);
    int64_t width = innerWidth;
    if (minimumWidth) {
        // Left 50, centre 100, no right region and spacing 5 give a middle row of 155. With a top
        // of 120 and a bottom of 80 the width is 155, the widest of the three.
        int64_t middle = lw;
        if (middle != 0 && cw != 0) middle += fSpacing;
        middle += cw;
        if (middle != 0 && rw != 0) middle += fSpacing;
        middle += rw;
        width = std::max<int64_t>(tw, std::max<int64_t>(middle, bw));
        *minimumWidth = Clamp(width);
    }
    const int32_t w = Clamp(width);
    if (Follows(fTop)) th = fTop->EffectiveHeight(w);
    if (Follows(fCenter)) {
        // The centre gets what the side regions and their gaps leave: 155 - (50 + 5) = 100. Left
        // and right keep their minimum heights, as they are not asked for a height by width.
        const int64_t sides = (lw != 0 ? int64_t(lw) + fSpacing : 0) + (rw != 0 ? int64_t(rw) + fSpacing : 0);
        ch = fCenter->EffectiveHeight(Clamp(width - sides));
    }
    if (Follows(fBottom)) bh = fBottom->EffectiveHeight(w);
    const int64_t middle = std::max({lh, ch, rh});
    int64_t height = th;
    // A gap is added only between parts that have height: top 20, an empty middle, bottom 10 and
    // spacing 5 make 35.
    if (height != 0 && middle != 0) height += fSpacing;
    height += middle;
    if (height != 0 && bh != 0) height += fSpacing;
    height += bh;
    return Clamp(height);
}

void KvelUIBorderLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    Pass pass;
    int32_t inner = 0;
    const int32_t h = Height(0, &inner);
    width = Clamp(int64_t(inner) + 2 * int64_t(fMargin));
    height = Clamp(int64_t(h) + 2 * int64_t(fMargin));
}

bool KvelUIBorderLayout::HasHeightForWidth() {
    Pass pass;
    return Follows(fTop) || Follows(fBottom) || Follows(fCenter);
}

int32_t KvelUIBorderLayout::GetHeightForWidth(int32_t width) {
    Pass pass;
    if (!HasHeightForWidth()) return -1;
    const int32_t inner = Clamp(std::max<int64_t>(int64_t(width) - 2 * int64_t(fMargin), 0));
    return Clamp(int64_t(Height(inner, nullptr)) + 2 * int64_t(fMargin));
}

// The order decides who gets the space. Top and bottom take the full width first, left and right
// share the height between them, and the centre receives the rest. Each placed region moves the
// edge that the next one starts from. When space runs short, top goes before bottom and left
// before right.
void KvelUIBorderLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    Pass pass;
    int64_t l = int64_t(x) + fMargin, t = int64_t(y) + fMargin;
    int64_t r = int64_t(x) + width - fMargin, b = int64_t(y) + height - fMargin;
    // Reads l and r by reference, so it gives the full inner width only while left and right have
    // not been placed; top and bottom must come first.
    auto regionHeight = [&](KvelUILayout& region) -> int64_t {
        int32_t mw = 0, mh = 0;
        region.MinimumSize(mw, mh);
        if (region.HeightFollowsWidth()) return region.EffectiveHeight(Clamp(std::max<int64_t>(r - l, 0)));
        return mh;
    };
    if (fTop) {
        const int64_t bottom = std::min(t + regionHeight(*fTop), b);
        fTop->PlaceIn(Clamp(l), Clamp(t), Clamp(r), Clamp(bottom));
        // With margin 0, height 200, a top of 30, a bottom of 20 and spacing 5, t becomes 35 here
        // and b becomes 175 below, leaving 140 for the middle row.
        t = bottom + fSpacing;
    }
    if (fBottom) {
        const int64_t top = std::max(b - regionHeight(*fBottom), t);
        fBottom->PlaceIn(Clamp(l), Clamp(top), Clamp(r), Clamp(b));
        b = top - fSpacing;
    }
    if (fLeft) {
        int32_t mw = 0, mh = 0;
        fLeft->MinimumSize(mw, mh);
        // Cut off at the remaining right edge, so a narrow frame shortens this region instead of
        // letting it run past the border.
        const int64_t right = std::min(l + mw, r);
        fLeft->PlaceIn(Clamp(l), Clamp(t), Clamp(right), Clamp(b));
        l = right + fSpacing;
    }
    if (fRight) {
        int32_t mw = 0, mh = 0;
        fRight->MinimumSize(mw, mh);
        const int64_t left = std::max(r - mw, l);
        fRight->PlaceIn(Clamp(left), Clamp(t), Clamp(r), Clamp(b));
        r = left - fSpacing;
    }
    if (fCenter) fCenter->PlaceIn(Clamp(l), Clamp(t), Clamp(r), Clamp(b));
}

// ---- Packed box ----

KvelUIPackedBoxLayout::KvelUIPackedBoxLayout(int32_t orientation, int32_t margin, int32_t spacing)
    : fBox(orientation, margin, spacing) {
    // The two orientations mirror each other: the box is held to its minimum on one axis and
    // stretched on the other.
    if (orientation == 0) fBox.SetSizePolicy(kSizePolicyMinimum, kSizePolicyFill);
    else fBox.SetSizePolicy(kSizePolicyFill, kSizePolicyMinimum);
}

// ---- Guide layout ----

int32_t KvelUIGuideRecord::GetLabelWidth() const {
    int32_t widest = 0;
    for (KvelUIGuideLayout* layout : layouts) {
        KvelUILayout* label = layout->GetLabel();
        if (!label) continue;
        int32_t w = 0, h = 0;
        label->MinimumSize(w, h);
        widest = std::max(widest, w);
    }
    return widest;
}

KvelUIGuideHandle KvelUIGuideLayout::CreateGuide(int32_t margin, int32_t spacing) {
    auto guide = std::make_shared<KvelUIGuideRecord>();
    guide->margin = margin;
    guide->spacing = spacing;
    return guide;
}

KvelUIGuideLayout::KvelUIGuideLayout(const KvelUIGuideHandle& guide, KvelUILayout* label, KvelUILayout* content)
    : fGuide(guide ? guide : CreateGuide(0, 0)) {
    // The inner centring layout reports the default policies to the right
    // alignment, so the label fills the shared column.
    if (label) fLabel = std::make_unique<KvelUIRightAlignLayout>(new KvelUICenterAlignLayout(label, 0), 0);
    if (content) fContent = std::make_unique<KvelUILeftAlignLayout>(content, 0);
    // The record holds plain pointers to its rows, which is why the destructor has to take this
    // one out again.
    fGuide->layouts.insert(this);
}

KvelUIGuideLayout::KvelUIGuideLayout(const KvelUIGuideHandle& guide, KvelUIPane* labelPane, KvelUIPane* contentPane,
                                     int32_t contentHorizontalPolicy)
    : KvelUIGuideLayout(guide, labelPane ? new KvelUIPaneLayout(labelPane, kSizePolicyFill, kSizePolicyMinimum) : nullptr,
                        contentPane ? new KvelUIPaneLayout(contentPane, contentHorizontalPolicy, kSizePolicyMinimum)
                                    : nullptr) {}

// The row's shared handle keeps the record alive until this has run, even when the caller has
// dropped its own.
KvelUIGuideLayout::~KvelUIGuideLayout() { fGuide->layouts.erase(this); }

// Takes the shared column width, not the label's own, because that is the width the label will be
// given.
int32_t KvelUIGuideLayout::LabelHeight(int32_t labelWidth) {
    if (!fLabel) return 0;
    if (fLabel->HeightFollowsWidth()) return fLabel->EffectiveHeight(labelWidth);
    int32_t w = 0, h = 0;
    fLabel->MinimumSize(w, h);
    return h;
}

void KvelUIGuideLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    Pass pass;
    const int32_t labelWidth = fGuide->GetLabelWidth();
    int32_t cw = 0, ch = 0;
    if (fContent) fContent->MinimumSize(cw, ch);
    int64_t w = labelWidth;
    // The gap counts only with something on both sides: label 72, spacing 8, content 100 and
    // margin 4 make 188.
    if (labelWidth != 0 && cw != 0) w += fGuide->spacing;
    w += cw;
    width = Clamp(w + 2 * int64_t(fGuide->margin));
    height = Clamp(std::max<int64_t>(LabelHeight(labelWidth), ch) + 2 * int64_t(fGuide->margin));
}

void KvelUIGuideLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    Pass pass;
    const int64_t m = fGuide->margin;
    const int32_t labelWidth = fGuide->GetLabelWidth();
    if (fLabel) fLabel->PlaceIn(Clamp(x + m), Clamp(y + m), Clamp(x + m + labelWidth), Clamp(int64_t(y) + height - m));
    if (fContent) {
        // Each row uses the same column width, so rows placed at the same x line up their
        // contents. With x 0, margin 4, label 72 and spacing 8 the content starts at 84.
        const int64_t start = x + m + labelWidth + (labelWidth != 0 ? fGuide->spacing : 0);
        fContent->PlaceIn(Clamp(start), Clamp(y + m), Clamp(int64_t(x) + width - m), Clamp(int64_t(y) + height - m));
    }
}

// Only the content decides. A label whose height follows its width has a width fixed by the
// column, not by the row.
bool KvelUIGuideLayout::HasHeightForWidth() {
    Pass pass;
    return fContent && fContent->HeightFollowsWidth() && !KeepsWidth(fContent->GetHorizontalPolicy());
}

int32_t KvelUIGuideLayout::GetHeightForWidth(int32_t width) {
    Pass pass;
    if (!HasHeightForWidth()) return -1;
    const int64_t m = fGuide->margin;
    const int32_t labelWidth = fGuide->GetLabelWidth();
    const int32_t contentWidth = Clamp(std::max<int64_t>(int64_t(width) - 2 * m - labelWidth, 0));
    const int64_t content = fContent->EffectiveHeight(contentWidth);
    return Clamp(std::max<int64_t>(LabelHeight(labelWidth), content) + 2 * m);
}

// ---- Card layout ----

void KvelUICardLayout::AddCard(int32_t id, KvelUIPane* pane) {
    if (!pane) return;
    // The first card added becomes the current one and is shown; later ones are hidden until
    // ShowCard picks them.
    if (fCards.empty()) {
        fCurrent = id;
        pane->Show();
    } else {
        pane->Hide();
    }
    fCards[id] = pane;
}

KvelUIPane* KvelUICardLayout::GetCard(int32_t id) const {
    auto found = fCards.find(id);
    return found == fCards.end() ? nullptr : found->second;
}

// An unknown id leaves the present card showing, so the stack does not go blank.
void KvelUICardLayout::ShowCard(int32_t id) {
    if (id == fCurrent) return;
    KvelUIPane* next = GetCard(id);
    if (!next) return;
    if (KvelUIPane* current = GetCard(fCurrent)) {
        // SetFrame reaches only the current card, so a hidden one may hold an outdated frame and
        // has to take over the present one before it is shown.
        next->SetFrame(current->GetFrame());
        current->Hide();
    }
    next->Show();
    fCurrent = id;
}

void KvelUICardLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (KvelUIPane* current = GetCard(fCurrent))
        current->SetFrame(MakeRect(y, x, Clamp(int64_t(y) + height), Clamp(int64_t(x) + width)));
}

// For a pane whose height does not follow its width, the width is ignored and the preferred height
// is used.
int32_t KvelUICardLayout::CardHeight(KvelUIPane* pane, int32_t width) {
    if (pane->HasHeightForWidth()) return pane->GetHeightForWidth(width);
    int32_t w = 0, h = 0;
    pane->GetPreferredSize(w, h);
    return h;
}

void KvelUICardLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    width = height = 0;
    // The width must be final before any height is asked for, as heights may depend on it. It
    // covers all cards even when only the current one sets the height, so switching cards leaves
    // the width alone. Cards preferring 200 by 50 and 300 by 40, both of fixed height, give 300 by
    // 50, or 300 by 40 when sized by the second.
    for (const auto& card : fCards) {
        int32_t w = 0, h = 0;
        card.second->GetPreferredSize(w, h);
        width = std::max(width, w);
    }
    if (fSizeByCurrent) {
        KvelUIPane* current = GetCard(fCurrent);
        height = current ? CardHeight(current, width) : 0;
        return;
    }
    for (const auto& card : fCards) height = std::max(height, CardHeight(card.second, width));
}

bool KvelUICardLayout::HasHeightForWidth() {
    if (fSizeByCurrent) {
        KvelUIPane* current = GetCard(fCurrent);
        return current && current->HasHeightForWidth();
    }
    // One such card is enough, because the tallest card at the given width sets the height of the
    // stack.
    for (const auto& card : fCards)
        if (card.second->HasHeightForWidth()) return true;
    return false;
}

int32_t KvelUICardLayout::GetHeightForWidth(int32_t width) {
    if (!HasHeightForWidth()) return -1;
    // The check above has shown that a current card exists, so the lookup cannot yield null here.
    if (fSizeByCurrent) return CardHeight(GetCard(fCurrent), width);
    int32_t height = 0;
    for (const auto& card : fCards) height = std::max(height, CardHeight(card.second, width));
    return height;
}

// ---- Scroll view layout ----

namespace {
void Preferred(KvelUIPane* pane, int32_t& width, int32_t& height) {
    width = height = 0;
    if (pane) pane->GetPreferredSize(width, height);
}
}  // namespace

void KvelUIScrollViewLayout::SetVerticalScrollBar(KvelUIPane* pane) {
    if (pane == fVerticalScrollBar) return;
    fVerticalScrollBar = pane;
    // The corner fills the spot beside the header and above the vertical bar, so it is visible
    // only while both exist. A new bar therefore has to settle its visibility too.
    if (!fCorner) return;
    if (fHeader && fVerticalScrollBar) fCorner->Show();
    else fCorner->Hide();
}

void KvelUIScrollViewLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    int32_t hw, hh, cw, ch, vw, vh, bw, bh;
    Preferred(fHeader, hw, hh);
    Preferred(fContent, cw, ch);
    Preferred(fVerticalScrollBar, vw, vh);
    Preferred(fHorizontalScrollBar, bw, bh);
    int64_t h = fHeader ? hh : 0;
    // The header's width counts only when the content's width does; otherwise the header may be
    // wider than the view, as it scrolls along with the content.
    int64_t w = fHeader && fContentWidthFromContent ? hw : 0;
    int64_t partW = 0, partH = 0;
    if (fContent) {
        // With a default content of 200 by 100, a header 20 high, a vertical bar 15 wide and a
        // horizontal bar 15 high, the result is 215 by 135, provided neither bar is longer than
        // the side it runs along.
        partW = fContentWidthFromContent ? cw : fDefaultContentWidth;
        partH = fContentHeightFromContent ? ch : fDefaultContentHeight;
    }
    if (fVerticalScrollBar) {
        partW += vw;
        partH = std::max<int64_t>(partH, vh);
    }
    h += partH;
    w = std::max(w, partW);
    if (fHorizontalScrollBar) {
        w = std::max<int64_t>(w, bw);
        h += bh;
    }
    width = Clamp(w);
    height = Clamp(h);
}

void KvelUIScrollViewLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t hw, hh, vw, vh, bw, bh;
    Preferred(fHeader, hw, hh);
    Preferred(fVerticalScrollBar, vw, vh);
    Preferred(fHorizontalScrollBar, bw, bh);
    const int32_t right = Clamp(int64_t(x) + width), bottom = Clamp(int64_t(y) + height);
    // These three edges divide the area. For 400 by 300 at the origin, with a header 20 high and
    // both bars 15 thick, cr is 385, ct 20 and cb 285. The limits keep the edges in order when
    // space is short: the header takes its height first and the horizontal bar gets what is left.
    const int32_t cr = fVerticalScrollBar ? Clamp(std::max<int64_t>(int64_t(right) - vw, x)) : right;
    const int32_t ct = fHeader ? Clamp(std::min<int64_t>(int64_t(y) + hh, bottom)) : y;
    const int32_t cb = fHorizontalScrollBar ? Clamp(std::max<int64_t>(int64_t(bottom) - bh, ct)) : bottom;
    if (fHorizontalScrollBar) fHorizontalScrollBar->SetFrame(MakeRect(cb, x, bottom, cr));
    if (fVerticalScrollBar) fVerticalScrollBar->SetFrame(MakeRect(ct, cr, cb, right));
    if (fContent) fContent->SetFrame(MakeRect(ct, x, cb, cr));
    if (fHeader) {
        const int32_t scrolled = fHorizontalScrollBar ? fHorizontalScrollValue : 0;
        // Scrolling moves only the left edge: a value of 30 puts it at -30 while the right edge
        // stays at cr, so the header grows wider and still reaches the vertical bar.
        fHeader->SetFrame(MakeRect(y, Clamp(int64_t(x) - scrolled), ct, cr));
    }
    if (fCorner && fHeader && fVerticalScrollBar) fCorner->SetFrame(MakeRect(y, cr, ct, right));
}

}  // namespace KvelUI
