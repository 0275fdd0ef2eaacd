#include "TInputStack.h"

#include <cstring>
#include <new>
#include <ostream>

#include "TException.h"

namespace GeoMapper {
namespace Input {

// The buffer of the contour being drawn into one path. It grows on demand
// up to a chain's 2048 points, so that many open paths cost little.
class TChainBuilder {
public:
    TChainBuilder() = default;
    TChainBuilder(const TChainBuilder&) = delete;
    TChainBuilder& operator=(const TChainBuilder&) = delete;
    ~TChainBuilder() {
        if (points) ADT::FreeItems(points, capacity, sizeof(ADT::TIntPoint));
        if (tags) ADT::FreeItems(tags, capacity, sizeof(int32_t));
    }

    void Reset() {
        count = 0;
        direction = 0;
        tagsPresent = false;
        chainTagFlag = true;
        pending = false;
        pendingTag = 0;
        pendingFlag = true;
        pathFirst = pathLast = contourFirst = contourLast = previousContourFirst = nullptr;
    }

    void Reserve(int32_t n) {
        if (n <= capacity) return;
        int32_t grown = capacity ? capacity : 16;
        while (grown < n) grown *= 2;
        if (grown > kChainPoints) grown = kChainPoints;
        auto* p = static_cast<ADT::TIntPoint*>(ADT::AllocateItems(grown, sizeof(ADT::TIntPoint)));
        int32_t* t;
        try {
            t = static_cast<int32_t*>(ADT::AllocateItems(grown, sizeof(int32_t)));
        } catch (...) {
            ADT::FreeItems(p, grown, sizeof(ADT::TIntPoint));
            throw;
        }
        if (count) {
            std::memcpy(p, points, sizeof(ADT::TIntPoint) * size_t(count));
            std::memcpy(t, tags, sizeof(int32_t) * size_t(count));
        }
        if (points) ADT::FreeItems(points, capacity, sizeof(ADT::TIntPoint));
        if (tags) ADT::FreeItems(tags, capacity, sizeof(int32_t));
        points = p;
        tags = t;
        capacity = grown;
    }

    ADT::TIntPoint* points = nullptr;
    // tags[i] belongs to the edge from points[i] to points[i + 1].
    int32_t* tags = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t direction = 0;
    bool tagsPresent = false;
    bool chainTagFlag = true;
    bool pending = false;
    int32_t pendingTag = 0;
    bool pendingFlag = true;
    ADT::TIntPoint first;
    ADT::TIntPoint last;
    TInputChain* pathFirst = nullptr;
    TInputChain* pathLast = nullptr;
    TInputChain* contourFirst = nullptr;
    TInputChain* contourLast = nullptr;
    TInputChain* previousContourFirst = nullptr;
};

namespace {

bool ISSame(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

void ISCheckFramed(const ADT::TIntPoint& p) {
    if (p.x <= -kFrameLimit || p.x >= kFrameLimit || p.y <= -kFrameLimit || p.y >= kFrameLimit)
        ADT_THROW_ACCESS();
}

void ISCheckClass(int32_t value) {
    if (value < 0 || value > 2) ADT_THROW_ACCESS();
}

uint32_t ISClasses(int32_t low, int32_t middle, int32_t high) {
    ISCheckClass(low);
    ISCheckClass(middle);
    ISCheckClass(high);
    return uint32_t(low) | uint32_t(middle) << 2 | uint32_t(high) << 4;
}

constexpr uint32_t kISAllCover = 2u | 2u << 2 | 2u << 4;

TObject::TList* ISNewList(TStackData* body) { return body->Make<TObject::TList>(&body->listNodes); }

void ISFreeList(TStackData* body, TObject::TList*& list) {
    if (!list) return;
    list->~TDList();
    body->allocator.Free(list, sizeof(TObject::TList));
    list = nullptr;
}

void ISStoreFrame(TStackData* body, TInputChain& chain, int32_t cornerX, int32_t cornerY, uint32_t serial) {
    ADT::TIntPoint p[3];
    p[0].x = -kFrameLimit;
    p[0].y = -kFrameLimit;
    p[1].x = cornerX;
    p[1].y = cornerY;
    p[2].x = kFrameLimit;
    p[2].y = kFrameLimit;
    const int64_t at = body->pointStore.Store(p, 3, false);
    chain.points = static_cast<const ADT::TIntPoint*>(body->pointStore.At(at));
    chain.count = 3;
    chain.flags = TInputChain::kAscending | TInputChain::kTagFlag;
    chain.serial = serial;
}

}  // namespace

// Objects.

TObject::TObject(TStackData* body, int32_t objectKind, TObject* parentObject)
    : stack(body), kind(objectKind), parent(parentObject) {}
TObject::~TObject() = default;

bool TObject::IsRelevant(int32_t mode) const {
    if (kind != kGroup) return true;
    const TGroup* g = static_cast<const TGroup*>(this);
    if (!g->attribute) return false;
    if (mode == 1) return true;
    if (mode == 2) return !g->IsPassThrough();
    return false;
}

const TObject* TObject::NextRelevantAncestor(int32_t mode) const {
    for (const TObject* p = parent; p; p = p->parent)
        if (p->IsRelevant(mode)) return p;
    return nullptr;
}

void TObject::Print(std::ostream& out) const {
    const TObject* group = NextRelevantAncestor(1);
    out << "(A " << number << ") " << " of G " << (group ? group->number : -1) << '\n';
}

TGraphicsObject::~TGraphicsObject() { ISFreeList(stack, masks); }

void TGraphicsObject::LinkMask(TObject* mask) {
    if (!masks) masks = ISNewList(stack);
    mask->node = masks->Prepend(mask);
}

TPath* TGraphicsObject::AddHardMask() {
    TPath* path = stack->NewPath();
    AddHardMask(path);
    return path;
}

THardMask* TGraphicsObject::AddHardMask(TPath* path) {
    if (!path || path->stack != stack) ADT_THROW_ACCESS();
    THardMask* mask = stack->Make<THardMask>(stack, this, path);
    try {
        LinkMask(mask);
        path->AddOwner(mask);
    } catch (...) {
        if (mask->node) masks->Remove(mask->node);
        stack->FreeObject(mask);
        throw;
    }
    return mask;
}

TGroup* TGraphicsObject::AddSoftMask(const TSoftMaskAttribute* attribute) {
    if (!attribute) ADT_THROW_ACCESS();
    TSoftMask* mask = stack->Make<TSoftMask>(stack, this, attribute);
    try {
        LinkMask(mask);
    } catch (...) {
        stack->FreeObject(mask);
        throw;
    }
    return &mask->content;
}

TElement::TElement(TStackData* body, TGroup* parentGroup, TPath* elementPath, const TElementAttribute* elementAttribute)
    : TGraphicsObject(body, kElement, parentGroup), path(elementPath), attribute(elementAttribute), flags(0) {
    if (!attribute) ADT_THROW_ACCESS();
    flags = ISClasses(attribute->GetMaskOpacity(), attribute->GetAlphaOpacity(), attribute->GetOpacity());
}
TElement::~TElement() = default;

TGroup::TGroup(TStackData* body, TObject* parentObject, const TGroupAttribute* groupAttribute)
    : TGraphicsObject(body, kGroup, parentObject), attribute(groupAttribute), flags(0) {
    const bool passThrough = !attribute || attribute->IsPassThrough();
    if (passThrough) {
        const bool inherit = parentObject && parentObject->kind == kGroup &&
                             (static_cast<const TGroup*>(parentObject)->flags & kKnockout);
        flags = kISAllCover | kPassThrough | (inherit ? kKnockout : 0u);
    } else {
        flags = ISClasses(attribute->GetShapeClass(), attribute->GetOpacityClass(), attribute->GetBlendClass());
        if (attribute->IsIsolated()) flags |= kIsolated;
        if (attribute->IsKnockout()) flags |= kKnockout;
    }
}

TGroup::~TGroup() { ISFreeList(stack, children); }

void TGroup::LinkChild(TObject* child, bool atEnd) {
    if (!children) children = ISNewList(stack);
    child->node = atEnd ? children->Append(child) : children->Prepend(child);
}

TPath* TGroup::AddElement(const TElementAttribute* attribute, bool atEnd) {
    if (!attribute) ADT_THROW_ACCESS();
    TPath* path = stack->NewPath();
    AddElement(path, attribute, atEnd);
    return path;
}

TElement* TGroup::AddElement(TPath* path, const TElementAttribute* attribute, bool atEnd) {
    if (!path || path->stack != stack) ADT_THROW_ACCESS();
    TElement* element = stack->Make<TElement>(stack, this, path, attribute);
    try {
        LinkChild(element, atEnd);
        path->AddOwner(element);
    } catch (...) {
        if (element->node) children->Remove(element->node);
        stack->FreeObject(element);
        throw;
    }
    return element;
}

TGroup* TGroup::AddGroup(bool atEnd) { return AddGroup(nullptr, atEnd); }

TGroup* TGroup::AddGroup(const TGroupAttribute* attribute, bool atEnd) {
    TGroup* group = stack->Make<TGroup>(stack, this, attribute);
    try {
        LinkChild(group, atEnd);
    } catch (...) {
        stack->FreeObject(group);
        throw;
    }
    return group;
}

TMaskObject::~TMaskObject() = default;

THardMask::THardMask(TStackData* body, TGraphicsObject* masked, TPath* maskPath)
    : TMaskObject(body, kHardMask, masked), path(maskPath) {}
THardMask::~THardMask() = default;

TSoftMask::TSoftMask(TStackData* body, TGraphicsObject* masked, const TSoftMaskAttribute* maskAttribute)
    : TMaskObject(body, kSoftMask, masked), content(body, this, nullptr), attribute(maskAttribute), flags(0) {
    content.flags = kISAllCover | TGroup::kIsolated | TGroup::kPassThrough;
    const int32_t shape = attribute->GetShapeClass(), opacity = attribute->GetOpacityClass();
    ISCheckClass(shape);
    ISCheckClass(opacity);
    flags = uint32_t(shape) | uint32_t(opacity) << 2;
    if (attribute->IsShapeMask()) flags |= kShape;
    if (attribute->IsOpacityMask()) flags |= kOpacity;
}
TSoftMask::~TSoftMask() = default;

// Chains.

int32_t CompareInputChains(const TInputChain* a, const TInputChain* b) {
    if (a == b) return 0;
    const bool ta = a->tags != nullptr, tb = b->tags != nullptr;
    if (ta != tb) return ta ? -1 : 1;
    const int32_t pa = a->path ? a->path->number : -1, pb = b->path ? b->path->number : -1;
    if (pa != pb) return pa > pb ? -1 : 1;
    if (a->IsAscending() != b->IsAscending()) return a->IsAscending() ? -1 : 1;
    // The end of each chain's run of equal direction, bounded by the ring.
    auto runEnd = [](const TInputChain* c) {
        const TInputChain* start = c;
        const int64_t bound = c->path ? int64_t(c->path->stack->chainCount) + 1 : 1;
        for (int64_t steps = 0; steps < bound && c->next && c->next != start &&
                                c->next->IsAscending() == start->IsAscending();
             ++steps)
            c = c->next;
        return c;
    };
    const TInputChain* ea = runEnd(a);
    const TInputChain* eb = runEnd(b);
    uint32_t sa = ea->serial, sb = eb->serial;
    if (ea == eb) {
        sa = a->serial;
        sb = b->serial;
    }
    return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

bool IsInside(int32_t fillRule, int32_t winding) {
    switch (fillRule) {
        case 10: return (winding & 1) != 0;
        case 11: return winding != 0;
        case 12: return winding > 0;
        case 13: return winding < 0;
        case 100: return (winding & 1) == 0;
        case 101: return winding == 0;
        case 102: return winding >= 0;
        case 103: return winding <= 0;
        default: return false;
    }
}

// Paths.

TPath::TPath(TStackData* body) : stack(body) { scale = 1.0; }

TPath::~TPath() {
    if (owners) {
        owners->~TDynArray();
        stack->allocator.Free(owners, sizeof(ADT::TDynArray<TObject*>));
    }
    if (builder) {
        builder->~TChainBuilder();
        stack->allocator.Free(builder, sizeof(TChainBuilder));
    }
}

int32_t TPath::OwnerCount() const { return owners ? owners->Count() : (firstOwner ? 1 : 0); }

TObject* TPath::Owner(int32_t i) const {
    if (i < 0 || i >= OwnerCount()) ADT_THROW_ACCESS();
    return owners ? (*owners)[i] : firstOwner;
}

void TPath::AddOwner(TObject* owner) {
    if (!firstOwner) {
        firstOwner = owner;
        return;
    }
    if (!owners) {
        owners = stack->Make<ADT::TDynArray<TObject*>>(4);
        try {
            owners->Append(firstOwner);
        } catch (...) {
            owners->~TDynArray();
            stack->allocator.Free(owners, sizeof(ADT::TDynArray<TObject*>));
            owners = nullptr;
            throw;
        }
    }
    owners->Append(owner);
}

TChainBuilder* TPath::Builder() {
    if (!builder) builder = stack->TakeBuilder();
    return builder;
}

void TPath::SetSegmentTag(int32_t tag, bool flag) {
    if (finished) return;
    TChainBuilder* b = Builder();
    b->pending = tag != 0;
    b->pendingTag = tag;
    b->pendingFlag = flag;
}

namespace {

void ISFlush(TPath* path, TChainBuilder* b) {
    if (b->count >= 2) {
        const bool descending = b->direction < 0;
        uint16_t flags = descending ? 0 : TInputChain::kAscending;
        if (!b->tagsPresent || b->chainTagFlag) flags |= TInputChain::kTagFlag;
        TInputChain *first, *last;
        path->stack->StoreRun(path, b->points, b->tagsPresent ? b->tags : nullptr, b->count, descending, flags,
                              first, last);
        for (TInputChain* c = first;; c = c->nextInPath) {
            c->previous = b->contourLast;
            if (b->contourLast) b->contourLast->next = c;
            b->contourLast = c;
            if (!b->contourFirst) {
                b->contourFirst = c;
                if (TInputChain* p = b->previousContourFirst) {
                    const TInputChain* start = p;
                    int64_t bound = int64_t(path->stack->chainCount) + 1;
                    do {
                        p->nextContour = c;
                        p = p->next;
                    } while (p && p != start && --bound > 0);
                }
            }
            if (b->pathLast) b->pathLast->nextInPath = c;
            if (!b->pathFirst) b->pathFirst = c;
            b->pathLast = c;
            if (c == last) break;
        }
        b->pathLast->nextInPath = nullptr;
    }
    b->count = 0;
}

void ISRestart(TChainBuilder* b) {
    b->points[0] = b->last;
    b->count = 1;
    b->tagsPresent = false;
    b->chainTagFlag = true;
}

void ISAppend(TPath* path, TChainBuilder* b, const ADT::TIntPoint& p) {
    if (b->count >= kChainPoints) {
        ISFlush(path, b);
        ISRestart(b);
    }
    b->Reserve(b->count + 1);
    if (b->pending && !b->tagsPresent) {
        b->tagsPresent = true;
        b->chainTagFlag = b->pendingFlag;
        for (int32_t i = 0; i + 1 < b->count; ++i) b->tags[i] = 0;
    }
    if (b->tagsPresent) b->tags[b->count - 1] = b->pending ? b->pendingTag : 0;
    b->points[b->count++] = p;
}

void ISLine(TPath* path, TChainBuilder* b, const ADT::TIntPoint& p) {
    const ADT::TIntPoint last = b->last;
    if (ISSame(p, last)) {
        b->pending = false;
        return;
    }
    const int32_t direction = (p.y > last.y || (p.y == last.y && p.x > last.x)) ? 1 : -1;
    if ((b->direction != 0 && b->direction != direction) ||
        (b->pending && b->tagsPresent && b->pendingFlag != b->chainTagFlag)) {
        ISFlush(path, b);
        ISRestart(b);
    }
    b->direction = direction;
    ISAppend(path, b, p);
    b->last = p;
    b->pending = false;
}

void ISCloseContour(TPath* path, TChainBuilder* b) {
    if (!ISSame(b->last, b->first)) ISLine(path, b, b->first);
    ISFlush(path, b);
    if (b->contourFirst) {
        b->contourLast->next = b->contourFirst;
        b->contourFirst->previous = b->contourLast;
        b->previousContourFirst = b->contourFirst;
    }
    b->contourFirst = b->contourLast = nullptr;
    b->direction = 0;
}

}  // namespace

void TPath::MoveTo(const ADT::TIntPoint& p) {
    if (finished) return;
    ISCheckFramed(p);
    TChainBuilder* b = Builder();
    b->Reserve(1);
    if (b->count > 0) ISCloseContour(this, b);
    b->first = b->last = p;
    b->points[0] = p;
    b->count = 1;
    b->direction = 0;
    b->tagsPresent = false;
    b->chainTagFlag = true;
    b->pending = false;
    b->pendingTag = 0;
    b->pendingFlag = true;
}

void TPath::LineTo(const ADT::TIntPoint& p) {
    if (finished) return;
    ISCheckFramed(p);
    if (!builder || builder->count == 0) return;
    ISLine(this, builder, p);
}

void TPath::FinishDrawing() {
    if (finished) return;
    if (builder) {
        if (builder->count > 0) ISCloseContour(this, builder);
        firstChain = builder->pathFirst;
        TChainBuilder* b = builder;
        builder = nullptr;
        stack->ReturnBuilder(b);
    }
    finished = 1;
}

// Chunk stores.

TChunkStore::TChunkStore(size_t bytes) : itemBytes(bytes), chunks(0, 0) {}

TChunkStore::~TChunkStore() {
    const size_t chunkBytes = sizeof(void*) + itemBytes * kChunkItems;
    for (int32_t i = 0; i < chunks.Count(); ++i) ADT::FreeItems(chunks[i], 1, chunkBytes);
    while (freeChunks) {
        uint8_t* next;
        std::memcpy(&next, freeChunks, sizeof(next));
        ADT::FreeItems(freeChunks, 1, chunkBytes);
        freeChunks = next;
    }
}

uint8_t* TChunkStore::NewChunk() {
    const size_t chunkBytes = sizeof(void*) + itemBytes * kChunkItems;
    uint8_t* chunk = freeChunks;
    if (chunk) {
        std::memcpy(&freeChunks, chunk, sizeof(freeChunks));
    } else {
        chunk = static_cast<uint8_t*>(ADT::AllocateItems(1, chunkBytes));
    }
    std::memset(chunk, 0, chunkBytes);
    try {
        chunks.Append(chunk);
    } catch (...) {
        ADT::FreeItems(chunk, 1, chunkBytes);
        throw;
    }
    return chunk;
}

int64_t TChunkStore::Store(const void* items, int32_t n, bool reversed) {
    if (n < 1 || n > kChunkItems) return -1;
    if (FreeSlots() < n) {
        NewChunk();
        if (chunks.Count() > 1) {
            // The rest of the old chunk stays zero (chunks are zeroed when
            // taken) and counts as used.
            nextPosition = int64_t(chunks.Count() - 1) * kChunkItems;
        }
        used = 0;
    }
    uint8_t* chunk = chunks[chunks.Count() - 1];
    uint8_t* to = chunk + sizeof(void*) + size_t(used) * itemBytes;
    const uint8_t* from = static_cast<const uint8_t*>(items);
    if (!reversed) {
        std::memcpy(to, from, size_t(n) * itemBytes);
    } else {
        for (int32_t i = 0; i < n; ++i)
            std::memcpy(to + size_t(i) * itemBytes, from + size_t(n - 1 - i) * itemBytes, itemBytes);
    }
    const int64_t at = nextPosition;
    nextPosition += n;
    used += n;
    ++blocksStored;
    return at;
}

void* TChunkStore::At(int64_t position) const {
    if (position < 0 || position / kChunkItems >= chunks.Count()) ADT_THROW_ACCESS();
    return chunks[int32_t(position / kChunkItems)] + sizeof(void*) + size_t(position % kChunkItems) * itemBytes;
}

// The body.

TStackData::TStackData() : paths(0, 0) {
    ISStoreFrame(this, leftFrame, -kFrameLimit, kFrameLimit, 1);
    ISStoreFrame(this, rightFrame, kFrameLimit, -kFrameLimit, 2);
    root = Make<TGroup>(this, nullptr, nullptr);
}

void TStackData::FreeObject(TObject* object) {
    switch (object->kind) {
        case TObject::kElement:
            object->~TObject();
            allocator.Free(object, sizeof(TElement));
            break;
        case TObject::kGroup:
            object->~TObject();
            allocator.Free(object, sizeof(TGroup));
            break;
        case TObject::kHardMask:
            object->~TObject();
            allocator.Free(object, sizeof(THardMask));
            break;
        default:
            object->~TObject();
            allocator.Free(object, sizeof(TSoftMask));
            break;
    }
}

namespace {

// The objects an object holds: a group's children, a soft mask's content
// (the embedded group's children and masks), a graphics object's masks.
template <class F>
void ISForEachHeld(TObject* object, F&& f) {
    auto each = [&](TObject::TList* list) {
        if (list)
            for (TObject::TList::Node* n = list->Head(); n; n = n->next) f(n->value);
    };
    if (object->kind == TObject::kGroup) each(static_cast<TGroup*>(object)->children);
    if (object->kind == TObject::kSoftMask) {
        TGroup& content = static_cast<TSoftMask*>(object)->content;
        each(content.children);
        each(content.masks);
    }
    if (object->kind == TObject::kElement || object->kind == TObject::kGroup)
        each(static_cast<TGraphicsObject*>(object)->masks);
}

}  // namespace

void TStackData::FreeTree(TObject* top) {
    // Depth first without recursion: deep nesting must not run out of
    // stack. Each object is freed after everything it holds.
    ADT::TDynArray<TObject*> pending(64, 0);
    ADT::TDynArray<TObject*> order(64, 0);
    pending.Append(top);
    while (pending.Count()) {
        TObject* o = pending[pending.Count() - 1];
        pending.Truncate(pending.Count() - 1);
        order.Append(o);
        ISForEachHeld(o, [&](TObject* held) { pending.Append(held); });
    }
    for (int32_t i = order.Count() - 1; i >= 0; --i) FreeObject(order[i]);
}

TStackData::~TStackData() {
    if (root) FreeTree(root);
    for (int32_t i = 0; i < paths.Count(); ++i) {
        paths[i]->~TPath();
        allocator.Free(paths[i], sizeof(TPath));
    }
    for (TInputChain* c = chains; c;) {
        TInputChain* next = c->nextInStack;
        allocator.Free(c, sizeof(TInputChain));
        c = next;
    }
    for (int32_t i = 0; i < idleBuilderCount; ++i) {
        idleBuilders[i]->~TChainBuilder();
        allocator.Free(idleBuilders[i], sizeof(TChainBuilder));
    }
}

TPath* TStackData::NewPath() {
    TPath* path = Make<TPath>(this);
    try {
        paths.Append(path);
    } catch (...) {
        path->~TPath();
        allocator.Free(path, sizeof(TPath));
        throw;
    }
    return path;
}

TChainBuilder* TStackData::TakeBuilder() {
    TChainBuilder* b = idleBuilderCount ? idleBuilders[--idleBuilderCount] : Make<TChainBuilder>();
    b->Reset();
    return b;
}

void TStackData::ReturnBuilder(TChainBuilder* b) {
    b->Reset();
    if (idleBuilderCount < 16) {
        idleBuilders[idleBuilderCount++] = b;
        return;
    }
    b->~TChainBuilder();
    allocator.Free(b, sizeof(TChainBuilder));
}

TInputChain* TStackData::StoreChain(TPath* path, const ADT::TIntPoint* points, const int32_t* tags, int32_t n,
                                    bool reversed, uint16_t flags) {
    TInputChain* chain = Make<TInputChain>();
    const int64_t at = pointStore.Store(points, n, reversed);
    chain->points = static_cast<const ADT::TIntPoint*>(pointStore.At(at));
    if (tags) chain->tags = static_cast<const int32_t*>(tagStore.At(tagStore.Store(tags, n - 1, reversed)));
    chain->path = path;
    chain->count = uint16_t(n);
    chain->flags = flags;
    chain->serial = nextChainSerial++;
    chain->nextInStack = chains;
    chains = chain;
    ++chainCount;
    return chain;
}

void TStackData::StoreRun(TPath* path, const ADT::TIntPoint* points, const int32_t* tags, int32_t n, bool reversed,
                          uint16_t flags, TInputChain*& first, TInputChain*& last) {
    // The run in ascending order, as slices [from, from + count) of the
    // logical sequence; a reversed run reads the buffer from its end.
    first = last = nullptr;
    int32_t from = 0;
    int32_t left = n;
    while (left >= 2) {
        int32_t room = pointStore.FreeSlots();
        if (tags && tagStore.FreeSlots() < room) room = tagStore.FreeSlots();
        const int32_t take = (room >= 7 && room < left) ? room : left;
        const ADT::TIntPoint* p = reversed ? points + (n - from - take) : points + from;
        const int32_t* t = tags ? (reversed ? tags + (n - 1 - from - (take - 1)) : tags + from) : nullptr;
        TInputChain* c = StoreChain(path, p, t, take, reversed, flags);
        if (last) last->nextInPath = c;
        if (!first) first = c;
        last = c;
        from += take - 1;
        left -= take - 1;
    }
}

void TStackData::Finish() {
    for (int32_t i = 0; i < paths.Count(); ++i) {
        paths[i]->FinishDrawing();
        paths[i]->number = 0;
    }
    // Pre-order without recursion: an object, then what it holds (a
    // group's children, a soft mask's content group), then its masks.
    ADT::TDynArray<TObject*> pending(64, 0);
    ADT::TDynArray<TObject*> held(16, 0);
    pending.Append(root);
    int32_t next = 1;
    while (pending.Count()) {
        TObject* o = pending[pending.Count() - 1];
        pending.Truncate(pending.Count() - 1);
        o->number = next++;
        if (o->kind == TObject::kElement) static_cast<TElement*>(o)->path->number = o->number;
        if (o->kind == TObject::kHardMask) static_cast<THardMask*>(o)->path->number = o->number;
        held.Truncate(0);
        auto each = [&](TObject::TList* list) {
            if (list)
                for (TObject::TList::Node* n = list->Head(); n; n = n->next) held.Append(n->value);
        };
        if (o->kind == TObject::kGroup) each(static_cast<TGroup*>(o)->children);
        if (o->kind == TObject::kSoftMask) held.Append(&static_cast<TSoftMask*>(o)->content);
        if (o->kind == TObject::kElement || o->kind == TObject::kGroup)
            each(static_cast<TGraphicsObject*>(o)->masks);
        for (int32_t i = held.Count() - 1; i >= 0; --i) pending.Append(held[i]);
    }
}

// Handles.

TStack::TStack() {
    body = new (std::nothrow) TStackData();
    if (!body) ADT_THROW_MEMORY();
}

TStack::~TStack() {
    ReleaseReference(body);
    body = nullptr;
}

void AddReference(TStackData* body) {
    if (!body) ADT_THROW_ACCESS();
    ++body->referenceCount;
}

void ReleaseReference(TStackData* body) {
    if (!body) return;
    if (--body->referenceCount == 0) delete body;
}

bool CollectRelevantChain(const TObject* object, ADT::TDynArray<const TObject*>& out, int32_t mode) {
    out.Truncate(0);
    if (!object) return false;
    if (object->IsRelevant(mode)) out.Append(object);
    for (const TObject* a = object->NextRelevantAncestor(mode); a; a = a->NextRelevantAncestor(mode)) out.Append(a);
    return out.Count() > 0;
}

}  // namespace Input
}  // namespace GeoMapper
