/*
 * Implements the tree of objects that makes up a content: linking, copying and deleting nodes,
 * keeping their registration in step with their place, and deriving outlines, clips, fill areas
 * and boxes from source geometry. Child objects and geometry share one linked list per object and
 * are told apart by flag bits. Derived data is built on demand: a change marks it stale and sends
 * a mask up through the parents, and a later query rebuilds it. Transformations are relative to
 * the parent, so changing one goes down the whole subtree, with a delta for attached paints and
 * masks. An object must be unlinked before it is placed elsewhere.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "ContentClasses.h"
#include "OutlineOperations.h"
#include "Paint.h"
#include "ChangeReports.h"
#include "CopyContext.h"
#include "DBPaths.h"
#include "PathBuilder.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

// Holds the ID that the next object will get, so NextID can look at it without using it up. A
// static inside the function is initialised at the first call, even one made while other statics
// are still being constructed.
uint64_t& ObjectCounter() {
    static uint64_t counter = 1;
    return counter;
}

// Plain geometry below a content object: paths and the lists that hold them.
KvelDB::Object* CopyGeometry(const KvelDB::Object* node) {
    if ((node->flags & KvelDB::kPath) != 0) {
        // An outline of a compound stays an outline: the compound's walks
        // take every child for one.
        if (const auto* outline = dynamic_cast<const KvelObj::Outline*>(node)) return outline->Clone();
        return KvelDB::patcopy(static_cast<const KvelDB::Path*>(node), false);
    }
    // A node that is neither a path nor a list has no copy; callers get null and leave it out
    // instead of appending it.
    if ((node->flags & KvelDB::kList) == 0) return nullptr;
    KvelDB::Sequence* copy = nullptr;
    // A compound stays a compound, with its paint and the map it was made with.
    if (const auto* compound = dynamic_cast<const KvelObj::Compound*>(node)) {
        auto* image = new KvelObj::Compound();
        image->SetPaint(compound->GetPaint());
        image->SetTransformation(compound->GetTransformation());
        copy = image;
    } else {
        copy = KvelDB::seqnew();
    }
    // The kind bits come along with the flags, and CompoundsOfKind needs them to find the geometry
    // in the copy.
    copy->flags = node->flags & ~KvelDB::kDetached;
    copy->attribute = node->attribute;
    for (const KvelDB::Object* child = static_cast<const KvelDB::List*>(node)->head; child != nullptr;
         child = child->next)
        if (KvelDB::Object* part = CopyGeometry(child)) KvelDB::objapp(copy, part);
    return copy;
}

ContentObject* AsContentObject(KvelDB::Object* node) {
    // The kContent bit is the only check behind the unchecked cast, so it must never be set on a
    // node that is not a ContentObject.
    if (node == nullptr || (node->flags & KvelDB::kContent) == 0) return nullptr;
    return static_cast<ContentObject*>(node);
}

// The object's own flag counts as well as its ancestors'. Null gives false.
bool InsideClip(const ContentObject* object) {
    for (const ContentObject* at = object; at != nullptr; at = at->GetParent())
        if ((at->flags & kClippingPath) != 0) return true;
    return false;
}

// Every content object of the subtree, the root first, without recursion:
// nesting read from files may be thousands deep. Each is visited with a
// state its parent's gives it (`down` makes a child's from its parent's).
template <class State, class Down, class F>
void ForSubtreeFrom(ContentObject& root, State first, Down down, F visit) {
    std::vector<std::pair<ContentObject*, State>> pending{{&root, first}};
    while (!pending.empty()) {
        // Taken by value, because pop_back destroys the entry and the emplace_back calls may move
        // the whole vector.
        const auto [object, state] = pending.back();
        pending.pop_back();
        visit(*object, state);
        const size_t end = pending.size();
        for (ObjectIterator at = object->ChildrenBegin(), last = object->ChildrenEnd(); at != last; ++at)
            pending.emplace_back(*at, down(state, **at));
        // Children A, B, C pushed in order would come off the stack as C, B, A. Reversing only the
        // part added now makes A come next, so the walk is parent first and then children in list
        // order.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(end), pending.end());
    }
}

template <class F>
void ForSubtree(ContentObject& root, F visit) {
    // The walk needs some state, so a constant false is passed along and ignored.
    ForSubtreeFrom(root, false, [](bool, ContentObject&) { return false; },
                   [&](ContentObject& object, bool) { visit(object); });
}

void MarkSourceModified(Content* content) {
    if (content == nullptr) return;
    if (const auto source = content->GetSource()) source->SetChanges(PdfContent::kModified);
}

// What the reader builds while it parses a content is what the engine
// content holds: no edit, so no placement or removal to write back.
bool BeingParsed(const ContentObject& object) {
    return object.GetContent() != nullptr && object.GetContent()->IsBeingParsed();
}

void ReportPlacedUnlessParsing(ContentObject& object) {
    if (!BeingParsed(object)) ReportPlaced(&object);
}

}  // namespace

uint64_t ContentObject::NextID() { return ObjectCounter(); }

ContentObject::ContentObject() : fID(ObjectCounter()++) { flags |= KvelDB::kList | KvelDB::kSequence | KvelDB::kContent; }

// The copy gets an ID of its own and takes over neither the parent nor the content of the source.
// The list base is built empty, so that no links are shared, and is then filled with copies:
// content objects through their virtual Clone, geometry through CopyGeometry.
ContentObject::ContentObject(const ContentObject& source, CopyContext& context)
    : KvelDB::Sequence(), KvelObj::Object(), Visitable(), Scriptable(source), fID(ObjectCounter()++) {
    flags |= KvelDB::kList | KvelDB::kSequence | KvelDB::kContent;
    attribute = source.attribute;
    // Other flags are not taken over here; Selectable's copy constructor adds the selected, hidden
    // and locked bits itself.
    if ((source.flags & kClippingPath) != 0) flags |= kClippingPath;
    for (const KvelDB::Object* child = source.head; child != nullptr; child = child->next) {
        KvelDB::Object* copy = nullptr;
        if ((child->flags & KvelDB::kContent) != 0) {
            // Only child objects are skipped; the object's own paths and compounds are copied in
            // either case.
            if (context.Has(kCopySkipChildren)) continue;
            copy = static_cast<const ContentObject*>(child)->Clone(context);
        } else {
            copy = CopyGeometry(child);
        }
        if (copy != nullptr) KvelDB::objapp(this, copy);
    }
}

ContentObject::~ContentObject() = default;

void ContentObject::AcceptChildren(VisitorBase& visitor) {
    for (ObjectIterator at = ChildrenBegin(), end = ChildrenEnd(); at != end; ++at) (*at)->Accept(visitor);
}

ContentObject* ContentObject::Clone(CopyContext& context) const { return new ContentObject(*this, context); }

// The base offers no children to walk. A class that has some must override both functions
// together, so that the two iterators bound the same list.
ObjectIteratorImpl* ContentObject::CreateChildrenBegin() { return nullptr; }
ObjectIteratorImpl* ContentObject::CreateChildrenEnd() { return nullptr; }
void ContentObject::ChildChanged(ContentObject&, uint32_t) {}

ObjectIteratorImpl* ContentObject::MakeChildIterator(bool atEnd) const {
    // Geometry lies in the same list as the children, so nodes are picked by the kContent bit, and
    // excluded ones are passed over.
    return new KvelObj::SequenceIteratorImpl<ContentObject*>(this, KvelDB::kContent, KvelDB::kExcluded, 0, atEnd);
}

// Gives null for a root, and also when the object hangs in a database layer or another node that
// is no content object. Upward walks end there. Code that needs the list the object is really
// linked in must read the parent field, as LinkNextTo does.
ContentObject* ContentObject::GetParent() const {
    if (parent == nullptr || (parent->flags & KvelDB::kLayer) != 0) return nullptr;
    return AsContentObject(parent);
}

ObjectIterator ContentObject::ChildrenBegin() {
    // Both ends prepare the children before making their iterator, so the result does not depend
    // on which of the two is asked for first.
    PrepareChildren();
    return ObjectIterator(CreateChildrenBegin());
}

ObjectIterator ContentObject::ChildrenEnd() {
    PrepareChildren();
    return ObjectIterator(CreateChildrenEnd());
}

// The notify argument governs only the document's notice; registration and the modified mark on
// the source happen either way. Unregister mirrors this.
void ContentObject::Register(Content* content, bool notify) {
    content->RegisterObject(this);
    MarkSourceModified(content);
    if (notify && content->GetDocument() != nullptr) content->GetDocument()->NotifyObjectAdded(*this);
}

void ContentObject::Unregister(Content* content, bool notify) {
    content->UnregisterObject(this);
    MarkSourceModified(content);
    if (notify && content->GetDocument() != nullptr) content->GetDocument()->NotifyObjectRemoved(*this);
}

void ContentObject::SetContent(Content* content) {
    Content* old = fContent;
    // Only a step between no content and some content is carried out. A direct move from one
    // content to another does nothing, so callers pass null first and the new content after that.
    if (old == content || (old != nullptr && content != nullptr)) return;
    // Whether each object lies inside a clipping path follows from its
    // parent's: a walk up from every object would take time quadratic in
    // the depth of the subtree.
    const auto down = [](bool clip, ContentObject& child) { return clip || (child.flags & kClippingPath) != 0; };
    // The walk starts from the real state of the root, found through its ancestors, so the object
    // must still be linked, or already be linked, when this runs. Objects inside a clipping path
    // are registered but not announced to the document.
    ForSubtreeFrom(*this, InsideClip(this), down, [&](ContentObject& object, bool clip) {
        // Descendants can already be in the wanted state; skipping them avoids registering twice.
        // Their own children are still visited.
        if (object.fContent == content || (object.fContent != nullptr && content != nullptr)) return;
        if (content != nullptr)
            object.Register(content, !clip && !content->IsBeingParsed());
        else
            object.Unregister(object.fContent, !clip && !object.fContent->IsBeingParsed());
        // Stored after the call, so that during the removal notice fContent still names the
        // content being left.
        object.fContent = content;
    });
}

bool ContentObject::LinkNextTo(ContentObject& sibling, bool after) {
    // A linked object would stay registered in its old content: it must be
    // taken out first.
    if (&sibling == this || sibling.parent == nullptr || parent != nullptr) return false;
    // Refuses a sibling that lies below this object, since linking there would close the tree into
    // a loop.
    for (const KvelDB::Object* at = sibling.parent; at != nullptr; at = at->parent)
        if (at == this) return false;
    // SetContent cannot go from one content straight to another, so a registration in a different
    // content is dropped before the new one is made below.
    if (fContent != nullptr && fContent != sibling.fContent) SetContent(nullptr);
    // Nodes are inserted after a given node, so placing before the sibling means placing after its
    // predecessor, which is null when the sibling comes first.
    KvelDB::objins(sibling.parent, after ? &sibling : sibling.prev, this);
    // Has to follow the linking: whether the document is notified depends on the clipping paths
    // among the new parents.
    SetContent(sibling.fContent);
    InvalidateBoundingBoxes();
    if (ContentObject* up = GetParent()) up->Changed(1);
    ReportPlacedUnlessParsing(*this);
    return true;
}

bool ContentObject::InsertAfter(ContentObject& sibling) { return LinkNextTo(sibling, true); }
bool ContentObject::InsertBefore(ContentObject& sibling) { return LinkNextTo(sibling, false); }

// Takes the object out of its list and its content without destroying it. The caller gets it back
// and is responsible for it from then on.
ContentObject* ContentObject::Remove() {
    // Reported while the object still has its content and its parents.
    if (!BeingParsed(*this)) ReportRemoved(this);
    InvalidateBoundingBoxes();
    // Changed on the parent informs only the parent's own ancestors, so the parent itself is told
    // through ChildChanged first. Both need the link that objunl cuts below.
    if (ContentObject* up = GetParent()) {
        up->ChildChanged(*this, 1);
        up->Changed(1);
    }
    // The content must not go on pointing to a layer that is no longer in it and may soon be
    // deleted.
    if (fContent != nullptr && fContent->GetCurrentLayer() == this) fContent->SetCurrentLayer(nullptr);
    // Comes before the unlinking, because SetContent looks through the parents for a clipping path
    // to decide whether the removal is announced.
    SetContent(nullptr);
    KvelDB::objunl(this);
    return this;
}

// A free object, with neither content nor parent, is destroyed without any report. The pointer is
// invalid after the call, and so are those to whatever the object owns.
void ContentObject::Delete() {
    if (fContent != nullptr || parent != nullptr) Remove();
    delete this;
}

// Puts the replacement in this object's place and gives it this object's ID. With IDs 7 here and
// 12 there, the replacement ends up linked with 7, and this object ends up free with 12, still
// owned by the caller. The replacement must be unlinked at the start.
bool ContentObject::ReplaceWith(ContentObject& replacement) {
    if (parent == nullptr || replacement.parent != nullptr || &replacement == this) return false;
    Content* content = fContent;
    if (replacement.fContent != nullptr) replacement.SetContent(nullptr);
    // Both objects are unregistered before the IDs are swapped, so that neither is registered
    // under one ID and unregistered under another.
    SetContent(nullptr);
    std::swap(fID, replacement.fID);
    SetContent(content);
    replacement.InsertAfter(*this);
    Remove();
    return true;
}

// Trades places and IDs as ReplaceWith does, but links the nodes directly: no placement or removal
// is reported, and the parents get no change mask. The document's notices that come from
// SetContent are still sent.
bool ContentObject::Exchange(ContentObject& other) {
    if (parent == nullptr || other.parent != nullptr || &other == this) return false;
    Content* content = fContent;
    if (other.fContent != nullptr) other.SetContent(nullptr);
    SetContent(nullptr);
    std::swap(fID, other.fID);
    SetContent(content);
    KvelDB::objins(parent, this, &other);
    other.SetContent(content);
    KvelDB::objunl(this);
    SetContent(nullptr);
    return true;
}

void ContentObject::Changed(uint32_t mask) {
    // The five low bits of the mask concern bounding boxes; higher bits are only passed on to the
    // ancestors.
    if ((mask & 0x1F) != 0) InvalidateBoundingBoxes();
    if (ContentObject* up = GetParent()) up->NotifyAncestors(*this, mask);
}

void ContentObject::NotifyAncestors(ContentObject& child, uint32_t mask) {
    // Without recursion: nesting read from files may be thousands deep.
    std::vector<std::pair<ContentObject*, ContentObject*>> path{{this, &child}};
    for (ContentObject *below = this, *up = GetParent(); up != nullptr; below = up, up = up->GetParent())
        path.emplace_back(up, below);
    for (auto at = path.rbegin(); at != path.rend(); ++at) at->first->ChildChanged(*at->second, mask);
}

KvelObj::Rectangle ContentObject::ComputeBoundingBox(int32_t kind, double precision) {
    // Starts from an empty box, which is also the result for an object without children.
    KvelObj::Rectangle box;
    for (ObjectIterator at = ChildrenBegin(), end = ChildrenEnd(); at != end; ++at)
        box.Unite((*at)->GetBoundingBox(kind, precision));
    return box;
}

KvelObj::CompoundIteratorImpl* ContentObject::MakeCompoundsBegin(int32_t, double) { return nullptr; }
KvelObj::CompoundIteratorImpl* ContentObject::MakeCompoundsEnd(int32_t, double) { return nullptr; }
bool ContentObject::PrepareOutlines(int32_t, double) { return false; }

Selectable::Selectable() { flags &= ~KvelDB::kSelected; }

Selectable::Selectable(const Selectable& source, CopyContext& context)
    : ContentObject(source, context), fHistory(source.fHistory), fDepth(source.fDepth) {
    // The base copy does not take these bits over, so they are replaced here as a set: a bit that
    // is clear in the source ends up clear in the copy.
    const uint32_t bits = KvelDB::kSelected | KvelDB::kHidden | KvelDB::kLocked;
    flags = (flags & ~bits) | (source.flags & bits);
}

bool Selectable::SetHidden(bool value) {
    if (IsHidden() == value) return false;
    KvelDB::putflags(this, KvelDB::kHidden, value);
    ReportObjectStateChanged(this);
    return true;
}

bool Selectable::SetLocked(bool value) {
    if (IsLocked() == value) return false;
    KvelDB::putflags(this, KvelDB::kLocked, value);
    ReportObjectStateChanged(this);
    return true;
}

// The object's own bit is enough; otherwise the walk goes up until an ancestor has it or the
// parents run out.
bool Selectable::HasInHierarchy(uint32_t bit) const {
    for (const ContentObject* at = this; at != nullptr; at = at->GetParent())
        if ((at->flags & bit) != 0) return true;
    return false;
}

bool Selectable::IsHiddenInHierarchy() const { return HasInHierarchy(KvelDB::kHidden); }
bool Selectable::IsLockedInHierarchy() const { return HasInHierarchy(KvelDB::kLocked); }

// Saves the present selection state in a stack of bits and then sets the new one. Bit 0 is the
// oldest entry and fDepth the number in use. Saving selected and then unselected from empty gives
// the bits 01 with depth 2.
void Selectable::PushSelection(bool value) {
    const uint32_t state = IsSelected() ? 1u : 0u;
    if (fDepth < kHistorySize) {
        // The slot is cleared first, because popping lowers only the depth and leaves the old bit
        // behind.
        fHistory = (fHistory & ~(1u << fDepth)) | (state << fDepth);
        ++fDepth;
    } else {
        // When the stack is full the oldest state falls off at bit 0, the others move down by one,
        // and the new one takes the top slot. The depth stays the same.
        fHistory = (fHistory >> 1) | (state << (kHistorySize - 1));
    }
    KvelDB::putflags(this, KvelDB::kSelected, value);
}

void Selectable::PopSelection() {
    // With nothing saved the object becomes unselected; PopSelectionOr treats the same case as an
    // error.
    if (fDepth == 0) {
        KvelDB::clrflags(this, KvelDB::kSelected);
        return;
    }
    --fDepth;
    KvelDB::putflags(this, KvelDB::kSelected, ((fHistory >> fDepth) & 1u) != 0);
}

// Takes back the saved state but keeps a selection made since: saved unselected and now selected
// gives selected, where PopSelection would give unselected. Throws std::out_of_range when nothing
// is saved.
void Selectable::PopSelectionOr() {
    // Checked before the count goes down, so that it never wraps.
    if (fDepth == 0) throw std::out_of_range("invalid bitset<N> position");
    --fDepth;
    KvelDB::putflags(this, KvelDB::kSelected, ((fHistory >> fDepth) & 1u) != 0 || IsSelected());
}

// The copy starts out of date even though its transformed outlines were copied too. They hold the
// absolute map of the source, and the copy may be placed under another parent.
Transformable::Transformable(const Transformable& source, CopyContext& context)
    : Selectable(source, context), fTransformation(source.fTransformation), fOutOfDate(true) {}

void Transformable::GeometryChanged() {
    fOutOfDate = true;
    Changed(4);
}

void Transformable::ApplyTransformation(const Transformation&, uint32_t) {}

// Multiplies from the inside out: each transformable ancestor's map goes on the left, so it acts
// after everything below it. Ancestors that are not transformable add nothing.
Transformable::Transformation Transformable::GetAbsoluteTransformation() const {
    Transformation absolute = fTransformation;
    for (const ContentObject* up = GetParent(); up != nullptr; up = up->GetParent()) {
        if (const auto* transformable = dynamic_cast<const Transformable*>(up)) {
            Transformation outer = transformable->fTransformation;
            outer *= absolute;
            absolute = outer;
        }
    }
    return absolute;
}

void Transformable::SetTransformation(const Transformation& m, uint32_t what) {
    if (m == fTransformation) return;
    const ContentObject* up = GetParent();
    const auto* parent = dynamic_cast<const Transformable*>(up);
    const Transformation outer = parent != nullptr ? parent->GetAbsoluteTransformation() : Transformation();
    // Both maps are absolute, and the delta is outer * m * inverse(old), which takes the old
    // placed geometry to the new. In a parent that scales by 2, changing the own shift from 10 to
    // 25 moves the placed geometry from 20 to 50, so the delta is a shift of 30.
    Transformation old = outer;
    old *= fTransformation;
    const double det = old.a * old.d - old.b * old.c;
    fTransformation = m;
    // A map that flattens everything, such as a scale of 0, has no inverse. The finite test is
    // needed for NaN, which would compare false against the limit and go on to Inverse.
    if (!std::isfinite(det) || std::fabs(det) <= 2.220446049250313e-16) {
        // No map from the old geometry to the new: attachments stay. The
        // value was stored all the same, so it is written back.
        Propagate(nullptr, what);
    } else {
        Transformation delta = outer;
        delta *= m;
        delta *= old.Inverse();
        Propagate(&delta, what);
    }
    ReportTransformChanged(this);
}

void Transformable::Propagate(const Transformation* delta, uint32_t what) {
    // Every descendant's absolute map contains this one, so all their outlines become stale. The
    // flag is set directly instead of through GeometryChanged, which would climb to the ancestors
    // once per descendant; the single Changed below does that for all.
    ForSubtree(*this, [&](ContentObject& object) {
        auto* transformable = dynamic_cast<Transformable*>(&object);
        if (transformable == nullptr) return;
        transformable->fOutOfDate = true;
        transformable->InvalidateBoundingBoxes();
        if (delta != nullptr) transformable->ApplyTransformation(*delta, what);
    });
    Changed(4);
}

namespace {

// The object's own compounds of one kind, in child order; content objects
// and excluded compounds are not geometry of the object.
std::vector<KvelObj::Compound*> CompoundsOfKind(const ContentObject& object, int32_t kind) {
    // A kind may stand for several bits, and all of them must be set.
    const uint32_t bits = KvelObj::OutlineKindFlags(kind);
    // The result is a separate list, so callers can delete compounds or insert new ones among the
    // nodes while they go through it.
    std::vector<KvelObj::Compound*> out;
    for (KvelDB::Object* at = object.head; at != nullptr; at = at->next)
        if ((at->flags & bits) == bits && (at->flags & (KvelDB::kExcluded | KvelDB::kContent)) == 0)
            out.push_back(static_cast<KvelObj::Compound*>(at));
    return out;
}

}  // namespace

// Appends the compound to this object's list, which owns it from then on. Null adds nothing but
// still marks the geometry as changed.
void Transformable::AddSourceGeometry(KvelObj::Compound* compound) {
    if (compound != nullptr) {
        // Kind 1 is source geometry in the object's own coordinates. Without these bits
        // UpdateTransformedGeometry would not find it and make its image.
        compound->flags |= KvelObj::OutlineKindFlags(1);
        KvelDB::objapp(this, compound);
    }
    GeometryChanged();
}

// The plain version changes only the object; this one also marks the content's source as modified
// and reports the edit.
void Transformable::AddSourceGeometryReported(KvelObj::Compound* compound) {
    AddSourceGeometry(compound);
    MarkSourceModified(GetContent());
    ReportGeometryChanged(this);
}

void Transformable::DeleteCompounds(int32_t kind) {
    for (KvelObj::Compound* compound : CompoundsOfKind(*this, kind)) KvelDB::objdel(compound);
}

void Transformable::ClearSourceGeometry() {
    DeleteCompounds(1);
    GeometryChanged();
}

void Transformable::ClearSourceGeometryReported() {
    ClearSourceGeometry();
    MarkSourceModified(GetContent());
    ReportGeometryChanged(this);
}

// Removes the derived images without marking them stale. To have them built again fOutOfDate must
// be set, because UpdateTransformedGeometry returns at once otherwise.
void Transformable::ClearTransformedGeometry() { DeleteCompounds(4); }

void Transformable::UpdateTransformedGeometry() {
    if (!fOutOfDate) return;
    ClearTransformedGeometry();
    fOutOfDate = false;
    const Transformation absolute = GetAbsoluteTransformation();
    for (KvelObj::Compound* source : CompoundsOfKind(*this, 1)) {
        KvelObj::Compound* image = KvelObj::TransformCompound(absolute, source);
        // The image must not count as source geometry, or the next update would transform it a
        // second time.
        image->flags = (image->flags & ~KvelObj::OutlineKindFlags(1)) | KvelObj::OutlineKindFlags(4);
        image->SetTransformation(absolute);
        // Each image goes directly after its source, so the images keep the order of the sources.
        KvelDB::objins(this, source, image);
    }
}

KvelObj::Rectangle Transformable::ComputeBoundingBox(int32_t kind, double precision) {
    // The edges read below belong to the transformed outlines, so these are brought up to date
    // first. The call is virtual, so a fillable object also puts its paint on the new ones.
    PrepareOutlines(4, 0);
    KvelObj::Rectangle box = ContentObject::ComputeBoundingBox(kind, precision);
    if (kind == 1) {
        for (const KvelObj::Compound* compound : CompoundsOfKind(*this, 1))
            box.Unite(KvelObj::GetBoundingRectangle(compound));
    } else if (kind == 4) {
        // In 64 bits, so that no stored edge can pass the starting values.
        int64_t top = std::numeric_limits<int64_t>::max(), left = std::numeric_limits<int64_t>::max();
        int64_t bottom = std::numeric_limits<int64_t>::min(), right = std::numeric_limits<int64_t>::min();
        for (const KvelObj::Compound* compound : CompoundsOfKind(*this, 4)) {
            top = std::min<int64_t>(top, compound->top);
            left = std::min<int64_t>(left, compound->left);
            bottom = std::max<int64_t>(bottom, compound->bottom);
            right = std::max<int64_t>(right, compound->right);
        }
        // Without any compound the starting values are still in place, top lies above bottom, and
        // nothing is added to the children's box.
        if (top <= bottom && left <= right) {
            KvelObj::Rectangle own = KvelObj::FromDatabaseBox(static_cast<int32_t>(top), static_cast<int32_t>(left),
                                                              static_cast<int32_t>(bottom), static_cast<int32_t>(right));
            // A straight horizontal or vertical line still covers an area.
            if (own.width == 0 || own.height == 0) own.MoveEdges(0, 1, 1, 0);
            box.Unite(own);
        }
    }
    return box;
}

KvelObj::CompoundIteratorImpl* Transformable::MakeCompoundsBegin(int32_t kinds, double) {
    return new KvelObj::SequenceIteratorImpl<KvelObj::Compound*>(this, KvelObj::OutlineKindFlags(kinds),
                                                                 KvelDB::kExcluded | KvelDB::kContent, 0, false);
}

KvelObj::CompoundIteratorImpl* Transformable::MakeCompoundsEnd(int32_t kinds, double) {
    return new KvelObj::SequenceIteratorImpl<KvelObj::Compound*>(this, KvelObj::OutlineKindFlags(kinds),
                                                                 KvelDB::kExcluded | KvelDB::kContent, 0, true);
}

bool Transformable::PrepareOutlines(int32_t kind, double) {
    if (kind == 4) UpdateTransformedGeometry();
    return true;
}

Clippable::Clippable(const Clippable& source, CopyContext& context) : Transformable(source, context) {}

void Clippable::SetClippingPath(bool value) {
    if (IsClippingPath() == value) return;
    // When the flag is switched off it stays set during Changed, because Group::ChildChanged drops
    // its clip only for a child that carries it. Cleared earlier, the parent group would keep a
    // clip that still includes this object.
    flags |= kClippingPath;
    Changed(8);
    if (!value) flags &= ~kClippingPath;
    InvalidateCaches();
    ClippingPathStateChanged();
    ReportClipFlagChanged(this);
}

bool Clippable::IsInsideClippingPath() const { return InsideClip(this); }

void Clippable::InvalidateBoundsDeep() {
    ForSubtree(*this, [](ContentObject& object) {
        if (auto* clippable = dynamic_cast<Clippable*>(&object)) clippable->BoundsChanged();
    });
}

Blendable::Blendable(const Blendable& source, CopyContext& context) : Clippable(source, context) {
    // A deep copy gets its own transparency; otherwise both objects point to the same one, and a
    // change made to it shows in both.
    if (source.fTransparency && context.Has(kCopyDeep))
        fTransparency = source.fTransparency->Clone(context);
    else
        fTransparency = source.fTransparency;
}

void Blendable::SetTransparency(const std::shared_ptr<KvelBlend::Transparency>& transparency) {
    if (!fTransparency && !transparency) return;
    // Compared by value: a different object with equal settings is stored but causes neither a
    // report nor a modified mark.
    const bool changed = !fTransparency || !transparency ||
                         (fTransparency != transparency && *fTransparency != *transparency);
    fTransparency = transparency;
    if (!changed) return;
    MarkSourceModified(GetContent());
    ReportBlendingChanged(this);
}

// Hands the transparency over and leaves this object without one, with no report and no modified
// mark.
std::shared_ptr<KvelBlend::Transparency> Blendable::TakeTransparency() {
    std::shared_ptr<KvelBlend::Transparency> taken;
    taken.swap(fTransparency);
    return taken;
}

namespace {

// Puts every transformable object it visits under one more transformation;
// the children follow through their parent.
class ObjectTransformerVisitor : public VisitorBase, public Visitor<Transformable> {
public:
    explicit ObjectTransformerVisitor(const KvelObj::Transformation& transformation)
        : fTransformation(transformation) {}
    bool VisitTransformable(Transformable& object) override { return Visit(object); }
    bool Visit(Transformable& object) override {
        // The stored map acts after the object's own, because it goes on the left. If the children
        // got it too, they would be moved twice.
        KvelObj::Transformation moved = fTransformation;
        moved *= object.GetTransformation();
        object.SetTransformation(moved, Transformable::kEverything);
        return false;
    }

private:
    KvelObj::Transformation fTransformation;
};

}  // namespace

void Blendable::ApplyTransformation(const Transformation& delta, uint32_t what) {
    Clippable::ApplyTransformation(delta, what);
    // The delta is absolute, as computed in SetTransformation. A soft mask's source form is moved
    // as an object of its own, which carries its contents along, while a stencil mask only has its
    // matrix multiplied.
    if (!fTransparency || (what & kMasks) == 0) return;
    if (const auto soft = KvelBlend::AsSoftMask(fTransparency)) {
        if (const auto form = soft->GetMaskSource()) {
            ObjectTransformerVisitor visitor(delta);
            form->Accept(visitor);
        }
    } else if (const auto stencil = KvelBlend::AsStencilMask(fTransparency)) {
        KvelObj::Transformation placed = delta;
        placed *= stencil->GetTransformation();
        stencil->SetTransformation(placed);
    }
}

Group::Group(const Group& source, CopyContext& context)
    : Blendable(source, context),
      fClipOutline(source.fClipOutline),
      fClipValid(source.fClipValid),
      fAtomic(source.fAtomic),
      fUserGroup(source.fUserGroup) {}

void Group::ChildChanged(ContentObject& child, uint32_t mask) {
    // A clipping child limits its siblings as well, so everything in the group has to drop the
    // clips and fill areas computed with it. Changes to other children touch only the boxes.
    if ((mask & 0xF) != 0 && (child.flags & kClippingPath) != 0) InvalidateBoundsDeep();
    if ((mask & 0x1F) != 0) InvalidateBoundingBoxes();
}

// The cached clip also contains the clips of the ancestors, so a change further up must reach
// every group below; InvalidateBoundsDeep sees to that.
void Group::BoundsChanged() {
    fClipOutline.reset();
    fClipValid = false;
    Blendable::BoundsChanged();
}

// Appends the object as the last child, and the group owns it from then on. It must be unlinked
// and not be registered in another content, because SetContent would leave it there.
void Group::AddObject(ContentObject* object) {
    PrepareChildren();
    KvelDB::objapp(this, object);
    object->SetContent(GetContent());
    // Bit 8 is among those ChildChanged checks, so a new child that is a clipping path makes the
    // group discard its clip.
    object->Changed(8);
    ReportPlacedUnlessParsing(*object);
}

KvelObj::Rectangle Group::ComputeBoundingBox(int32_t kind, double precision) {
    // Goes past Transformable's version, which would add compounds of the object's own; a group's
    // box is just that of its children.
    return ContentObject::ComputeBoundingBox(kind, precision);
}

KvelObj::CompoundIteratorImpl* Group::MakeCompounds(int32_t kinds, double precision, bool atEnd) {
    using Recursive = KvelObj::RecursiveIterator<KvelObj::Compound*, ContentObject*>;
    // The values are captured by copy, because the iterator keeps calling these functions after
    // this one has returned.
    const Recursive::Range begin = [kinds, precision](ContentObject* child) {
        return child->CompoundsBegin(kinds, precision);
    };
    const Recursive::Range end = [kinds, precision](ContentObject* child) {
        return child->CompoundsEnd(kinds, precision);
    };
    PrepareChildren();
    return new Recursive(ObjectIterator(MakeChildIterator(atEnd)), ObjectIterator(MakeChildIterator(true)), begin, end);
}

KvelObj::CompoundIteratorImpl* Group::MakeCompoundsBegin(int32_t kinds, double precision) {
    return MakeCompounds(kinds, precision, false);
}

KvelObj::CompoundIteratorImpl* Group::MakeCompoundsEnd(int32_t kinds, double precision) {
    return MakeCompounds(kinds, precision, true);
}

bool Group::PrepareOutlines(int32_t, double) {
    PrepareChildren();
    return true;
}

namespace {

// A copy of a compound of the object that means the same under the nonzero
// rule: an even-odd fill's compound becomes the region it covers.
std::unique_ptr<KvelObj::Compound> UnwoundCopy(const Fillable& object, const KvelObj::Compound& compound) {
    std::unique_ptr<KvelObj::Compound> copy(compound.Clone());
    // The region is computed before reset frees the copy it is made from. A compound with an empty
    // box is returned as a plain copy.
    if (object.GetFillRule() == Fillable::kEvenOdd && !KvelObj::GetBoundingRectangle(copy.get()).IsEmpty())
        copy.reset(ToEvenOddRegion(*copy));
    return copy;
}

std::vector<KvelObj::Compound*> TransformedCompounds(ContentObject& object) {
    std::vector<KvelObj::Compound*> out;
    for (KvelObj::CompoundIterator at = object.CompoundsBegin(4, 1.0), end = object.CompoundsEnd(4, 1.0); at != end;
         ++at)
        out.push_back(*at);
    return out;
}

// What a clipping child contributes: a fillable object's unwound outlines
// as one compound, a group's own clip, nothing for other objects.
std::shared_ptr<KvelObj::Compound> ChildClipOutline(ContentObject& child) {
    const std::vector<KvelObj::Compound*> compounds = TransformedCompounds(child);
    if (compounds.empty()) return nullptr;
    if (auto* fillable = dynamic_cast<Fillable*>(&child)) {
        std::shared_ptr<KvelObj::Compound> outline(UnwoundCopy(*fillable, *compounds.front()).release());
        for (size_t i = 1; i < compounds.size(); ++i) {
            // Each compound is unwound before it is joined. Under the even-odd rule, an overlap
            // between two compounds joined first would turn into a hole.
            const std::unique_ptr<KvelObj::Compound> further = UnwoundCopy(*fillable, *compounds[i]);
            for (KvelObj::Outline* source : *further) outline->Append(source->Clone());
        }
        return outline;
    }
    if (auto* group = dynamic_cast<Group*>(&child)) return group->GetClipOutline();
    return nullptr;
}

}  // namespace

// Returns the region that limits what is in the group, or null if nothing clips. Null is a valid
// cached answer, which is why fClipValid is kept apart from the pointer.
std::shared_ptr<KvelObj::Compound> Group::GetClipOutline() {
    if (fClipValid) return fClipOutline;
    // Called for its effect, not its result: computing this box brings the children's transformed
    // outlines up to date before they are read below.
    GetBoundingBox(4, 1.0);
    const bool inClip = IsInsideClippingPath();
    std::vector<ContentObject*> children;
    for (ObjectIterator at = ChildrenBegin(), end = ChildrenEnd(); at != end; ++at)
        if (inClip || ((*at)->flags & kClippingPath) != 0) children.push_back(*at);
    fClipOutline.reset();
    // Inside a clipping path all children together form the clip, so their outlines are united.
    // Otherwise only the flagged children clip, and a point must lie inside each: spans 0 to 100
    // and 50 to 150 leave 50 to 100.
    if (!children.empty() && inClip) {
        std::vector<std::unique_ptr<KvelObj::Compound>> listed;
        SimpleVisitor<Fillable> gatherer(
            [&listed](Fillable& object) {
                for (KvelObj::Compound* compound : TransformedCompounds(object))
                    listed.push_back(UnwoundCopy(object, *compound));
                return false;
            },
            True<Fillable>(), True<Fillable>());
        AcceptChildren(gatherer);
        // These pointers are only borrowed; the list above owns the copies and must live until the
        // union is made.
        std::vector<const KvelObj::Compound*> parts;
        for (const auto& compound : listed) parts.push_back(compound.get());
        fClipOutline.reset(UniteOutlines(parts));
    } else if (!children.empty()) {
        bool started = false;
        for (ContentObject* child : children) {
            const std::shared_ptr<KvelObj::Compound> outline = ChildClipOutline(*child);
            if (!started) {
                fClipOutline = outline;
                started = true;
            } else if (outline) {
                fClipOutline.reset(IntersectOutlines(*outline, fClipOutline.get()));
            }
        }
    }
    // A group inside a clip does not ask its parent. The parent may be computing its own clip from
    // this very group, with fClipValid still false, and the two would call each other without end.
    if (!inClip) {
        if (auto* parent = dynamic_cast<Group*>(GetParent())) {
            const std::shared_ptr<KvelObj::Compound> outer = parent->GetClipOutline();
            if (fClipOutline)
                fClipOutline.reset(IntersectOutlines(*fClipOutline, outer.get()));
            else
                fClipOutline = outer;
        }
    }
    fClipValid = true;
    return fClipOutline;
}

Fillable::Fillable(const Fillable& source, CopyContext& context)
    : Blendable(source, context),
      fFlag(source.fFlag),
      fFillRule(source.fFillRule),
      fFillPaint(context.CopyPaint(source.fFillPaint)),
      fFillAreaOutOfDate(true) {}

const KvelSys::Core::uni16string& Fillable::FillPaintUnlinkKey() {
    static const KvelSys::Core::uni16string key = u"FillPaintUnlink";
    return key;
}

// An object inside a clipping path lends only its shape, so it counts as unfilled even when it has
// a paint.
bool Fillable::IsFilled() const { return fFillPaint != nullptr && !InsideClip(this); }

void Fillable::ReportFillChange(bool rule) {
    MarkSourceModified(GetContent());
    if (rule)
        ReportFillRuleChanged(this);
    else
        ReportFillPaintChanged(this);
}

void Fillable::SetFillRule(int32_t rule) {
    if (rule == fFillRule) return;
    fFillRule = rule;
    // An object without a visible fill just stores the rule. No area depends on it yet, and
    // nothing is reported.
    if (!IsFilled()) return;
    fFillAreaOutOfDate = true;
    ReattachFillPaint();
    ReportFillChange(true);
}

void Fillable::SetFillPaint(const PaintPointer& paint) {
    // The parents need to know only when a fill appears or disappears; exchanging one paint for
    // another leaves the extent as it was.
    if ((fFillPaint == nullptr) != (paint == nullptr)) Changed(2);
    if (paint == fFillPaint) return;
    fFillPaint = paint;
    fFillAreaOutOfDate = true;
    ReattachFillPaint();
    ReportFillChange(false);
}

void Fillable::SetPaintOnTransformedFill() {
    for (KvelObj::Compound* compound : CompoundsOfKind(*this, 4)) compound->SetPaint(fFillPaint);
}

void Fillable::ReattachFillPaint() {
    SetPaintOnTransformedFill();
    FillPaintChangedHook();
}

// Changes of clip state, geometry and bounds all just mark the fill area here and in the next two
// methods. The costly rebuild waits until UpdateFillArea is asked for it.
void Fillable::ClippingPathStateChanged() {
    Blendable::ClippingPathStateChanged();
    fFillAreaOutOfDate = true;
}

void Fillable::GeometryChanged() {
    Blendable::GeometryChanged();
    fFillAreaOutOfDate = true;
}

void Fillable::BoundsChanged() {
    Blendable::BoundsChanged();
    fFillAreaOutOfDate = true;
}

void Fillable::ApplyTransformation(const Transformation& delta, uint32_t what) {
    Blendable::ApplyTransformation(delta, what);
    fFillAreaOutOfDate = true;
    if ((what & kFillPaint) != 0) fFillPaint = FollowDelta(fFillPaint, delta);
}

Fillable::PaintPointer Fillable::FollowDelta(const PaintPointer& paint, const Transformation& delta) {
    // A flat colour looks the same wherever it is placed, and an identity delta moves nothing, so
    // the same pointer comes back. In the other cases a new paint is made, because the old one may
    // be shared with other objects.
    if (!paint || paint->GetType() == KvelPaint::Paint::Flat || delta == Transformation()) return paint;
    const std::shared_ptr<KvelPaint::PaintFactory> factory = paint->CreateFactory();
    KvelPaint::Transformation moved = delta;
    moved *= paint->GetTransformation();
    factory->GetTransformation() = moved;
    return factory->CreatePaint();
}

void Fillable::UpdateFillArea() {
    ChangesBracket bracket;
    // Collected before anything is inserted, so that the deletion below hits only the old areas
    // and not the new ones.
    std::vector<KvelObj::Compound*> existing;
    for (KvelDB::Object* at = head; at != nullptr; at = at->next)
        if ((at->flags & kFillArea) == kFillArea && (at->flags & (KvelDB::kExcluded | KvelDB::kContent)) == 0)
            existing.push_back(static_cast<KvelObj::Compound*>(at));
    if (fFillAreaOutOfDate && GetContent() != nullptr) {
        ContentChanges changes(GetContent());
        changes.Add(GetBoundingBox(16, 1.0), WhatFlags(0x40u));
        ChangesNotifier::Instance().PostContentChanges(changes);
    }
    const bool filled = IsFilled();
    // An unfilled object loses its areas even when they are not marked as stale.
    if (!filled || fFillAreaOutOfDate)
        for (KvelObj::Compound* compound : existing) KvelDB::objdel(compound);
    if (filled && fFillAreaOutOfDate) {
        PrepareOutlines(4, 0);
        auto* parent = dynamic_cast<Group*>(GetParent());
        // Only the parent's clip is needed, because it already includes those of the groups
        // further up.
        const std::shared_ptr<KvelObj::Compound> clip = parent != nullptr ? parent->GetClipOutline() : nullptr;
        for (KvelObj::Compound* transformed : CompoundsOfKind(*this, 4)) {
            std::unique_ptr<KvelObj::Compound> region(transformed->Clone());
            if (fFillRule == kNonZero && !KvelObj::GetBoundingRectangle(region.get()).IsEmpty())
                region.reset(ToNonZeroRegion(*region));
            // With a clip the intersection is a new compound, and the region is freed at the end
            // of the round. Without one the region itself becomes the area.
            std::unique_ptr<KvelObj::Compound> area(clip ? IntersectOutlines(*region, clip.get()) : region.release());
            area->flags = (area->flags & ~0x400000u) | kFillArea;
            area->SetPaint(fFillPaint);
            area->SetTransformation(transformed->GetTransformation());
            // The list takes ownership here. The area goes directly after the outline it was made
            // from, so areas and outlines keep the same order.
            KvelDB::objins(this, transformed, area.release());
        }
    }
    // Cleared last, because the PrepareOutlines call above sets the flag again when it had to
    // rebuild the transformed outlines.
    fFillAreaOutOfDate = false;
}

KvelObj::Rectangle Fillable::ComputeBoundingBox(int32_t kind, double precision) {
    // Kind 2 covers the filled region after clipping, so it can be smaller than the outline's box.
    // The areas are rebuilt first if they are stale.
    if (kind == 2) {
        UpdateFillArea();
        KvelObj::Rectangle box;
        for (KvelDB::Object* at = head; at != nullptr; at = at->next)
            if ((at->flags & kFillArea) == kFillArea && (at->flags & (KvelDB::kExcluded | KvelDB::kContent)) == 0)
                box.Unite(KvelObj::GetBoundingRectangle(at));
        return box;
    }
    if (kind == 16) return Blendable::ComputeBoundingBox(4, precision);
    return Blendable::ComputeBoundingBox(kind, precision);
}

bool Fillable::PrepareOutlines(int32_t kind, double precision) {
    // UpdateFillArea calls back into this method, but with kind 4, so the two do not loop.
    if (kind == 2) UpdateFillArea();
    // Read before the base call, which clears the state while it rebuilds.
    const bool wasOutOfDate = IsTransformedGeometryOutOfDate();
    const bool result = Blendable::PrepareOutlines(kind, precision);
    if (wasOutOfDate && kind == 4) {
        // The new images were made from source geometry, so the current fill paint has to be put
        // on them again.
        SetPaintOnTransformedFill();
        // The fill area was made of the geometry just replaced.
        fFillAreaOutOfDate = true;
    }
    return result;
}

}  // namespace KvelDoc
