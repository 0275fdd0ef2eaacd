/*
 * Turns a covering list into a component tree by recursive descent over runs of paths, and
 * compares, prints and walks the result. Construct allocates the fill and calls Build, which
 * groups consecutive paths by their object at one depth and hands the paths through soft masks to
 * AttachSoftMasks, which calls Build again one level deeper. Both record elements in the one array
 * of the fill, so it also holds elements inside soft masks; Compare, ContainsAttribute, Print and
 * the element iterator start from that array. A new component belongs to the code that made it
 * until Append succeeds, and to the list afterwards.
 */
#include "TFill.h"

#include <new>
#include <ostream>

#include "TException.h"

namespace GeoMapper {

namespace {

template <class T, class... A>
T* FLMake(ADT::TSmallAllocator* allocator, A&&... args) {
    static_assert(sizeof(T) < ADT::TSmallAllocator::kClasses, "small record");
    void* memory = allocator->Allocate(sizeof(T));
    if (!memory) ADT_THROW_MEMORY();
    return new (memory) T(static_cast<A&&>(args)...);
}

// T must be the concrete type of the item, since sizeof(T) is the size handed back to the
// allocator. That is why elements, groups and soft masks have their own Destroy instead of sharing
// one in the base class.
template <class T>
void FLFree(ADT::TSmallAllocator* allocator, T* item) {
    item->~T();
    allocator->Free(item, sizeof(T));
}

// The object of a path at depth d (counted from the far end, from 1);
// null when the path is shorter.
const Input::TObject* FLAt(const TObjectPath* path, int32_t depth) {
    // Paths run nearest first, so depth 1 is the last entry. With the path {E, G2, G1}, depth 1
    // gives index 2 (G1), depth 3 gives index 0 (E), and depth 4 gives null.
    const int32_t n = path->Count();
    return depth >= 1 && depth <= n ? (*path)[n - depth] : nullptr;
}

const TAttributeBase* FLAttribute(const TFill::TComponent* c) {
    const Input::TObject* o = c->object;
    if (!o) return nullptr;
    switch (o->kind) {
        case Input::TObject::kElement: return static_cast<const Input::TElement*>(o)->attribute;
        case Input::TObject::kGroup: return static_cast<const Input::TGroup*>(o)->attribute;
        case Input::TObject::kSoftMask: return static_cast<const Input::TSoftMask*>(o)->attribute;
        default: return nullptr;
    }
}

TFill::TComponent* FLMember(const TFill::TNode* n) { return n ? n->member : nullptr; }

}  // namespace

// Lists.

TFill::TNode* TFill::TComponentList::Append(ADT::TSmallAllocator* allocator, TComponent* member) {
    // The node is made before any link changes: if the allocation throws, the list is as it was
    // and the caller still owns the member.
    TNode* n = FLMake<TNode>(allocator, TNode{nullptr, last, member});
    if (last)
        last->next = n;
    else
        first = n;
    last = n;
    ++count;
    member->node = n;
    return n;
}

void TFill::TComponentList::Release(ADT::TSmallAllocator* allocator) {
    for (TNode* n = first; n;) {
        // The successor is read first because the node is gone after FLFree.
        TNode* next = n->next;
        n->member->Destroy(allocator);
        FLFree(allocator, n);
        n = next;
    }
    first = last = nullptr;
    count = 0;
}

// Components.

TFill::TComponent::~TComponent() = default;
void TFill::TComponent::ReleaseContents(ADT::TSmallAllocator*) {}

const TFill::TComponentList* TFill::TComponent::Children() const {
    if (kind == Input::TObject::kGroup) return &static_cast<const TGroup*>(this)->children;
    if (kind == Input::TObject::kSoftMask) return &static_cast<const TSoftMask*>(this)->content;
    return nullptr;
}

const TFill::TComponentList* TFill::TComponent::SoftMasks() const {
    // Soft masks are the one kind not derived from TGraphicsComponent, so the cast below is valid
    // only after this test.
    if (kind == Input::TObject::kSoftMask) return nullptr;
    return static_cast<const TGraphicsComponent*>(this)->softMasks;
}

const TSoftMaskAttribute* TFill::TComponent::SoftMaskAttribute() const {
    if (kind != Input::TObject::kSoftMask || !object) return nullptr;
    return static_cast<const Input::TSoftMask*>(object)->attribute;
}

TFill::TComponent* TFill::TComponent::FirstChild() const {
    const TComponentList* list = Children();
    return list ? FLMember(list->first) : nullptr;
}

TFill::TComponent* TFill::TComponent::LastChild() const {
    const TComponentList* list = Children();
    return list ? FLMember(list->last) : nullptr;
}

TFill::TComponent* TFill::TComponent::NextSibling() const {
    // The node of a soft mask links it into a soft-mask list, not a child list, so masks are
    // turned away here and have their own pair of methods. The root is in no list and has a null
    // node.
    return IsSoftMask() || !node ? nullptr : FLMember(node->next);
}
TFill::TComponent* TFill::TComponent::PreviousSibling() const {
    return IsSoftMask() || !node ? nullptr : FLMember(node->previous);
}
TFill::TComponent* TFill::TComponent::NextSoftMaskSibling() const {
    return !IsSoftMask() || !node ? nullptr : FLMember(node->next);
}
TFill::TComponent* TFill::TComponent::PreviousSoftMaskSibling() const {
    return !IsSoftMask() || !node ? nullptr : FLMember(node->previous);
}

void TFill::TGraphicsComponent::ReleaseContents(ADT::TSmallAllocator* allocator) {
    if (!softMasks) return;
    softMasks->Release(allocator);
    FLFree(allocator, softMasks);
    softMasks = nullptr;
}

void TFill::TElement::Destroy(ADT::TSmallAllocator* allocator) {
    ReleaseContents(allocator);
    FLFree(allocator, this);
}

void TFill::TGroup::ReleaseContents(ADT::TSmallAllocator* allocator) {
    children.Release(allocator);
    TGraphicsComponent::ReleaseContents(allocator);
}

void TFill::TGroup::Destroy(ADT::TSmallAllocator* allocator) {
    ReleaseContents(allocator);
    FLFree(allocator, this);
}

void TFill::TSoftMask::ReleaseContents(ADT::TSmallAllocator* allocator) { content.Release(allocator); }

void TFill::TSoftMask::Destroy(ADT::TSmallAllocator* allocator) {
    ReleaseContents(allocator);
    FLFree(allocator, this);
}

// Construction.

TFill::~TFill() = default;

TFill* TFill::Construct(ADT::TSmallAllocator* allocator, const TCoveringList& paths) {
    void* memory = allocator->Allocate(sizeof(TFill));
    if (!memory) ADT_THROW_MEMORY();
    TFill* fill = new (memory) TFill();
    try {
        const int32_t n = paths.Count();
        if (n > 0) {
            // One slot per path is enough: Build consumes at least one path of its own for an
            // element it records, and the ranges it passes down do not overlap.
            fill->elements = static_cast<TElement**>(ADT::AllocateItems(n, sizeof(TElement*)));
            fill->elementCapacity = n;
        }
        fill->Build(allocator, &fill->root, fill->root.children, 1, paths, 0, n - 1);
    } catch (...) {
        // Release frees the element array without reading its entries, which matters here: after a
        // failure deep in Build some of them may point to components already destroyed.
        Destroy(allocator, fill);
        throw;
    }
    return fill;
}

void TFill::Build(ADT::TSmallAllocator* allocator, TComponent* into, TComponentList& list, int32_t depth,
                  const TCoveringList& paths, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last;) {
        // The run i to j holds the neighbouring paths that share the object r at this depth. A
        // null r means the paths end above this depth, and such a run is skipped.
        const Input::TObject* r = FLAt(paths[i], depth);
        int32_t j = i;
        while (j + 1 <= last && FLAt(paths[j + 1], depth) == r) ++j;
        if (r && r->kind == Input::TObject::kGroup) {
            TGroup* g = FLMake<TGroup>(allocator, into, r);
            // Paths through the group's masks come first, so content moves past them to the first
            // path that goes on to an element or group. For the paths {E1, M, G}, {E2, G}, {E3, G}
            // at depth 1, i is 0, j is 2 and content becomes 1: paths 1 and 2 build the children,
            // path 0 goes to the mask M. If no path qualifies, content ends at j + 1 and Build
            // gets an empty range.
            int32_t content = i;
            while (content <= j) {
                const Input::TObject* below = FLAt(paths[content], depth + 1);
                if (below && (below->kind == Input::TObject::kElement || below->kind == Input::TObject::kGroup))
                    break;
                ++content;
            }
            try {
                Build(allocator, g, g->children, depth + 1, paths, content, j);
            } catch (...) {
                g->Destroy(allocator);
                throw;
            }
            if (g->children.count > 0) {
                try {
                    list.Append(allocator, g);
                } catch (...) {
                    g->Destroy(allocator);
                    throw;
                }
                // Masks are attached only once the group is known to stay. Building them records
                // elements in the shared array, and doing so earlier would leave entries for a
                // group that is then destroyed. It also puts the elements of the content ahead of
                // those in the masks: E2, E3, E1 in the example above.
                AttachSoftMasks(allocator, g, depth + 1, paths, i, content - 1);
            } else {
                // A group without visible content is no part of a fill,
                // whatever its masks.
                g->Destroy(allocator);
            }
        } else if (r && r->kind == Input::TObject::kElement && (*paths[j])[0] == r) {
            // The last path of the run starts at the element itself, so the element is visible in
            // its own right; the paths before it, i to j - 1, lead through its masks. An element
            // reached only through its masks gets no component.
            TElement* e = FLMake<TElement>(allocator, into, r);
            try {
                list.Append(allocator, e);
            } catch (...) {
                e->Destroy(allocator);
                throw;
            }
            elements[elementCount++] = e;
            AttachSoftMasks(allocator, e, depth + 1, paths, i, j - 1);
        }
        i = j + 1;
    }
}

void TFill::AttachSoftMasks(ADT::TSmallAllocator* allocator, TGraphicsComponent* graphics, int32_t depth,
                            const TCoveringList& paths, int32_t first, int32_t last) {
    const auto* object = static_cast<const Input::TGraphicsObject*>(graphics->object);
    if (!object || !object->masks) return;
    // The masks in the order they act on the object, oldest first: the
    // order in which the fill computation passes them and lists the paths
    // through them.
    int32_t i = first;
    // The cursor i moves on only when a mask matches, so the paths must list the masks in the same
    // order as this loop visits them.
    for (Input::TObject::TList::Node* n = object->masks->Tail(); n; n = n->previous) {
        const Input::TObject* mask = n->value;
        if (mask->kind != Input::TObject::kSoftMask) continue;
        int32_t j = i;
        const bool reached = i <= last && FLAt(paths[i], depth) == mask;
        if (reached)
            while (j + 1 <= last && FLAt(paths[j + 1], depth) == mask) ++j;
        const auto* soft = static_cast<const Input::TSoftMask*>(mask);
        // A mask that no path reaches still gets a component, with empty content, unless both
        // classes tested here are 2.
        if (!reached && soft->Class(0) == 2 && soft->Class(2) == 2) continue;
        TSoftMask* s = FLMake<TSoftMask>(allocator, graphics, mask);
        // Append comes last in the block, so the handler only ever destroys a mask that is not yet
        // in a list.
        try {
            if (reached) Build(allocator, s, s->content, depth + 1, paths, i, j);
            if (!graphics->softMasks) graphics->softMasks = FLMake<TComponentList>(allocator);
            graphics->softMasks->Append(allocator, s);
        } catch (...) {
            s->Destroy(allocator);
            throw;
        }
        if (reached) i = j + 1;
    }
}

void TFill::Release(ADT::TSmallAllocator* allocator) {
    // The array is given back with the size it was allocated with, which is the capacity and not
    // the number of elements recorded.
    if (elements) ADT::FreeItems(elements, elementCapacity, sizeof(TElement*));
    elements = nullptr;
    elementCapacity = 0;
    elementCount = 0;
    // The root is a member of the fill, so only its contents are released; calling Destroy on it
    // would hand part of the fill to the allocator.
    root.ReleaseContents(allocator);
}

void TFill::Destroy(ADT::TSmallAllocator* allocator, TFill* fill) {
    if (!fill) return;
    // The destructor frees neither the tree nor the array, so Release has to run before it.
    fill->Release(allocator);
    fill->~TFill();
    allocator->Free(fill, sizeof(TFill));
}

// Queries.

int32_t TFill::Compare(const TFill& a, const TFill& b) {
    if (&a == &b) return 0;
    const int32_t n = a.elementCount < b.elementCount ? a.elementCount : b.elementCount;
    for (int32_t i = 0; i < n; ++i) {
        const TComponent* x = a.elements[i];
        const TComponent* y = b.elements[i];
        // Each pair of elements is compared together with its ancestors up to the root. When one
        // chain ends first with no difference so far, the fill with the shorter chain sorts first.
        while (x || y) {
            if (!x) return -1;
            if (!y) return 1;
            // The root has no input object and counts as a group without an attribute.
            const int32_t kx = x->object ? x->object->kind : Input::TObject::kGroup;
            const int32_t ky = y->object ? y->object->kind : Input::TObject::kGroup;
            if (kx != ky) return kx < ky ? -1 : 1;
            const int32_t c = CompareAttributeIdentity(FLAttribute(x), FLAttribute(y));
            if (c) return c;
            x = x->parent;
            y = y->parent;
        }
    }
    // All shared positions are equal, so the fill with fewer elements sorts first; an empty fill
    // precedes any that has elements.
    return a.elementCount < b.elementCount ? -1 : (a.elementCount > b.elementCount ? 1 : 0);
}

bool operator<(const TFill& a, const TFill& b) { return TFill::Compare(a, b) < 0; }

bool TFill::ContainsAttribute(const TElementAttribute* attribute) const {
    for (int32_t i = 0; i < elementCount; ++i)
        if (static_cast<const Input::TElement*>(elements[i]->object)->attribute == attribute) return true;
    return false;
}

void TFill::Print(std::ostream& out) const {
    out << "[ ";
    for (int32_t i = 0; i < elementCount; ++i) elements[i]->object->Print(out);
    out << " ]" << '\n';
}

std::ostream& operator<<(std::ostream& out, const TFill& fill) {
    fill.Print(out);
    return out;
}

// Walks.

TFill::TElementIterator::TElementIterator(const TFill* fill, int32_t first, int32_t last, bool forward)
    : fFill(fill), fAt(first), fLast(last), fForward(forward) {}

TFill::TElement* TFill::TElementIterator::Next() {
    // This test also ends a walk whose last index lies outside the array. Backward from 2 to 0
    // yields 2, 1, 0, after which fAt is -1 and null is returned.
    if (!fFill || fAt < 0 || fAt >= fFill->elementCount) return nullptr;
    if (fForward ? fAt > fLast : fAt < fLast) return nullptr;
    TElement* e = fFill->elements[fAt];
    fAt += fForward ? 1 : -1;
    return e;
}

TFill::TComponentWalk::TComponentWalk(const TComponent* root, int32_t filter, bool forward)
    : fRoot(root), fFilter(filter), fForward(forward) {}

bool TFill::TComponentWalk::Passes(const TComponent* group) const {
    const auto* g = static_cast<const Input::TGroup*>(group->object);
    const TGroupAttribute* attribute = g ? g->attribute : nullptr;
    switch (fFilter) {
        case 1: return attribute != nullptr;
        case 2: return attribute != nullptr && !attribute->IsPassThrough();
        case 3: return false;
        default: return true;
    }
}

TFill::TComponent* TFill::TComponentWalk::After(const TComponent* c) const {
    // Climbing stops at the walk's root, so its own siblings are never visited. Members of a soft
    // mask's content have the mask as parent, so a walk can be rooted there too.
    while (c && c != fRoot) {
        TComponent* s = fForward ? c->NextSibling() : c->PreviousSibling();
        if (s) return s;
        c = c->parent;
    }
    return nullptr;
}

TFill::TComponent* TFill::TComponentWalk::Next() {
    if (!fRoot) return nullptr;
    TComponent* c;
    // fCurrent is null both before the start and after the end; fStarted tells the two apart, so a
    // finished walk does not begin again.
    if (!fStarted) {
        fStarted = true;
        c = fForward ? fRoot->FirstChild() : fRoot->LastChild();
    } else {
        if (!fCurrent) return nullptr;
        c = After(fCurrent);
    }
    while (c) {
        if (c->IsElement() || (c->IsGroup() && Passes(c))) break;
        // A group that fails the filter is replaced by its children. For a root holding G (no
        // attribute, with E1 and E2) and E3, filter 1 yields E1, E2, E3, while filter 0 yields G,
        // E3.
        TComponent* d = c->IsGroup() ? (fForward ? c->FirstChild() : c->LastChild()) : nullptr;
        c = d ? d : After(c);
    }
    fCurrent = c;
    return c;
}

TFill::TSoftMaskWalk::TSoftMaskWalk(const TComponent* graphics, bool forward) : fNext(nullptr), fForward(forward) {
    const TComponentList* list = graphics ? graphics->SoftMasks() : nullptr;
    if (list) fNext = forward ? list->first : list->last;
}

TFill::TComponent* TFill::TSoftMaskWalk::Next() {
    if (!fNext) return nullptr;
    TComponent* c = fNext->member;
    // The position moves on before the component is returned, so the walk no longer depends on the
    // node it has just passed.
    fNext = fForward ? fNext->next : fNext->previous;
    return c;
}

}  // namespace GeoMapper
