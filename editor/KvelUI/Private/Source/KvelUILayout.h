#pragma once
// Geometry managers. A containing pane owns one layout and hands it its
// frame (left x, top y, width, height); the layouts form a tree whose
// leaves place one pane or keep an empty space.
//
// Containers ask their children for minimums, heights for widths and
// policies several times per call. Within one outermost layout call (a
// pass) a child's answers cannot change, so they are kept for the rest of
// the pass: a deep tree then costs its size, not three calls per level
// and level.
#include <cstdint>

namespace KvelUI {

enum KvelUISizePolicy : int32_t {
    kSizePolicyFill = 0,       // stretched over its cell
    kSizePolicyMinimum = 1,    // its minimum, centred in its cell
    kSizePolicyCurrent = 2,    // as minimum; a pane leaf's minimum is its present size
    kSizePolicyNoMinimum = 3,  // as fill; a pane leaf's minimum is zero
};

class KvelUILayout {
public:
    KvelUILayout() = default;
    virtual ~KvelUILayout() = default;
    KvelUILayout(const KvelUILayout&) = delete;
    KvelUILayout& operator=(const KvelUILayout&) = delete;

    virtual void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void GetMinimumSize(int32_t& width, int32_t& height) = 0;
    virtual void GetPreferredSize(int32_t& width, int32_t& height) { GetMinimumSize(width, height); }
    virtual bool HasHeightForWidth() { return false; }
    // -1: no answer.
    virtual int32_t GetHeightForWidth(int32_t /*width*/) { return -1; }
    virtual void SetSizePolicy(int32_t horizontal, int32_t vertical);
    virtual void GetSizePolicy(int32_t& horizontal, int32_t& vertical);

    int32_t GetHorizontalPolicy() const { return fHorizontalPolicy; }
    int32_t GetVerticalPolicy() const { return fVerticalPolicy; }

    // What a container asks of a child: the same answers as the virtual
    // operations, kept for the rest of the running pass.
    void MinimumSize(int32_t& width, int32_t& height);
    bool HeightFollowsWidth();
    // The child's height at a width as its container sees it: -1 without
    // height for width; its minimum height when it keeps its minimum width
    // or its present height; else its height for that width.
    int32_t EffectiveHeight(int32_t width);
    // Frames the child in a rectangle (left, top, right, bottom): filled in
    // a direction of policy 0 or 3, kept at its minimum (vertically: its
    // height for its width) and centred for policy 1 or 2.
    void PlaceIn(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Opened by every container operation; the outermost one starts a pass
    // (and forgets what earlier passes kept).
    class Pass {
    public:
        Pass();
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };
    // For measuring the saving only: with false every answer is asked again.
    static void SetPassCacheEnabled(bool enabled);

private:
    int32_t fHorizontalPolicy = kSizePolicyFill;
    int32_t fVerticalPolicy = kSizePolicyFill;
    // Answers of the pass numbered fPass (0: none kept).
    uint64_t fMinimumPass = 0;
    int32_t fMinimumWidth = 0, fMinimumHeight = 0;
    uint64_t fHeightForWidthPass = 0;
    bool fHasHeightForWidth = false;
    uint64_t fHeightPass = 0;
    int32_t fHeightWidth = 0, fHeight = 0;
};

// A layout with an empty border (margin, on all four sides) and a gap
// between neighbouring non-empty children (spacing).
class KvelUIContainingLayout : public KvelUILayout {
public:
    KvelUIContainingLayout(int32_t margin, int32_t spacing) : fMargin(margin), fSpacing(spacing) {}
    void SetMargin(int32_t margin) { fMargin = margin; }
    int32_t GetMargin() const { return fMargin; }
    int32_t GetSpacing() const { return fSpacing; }

protected:
    int32_t fMargin;
    int32_t fSpacing;
};

// Integer helpers of the containers. Weights below 0 count as 0.
namespace LayoutMath {
inline int32_t Weight(int32_t weight) { return weight < 0 ? 0 : weight; }
// ceil(a / b) for a >= 0, b > 0.
int32_t CeilDiv(int64_t a, int64_t b);
// (free × weight + rest − 1) / rest, truncated toward zero, in 64 bits.
int32_t Share(int64_t free, int64_t weight, int64_t rest);
int32_t Clamp(int64_t value);
}  // namespace LayoutMath

}  // namespace KvelUI
