#pragma once
// The trap engine's only view of the content it traps: the planar map of
// the content, questions about its fills and trap paints, and the brackets
// of a trap run through which the finished shapes go back. Every operation
// but four has a default answer that a database may override.
#include <cstdint>
#include <memory>

#include "TAction.h"
#include "TFillSelector.h"
#include "TGraph.h"
#include "TIntGeometry.h"
#include "TUIInterface.h"

namespace Trapper {

class TCollapsion;
class TCollapsionList;
struct TEngineParameters;

using TFillRef = const GeoMapper::TFill*;
// An optional point at which a continuous-tone fill is examined.
using TSample = const ADT::TIntPoint*;

// A list of covering elements in list order.
struct TElementEntry {
    const TElementEntry* next = nullptr;
    const GeoMapper::TAttributeBase* attribute = nullptr;
};

class TDataBase {
public:
    explicit TDataBase(std::shared_ptr<TUIInterface> ui = TUIInterface::DataBaseInterface());
    TDataBase(const TDataBase&) = delete;
    TDataBase& operator=(const TDataBase&) = delete;
    virtual ~TDataBase();

    virtual GeoMapper::TGraph* GetGraph(int32_t runMode) = 0;
    virtual GeoMapper::TGraph* GetCachedGraph() = 0;
    // Deletes a map from GetGraph unless it is the cached one or null.
    virtual void ReleaseGraph(GeoMapper::TGraph* graph);
    virtual void BeginTraps(int32_t runMode);
    virtual void BeginFill(TFillRef receivingFill);
    virtual void TagElements(GeoMapper::TGraph* graph, int32_t value);
    virtual void EndFill();
    virtual void EndTraps(const TEngineParameters& parameters);
    virtual GeoMapper::TProgress* GetProgress();
    virtual void SetProgressWeight(GeoMapper::TProgress* progress, double weight);
    virtual bool PoolEdge(const TCollapsion& edge);
    virtual bool ReservedA();
    virtual int32_t CompareKeys(uint32_t a, uint32_t b);
    virtual bool EqualElementAttributes(const GeoMapper::TElementAttribute* a, const GeoMapper::TElementAttribute* b);
    virtual bool HasRole(TFillRef fill, int32_t role);
    virtual bool IsIgnored(TFillRef fill);
    virtual bool SameImage(TFillRef a, TFillRef b);
    virtual bool ReportNoAction(TFillRef a, TFillRef b, const TCollapsionList* edges);
    // Whether fill a matches the pattern b of a rule.
    virtual bool SameFill(TFillRef a, TFillRef b);
    virtual double AdjustIntensity(double intensity, const void* element, const void* context);
    virtual bool EachHasOwnInk(TFillRef a, TFillRef b, double percent);
    virtual int32_t InkCount(TFillRef fill) = 0;
    virtual int32_t CountStrongerInks(TFillRef a, TFillRef b, int32_t* countA, double percent, TSample sampleA,
                                      TSample sampleB, int32_t pullbackModeA, int32_t pullbackInkA,
                                      int32_t pullbackModeB, int32_t pullbackInkB) = 0;
    virtual int32_t CountPossiblyStrongerInks(TFillRef a, TFillRef b, int32_t* countA, double percent,
                                              int32_t* countNeither);
    virtual bool HaveCommonInk(TFillRef a, TFillRef b, double percent, TSample sampleA, TSample sampleB,
                               int32_t modeA, int32_t inkA, int32_t modeB, int32_t inkB);
    virtual bool EachHasOwnInkAt(TFillRef a, TFillRef b, double percent, TSample sampleA, TSample sampleB);
    virtual bool HasInkAbove(TFillRef fill, TSample sample, double percent);
    virtual bool IsImage(TFillRef fill);
    virtual bool HasOpaqueInkAbove(TFillRef fill, double percent);
    virtual bool MatchesSelector(TFillRef fill, const TFillSelector& selector);
    virtual int32_t PullbackInk(TFillRef fill, TSample sample);
    virtual int32_t PullbackInkOf(TFillRef fill);
    virtual TPaintHandle AveragePaint(TFillRef fill, const ADT::TIntPoint* points, int32_t count);
    virtual TPaintHandle MixPaints(TPaintHandle a, double weightA, TPaintHandle b, double weightB);
    virtual bool IsFlat(TFillRef fill);
    virtual bool IsDark(TFillRef fill);
    virtual double Lightness(TFillRef fill, TSample sample, int32_t pullbackMode, int32_t ink);
    virtual double OpaqueCoverage(TFillRef fill, TSample sample);
    virtual int32_t CompareInkSequence(int32_t inkOpacityMode, TFillRef a, TFillRef b, TSample sampleA,
                                       TSample sampleB, int32_t modeA, int32_t inkA, int32_t modeB, int32_t inkB);
    virtual double PullbackLightness(TFillRef a, TFillRef b, int32_t viewA, int32_t viewB, bool flag, int32_t ink);
    virtual double OverlapLightness(TFillRef a, TFillRef b, TSample sampleA, TSample sampleB, int32_t modeA,
                                    int32_t inkA, int32_t modeB, int32_t inkB);
    virtual double TrapLightness(TFillRef a, TFillRef b, TSample sampleA, TSample sampleB, int32_t modeA,
                                 int32_t inkA, int32_t modeB, int32_t inkB);
    virtual double LightnessOfFirst(TFillRef fill);
    virtual double LightnessOfSecond(TFillRef fill);
    virtual bool MayCompete(TFillRef a, TFillRef b, TFillRef c, int32_t nonCompetingMode, bool onCentre);
    virtual bool BlocksPairTrap(TFillRef fill);
    virtual bool ReservedB(intptr_t);
    virtual bool ForwardToReservedB(intptr_t argument);
    virtual bool ReservedC(intptr_t);
    virtual intptr_t ReservedD();
    virtual intptr_t ReservedE();
    virtual intptr_t ReservedF();
    virtual bool ReservedG();
    virtual bool WantsBoundaries();
    virtual void TakeBoundary(const GeoMapper::TGraph::TRun& boundary);
    virtual bool EndBoundaries();
    virtual int32_t ReservedH(intptr_t);
    virtual int32_t ReservedI(intptr_t);
    virtual bool ReservedJ(intptr_t);
    virtual bool ClearFlagA(intptr_t, uint8_t* out);
    // Writes white (16777215) into count × size entries of out.
    virtual bool FillWhiteA(intptr_t, int32_t count, int32_t size, uint32_t* out);
    virtual bool ReservedK(intptr_t, intptr_t);
    // The element entries before the first that is not an element.
    virtual int32_t CountElements(const TElementEntry* list);
    // The n-th of them, from 1; null for n <= 0 or past the end.
    virtual const TElementEntry* ElementAt(const TElementEntry* list, int32_t n);
    virtual bool ClearFlagB(intptr_t, uint8_t* out);
    virtual int32_t ReservedL(intptr_t);
    // The record's third 32-bit member.
    virtual int32_t FieldOf(const int32_t* record);
    virtual bool ClearFlagC(intptr_t, uint8_t* out);
    virtual bool FillWhiteB(intptr_t, int32_t count, int32_t size, uint32_t* out);
    virtual intptr_t ReservedM();

    // Whether the geometry of the places allows a trap from a to b; the
    // point-to-point functor asks it of pairs without a box side.
    virtual bool AcceptsPairGeometry(TFillRef a, TFillRef b, const TCollapsionList* places);
    // Whether traps of one fill on both sides of a boundary may share one
    // band; every fill may by default.
    virtual bool MergesWithItself(TFillRef fill);

    TUIInterface& GetUIInterface() const { return *fUI; }
    const std::shared_ptr<TUIInterface>& GetUIInterfacePointer() const { return fUI; }

private:
    std::shared_ptr<TUIInterface> fUI;
};

}  // namespace Trapper
