#pragma once
// The functor of traps the user places: pairs of picked places (points, or
// boxes, or any fill on one side), and only the edges between the fills
// they pick are trapped, in the direction the pick implies. Its result
// flags accumulate over its evaluations for the caller to read after a
// run.
#include <cstdint>
#include <memory>

#include "TArray.h"
#include "THashTable.h"
#include "TRuleFunctor.h"

namespace Trapper {

class TP2PFunctor : public TRuleFunctor {
public:
    enum : int32_t { kAny = 0, kPoint = 1, kBox = 2 };
    // The code that stands for "any fill" on a side.
    static constexpr int32_t kAnyCode = 2577;

    // Point-pair mode (mode 1) with no pairs yet.
    TP2PFunctor(TDataBase* database, int32_t mode, int32_t option = 0);
    // One pair of every combination of side kinds; `any` must be the any
    // code. The option is the region-check flag.
    TP2PFunctor(TDataBase* database, const ADT::TIntPoint& first, const ADT::TIntBox& second, int32_t option = 0);
    TP2PFunctor(TDataBase* database, const ADT::TIntBox& first, const ADT::TIntPoint& second, int32_t option = 0);
    TP2PFunctor(TDataBase* database, const ADT::TIntPoint& first, int32_t any, int32_t option = 0);
    TP2PFunctor(TDataBase* database, int32_t any, const ADT::TIntPoint& second, int32_t option = 0);
    TP2PFunctor(TDataBase* database, const ADT::TIntBox& first, int32_t any, int32_t option = 0);
    TP2PFunctor(TDataBase* database, int32_t any, const ADT::TIntBox& second, int32_t option = 0);
    ~TP2PFunctor() override;

    // One more pair: the user's stroke from `from` to `to`, with the box it
    // spans.
    void AddPointPair(const ADT::TIntPoint& from, const ADT::TIntPoint& to);
    // Resolves the pairs against a new planar map: the regions under the
    // points, and which elements lie wholly inside the boxes.
    void Prepare(const GeoMapper::TGraph& graph);

    TAction& Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* places) override;
    const char* GetName() const override { return "TRP_TP2PFunctor"; }
    // The direction (1 or 2) for the pair (a, b), or 0.
    int32_t Decide(TFillRef a, TFillRef b, const TCollapsionList* places);

    // Precise: each edge's regions must be the pair's and the stroke must
    // cross the edge. No ink check: the receiving fill need not have ink.
    void SetPrecise(bool on) { fRegionCheck = on; }
    void SetNoInkCheck(bool on) { fAcceptWithoutCheck = on ? 1 : 0; }
    void SetGeometricCheck(bool on) { fGeometricCheck = on ? 1 : 0; }
    // Stored for the document's trap engine, which reads it.
    void SetToBackOnly(bool on) { fToBackOnly = on; }
    bool IsToBackOnly() const { return fToBackOnly; }

    bool Found() const { return fFound; }
    bool ReceivingFillEmpty() const { return fRefused; }
    bool Blocked() const { return fBlocked; }

    int32_t FirstKind() const { return fFirstKind; }
    int32_t SecondKind() const { return fSecondKind; }
    int32_t PairCount() const { return fPairCount; }
    // The element tags after Prepare: bit 0 first side, bit 1 second.
    int32_t TagOf(const GeoMapper::Input::TObject* element) const;

private:
    using TRegionNode = const GeoMapper::TContourNode*;
    void Init(int32_t firstKind, int32_t secondKind, int32_t option);
    static int32_t CheckAny(int32_t any);
    // Point-pair mode: the first edge that matches decides.
    int32_t DecidePointPairs(TFillRef a, TFillRef b, const TCollapsionList* places);
    int32_t MatchEdge(TFillRef a, TFillRef b, const TCollapsion& edge, bool top);
    int32_t MatchPairs(TFillRef a, TFillRef b, const TCollapsion& edge);
    bool StrokeCrosses(int32_t pair, const TCollapsion& edge) const;
    bool Receives(TFillRef fill);
    TFillRef PointFill(int32_t side, int32_t pair, bool& usable) const;
    bool StandsOn(TFillRef fill, int32_t side, int32_t pair, TFillRef pointFill) const;
    bool AnyElementTagged(TFillRef fill, int32_t bit) const;
    bool PlacesPass(const TCollapsionList* places, int32_t pair, bool crosswise) const;
    void ClearTag(TFillRef fill, int32_t bit);

    TDataBase* fDataBase;
    int32_t fFirstKind = kPoint;
    int32_t fSecondKind = kPoint;
    ADT::TIntBox fFirstBox;
    ADT::TIntBox fSecondBox;
    int32_t fPairCount = 0;
    ADT::TDynArray<ADT::TIntPoint> fFirstPoints{4};
    ADT::TDynArray<ADT::TIntPoint> fSecondPoints{4};
    ADT::TDynArray<ADT::TIntBox> fPairBoxes{4};
    ADT::TDynArray<TRegionNode> fFirstRegions{4};
    ADT::TDynArray<TRegionNode> fSecondRegions{4};
    ADT::TDynArray<const GeoMapper::TElementAttribute*> fPointElements{0};
    int32_t fAcceptWithoutCheck = 1;
    int32_t fGeometricCheck = 1;
    bool fRegionCheck = false;
    int32_t fDefaultTags = 0;
    std::unique_ptr<ADT::TPtrHashDict<int32_t>> fTags;
    bool fToBackOnly = false;
    bool fFound = false;
    bool fRefused = false;
    bool fBlocked = false;
};

}  // namespace Trapper
