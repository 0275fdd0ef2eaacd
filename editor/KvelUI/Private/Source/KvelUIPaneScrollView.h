#pragma once
// A container of a content pane, an optional list header and two scroll
// bars, each shown always, never or only while needed; it turns arrow and
// page keys, the mouse wheel and drag hovering near the edges into
// scrolling.
#include <cstdint>

#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneScrollBar.h"

namespace KvelUI {

// Bar modes.
constexpr int32_t kScrollBarAutomatic = 0;
constexpr int32_t kScrollBarAlways = 1;
constexpr int32_t kScrollBarNever = 2;

class KvelUIPaneScrollView : public KvelUIPaneContaining {
public:
    KvelUIPaneScrollView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneScrollView() override;

    uint32_t GetKind() override;
    // With attachBars both bars take the content as their target.
    void SetContent(KvelUIPane* content, bool attachBars);
    KvelUIPane* GetContent() const { return fContent; }
    void SetHeader(KvelUIPane* header);
    KvelUIPane* GetHeader() const { return fHeader; }
    // What the layout counts for the content when its own size does not.
    void SetContentMinimumSize(int32_t width, int32_t height);
    void SetHorizontalScrollBarMode(int32_t mode);
    void SetVerticalScrollBarMode(int32_t mode);
    int32_t GetHorizontalScrollBarMode() const { return fHorizontalMode; }
    int32_t GetVerticalScrollBarMode() const { return fVerticalMode; }
    KvelUIPaneScrollBar* GetHorizontalScrollBar() const { return fHorizontalBar; }
    KvelUIPaneScrollBar* GetVerticalScrollBar() const { return fVerticalBar; }

    void LayoutChildren() override;
    void HandleEvent(KvelUIEvent& event) override;
    bool MouseWheel(const KvelUIPointerRecord& record) override;
    bool AutoScroll(const KvelUIPointD& point) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    // Shows the bar and places it in the layout, or hides and removes it.
    void PlaceBar(KvelUIPaneScrollBar* bar, bool shown);
    void ApplyMode(KvelUIPaneScrollBar* bar, int32_t mode, bool needed);
    // Moves the bar by delta lines within its range; true when it moved.
    static bool MoveBarBy(KvelUIPaneScrollBar* bar, int64_t lines);

    int32_t fHorizontalMode = -1;
    int32_t fVerticalMode = -1;
    bool fHorizontalShown = false;
    bool fVerticalShown = false;
    bool fInLayout = false;
    bool fLayoutAgain = false;
    KvelUIPane* fHeader = nullptr;
    int32_t fHeaderPosition = 0;
    KvelUIPane* fContent = nullptr;
    KvelUIPaneScrollBar* fHorizontalBar = nullptr;
    KvelUIPaneScrollBar* fVerticalBar = nullptr;
    KvelUIScrollViewLayout* fLayout = nullptr;
};

}  // namespace KvelUI
