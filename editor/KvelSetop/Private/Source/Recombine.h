#pragma once
// The recombine engine's object: a plane sweep over closed database paths
// that knows nothing of set operations. Everything that depends on the
// operation is asked of one callback; the engine keeps its working records
// in block stores and its pending events in its queue.
#include <cstdint>
#include <vector>

#include "EventQueue.h"
#include "KvelDB.h"
#include "RecombineActive.h"
#include "RecombineRecords.h"

namespace KvelSys {
class StatusReporting;
}

namespace KvelSetop {

class CRecombine {
public:
    // The operation's side of the sweep, in slot order. Implementations keep
    // the engine pointer that SetRecombine hands them (the first call of a
    // run and its very last) and may read the engine's state in between.
    class ICallBack {
    public:
        virtual ~ICallBack() = default;
        virtual void SetRecombine(CRecombine* engine) = 0;
        virtual int32_t GetKind() = 0;
        virtual int32_t ReverseValue(int32_t operand) = 0;
        virtual bool IsPartner(bool startsA, int32_t valueA, bool startsB, int32_t valueB) = 0;
        virtual int32_t OutsideLabel() = 0;
        virtual int32_t CrossLabel(int32_t label, int32_t crossedValue, int32_t otherValue, int32_t farLabel, int32_t row,
                                   int32_t column, int32_t column2) = 0;
        virtual int32_t TouchLabel(int32_t label, int32_t crossedValue, int32_t otherValue, int32_t farLabel, int32_t row,
                                   int32_t column, int32_t column2) = 0;
        virtual int32_t SplitLabel(int32_t label) = 0;
        virtual void ReleaseLabel(int32_t label) = 0;
        virtual int32_t FillOf(int32_t label) = 0;
        virtual int32_t EdgeClass(int32_t labelOneSide, int32_t edgeValue, int32_t labelOtherSide) = 0;
        // The group (a database list of one path per contour) becomes the
        // callback's.
        virtual void TakeOutput(KvelDB::List* group, int32_t fill, bool uniform) = 0;
        virtual bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top,
                               int32_t* operand) = 0;
        virtual bool CheckLabels(const std::vector<CSegment*>& segments) = 0;
    };

    CRecombine();
    ~CRecombine();

    // One sweep over every input the callback delivers; the failure count
    // (0 success). Limits above 100,000 (or negative) switch the figure
    // limit off. Exceptions of the callback leave the run after the engine
    // has cleaned up; nothing else leaves it.
    int32_t Run(ICallBack* callBack, int32_t limit);
    static int32_t Recombine(ICallBack* callBack, int32_t limit);
    static int32_t RecombineWithProgress(ICallBack* callBack, int32_t limit, KvelSys::StatusReporting* reporter,
                                         int32_t firstRow, int32_t lastRow);
    CRecombine(const CRecombine&) = delete;
    CRecombine& operator=(const CRecombine&) = delete;

    // The run ends before its next event; a true argument counts a failure.
    void Stop(bool countsFailure);
    CSegment* CurrentSegment() const { return fQueue.Current(); }
    // The active segments from left to right, sentinels included.
    std::vector<CSegment*> ActiveSegments() const { return fActive.Segments(); }
    int32_t SweepRow() const { return fSweepRow; }

    int32_t Kind() const { return fKind; }
    int32_t Mode() const { return fMode; }
    bool StopRequested() const { return fStopRequest != 0; }
    bool StopCountsFailure() const { return fStopCountsFailure != 0; }
    bool OpenInput() const { return fOpenInput != 0; }
    int32_t FailureCount() const { return fFailureCount; }

    // The output mode a callback kind gives: bit 0 fill boundaries, bit 1
    // edge classes.
    static int32_t ModeForKind(int32_t kind);
    // Engines alive in the process.
    static int64_t LiveEngines();

    // The stores, made ready at the start of every run: one block each the
    // first time, every record back on its free list later.
    void MakeStoresReady();
    SegmentStore& Segments() { return fSegments; }
    RegionStore& Regions() { return fRegions; }
    FigureStore& Figures() { return fFigures; }
    ChainStore& Chains() { return fChains; }
    EdgeStore& Edges() { return fEdges; }
    EventQueue& Queue() { return fQueue; }

private:
    [[noreturn]] void Fail(int32_t code, bool counts);
    void EndRun(ICallBack* callBack);
    void Sweep();
    void CheckBudget(int32_t row);

    // Events.
    void InputEvent(CSegment* feeder);
    void SplitInput(const KvelDB::Path* path, int32_t first, int32_t last, int32_t operand);
    void StartEvent(CSegment* s);
    void StepEvent(CSegment* s);
    void EndEvent(CSegment* s);
    void EndNestedPairs(CSegment* s);
    // s and its partner e right of it leave the active list at column a.
    void LeavePair(CSegment* s, CSegment* e, int32_t a);
    bool CloseInnermostInPlace(CSegment* m, CSegment* x, int32_t y);
    void CrossingEvent(CSegment* s);
    void MatchStartPartner(CSegment* s);
    void MatchEndPartner(CSegment* t);
    void InsertPair(CSegment* q, CSegment* r, int32_t key);
    void VertexGroup(CSegment* s);
    void Collapse(const std::vector<CSegment*>& list, int32_t y, bool collinear);
    void ForcedSwapRight(CSegment* s, int32_t column);
    void ForcedSwapLeft(CSegment* s, int32_t column);
    CSegment* NewSegment();

    // Segments' pieces.
    void AdvanceSegment(CSegment* s);
    void LoadCurve(CSegment* s);
    float CurrentParameter(CSegment* s);
    // Classifies the active segment q with its right neighbour (none for
    // null or the last).
    void ScheduleAt(CSegment* q);
    bool CrowdedAt(const CSegment* last, int32_t column, const CSegment& q) const;
    bool IdenticalRun(const CSegment* q, int64_t step) const;

    // Swaps and output chains.
    // l and its right neighbour r.
    void SwapSegments(CSegment* l, CSegment* r, int32_t a, int32_t b, bool forcing);
    CChain* NewChain(CSegment* s, int32_t row, int32_t column);
    void AppendStraight(CChain* chain, CSegment* s, int32_t row, int32_t column);
    void AppendCurve(CChain* chain, CSegment* s, int32_t row, int32_t column);
    void AppendVertex(CChain* chain, CSegment* s, int32_t row, int32_t column);
    void AppendAllStraight(CSegment* s, int32_t row, int32_t column);
    void AppendAllCurve(CSegment* s, int32_t row, int32_t column);
    void AddVertex(CSegment* s, int32_t row, int32_t column);
    void StartCorrection(CChain* chain, const CSegment* s, int32_t row, int32_t column);
    CEdge* NewEdge(CChain* chain, int32_t row, int32_t column);
    void JoinFigure(CFigure* figure, CChain* chain);
    void DropReference(ChainSlot& slot);
    void OpenBoundaryPair(CSegment* l, CSegment* r, int32_t row, int32_t c1, int32_t c2);
    void OpenSideChain(CSegment* s, CFigure* figure, bool left, int32_t row, int32_t column);
    void CloseBoundaryPair(CSegment* l, CSegment* r, int32_t row, int32_t column);
    void CloseSideChain(CSegment* s, bool left, int32_t row, int32_t column);
    void CloseAllChains(CSegment* s, int32_t row, int32_t column);
    void CloseOneSide(CSegment* s, bool left, int32_t row, int32_t column);
    void MergeFigures(CFigure* into, CFigure* from, CSegment* near);
    CFigure* FigureLeftOf(const CSegment* s, int32_t fill);
    // The segment x is about to change (only on its right side, by a touch
    // or a pair inserted right of it, when `rightSideOnly`): the remembered
    // search for a figure is forgotten when x lies within what it crossed.
    void ChangesAt(const CSegment* x, bool rightSideOnly);
    void OpenClassPair(CSegment* l, CSegment* r, int32_t row, int32_t column);
    void CloseClassPair(CSegment* l, CSegment* r);
    void CloseClassChain(CSegment* s, int32_t row, int32_t column, bool final);
    void SwitchClass(CSegment* from, CSegment* s, int32_t row, int32_t column, bool openNew);
    void MaybeEmit(CFigure* figure);
    void CheckFigureLimit(CSegment* s);

    int64_t fEvents = 0;
    int64_t fPoints = 0;
    int64_t fCrossings = 0;
    // The row the per-row count belongs to, its events, the points and
    // crossings before it and its widest active list.
    int32_t fBudgetRow = 0;
    int64_t fRowEvents = 0;
    int64_t fRowPoints = 0;
    int64_t fRowCrossings = 0;
    int64_t fRowWidth = 0;

    int32_t fKind = 6;
    int32_t fMode = 2;
    uint8_t fStopRequest = 0;
    uint8_t fStopCountsFailure = 0;
    uint8_t fOpenInput = 0;
    EventQueue fQueue;
    ActiveList fActive;
    uint8_t fStoresReady = 0;
    int32_t fOutsideFill = 0;
    SegmentStore fSegments;
    RegionStore fRegions;
    FigureStore fFigures;
    ChainStore fChains;
    EdgeStore fEdges;
    int32_t fSweepRow = 0;
    // The last search for the figure left of a place: where it started,
    // the segment it found and the fill sought; valid while nothing from
    // the start leftwards has changed.
    struct LeftWalk {
        const CSegment* start = nullptr;
        const CSegment* hit = nullptr;
        int32_t fill = 0;
        bool valid = false;
    };
    LeftWalk fLeftWalk;
    uint32_t fLimit = 0;
    int32_t fFailureCount = 0;
    ICallBack* fCallBack = nullptr;
    KvelSys::StatusReporting* fReporter = nullptr;
    float fProgressOrigin = 0.0f;
};

}  // namespace KvelSetop
