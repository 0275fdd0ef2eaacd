/*
 * Turns the clip lists recorded on content objects into nested groups that each hold a clipping
 * path, then replaces some clipped fills with the clip's own outline. MakeClippingGroups runs the
 * passes in a fixed order: sort clips and hoist shared ones, redistribute them among groups, count
 * groups, build the clipping groups, merge. The passes communicate through two properties, one for
 * clips around an object and one for clips common to a group's children. Sorting matters because
 * the building pass shares a group between neighbours just as far as their lists agree from the
 * front. AcceptWithoutRecursion drives every pass.
 */
#include "PdfClipGroups.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "ClipConversion.h"
#include "CopyContext.h"
#include "InfiniteBox.h"
#include "KvelDB.h"
#include "Page.h"
#include "PdfBindings.h"
#include "PicturePaint.h"
#include "ShadingPaint.h"
#include "StatusReporting.h"
#include "Transparency.h"

namespace KvelDoc {

namespace {

using KvelObj::Transformation;

const ClipList& NoClips() {
    // One shared empty list, so that ClipsAt can return a reference when nothing is stored.
    static const ClipList none;
    return none;
}

// Reads without storing, so a content without clips keeps its properties.
const ClipList& ClipsAt(KvelProp::BasicProperties<long>& properties, long key) {
    const ClipList* found = properties.Find<ClipList>(key);
    return found != nullptr ? *found : NoClips();
}

// An empty set is stored only over a set there was.
void StoreClips(KvelProp::BasicProperties<long>& properties, long key, const ClipList& clips) {
    if (clips.empty() && properties.Find<ClipList>(key) == nullptr) return;
    SetClipSet(properties, key, clips);
}

// Layers and marked groups count as plain; a form does not, as its content is handled as a unit by
// the clip passes.
bool IsPlainGroup(const ContentObject& object) {
    return dynamic_cast<const Group*>(&object) != nullptr && dynamic_cast<const Form*>(&object) == nullptr;
}

// The clips an object asks of its parent: for a plain group those hoisted from its children, for
// anything else, forms included, its own.
const ClipList& ClipsOf(ContentObject& object) {
    return ClipsAt(object.GetProperties(), IsPlainGroup(object) ? kChildClipsKey : kOwnClipsKey);
}

ClipList AllClipsOf(ContentObject& object) {
    ClipList all = ClipsAt(object.GetProperties(), kOwnClipsKey);
    if (IsPlainGroup(object)) ClipListUnion(all, ClipsAt(object.GetProperties(), kChildClipsKey));
    return all;
}

// A copy of the child list, so callers can move or remove children while they go through it.
std::vector<ContentObject*> ChildrenOf(ContentObject& object) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

std::vector<ContentObject*> TopLevelOf(Content& content) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

bool IsClipPathChild(const ContentObject& object) {
    const auto* clippable = dynamic_cast<const Clippable*>(&object);
    return clippable != nullptr && clippable->IsClippingPath();
}

// Clipping paths read with their group (a form's box) clip it, not
// themselves: they stay where they are.
bool IsClipNeutral(ContentObject& object) {
    // A neutral object has no say in which clips are common. If it took part, its empty list would
    // empty the intersection for its siblings.
    if (dynamic_cast<Clippable*>(&object) == nullptr || IsClipPathChild(object)) return true;
    if (!IsPlainGroup(object)) return false;
    // An empty group draws nothing, so it counts as neutral as well.
    return object.ChildrenBegin() == object.ChildrenEnd();
}

// Intersects the lists of the children that are not neutral: {A, B} and {A, C} give {A}. With none
// but neutral children the result is empty, and the loop stops early once nothing is shared.
ClipList CommonClips(const std::vector<ContentObject*>& children) {
    auto at = std::find_if(children.begin(), children.end(), [](ContentObject* c) { return !IsClipNeutral(*c); });
    if (at == children.end()) return {};
    ClipList common = ClipsOf(**at);
    for (++at; at != children.end() && !common.empty(); ++at)
        if (!IsClipNeutral(**at)) common = ClipListIntersection(common, ClipsOf(**at));
    return common;
}

void RemoveClipsFrom(ContentObject& child, const ClipList& clips) {
    auto& properties = child.GetProperties();
    const auto remove = [&](long key) {
        if (const ClipList* held = properties.Find<ClipList>(key)) {
            // Copied first, because the held list belongs to the properties that StoreClips is
            // about to change.
            ClipList rest = *held;
            StoreClips(properties, key, ClipListRemove(rest, clips));
        }
    };
    // The same division as in ClipsOf, except that a form loses the clips from both of its lists.
    if (dynamic_cast<Form*>(&child) != nullptr) {
        remove(kOwnClipsKey);
        remove(kChildClipsKey);
    } else if (IsPlainGroup(child)) {
        remove(kChildClipsKey);
    } else {
        remove(kOwnClipsKey);
    }
}

// Puts an atomic group's clips around the group as a whole. Left on the child list, they would
// make the building pass open clipping groups inside it.
void KeepClipsOnAtomicGroups(const std::vector<ContentObject*>& children) {
    for (ContentObject* child : children) {
        auto* group = dynamic_cast<Group*>(child);
        if (group == nullptr || !group->IsAtomic() || dynamic_cast<Form*>(child) != nullptr) continue;
        // The union is taken before the child list is emptied in the next step; the other order
        // would lose the hoisted clips.
        StoreClips(group->GetProperties(), kOwnClipsKey, AllClipsOf(*group));
        StoreClips(group->GetProperties(), kChildClipsKey, {});
    }
}

// Moves shared clips one level up. With children {A, B} and {A, C} the parent stores {A} and the
// children keep {B} and {C}. It relies on the children having been hoisted already, which is why
// it is called on leaving a group.
void HoistCommonClips(KvelProp::BasicProperties<long>& parent, const std::vector<ContentObject*>& children) {
    const ClipList common = CommonClips(children);
    StoreClips(parent, kChildClipsKey, common);
    if (!common.empty())
        for (ContentObject* child : children) RemoveClipsFrom(*child, common);
    // Runs after the removal, so that an atomic group keeps just the clips its siblings do not
    // share.
    KeepClipsOnAtomicGroups(children);
}

void SecondClassClips(KvelProp::BasicProperties<long>& parent, const std::vector<ContentObject*>& children) {
    const auto sharing = [](ContentObject& object) {
        return IsPlainGroup(object) && dynamic_cast<Layer*>(&object) == nullptr;
    };
    if (children.size() == 1) {
        auto* group = dynamic_cast<Group*>(children.front());
        if (group != nullptr && dynamic_cast<Form*>(group) == nullptr && !group->IsAtomic()) {
            // A lone child group takes the clips down with it.
            const ClipList hoisted = ClipsAt(parent, kChildClipsKey);
            // Hoisting has already moved the lone group's own child clips to the parent, so
            // overwriting its list loses nothing.
            StoreClips(group->GetProperties(), kChildClipsKey, hoisted);
            StoreClips(parent, kChildClipsKey, {});
        }
        return;
    }
    // Splits a group's clips by what it shares with a neighbour. A group with {A, B} beside a path
    // with {A, C} gets {A} around itself and {B} for its children, so both siblings can stand in
    // one clipping group for A. Layers are not split.
    for (size_t i = 0; i < children.size(); ++i) {
        ContentObject& child = *children[i];
        if (!sharing(child)) continue;
        // The previous sibling is compared, or the second child for the first one. That child
        // exists, since a single child has returned above and an empty list skips the loop. A
        // neighbour already split compares the same, as both its lists are joined.
        ContentObject& other = i == 0 ? *children[1] : *children[i - 1];
        const ClipList shared = ClipListIntersection(AllClipsOf(child), AllClipsOf(other));
        if (shared.empty()) continue;
        ClipList rest = AllClipsOf(child);
        ClipListRemove(rest, shared);
        StoreClips(child.GetProperties(), kOwnClipsKey, shared);
        StoreClips(child.GetProperties(), kChildClipsKey, rest);
    }
}

// Tests derived types before their bases, since a form or layer also passes the test for Group.
// Moving a base up would hide the types below it.
bool BeginVisit(VisitorBase& visitor, ContentObject& object) {
    if (auto* x = dynamic_cast<Form*>(&object)) return visitor.VisitForm(*x);
    if (auto* x = dynamic_cast<Layer*>(&object)) return visitor.VisitLayer(*x);
    if (auto* x = dynamic_cast<MarkedGroup*>(&object)) return visitor.VisitMarkedGroup(*x);
    if (auto* x = dynamic_cast<Group*>(&object)) return visitor.VisitGroup(*x);
    if (auto* x = dynamic_cast<Text*>(&object)) return visitor.VisitText(*x);
    if (auto* x = dynamic_cast<Path*>(&object)) return visitor.VisitPath(*x);
    if (auto* x = dynamic_cast<Shape*>(&object)) return visitor.VisitShape(*x);
    if (auto* x = dynamic_cast<Strokable*>(&object)) return visitor.VisitStrokable(*x);
    if (auto* x = dynamic_cast<Fillable*>(&object)) return visitor.VisitFillable(*x);
    if (auto* x = dynamic_cast<Blendable*>(&object)) return visitor.VisitBlendable(*x);
    if (auto* x = dynamic_cast<Clippable*>(&object)) return visitor.VisitClippable(*x);
    if (auto* x = dynamic_cast<Transformable*>(&object)) return visitor.VisitTransformable(*x);
    if (auto* x = dynamic_cast<Selectable*>(&object)) return visitor.VisitSelectable(*x);
    return visitor.VisitContentObject(object);
}

// Must keep the order of BeginVisit, so that an object is left through the method that belongs to
// the one it was visited with.
void EndVisit(VisitorBase& visitor, ContentObject& object) {
    if (auto* x = dynamic_cast<Form*>(&object)) return visitor.LeaveForm(*x);
    if (auto* x = dynamic_cast<Layer*>(&object)) return visitor.LeaveLayer(*x);
    if (auto* x = dynamic_cast<MarkedGroup*>(&object)) return visitor.LeaveMarkedGroup(*x);
    if (auto* x = dynamic_cast<Group*>(&object)) return visitor.LeaveGroup(*x);
    if (auto* x = dynamic_cast<Text*>(&object)) return visitor.LeaveText(*x);
    if (auto* x = dynamic_cast<Path*>(&object)) return visitor.LeavePath(*x);
    if (auto* x = dynamic_cast<Shape*>(&object)) return visitor.LeaveShape(*x);
    if (auto* x = dynamic_cast<Strokable*>(&object)) return visitor.LeaveStrokable(*x);
    if (auto* x = dynamic_cast<Fillable*>(&object)) return visitor.LeaveFillable(*x);
    if (auto* x = dynamic_cast<Blendable*>(&object)) return visitor.LeaveBlendable(*x);
    if (auto* x = dynamic_cast<Clippable*>(&object)) return visitor.LeaveClippable(*x);
    if (auto* x = dynamic_cast<Transformable*>(&object)) return visitor.LeaveTransformable(*x);
    if (auto* x = dynamic_cast<Selectable*>(&object)) return visitor.LeaveSelectable(*x);
    return visitor.LeaveContentObject(object);
}

// The last child as the children iterators see it; null for none.
ContentObject* LastChild(ContentObject& group) {
    // Follows the raw links backwards and passes over entries that are not content or are
    // excluded.
    for (KvelDB::Object* at = group.tail; at != nullptr; at = at->prev)
        if ((at->flags & KvelDB::kContent) != 0 && (at->flags & KvelDB::kExcluded) == 0)
            return static_cast<ContentObject*>(at);
    return nullptr;
}

ContentObject* NextSibling(ContentObject& object) {
    // Unlike LastChild, this accepts excluded content, since the result serves as a position to
    // insert at.
    for (KvelDB::Object* at = object.next; at != nullptr; at = at->next)
        if ((at->flags & KvelDB::kContent) != 0) return static_cast<ContentObject*>(at);
    return nullptr;
}

// Uses the raw parent link, which is also set for a top-level object although its GetParent is
// null. MoveIntoClipGroup depends on this difference.
bool IsLinked(const ContentObject& object) { return object.parent != nullptr; }

}  // namespace

ClipList& GetClipSet(KvelProp::BasicProperties<long>& properties, long key) {
    return properties.Get<ClipList>(key);
}

void SetClipSet(KvelProp::BasicProperties<long>& properties, long key, const ClipList& clips) {
    properties.Set<ClipList>(key, clips);
}

void AddClipScores(const ClipList& clips, ClipScores& scores) {
    const auto size = static_cast<uint32_t>(clips.size());
    // Each clip earns the length of the list it appears in. Lists {A, B, C} and {A} give A 3 + 1 =
    // 4, while B and C have 3 each, so widely shared clips rank highest.
    for (const auto& clip : clips) scores[clip.Get()] += size;
}

// Stores and scores in one step, which keeps the scores in line with the recorded lists. An empty
// list adds no score.
void RecordObjectClips(ContentObject& object, const ClipList& clips, ClipScores& scores) {
    StoreClips(object.GetProperties(), kOwnClipsKey, clips);
    AddClipScores(clips, scores);
}

Transformation GetInitialTransformation(KvelProp::BasicProperties<KvelSys::Core::uni16string>& properties,
                                        const KvelSys::Core::uni16string& name) {
    return properties.Get<Transformation>(name);
}

// Walks the tree with its own stack, so deep nesting does not use up the call stack. A frame is
// met twice, first to visit the object and then to leave it after its children. The leave call
// comes even when the visit returned false, which visitors must allow for.
void AcceptWithoutRecursion(Content& content, VisitorBase& visitor) {
    auto* page = dynamic_cast<PageContent*>(&content);
    auto* form = dynamic_cast<FormContent*>(&content);
    const bool enter = page != nullptr   ? visitor.VisitPageContent(*page)
                       : form != nullptr ? visitor.VisitFormContent(*form)
                                         : visitor.VisitContent(content);
    if (enter) {
        struct Frame {
            ContentObject* object;
            bool entered;
        };
        std::vector<Frame> work;
        const std::vector<ContentObject*> top = TopLevelOf(content);
        // Pushed in reverse so that the first object is on top and the walk follows paint order.
        for (auto at = top.rbegin(); at != top.rend(); ++at) work.push_back(Frame{*at, false});
        while (!work.empty()) {
            Frame& frame = work.back();
            if (frame.entered) {
                ContentObject* object = frame.object;
                work.pop_back();
                EndVisit(visitor, *object);
                continue;
            }
            // Set before the visit and before children are pushed: a push may move the frames in
            // memory and leave this reference dangling. The object pointer is copied out for the
            // same reason.
            frame.entered = true;
            ContentObject* object = frame.object;
            if (!BeginVisit(visitor, *object)) continue;
            // Listed after the visit, so groups that the visitor has just created are walked as
            // well.
            const std::vector<ContentObject*> children = ChildrenOf(*object);
            for (auto at = children.rbegin(); at != children.rend(); ++at) work.push_back(Frame{*at, false});
        }
    }
    if (page != nullptr)
        visitor.LeavePageContent(*page);
    else if (form != nullptr)
        visitor.LeaveFormContent(*form);
    else
        visitor.LeaveContent(content);
}

// First pass.

void PdfSortClipsAndAssignToGroups::Sort(ContentObject& object) {
    const ClipList* held = object.GetProperties().Find<ClipList>(kOwnClipsKey);
    // Fewer than two clips have no order to settle.
    if (held == nullptr || held->size() < 2) return;
    ClipList sorted = *held;
    const auto score = [this](const GSharedObject<GOClippingObject>& clip) -> uint32_t {
        const auto found = fScores.find(clip.Get());
        return found != fScores.end() ? found->second : 0;
    };
    // Highest score first, with ties in their recorded order: with scores A 4, B 3, C 3 the list
    // {C, A, B} becomes {A, C, B}. Clips shared by many objects thus come to the front, where
    // OpenClipGroups can reuse their groups. A clip without a score counts as 0.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& left, const auto& right) { return score(left) > score(right); });
    SetClipSet(object.GetProperties(), kOwnClipsKey, sorted);
}

// Sorts the clips around the form but does not enter it, so its content keeps its lists.
bool PdfSortClipsAndAssignToGroups::VisitForm(Form& object) {
    Sort(object);
    return false;
}
bool PdfSortClipsAndAssignToGroups::VisitGroup(Group&) { return true; }
bool PdfSortClipsAndAssignToGroups::VisitContentObject(ContentObject& object) {
    Sort(object);
    return true;
}
// Does nothing, because the walk leaves a form even though VisitForm declined it, and the children
// of a form have not been prepared for hoisting.
void PdfSortClipsAndAssignToGroups::LeaveForm(Form&) {}
// On leaving, the children have finished their own hoisting, so clips can rise several levels in
// one pass.
void PdfSortClipsAndAssignToGroups::LeaveGroup(Group& object) {
    HoistCommonClips(object.GetProperties(), ChildrenOf(object));
}
void PdfSortClipsAndAssignToGroups::LeavePageContent(PageContent& object) {
    HoistCommonClips(object.GetProperties(), TopLevelOf(object));
}

// Second pass.

bool PdfClipsAreSecondClassCitizens::VisitForm(Form&) { return false; }
// Runs before the children are visited, so clips handed to a lone child group can be passed
// further down by that child.
bool PdfClipsAreSecondClassCitizens::VisitGroup(Group& object) {
    SecondClassClips(object.GetProperties(), ChildrenOf(object));
    return true;
}
bool PdfClipsAreSecondClassCitizens::VisitPageContent(PageContent& object) {
    SecondClassClips(object.GetProperties(), TopLevelOf(object));
    return true;
}

// Group counting.

bool PdfGroupCounter::VisitGroup(Group&) {
    ++count;
    return true;
}

// Third pass.

PdfClippingGroupCreator::PdfClippingGroupCreator(Document& document, KvelSys::StatusReporting* reporter,
                                                 size_t groups)
    : fDocument(document), fReporter(reporter) {
    // The pass reports on a scale of 0 to 20 divided evenly among the groups: 40 groups advance it
    // by 0.5 each. A count of zero is treated as one to avoid a division by zero.
    if (fReporter != nullptr) fReporter->Start(20.0f);
    fStep = 20.0 / static_cast<double>(groups == 0 ? 1 : groups);
}

PdfClippingGroupCreator::~PdfClippingGroupCreator() {
    if (fReporter != nullptr) fReporter->Finish();
}

// Reports when more than one unit has built up since the last report. With steps of 0.5 the first
// report comes at the third call, at 1.5, because 1.0 is not yet greater than 1.
void PdfClippingGroupCreator::StepProgress() {
    if (fReporter == nullptr) return;
    fAccumulated += fStep;
    if (fAccumulated - fReported > 1) {
        fReported = fAccumulated;
        fReporter->SetValue(static_cast<float>(fAccumulated));
    }
}

// Puts an object into the given stack entry's group, or at the top level of the content when the
// entry has no group. An object already there is not moved, so its place among its siblings is
// kept.
void PdfClippingGroupCreator::MoveIntoClipGroup(ContentObject& object, const Entry& entry) {
    if (entry.group != nullptr) {
        if (object.GetParent() == entry.group) return;
        if (IsLinked(object)) object.Remove();
        ContentObject* before = nullptr;
        // In a new group the objects go in front of its clip, in the order they arrive. If the
        // clip could not be made, there is nothing to insert before and the object is appended.
        if (entry.isNew)
            before = entry.clipObject;
        else
            before = fInsertion != nullptr && fInsertion->GetParent() == entry.group ? fInsertion : LastChild(*entry.group);
        if (before != nullptr)
            object.InsertBefore(*before);
        else
            entry.group->AddObject(&object);
        return;
    }
    // Linked but without a parent object means top level, and the content test makes sure it is
    // the top level being built.
    if (IsLinked(object) && object.GetParent() == nullptr && object.GetContent() == fContent) return;
    if (IsLinked(object)) object.Remove();
    // The insertion point may have been detached since it was noted; appending is then what
    // remains.
    if (entry.isNew || fInsertion == nullptr || !IsLinked(*fInsertion))
        fContent->AddObject(&object);
    else
        object.InsertBefore(*fInsertion);
}

// Keeps the open groups that agree with the list from the front, closes the rest and opens what is
// missing. With A and B open, the list {A, C} keeps A, drops B and opens C inside A. An empty list
// goes back to the base entry.
void PdfClippingGroupCreator::OpenClipGroups(const ClipList& clips) {
    // Entry 0 is the base and stands for no clip, so stack position n is compared with clip n - 1.
    size_t kept = 1;
    while (kept < fStack.size() && kept - 1 < clips.size() && fStack[kept].clip == clips[kept - 1].Get()) ++kept;
    const size_t matched = kept - 1;
    fStack.resize(kept);
    const KvelSys::Core::uni16string initialKey = u"Content::InitialTransformation";
    for (size_t i = matched; i < clips.size(); ++i) {
        auto* group = new Group();
        // Noted so that later visits and HandleChildren do not treat the group as original
        // content.
        fCreated.insert(group);
        // The group must be in place before the clip is converted, as the conversion uses its
        // absolute transformation.
        MoveIntoClipGroup(*group, fStack.back());
        ContentObject* clip = ClipToEditable(clips[i], group->GetAbsoluteTransformation(), &fDocument);
        if (clip != nullptr) {
            group->AddObject(clip);
            if (auto* clippable = dynamic_cast<Clippable*>(clip)) clippable->SetClippingPath(true);
            if (auto* transformable = dynamic_cast<Transformable*>(clip)) {
                // A group inside another is left alone; at top level the content's initial
                // transformation, when there is one, is placed in front of the clip's own.
                if (group->GetParent() == nullptr && fContent->Has(initialKey)) {
                    Transformation placed = GetInitialTransformation(*fContent, initialKey);
                    placed *= transformable->GetTransformation();
                    transformable->SetTransformation(placed, Transformable::kGeometryOnly);
                }
            }
        }
        // Entered even when the clip could not be converted, so the stack still matches the list
        // and following siblings share the group.
        fStack.push_back(Entry{group, clips[i].Get(), clip, true});
    }
}

void PdfClippingGroupCreator::HandleChildren(const std::vector<ContentObject*>& children, bool report) {
    // Progress inside one group is reported just where it is worth it: a share above 0.1 and more
    // than 1000 children. With 2000 children each one then adds 0.01 of the 20 units.
    const bool nested = report && fReporter != nullptr && fStep > 0.1 && children.size() > 1000;
    double sub = 0, subReported = 0;
    if (nested) {
        fReporter->PushPhase(static_cast<float>(fReported), static_cast<float>(fReported + fStep));
        fReporter->Start(20.0f);
    }
    for (ContentObject* child : children) {
        // Groups made by this pass and clipping paths stay where they are.
        if (IsCreated(child) || IsClipPathChild(*child)) continue;
        // Noted before the child moves, because its link to the next sibling changes with the
        // move.
        fInsertion = NextSibling(*child);
        // The stack is carried from one child to the next, so neighbours share groups: lists {A},
        // {A, B}, {C} put the first two in one group for A, the second deeper in B, and C in a
        // group of its own. A later {A} opens a new group, which keeps the paint order.
        OpenClipGroups(ClipsAt(child->GetProperties(), kOwnClipsKey));
        MoveIntoClipGroup(*child, fStack.back());
        if (nested) {
            sub += 20.0 / static_cast<double>(children.size());
            if (sub - subReported > 1) {
                subReported = sub;
                fReporter->SetValue(static_cast<float>(sub));
            }
        }
    }
    if (nested) fReporter->PopPhase();
}

bool PdfClippingGroupCreator::VisitContent(Content& object) {
    fContent = &object;
    fStack.assign(1, Entry{nullptr, nullptr, nullptr, false});
    fInsertion = nullptr;
    // Listed before any group is opened, so it holds the original objects alone.
    const std::vector<ContentObject*> top = TopLevelOf(object);
    OpenClipGroups(ClipsAt(object.GetProperties(), kChildClipsKey));
    // The innermost group opened for the hoisted clips becomes the base. Its clip pointer is null
    // and the outer entries are gone, so the children's lists are compared from their first clip
    // and cannot close it.
    if (fStack.size() > 1) fStack.assign(1, Entry{fStack.back().group, nullptr, fStack.back().clipObject, true});
    HandleChildren(top, false);
    fStack.clear();
    return true;
}

bool PdfClippingGroupCreator::VisitGroup(Group& object) {
    // Its children have been placed already; returning true lets the walk reach the original
    // groups inside.
    if (IsCreated(&object)) return true;
    if (object.ChildrenBegin() == object.ChildrenEnd()) {
        StepProgress();
        return true;
    }
    const std::vector<ContentObject*> children = ChildrenOf(object);
    // Marked new and without a clip, so the groups for hoisted clips are appended to this group
    // while its original children still stand in it.
    fStack.assign(1, Entry{&object, nullptr, nullptr, true});
    fInsertion = children.front();
    OpenClipGroups(ClipsAt(object.GetProperties(), kChildClipsKey));
    // With hoisted clips the children move into the innermost new group, before its clip. Without
    // them the group itself is the base and is not new, so children without clips stay where they
    // are.
    if (fStack.size() > 1)
        fStack.assign(1, Entry{fStack.back().group, nullptr, fStack.back().clipObject, true});
    else
        fStack.assign(1, Entry{&object, nullptr, nullptr, false});
    HandleChildren(children, true);
    fStack.clear();
    StepProgress();
    return true;
}

// The merge of clips into the objects they alone clip.

namespace {

// Found during the walk and applied after it, so that the tree does not change while it is being
// walked.
struct MergeCandidate {
    ContentObject* clip;
    Fillable* fillable;
    Group* group;  // the clipping group dissolved, or null
    bool made;     // the clip is a new outline, owned by the merge
};

// Stricter than IsClipPathChild: an excluded clipping path does not count.
bool IsClipChild(const ContentObject& object) {
    const auto* clippable = dynamic_cast<const Clippable*>(&object);
    return clippable != nullptr && clippable->IsClippingPath() && (object.flags & KvelDB::kExcluded) == 0;
}

ContentObject* FirstClipOf(ContentObject& group) {
    for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at)
        if (IsClipChild(**at)) return *at;
    return nullptr;
}

// A group that can be dissolved without loss: no transparency beyond the default, which would
// vanish with the group, and exactly two children of which one is the clip.
bool IsPlainClipGroup(Group& group) {
    if (const auto transparency = group.GetTransparency())
        if (*transparency != KvelBlend::Transparency()) return false;
    int clips = 0, all = 0;
    for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at) {
        ++all;
        if (IsClipChild(**at)) ++clips;
    }
    return clips == 1 && all == 2;
}

class FindCandidates : public VisitorBase {
public:
    bool VisitGroup(Group& group) override {
        // A form stays: it is bound to its form XObject and carries its OPI
        // information.
        if (dynamic_cast<Form*>(&group) != nullptr || !IsPlainClipGroup(group)) return true;
        ContentObject* first = nullptr;
        for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at) {
            first = *at;
            if (!IsClipChild(*first)) break;
        }
        // The loop above stops at the first child that is not a clip, which in a plain clip group
        // is its one painted object.
        auto* fillable = dynamic_cast<Fillable*>(first);
        if (fillable == nullptr || IsClipChild(*first)) return true;
        const auto& paint = fillable->FillPaint();
        const bool shading = dynamic_cast<const KvelPaint::ShadingPaint*>(paint.get()) != nullptr;
        const bool picture = dynamic_cast<const KvelPaint::PicturePaint*>(paint.get()) != nullptr;
        const bool box = IsInfiniteBox(*fillable);
        const bool stencil = KvelBlend::AsStencilMask(fillable->GetTransparency()) != nullptr;
        // An ordinary fill keeps its clipping group. Returning false also keeps the walk out, so
        // the fill is not found a second time by VisitFillable.
        if (!shading && !picture && !box && !stencil) return false;
        // A shading is merged when it fills an infinite box, where the clip alone gives the
        // visible shape. On a real outline both shapes matter, so the group stays.
        if (!shading || box)
            if (ContentObject* clip = FirstClipOf(group)) candidates.push_back(MergeCandidate{clip, fillable, &group, false});
        return false;
    }
    bool VisitFillable(Fillable& fillable) override {
        if (!IsInfiniteBox(fillable)) return true;
        // The nearest clip further up is used and copied in Merge, because its group may clip
        // other objects too. A top-level box has no parent and goes straight to the made outline.
        for (ContentObject* up = fillable.GetParent(); up != nullptr; up = up->GetParent())
            if (ContentObject* clip = FirstClipOf(*up)) {
                candidates.push_back(MergeCandidate{clip, &fillable, nullptr, false});
                return false;
            }
        candidates.push_back(MergeCandidate{MakeInfiniteBoxPath(), &fillable, nullptr, true});
        return false;
    }

    std::vector<MergeCandidate> candidates;
};

// Hands the fill to the target and its descendants, since the clip may consist of several objects.
void TakeOverFill(ContentObject& target, Fillable& source, CopyContext& context) {
    std::vector<ContentObject*> work{&target};
    const auto sourceBinding = GetPdfContentObject(source);
    while (!work.empty()) {
        ContentObject* at = work.back();
        work.pop_back();
        if (auto* fillable = dynamic_cast<Fillable*>(at)) {
            // Assigns just the part with string keys. Properties under numeric keys, among them
            // the clip lists, are not touched.
            static_cast<KvelProp::BasicProperties<KvelSys::Core::uni16string>&>(*fillable) = source;
            fillable->SetFillPaint(source.FillPaint());
            fillable->SetFillRule(source.GetFillRule());
            // Cloned, so that each fillable has its own transparency to change later.
            if (const auto transparency = source.GetTransparency())
                fillable->SetTransparency(transparency->Clone(context));
            if (const auto binding = GetPdfContentObject(*fillable))
                binding->SetAuxiliaryObject(sourceBinding ? sourceBinding->GetAuxiliaryObject() : nullptr);
        }
        for (ObjectIterator child = at->ChildrenBegin(), end = at->ChildrenEnd(); child != end; ++child)
            work.push_back(*child);
    }
}

Transformation AbsoluteOf(ContentObject* object) {
    // A null parent, as at top level, also fails the cast and gives the default transformation.
    if (auto* transformable = dynamic_cast<Transformable*>(object)) return transformable->GetAbsoluteTransformation();
    return Transformation();
}

// Replaces the fill, or its whole clipping group, with the clip's outline carrying that fill. The
// outline is inserted first, the fill is copied next and the replaced object is destroyed last,
// since the source of the fill lives inside it.
void Merge(const MergeCandidate& candidate, Content& content) {
    Fillable& fill = *candidate.fillable;
    Document* document = content.GetDocument();
    CopyContext context(document, kCopyDeep);
    std::unique_ptr<ContentObject> owned;
    ContentObject* clip = candidate.clip;
    // Read now, because the clipping flag is cleared below.
    const bool wasClip = IsClipChild(*clip);
    // The space the clip's transformation was relative to.
    Transformation from = candidate.made ? AbsoluteOf(fill.GetParent()) : AbsoluteOf(clip->GetParent());
    // Three sources of the outline: a made one is taken over, an ancestor's clip is cloned so the
    // ancestor keeps it, and the clip of a dissolved group is taken out of that group. The old
    // space is worked out beforehand, while the clip still has its parent.
    if (candidate.made) {
        // The new outline stands where the shading stood.
        owned.reset(clip);
        from *= fill.GetTransformation();
    } else if (candidate.group == nullptr) {
        owned.reset(clip->Clone(context));
    } else {
        owned.reset(clip->Remove());
    }
    clip = owned.get();
    ContentObject* place = candidate.group != nullptr ? static_cast<ContentObject*>(candidate.group) : &fill;
    // Ownership is given up once the tree has accepted the outline; until then the smart pointer
    // frees it.
    if (!clip->InsertBefore(*place)) return;
    owned.release();
    if (auto* clippable = dynamic_cast<Clippable*>(clip)) clippable->SetClippingPath(false);
    TakeOverFill(*clip, fill, context);
    if (auto* transformable = dynamic_cast<Transformable*>(clip)) {
        try {
            // Keeps the outline at the same place on the page under its new parent. If the old
            // space shifts by 10, the new parent by 4 and the clip by 3, the result is -4 + 10 + 3
            // = 9, and 4 + 9 equals the former 10 + 3.
            Transformation placed = AbsoluteOf(clip->GetParent()).Inverse();
            placed *= from;
            placed *= transformable->GetTransformation();
            transformable->SetTransformation(placed, Transformable::kGeometryOnly);
        } catch (const std::invalid_argument&) {
            // A singular placement draws nothing: the clip keeps its own.
        }
    }
    if (wasClip)
        if (const auto binding = GetPdfContentObject(*clip)) {
            binding->AddChangeImplication(0x2, 0x40);
            binding->AddChangeImplication(0x1, 0x40);
        }
    std::unique_ptr<ContentObject> gone(place->Remove());
}

}  // namespace

// Collects first and changes afterwards. A group to be dissolved is not entered by the search, so
// no other candidate's fill disappears with it. The result counts the candidates found.
size_t MergeClipsIntoUnneededPaths(Content& content) {
    FindCandidates finder;
    AcceptWithoutRecursion(content, finder);
    for (const MergeCandidate& candidate : finder.candidates) Merge(candidate, content);
    return finder.candidates.size();
}

void MakeClippingGroups(Content& content, const ClipScores& scores, KvelSys::StatusReporting* reporter) {
    Document* document = content.GetDocument();
    // Clip conversion and copying need the document, so content without one is left unchanged.
    if (document == nullptr) return;
    PdfSortClipsAndAssignToGroups sort(scores);
    AcceptWithoutRecursion(content, sort);
    if (reporter != nullptr) reporter->SetValue(0.35f);
    PdfClipsAreSecondClassCitizens second;
    AcceptWithoutRecursion(content, second);
    if (reporter != nullptr) {
        reporter->SetValue(0.4f);
        reporter->PushPhase(0.4f, 0.55f);
    }
    PdfGroupCounter counter;
    AcceptWithoutRecursion(content, counter);
    {
        // The inner scope ends the creator before PopPhase, since its destructor finishes the
        // progress phase it started.
        PdfClippingGroupCreator creator(*document, reporter, counter.count);
        AcceptWithoutRecursion(content, creator);
    }
    if (reporter != nullptr) {
        reporter->PopPhase();
        reporter->SetValue(0.55f);
    }
    // Comes last because it looks for the clipping groups that the creator has just built.
    MergeClipsIntoUnneededPaths(content);
    if (reporter != nullptr) reporter->SetValue(0.6f);
}

}  // namespace KvelDoc
