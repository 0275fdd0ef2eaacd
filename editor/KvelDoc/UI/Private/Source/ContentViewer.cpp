/*
 * Shows one content at a time through a list of named layers it owns, and follows the document as
 * pages come and go. Notices of a new current content or of page changes end in SetContent, which
 * picks the rotation and invalidates the layers. SetView sets a rectangle at once or starts a
 * ViewRepeater, whose ticks call SetView again with a duration of 0. A flight enters itself in
 * fFlights when made and leaves when destroyed; the viewer deletes those still listed before it
 * goes.
 */
#include "ContentViewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "ApplicationFolders.h"
#include "ContentClasses.h"
#include "DocumentWindow.h"
#include "KvelUIWindowList.h"
#include "Modules.h"
#include "ViewOptionDispatcher.h"

namespace KvelDoc {
namespace UI {

namespace {

using KvelSys::Core::FourCharCode;

// Milliseconds of a clock that runs while the program waits (the
// processor time of the C library's clock stands still then).
int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Cuts the fraction off toward zero and clamps to plus or minus 2147483647, as casting an
// out-of-range double is undefined: -2.7 gives -2, 3e9 gives 2147483647. Infinity and NaN give 0.
int32_t ToCoordinate(double value) {
    if (!std::isfinite(value)) return 0;
    const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::max(-limit, std::min(limit, std::trunc(value))));
}

// The edges are cut to whole units first and the size is taken from the results: left -2.7 and
// right 5.9 give x -2 and width 7. The subtraction is done in 64 bits because two far corners can
// differ by more than an int32_t holds. Edges in the wrong order give size 0.
KvelObj::Rectangle FromEdges(double left, double bottom, double right, double top) {
    const int32_t x = ToCoordinate(left), y = ToCoordinate(bottom);
    const int64_t width = static_cast<int64_t>(ToCoordinate(right)) - x;
    const int64_t height = static_cast<int64_t>(ToCoordinate(top)) - y;
    const int64_t limit = std::numeric_limits<int32_t>::max();
    return KvelObj::Rectangle(x, y, static_cast<int32_t>(std::min(std::max<int64_t>(width, 0), limit)),
                              static_cast<int32_t>(std::min(std::max<int64_t>(height, 0), limit)));
}

bool ShowsADocument(const DocumentWindow* window) { return window && window->GetDocument(); }

}  // namespace

// Looking up a content makes its store if there is none, so Has answers true from then on. A null
// content uses the entry 0.
ViewProperties::Store& ViewProperties::For(const Content* content) {
    return fStores[content ? content->GetID() : 0];
}

bool ViewProperties::Has(const Content* content) const { return fStores.count(content ? content->GetID() : 0) != 0; }

// The filter accepts every document; DocumentChanged itself drops notices for documents other than
// the window's.
ContentViewer::ContentViewer() {
    ChangesNotifier::Instance().RegisterCurrentChangedListener(this, 0);
    ChangesNotifier::Instance().RegisterDocumentListener(this, kPagesChanged | kPagesRemoved | kPagesInserted,
                                                        [](Document*) { return true; }, 0);
}

// The loop ends because each deleted flight takes itself out of fFlights through ForgetFlight.
ContentViewer::~ContentViewer() {
    // A flight must not step a viewer that is gone.
    while (!fFlights.empty()) delete fFlights.back();
    // Inside a destructor the call reaches this class's own version, not the override in
    // ContentPane, whose part is already destroyed by now.
    RemoveAllLayers();
    ChangesNotifier::Instance().UnregisterCurrentChangedListener(this);
    fPlaceholder.reset();
}

KvelSys::Core::uni16string ContentViewer::RotationKey() {
    Module* module = GetModule(static_cast<int32_t>(FourCharCode("View")));
    if (!module) return {};
    return module->GetProperties().Get<KvelSys::Core::uni16string>(22);
}

// Keeps only the raw pointer, so the content must be kept alive elsewhere while it is shown. Null
// is allowed: it leaves the rotation as it is and still invalidates the layers.
void ContentViewer::SetContent(Content* content) {
    if (content == fContent) return;
    fContent = content;
    // The dispatcher is told only when this is the main viewer of the front window; other viewers
    // change content without touching it.
    if (fWindow && KvelUI::FindFrontDocumentWindow(0) == fWindow && fWindow->GetContentViewer() == this)
        ViewOptionDispatcher::Instance().SetFrontWindow(fWindow);
    if (content) {
        const KvelSys::Core::uni16string key = RotationKey();
        ViewProperties::Store& store = fViewProperties.For(content);
        auto* pageContent = dynamic_cast<PageContent*>(content);
        Page* page = pageContent ? pageContent->GetPage() : nullptr;
        if (page) {
            // Remembered now because DocumentChanged compares it with the range of removed pages.
            fShownPageIndex = page->GetPageIndex();
            page->UpdateCachedIndex();
        }
        // A rotation stored for this content wins over the page's own. The page's rotation is used
        // only at the first showing and then stored, so a later change to the page's value does
        // not come through here.
        if (const int32_t* rotation = store.Find<int32_t>(key)) {
            SetRotation(*rotation);
        } else if (page) {
            const int32_t rotation = page->GetRotation();
            SetRotation(rotation);
            store.Set<int32_t>(key, rotation);
        }
    }
    const KvelUI::KvelUIRect screen = GetScreenRect();
    for (ContentLayer* layer : GetLayers()) InvalidateRect(screen, layer);
}

void ContentViewer::CurrentContentChanged(Content* content) {
    auto* front = dynamic_cast<DocumentWindow*>(KvelUI::FindFrontDocumentWindow(0));
    if (front && front == fWindow) SetContent(content);
}

// The placeholder is made once and reused until it is reset; the document passed counts only when
// it is made.
void ContentViewer::ShowPlaceholder(Document* document) {
    if (!fPlaceholder) fPlaceholder = std::make_shared<FormContent>(document);
    SetContent(fPlaceholder.get());
}

// Handles the changes in order and stops at the first one that it acts on, since the page and
// content fetched at the top may no longer be the ones shown after that. Any kPagesChanged entry
// also ends the loop.
void ContentViewer::DocumentChanged(Document* document, const DocumentChanges& changes) {
    if (!fWindow || !document || fWindow->GetDocument() != document) return;
    auto* pageContent = dynamic_cast<PageContent*>(fContent);
    Page* page = pageContent ? pageContent->GetPage() : nullptr;
    if (page && page->GetDocument() == document) {
        const int32_t index = page->GetPageIndex();
        // An index past the end of the shortened document is not taken over; the last good one
        // stays for the range test below.
        if (index < static_cast<int32_t>(document->GetPageCount())) fShownPageIndex = index;
    }
    for (const DocumentChanges::Entry& change : changes.GetChanges()) {
        if (change.what == kPagesRemoved) {
            // With no page on show there is nothing to wait for, so the window is closed.
            if (!pageContent) {
                ShowPlaceholder(document);
                KvelUI::RemoveWindow(fWindow);
                return;
            }
            // Both ends of the range count. With page 4 shown and pages 3 to 5 removed, 4 is kept
            // in fRemovedPageIndex and the placeholder is shown until an insertion covers index 4
            // again.
            if (page && fShownPageIndex >= change.first && fShownPageIndex <= change.last) {
                fRemovedPageIndex = fShownPageIndex;
                ShowPlaceholder(document);
                return;
            }
        } else if (change.what == kPagesInserted) {
            if (fRemovedPageIndex >= 0 && fRemovedPageIndex >= change.first && fRemovedPageIndex <= change.last &&
                fRemovedPageIndex < static_cast<int32_t>(document->GetPageCount())) {
                Page* now = *(document->PagesBegin() + fRemovedPageIndex);
                const std::shared_ptr<PageContent> shown = now ? now->GetContent() : nullptr;
                // The placeholder may be released only after SetContent has moved fContent away
                // from it. If the page has no content yet, fRemovedPageIndex stays set, so a later
                // insertion can try again.
                if (shown) {
                    SetContent(shown.get());
                    fPlaceholder.reset();
                    fRemovedPageIndex = -1;
                }
                return;
            }
        } else if (change.what == kPagesChanged) {
            if (pageContent) {
                // Shows the page that Resolve gives if it is another one than before; if there is
                // none, the document's first page takes its place.
                Page* standing = page ? page->Resolve() : nullptr;
                if (!standing && document->GetPageCount() > 0) standing = *document->PagesBegin();
                if (standing && standing != page) {
                    const std::shared_ptr<PageContent> shown = standing->GetContent();
                    if (shown) SetContent(shown.get());
                }
            }
            return;
        }
    }
}

// The back pointer is set before the layer hears of it, so the layer can already reach its viewer
// in Attached. Detach goes the other way round for the same reason.
void ContentViewer::Attach(ContentLayer* layer) {
    layer->fViewer = this;
    layer->Attached(true);
}

void ContentViewer::Detach(ContentLayer* layer) {
    layer->Attached(false);
    layer->fViewer = nullptr;
}

// The viewer takes ownership: a layer replaced under the same name is deleted, and the new one
// keeps its place in the order. A new name goes to the end. Adding the same layer again only
// repeats Attached(true).
void ContentViewer::AddLayer(const std::string& name, ContentLayer* layer) {
    if (!layer) return;
    auto entry = std::find_if(fLayers.begin(), fLayers.end(), [&name](const Entry& e) { return e.name == name; });
    if (entry == fLayers.end()) {
        fLayers.push_back({name, layer});
    } else if (entry->layer == layer) {
        layer->Attached(true);
        return;
    } else {
        // The entry holds the new layer before the old one hears it goes,
        // so that the old one finds a consistent list.
        ContentLayer* old = entry->layer;
        entry->layer = layer;
        Detach(old);
        delete old;
    }
    Attach(layer);
    RebuildSubpanes();
}

// Places the layer just ahead of the one named by the first argument: with A, B, C, inserting C
// before A gives C, A, B. If that name is not found, or equals the layer's own, which has been
// erased by then, the layer goes to the end.
void ContentViewer::InsertLayer(const std::string& before, const std::string& name, ContentLayer* layer) {
    if (!layer) return;
    auto byName = [this](const std::string& wanted) {
        return std::find_if(fLayers.begin(), fLayers.end(), [&wanted](const Entry& e) { return e.name == wanted; });
    };
    auto entry = byName(name);
    if (entry != fLayers.end() && entry->layer == layer) {
        layer->Attached(true);
        // Looked up anew, since Attached may have changed the list and made the earlier iterator
        // invalid.
        fLayers.erase(byName(name));
        fLayers.insert(byName(before), Entry{name, layer});
        RebuildSubpanes();
        return;
    }
    if (entry != fLayers.end()) {
        ContentLayer* old = entry->layer;
        fLayers.erase(entry);
        Detach(old);
        delete old;
    }
    fLayers.insert(byName(before), Entry{name, layer});
    Attach(layer);
    RebuildSubpanes();
}

// The entry leaves the list before the layer is told, so a lookup made from Attached(false) no
// longer finds it. The subpanes are rebuilt even when the name is unknown.
void ContentViewer::RemoveLayer(const std::string& name) {
    auto entry = std::find_if(fLayers.begin(), fLayers.end(), [&name](const Entry& e) { return e.name == name; });
    if (entry != fLayers.end()) {
        ContentLayer* old = entry->layer;
        fLayers.erase(entry);
        Detach(old);
        delete old;
    }
    RebuildSubpanes();
}

ContentLayer* ContentViewer::FindLayer(const std::string& name) const {
    for (const Entry& entry : fLayers)
        if (entry.name == name) return entry.layer;
    return nullptr;
}

// The list is emptied first, so a layer that looks up or removes others while it is detached finds
// none and nothing is deleted twice. The subpanes are not rebuilt here.
void ContentViewer::RemoveAllLayers() {
    std::vector<Entry> layers;
    layers.swap(fLayers);
    for (const Entry& entry : layers) {
        Detach(entry.layer);
        delete entry.layer;
    }
}

// A copy of the pointers, so a caller's loop survives changes to the list; the layers still belong
// to the viewer.
std::vector<ContentLayer*> ContentViewer::GetLayers() const {
    std::vector<ContentLayer*> layers;
    layers.reserve(fLayers.size());
    for (const Entry& entry : fLayers) layers.push_back(entry.layer);
    return layers;
}

void ContentViewer::NotifyViewChanged(const KvelObj::Rectangle& rect) {
    if (!ShowsADocument(fWindow)) return;
    ViewChanged(rect);
    ViewOptionDispatcher::Instance().ViewRectangleChanged(this);
}

// Returns whether the rectangle changed for an immediate move, but whether the flight started for
// a timed one.
bool ContentViewer::SetView(const KvelObj::Rectangle& rect, double seconds) {
    // A duration that is not positive (or not a number) moves at once: a
    // flight that ended inside its own start would delete itself there.
    if (!(seconds > 0)) {
        const bool changed = SetVisibleRect(rect);
        if (changed) NotifyViewChanged(rect);
        return changed;
    }
    // A started flight owns itself: it is deleted by its last Tick or by the viewer's destructor.
    // Only one that fails to start is deleted here.
    auto* flight = new ViewRepeater(this, GetVisibleWorldRect(), rect, seconds);
    if (!flight->Start()) {
        delete flight;
        return false;
    }
    return true;
}

void ContentViewer::ForgetFlight(ViewRepeater* flight) {
    fFlights.erase(std::remove(fFlights.begin(), fFlights.end(), flight), fFlights.end());
}

ViewRepeater::ViewRepeater(ContentViewer* viewer, const KvelObj::Rectangle& start, const KvelObj::Rectangle& target,
                           double seconds)
    : KvelUIRepeater(kInterval),
      fViewer(viewer),
      fStartMilliseconds(NowMilliseconds()),
      fStart(start),
      fTarget(target),
      fDuration(seconds) {
    if (fViewer) fViewer->fFlights.push_back(this);
    const KvelObj::Point cS = KvelObj::GetCenter(start), cT = KvelObj::GetCenter(target);
    const int64_t dx = static_cast<int64_t>(cT.x) - cS.x, dy = static_cast<int64_t>(cT.y) - cS.y;
    const double gx = dx >= 0 ? 1 : -1, gy = dy >= 0 ? 1 : -1;
    // The axis with the longer way leads; a tie goes to y. The differences are 64-bit because
    // centres can lie further apart than an int32_t holds.
    const bool alongX = std::llabs(dy) < std::llabs(dx);
    const double u = alongX ? cS.x : cS.y, o = alongX ? cT.x : cT.y;
    const double m = alongX ? start.width : start.height, n = alongX ? target.width : target.height;
    const double t = (alongX ? gx : gy) * kFraction;
    // Centres that meet on the main axis have no fraction of their own:
    // the middle lies half-way.
    fMidpoint = o != u ? ((o + u + t * (m - n) / 2) / 2 - u) / (o - u) : 0.5;
    if (!std::isfinite(fMidpoint)) fMidpoint = 0.5;
    // The start is weighted by v and the target by 1 - v. Equal sizes with centres at 0 and 1000
    // give v = 0.5, so the middle lies at 500.
    const double v = fMidpoint;
    const double left = v * start.x + (1 - v) * target.x;
    const double right = (1 - v) * (static_cast<double>(target.x) + target.width) +
                         v * (static_cast<double>(start.x) + start.width);
    const double bottom = v * start.y + (1 - v) * target.y;
    const double top = (1 - v) * (static_cast<double>(target.y) + target.height) +
                       v * (static_cast<double>(start.y) + start.height);
    fMiddle = FromEdges(left, bottom, right, top);
    const KvelObj::Point cM = KvelObj::GetCenter(fMiddle);
    // An empty middle on an axis says nothing about zooming out along it.
    double zoomOut = std::numeric_limits<double>::infinity();
    if (fMiddle.width > 0)
        zoomOut = std::min(zoomOut, gx * 2 * (cM.x - (gx * kFraction * start.width * 0.5 + cS.x)) / fMiddle.width);
    if (fMiddle.height > 0)
        zoomOut = std::min(zoomOut, gy * 2 * (cM.y - (gy * kFraction * start.height * 0.5 + cS.y)) / fMiddle.height);
    // The smaller value of the two axes decides. Below 1, or with both axes empty, the view is not
    // widened and the time stays. A value of 2 stretches the time by 1.5; from 3 on the factor is
    // 2, though fZoomOut itself is not capped.
    double factor = 1;
    if (!std::isfinite(zoomOut) || zoomOut < 1) {
        zoomOut = 1;
    } else if (zoomOut <= 3) {
        factor = (zoomOut - 1) * 0.5 + 1;
    } else {
        factor = 2;
    }
    fZoomOut = zoomOut;
    fDuration *= factor;
}

ViewRepeater::~ViewRepeater() {
    if (fViewer) fViewer->ForgetFlight(this);
}

// From the end on, or for NaN, the exact target is returned, free of rounding.
KvelObj::Rectangle ViewRepeater::RectangleAt(double elapsed) const {
    if (!(elapsed < fDuration)) return fTarget;
    const double s = std::max(0.0, elapsed / fDuration);
    // Speeds up in the first half and slows down in the second: s = 0.25 gives 0.125, 0.5 gives
    // 0.5 and 0.75 gives 0.875.
    const double c = s < 0.5 ? 2 * s * s : 4 * s - 2 * s * s - 1;
    const KvelObj::Point cS = KvelObj::GetCenter(fStart), cT = KvelObj::GetCenter(fTarget);
    const double cx = c * cT.x + (1 - c) * cS.x, cy = c * cT.y + (1 - c) * cS.y;
    // A parabola that is 1 at both ends and reaches fZoomOut half-way: with fZoomOut 3, s = 0.25
    // gives 2.5 and s = 0.5 gives 3.
    const double widen = 1 + (fZoomOut - 1) * 4 * (s - s * s);
    const double width = ((1 - c) * fStart.width + c * fTarget.width) * widen;
    const double height = ((1 - c) * fStart.height + c * fTarget.height) * widen;
    return FromEdges(cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2);
}

// Elapsed time comes from the clock and not from counting ticks, so late ticks skip ahead instead
// of making the flight longer.
void ViewRepeater::Fire() { Tick(static_cast<double>(NowMilliseconds() - fStartMilliseconds) / 1000.0); }

// Returns false once the flight has deleted itself; the caller must not touch it after that. At
// exactly fDuration the target is already shown, and the next tick ends the flight.
bool ViewRepeater::Tick(double elapsed) {
    ContentViewer* viewer = fViewer;
    if (elapsed > fDuration) {
        Stop();
        if (viewer) {
            viewer->SetView(fTarget, 0);
            viewer->NotifyViewChanged(fTarget);
        }
        delete this;
        return false;
    }
    if (viewer) {
        const KvelObj::Rectangle step = RectangleAt(elapsed);
        // A duration of 0 takes the immediate branch of SetView, so a step does not start another
        // flight.
        viewer->SetView(step, 0);
        viewer->NotifyViewChanged(step);
    }
    return true;
}

// The viewer is fetched at each call, and a null one answers false. Contents are compared with
// IsSameAs, so two different objects can match; null never matches null.
bool ViewerShowsContent::operator()() const {
    ContentViewer* viewer = fViewer();
    const Content* shown = viewer ? viewer->GetContent() : nullptr;
    return shown && fContent && shown->IsSameAs(*fContent);
}

// False unless the viewer shows a page content whose page belongs to the very same document
// object.
bool ViewerShowsDocument::operator()() const {
    ContentViewer* viewer = fViewer();
    auto* pageContent = viewer ? dynamic_cast<PageContent*>(viewer->GetContent()) : nullptr;
    Page* page = pageContent ? pageContent->GetPage() : nullptr;
    return page && fDocument && page->GetDocument() == fDocument;
}

}  // namespace UI
}  // namespace KvelDoc
