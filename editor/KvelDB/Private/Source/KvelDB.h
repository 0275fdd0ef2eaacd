#pragma once
// The spatial object database: a tree of small objects, each with an
// integer bounding box in database space (rows grow downwards; usable from
// -40,000,000 to 40,000,000), a 32-bit flag word, sibling links, an
// attribute and a serial number. Lists hold children in order; a spatial
// tree also keeps every object below it in an ordered index (a red-black
// tree threaded through the objects, keyed by top and serial) for region
// searches. Linking and unlinking keep the boxes and the index up to date.
//
// One thread at a time; the serial counter and the factories are
// process-wide. In sanitizer builds the linking operations and the region
// cursor check their callers' obligations and abort loudly when broken.
#include <boost/function.hpp>

#include <cstdint>
#include <string>
#include <vector>

#if !defined(OV_SANITIZED)
#include <loki/SmallObj.h>
#endif

namespace KvelDB {

// Kind and state bits of the flag word.
enum : uint32_t {
    kList = 0x1,
    kSequence = 0x2,
    kTree = 0x4,
    kPath = 0x8,
    kSegment = 0x10,
    kContent = 0x20,
    kLesserBlack = 0x100,
    kGreaterBlack = 0x200,
    kDetached = 0x400,
    kReversed = 0x800,
    kJoined = 0x1000,
    kCurved = 0x2000,
    kSelected = 0x10000,
    kExcluded = 0x20000,
    kTouched = 0x80000,
    kOpen = 0x100000,
    kHidden = 0x800000,
    kLocked = 0x8000000,
    kCollection = 0x20000000,
    kLayer = 0x40000000,
    kPlain = 0x80000000u,
};

// The empty box, and the tree object's own box bounds.
constexpr int32_t kEmptyMin = 40000000;
constexpr int32_t kEmptyMax = -40000000;
constexpr int32_t kTreeLow = -40000001;
constexpr int32_t kTreeHigh = 40000001;

#if defined(OV_SANITIZED)
// Plain heap objects, so that the sanitizers see every object on its own.
class Tagged {
public:
    virtual ~Tagged();
};
#else
// Objects come from the small-object allocator.
class Tagged : public Loki::SmallObject<> {
public:
    virtual ~Tagged();
};
#endif

class List;

class Object : public Tagged {
public:
    Object();
    // Flags, box, links and attribute of the other; a new serial number.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    ~Object() override;

    uint32_t flags = 0;
    int32_t top = kEmptyMin;
    int32_t left = kEmptyMin;
    int32_t bottom = kEmptyMax;
    int32_t right = kEmptyMax;
    Object* next = nullptr;
    Object* prev = nullptr;
    List* parent = nullptr;
    Object* lesser = nullptr;
    Object* greater = nullptr;
    int32_t attribute = 0;
    uint32_t serial;
};

class List : public Object {
public:
    List() = default;
    // Destroys the children (without unlinking them or touching an index),
    // without recursion however deep the content is nested.
    ~List() override;

    Object* head = nullptr;
    Object* tail = nullptr;
};

class Sequence : public List {
public:
    ~Sequence() override;
};

class Layer : public Sequence {
public:
    ~Layer() override;
    std::string name;
};

class PathSegment;

class Path : public List {
public:
    ~Path() override;
    // The set-operation engine's number for its input paths.
    int32_t operand = 0;
    int32_t spare = -1;
    // While the path is built: the segment receiving points (not yet a
    // child) and the partner it is to be joined with.
    PathSegment* building = nullptr;
    Path* partner = nullptr;
};

class SpatialTree : public List {
public:
    ~SpatialTree() override;
    // Changes of the index: a region cursor notices a tree changed under it.
    uint32_t indexChanges = 0;
};

// A point of a segment: word 1 is twice the row plus 1 for a curve's
// control point; word 2 the column.
struct DBPoint {
    int32_t word;
    int32_t column;
    int32_t Row() const { return word >> 1; }
    bool IsControl() const { return (word & 1) != 0; }
};

// The points of a segment, shared by the copies of a path and destroyed
// with the last reference.
#if defined(OV_SANITIZED)
class PointList {
#else
class PointList : public Loki::SmallObject<> {
#endif
public:
    PointList() = default;
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;
    void AddReference() { ++references; }
    // Destroys the list with its last reference.
    void Release() {
        if (--references == 0) delete this;
    }
    std::vector<DBPoint> points;
    int32_t references = 1;
};

// At most this many points in a segment.
constexpr int32_t kSegmentCapacity = 1024;

class PathSegment : public Object {
public:
    PathSegment();
    // Shares the other's point list.
    PathSegment(const PathSegment& other);
    ~PathSegment() override;
    PointList* points;
};

// The serial number the next object takes (for tests of equal keys).
uint32_t nextserial();
void setnextserial(uint32_t serial);

// Makers; null when no memory can be had.
Sequence* seqnew();
Sequence* seqcoll();
Layer* laynew();
Sequence* seqmake();
Path* pathnew();
Path* pathmake();
SpatialTree* treenew();
PathSegment* segnew();

// The replaceable factories of sequences and paths. Calling an empty one
// raises boost::bad_function_call ("call to empty boost::function").
using SequenceFactory = boost::function<Sequence*()>;
using PathFactory = boost::function<Path*()>;
void seqfactory(const SequenceFactory& factory);
void pathfactory(const PathFactory& factory);

// Linking; the object to link has no parent (checked in sanitizer builds,
// where linking an object into its own subtree aborts too).
void objins(List* parent, Object* after, Object* object);
void objapp(List* parent, Object* object);
void objunl(Object* object);
void objdel(Object* object);
void objmerge(List* destination, List* source);
void objdelrun(Object* object);

// Accessors.
uint32_t getflags(const Object* object);
void setflags(Object* object, uint32_t bits);
void clrflags(Object* object, uint32_t bits);
void putflags(Object* object, uint32_t bits, bool on);
void swapflags(Object* object, uint32_t clear, uint32_t set);
List* parentof(const Object* object);
Object* lastchild(const List* list);
int32_t attr(const Object* object);
void getbox(const Object* object, int32_t* top, int32_t* bottom, int32_t* left, int32_t* right);
struct Box {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};
Box boxof(const Object* object);

// Attributes: setattr with pass on a plain sequence sets its direct
// children too (one level).
void setattr(Object* object, int32_t value, bool pass);
void passattr(List* list);
void putattr(Object* object, int32_t value);

// A cursor over a list's children; it reads `next` before handing a child
// out, so the caller may unlink or delete the child it was given.
struct ChildCursor {
    Object* current = nullptr;
};
ChildCursor childfirst(const List* list);
ChildCursor childafter(const List* list, const Object* child);
Object* childnext(ChildCursor& cursor);

// A depth-first walk of a subtree in list order with a stack of child
// cursors: eight frames inside the cursor, a growable array beyond.
class DeepCursor {
public:
    DeepCursor() = default;
    DeepCursor(const DeepCursor&) = delete;
    DeepCursor& operator=(const DeepCursor&) = delete;
    ~DeepCursor();

    void start(const List* root, uint32_t any, uint32_t mask, uint32_t value, uint32_t layerMask, uint32_t layerValue);
    // Returns matches without entering them; descends into sequences that
    // do not match.
    Object* advance();
    // Descends into every sequence and returns each match, a sequence
    // before its members.
    Object* advanceall();
    void stop();
    // Frames in use, and whether they moved to the growable array.
    int32_t depth() const { return fDepth; }
    bool spilled() const { return fSpill != nullptr; }

private:
    static constexpr int32_t kInlineFrames = 8;
    ChildCursor& Frame(int32_t index);
    void Push(const List* list);
    bool SkipsLayer(const Object* child) const;
    bool Matches(const Object* child) const;

    ChildCursor fFrames[kInlineFrames];
    std::vector<ChildCursor>* fSpill = nullptr;
    int32_t fDepth = 0;
    uint32_t fAny = 0;
    uint32_t fMask = 0;
    uint32_t fValue = 0;
    uint32_t fLayerMask = 0;
    uint32_t fLayerValue = 0;
};

// The index of a spatial tree.
void idxput(SpatialTree* tree, Object* object);
void idxtake(SpatialTree* tree, Object* object);

// The objects of a tree that pass a flag filter and whose boxes meet a
// rectangle (edges included), in index order. The tree must not change
// while a cursor walks it (checked in sanitizer builds).
struct RegionCursor {
    uint32_t any = 0;
    uint32_t mask = 0;
    uint32_t value = 0;
    Box query{0, 0, 0, 0};
    Object** stack = nullptr;
    int8_t height = 0;
    Object* match = nullptr;
    const SpatialTree* tree = nullptr;
    uint32_t changes = 0;
};
constexpr int32_t kRegionStackSize = 100;
void rstart(RegionCursor& cursor, const SpatialTree* tree, uint32_t any, uint32_t mask, uint32_t value, const Box& rect);
void rstartall(RegionCursor& cursor, const SpatialTree* tree, uint32_t any, uint32_t mask, uint32_t value);
Object* rnext(RegionCursor& cursor);
void rend(RegionCursor& cursor);
// The least top and the greatest bottom of the tree's paths (40,000,001 and
// -40,000,001 without paths).
void rowextent(const SpatialTree* tree, int32_t* leastTop, int32_t* greatestBottom);

// The walk of the visible paths of a subtree, held by an object that can be
// handed on and destroyed through a base pointer.
class ZRNObjectRetriever {
public:
    ZRNObjectRetriever(const List* root, uint32_t any, uint32_t mask, uint32_t value, uint32_t layerMask,
                       uint32_t layerValue);
    ZRNObjectRetriever(const ZRNObjectRetriever&) = delete;
    ZRNObjectRetriever& operator=(const ZRNObjectRetriever&) = delete;
    virtual ~ZRNObjectRetriever();

    DeepCursor cursor;
};

}  // namespace KvelDB
