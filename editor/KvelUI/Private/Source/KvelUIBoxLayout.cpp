/*
 * Arranges child layouts side by side or one below the other and works out how much room they need
 * together. Measuring and placing both start from the children's minimum sizes, correct the
 * heights that follow a width, and then either add up the extents or deal out the free room by
 * weight. The two sides have to treat gaps, margins and weights alike, or the size the box reports
 * would not match the frame it later fills.
 */
#include "KvelUIBoxLayout.h"

#include <algorithm>

#include "KvelUIPaneLayout.h"

namespace KvelUI {

using LayoutMath::CeilDiv;
using LayoutMath::Clamp;
using LayoutMath::Share;

KvelUIBoxLayout::KvelUIBoxLayout(int32_t orientation, int32_t margin, int32_t spacing)
    : KvelUIContainingLayout(margin, spacing), fOrientation(orientation) {}

KvelUIBoxLayout::~KvelUIBoxLayout() = default;

void KvelUIBoxLayout::AddLayout(KvelUILayout* layout, int32_t weight) {
    if (!layout) return;
    fChildren.emplace_back(layout);
    // One weight is pushed for each child, so both vectors share their indexes; every loop below
    // relies on that.
    fWeights.push_back(LayoutMath::Weight(weight));
    fTotalWeight = Clamp(int64_t(fTotalWeight) + fWeights.back());
}

void KvelUIBoxLayout::AddPane(KvelUIPane* pane, int32_t weight, int32_t horizontalPolicy, int32_t verticalPolicy) {
    AddLayout(new KvelUIPaneLayout(pane, horizontalPolicy, verticalPolicy), weight);
}

void KvelUIBoxLayout::ReadMinimums(std::vector<int32_t>& mw, std::vector<int32_t>& mh) {
    mw.assign(fChildren.size(), 0);
    mh.assign(fChildren.size(), 0);
    for (size_t i = 0; i < fChildren.size(); ++i) fChildren[i]->MinimumSize(mw[i], mh[i]);
}

// Finds the smallest room per unit of weight that gives each weighted child its minimum. With
// minimums 50 (weight 1) and 60 (weight 2) the units are 50 and 30, so 50 wins and the pair takes
// 3 * 50 = 150. A fixed child of 40, spacing 5 and margin 10 make that 40 + 2 * 5 + 150 + 20 =
// 220.
int32_t KvelUIBoxLayout::PrimaryExtent(const std::vector<int32_t>& primary) {
    const size_t n = fChildren.size();
    int64_t fixed = 0, unit = 0;
    size_t empty = 0, weighted = 0;
    for (size_t i = 0; i < n; ++i) {
        if (fWeights[i] == 0) {
            if (primary[i] == 0) ++empty;
            else fixed += primary[i];
        } else {
            unit = std::max<int64_t>(unit, CeilDiv(primary[i], fWeights[i]));
            ++weighted;
        }
    }
    // A unit of 0 means that the weighted children all have no extent, so they cause no gaps
    // either.
    if (unit == 0) empty += weighted;
    const int64_t gaps = std::max<int64_t>(int64_t(n) - int64_t(empty) - 1, 0);
    return Clamp(fixed + int64_t(fSpacing) * gaps + int64_t(fTotalWeight) * unit + 2 * int64_t(fMargin));
}

int32_t KvelUIBoxLayout::FixedExtent(const std::vector<int32_t>& mw, const std::vector<int32_t>& mh) {
    const size_t n = fChildren.size();
    int64_t fixed = 0;
    size_t zero = 0;
    int32_t widest = 0;
    for (int32_t w : mw) widest = std::max(widest, w);
    // Weighted children add no length here but still count for the gaps; weight-0 children without
    // extent do not.
    for (size_t i = 0; i < n; ++i) {
        if (fWeights[i] != 0) continue;
        const int32_t p = IsRow() ? mw[i] : mh[i];
        if (p == 0) {
            ++zero;
            continue;
        }
        if (!IsRow() && fChildren[i]->HeightFollowsWidth()) fixed += fChildren[i]->EffectiveHeight(widest);
        else fixed += p;
    }
    const int64_t gaps = std::max<int64_t>(int64_t(n) - int64_t(zero) - 1, 0);
    return Clamp(fixed + int64_t(fSpacing) * gaps + 2 * int64_t(fMargin));
}

void KvelUIBoxLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    Pass pass;
    std::vector<int32_t> mw, mh;
    ReadMinimums(mw, mh);
    const size_t n = fChildren.size();
    if (IsRow()) {
        // A weighted child in a row will be weight * unit wide, which can exceed its own minimum,
        // so its height is asked for at that width. This has to happen before the cross extent is
        // taken from mh.
        int64_t unit = 0;
        for (size_t i = 0; i < n; ++i)
            if (fWeights[i] != 0) unit = std::max<int64_t>(unit, CeilDiv(mw[i], fWeights[i]));
        for (size_t i = 0; i < n; ++i)
            if (fWeights[i] != 0 && fChildren[i]->HeightFollowsWidth())
                mh[i] = fChildren[i]->EffectiveHeight(Clamp(int64_t(fWeights[i]) * unit));
    } else {
        // In a column the children share one width, at least the widest minimum, so the heights
        // are asked for at that width.
        int32_t widest = 0;
        for (int32_t w : mw) widest = std::max(widest, w);
        for (size_t i = 0; i < n; ++i)
            if (fChildren[i]->HeightFollowsWidth()) mh[i] = fChildren[i]->EffectiveHeight(widest);
    }
    const std::vector<int32_t>& primary = IsRow() ? mw : mh;
    const std::vector<int32_t>& cross = IsRow() ? mh : mw;
    int32_t crossExtent = 0;
    for (int32_t q : cross) crossExtent = std::max(crossExtent, q);
    const int32_t primaryExtent = PrimaryExtent(primary);
    const int32_t crossTotal = Clamp(int64_t(crossExtent) + 2 * int64_t(fMargin));
    width = IsRow() ? primaryExtent : crossTotal;
    height = IsRow() ? crossTotal : primaryExtent;
}

void KvelUIBoxLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    Pass pass;
    std::vector<int32_t> mw, mh;
    ReadMinimums(mw, mh);
    const size_t n = fChildren.size();
    const int32_t innerWidth = Clamp(int64_t(width) - 2 * int64_t(fMargin));
    const int32_t innerHeight = Clamp(int64_t(height) - 2 * int64_t(fMargin));
    if (!IsRow())
        for (size_t i = 0; i < n; ++i)
            if (fChildren[i]->HeightFollowsWidth()) mh[i] = fChildren[i]->EffectiveHeight(innerWidth);
    const int32_t fixed = FixedExtent(mw, mh);
    std::vector<int32_t> size = IsRow() ? mw : mh;
    // Each child's share is taken out of both the free room and the remaining weight, so what
    // rounding leaves over stays available to later children. With 100 free and weights 1 and 2, a
    // first share of 33 leaves 67 for weight 2 of 2.
    int64_t free = int64_t(IsRow() ? width : height) - fixed;
    int64_t rest = fTotalWeight;
    for (size_t i = 0; i < n; ++i) {
        if (fWeights[i] == 0) continue;
        const int32_t share = Share(free, fWeights[i], rest);
        size[i] = share;
        free -= share;
        rest -= fWeights[i];
    }
    // The running position is 64-bit and is clamped only when handed to a child, so large frames
    // do not overflow while adding.
    int64_t cx = int64_t(x) + fMargin, cy = int64_t(y) + fMargin;
    for (size_t i = 0; i < n; ++i) {
        if (IsRow()) {
            fChildren[i]->PlaceIn(Clamp(cx), Clamp(cy), Clamp(cx + size[i]), Clamp(cy + innerHeight));
            // A child without extent is still placed, but takes no gap, as in the measuring code.
            if (size[i] != 0) cx += int64_t(size[i]) + fSpacing;
        } else {
            fChildren[i]->PlaceIn(Clamp(cx), Clamp(cy), Clamp(cx + innerWidth), Clamp(cy + size[i]));
            if (size[i] != 0) cy += int64_t(size[i]) + fSpacing;
        }
    }
}

bool KvelUIBoxLayout::HasHeightForWidth() {
    Pass pass;
    // A row's weight-0 children keep their minimum width whatever the row gets, so their height
    // cannot depend on it. In a column every child gets the full inner width and counts.
    for (size_t i = 0; i < fChildren.size(); ++i)
        if ((!IsRow() || fWeights[i] != 0) && fChildren[i]->HeightFollowsWidth()) return true;
    return false;
}

int32_t KvelUIBoxLayout::GetHeightForWidth(int32_t width) {
    Pass pass;
    std::vector<int32_t> mw, mh;
    ReadMinimums(mw, mh);
    const size_t n = fChildren.size();
    if (!IsRow()) {
        const int32_t inner = Clamp(std::max<int64_t>(int64_t(width) - 2 * int64_t(fMargin), 0));
        for (size_t i = 0; i < n; ++i)
            if (fChildren[i]->HeightFollowsWidth()) mh[i] = fChildren[i]->EffectiveHeight(inner);
        return PrimaryExtent(mh);
    }
    // Deals out the width exactly as SetFrame does; a change to one has to be made in the other,
    // or the height is asked for at widths the children never get.
    int64_t free = int64_t(width) - FixedExtent(mw, mh);
    int64_t rest = fTotalWeight;
    for (size_t i = 0; i < n; ++i) {
        if (fWeights[i] == 0) continue;
        const int32_t share = Share(free, fWeights[i], rest);
        rest -= fWeights[i];
        free -= share;
        if (fChildren[i]->HeightFollowsWidth()) mh[i] = fChildren[i]->EffectiveHeight(share);
    }
    int32_t tallest = 0;
    for (int32_t h : mh) tallest = std::max(tallest, h);
    return Clamp(int64_t(tallest) + 2 * int64_t(fMargin));
}

}  // namespace KvelUI
