/*
 * Carries out selection changes on a content by running a pass that pushes flags, then a policy
 * that adjusts them, inside a notifier scope that posts the change at its end. The selector-based
 * operations go through one routine that turns a toggle into a replacing pass followed by an
 * exclusive-or with the saved flags. Operations that pick by point also share the hit lists of the
 * selection watcher, which swap when a change is posted and have to be swapped back afterwards.
 */
#include "SelectionOperations.h"

#include <exception>
#include <utility>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "OutlineFinder.h"
#include "SelectInsideRectangle.h"
#include "SelectionPasses.h"
#include "SelectionWatcher.h"

namespace KvelDoc {

namespace {

// Has to equal the kind the selection watcher registers for; otherwise its hit lists would not
// swap on a posted change, and the swaps made here would hide the hits.
constexpr uint32_t kSelectionOperationChangeKind = 0x4;

SelectionPolicy& CurrentSelectionPolicy() {
    static SelectionPolicy policy = SelectDescendantsOfSelected;
    return policy;
}

// The current flag replaced by the value, the history kept as it is.
void ReplaceCurrentFlag(Selectable& object, bool value) {
    // Meant for use after a pass has pushed: the pop brings back the flag saved before the pass,
    // and the push saves that same flag again under the new value.
    object.PopSelection();
    object.PushSelection(value);
}

// Walked with a stack of its own: nesting read from files may be deep.
bool CopySelectionToDescendants(Selectable& object) {
    // Read once and handed to the whole subtree; the starting object's own flag is not rewritten.
    const bool value = object.IsSelected();
    std::vector<ContentObject*> pending{&object};
    while (!pending.empty()) {
        ContentObject* parent = pending.back();
        pending.pop_back();
        for (ObjectIterator at = parent->ChildrenBegin(), end = parent->ChildrenEnd(); at != end; ++at) {
            // A child that is not selectable is skipped together with everything below it, since
            // only selectable children are put on the stack.
            if (auto* child = dynamic_cast<Selectable*>(*at)) {
                ReplaceCurrentFlag(*child, value);
                pending.push_back(child);
            }
        }
    }
    // The subtree has been handled here, so the visitor must not descend into it again.
    return false;
}

void RunSelectionVisitor(Content& content, SelectionAction action) {
    SelectionVisitor visitor(std::move(action), True<Selectable>());
    content.Accept(visitor);
}

void ApplySelection(const SelectionSelector& selector, Content& content, SelectionMode::Type mode,
                    const SelectionPolicy& policy) {
    // The selector pushes the new flags as a replacement, and the exclusive-or then pops them and
    // pushes new != old, so a toggle still costs one history entry: old true and new true end as
    // false. The first policy run completes the new selection before it is combined, so that
    // descendants toggle along with their selected ancestor; the second adjusts the combined
    // result.
    if (mode == SelectionMode::Xor) {
        selector(content, SelectionMode::Replace);
        policy(content);
        ApplyXorSelection(content);
        policy(content);
    } else {
        selector(content, mode);
        policy(content);
    }
}

// A null target matches no object: Replace then deselects everything, and Xor saves and repeats
// each former flag. The argument is evaluated before the push, so IsSelected still gives the old
// flag.
void SelectIfTarget(Selectable& object, const Selectable* target, SelectionMode::Type mode) {
    if (mode == SelectionMode::Replace)
        object.PushSelection(&object == target);
    else if (mode == SelectionMode::Xor)
        object.PushSelection((&object == target) != object.IsSelected());
}

Selectable* FindObjectAtPoint(Content& content, const SelectionFilter& filter, const KvelObj::Point& point) {
    SelectionWatcher& watcher = SelectionWatcher::Instance();
    Selectable* found = watcher.CollectAt(&content, point);
    // Only the topmost hit is offered to the filter. If it is rejected the hits are cleared, so
    // that stepping cannot start from a hit that was not selected.
    if (found != nullptr && filter(*found)) return found;
    watcher.Clear();
    return nullptr;
}

void SelectHitAtPoint(Content& content, const SelectionFilter& filter, const KvelObj::Point& point,
                      SelectionMode::Type mode) {
    if (Selectable* found = FindObjectAtPoint(content, filter, point))
        SelectTarget(content, found, mode);
    else
        SelectNotMatching(content, filter);
}

void SelectNearestOutline(Content& content, const SelectionFilter& filter, const KvelObj::Point& point,
                          int32_t tolerance, SelectionMode::Type mode) {
    const OutlineFinder finder(content, filter, point, tolerance);
    if (Selectable* found = finder.GetResult())
        SelectTarget(content, found, mode);
    else
        SelectNotMatching(content, filter);
}

// One pass and the policy inside one notice.
template <typename Pass>
void RunPassWithPolicy(Content& content, const Pass& pass, const SelectionPolicy& policy) {
    const SelectionChangeNotifier notice(content);
    pass();
    policy(content);
}

void SelectStepped(Content& content, Selectable* object) {
    // Null means there is no further hit; returning here leaves the flags and history untouched
    // and posts nothing.
    if (object == nullptr) return;
    SelectObject(content, object, SelectionMode::Replace, SelectDescendantsOfSelected);
    // The notice inside SelectObject has moved the hits to the stash by now; this brings them back
    // so that the next step can continue.
    SelectionWatcher::Instance().SwapHitLists();
}

}  // namespace

SelectionPolicy GetSelectionPolicy() { return CurrentSelectionPolicy(); }

void SetSelectionPolicy(SelectionPolicy policy) {
    // Swapped, so that the old policy is released only after the new one
    // is in place.
    CurrentSelectionPolicy().swap(policy);
}

void SelectDescendantsOfSelected(Content& content) {
    SimpleVisitor<Selectable> visitor(CopySelectionToDescendants,
                                      [](Selectable& object) { return object.IsSelected(); }, True<Selectable>());
    content.Accept(visitor);
}

// Has to be built before the pass runs, because the old area is read here. The content is held by
// pointer and must outlive the scope.
SelectionChangeNotifier::SelectionChangeNotifier(Content& content)
    : fContent(&content), fArea(content.GetSelection().GetBoundingBox()), fUncaught(std::uncaught_exceptions()) {}

SelectionChangeNotifier::~SelectionChangeNotifier() noexcept(false) {
    const auto post = [this] {
        Selection& selection = fContent->GetSelection();
        // Comes before the box is asked for again, so that the new area reflects the flags just
        // pushed.
        selection.MarkStale();
        KvelObj::Rectangle area = fArea;
        area.Unite(selection.GetBoundingBox());
        ContentChanges changes(fContent);
        changes.Add(area, WhatFlags(kSelectionOperationChangeKind));
        ChangesNotifier::Instance().PostContentChanges(changes);
    };
    // Counts are compared, rather than testing for any exception in flight, because the scope may
    // itself be opened while another exception is unwinding. With one in flight at both ends the
    // counts are equal, and a listener's exception still passes.
    if (std::uncaught_exceptions() == fUncaught) {
        post();
        return;
    }
    try {
        post();
    } catch (...) {
        // The exception leaving the operation is the one the caller sees.
    }
}

void SelectTarget(Content& content, Selectable* target, SelectionMode::Type mode) {
    RunSelectionVisitor(content, [target, mode](Selectable& object) { SelectIfTarget(object, target, mode); });
}

void SelectMatching(Content& content, SelectionFilter filter) {
    RunSelectionVisitor(content, [filter](Selectable& object) { object.PushSelection(filter(object)); });
}

void SelectNotMatching(Content& content, SelectionFilter filter) {
    RunSelectionVisitor(content, [filter](Selectable& object) {
        // The answer is dropped, but an empty filter raises boost::bad_function_call here, before
        // this object's flag changes.
        filter(object);
        object.PushSelection(false);
    });
}

void SelectObject(Content& content, Selectable* object, SelectionMode::Type mode, SelectionPolicy policy) {
    const SelectionChangeNotifier notice(content);
    ApplySelection([object](Content& in, SelectionMode::Type m) { SelectTarget(in, object, m); }, content, mode,
                   policy);
}

void SelectAtPoint(Content& content, SelectionFilter filter, const KvelObj::Point& point, SelectionMode::Type mode,
                   SelectionPolicy policy) {
    {
        // The inner block ends the notice before the swap below it. The posted change stashes the
        // hits just collected, and the swap fetches them back; in the other order they would end
        // up stashed and stepping would find nothing.
        const SelectionChangeNotifier notice(content);
        ApplySelection(
            [&filter, &point](Content& in, SelectionMode::Type m) { SelectHitAtPoint(in, filter, point, m); },
            content, mode, policy);
    }
    SelectionWatcher::Instance().SwapHitLists();
}

void SelectNearPoint(Content& content, SelectionFilter filter, const KvelObj::Point& point, int32_t tolerance,
                     SelectionMode::Type mode, SelectionPolicy policy) {
    const SelectionChangeNotifier notice(content);
    ApplySelection(
        [&filter, &point, tolerance](Content& in, SelectionMode::Type m) {
            SelectNearestOutline(in, filter, point, tolerance, m);
        },
        content, mode, policy);
}

void SelectInRectangle(Content& content, SelectionFilter filter, const KvelObj::Rectangle& rectangle,
                       SelectionMode::Type mode, SelectionPolicy policy) {
    const SelectionChangeNotifier notice(content);
    ApplySelection([&filter, &rectangle](Content& in,
                                         SelectionMode::Type m) { SelectBoxesInside(in, filter, rectangle, m); },
                   content, mode, policy);
}

// Follows the same steps as ApplySelection, written out because a selector cannot return the
// outlines. They come from the replacing pass, so under Xor they include those of objects that the
// toggle then deselects.
std::vector<KvelObj::Outline*> SelectInsideOutline(Content& content, SelectionFilter filter,
                                                   const KvelObj::Rectangle& region, SelectionMode::Type mode,
                                                   const double* precision, SelectionPolicy policy) {
    const double at = precision != nullptr ? *precision : 1.0;
    const SelectionChangeNotifier notice(content);
    std::vector<KvelObj::Outline*> found;
    if (mode == SelectionMode::Xor) {
        found = RunSelectObjectIfOutlineInside(content, filter, region, SelectionMode::Replace, at);
        policy(content);
        ApplyXorSelection(content);
        policy(content);
    } else {
        found = RunSelectObjectIfOutlineInside(content, filter, region, mode, at);
        policy(content);
    }
    return found;
}

void SelectAll(Content& content, SelectionFilter filter, SelectionPolicy policy) {
    RunPassWithPolicy(content, [&] { SelectMatching(content, filter); }, policy);
}

void DeselectAll(Content& content, SelectionFilter filter, SelectionPolicy policy) {
    RunPassWithPolicy(content, [&] { SelectNotMatching(content, filter); }, policy);
}

void InvertSelection(Content& content, SelectionFilter filter, SelectionPolicy policy) {
    RunPassWithPolicy(content, [&] { InvertSelectionOf(content, filter); }, policy);
}

void SelectParents(Content& content, SelectionFilter filter, SelectionPolicy policy) {
    RunPassWithPolicy(content, [&] { SelectParentsOf(content, filter); }, policy);
}

void RestorePreviousSelection(Content& content) {
    const SelectionChangeNotifier notice(content);
    // No policy runs afterwards, so the flags come back exactly as they were saved.
    RunSelectionVisitor(content, [](Selectable& object) { object.PopSelection(); });
}

void MergeWithPreviousSelection(Content& content) {
    const SelectionChangeNotifier notice(content);
    RunSelectionVisitor(content, [](Selectable& object) {
        if (object.GetSelectionDepth() != 0) object.PopSelectionOr();
    });
}

// What happens to the history depends on the action given, and no policy follows it.
void ChangeSelection(Content& content, SelectionAction action) {
    const SelectionChangeNotifier notice(content);
    RunSelectionVisitor(content, std::move(action));
}

// The watcher moves its position before the selection is made, and the swap in SelectStepped keeps
// that position usable.
void SelectHigher(Content& content) { SelectStepped(content, SelectionWatcher::Instance().Higher(&content)); }

void SelectLower(Content& content) { SelectStepped(content, SelectionWatcher::Instance().Lower(&content)); }

}  // namespace KvelDoc
