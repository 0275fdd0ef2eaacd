/*
 * Carries a drag from press to finish and gives access to the clipboards, leaving the platform
 * work to imps made by the factory. On the source side a pane is asked for data, the data moves
 * into a KvelUIDragSource, and its DoDrag blocks in the imp's loop. On the target side a tracker
 * turns the platform's enter, over, leave and drop into questions to its pane. The two sides meet
 * in the drag manager: DoDrag records the source pane there for the tracker to read, and Drop
 * records the target pane, which DoDrag reports back. PaneDestroyed clears both pointers when a
 * pane dies in between.
 */
#include "KvelUIDragAndDrop.h"

#include <cmath>

#include "KvelUIClickAndHold.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPane.h"

namespace KvelUI {

namespace {

// Set by the manager's constructor, so PaneDestroyed can tell whether a manager exists without
// creating one.
KvelUIDragManager* gDragManager = nullptr;
KvelUICustomMimeTypeRegistrar gCustomMimeTypeRegistrar = nullptr;

}  // namespace

void SetCustomMimeTypeRegistrar(KvelUICustomMimeTypeRegistrar registrar) { gCustomMimeTypeRegistrar = registrar; }

void RegisterCustomMimeType(const std::string& type) {
    // A type registered before a registrar is set is dropped, not queued, so the registrar has to
    // be installed first.
    if (gCustomMimeTypeRegistrar) gCustomMimeTypeRegistrar(type);
}

bool KvelUIDragParameter::RestrictOperations(uint32_t mask) {
    fAllowedOperations &= mask;
    return fAllowedOperations != 0;
}

uint32_t ChooseDropOperation(uint32_t allowed, int32_t modifiers) {
    const bool control = (modifiers & kDragModifierControl) != 0;
    const bool shift = (modifiers & kDragModifierShift) != 0;
    // When link is not allowed, Control with Shift falls through to the Control line and copies if
    // it can. Shift alone changes nothing.
    if (control && shift && (allowed & kDragOperationLink)) return kDragOperationLink;
    if (control && (allowed & kDragOperationCopy)) return kDragOperationCopy;
    if (allowed & kDragOperationMove) return kDragOperationMove;
    if (allowed & kDragOperationCopy) return kDragOperationCopy;
    if (allowed & kDragOperationLink) return kDragOperationLink;
    return kDragOperationNone;
}

uint32_t PlatformEffectsOfOperations(uint32_t operations) {
    // Link passes through unshifted because both sides use the same bit for it. Move and copy
    // together give 2 | 1 = 3.
    return (operations & kDragOperationMove ? 2u : 0u) | (operations & kDragOperationCopy ? 1u : 0u) |
           (operations & kDragOperationLink);
}

uint32_t OperationsOfPlatformEffects(uint32_t effects) {
    return (effects & 2u ? kDragOperationMove : 0u) | (effects & 1u ? kDragOperationCopy : 0u) |
           (effects & kDragOperationLink);
}

// ---- Drop targets ----

KvelUIDropTargetTracker::~KvelUIDropTargetTracker() = default;

KvelUIMimeDataMap& KvelUIDropTargetTracker::Data() {
    // An empty map stands in when the platform gave none, so panes are handed a valid pointer in
    // each parameter.
    if (!fData) fData = std::make_unique<KvelUIMimeDataMap>();
    return *fData;
}

uint32_t KvelUIDropTargetTracker::DragEnter(KvelUIMimeDataMap* data, const KvelUIPointD& point, uint32_t allowed,
                                            int32_t modifiers) {
    // Ownership is taken before the pane is asked, so a map the pane refuses is still freed by the
    // next DragEnter, DragLeave or Drop.
    fData.reset(data);
    KvelUIDragParameter parameter(&Data(), point, KvelUIDragManager::Instance().GetSourcePane(), allowed);
    if (!fPane || !fPane->DragEnter(parameter)) return kDragOperationNone;
    return ChooseDropOperation(parameter.GetAllowedOperations(), modifiers);
}

uint32_t KvelUIDropTargetTracker::DragOver(const KvelUIPointD& point, uint32_t allowed, int32_t modifiers,
                                           double now) {
    if (!fPane) return kDragOperationNone;
    KvelUIDragParameter parameter(&Data(), point, KvelUIDragManager::Instance().GetSourcePane(), allowed);
    const uint32_t operation =
        fPane->DragOver(parameter) ? ChooseDropOperation(parameter.GetAllowedOperations(), modifiers) : 0;
    // Scrolling is offered even where the pane refuses the drop, so the user can reach a part that
    // accepts it. With the last scroll at 10.00, a call at 10.04 is skipped and one at 10.06
    // scrolls.
    if (now - fLastAutoScroll > kAutoScrollInterval) {
        fLastAutoScroll = now;
        fPane->AutoScrollAt(point);
    }
    return operation;
}

void KvelUIDropTargetTracker::DragLeave() {
    if (fPane) fPane->DragLeave();
    fData.reset();
}

uint32_t KvelUIDropTargetTracker::Drop(const KvelUIPointD& point, uint32_t allowed, int32_t modifiers) {
    uint32_t operation = kDragOperationNone;
    KvelUIDragManager& manager = KvelUIDragManager::Instance();
    KvelUIDragParameter parameter(&Data(), point, manager.GetSourcePane(), allowed);
    // The pane is asked again at the drop itself, since the point, the allowed operations and the
    // modifiers may differ from the last DragOver.
    if (fPane && fPane->DragOver(parameter)) operation = ChooseDropOperation(parameter.GetAllowedOperations(), modifiers);
    if (operation != kDragOperationNone) {
        KvelUIDropParameter drop(&Data(), point, operation, manager.GetSourcePane());
        // Recorded before the pane's Drop runs, so that PaneDestroyed can still clear it if the
        // pane is deleted by its own drop.
        manager.SetTargetPane(fPane);
        if (!fPane->Drop(drop)) operation = kDragOperationNone;
    }
    fData.reset();
    return operation;
}

// ---- Drag source ----

KvelUIDragSource::KvelUIDragSource(KvelUIPane* pane) {
    if (KvelUIImpFactory* factory = GetImpFactory()) fImp.reset(factory->CreateDragSourceImp(pane));
}

KvelUIDragSource::~KvelUIDragSource() = default;

void KvelUIDragSource::SetData(KvelUIMimeDataMap* data) {
    // Holding the map here first means it is deleted, not leaked, when there is no imp to take it.
    std::unique_ptr<KvelUIMimeDataMap> owned(data);
    if (fImp) fImp->SetData(owned.release());
}

namespace {
uint64_t gDragCount = 0;
}  // namespace

uint64_t KvelUIDragSource::GetDragCount() { return gDragCount; }

uint32_t KvelUIDragSource::DoDrag(uint32_t allowedOperations) {
    if (!fImp) return kDragOperationNone;
    // Counted before the loop starts, so code running inside the loop already sees this drag in
    // GetDragCount.
    ++gDragCount;
    ClickAndHoldHelper::Instance().Cancel();
    KvelUIDragManager& manager = KvelUIDragManager::Instance();
    KvelUIPane* pane = fImp->GetPane();
    // Clears the target left by an earlier drag; otherwise a drop in another program would be
    // reported with that old pane.
    manager.SetTargetPane(nullptr);
    manager.SetSourcePane(pane);
    uint32_t operation = kDragOperationNone;
    try {
        operation = fImp->DoDrag(allowedOperations);
    } catch (...) {
        // A throwing loop must not leave a stale source pane behind. The pane gets no DragFinished
        // in this case.
        manager.SetSourcePane(nullptr);
        throw;
    }
    // A pane deleted while the loop ran is no longer the source: not told.
    const bool sourceLives = manager.GetSourcePane() == pane;
    // Cleared before the pane is told, so a drag begun inside DragFinished does not have its
    // source wiped afterwards.
    manager.SetSourcePane(nullptr);
    if (sourceLives && pane) pane->DragFinished(KvelUIDragEndRecord{operation, manager.GetTargetPane()});
    return operation;
}

namespace {

// Asks the pane what travels from the point and, when it gives data, runs
// its drag.
bool OfferDrag(KvelUIPane& pane, const KvelUIPointD& point, const std::function<void()>& starting) {
    KvelUIDragStartParameter start(point);
    pane.StartDrag(start);
    if (!start.GetData()) return false;
    if (starting) starting();
    KvelUIDragSource source(&pane);
    // The map passes from the start parameter to the source and on to its imp. Releasing it leaves
    // the allowed operations readable for the next line.
    source.SetData(start.ReleaseData());
    source.DoDrag(start.GetAllowedOperations());
    // True means that data was offered and the drag was attempted, even if it was cancelled or
    // performed nothing.
    return true;
}

}  // namespace

bool RunPaneDrag(KvelUIPane& pane, const KvelUIPointD& point) { return OfferDrag(pane, point, {}); }

bool RunDragFromPress(KvelUIPane& pane, const KvelUIPointD& press, const std::function<void()>& starting) {
    KvelUIPointD point = press;
    for (KvelUIPane* offered = &pane; offered; offered = offered->GetParent()) {
        if (OfferDrag(*offered, point, starting)) return true;
        // The point goes through screen coordinates into the parent's content, so each container
        // is asked about the same physical spot.
        if (KvelUIPane* parent = offered->GetParent()) point = parent->ScreenToContent(offered->ContentToScreen(point));
    }
    return false;
}

bool KvelUIPressDragStarter::Move(KvelUIPane& pane, const KvelUIPointD& point, bool buttonDown) {
    if (!fArmed || !buttonDown) {
        fArmed = false;
        return false;
    }
    // Both distances must be below 4 for the press to stay a click: a move of (3, 3) starts
    // nothing, while (4, 0) does.
    if (std::abs(point.v - fPress.v) < kDistance && std::abs(point.h - fPress.h) < kDistance) return false;
    // Disarmed before the blocking drag, so moves arriving meanwhile start no second one. A pane
    // that gives no data is not asked again until the next press.
    fArmed = false;
    return RunPaneDrag(pane, fPress);
}

// ---- Drag manager ----

KvelUIDragManager::KvelUIDragManager() {
    if (KvelUIImpFactory* factory = GetImpFactory()) fImp.reset(factory->CreateDragManagerImp());
    gDragManager = this;
}

KvelUIDragManager& KvelUIDragManager::Instance() {
    // Never deleted, so panes destroyed during static destruction can still reach it through
    // PaneDestroyed.
    static KvelUIDragManager* manager = new KvelUIDragManager();
    return *manager;
}

void KvelUIDragManager::RegisterDropTarget(KvelUIPane* pane) {
    if (pane && fImp) fImp->RegisterDropTarget(pane);
}

void KvelUIDragManager::UnregisterDropTarget(KvelUIPane* pane) {
    if (pane && fImp) fImp->UnregisterDropTarget(pane);
}

void KvelUIDragManager::PaneDestroyed(KvelUIPane* pane) {
    if (!gDragManager) return;
    if (gDragManager->fSourcePane == pane) gDragManager->fSourcePane = nullptr;
    if (gDragManager->fTargetPane == pane) gDragManager->fTargetPane = nullptr;
    // Called whether or not the pane was ever registered, so an imp has to accept panes it does
    // not know.
    gDragManager->UnregisterDropTarget(pane);
}

// ---- Clipboard ----

KvelUIClipboard& KvelUIClipboard::Instance() {
    // Kept to the end of the process: what it read from the platform
    // clipboard may hold platform objects that must not be let go while
    // the platform itself shuts down.
    static KvelUIClipboard* clipboard = new KvelUIClipboard([] {
        KvelUIImpFactory* factory = GetImpFactory();
        return factory ? factory->CreateClipboardImp() : nullptr;
    }());
    return *clipboard;
}

KvelUIClipboard& KvelUIClipboard::FindInstance() {
    // Without an imp, data set here is deleted at once and GetData returns null.
    static KvelUIClipboard clipboard(nullptr);
    return clipboard;
}

void KvelUIClipboard::SetData(KvelUIMimeDataMap* data) {
    std::unique_ptr<KvelUIMimeDataMap> owned(data);
    if (fImp) fImp->SetData(owned.release());
}

KvelUIMimeDataMap* KvelUIClipboard::GetData() { return fImp ? fImp->GetData() : nullptr; }

}  // namespace KvelUI
