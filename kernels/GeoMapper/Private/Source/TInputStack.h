#pragma once
// The input stack of a planar map: a tree of graphic objects in paint
// order (groups, elements, hard and soft masks), each element and hard mask
// on an integer outline. Outlines are cut while they are drawn into
// y-monotone input chains, stored ascending in large shared chunks; the
// map works on those chains only. Numbering the objects in pre-order (later
// painted, higher) orders everything the map computes per region.
//
// Outline points must lie strictly inside the frame square |x|, |y| <
// 2^29 - 1 that the two frame chains close: a point on or outside it would
// escape the unbounded region, so TPath refuses it (TAccessException)
// before anything of the call is kept. Attribute answers outside 0, 1, 2
// would spill into the neighbouring flag fields: the objects refuse them
// when they are made (TAccessException).
#include <cstdint>
#include <iosfwd>

#include "TAllocator.h"
#include "TArray.h"
#include "TAttribute.h"
#include "TContourEngine.h"
#include "TList.h"

namespace GeoMapper {
namespace Input {

class TChainBuilder;
class TGroup;
class TInputChain;
class TPath;
class THardMask;
class TSoftMask;
class TStackData;

// M: every input coordinate lies strictly inside (-M, M).
constexpr int32_t kFrameLimit = 536870911;
// Points of one input chain at most.
constexpr int32_t kChainPoints = 2048;

class TObject {
public:
    enum : int32_t { kElement = 1, kGroup = 2, kHardMask = 3, kSoftMask = 4 };
    using TList = ADT::TDList<TObject*>;

    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    // Groups are relevant in mode 1 with an attribute, in mode 2 with an
    // attribute that is not pass-through, in mode 3 never; every other
    // object always.
    bool IsRelevant(int32_t mode) const;
    const TObject* NextRelevantAncestor(int32_t mode) const;
    // "(A <number>) ", " of G <number of the nearest relevant ancestor in
    // mode 1, or -1>" and an end of line.
    void Print(std::ostream& out) const;

    TStackData* stack;
    int32_t kind;
    // The group that holds an element or group, the object a mask masks,
    // the soft mask of a soft mask's content group; null at the root.
    TObject* parent;
    int32_t number = 0;
    TList::Node* node = nullptr;
    uint8_t mark = 0;

protected:
    TObject(TStackData* body, int32_t objectKind, TObject* parentObject);
};

class TGraphicsObject : public TObject {
public:
    ~TGraphicsObject() override;

    // A hard mask on a new path, at the front of the mask list; the path
    // to draw.
    TPath* AddHardMask();
    THardMask* AddHardMask(TPath* path);
    // A soft mask at the front of the mask list; its content group, which
    // takes the mask's content. TAccessException for a null attribute or
    // one whose classes are not 0, 1 or 2.
    TGroup* AddSoftMask(const TSoftMaskAttribute* attribute);

    // Hard and soft masks, newest first; null before the first.
    TList* masks = nullptr;

protected:
    using TObject::TObject;

private:
    void LinkMask(TObject* mask);
};

class TElement : public TGraphicsObject {
public:
    TElement(TStackData* body, TGroup* parentGroup, TPath* elementPath, const TElementAttribute* elementAttribute);
    ~TElement() override;

    // Bits 0-1 the attribute's mask opacity, 2-3 its alpha opacity, 4-5 its
    // opacity.
    int32_t Class(int32_t shift) const { return int32_t(flags >> shift) & 3; }

    TPath* path;
    const TElementAttribute* attribute;
    uint32_t flags;
};

class TGroup : public TGraphicsObject {
public:
    // Flag bits: 0-1, 2-3, 4-5 the shape, opacity and blend classes (2, 2,
    // 2 when pass-through), 6 isolated, 7 knockout (inherited from the
    // parent group when pass-through), 8 pass-through.
    enum : uint32_t { kIsolated = 1u << 6, kKnockout = 1u << 7, kPassThrough = 1u << 8 };

    TGroup(TStackData* body, TObject* parentObject, const TGroupAttribute* groupAttribute);
    ~TGroup() override;

    // A new path and an element on it, linked at the end (paint order) or
    // the front; the path to draw. TAccessException for a null attribute
    // or classes outside 0, 1, 2.
    TPath* AddElement(const TElementAttribute* attribute, bool atEnd = true);
    // An element on an existing path (elements may share an outline).
    TElement* AddElement(TPath* path, const TElementAttribute* attribute, bool atEnd = true);
    TGroup* AddGroup(bool atEnd = true);
    TGroup* AddGroup(const TGroupAttribute* attribute, bool atEnd = true);

    bool IsPassThrough() const { return (flags & kPassThrough) != 0; }
    int32_t Class(int32_t shift) const { return int32_t(flags >> shift) & 3; }

    TList* children = nullptr;
    const TGroupAttribute* attribute;
    uint32_t flags;

private:
    void LinkChild(TObject* child, bool atEnd);
};

class TMaskObject : public TObject {
public:
    ~TMaskObject() override;

protected:
    using TObject::TObject;
};

class THardMask : public TMaskObject {
public:
    THardMask(TStackData* body, TGraphicsObject* masked, TPath* maskPath);
    ~THardMask() override;

    TPath* path;
};

class TSoftMask : public TMaskObject {
public:
    // Flag bits: 0-1 the shape class, 2-3 the opacity class, 4 a shape
    // mask, 5 an opacity mask.
    enum : uint32_t { kShape = 1u << 4, kOpacity = 1u << 5 };

    TSoftMask(TStackData* body, TGraphicsObject* masked, const TSoftMaskAttribute* maskAttribute);
    ~TSoftMask() override;

    int32_t Class(int32_t shift) const { return int32_t(flags >> shift) & 3; }

    // Classes 2, 2, 2, isolated, not knockout, pass-through.
    TGroup content;
    const TSoftMaskAttribute* attribute;
    uint32_t flags;
};

// One y-monotone run of a contour, its points ascending (y, then x).
class TInputChain {
public:
    enum : uint16_t { kAscending = 1, kTagFlag = 2 };

    // The segment tag of edge i, 0 without tags.
    int32_t Tag(int32_t i) const { return tags ? tags[i] : 0; }
    bool IsAscending() const { return (flags & kAscending) != 0; }

    TInputChain* nextInStack = nullptr;
    TInputChain* nextInPath = nullptr;
    TInputChain* next = nullptr;
    TInputChain* previous = nullptr;
    TInputChain* nextContour = nullptr;
    TPath* path = nullptr;
    const ADT::TIntPoint* points = nullptr;
    const int32_t* tags = nullptr;
    uint16_t count = 0;
    uint16_t flags = 0;
    // Creation order in the stack (the frame chains 1 and 2): the order of
    // chains that nothing else tells apart.
    uint32_t serial = 0;
};

// -1 when chain a ranks before chain b where both share an edge, +1 when
// after, 0 only for the same chain: tagged before untagged, higher path
// number first (no path counts -1), ascending before descending, then by
// creation, each chain taken at the end of its run of equal direction
// around its contour.
int32_t CompareInputChains(const TInputChain* a, const TInputChain* b);

class TPath : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;

    explicit TPath(TStackData* body);
    ~TPath() override;

    // The next edge drawn (only that one) carries the tag; 0 is no tag.
    void SetSegmentTag(int32_t tag, bool flag) override;
    // Closes the current contour, if any, and starts one.
    void MoveTo(const ADT::TIntPoint& p) override;
    void LineTo(const ADT::TIntPoint& p) override;

    int32_t OwnerCount() const;
    TObject* Owner(int32_t i) const;
    bool IsFinished() const { return finished != 0; }
    // Closes a pending contour and keeps what was drawn: the path's drawing
    // buffer goes back to the stack, and nothing more is drawn into it.
    void Finish() { FinishDrawing(); }

    uint8_t included = 1;
    uint8_t mark = 0;
    uint8_t finished = 0;
    // 10 odd, 11 non-zero, 12 positive, 13 negative, 100 even, 101 zero,
    // 102 not negative, 103 not positive; any other code is never inside.
    int32_t fillRule = 10;
    int32_t number = 0;
    TStackData* stack;
    TObject* firstOwner = nullptr;
    ADT::TDynArray<TObject*>* owners = nullptr;
    TChainBuilder* builder = nullptr;
    TInputChain* firstChain = nullptr;

private:
    friend class TStackData;
    friend class TGroup;
    friend class TGraphicsObject;
    void AddOwner(TObject* owner);
    TChainBuilder* Builder();
    void FinishDrawing();
};

// Whether a winding number lies inside under a fill rule.
bool IsInside(int32_t fillRule, int32_t winding);

// Items of a fixed size in chunks of 8192, addressed by a global position
// (chunk p / 8192, slot p mod 8192).
class TChunkStore {
public:
    static constexpr int32_t kChunkItems = 8192;

    explicit TChunkStore(size_t itemBytes);
    TChunkStore(const TChunkStore&) = delete;
    TChunkStore& operator=(const TChunkStore&) = delete;
    ~TChunkStore();

    // The start position of n items copied in (reversed when asked); -1
    // for n outside 1..8192. Items that do not fit the current chunk go to
    // a new one and the rest of the old one is zero-filled.
    int64_t Store(const void* items, int32_t n, bool reversed);
    void* At(int64_t position) const;
    int32_t FreeSlots() const { return kChunkItems - used; }
    int32_t ChunkCount() const { return chunks.Count(); }

    size_t itemBytes;
    ADT::TDynArray<uint8_t*> chunks;
    uint8_t* freeChunks = nullptr;
    int32_t used = kChunkItems;
    int64_t nextPosition = 0;
    int64_t blocksStored = 0;

private:
    uint8_t* NewChunk();
};

// The body shared by a TStack and every map built from it.
class TStackData {
public:
    TStackData();
    TStackData(const TStackData&) = delete;
    TStackData& operator=(const TStackData&) = delete;
    ~TStackData();

    // Finishes every open path and numbers the objects from 1 at the root
    // in pre-order: a group's children in list order, a soft mask's
    // content group, then a graphics object's masks in list order. An
    // element or hard mask passes its number to its path (with several
    // owners, the last numbered wins).
    void Finish();

    TPath* NewPath();

    // Small records of the body.
    template <class T, class... A>
    T* Make(A&&... args);
    void FreeObject(TObject* object);

    // Stores n >= 2 buffered points (ascending when `reversed` is false)
    // and their n - 1 tags (or none) as one or more chains; returns the
    // first and last chain made.
    void StoreRun(TPath* path, const ADT::TIntPoint* points, const int32_t* tags, int32_t n, bool reversed,
                  uint16_t flags, TInputChain*& first, TInputChain*& last);
    TChainBuilder* TakeBuilder();
    void ReturnBuilder(TChainBuilder* builder);

    int32_t referenceCount = 1;
    ADT::TSmallAllocator allocator{1024};
    // Nodes of every child and mask list.
    ADT::TFixedSizeAllocator listNodes{sizeof(TObject::TList::Node), 256};
    TGroup* root = nullptr;
    TChainBuilder* idleBuilders[16] = {};
    int32_t idleBuilderCount = 0;
    TChunkStore pointStore{sizeof(ADT::TIntPoint)};
    TChunkStore tagStore{sizeof(int32_t)};
    ADT::TDynArray<TPath*> paths;
    TInputChain* chains = nullptr;
    TInputChain leftFrame;
    TInputChain rightFrame;
    int32_t chainCount = 0;
    uint32_t nextChainSerial = 3;
    uint8_t rootFlag = 0;

private:
    TInputChain* StoreChain(TPath* path, const ADT::TIntPoint* points, const int32_t* tags, int32_t n,
                            bool reversed, uint16_t flags);
    void FreeTree(TObject* top);
};

template <class T, class... A>
T* TStackData::Make(A&&... args) {
    static_assert(sizeof(T) < ADT::TSmallAllocator::kClasses, "small record");
    void* memory = allocator.Allocate(sizeof(T));
    if (!memory) ADT_THROW_MEMORY();
    try {
        return new (memory) T(static_cast<A&&>(args)...);
    } catch (...) {
        allocator.Free(memory, sizeof(T));
        throw;
    }
}

// The caller's handle on a shared body.
class TStack {
public:
    TStack();
    TStack(const TStack&) = delete;
    TStack& operator=(const TStack&) = delete;
    // Drops the handle's reference; the last one destroys the body.
    ~TStack();

    TGroup* GetRoot() const { return body->root; }
    TPath* NewPath() { return body->NewPath(); }
    bool GetRootFlag() const { return body->rootFlag != 0; }
    TStackData* GetData() const { return body; }

    TStackData* body;
};

// Adds a reference on a body; releasing the last destroys it.
void AddReference(TStackData* body);
void ReleaseReference(TStackData* body);

// Empties the array, then puts the object (when relevant in the mode) and
// every relevant ancestor, nearest first; true when not empty.
bool CollectRelevantChain(const TObject* object, ADT::TDynArray<const TObject*>& out, int32_t mode);

}  // namespace Input
}  // namespace GeoMapper
