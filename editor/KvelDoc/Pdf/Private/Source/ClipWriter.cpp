/*
 * Turns clipping objects of the editable content into engine clips and merges engine clips into
 * one. CreateClipFor and CreateClip pick the route by object type, and groups lead back into the
 * same methods for their members. The path and text routes start from the object's binding: they
 * take over or make a clip, refill it when change bit 0x001 is set, place it when 0x002 is set,
 * and then clear all the bits. A clip that the binding points at is also stored in the object's
 * properties, which keeps it alive. CombineClips needs no creator and works on finished clips
 * alone.
 */
#include "ClipWriter.h"

#include "ApplicationFolders.h"
#include "ClipLists.h"
#include "ContentClasses.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOContent.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "BackPointerVisitors.h"
#include "PdfBindings.h"
#include "PdfContentCreator.h"
#include "Text.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

// The clip an object was last written as, kept alive with the object: its
// binding holds only a plain pointer.
constexpr long kWrittenClipKey = static_cast<long>(KvelSys::Core::FourCharCode("ClpW"));

// Storing under the same key replaces the clip kept before, which is freed if nothing else holds
// it. Call this only after the binding has been pointed at the new clip.
void KeepClip(ContentObject& object, GOClippingObject* clip) {
    object.GetProperties().Set<GSharedObject<GOClippingObject>>(kWrittenClipKey, GSharedObject<GOClippingObject>(clip));
}

bool IsClippingChild(ContentObject& object) {
    auto* clippable = dynamic_cast<Clippable*>(&object);
    return clippable != nullptr && clippable->IsClippingPath();
}

// In a group that is itself inside a clipping path each child counts; elsewhere only children
// marked as clipping do.
template <class Each>
void ForClippingChildren(Group& group, Each each) {
    const bool inside = group.IsInsideClippingPath();
    for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at)
        if (inside || IsClippingChild(**at)) each(**at);
}

void RemoveClipSource(GOContentObject* element) {
    if (GOContent* parent = element->GetParent()) parent->Delete(element);
}

ClipList ClipOf(GOClippingObject* clip) {
    ClipList out;
    out.emplace_back(clip);
    return out;
}

}  // namespace

// A group that is not itself a clipping child is only a container here: the clips of its clipping
// children are joined, at any depth, into one list. An object of another type gives an empty list.
ClipList ClipCreator::CreateClipFor(ContentObject& child) {
    if (auto* text = dynamic_cast<Text*>(&child)) return CreateClipText(*text);
    if (auto* shape = dynamic_cast<Shape*>(&child)) return CreateClipPath(*shape);
    if (auto* group = dynamic_cast<Group*>(&child)) {
        if (IsClippingChild(*group)) return CreateClip(*group);
        ClipList out;
        ForClippingChildren(*group, [&](ContentObject& inner) { ClipListUnion(out, CreateClipFor(inner)); });
        return out;
    }
    return ClipList();
}

ClipList ClipCreator::CreateClip(ContentObject& object) {
    if (auto* text = dynamic_cast<Text*>(&object)) return CreateClipText(*text);
    if (auto* shape = dynamic_cast<Shape*>(&object)) return CreateClipPath(*shape);
    if (auto* group = dynamic_cast<Group*>(&object)) {
        if (IsTextOnly(*group)) {
            GSharedObject<GOTextClippingGroup> texts(new GOTextClippingGroup());
            // The visitor reaches texts in nested groups too, so the result is one flat text group
            // however deep the texts lie.
            SimpleVisitor<Text> visitor(
                [&](Text& text) {
                    const GSharedObject<GOClippingObject> clip = ClipListToClippingObject(CreateClipText(text));
                    if (clip) texts->Add(clip.Get());
                    return true;
                },
                True<Text>(), True<Text>());
            group->Accept(visitor);
            return ClipOf(texts.Get());
        }
        return CreateOutlineClip(*group);
    }
    return ClipList();
}

// Objects that cannot clip do not count against the answer, and a group without clipping children
// counts as text only. One shape among the clipping children, even in a nested group, makes the
// answer false and sends the group to CreateOutlineClip.
bool ClipCreator::IsTextOnly(ContentObject& object) {
    if (dynamic_cast<Text*>(&object) != nullptr) return true;
    if (auto* group = dynamic_cast<Group*>(&object)) {
        bool all = true;
        ForClippingChildren(*group, [&](ContentObject& child) { all = all && IsTextOnly(child); });
        return all;
    }
    return dynamic_cast<Clippable*>(&object) == nullptr;
}

// The binding's element decides the start: a clip path is reused, a plain path is copied into a
// new clip, and anything else gives an empty clip that has to be filled from the shape. A shape
// without a binding gives no clip.
ClipList ClipCreator::CreateClipPath(Shape& shape) {
    const auto binding = GetPdfContentObject(shape);
    if (!binding) return ClipList();
    const int32_t kind = ObjectWriteKind(shape);
    GOContentObject* engine = binding->GetEngineObject();
    GOClipPath* clip = dynamic_cast<GOClipPath*>(engine);
    if (clip == nullptr) {
        if (auto* path = dynamic_cast<GOPath*>(engine)) {
            // The copy is taken and the binding moved to it before the path is deleted, since both
            // need the path or its pointer to be out of use by then. For kWriteImage the binding
            // keeps its element, and the new clip lives only through the returned list.
            clip = new GOClipPath(*path);
            binding->SetChanges(0x002);
            if (kind != kWriteImage) {
                binding->SetEngineObject(clip);
                RemoveClipSource(path);
            }
        } else {
            GOPath empty;
            clip = new GOClipPath(empty);
            // Bit 0x001 is needed as well here: the new clip is empty and gets its outline only
            // from the refill below.
            binding->SetChanges(0x003);
            if (kind != kWriteImage) binding->SetEngineObject(clip);
        }
    }
    // Holds the clip for the rest of the method, as a new one has no other owner until KeepClip or
    // the returned list takes it.
    GSharedObject<GOClippingObject> held(clip);
    if (binding->HasChanges(0x001)) {
        // AddOutlinesToPath adds to what is there, so the old outline has to go first.
        ClearSubPaths(*clip);
        for (auto at = shape.CompoundsBegin(1, 1.0), end = shape.CompoundsEnd(1, 1.0); at != end; ++at)
            AddOutlinesToPath(**at, *clip);
    }
    // A clip that stays as it was is not touched: elements hold it.
    GOGraphicsState state;
    // Starting from the clip's own state keeps its other settings. When only the fill rule
    // differs, the matrix is left as it is.
    clip->GetGraphicsState(state);
    const int32_t rule = shape.GetFillRule() == Fillable::kNonZero ? GOLineState::kNonZero : GOLineState::kEvenOdd;
    const bool placed = fMarkAll || binding->HasChanges(0x002);
    if (placed || rule != clip->GetFillRule()) {
        if (placed) fCreator.SetElementMatrix(state, shape, fBase);
        state.SetFillType(rule);
        clip->SetGraphicsState(state);
    }
    binding->ClearChanges(PdfContentObject::kAllChanges);
    if (binding->GetEngineObject() == clip) KeepClip(shape, clip);
    return ClipOf(clip);
}

// Follows the same steps as CreateClipPath, except that changed glyphs lead to a new clip object
// instead of a refill of the old one. The text's own changed mark triggers this too, not just the
// binding's bits.
ClipList ClipCreator::CreateClipText(Text& text) {
    const auto binding = GetPdfContentObject(text);
    if (!binding) return ClipList();
    const int32_t kind = ObjectWriteKind(text);
    GOContentObject* engine = binding->GetEngineObject();
    GOClipText* clip = dynamic_cast<GOClipText*>(engine);
    if (clip == nullptr) {
        if (auto* existing = dynamic_cast<GOText*>(engine)) {
            clip = new GOClipText(*existing);
            binding->SetChanges(0x002);
            if (kind != kWriteImage) {
                binding->SetEngineObject(clip);
                RemoveClipSource(existing);
            }
        } else {
            GOText empty;
            clip = new GOClipText(empty);
            binding->SetChanges(PdfContentObject::kAllChanges);
            if (kind != kWriteImage) binding->SetEngineObject(clip);
        }
    }
    GSharedObject<GOClippingObject> held(clip);
    if (binding->HasChanges(0x001) || text.GetChanged() != 0) {
        GOText glyphs;
        FillEngineText(text, glyphs);
        GSharedObject<GOClippingObject> rebuilt(new GOClipText(glyphs));
        // This comparison has to come before clip is reassigned: it tells whether the binding
        // pointed at the old clip and so must follow to the new one.
        if (binding->GetEngineObject() == clip) binding->SetEngineObject(static_cast<GOClipText*>(rebuilt.Get()));
        clip = static_cast<GOClipText*>(rebuilt.Get());
        held = rebuilt;
        text.SetChanged(0);
        // The rebuilt clip has no placement yet, so the block below must run even if only the
        // glyphs changed.
        binding->SetChanges(0x002);
    }
    if (fMarkAll || binding->HasChanges(0x002)) {
        // The state is only a carrier: SetElementMatrix writes into it, and the clip takes over
        // nothing but the matrix.
        GOGraphicsState state;
        fCreator.SetElementMatrix(state, text, fBase);
        clip->SetMatrix(state.GetMatrix());
        clip->SetTextMatrix(ToEngineMatrix(text.GetTextMatrix()));
    }
    binding->ClearChanges(PdfContentObject::kAllChanges);
    if (binding->GetEngineObject() == clip) KeepClip(text, clip);
    return ClipOf(clip);
}

ClipList ClipCreator::CreateOutlineClip(Group& group) {
    GOPath empty;
    GSharedObject<GOClippingObject> held(new GOClipPath(empty));
    auto* clip = static_cast<GOClipPath*>(held.Get());
    // The outline is the union of what the group clips with, in page space.
    if (const std::shared_ptr<KvelObj::Compound> outline = group.GetClipOutline()) AddOutlinesToPath(*outline, *clip);
    GOGraphicsState state;
    clip->GetGraphicsState(state);
    // The outline is already in page space, so only the base matrix applies and no object's own
    // matrix is added.
    state.SetMatrix(ToEngineMatrix(fBase));
    state.SetFillType(GOLineState::kNonZero);
    clip->SetGraphicsState(state);
    DeleteBackPointerVisitor detach;
    // The walk starts at the group without skip-first, so the group's own binding is cleared along
    // with those of its members.
    group.Accept(detach);
    detach.DeleteCollectedElements();
    // The group has no engine element for this clip, so its properties are what keep the clip
    // alive with the group.
    KeepClip(group, clip);
    return ClipOf(clip);
}

// A null side yields the other, and two nulls yield null. Otherwise the result is a new group,
// with the members themselves shared and not copied.
GSharedObject<GOClippingObject> CombineClips(const GSharedObject<GOClippingObject>& a,
                                             const GSharedObject<GOClippingObject>& b) {
    if (!a) return b;
    if (!b) return a;
    auto* groupA = dynamic_cast<GOClippingGroup*>(a.Get());
    auto* groupB = dynamic_cast<GOClippingGroup*>(b.Get());
    const bool textA = dynamic_cast<GOTextClippingGroup*>(a.Get()) != nullptr;
    const bool textB = dynamic_cast<GOTextClippingGroup*>(b.Get()) != nullptr;
    const bool clipTextA = dynamic_cast<GOClipText*>(a.Get()) != nullptr;
    const bool clipTextB = dynamic_cast<GOClipText*>(b.Get()) != nullptr;
    // A copy of the group that takes the other in: elements may share it.
    auto copyOf = [](GOClippingGroup& group) -> GOClippingGroup* {
        GOClippingGroup* copy = dynamic_cast<GOTextClippingGroup*>(&group) != nullptr ? new GOTextClippingGroup()
                                                                                       : new GOClippingGroup();
        for (int32_t i = 0; i < group.GetCount(); ++i) copy->Add(group.GetAt(i));
        return copy;
    };
    // Two groups of the same sort merge flat: one of 2 members and one of 3 give a group of 5, not
    // a group within a group.
    if (groupA != nullptr && groupB != nullptr && textA == textB) {
        GSharedObject<GOClippingObject> out(copyOf(*groupA));
        auto* target = static_cast<GOClippingGroup*>(out.Get());
        for (int32_t i = 0; i < groupB->GetCount(); ++i) target->Add(groupB->GetAt(i));
        return out;
    }
    // A plain group accepts any clip as a member, but a text group takes only a clip text. A text
    // group and a clip path therefore fall through to the new plain group at the end.
    if ((groupA != nullptr && !textA) || (textA && clipTextB)) {
        GSharedObject<GOClippingObject> out(copyOf(*groupA));
        static_cast<GOClippingGroup*>(out.Get())->Add(b.Get());
        return out;
    }
    // The mirrored case puts a after b's members: a clip path and a plain group of b1 and b2 give
    // b1, b2, a.
    if ((groupB != nullptr && !textB) || (textB && clipTextA)) {
        GSharedObject<GOClippingObject> out(copyOf(*groupB));
        static_cast<GOClippingGroup*>(out.Get())->Add(a.Get());
        return out;
    }
    GSharedObject<GOClippingObject> out(clipTextA && clipTextB ? static_cast<GOClippingGroup*>(new GOTextClippingGroup())
                                                               : new GOClippingGroup());
    static_cast<GOClippingGroup*>(out.Get())->Add(a.Get());
    static_cast<GOClippingGroup*>(out.Get())->Add(b.Get());
    return out;
}

}  // namespace KvelDoc
