#pragma once
// The smaller layouts: a child pushed to one side, a fixed-size spacer,
// five border regions, a box that keeps its natural size in its own
// direction, labelled rows sharing one label column, a stack of cards and
// the parts of a scroll view.
#include <map>
#include <memory>
#include <set>

#include "KvelUIBoxLayout.h"

namespace KvelUI {

// One child, kept margin away from the frame and pushed to one side in the
// directions in which it keeps its own size (policy 1 or 2).
class KvelUIAlignLayout : public KvelUILayout {
public:
    enum : int32_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kCenter = 4 };
    KvelUIAlignLayout(KvelUILayout* child, int32_t alignment, int32_t margin);
    // The pane in a new pane leaf of those policies.
    KvelUIAlignLayout(KvelUIPane* pane, int32_t alignment, int32_t margin, int32_t horizontalPolicy,
                      int32_t verticalPolicy);
    ~KvelUIAlignLayout() override;

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

    KvelUILayout* GetChild() const { return fChild.get(); }

private:
    std::unique_ptr<KvelUILayout> fChild;
    int32_t fAlignment;
    int32_t fMargin;
};

class KvelUITopAlignLayout : public KvelUIAlignLayout {
public:
    KvelUITopAlignLayout(KvelUILayout* child, int32_t margin) : KvelUIAlignLayout(child, kTop, margin) {}
    KvelUITopAlignLayout(KvelUIPane* pane, int32_t margin, int32_t horizontalPolicy, int32_t verticalPolicy)
        : KvelUIAlignLayout(pane, kTop, margin, horizontalPolicy, verticalPolicy) {}
};
class KvelUIBottomAlignLayout : public KvelUIAlignLayout {
public:
    KvelUIBottomAlignLayout(KvelUILayout* child, int32_t margin) : KvelUIAlignLayout(child, kBottom, margin) {}
    KvelUIBottomAlignLayout(KvelUIPane* pane, int32_t margin, int32_t horizontalPolicy, int32_t verticalPolicy)
        : KvelUIAlignLayout(pane, kBottom, margin, horizontalPolicy, verticalPolicy) {}
};
class KvelUILeftAlignLayout : public KvelUIAlignLayout {
public:
    KvelUILeftAlignLayout(KvelUILayout* child, int32_t margin) : KvelUIAlignLayout(child, kLeft, margin) {}
    KvelUILeftAlignLayout(KvelUIPane* pane, int32_t margin, int32_t horizontalPolicy, int32_t verticalPolicy)
        : KvelUIAlignLayout(pane, kLeft, margin, horizontalPolicy, verticalPolicy) {}
};
class KvelUIRightAlignLayout : public KvelUIAlignLayout {
public:
    KvelUIRightAlignLayout(KvelUILayout* child, int32_t margin) : KvelUIAlignLayout(child, kRight, margin) {}
    KvelUIRightAlignLayout(KvelUIPane* pane, int32_t margin, int32_t horizontalPolicy, int32_t verticalPolicy)
        : KvelUIAlignLayout(pane, kRight, margin, horizontalPolicy, verticalPolicy) {}
};
class KvelUICenterAlignLayout : public KvelUIAlignLayout {
public:
    KvelUICenterAlignLayout(KvelUILayout* child, int32_t margin) : KvelUIAlignLayout(child, kCenter, margin) {}
    KvelUICenterAlignLayout(KvelUIPane* pane, int32_t margin, int32_t horizontalPolicy, int32_t verticalPolicy)
        : KvelUIAlignLayout(pane, kCenter, margin, horizontalPolicy, verticalPolicy) {}
};

// An empty space of a given minimum size.
class KvelUIAreaLayout : public KvelUILayout {
public:
    KvelUIAreaLayout(int32_t width, int32_t height) : fWidth(width), fHeight(height) {}
    void SetSize(int32_t width, int32_t height) {
        fWidth = width;
        fHeight = height;
    }
    void SetFrame(int32_t, int32_t, int32_t, int32_t) override {}
    void GetMinimumSize(int32_t& width, int32_t& height) override {
        width = fWidth;
        height = fHeight;
    }

private:
    int32_t fWidth;
    int32_t fHeight;
};

// Top and bottom take their heights across the whole width, left and right
// their widths between them, the centre the rest. Setting a region deletes
// its previous layout (null empties it).
class KvelUIBorderLayout : public KvelUIContainingLayout {
public:
    KvelUIBorderLayout(int32_t margin, int32_t spacing) : KvelUIContainingLayout(margin, spacing) {}
    ~KvelUIBorderLayout() override;

    void SetLeftLayout(KvelUILayout* layout) { Put(fLeft, layout); }
    void SetRightLayout(KvelUILayout* layout) { Put(fRight, layout); }
    void SetTopLayout(KvelUILayout* layout) { Put(fTop, layout); }
    void SetBottomLayout(KvelUILayout* layout) { Put(fBottom, layout); }
    void SetCenterLayout(KvelUILayout* layout) { Put(fCenter, layout); }
    // The pane in a new pane leaf of those policies.
    void SetLeftPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);
    void SetRightPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);
    void SetTopPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);
    void SetBottomPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);
    void SetCenterPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

private:
    static void Put(std::unique_ptr<KvelUILayout>& region, KvelUILayout* layout) {
        if (region.get() != layout) region.reset(layout);
    }
    // The height of the regions (margins excluded) at an inner width, and
    // the inner width of the minimum (-1: compute it).
    int32_t Height(int32_t innerWidth, int32_t* minimumWidth);

    std::unique_ptr<KvelUILayout> fLeft, fRight, fTop, fBottom, fCenter;
};

// A box that keeps its natural size in its own direction and sits centred
// in a larger cell, while filling the cell across.
class KvelUIPackedBoxLayout : public KvelUILayout {
public:
    KvelUIPackedBoxLayout(int32_t orientation, int32_t margin, int32_t spacing);
    void AddLayout(KvelUILayout* layout, int32_t weight) { fBox.AddLayout(layout, weight); }
    void AddPane(KvelUIPane* pane, int32_t weight, int32_t horizontalPolicy, int32_t verticalPolicy) {
        fBox.AddPane(pane, weight, horizontalPolicy, verticalPolicy);
    }

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override { fBox.SetFrame(x, y, width, height); }
    void GetMinimumSize(int32_t& width, int32_t& height) override { fBox.GetMinimumSize(width, height); }
    bool HasHeightForWidth() override { return fBox.HasHeightForWidth(); }
    int32_t GetHeightForWidth(int32_t width) override { return fBox.GetHeightForWidth(width); }
    void SetSizePolicy(int32_t horizontal, int32_t vertical) override { fBox.SetSizePolicy(horizontal, vertical); }
    void GetSizePolicy(int32_t& horizontal, int32_t& vertical) override { fBox.GetSizePolicy(horizontal, vertical); }

private:
    KvelUIBoxLayout fBox;
};

class KvelUIGuideLayout;

// The guide record: the label column shared by the guide layouts of one
// form, with their margin and spacing.
struct KvelUIGuideRecord {
    int32_t margin = 0;
    int32_t spacing = 0;
    std::set<KvelUIGuideLayout*> layouts;
    // The widest label minimum of the registered layouts (0 without labels).
    int32_t GetLabelWidth() const;
};
using KvelUIGuideHandle = std::shared_ptr<KvelUIGuideRecord>;

// A labelled row: the label right-aligned in the guide's shared column,
// the content after it.
class KvelUIGuideLayout : public KvelUILayout {
public:
    static KvelUIGuideHandle CreateGuide(int32_t margin, int32_t spacing);
    // Label and content as wrapped for the row (either may be null):
    // the label filling the shared column, centred vertically at its own
    // height; the content left-aligned.
    KvelUIGuideLayout(const KvelUIGuideHandle& guide, KvelUILayout* label, KvelUILayout* content);
    // The label pane filling the column at its own height, the content
    // pane with the given horizontal policy at its own height (either may
    // be null).
    KvelUIGuideLayout(const KvelUIGuideHandle& guide, KvelUIPane* labelPane, KvelUIPane* contentPane,
                      int32_t contentHorizontalPolicy);
    ~KvelUIGuideLayout() override;

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

    KvelUILayout* GetLabel() const { return fLabel.get(); }

private:
    int32_t LabelHeight(int32_t labelWidth);

    KvelUIGuideHandle fGuide;
    std::unique_ptr<KvelUILayout> fLabel;
    std::unique_ptr<KvelUILayout> fContent;
};

// Panes (not owned) by card id, one of them shown: the current card.
class KvelUICardLayout : public KvelUILayout {
public:
    KvelUICardLayout() = default;
    // Null is ignored; the first card is shown and current, later ones
    // hidden; an id taken already gets the new pane.
    void AddCard(int32_t id, KvelUIPane* pane);
    // The card takes the current card's frame and is shown in its place.
    void ShowCard(int32_t id);
    void RemoveCard(int32_t id) { fCards.erase(id); }
    KvelUIPane* GetCard(int32_t id) const;
    int32_t GetCurrentCard() const { return fCurrent; }
    // Measured by the current card alone instead of the largest.
    void SetSizeByCurrentCard(bool on) { fSizeByCurrent = on; }

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

private:
    // The card's height at a width: its height for width when it has one,
    // else its preferred height.
    static int32_t CardHeight(KvelUIPane* pane, int32_t width);

    bool fSizeByCurrent = false;
    std::map<int32_t, KvelUIPane*> fCards;
    int32_t fCurrent = 0;
};

// The parts of a scroll view (panes, not owned): a header above the
// content that scrolls sideways with it, the content, two scroll bars and
// the corner between header and vertical bar. The owning scroll pane sets
// the fields and tells the layout the horizontal scroll position.
class KvelUIScrollViewLayout : public KvelUILayout {
public:
    KvelUIScrollViewLayout() = default;
    // The same pane again changes nothing; the corner is shown only with
    // both a header and a vertical bar.
    void SetVerticalScrollBar(KvelUIPane* pane);
    void SetUseContentHeight(bool on) { fContentHeightFromContent = on; }

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;

    KvelUIPane* fHeader = nullptr;
    KvelUIPane* fCorner = nullptr;
    KvelUIPane* fHorizontalScrollBar = nullptr;
    KvelUIPane* fVerticalScrollBar = nullptr;
    KvelUIPane* fContent = nullptr;
    int32_t fDefaultContentWidth = 100;
    int32_t fDefaultContentHeight = 100;
    bool fContentWidthFromContent = false;
    bool fContentHeightFromContent = false;
    // The horizontal scroll bar's current value.
    int32_t fHorizontalScrollValue = 0;
};

}  // namespace KvelUI
