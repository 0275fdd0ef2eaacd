/*
 * Answers a container's questions about its child layouts and places a child in its cell.
 * MinimumSize, HeightFollowsWidth and EffectiveHeight wrap the virtual operations and keep each
 * answer stamped with the pass number, so a stamp from an earlier pass no longer matches. PlaceIn
 * uses all three to work out the rectangle it hands to SetFrame.
 */
#include "KvelUILayout.h"

#include <algorithm>
#include <limits>

namespace KvelUI {

namespace {
// The UI thread's passes; a thread of its own keeps its own.
thread_local uint64_t gPass = 0;
thread_local int32_t gPassDepth = 0;
bool gCacheEnabled = true;

bool Caching() { return gCacheEnabled && gPassDepth > 0; }
}  // namespace

KvelUILayout::Pass::Pass() {
    // Only the outermost pass takes a new number; nested ones share it and its kept answers. The
    // first number is 1, so the initial stamp 0 never matches inside a pass.
    if (gPassDepth++ == 0) ++gPass;
}

KvelUILayout::Pass::~Pass() { --gPassDepth; }

void KvelUILayout::SetPassCacheEnabled(bool enabled) { gCacheEnabled = enabled; }

void KvelUILayout::SetSizePolicy(int32_t horizontal, int32_t vertical) {
    fHorizontalPolicy = horizontal;
    fVerticalPolicy = vertical;
}

void KvelUILayout::GetSizePolicy(int32_t& horizontal, int32_t& vertical) {
    horizontal = fHorizontalPolicy;
    vertical = fVerticalPolicy;
}

void KvelUILayout::MinimumSize(int32_t& width, int32_t& height) {
    if (Caching() && fMinimumPass == gPass) {
        width = fMinimumWidth;
        height = fMinimumHeight;
        return;
    }
    width = height = 0;
    GetMinimumSize(width, height);
    if (Caching()) {
        fMinimumPass = gPass;
        fMinimumWidth = width;
        fMinimumHeight = height;
    }
}

bool KvelUILayout::HeightFollowsWidth() {
    if (Caching() && fHeightForWidthPass == gPass) return fHasHeightForWidth;
    const bool has = HasHeightForWidth();
    if (Caching()) {
        fHeightForWidthPass = gPass;
        fHasHeightForWidth = has;
    }
    return has;
}

int32_t KvelUILayout::EffectiveHeight(int32_t width) {
    if (!HeightFollowsWidth()) return -1;
    int32_t h = 0, v = 0;
    GetSizePolicy(h, v);
    if (h == kSizePolicyMinimum || h == kSizePolicyCurrent || v == kSizePolicyCurrent) {
        int32_t mw = 0, mh = 0;
        MinimumSize(mw, mh);
        return mh;
    }
    // Only the latest width is kept; asking for another width computes again and replaces it.
    if (Caching() && fHeightPass == gPass && fHeightWidth == width) return fHeight;
    const int32_t height = GetHeightForWidth(width);
    if (Caching()) {
        fHeightPass = gPass;
        fHeightWidth = width;
        fHeight = height;
    }
    return height;
}

void KvelUILayout::PlaceIn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Taken in 64 bits so that the difference cannot overflow; a right edge before the left one
    // counts as width 0.
    int64_t w = std::max<int64_t>(int64_t(right) - left, 0);
    int64_t h = std::max<int64_t>(int64_t(bottom) - top, 0);
    int64_t x = left, y = top;
    int32_t mw = 0, mh = 0;
    MinimumSize(mw, mh);
    int32_t hp = 0, vp = 0;
    GetSizePolicy(hp, vp);
    if (hp == kSizePolicyMinimum || hp == kSizePolicyCurrent) {
        // A cell 100 wide with a minimum of 40 moves x right by 30; a cell of 40 with a minimum of
        // 100 moves it left by 30, overhanging both sides equally.
        if (w < mw) x -= (mw - w) / 2;
        else if (w > mw) x += (w - mw) / 2;
        w = mw;
    }
    // The width must be settled by now, since the height may depend on it.
    const int64_t needed = HeightFollowsWidth() ? EffectiveHeight(LayoutMath::Clamp(w)) : mh;
    if (vp == kSizePolicyMinimum || vp == kSizePolicyCurrent) {
        if (h < needed) y -= (needed - h) / 2;
        else if (h > needed) y += (h - needed) / 2;
        h = needed;
    }
    SetFrame(LayoutMath::Clamp(x), LayoutMath::Clamp(y), LayoutMath::Clamp(w), LayoutMath::Clamp(h));
}

namespace LayoutMath {

int32_t Clamp(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

int32_t CeilDiv(int64_t a, int64_t b) { return Clamp((a + b - 1) / b); }

// Rounds up, so 10 over three weights of 1 gives 4; with that share and weight taken off, 6 over 2
// gives 3 and the last gets 3. The rest must not be 0.
int32_t Share(int64_t free, int64_t weight, int64_t rest) { return Clamp((free * weight + rest - 1) / rest); }

}  // namespace LayoutMath

}  // namespace KvelUI
