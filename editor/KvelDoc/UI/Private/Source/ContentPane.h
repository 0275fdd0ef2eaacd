#pragma once
// The pane in which a content is shown and edited: the concrete viewer. It
// owns the view's geometry (the world area asked for, the scale, the
// rotation and the world-to-pixel mapping), drives its scroll bars, draws
// nothing itself but its layers, and offers every mouse and key input to
// the layers, topmost first, before the current tool gets it. Pixels are
// the pane's own (its top-left corner is (0, 0)).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ContentViewer.h"
#include "KvelUIPaneTool.h"

namespace KvelUI {
class KvelUIPaneScrollBar;
}

namespace KvelDoc {
class Document;
namespace UI {

// The screen's logical resolution in dots per inch (horizontal, vertical);
// 96 by 96 until the platform tells.
struct ScreenResolution {
    double horizontal = 96;
    double vertical = 96;
};
using ScreenResolutionSource = std::function<ScreenResolution()>;
void SetScreenResolutionSource(ScreenResolutionSource source);
ScreenResolution GetScreenResolution();

class ContentPane : public ContentViewer, public KvelUI::KvelUIPaneTool {
public:
    static constexpr int32_t kMargin = 10;
    // Never more pixels a world unit than this.
    static constexpr double kMostPixelsPerUnit = 9.5;
    static constexpr uint32_t kKind = 0x4e446361;  // 'NDca'

    class ContentSubpane {
    public:
        explicit ContentSubpane(ContentPane* pane) : fPane(pane) {}
        ContentPane* GetPane() const { return fPane; }
        std::vector<ContentLayer*> fLayers;

    private:
        ContentPane* fPane;
    };

    // Shows the one-inch square at once.
    ContentPane(KvelUI::KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description);
    ~ContentPane() override;

    // The window's bars (not owned; null for none).
    void SetHorizontalScrollBar(KvelUI::KvelUIPaneScrollBar* bar);
    void SetVerticalScrollBar(KvelUI::KvelUIPaneScrollBar* bar);

    using ContentViewer::GetWindow;
    using ContentViewer::SetWindow;

    bool SetVisibleRect(const KvelObj::Rectangle& rect) override;
    double GetZoom() override;
    bool SetZoom(double zoom) override;
    KvelObj::Point GetCenter() override;
    bool CenterOn(const KvelObj::Point& point) override;
    int32_t GetRotation() override { return fRotation; }
    bool SetRotation(int32_t degrees) override;
    void ViewChanged(const KvelObj::Rectangle& rect) override;
    KvelObj::Rectangle GetVisibleWorldRect() override;
    KvelUI::KvelUIRect GetScreenRect() override;
    KvelObj::Transformation GetTransformation() override;
    double WorldLengthToScreen(int32_t length) override;
    KvelUI::KvelUIPointD WorldToScreen(const KvelObj::Point& point) override;
    KvelUI::KvelUIRect WorldRectToScreen(const KvelObj::Rectangle& rect) override;
    int32_t ScreenLengthToWorld(double pixels) override;
    // Raise std::invalid_argument while the mapping cannot be inverted.
    KvelObj::Point ScreenToWorld(const KvelUI::KvelUIPointD& point) override;
    KvelObj::Rectangle ScreenRectToWorld(const KvelUI::KvelUIRect& rect) override;
    void RebuildSubpanes() override;
    void InvalidateRect(const KvelUI::KvelUIRect& rect, ContentLayer* layer) override;
    void BeginTextInput() override;
    void EndTextInput() override;
    void SetCursor(int32_t cursor) override;
    void RemoveAllLayers() override;

    uint32_t GetKind() override { return kKind; }
    void FrameChanged(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, bool withFollowers) override;
    bool ScrollBy(int32_t dh, int32_t dv) override { return false; }
    bool ScrollTo(int32_t h, int32_t v) override;
    void Draw(const KvelUI::KvelUIRect& update) override;
    bool ModifiersChanged(uint32_t modifiers) override;
    void MouseButton(const KvelUI::KvelUIPointerRecord& record) override;
    void MouseMoved(const KvelUI::KvelUIPointerRecord& record) override;
    void PrepareContextMenu(KvelUI::KvelUIContextualMenu& menu, const KvelUI::KvelUIPointD& point) override;
    void PerformContextMenuItem(KvelUI::KvelUIMenuItem* item) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    void HandleEvent(KvelUI::KvelUIEvent& event) override;

    double GetScale() const { return fScale; }
    bool IsBusy() const { return fBusy; }
    bool IsDragging() const { return fDragging; }
    uint32_t GetModifiers() const { return fModifiers; }
    const std::vector<std::shared_ptr<ContentSubpane>>& GetSubpanes() const { return fSubpanes; }
    // The scrollable extent of the world, never changed.
    static KvelObj::Rectangle ContentBox() { return KvelObj::Rectangle(-10000000, -10000000, 40000000, 40000000); }

private:
    bool FitRect(const KvelObj::Rectangle& rect, bool mayWiden);
    int32_t FrameWidth() const;
    int32_t FrameHeight() const;
    // The bar's position for the current view (horizontal or vertical).
    int64_t ScrollPosition(bool horizontal) const;
    bool MoveView(int64_t dx, int64_t dy);
    uint32_t LayerModifiers(uint32_t modifiers) const;
    void OfferTrack();
    template <class Offer>
    bool OfferTopDown(const Offer& offer);
    MouseDragParameters<ScreenCoordinate> DragParameters() const;
    Document* GetPaneDocument() const;
    void EndDragErrors();

    KvelUI::KvelUIPaneScrollBar* fHorizontalBar = nullptr;
    KvelUI::KvelUIPaneScrollBar* fVerticalBar = nullptr;
    KvelUI::KvelUIPointD fDownPoint;
    KvelUI::KvelUIPointD fCurrentPoint;
    KvelUI::KvelUIPointD fLastMousePoint;
    uint32_t fDragModifiers = 0;
    uint32_t fDragButton = 0;
    uint32_t fModifiers = 0;
    uint32_t fTrackButtons = 0;
    bool fChildClick = false;
    bool fDragging = false;
    bool fBusy = false;
    ContentLayer* fDragLayer = nullptr;
    // The document whose errors a drag collects, while it does.
    Document* fDragErrors = nullptr;
    KvelObj::Rectangle fRequested{0, 0, 0, 0};
    double fScale = 1.0;
    int32_t fRotation = 0;
    KvelObj::Point fOriginShift{0, 0};
    double fOffsetX = 0;
    double fOffsetY = 0;
    std::vector<std::shared_ptr<ContentSubpane>> fSubpanes;
};

}  // namespace UI
}  // namespace KvelDoc
