#pragma once
// What a content view shows and how it answers the mouse and the keys:
// layers installed in a viewer under a name. The viewer draws them from
// the first to the last and offers each input to them from the last down,
// until one answers true. The interface is in pane pixels; the template
// turns every call into the terms of one coordinate kind, pixels or world
// units, for the layers that derive from its two instances.
#include <cstdint>

#include "KvelUIDrawing.h"
#include "KvelUIEvent.h"
#include "ViewCoordinates.h"

namespace KvelUI {
class KvelUIMenu;
class KvelUIMenuItem;
}  // namespace KvelUI

namespace KvelDoc {
class Content;
namespace UI {

class ContentViewer;

class ContentLayer {
public:
    // Asks the content pane for a drawing group of the layer's own.
    enum : uint32_t { kOwnSubpane = 0x2 };

    ContentLayer() = default;
    ContentLayer(const ContentLayer&) = delete;
    ContentLayer& operator=(const ContentLayer&) = delete;
    virtual ~ContentLayer();

    virtual void Draw(KvelUI::KvelUIDrawing& drawing, const KvelUI::KvelUIRect& update) = 0;
    virtual bool MouseClick(const MouseClickParameters<ScreenCoordinate>& click) = 0;
    virtual bool MouseTrack(const MouseTrackParameters<ScreenCoordinate>& track) = 0;
    virtual bool KeyDown(const KvelUI::KvelUIKeyboardEvent& key) = 0;
    // Whether the layer takes the drag.
    virtual bool DragBegin(const MouseDragParameters<ScreenCoordinate>& drag) = 0;
    virtual void DragMove(const MouseDragParameters<ScreenCoordinate>& drag) = 0;
    virtual void DragEnd(const MouseDragParameters<ScreenCoordinate>& drag) = 0;
    virtual bool SetupContextMenu(KvelUI::KvelUIMenu& menu, const KvelUI::KvelUIPointD& point) = 0;
    virtual bool ExecuteContextMenuItem(KvelUI::KvelUIMenuItem& item) { return false; }
    // True right after the viewer took the layer (again), false right
    // before it lets it go.
    virtual void Attached(bool attached) {}

    // Null while the layer is not installed.
    ContentViewer* GetViewer() const { return fViewer; }
    uint32_t GetFlags() const { return fFlags; }

    // Nothing while the layer is not installed.
    void Invalidate(const KvelUI::KvelUIRect& rect);
    void InvalidateAll();
    // The rectangle's pixels and one more on every side.
    void InvalidateWorldRect(const KvelObj::Rectangle& rect);
    // Whether the layer's viewer shows the content (by the content's own
    // equality).
    bool ShowsContent(const Content* content) const;
    // Whether the store holds the view values of the content viewer of the
    // viewer's window.
    bool OwnsViewProperties(const void* store) const;

protected:
    void SetFlags(uint32_t flags) { fFlags = flags; }

private:
    friend class ContentViewer;
    ContentViewer* fViewer = nullptr;
    uint32_t fFlags = 0;
};

// The screen-based calls in C's terms.
template <class C>
class ContentLayerImpl : public ContentLayer {
public:
    using Coordinates = C;
    using Point = typename C::Point;
    using Rect = typename C::Rect;

    void Draw(KvelUI::KvelUIDrawing& drawing, const KvelUI::KvelUIRect& update) override;
    bool MouseClick(const MouseClickParameters<ScreenCoordinate>& click) override {
        return Click({ToLayerPoint(click.point), click.modifiers, click.clickWord, click.buttonWord});
    }
    bool MouseTrack(const MouseTrackParameters<ScreenCoordinate>& track) override {
        return Track({ToLayerPoint(track.point), track.modifiers, track.buttonWord});
    }
    bool KeyDown(const KvelUI::KvelUIKeyboardEvent& key) override { return Key(key); }
    bool DragBegin(const MouseDragParameters<ScreenCoordinate>& drag) override { return StartDrag(ToLayer(drag)); }
    void DragMove(const MouseDragParameters<ScreenCoordinate>& drag) override { Drag(ToLayer(drag)); }
    void DragEnd(const MouseDragParameters<ScreenCoordinate>& drag) override { EndDrag(ToLayer(drag)); }
    // Every layer may add to the same menu.
    bool SetupContextMenu(KvelUI::KvelUIMenu& menu, const KvelUI::KvelUIPointD& point) override {
        AddContextMenuItems(menu, ToLayerPoint(point));
        return false;
    }

    virtual void DrawLayer(KvelUI::KvelUIDrawing& drawing, const Rect& update) {}
    virtual bool Click(const MouseClickParameters<C>& click) { return false; }
    virtual bool Track(const MouseTrackParameters<C>& track) { return false; }
    virtual bool Key(const KvelUI::KvelUIKeyboardEvent& key) { return false; }
    virtual bool StartDrag(const MouseDragParameters<C>& drag) { return false; }
    virtual void Drag(const MouseDragParameters<C>& drag) {}
    virtual void EndDrag(const MouseDragParameters<C>& drag) {}
    virtual void AddContextMenuItems(KvelUI::KvelUIMenu& menu, const Point& point) {}
    // A world layer's conversions need its viewer: they are used only while
    // it is installed.
    virtual Rect ToLayerRect(const KvelUI::KvelUIRect& rect);
    virtual Point ToLayerPoint(const KvelUI::KvelUIPointD& point);
    virtual KvelUI::KvelUIRect FromLayerRect(const Rect& rect);
    virtual KvelUI::KvelUIPointD FromLayerPoint(const Point& point);

private:
    MouseDragParameters<C> ToLayer(const MouseDragParameters<ScreenCoordinate>& drag) {
        return {ToLayerPoint(drag.start), ToLayerPoint(drag.current), drag.modifiers, drag.buttonWord};
    }
};

using ContentScreenLayer = ContentLayerImpl<ScreenCoordinate>;
using ContentWorldLayer = ContentLayerImpl<WorldCoordinate>;

template <>
void ContentLayerImpl<WorldCoordinate>::Draw(KvelUI::KvelUIDrawing& drawing, const KvelUI::KvelUIRect& update);
template <>
void ContentLayerImpl<ScreenCoordinate>::Draw(KvelUI::KvelUIDrawing& drawing, const KvelUI::KvelUIRect& update);
template <>
KvelObj::Rectangle ContentLayerImpl<WorldCoordinate>::ToLayerRect(const KvelUI::KvelUIRect& rect);
template <>
KvelObj::Point ContentLayerImpl<WorldCoordinate>::ToLayerPoint(const KvelUI::KvelUIPointD& point);
template <>
KvelUI::KvelUIRect ContentLayerImpl<WorldCoordinate>::FromLayerRect(const KvelObj::Rectangle& rect);
template <>
KvelUI::KvelUIPointD ContentLayerImpl<WorldCoordinate>::FromLayerPoint(const KvelObj::Point& point);
template <>
KvelUI::KvelUIRect ContentLayerImpl<ScreenCoordinate>::ToLayerRect(const KvelUI::KvelUIRect& rect);
template <>
KvelUI::KvelUIPointD ContentLayerImpl<ScreenCoordinate>::ToLayerPoint(const KvelUI::KvelUIPointD& point);
template <>
KvelUI::KvelUIRect ContentLayerImpl<ScreenCoordinate>::FromLayerRect(const KvelUI::KvelUIRect& rect);
template <>
KvelUI::KvelUIPointD ContentLayerImpl<ScreenCoordinate>::FromLayerPoint(const KvelUI::KvelUIPointD& point);

extern template class ContentLayerImpl<ScreenCoordinate>;
extern template class ContentLayerImpl<WorldCoordinate>;

}  // namespace UI
}  // namespace KvelDoc
