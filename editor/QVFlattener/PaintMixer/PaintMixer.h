#pragma once
// The paint mixer: cuts a page into regions by the overlap of its objects'
// outlines and gives each region the interned stack of what covers it.
// Objects and blend groups are registered while the page is converted; Mix
// runs the set-operation recombiner once over the page's spatial tree with
// a callback whose region attributes are stack indices: crossing an edge of
// an object derives the stack beyond it, every stack is reduced to what can
// be seen (its mixed index, the region's fill), and regions of equal fills
// are merged and handed to EmitRegion.
//
// Stacks are purged by end row as the sweep passes them, so memory follows
// the sweep; a stack still named by a region of the sweep is kept, so a
// later crossing never starts from a purged stack.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelDB.h"
#include "PaintStack.h"
#include "Recombine.h"

namespace KvelSys {
class StatusReporting;
}

namespace KvelTrapper {

// The trace switches of the mixer: "KvelTrapper" below the root switch,
// with "Compress", "Connect" and "Database". Nothing traces through them.
KvelSys::DebugSwitch& KvelTrapperSwitch();
KvelSys::DebugSwitch& CompressSwitch();
KvelSys::DebugSwitch& ConnectSwitch();
KvelSys::DebugSwitch& DatabaseSwitch();

// Two mixed indices that meet along a boundary.
struct PaintMixerPair {
    uint32_t index = 0;
    uint32_t first = 0;
    uint32_t second = 0;
};

class PaintMixer;

// The recombiner's callback: attributes are stack indices, bit 30 marks
// one provisional, bit 31 a boundary pair's index.
class PaintMixerRecombineParams : public KvelSetop::CRecombine::ICallBack {
public:
    static constexpr int32_t kProvisional = 0x40000000;
    static constexpr uint32_t kPairBit = 0x80000000u;

    explicit PaintMixerRecombineParams(PaintMixer* mixer) : fMixer(mixer) {}

    void SetRecombine(KvelSetop::CRecombine* engine) override { fEngine = engine; }
    int32_t GetKind() override;
    int32_t ReverseValue(int32_t value) override { return -value; }
    bool IsPartner(bool flagA, int32_t a, bool flagB, int32_t b) override {
        return flagA == flagB ? int64_t(a) == -int64_t(b) : a == b;
    }
    int32_t OutsideLabel() override;
    int32_t CrossLabel(int32_t near, int32_t edge, int32_t secondEdge, int32_t second, int32_t row, int32_t column,
                       int32_t column2) override;
    int32_t TouchLabel(int32_t a, int32_t, int32_t, int32_t b, int32_t, int32_t, int32_t) override;
    int32_t SplitLabel(int32_t label) override { return label; }
    void ReleaseLabel(int32_t) override {}
    int32_t FillOf(int32_t label) override;
    int32_t EdgeClass(int32_t left, int32_t, int32_t right) override;
    void TakeOutput(KvelDB::List* outline, int32_t attribute, bool flag) override;
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* object) override;
    bool CheckLabels(const std::vector<KvelSetop::CSegment*>&) override { return true; }

    KvelSetop::CRecombine* Engine() const { return fEngine; }

private:
    int32_t CrossFrom(int32_t start, int32_t edge);

    KvelSetop::CRecombine* fEngine = nullptr;
    PaintMixer* fMixer;
};

class PaintMixer {
public:
    static constexpr int32_t kBuckets = 257;
    static constexpr int32_t kPurgeStart = 100000;
    static constexpr int32_t kPurgeStep = 50000;

    // Both taken over; either may be null.
    PaintMixer(PaintMixerPaintStack* baseStack, BlendGroup* rootGroup);
    virtual ~PaintMixer();
    PaintMixer(const PaintMixer&) = delete;
    PaintMixer& operator=(const PaintMixer&) = delete;

    virtual void Clear();
    // Takes the object; its index, 0 for null.
    virtual int32_t AddObject(PaintMixObject* object);
    virtual int32_t BeginGroup(BlendGroup* group);
    virtual int32_t EndGroup();
    virtual int32_t ObjectOfPath(const KvelDB::Path* path);
    virtual bool AcceptPath(const KvelDB::Path* path);
    // The receiver takes the outline over; the base deletes it.
    virtual void EmitRegion(KvelDB::List* outline, PaintMixerPaintStack* mixed);
    virtual void EmitBoundary(KvelDB::List* outline, PaintMixerPaintStack* first, PaintMixerPaintStack* second);
    virtual void MixStack(PaintMixerPaintStack* reduced);
    virtual void OnMixedDuplicate(PaintMixerPaintStack* fresh, PaintMixerPaintStack* present);
    virtual bool WantsBoundaries();

    // One run over the paths of the tree whose flags AND the mask equal
    // the value.
    void Mix(KvelDB::SpatialTree* tree, uint32_t flagMask, uint32_t flagValue, KvelSys::StatusReporting* reporter);

    PaintMixerPaintStack* GetStack(uint32_t i) const;
    PaintMixerPaintStack* GetMixedStack(uint32_t i) const;
    PaintMixerPair* GetPair(uint32_t i) const;
    PaintMixObject* GetObject(uint32_t i) const;
    BlendGroup* GetGroup(uint32_t i) const;
    BlendGroup* GetCurrentGroup() const { return GetGroup(static_cast<uint32_t>(fCurrentGroup)); }
    bool IsGroupWithin(uint32_t group, int32_t outer) const;

    int32_t InternStack(PaintMixerPaintStack*& stack);
    int32_t InternMixedStack(PaintMixerPaintStack*& stack);
    int32_t InternPair(PaintMixerPair*& pair);
    int32_t MixedIndexOf(PaintMixerPaintStack* stack);
    void Purge(bool force);
    // The same, keeping the stack of the index besides those the regions
    // of the sweep name.
    void PurgeKeeping(bool force, int32_t keep);

    // The mixed index of a stack index (0 when it has none).
    int32_t MixedIndexOfStackIndex(int32_t index);
    PaintMixerPaintStack* BaseStack();
    int32_t StackCount() const { return static_cast<int32_t>(fStacks.size()); }
    int32_t MixedCount() const { return static_cast<int32_t>(fMixed.size()); }
    int32_t ObjectCount() const { return static_cast<int32_t>(fObjects.size()); }
    int32_t PairCount() const { return static_cast<int32_t>(fPairs.size()); }
    int32_t GroupCount() const { return static_cast<int32_t>(fGroups.size()); }
    int32_t LiveStacks() const { return fLive; }
    int32_t PurgeThreshold() const { return fPurgeThreshold; }
    bool MergeByPaint() const { return fMergeByPaint; }
    void SetMergeByPaint(bool merge) { fMergeByPaint = merge; }
    PaintMixerRecombineParams& Callback() { return *fCallback; }

private:
    struct StackOrder {
        bool operator()(const PaintMixerPaintStack* a, const PaintMixerPaintStack* b) const {
            return PaintMixerPaintStack::Less(*a, *b);
        }
    };
    struct MixedOrder {
        bool operator()(const PaintMixerPaintStack* a, const PaintMixerPaintStack* b) const {
            return PaintMixerPaintStack::MixedLess(*a, *b);
        }
    };
    struct PairOrder {
        bool operator()(const PaintMixerPair* a, const PaintMixerPair* b) const;
    };
    friend class PaintMixerRecombineParams;

    PaintMixerPaintStack* fBase;
    std::vector<int32_t> fStackToMixed;
    std::vector<PaintMixerPaintStack*> fMixed;
    std::set<PaintMixerPaintStack*, MixedOrder> fMixedHash[kBuckets];
    std::vector<PaintMixerPaintStack*> fStacks;
    std::set<PaintMixerPaintStack*, StackOrder> fStackHash[kBuckets];
    std::vector<PaintMixerPair*> fPairs;
    std::set<PaintMixerPair*, PairOrder> fPairHash[kBuckets];
    std::vector<BlendGroup*> fGroups;
    std::vector<PaintMixObject*> fObjects;
    KvelDB::RegionCursor fWalker;
    bool fWalking = false;
    int32_t fCurrentGroup = 0;
    std::unique_ptr<PaintMixerRecombineParams> fCallback;
    KvelDB::SpatialTree* fTree = nullptr;
    bool fMergeByPaint = true;
    int32_t fPurgeThreshold = kPurgeStart;
    int32_t fLive = 0;
    // The stack whose mixed stack the hook is making.
    int32_t fMixing = 0;
};

}  // namespace KvelTrapper
