/*
 * Shows content through a stack of layers and turns the pane's mouse, key, menu and scroll events
 * into calls on them. FitRect is the centre of the view state: it derives scale, origin shift and
 * offsets from a requested world area, and the coordinate conversions are built from those through
 * GetTransformation. Zooming, moving, rotating and resizing work out a new area and request it
 * again. Input is offered to the layers from the top down until one accepts, and a drag then stays
 * with the layer that took it. fBusy keeps scroll bar updates made during a fit from coming back
 * as scrolling.
 */
#include "ContentPane.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>

#include "BroadcastParameter.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DocumentWindow.h"
#include "ErrorAggregator.h"
#include "KvelUIApplication.h"
#include "KvelUICursor.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneScrollBar.h"

namespace KvelDoc {
namespace UI {

namespace {

using KvelSys::Core::FourCharCode;

// Built on first use, so a source may be set during static initialization.
ScreenResolutionSource& ResolutionSource() {
    static ScreenResolutionSource source;
    return source;
}

// This is the smallest positive normal double, not a large negative one. It marks a missing point,
// which leaves (0, 0) usable as a real position.
const double kUndefined = std::numeric_limits<double>::min();
const KvelUI::KvelUIPointD kUndefinedPoint{kUndefined, kUndefined};
constexpr double kIntegerLimit = 2147483647.0;

bool IsDefined(const KvelUI::KvelUIPointD& point) { return !(point.v == kUndefined && point.h == kUndefined); }

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, so mirrored coordinates
// round alike.
double RoundHalfAway(double value) { return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5); }

// Pixels computed in doubles, kept within 32 bits.
int32_t ClampToInteger(double value) {
    // Converting a NaN to an integer is undefined behaviour, and the limits below would not
    // reliably catch it.
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::max(-kIntegerLimit, std::min(kIntegerLimit, value)));
}

int32_t ClampToInteger(int64_t value) {
    // The range is symmetric, so the lowest 32-bit value does not occur and a result can be
    // negated without overflow.
    return static_cast<int32_t>(std::max<int64_t>(-2147483647, std::min<int64_t>(2147483647, value)));
}

// A rotation in exact integers. signX is cosine minus sine and signY is their sum; they turn
// movement along a screen axis into the sign of the world movement.
struct Quadrant {
    int32_t cosine;
    int32_t sine;
    int32_t signX;
    int32_t signY;
};

Quadrant QuadrantOf(int32_t rotation) {
    switch (rotation) {
        case 90: return {0, 1, -1, 1};
        case 180: return {-1, 0, -1, -1};
        case 270: return {0, -1, 1, -1};
        // Any angle other than 90, 180 and 270 counts as no rotation.
        default: return {1, 0, 1, 1};
    }
}

// The point rotated, on the two screen axes (horizontal first).
void RotatedPoint(int32_t rotation, int64_t x, int64_t y, int64_t& h, int64_t& v) {
    // Quarter turns about the origin: at 90 the point (3, 5) goes to h -5 and v 3.
    switch (rotation) {
        case 90: h = -y, v = x; break;
        case 180: h = -x, v = -y; break;
        case 270: h = y, v = -x; break;
        default: h = x, v = y; break;
    }
}

// The corner of the rectangle that the screen's axes start from.
void Corner(int32_t rotation, const KvelObj::Rectangle& r, int64_t& h, int64_t& v) {
    // Widened to 64 bits so that adding a size to a position near the 32-bit limit does not
    // overflow.
    const int64_t x = r.x, y = r.y, w = r.width, hh = r.height;
    switch (rotation) {
        case 90: h = y + hh, v = x + w; break;
        case 180: h = x + w, v = y; break;
        case 270: h = y, v = x; break;
        default: h = x, v = y + hh; break;
    }
}

}  // namespace

void SetScreenResolutionSource(ScreenResolutionSource source) { ResolutionSource() = std::move(source); }

ScreenResolution GetScreenResolution() {
    ScreenResolution resolution;
    if (ResolutionSource()) resolution = ResolutionSource()();
    // The negated comparisons also catch NaN. One bad axis discards both values in favour of the
    // defaults.
    if (!(resolution.horizontal > 0) || !(resolution.vertical > 0)) resolution = ScreenResolution();
    return resolution;
}

ContentPane::ContentPane(KvelUI::KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description)
    : KvelUIPaneTool(parent, id, description),
      fDownPoint(kUndefinedPoint),
      fCurrentPoint(kUndefinedPoint),
      fLastMousePoint(kUndefinedPoint) {
    SetMouseTracking(true);
    // Even if the pane has no room yet, FitRect remembers this area for the first useful size. The
    // zoom arithmetic counts 72000 units to the inch.
    SetView(KvelObj::Rectangle(0, 0, 72000, 72000), 0);
}

ContentPane::~ContentPane() {
    RemoveAllLayers();
    // Passing null takes this pane off the bars' listener lists, so they do not keep a pointer to
    // it.
    SetHorizontalScrollBar(nullptr);
    SetVerticalScrollBar(nullptr);
    fSubpanes.clear();
}

void ContentPane::SetHorizontalScrollBar(KvelUI::KvelUIPaneScrollBar* bar) {
    // The pane listens to the bar without owning it. The old bar is let go first, so setting the
    // same bar again leaves a single registration.
    if (fHorizontalBar) fHorizontalBar->RemoveListener(this);
    fHorizontalBar = bar;
    if (bar) bar->AddListener(this);
}

void ContentPane::SetVerticalScrollBar(KvelUI::KvelUIPaneScrollBar* bar) {
    if (fVerticalBar) fVerticalBar->RemoveListener(this);
    fVerticalBar = bar;
    if (bar) bar->AddListener(this);
}

int32_t ContentPane::FrameWidth() const { return KvelUI::RectWidth(GetFrame()); }

int32_t ContentPane::FrameHeight() const { return KvelUI::RectHeight(GetFrame()); }

// MakeRect takes top, left, bottom, right, hence height before width.
KvelUI::KvelUIRect ContentPane::GetScreenRect() { return KvelUI::MakeRect(0, 0, FrameHeight(), FrameWidth()); }

bool ContentPane::SetVisibleRect(const KvelObj::Rectangle& rect) { return FitRect(rect, true); }

// Fits the area inside the margins, centred, at the largest scale that shows all of it, then
// brings the scroll bars into line. The answer tells whether a bar was changed, so false does not
// mean that the view stayed. mayWiden allows one retry with a larger area.
bool ContentPane::FitRect(const KvelObj::Rectangle& r, bool mayWiden) {
    // An area without width or height has no scale: the view stays.
    if (r.width <= 0 || r.height <= 0) return false;
    fBusy = true;
    // Stored before the checks for room, so that a pane too small now can fit the same area once
    // FrameChanged reports a better size.
    fRequested = r;
    const int32_t rotation = fRotation;
    const bool sideways = rotation == 90 || rotation == 270;
    // After a quarter turn the world height runs along the screen's width, so the two sizes change
    // places.
    const double w = sideways ? r.height : r.width, h = sideways ? r.width : r.height;
    // The lower left corner of the area once it is moved to the origin and rotated. At 90 a point
    // (x, y) becomes (-y, x), so the horizontal range starts at minus the height and the vertical
    // one at 0.
    double rx = 0, ry = 0;
    switch (rotation) {
        case 90: rx = -static_cast<double>(r.height); break;
        case 180: rx = -static_cast<double>(r.width), ry = -static_cast<double>(r.height); break;
        case 270: ry = -static_cast<double>(r.width); break;
        default: break;
    }
    const KvelObj::Rectangle box = ContentBox();
    const double boxW = sideways ? box.height : box.width, boxH = sideways ? box.width : box.height;
    const double innerW = FrameWidth() - 2 * kMargin, innerH = FrameHeight() - 2 * kMargin;
    // A pane without room inside its margins keeps the area for its next
    // size.
    if (innerW <= 0 || innerH <= 0) {
        fBusy = false;
        return false;
    }
    double scale = std::min(innerW / w, innerH / h);
    // Too close a view is replaced by a larger area about the same centre. Its size grows by scale
    // / kMostPixelsPerUnit, which brings the new scale to about kMostPixelsPerUnit; passing false
    // prevents endless retries if rounding leaves it above 10.
    if (scale > 10 && mayWiden) {
        const KvelObj::Point centre = KvelObj::GetCenter(r);
        const double halfW = RoundHalfAway(r.width * scale / kMostPixelsPerUnit / 2);
        const double halfH = RoundHalfAway(r.height * scale / kMostPixelsPerUnit / 2);
        const int32_t left = ClampToInteger(centre.x - halfW), right = ClampToInteger(centre.x + halfW);
        const int32_t bottom = ClampToInteger(centre.y - halfH), top = ClampToInteger(centre.y + halfH);
        const bool changed = FitRect(KvelObj::Rectangle::FromCorners(left, top, right, bottom), false);
        fBusy = false;
        return changed;
    }
    // The whole content box, not just the visible part, must have pixel coordinates that fit in 32
    // bits.
    if (scale * boxW >= kIntegerLimit || scale * boxH >= kIntegerLimit) {
        std::cerr << "Scaling past integer limits...: " << scale << std::endl;
        scale = std::min(kIntegerLimit / boxH, kIntegerLimit / boxW);
    }
    fScale = scale;
    fOriginShift = KvelObj::Point(-r.x, -r.y);
    // Half the spare room goes on each side. With an inner pane of 400 by 200 and an area of 100
    // by 100 at the origin, the scale is 2, fOffsetX is (200 - 100) / 2 = 50 and fOffsetY is -100.
    // The left edge lands 100 pixels inside the margin and the top edge exactly on it.
    fOffsetX = (innerW / scale - w) / 2 - rx;
    fOffsetY = -(innerH / scale - h) / 2 - (ry + h);

    const KvelUI::KvelUIRect inner =
        KvelUI::MakeRect(kMargin, kMargin, FrameHeight() - kMargin, FrameWidth() - kMargin);
    KvelObj::Rectangle visible;
    try {
        visible = ScreenRectToWorld(inner);
    } catch (const std::exception&) {
        fBusy = false;
        return false;
    }
    uint32_t unitH = 0, unitV = 0;
    // The present units are read first, so an axis without a bar, or with nothing to change, keeps
    // its own.
    GetScrollUnits(unitH, unitV);
    bool barChanged = false;
    struct Axis {
        KvelUI::KvelUIPaneScrollBar* bar;
        bool horizontal;
        int32_t visible;
        double total;
        int32_t pixels;
        uint32_t* unit;
    };
    const Axis axes[] = {{fHorizontalBar, true, visible.width, boxW, FrameWidth(), &unitH},
                         {fVerticalBar, false, visible.height, boxH, FrameHeight(), &unitV}};
    for (const Axis& axis : axes) {
        if (!axis.bar) continue;
        const int32_t position = ClampToInteger(ScrollPosition(axis.horizontal));
        const KvelUI::KvelUIScrollValues current = axis.bar->GetValues();
        if (current.total == axis.visible && current.position == position) continue;
        KvelUI::KvelUIScrollValues values;
        values.total = ClampToInteger(axis.total);
        values.visible = axis.visible;
        values.position = position;
        axis.bar->SetValues(values);
        axis.bar->SetPageStep(static_cast<int32_t>(axis.visible * 0.5));
        // World units per pixel in whole numbers: 72000 visible units over 500 pixels give 144,
        // and a line step of six pixels is 864.
        const int32_t unit = axis.pixels > 0 ? axis.visible / axis.pixels : 0;
        axis.bar->SetLineStep(unit * 6);
        *axis.unit = static_cast<uint32_t>(std::max(unit, 0));
        barChanged = true;
    }
    SetScrollUnits(unitH, unitV);
    // A press still held restarts at the current pointer, because its old pixel now shows another
    // place in the world.
    if (IsDefined(fDownPoint)) fDownPoint = fCurrentPoint;
    if (barChanged) {
        const KvelUI::KvelUIRect screen = GetScreenRect();
        for (ContentLayer* layer : GetLayers()) InvalidateRect(screen, layer);
    }
    fBusy = false;
    return barChanged;
}

int64_t ContentPane::ScrollPosition(bool horizontal) const {
    const Quadrant q = QuadrantOf(fRotation);
    int64_t shiftH = 0, shiftV = 0, cornerH = 0, cornerV = 0;
    RotatedPoint(fRotation, fOriginShift.x, fOriginShift.y, shiftH, shiftV);
    Corner(fRotation, ContentBox(), cornerH, cornerV);
    // The distance between the view's origin and the box's starting corner along one screen axis.
    // At rotation 0, a view at x 1000 over a box at x 0 has shift -1000 and corner 0, and dropping
    // the sign gives 1000.
    const int64_t value = horizontal ? q.signX * shiftH + cornerH : q.signY * shiftV + cornerV;
    return value < 0 ? -value : value;
}

KvelObj::Transformation ContentPane::GetTransformation() {
    const Quadrant q = QuadrantOf(fRotation);
    const double L = fScale, cs = q.cosine, sn = q.sine;
    const double sx = fOriginShift.x, sy = fOriginShift.y;
    // World y grows upwards and screen y downwards, hence the negated second row. The margin is
    // added after scaling, so it stays the same number of pixels at any zoom.
    return KvelObj::Transformation(L * cs, -L * sn, -L * sn, -L * cs,
                                   L * (cs * sx - sn * sy + fOffsetX) + kMargin,
                                   -L * (sn * sx + cs * sy + fOffsetY) + kMargin);
}

double ContentPane::WorldLengthToScreen(int32_t length) {
    const KvelObj::Transformation m = GetTransformation();
    double n = std::hypot(m.a, m.b);
    if (n == 0) n = 1;
    const double det = std::fabs(m.a * m.d - m.b * m.c);
    // The smaller of the matrix's x length and the height across it. At scale 2 the length is 2
    // and the determinant 4, so both are 2 and 50 units become 100 pixels. The replacement of n by
    // 1 above avoids a division by zero.
    return length * std::min(n, det / n);
}

int32_t ContentPane::ScreenLengthToWorld(double pixels) {
    const KvelObj::Transformation m = GetTransformation();
    double n = std::hypot(m.a, m.b);
    if (n == 0) n = 1;
    const double measure = std::min(n, std::fabs(m.a * m.d - m.b * m.c) / n);
    const double length = measure > 0 ? std::trunc(pixels / measure) : 1;
    // A pixel distance is worth at least one unit: at scale 8, 3 pixels are 0.375 units, which
    // truncates to 0 and is raised to 1.
    return std::max(1, ClampToInteger(length));
}

KvelUI::KvelUIPointD ContentPane::WorldToScreen(const KvelObj::Point& p) {
    const KvelObj::Transformation m = GetTransformation();
    const double x = m.a * p.x + m.c * p.y + m.tx, y = m.b * p.x + m.d * p.y + m.ty;
    // Points are built vertical first.
    return {RoundHalfAway(y), RoundHalfAway(x)};
}

KvelUI::KvelUIRect ContentPane::WorldRectToScreen(const KvelObj::Rectangle& r) {
    const KvelObj::Transformation m = GetTransformation();
    const double xs[2] = {static_cast<double>(r.x), static_cast<double>(r.Right())};
    const double ys[2] = {static_cast<double>(r.y), static_cast<double>(r.Top())};
    double left = std::numeric_limits<double>::infinity(), right = -left, top = left, bottom = -left;
    // All four corners are mapped and their bounds taken, since a rotation can turn any of them
    // into the top left one.
    for (double x : xs) {
        for (double y : ys) {
            const double h = RoundHalfAway(m.a * x + m.c * y + m.tx), v = RoundHalfAway(m.b * x + m.d * y + m.ty);
            left = std::min(left, h), right = std::max(right, h), top = std::min(top, v), bottom = std::max(bottom, v);
        }
    }
    return KvelUI::MakeRect(ClampToInteger(top), ClampToInteger(left), ClampToInteger(bottom), ClampToInteger(right));
}

KvelObj::Point ContentPane::ScreenToWorld(const KvelUI::KvelUIPointD& point) {
    const KvelObj::Transformation inverse = GetTransformation().Inverse();
    // Rounding to whole pixels first gives positions that round to the same pixel the same world
    // point.
    const double x = RoundHalfAway(point.h), y = RoundHalfAway(point.v);
    return KvelObj::PointFromDoubles(inverse.a * x + inverse.c * y + inverse.tx, inverse.b * x + inverse.d * y + inverse.ty);
}

KvelObj::Rectangle ContentPane::ScreenRectToWorld(const KvelUI::KvelUIRect& rect) {
    const KvelObj::Transformation inverse = GetTransformation().Inverse();
    // The rectangle starts at its bottom edge with a negative height; at rotation 0 the inverse
    // flips the vertical axis, and the world height comes out positive.
    return inverse.Apply(KvelObj::Rectangle(rect.left, rect.bottom, KvelUI::RectWidth(rect), -KvelUI::RectHeight(rect)));
}

KvelObj::Rectangle ContentPane::GetVisibleWorldRect() {
    // The area asked for is preferred to what the pane really shows, which is usually larger on
    // one axis. Repeated moves and resizes therefore do not add up spare room or rounding. Four
    // zeros mean that nothing was asked for yet.
    if (fRequested.x != 0 || fRequested.y != 0 || fRequested.width != 0 || fRequested.height != 0) return fRequested;
    return ScreenRectToWorld(KvelUI::MakeRect(kMargin, kMargin, FrameHeight() - kMargin, FrameWidth() - kMargin));
}

double ContentPane::GetZoom() {
    const int32_t width = FrameWidth();
    if (width <= 0) return 1;
    const double unitsPerPixel = static_cast<double>(ScreenRectToWorld(GetScreenRect()).width) / width;
    const ScreenResolution dpi = GetScreenResolution();
    // At 72 dots per inch and 1000 units per pixel, 72 * 1000 / 72000 is 1, so the zoom is 1; at
    // 500 units per pixel it is 2.
    const double zoom = 1 / (((dpi.horizontal + dpi.vertical) / 2) * (unitsPerPixel / 72000));
    return std::isfinite(zoom) ? zoom : 1;
}

bool ContentPane::SetZoom(double zoom) {
    if (!(zoom > 0) || !std::isfinite(zoom)) return false;
    const int32_t innerWidth = FrameWidth() - 2 * kMargin;
    if (innerWidth <= 0) return false;
    const KvelObj::Rectangle inner =
        ScreenRectToWorld(KvelUI::MakeRect(kMargin, kMargin, FrameHeight() - kMargin, FrameWidth() - kMargin));
    const double unitsPerPixel = static_cast<double>(inner.width) / innerWidth;
    const ScreenResolution dpi = GetScreenResolution();
    // This is the present zoom divided by the wanted one. Going from 1 to 2 gives 0.5, so an inner
    // area 400000 units wide shrinks to 200000 about its centre.
    const double factor = (1 / zoom) / (((dpi.horizontal + dpi.vertical) / 2) * unitsPerPixel / 72000);
    if (!std::isfinite(factor) || !(factor > 0)) return false;
    const double width = RoundHalfAway(factor * inner.width), height = RoundHalfAway(factor * inner.height);
    // A size beyond 32 bits is refused, not clamped, because clamping one side would change the
    // proportions.
    if (width > kIntegerLimit || height > kIntegerLimit) return false;
    const KvelObj::Point centre = KvelObj::GetCenter(inner);
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    const int32_t halfW = static_cast<int32_t>(RoundHalfAway(w / 2.0)), halfH = static_cast<int32_t>(RoundHalfAway(h / 2.0));
    return SetView(KvelObj::Rectangle(ClampToInteger(static_cast<int64_t>(centre.x) - halfW),
                                      ClampToInteger(static_cast<int64_t>(centre.y) - halfH), w, h),
                   0);
}

KvelObj::Point ContentPane::GetCenter() { return KvelObj::GetCenter(GetVisibleWorldRect()); }

bool ContentPane::MoveView(int64_t dx, int64_t dy) {
    const KvelObj::Rectangle r = GetVisibleWorldRect();
    // The size is passed on unchanged, so this moves the view without asking for another scale.
    // Positions stop at the 32-bit limits.
    return SetView(KvelObj::Rectangle(ClampToInteger(r.x + dx), ClampToInteger(r.y + dy), r.width, r.height), 0);
}

bool ContentPane::CenterOn(const KvelObj::Point& point) {
    const KvelObj::Point centre = GetCenter();
    return MoveView(static_cast<int64_t>(point.x) - centre.x, static_cast<int64_t>(point.y) - centre.y);
}

bool ContentPane::SetRotation(int32_t degrees) {
    fRotation = degrees;
    // The same world area is fitted again, so the scale may change when width and height swap on
    // screen.
    return SetView(GetVisibleWorldRect(), 0);
}

uint32_t ContentPane::LayerModifiers(uint32_t modifiers) const {
    // The space bit comes from the application's present state, not from the event, which replaces
    // whatever the event carried there.
    return (modifiers & ~kSpaceModifier) | (KvelUI::KvelUIApplication::GetModifierState() & kSpaceModifier);
}

template <class Offer>
bool ContentPane::OfferTopDown(const Offer& offer) {
    // The walk uses a copy because a layer may add or remove layers while it answers. A layer
    // added meanwhile is not offered this input.
    const std::vector<ContentLayer*> layers = GetLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        // A layer removed by one above it is not asked.
        const std::vector<ContentLayer*> now = GetLayers();
        if (std::find(now.begin(), now.end(), *layer) == now.end()) continue;
        if (offer(**layer)) return true;
    }
    return false;
}

void ContentPane::OfferTrack() {
    if (!IsDefined(fLastMousePoint)) return;
    const MouseTrackParameters<ScreenCoordinate> track{fLastMousePoint, fModifiers, fTrackButtons};
    OfferTopDown([&track](ContentLayer& layer) { return layer.MouseTrack(track); });
}

// The pointer has not moved, but the world under it has, so the layers hear its position again.
void ContentPane::ViewChanged(const KvelObj::Rectangle&) { OfferTrack(); }

// Groups neighbouring layers into subpanes, giving a layer flagged kOwnSubpane one to itself. For
// A, B, C, D with C flagged, the groups are {A, B}, {C} and {D}.
void ContentPane::RebuildSubpanes() {
    std::vector<std::shared_ptr<ContentSubpane>> old;
    old.swap(fSubpanes);
    std::vector<ContentLayer*> run;
    auto close = [this](std::vector<ContentLayer*>& layers) {
        if (layers.empty()) return;
        auto subpane = std::make_shared<ContentSubpane>(this);
        subpane->fLayers = layers;
        fSubpanes.push_back(subpane);
        layers.clear();
    };
    for (ContentLayer* layer : GetLayers()) {
        if (layer->GetFlags() & ContentLayer::kOwnSubpane) {
            // The run collected so far is closed first, which keeps the subpanes in drawing order.
            close(run);
            std::vector<ContentLayer*> own{layer};
            close(own);
        } else {
            run.push_back(layer);
        }
    }
    close(run);
    for (auto& subpane : fSubpanes) {
        for (const auto& kept : old) {
            // A group with the same layers in the same order keeps its earlier subpane object.
            if (kept->fLayers == subpane->fLayers) {
                subpane = kept;
                break;
            }
        }
    }
}

void ContentPane::InvalidateRect(const KvelUI::KvelUIRect& rect, ContentLayer*) {
    const KvelUI::KvelUIRect frame = GetScreenRect();
    const KvelUI::KvelUIRect part = KvelUI::MakeRect(std::max(rect.top, frame.top), std::max(rect.left, frame.left),
                                                     std::min(rect.bottom, frame.bottom), std::min(rect.right, frame.right));
    // A part wholly outside the pane leaves nothing to repaint. Edges that merely touch count as
    // outside.
    if (part.bottom <= part.top || part.right <= part.left) return;
    KvelUIPane::InvalidateRect(part);
}

void ContentPane::BeginTextInput() {
    SetAcceptsText(true);
    if (KvelUI::KvelUIApplication* application = KvelUI::KvelUIApplication::GetApplication())
        application->UpdateTextEntryState();
}

void ContentPane::EndTextInput() {
    SetAcceptsText(false);
    if (KvelUI::KvelUIApplication* application = KvelUI::KvelUIApplication::GetApplication())
        application->UpdateTextEntryState();
}

void ContentPane::SetCursor(int32_t cursor) {
    // The pane remembers the cursor only once the manager has accepted it.
    if (KvelUI::KvelUICursorManager::Instance().SetCursor(cursor)) SetCursorID(static_cast<uint32_t>(cursor));
}

void ContentPane::RemoveAllLayers() {
    ContentViewer::RemoveAllLayers();
    // Otherwise a drag still running would go on calling a layer that is no longer installed.
    fDragLayer = nullptr;
    fSubpanes.clear();
}

void ContentPane::FrameChanged(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, bool withFollowers) {
    KvelUIPaneTool::FrameChanged(dLeft, dTop, dRight, dBottom, withFollowers);
    // The base class goes first, so the fit sees the new frame; the requested area is kept and its
    // scale adapts.
    SetView(GetVisibleWorldRect(), 0);
}

bool ContentPane::ScrollTo(int32_t h, int32_t v) {
    if (fBusy || (h == 0 && v == 0)) return false;
    const Quadrant q = QuadrantOf(fRotation);
    // The arguments are world-unit steps along the screen axes. At 90, signX is -1 and signY is 1,
    // so h 10 and v 4 become a move of x by -4 and y by -10.
    const int64_t dh = static_cast<int64_t>(h) * q.signX, dv = -static_cast<int64_t>(v) * q.signY;
    if (fRotation == 90 || fRotation == 270)
        MoveView(dv, dh);
    else
        MoveView(dh, dv);
    return true;
}

bool ContentPane::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                  KvelSys::BroadcastParameter* payload) {
    const bool answer = KvelUIPaneTool::ListenToMessage(sender, messageCode, payload);
    // The bars are being set by FitRect itself, so their messages are not scrolling by the user.
    if (fBusy) return answer;
    const bool horizontal = messageCode == FourCharCode("scrh") && fHorizontalBar &&
                            sender == static_cast<KvelSys::Broadcaster*>(fHorizontalBar);
    const bool vertical = messageCode == FourCharCode("scrv") && fVerticalBar &&
                          sender == static_cast<KvelSys::Broadcaster*>(fVerticalBar);
    if (!horizontal && !vertical) return answer;
    auto* value = dynamic_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload);
    if (!value) return answer;
    // The bar reports an absolute position, while MoveView wants a difference: 1500 against a
    // present 1000 at rotation 0 moves the view by 500 in x.
    const int64_t d = static_cast<int64_t>(value->GetValue()) - ScrollPosition(horizontal);
    const Quadrant q = QuadrantOf(fRotation);
    const bool sideways = fRotation == 90 || fRotation == 270;
    try {
        if (horizontal)
            sideways ? MoveView(0, q.signX * d) : MoveView(q.signX * d, 0);
        else
            sideways ? MoveView(-q.signY * d, 0) : MoveView(0, -q.signY * d);
    } catch (const std::exception&) {
        // A window procedure must not be left by an exception: the view
        // stays as it was.
    }
    return true;
}

Document* ContentPane::GetPaneDocument() const {
    DocumentWindow* window = ContentViewer::GetWindow();
    // The window's editable document takes precedence; the content's own document is the fallback,
    // and null is possible.
    if (Document* document = window ? window->GetEditableDocument() : nullptr) return document;
    Content* content = GetContent();
    return content ? content->GetDocument() : nullptr;
}

MouseDragParameters<ScreenCoordinate> ContentPane::DragParameters() const {
    return {fDownPoint, fCurrentPoint, fDragModifiers, fDragButton};
}

void ContentPane::EndDragErrors() {
    Document* document = fDragErrors;
    fDragErrors = nullptr;
    // The document may have closed during the drag, so it is checked before the collection begun
    // in MouseMoved is ended. The empty handler drops the collected errors.
    if (document && KvelUI::KvelUIDocument::IsLiveDocument(document))
        document->GetErrorAggregator().EndCollection([](const KvelSys::Core::Error&) {});
}

void ContentPane::MouseButton(const KvelUI::KvelUIPointerRecord& record) {
    try {
        const KvelUI::KvelUIPointD point{record.v, record.h};
        const uint32_t modifiers = LayerModifiers(static_cast<uint32_t>(record.modifiers));
        const uint32_t button = static_cast<uint32_t>(record.button);
        if (record.buttonDown) {
            for (int32_t index = 0; index < GetChildCount(); ++index) {
                KvelUI::KvelUIPane* child = GetChild(index);
                if (!child || !child->IsVisible()) continue;
                const KvelUI::KvelUIRect& frame = child->GetFrame();
                // Edges count as inside. A press on a visible child goes neither to the layers nor
                // to the tool, and fChildClick makes the matching release end the same way.
                if (point.v >= frame.top && point.v <= frame.bottom && point.h >= frame.left && point.h <= frame.right) {
                    fChildClick = true;
                    return;
                }
            }
            fChildClick = false;
            fDownPoint = fCurrentPoint = fLastMousePoint = point;
            fTrackButtons = button;
            fModifiers = modifiers;
            OfferTrack();
        } else {
            if (fChildClick) {
                fChildClick = false;
                return;
            }
            if (fDragging) {
                fCurrentPoint = point;
                // The drag state is cleared before DragEnd is called, so anything the layer
                // triggers from there no longer finds a drag in progress.
                fDragging = false;
                fDragModifiers = modifiers;
                fDragButton = button;
                if (ContentLayer* layer = fDragLayer) {
                    fDragLayer = nullptr;
                    layer->DragEnd(DragParameters());
                }
                fLastMousePoint = point;
                fTrackButtons = button;
                fModifiers = modifiers;
                OfferTrack();
                EndDragErrors();
            } else if (IsDefined(fDownPoint)) {
                // A click reports where the button went down, with the modifiers and click count
                // of the release.
                const MouseClickParameters<ScreenCoordinate> click{fDownPoint, modifiers,
                                                                   static_cast<uint32_t>(record.clickCount), button};
                OfferTopDown([&click](ContentLayer& layer) { return layer.MouseClick(click); });
                fLastMousePoint = point;
                fTrackButtons = button;
                fModifiers = modifiers;
                OfferTrack();
            }
            fDownPoint = fCurrentPoint = kUndefinedPoint;
        }
    } catch (const std::exception&) {
        // The view stays as it was; the tool still hears the button.
    }
    KvelUIPaneTool::MouseButton(record);
}

void ContentPane::MouseMoved(const KvelUI::KvelUIPointerRecord& record) {
    try {
        const KvelUI::KvelUIPointD point{record.v, record.h};
        const uint32_t modifiers = LayerModifiers(static_cast<uint32_t>(record.modifiers));
        const uint32_t button = static_cast<uint32_t>(record.button);
        if (record.buttonDown) {
            // Only a press that reached the layers starts a drag.
            if (IsDefined(fDownPoint) && !fChildClick) {
                fCurrentPoint = point;
                fDragModifiers = modifiers;
                fDragButton = button;
                if (fDragging) {
                    if (fDragLayer) fDragLayer->DragMove(DragParameters());
                } else {
                    // Set even if no layer takes the drag: the layers are then not asked again at
                    // each move, and the release does not count as a click.
                    fDragging = true;
                    if (Document* document = GetPaneDocument()) {
                        document->GetErrorAggregator().BeginCollection();
                        fDragErrors = document;
                    }
                    const MouseDragParameters<ScreenCoordinate> drag = DragParameters();
                    ContentLayer* taker = nullptr;
                    OfferTopDown([&drag, &taker](ContentLayer& layer) {
                        if (!layer.DragBegin(drag)) return false;
                        taker = &layer;
                        return true;
                    });
                    fDragLayer = taker;
                    // The taker gets its first move at once, with the same points it was offered.
                    if (taker) taker->DragMove(drag);
                }
            }
        } else {
            fLastMousePoint = point;
            fTrackButtons = button | kSpaceModifier;
            fModifiers = modifiers;
            OfferTrack();
        }
    } catch (const std::exception&) {
    }
    KvelUIPaneTool::MouseMoved(record);
}

bool ContentPane::ModifiersChanged(uint32_t modifiers) {
    try {
        const uint32_t flags = LayerModifiers(modifiers);
        if (fDragging) {
            fDragModifiers = flags;
            // The drag is sent again without pointer movement, so its layer can react to a
            // modifier at once.
            if (fDragLayer) fDragLayer->DragMove(DragParameters());
        } else {
            fModifiers = flags;
            OfferTrack();
        }
    } catch (const std::exception&) {
    }
    return KvelUIPaneTool::ModifiersChanged(modifiers);
}

void ContentPane::HandleEvent(KvelUI::KvelUIEvent& event) {
    if (event.GetCode() == FourCharCode("keyd")) {
        if (auto* key = dynamic_cast<KvelUI::KvelUIKeyboardEvent*>(&event)) {
            const KvelUI::KvelUIKeyboardEvent copy(key->GetCode(), key->GetKeyCode(), key->GetModifiers(),
                                                   key->GetCharacter(), key->GetText());
            try {
                // Layers get a constant copy; only the original is marked handled, and it still
                // goes on to the base class.
                if (OfferTopDown([&copy](ContentLayer& layer) { return layer.KeyDown(copy); })) event.SetHandled();
            } catch (const std::exception&) {
            }
        }
    }
    KvelUIPaneTool::HandleEvent(event);
}

void ContentPane::PrepareContextMenu(KvelUI::KvelUIContextualMenu& menu, const KvelUI::KvelUIPointD& point) {
    // The menu's point lacks the scroll offset that layer coordinates include.
    const KvelUI::KvelUIPointD inPane{point.v + GetScrollV(), point.h + GetScrollH()};
    try {
        OfferTopDown([&menu, &inPane](ContentLayer& layer) { return layer.SetupContextMenu(menu, inPane); });
    } catch (const std::exception&) {
    }
    KvelUIPaneTool::PrepareContextMenu(menu, point);
}

void ContentPane::PerformContextMenuItem(KvelUI::KvelUIMenuItem* item) {
    if (item) {
        try {
            OfferTopDown([item](ContentLayer& layer) { return layer.ExecuteContextMenuItem(*item); });
        } catch (const std::exception&) {
        }
    }
    KvelUIPaneTool::PerformContextMenuItem(item);
}

void ContentPane::Draw(const KvelUI::KvelUIRect& update) {
    Document* document = GetPaneDocument();
    if (document) document->GetErrorAggregator().BeginCollection();
    try {
        KvelUI::KvelUIDrawing drawing(this, 2);
        drawing.BeginDrawing();
        // The copied list keeps the subpanes alive if drawing a layer causes them to be rebuilt.
        const std::vector<std::shared_ptr<ContentSubpane>> subpanes = fSubpanes;
        for (const auto& subpane : subpanes) {
            for (ContentLayer* layer : subpane->fLayers) {
                // A world layer adds its transform to the drawing; restoring the state keeps it
                // from reaching the next layer.
                drawing.SaveState();
                layer->Draw(drawing, update);
                drawing.RestoreState();
            }
        }
        drawing.EndDrawing();
    } catch (const std::exception&) {
        // What was drawn stays; the next paint tries again.
    }
    // Placed after the handler, so the collection begun above is also ended when drawing threw a
    // standard exception.
    if (document) document->GetErrorAggregator().EndCollection([](const KvelSys::Core::Error&) {});
}

}  // namespace UI
}  // namespace KvelDoc
