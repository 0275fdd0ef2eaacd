/*
 * Remembers the objects under the last clicked point so that the selection can step through them.
 * A walk in paint order fills the hit list, which leaves the topmost object last, and an index
 * marks the one selected. A selection change of the watched content swaps the list with a stash,
 * and the operations that select from the list swap it back. The list holds plain pointers, so it
 * is emptied when an object leaves the content or the content ends.
 */
#include "SelectionWatcher.h"

#include <utility>

#include "ContentClasses.h"
#include "SelectionVisitor.h"

namespace KvelDoc {

namespace {

// The coarse box a click is tested against before anything finer.
constexpr double kHitBoxPrecision = 1000.0;

bool HitBoxHolds(KvelObj::Object& object, const KvelObj::Point& point) {
    return object.GetBoundingBox(KvelObj::OutlineKind::kKind16, kHitBoxPrecision).Contains(point);
}

// Reports the target of every object hit at the point, in paint order; a
// group is entered only when its box holds the point, and never hit itself.
class SelectableVisitor : public VisitorBase {
public:
    SelectableVisitor(const KvelObj::Point& point, SelectionAction hit) : fPoint(point), fHit(std::move(hit)) {}

    bool VisitGroup(Group& group) override { return HitBoxHolds(group, fPoint); }

    bool VisitSelectable(Selectable& object) override {
        // The coarse box goes first because it rules out most objects before their outlines are
        // walked.
        if (!HitBoxHolds(object, fPoint)) return false;
        const auto* clippable = dynamic_cast<const Clippable*>(&object);
        if (clippable != nullptr && clippable->IsClippingPath()) return false;
        if (object.IsHidden() || object.IsLocked()) return false;
        if (PointInsideObject(object, fPoint)) fHit(*ResolveSelectionTarget(object));
        return false;
    }

private:
    KvelObj::Point fPoint;
    SelectionAction fHit;
};

// The watcher while it exists, for the contents that tell it of their end.
SelectionWatcher*& LiveSelectionWatcher() {
    static SelectionWatcher* watcher = nullptr;
    return watcher;
}

constexpr uint32_t kSelectionChangeKind = 4;
constexpr int32_t kWatcherPriority = 1;

}  // namespace

SelectionWatcher& SelectionWatcher::Instance() {
    static SelectionWatcher watcher;
    return watcher;
}

SelectionWatcher::SelectionWatcher() { LiveSelectionWatcher() = this; }

SelectionWatcher::~SelectionWatcher() {
    LiveSelectionWatcher() = nullptr;
    fHits.clear();
    fStashed.clear();
}

Selectable* SelectionWatcher::CollectAt(Content* content, const KvelObj::Point& point) {
    // One content is watched at a time, so the old registration is dropped before the new one is
    // made; repeated clicks on the same content keep theirs. The content must not be null.
    if (content != fContent) {
        ChangesNotifier& notifier = ChangesNotifier::Instance();
        if (fContent != nullptr) notifier.UnregisterContentListener(this, kSelectionChangeKind);
        notifier.RegisterContentListener(this, kSelectionChangeKind, IsContent(content), kWatcherPriority);
        fContent = content;
    }
    Clear();
    SelectableVisitor visitor(point, [this](Selectable& target) { Add(&target); });
    content->Accept(visitor);
    // Three hits give index 2, the topmost; no hits give -1.
    fIndex = static_cast<int32_t>(fHits.size()) - 1;
    return fHits.empty() ? nullptr : fHits.back();
}

// From index 2 of three hits, two calls return the hits at 1 and 0, and a third returns null
// without moving.
Selectable* SelectionWatcher::Lower(const Content* content) {
    if (!CanGoLower(content)) return nullptr;
    --fIndex;
    return fHits[static_cast<size_t>(fIndex)];
}

Selectable* SelectionWatcher::Higher(const Content* content) {
    if (!CanGoHigher(content)) return nullptr;
    ++fIndex;
    return fHits[static_cast<size_t>(fIndex)];
}

bool SelectionWatcher::CanGoLower(const Content* content) const {
    return Watches(content) && !fHits.empty() && fIndex > 0;
}

bool SelectionWatcher::CanGoHigher(const Content* content) const {
    // In 64 bits: the index may be -1 and the size is unsigned.
    return Watches(content) && !fHits.empty() && static_cast<int64_t>(fIndex) < static_cast<int64_t>(fHits.size()) - 1;
}

void SelectionWatcher::Clear() {
    fHits.clear();
    fStashed.clear();
    fIndex = 0;
}

// Stashing the hits leaves an empty list in front, so stepping finds nothing until they are
// swapped back.
void SelectionWatcher::ContentChanged(Content* content, const ContentChanges&) {
    if (Watches(content)) SwapHitLists();
}

// The index is left alone, so hits that are swapped back resume at the same position.
void SelectionWatcher::SwapHitLists() { fHits.swap(fStashed); }

void SelectionWatcher::Add(Selectable* object) { fHits.push_back(object); }

// The call does not say which object left, so the hits are all dropped rather than risk keeping a
// dangling pointer.
void SelectionWatcher::ObjectLeft(const Content* content) {
    SelectionWatcher* watcher = LiveSelectionWatcher();
    if (watcher != nullptr && watcher->Watches(content)) watcher->Clear();
}

void SelectionWatcher::ContentDestroyed(const Content* content) {
    SelectionWatcher* watcher = LiveSelectionWatcher();
    if (watcher == nullptr || !watcher->Watches(content)) return;
    ChangesNotifier::Instance().UnregisterContentListener(watcher, kSelectionChangeKind);
    // Forgotten so that a later content at the same address is registered afresh instead of being
    // taken for this one.
    watcher->fContent = nullptr;
    watcher->Clear();
}

}  // namespace KvelDoc
