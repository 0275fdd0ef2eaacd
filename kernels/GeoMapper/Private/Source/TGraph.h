#pragma once
// A planar map, built from an input stack in its constructor, and the
// reading interface of the finished map: region and contour handles, the
// enumeration of a region's contours, boundary iterators that report each
// run of chains once (by its head), the vertices and box of a contour, and
// the export of a region's outline into a contour sink.
// Handles and iterators own nothing of the map; the run-head bits in the
// chains' flags are the only thing they write (a cache).
#include <cstdint>

#include "TChainWalk.h"
#include "TContour.h"
#include "TContourEngine.h"
#include "TFillPool.h"
#include "TGraphOptions.h"
#include "TIntMap.h"

namespace GeoMapper {

// Whether c heads its run: the chains joined end to end at points where
// only two chains meet. The head is the chain made last (highest serial);
// cached in flag bits 5-6 (1 head, 2 not). Bounded by the list's count.
bool IsRunHead(TCutChain* c);

class TSnappedInput;

class TGraph {
public:
    using TOptions = TGraphOptions;
    using TProgress = GeoMapper::TProgress;
    using TObserver = TGraphObserver;

    // Builds the planar map of the stack at once (null options: the
    // defaults). The map keeps the stack's body and its fill pool alive; an
    // exception abandons the build and leaves the caller's stack intact.
    TGraph(const Input::TStack& stack, const TOptions* options = nullptr);
    TGraph(const TGraph&) = delete;
    TGraph& operator=(const TGraph&) = delete;
    ~TGraph();

    const TOptions& Options() const { return fOptions; }
    // The result: the integer map, or the exact map when it is kept.
    TIntMap* GetIntMap() const { return fMap && !fMap->exact ? fMap : nullptr; }
    TIntMap* GetRatMap() const { return fMap && fMap->exact ? fMap : nullptr; }
    TIntMap* GetMap() const { return fMap; }
    // The unbounded region's node, the root of the region tree.
    const TContourNode* UnboundedRegion() const { return fMap ? fMap->root : nullptr; }
    TFill* UnboundedFill() const { return fUnboundedFill; }
    TMultiFillPool* FillPool() const { return fFillPool; }

    // The fills in use in the map's pool, in the pool's order.
    class TFillWalk {
    public:
        explicit TFillWalk(const TGraph& graph);
        // False when the fills run out.
        bool Next(TFill*& fill);

        TFillPool* pool;
        TFillPool::TPosition position;
    };

    // A chain and one of its sides.
    struct TChainRef {
        bool valid = false;
        TCutChain* chain = nullptr;
        int32_t side = 0;
    };

    class TBoundaryIteratorBase {
    public:
        TBoundaryIteratorBase() = default;
        virtual ~TBoundaryIteratorBase();
        // The next run head along the contour after (c, s); the start itself
        // when the walk comes back to it.
        virtual bool NextAfter(TCutChain*& c, int32_t& s) const;
        virtual bool Next();

        TCutChain* currentChain = nullptr;
        uint8_t currentSide = 1;
    };

    class TContourBoundaryIteratorBase : public TBoundaryIteratorBase {};

    // The chains of a region's contours (outer first, then the holes) or,
    // in query mode, the chain sides within a box whose region is the start
    // node.
    class TBoundaryWalker {
    public:
        enum : uint8_t { kContours = 0, kQuery = 1 };
        TBoundaryWalker(const TContourNode* start, bool includeRoot);
        TBoundaryWalker(const TContourNode* start, const ADT::TIntBox& box);
        TBoundaryWalker(const TBoundaryWalker&) = delete;
        TBoundaryWalker& operator=(const TBoundaryWalker&) = delete;
        ~TBoundaryWalker();
        bool Next(TCutChain*& chain, int32_t& side);
        // Ends a running query.
        void Release();

        const TContourNode* startNode;
        uint8_t mode;
        const TContourNode* current = nullptr;
        const TContourNode* nextContour = nullptr;
        uint8_t includeRoot = 0;
        TContourChainIterator chains{nullptr};
        ADT::TIntBox box{};
        ADT::TBoxTree* query = nullptr;
        TChainList* queryList = nullptr;
        bool active = false;
        TCutChain* queried = nullptr;
        uint8_t toggle = 0;

    private:
        int64_t fContours = 0;
    };

    class TRegion {
    public:
        TRegion() = default;
        explicit TRegion(const TContourNode* n) : node(n), valid(n ? 1 : 0) {}
        TRegion(const TContourNode* n, bool& becameValid) : TRegion(n) { becameValid = valid != 0; }
        ~TRegion() { valid = 0; }
        void Clear() {
            node = nullptr;
            valid = 0;
        }
        bool IsValid() const { return valid != 0; }
        TFill* GetFill() const { return valid && node ? RegionFill(*node) : nullptr; }

        // Sends every bounded contour of the region (outer, then holes) to
        // the sink: open flag 0 and a move to the first point, a tag and a
        // line for each segment, a close after the last.
        static void ExportOutline(const TContourNode* region, ADT::TVectorContourEngine& sink, bool direction);

        class TContour {
        public:
            TContour() = default;
            explicit TContour(const TContourNode* n) : node(n), valid(n ? 1 : 0) {}
            bool IsValid() const { return valid != 0; }
            bool IsOuter() const { return valid && node && IsRegion(*node); }
            bool IsUnbounded() const;
            ADT::TIntBox GetBoundingBox() const;

            class TBoundaryIterator : public TContourBoundaryIteratorBase {
            public:
                explicit TBoundaryIterator(const TContour& contour);
                bool Next() override;

                TContourChainIterator chains;
            };

            // The integer corner points, the first repeated at the end.
            class TVertexIterator {
            public:
                explicit TVertexIterator(const TContourNode* contour);
                bool Next(ADT::TIntPoint& point);

                const TContourNode* node;
                TContourChainIterator chains;
                TCutChain* chain = nullptr;
                int32_t side = 0;
                int32_t index = 0;
                int32_t remaining = 0;
                TPointRef prefetched;
                bool exhausted = true;
                bool includeLast = true;

            private:
                bool Fetch(TPointRef& point);
                bool fFirstChain = true;
            };

            const TContourNode* node = nullptr;
            uint8_t valid = 0;
        };

        class TContourIterator {
        public:
            explicit TContourIterator(const TRegion& region);
            bool Next(TContour& out);

            const TContourNode* pending;
            struct {
                const TContourNode* region;
                const TContourNode* nextHole;
                bool isRegion;
            } state;
        };

        class TBoundaryIterator : public TBoundaryIteratorBase {
        public:
            explicit TBoundaryIterator(const TRegion& region);
            bool Next() override;

            TBoundaryWalker walker;
        };

        const TContourNode* node = nullptr;
        uint8_t valid = 0;
    };

    // The region on the reference's own side (sameSide) or the other: a
    // valid handle of no region when that side has no contour or its hole
    // is the root; an invalid handle for an invalid reference.
    static TRegion GetRegionOnSide(const TChainRef& ref, bool sameSide);

    // Readers of the finished map, each in a header of its own.
    class TRegionSelector;
    class TOneRegionSelector;
    class TRegionSetSelector;
    struct TRun;
    class TBoundaryBoxCache;
    class TEnvelope;
    class TPointLocator;
    class TRegionWalk;
    class TBoundaryIterator;

private:
    void Build(const Input::TStack& stack);

    TOptions fOptions;
    Input::TStackData* fBody = nullptr;
    TMultiFillPool* fFillPool = nullptr;
    TFill* fUnboundedFill = nullptr;
    TIntMap* fMap = nullptr;
    // The snapped input chains the integer map's chains follow.
    TSnappedInput* fSnapped = nullptr;
};

}  // namespace GeoMapper
