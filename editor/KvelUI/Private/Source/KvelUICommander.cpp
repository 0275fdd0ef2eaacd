/*
 * Links commanders into chains and walks those chains to offer events, keys, text, commands and
 * menu status. A walk goes down the target links first, then into the sub-chain hung on the
 * anchor, and asks the commander itself last, so the deepest link answers first. Chain edits test
 * for loops, relink both directions, then go through NotifyChainChanged, which a batch can hold
 * back until its outermost end. Modal sessions raise a count on the object they cover, and event,
 * key and status walks read that count at each commander they pass.
 */
#include "KvelUICommander.h"

#include "ApplicationFolders.h"

#include <utility>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIEvent.h"

namespace KvelUI {

namespace {

// Batches nest: only the EndBatch that brings the depth back to 0 notifies, and only if an edit
// set the pending flag meanwhile.
int32_t gBatchDepth = 0;
bool gBatchPending = false;

// A function-local static is built on first use, so the callback can be installed or tested during
// the start-up of other globals.
std::function<void()>& MenuBarRedraw() {
    static std::function<void()> redraw;
    return redraw;
}

// Every commander that a walk from `from` reaches: its target chain and the
// sub-chains along it.
bool Reaches(const KvelUICommander* from, const KvelUICommander* wanted) {
    std::vector<const KvelUICommander*> pending;
    if (from) pending.push_back(from);
    // Bounded, so that links that are already wrong end the search.
    for (size_t visited = 0; !pending.empty() && visited < 100000; ++visited) {
        const KvelUICommander* commander = pending.back();
        pending.pop_back();
        if (commander == wanted) return true;
        // Only downward links are followed, never fSuper, so the search covers what a walk
        // starting at this commander could visit.
        if (commander->GetTarget()) pending.push_back(commander->GetTarget());
        if (commander->GetSubChainAnchor()) pending.push_back(commander->GetSubChainAnchor());
    }
    return false;
}

}  // namespace

KvelUIModalizerObject::KvelUIModalizerObject() : fKind(KvelSys::Core::FourCharCode("null")) {}

// Both links are stored before the hook runs, so an override of ModalTargetChanged can read them
// through the getters.
void KvelUIModalizerObject::SetModalTarget(KvelUIModalizableObject* target, KvelUIModalizableObject* modalParent) {
    fTarget = target;
    fModalParent = modalParent;
    ModalTargetChanged();
}

KvelUIModalizableObject::~KvelUIModalizableObject() = default;

// Only the step from 0 to 1 calls the hook and redraws; a second session over the same object just
// raises the count. The redraw matters because StatusWalk disables items according to this count.
void KvelUIModalizableObject::IncrementModalCount() {
    if (++fModalCount != 1) return;
    ModalStateBegan();
    if (MenuBarRedraw()) MenuBarRedraw()();
}

void KvelUIModalizableObject::DecrementModalCount() {
    if (fModalCount == 0) return;
    if (--fModalCount != 0) return;
    ModalStateEnded();
    if (MenuBarRedraw()) MenuBarRedraw()();
}

// The notifier is pushed before any hook runs, so each open session has one entry on the stack,
// and EndModal pops them newest first.
void KvelUIModalizableObject::BeginModal(KvelUIModalizerObject* modalizer, KvelUIModalizableObjectNotifier* notifier) {
    if (!modalizer) return;
    fNotifiers.push_back(notifier ? notifier : this);
    KvelUIModalizableObject* modalParent = GetModalParent(modalizer);
    modalizer->SetModalTarget(this, modalParent);
    IncrementModalCount();
    // A modal window that was disabled together with its owners becomes
    // usable.
    if (auto* modalizable = dynamic_cast<KvelUIModalizableObject*>(modalizer)) {
        // This takes away one hold only: a modal window with count 1 drops to 0 and works again,
        // one with count 2 stays disabled.
        if (modalizable->GetModalCount() != 0) modalizable->DecrementModalCount();
    }
    modalizer->ModalSessionBegan(modalParent);
}

bool KvelUIModalizableObject::EndModal(KvelUIModalizerObject* modalizer) {
    // An end without a session would pop an empty stack and take the count
    // of another owner's session.
    if (fNotifiers.empty()) return false;
    // The order counts: the modalizer is told first, then the count drops, so the notifier already
    // sees this object without the session's hold. The entry is popped before the notifier is
    // called, so a session opened from there is pushed onto a stack that no longer holds the ended
    // one.
    if (modalizer) modalizer->ModalSessionEnding();
    DecrementModalCount();
    KvelUIModalizableObjectNotifier* notifier = fNotifiers.back();
    fNotifiers.pop_back();
    notifier->ModalSessionEnded(modalizer);
    HandleModalResult(modalizer);
    return true;
}

void SetMenuBarRedraw(std::function<void()> redraw) { MenuBarRedraw() = std::move(redraw); }

KvelUICommander::~KvelUICommander() {
    // During destruction virtual calls stop at this class, so the ChainChanged and ResignedTarget
    // overrides of derived classes do not run from here.
    if (fSuper || fTarget) RemoveFromChain();
    if (fAnchor) {
        // The first sub-chain commander is cut loose before the anchor goes; otherwise the
        // anchor's own destructor would splice it to this dying commander as its super.
        if (fAnchor->fTarget) fAnchor->fTarget->Detach();
        delete fAnchor;
        fAnchor = nullptr;
    }
}

const KvelUICommander* KvelUICommander::Root() const {
    const KvelUICommander* root = this;
    for (int32_t depth = 0; root->fSuper && depth < 100000; ++depth) root = root->fSuper;
    return root;
}

// With A above B, B->SetTarget(A) is refused because the climb from B meets A. The climb starts at
// `at` itself, so linking a commander below itself is refused too.
bool KvelUICommander::WouldLoop(const KvelUICommander* at, const KvelUICommander* commander) {
    // The commander above `at` (or `at` itself), or one whose chain comes
    // to `at`, would be walked again below `at`.
    for (const KvelUICommander* above = at; above; above = above->fSuper) {
        if (above == commander) return true;
    }
    return Reaches(commander, at);
}

void KvelUICommander::NotifyChainChanged() {
    if (gBatchDepth != 0) {
        gBatchPending = true;
        return;
    }
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    const KvelUICommander* applicationCommander = application;
    // A commander without a super is its own root, so it counts only when it is the application.
    // Climbing from a sub-chain also works, since the anchor's fSuper is its owner.
    const bool inApplicationChain =
        fSuper ? (applicationCommander && Root() == applicationCommander) : this == applicationCommander;
    if (inApplicationChain && MenuBarRedraw()) MenuBarRedraw()();
    if (application) application->UpdateTextEntryState();
    ChainChanged();
}

bool KvelUICommander::SetTarget(KvelUICommander* commander) {
    if (!commander || WouldLoop(this, commander)) return false;
    // The old target leaves with everything below it: for A, B, C in a row, A->SetTarget(D) gives
    // A, D and leaves B, C as a separate chain. The back link is cleared only if it still points
    // here.
    if (fTarget && fTarget->fSuper == this) fTarget->fSuper = nullptr;
    fTarget = commander;
    commander->fSuper = this;
    commander->BecameTarget();
    NotifyChainChanged();
    return true;
}

bool KvelUICommander::AppendToChain(KvelUICommander* commander) {
    KvelUICommander* last = this;
    for (int32_t depth = 0; last->fTarget && depth < 100000; ++depth) last = last->fTarget;
    return last->SetTarget(commander);
}

bool KvelUICommander::InsertTarget(KvelUICommander* commander) {
    // WouldLoop looks above this commander and below the new one; the extra search finds a
    // commander already below fTarget, which would otherwise be linked twice.
    if (!commander || WouldLoop(this, commander) || Reaches(fTarget, commander)) return false;
    // The new link goes between: A, B with C inserted at A becomes A, C, B.
    commander->fTarget = fTarget;
    if (fTarget) fTarget->fSuper = commander;
    fTarget = commander;
    commander->fSuper = this;
    commander->BecameTarget();
    NotifyChainChanged();
    return true;
}

bool KvelUICommander::AddToSubChain(KvelUICommander* commander) {
    // Tested before the anchor is made, so an edit refused here leaves no new anchor behind.
    if (!commander || WouldLoop(this, commander)) return false;
    EnsureSubChainAnchor();
    return fAnchor->InsertTarget(commander);
}

void KvelUICommander::EnsureSubChainAnchor() {
    if (fAnchor) return;
    fAnchor = new KvelUICommander;
    // The anchor points up to its owner but is not the owner's fTarget, which keeps the main chain
    // and the sub-chain apart.
    fAnchor->fSuper = this;
}

// Closes the gap: removing B from A, B, C leaves A, C. The super's fTarget is tested because the
// super of an anchor does not have the anchor as its target.
void KvelUICommander::RemoveFromChain() {
    KvelUICommander* super = fSuper;
    if (fTarget) fTarget->fSuper = super;
    if (super && super->fTarget == this) super->fTarget = fTarget;
    // Told while the old super commander is still known.
    NotifyChainChanged();
    fSuper = nullptr;
    fTarget = nullptr;
    ResignedTarget();
}

// Unlike RemoveFromChain, this keeps fTarget, so the commander leaves together with its lower
// chain. fSuper is cleared after the notification, which needs it to find the root.
void KvelUICommander::Detach() {
    if (fSuper && fSuper->fTarget == this) fSuper->fTarget = nullptr;
    NotifyChainChanged();
    fSuper = nullptr;
}

void KvelUICommander::ClearDisabled() {
    fDisabled = false;
    NotifyChainChanged();
}

void KvelUICommander::BeginBatch() { ++gBatchDepth; }

void KvelUICommander::EndBatch(KvelUICommander* commander) {
    if (gBatchDepth > 0) --gBatchDepth;
    if (gBatchDepth != 0 || !gBatchPending) return;
    gBatchPending = false;
    // With a null commander the pending notification is dropped, as the flag is already cleared.
    if (commander) commander->NotifyChainChanged();
}

bool KvelUICommander::IsInApplicationChain() const {
    const KvelUICommander* application = KvelUIApplication::GetApplication();
    return application && Root() == application;
}

void KvelUICommander::ProcessEvent(KvelUIEvent& event) {
    if (event.IsHandled()) return;
    if (fTarget) fTarget->ProcessEvent(event);
    // A modal commander still lets its target chain have the event, which is how a window above it
    // in the session can work; its own sub-chain and handler are passed over.
    if (event.IsHandled() || GetModalCount() != 0) return;
    if (fAnchor) fAnchor->ProcessEvent(event);
    if (event.IsHandled()) return;
    HandleEvent(event);
}

bool KvelUICommander::KeyDownWalk(const KvelUIKeyRecord& key) {
    if (fTarget && fTarget->KeyDownWalk(key)) return true;
    if (GetModalCount() != 0) return false;
    if (fAnchor && fAnchor->KeyDownWalk(key)) return true;
    // Tested after the sub-chain, so SetDisabled silences this commander's own handler while the
    // links below it still get the key.
    if (fDisabled) return false;
    return HandleKeyDown(key);
}

bool KvelUICommander::TextInputWalk(const KvelUITextRecord& text) {
    if (fTarget && fTarget->TextInputWalk(text)) return true;
    if (fAnchor && fAnchor->TextInputWalk(text)) return true;
    if (fDisabled) return false;
    return HandleTextInput(text);
}

bool KvelUICommander::CommandWalk(uint32_t command) {
    if (fTarget && fTarget->CommandWalk(command)) return true;
    if (fAnchor && fAnchor->CommandWalk(command)) return true;
    if (fDisabled) return false;
    // Both handlers are tried at one link before the walk returns upward, so the fallback of a
    // deep link comes before HandleCommand of the link above.
    return HandleCommand(command) || HandleCommandFallback(command);
}

bool KvelUICommander::StatusWalk(KvelUIMenuItem& item) {
    const bool answered = (fTarget && fTarget->StatusWalk(item)) || (fAnchor && fAnchor->StatusWalk(item)) ||
                          (!fDisabled && UpdateCommandStatus(item));
    if (answered) {
        // A handler below a modally disabled commander is not reachable.
        if (GetModalCount() != 0) item.Disable();
        return true;
    }
    if (fDisabled) return false;
    return UpdateCommandStatusFallback(item);
}

bool KvelUICommander::AcceptsTextWalk() {
    if (fTarget && fTarget->AcceptsTextWalk()) return true;
    if (fAnchor && fAnchor->AcceptsTextWalk()) return true;
    // Being disabled hides only this commander's own flag; a text-accepting link below has already
    // answered.
    if (fDisabled) return false;
    return fAcceptsText;
}

}  // namespace KvelUI
