#pragma once
// Outlines and rectangles as y-monotone edges in device space, and where a
// shape's boundary crosses one scan line: a sorted list of crossings whose
// pairs are the covered spans [enter, exit).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/pool/pool.hpp>

#include "ConverterSettings.h"
#include "Geometry.h"
#include "Segments.h"

namespace KvelDB {
class Path;
}
namespace KvelObj {
class Compound;
}

namespace KvelSc {

// A list that keeps its first N elements inside itself and moves them to a
// vector of the allocator when it grows past them. The vector keeps its
// capacity when the list is emptied, so a list refilled line by line stops
// allocating.
template <class T, size_t N, class Alloc = std::allocator<T>>
class SmallList {
public:
    SmallList() = default;
    SmallList(const SmallList& o) { Assign(o.data(), o.size()); }
    SmallList& operator=(const SmallList& o) {
        if (this != &o) Assign(o.data(), o.size());
        return *this;
    }

    T* data() { return fOnHeap ? fHeap.data() : fInside; }
    const T* data() const { return fOnHeap ? fHeap.data() : fInside; }
    T* begin() { return data(); }
    T* end() { return data() + fCount; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + fCount; }
    size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& back() { return data()[fCount - 1]; }
    const T& back() const { return data()[fCount - 1]; }
    bool OnHeap() const { return fOnHeap; }

    void push_back(const T& v) {
        if (fOnHeap) {
            fHeap.push_back(v);
        } else if (fCount < N) {
            fInside[fCount] = v;
        } else {
            fHeap.reserve(2 * N);
            fHeap.assign(fInside, fInside + N);
            fHeap.push_back(v);
            fOnHeap = true;
        }
        ++fCount;
    }
    // Back to the inside storage.
    void clear() {
        fHeap.clear();
        fOnHeap = false;
        fCount = 0;
    }
    // Keeps the first n elements (n not above the size).
    void Truncate(size_t n) {
        if (n >= fCount) return;
        if (fOnHeap) fHeap.resize(n);
        fCount = n;
    }
    void Assign(const T* first, size_t n) {
        clear();
        if (n <= N) {
            std::copy(first, first + n, fInside);
        } else {
            fHeap.assign(first, first + n);
            fOnHeap = true;
        }
        fCount = n;
    }
    // Inside elements are copied across, heap storage changes hands.
    void swap(SmallList& o) {
        for (size_t i = 0; i < N; ++i) std::swap(fInside[i], o.fInside[i]);
        fHeap.swap(o.fHeap);
        std::swap(fOnHeap, o.fOnHeap);
        std::swap(fCount, o.fCount);
    }

private:
    T fInside[N]{};
    std::vector<T, Alloc> fHeap;
    bool fOnHeap = false;
    size_t fCount = 0;
};

// A point of a contour in device space; edges copy the two reserved values
// into their segments and nothing reads them.
struct Point {
    double x = 0;
    double y = 0;
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
};

class PointEnumerator {
public:
    virtual ~PointEnumerator();
    // False when the contour has no further point.
    virtual bool Next(Point& p) = 0;
};

// The four corners of a transformed rectangle, then the first one again.
class BoundingBoxEnumerator : public PointEnumerator {
public:
    // The rectangle is in points; the transformation's translation is in the
    // editor's unit. Each mapped corner is taken to the editor's integer
    // coordinates before it is mapped to device space.
    BoundingBoxEnumerator(const ConverterGeometry& geometry, const KvelObj::RectangleBase<KvelObj::PdfCoordinateSystem>& rect,
                          const KvelObj::Transformation& transformation);
    bool Next(Point& p) override;

    std::vector<Point> corners;
    int32_t counter = 0;
};

// The flattened points of one outline in device space.
class OutlinePointEnumerator : public PointEnumerator {
public:
    OutlinePointEnumerator(const KvelDB::Path* outline, const ConverterGeometry& geometry);
    bool Next(Point& p) override;

    KvelObj::PointIterator current;
    KvelObj::PointIterator end;
    const ConverterGeometry* geometry;
};

struct EdgeSegment {
    double x0 = 0;
    double y0 = 0;
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
    double y1 = 0;
    double slope = 0;
    uint8_t vertical = 0;
};

// One y-monotone chain stored top to bottom; the last entry holds only the
// bottom point.
struct Edge : private boost::noncopyable {
    static constexpr int32_t kInside = 7;

    EdgeSegment inside[kInside];
    std::vector<EdgeSegment> outside;
    EdgeSegment* segments = inside;
    int32_t count = 0;
    double ymin = 0;
    double height = 0;
    int32_t current = 0;
    bool down = false;
};

class ConverterResources;

// Collects points into one monotone chain and turns it into an edge.
class SegmentFactory : private boost::noncopyable {
public:
    explicit SegmentFactory(ConverterResources* resources = nullptr) : fResources(resources) {}

    // False when the point would reverse the chain's direction.
    bool AddPoint(const Point& p);
    // Null with fewer than 2 points; the factory is empty afterwards. The
    // edge comes from the pool of the resources the factory was made with.
    Edge* FinishEdge();
    bool IsDegenerate() const { return points.size() < 2; }
    void Clear();
    void SetResources(ConverterResources* resources) { fResources = resources; }

    std::vector<Point> points;
    double stepLength = 0;
    bool down = false;

private:
    ConverterResources* fResources;
};

struct Crossing {
    double x = 0;
    const EdgeSegment* segment = nullptr;
    const EdgeSegment* nextSegment = nullptr;
    uint8_t down = 0;
};

// Longer lists take ordinary heap storage: a pooled allocator of single
// chunks serves a growing vector by searching its free list for contiguous
// chunks, which is linear in the pool's size.
using CrossingList = SmallList<Crossing, 4>;

class FlatPaintGetter;

// Edges are made and destroyed in their pool without ordering its free list
// (the object pool's ordered release is linear in the free chunks), each
// destroyed by the shape that holds it. The pool outlives every edge: each
// holder of edges keeps the resources alive.
class EdgePool : private boost::noncopyable {
public:
    EdgePool();
    ~EdgePool();
    Edge* Create();
    void Destroy(Edge* edge);
    size_t Live() const { return fLive; }

private:
    boost::pool<> fPool;
    size_t fLive = 0;
};

struct FlatPaintKey {
    std::vector<float> colour;
    std::vector<int32_t> mask;
    bool leavesUntouched = false;
};
// Exactly by value: colours equal within a tolerance do not form a strict
// weak order.
struct FlatPaintKeyLess {
    bool operator()(const FlatPaintKey& a, const FlatPaintKey& b) const;
};

// What a conversion shares with every other conversion of the process: the
// segment factories, the edge pool, the flat paint getters and scratch
// vectors. Made with the first resource manager, released with the last.
class ConverterResources : private boost::noncopyable {
public:
    using FlatCache = std::map<FlatPaintKey, std::shared_ptr<FlatPaintGetter>, FlatPaintKeyLess>;

    ConverterResources();
    ~ConverterResources();

    // The resources of the live resource managers; while none lives, a set
    // shared by the holders that asked while none lived.
    static std::shared_ptr<ConverterResources> Get();
    // Null while no resource manager lives.
    static std::shared_ptr<ConverterResources> Current();

    SegmentFactory& FirstFactory();
    SegmentFactory& SecondFactory();
    EdgePool& GetEdgePool() { return fEdgePool; }
    FlatCache& GetFlatCache() { return fFlatCache; }
    std::vector<float>& ScratchColour() { return fScratchColour; }
    std::vector<int32_t>& ScratchMask() { return fScratchMask; }
    std::vector<float>& ScratchValues() { return fScratchValues; }

private:
    EdgePool fEdgePool;
    std::shared_ptr<SegmentFactory> fFirst;
    std::shared_ptr<SegmentFactory> fSecond;
    FlatCache fFlatCache;
    std::vector<float> fScratchColour;
    std::vector<int32_t> fScratchMask;
    std::vector<float> fScratchValues;
};

// The count of live instances governs the converter resources.
class ResourceManager {
public:
    ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    virtual ~ResourceManager();

    static int32_t LiveCount();
};

// The edges of one shape and its crossings with each scan line, scanned
// top to bottom once.
class Intersections : private boost::noncopyable {
public:
    using EdgeList = std::vector<Edge*>;

    // Fill rule 1 is non-zero winding, any other even-odd.
    Intersections(int32_t fillRule, bool keepSegments);
    ~Intersections();

    void AddRectangle(double x0, double y0, double x1, double y1);
    void AddContour(PointEnumerator& enumerator);
    void AddOutlines(const KvelObj::Compound& outlines, const ConverterGeometry& geometry);
    // An even number of crossings sorted by x; empty for a y above the last.
    const CrossingList& CrossingsAt(double y);
    const CrossingList& Crossings() const { return fCrossings; }

    size_t CrossingCount() const { return fCrossings.size(); }
    // Edges not yet passed by the scan.
    size_t EdgeCount() const { return fActive.size() + (fPending.size() - fNextPending); }
    int32_t FillRule() const { return fFillRule; }

    // Takes ownership of the edge (null is ignored).
    void AppendEdge(Edge* edge);

private:
    std::shared_ptr<ConverterResources> fResources;
    // Edges sorted by ymin wait in the pending list until the scan reaches
    // them; the started ones are walked and compacted each line, so a line
    // only touches edges that have started and finished ones leave at once.
    EdgeList fPending;
    size_t fNextPending = 0;
    EdgeList fActive;
    CrossingList fCrossings;
    int32_t fFillRule;
    bool fKeepSegments;
    bool fSorted = false;
    double fLastY = -1.0;
    bool fHasLastY = false;
};

// Out is emptied first; both lists are sorted spans.
void IntersectCrossings(CrossingList& out, const CrossingList& a, const CrossingList& b);
void IntersectCrossings(CrossingList& out, const Crossing* a, size_t na, const Crossing* b, size_t nb);
// The union of the two span lists: sorted spans that do not overlap.
void UniteCrossings(CrossingList& out, const CrossingList& a, const CrossingList& b);

}  // namespace KvelSc
