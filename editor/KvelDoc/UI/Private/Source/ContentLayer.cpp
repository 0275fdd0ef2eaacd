/*
 * Connects layers to the viewer they are installed in: invalidation and questions about content go
 * to the viewer, and incoming rectangles and points are turned into the layer's own coordinates.
 * World layers convert through the viewer, while screen layers pass pixels through unchanged. The
 * viewer pointer is null while a layer is not installed, and the viewer-dependent calls then do
 * nothing or give an empty or false result.
 */
#include "ContentLayer.h"

#include "ContentClasses.h"
#include "ContentViewer.h"
#include "DocumentWindow.h"

namespace KvelDoc {
namespace UI {

ContentLayer::~ContentLayer() = default;

void ContentLayer::Invalidate(const KvelUI::KvelUIRect& rect) {
    if (fViewer) fViewer->InvalidateRect(rect, this);
}

void ContentLayer::InvalidateAll() {
    if (fViewer) fViewer->InvalidateRect(fViewer->GetScreenRect(), this);
}

void ContentLayer::InvalidateWorldRect(const KvelObj::Rectangle& rect) {
    if (!fViewer) return;
    KvelUI::KvelUIRect screen = fViewer->WorldRectToScreen(rect);
    // Pixels 10 to 30 become 9 to 31, so edges that rounding moves by a pixel are repainted too.
    screen.top -= 1;
    screen.left -= 1;
    screen.bottom += 1;
    screen.right += 1;
    fViewer->InvalidateRect(screen, this);
}

bool ContentLayer::ShowsContent(const Content* content) const {
    if (!fViewer || !content) return false;
    const Content* shown = fViewer->GetContent();
    // Two different Content objects can match here, since equality is asked of the content and not
    // of the pointers.
    return shown && shown->IsSameAs(*content);
}

bool ContentLayer::OwnsViewProperties(const void* store) const {
    if (!fViewer || !store) return false;
    DocumentWindow* window = fViewer->GetWindow();
    ContentViewer* viewer = window ? window->GetContentViewer() : nullptr;
    // The store is recognised by its address, not its values. The viewer asked is the window's
    // content viewer, which need not be the one this layer sits in.
    return viewer && static_cast<const void*>(&viewer->GetViewProperties()) == store;
}

// The drawing's transform maps (x, y) to (a x + b y + tx, c x + d y + ty):
// the matrix's b and c change places.
template <>
void ContentLayerImpl<WorldCoordinate>::Draw(KvelUI::KvelUIDrawing& drawing, const KvelUI::KvelUIRect& update) {
    // The transform stays on the drawing after this call, so the caller has to save and restore
    // the drawing state around each layer, as ContentPane::Draw does.
    if (ContentViewer* viewer = GetViewer()) {
        const KvelObj::Transformation m = viewer->GetTransformation();
        KvelUI::KvelUITransform toScreen;
        toScreen.a = m.a;
        toScreen.b = m.c;
        toScreen.c = m.b;
        toScreen.d = m.d;
        toScreen.tx = m.tx;
        toScreen.ty = m.ty;
        drawing.ConcatTransform(toScreen);
    }
    DrawLayer(drawing, ToLayerRect(update));
}

template <>
void ContentLayerImpl<ScreenCoordinate>::Draw(KvelUI::KvelUIDrawing& drawing, const KvelUI::KvelUIRect& update) {
    // No transform is added: a screen layer draws directly in pane pixels.
    DrawLayer(drawing, ToLayerRect(update));
}

template <>
KvelObj::Rectangle ContentLayerImpl<WorldCoordinate>::ToLayerRect(const KvelUI::KvelUIRect& rect) {
    // Without a viewer there is no scale to convert with, so the result is a default rectangle.
    return GetViewer() ? GetViewer()->ScreenRectToWorld(rect) : KvelObj::Rectangle();
}

template <>
KvelObj::Point ContentLayerImpl<WorldCoordinate>::ToLayerPoint(const KvelUI::KvelUIPointD& point) {
    return GetViewer() ? GetViewer()->ScreenToWorld(point) : KvelObj::Point();
}

template <>
KvelUI::KvelUIRect ContentLayerImpl<WorldCoordinate>::FromLayerRect(const KvelObj::Rectangle& rect) {
    return GetViewer() ? GetViewer()->WorldRectToScreen(rect) : KvelUI::KvelUIRect();
}

template <>
KvelUI::KvelUIPointD ContentLayerImpl<WorldCoordinate>::FromLayerPoint(const KvelObj::Point& point) {
    return GetViewer() ? GetViewer()->WorldToScreen(point) : KvelUI::KvelUIPointD();
}

template <>
KvelUI::KvelUIRect ContentLayerImpl<ScreenCoordinate>::ToLayerRect(const KvelUI::KvelUIRect& rect) {
    return rect;
}

template <>
KvelUI::KvelUIPointD ContentLayerImpl<ScreenCoordinate>::ToLayerPoint(const KvelUI::KvelUIPointD& point) {
    return point;
}

template <>
KvelUI::KvelUIRect ContentLayerImpl<ScreenCoordinate>::FromLayerRect(const KvelUI::KvelUIRect& rect) {
    return rect;
}

template <>
KvelUI::KvelUIPointD ContentLayerImpl<ScreenCoordinate>::FromLayerPoint(const KvelUI::KvelUIPointD& point) {
    return point;
}

// The header declares both instances extern, so the members not specialized above, such as the
// click and drag forwarding, get their definitions from these two lines.
template class ContentLayerImpl<ScreenCoordinate>;
template class ContentLayerImpl<WorldCoordinate>;

}  // namespace UI
}  // namespace KvelDoc
