#pragma once
// The geometric work of one trap call: every side of every boundary of the
// map becomes trap spans, gathered per spreading fill into the regions
// they spread into, and the spans' bands, clipped to those regions, are
// drawn into an input stack whose planar map goes to the database. The
// constructor runs the whole call; everything it makes is held by owning
// members, so a call that fails leaves nothing behind.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "TBoundaryRun.h"
#include "TCentreBand.h"
#include "TEngine.h"
#include "TInputStack.h"
#include "TRuleTable.h"
#include "TTrapAttribute.h"
#include "TTrapSpan.h"

namespace Trapper {

// One region that takes part in the traps of a spreading fill: the groups
// of span nodes that spread into it with alike decisions, or the decision
// it joined with, and whether it lies on the spreading side of a span.
struct TRP_TSpanRegionInfo {
    std::vector<std::vector<TSpanNode*>> groups;
    TAction action;
    bool source = false;
    // Whether the region joined through widening, with `action`.
    bool joined = false;
};

// A boundary of a region whose nodes trap in more than one way: the
// 1-based number of the node group it belongs to, and its length.
struct TRP_TBoundaryInfo {
    TBoundary run;
    int32_t group = 0;
    double length = 0;
};
using TBoundaryInfoTable = std::unordered_map<const GeoMapper::TCutChain*, TRP_TBoundaryInfo>;

// The join of a band: round for rounded corners, bevel for beveled ones,
// else a clipped miter at the decision's miter limit when it is above 0.1,
// at the parameters' otherwise (limit -1 for joins without one).
int32_t TrapJoin(const TAction& action, const TEngineParameters& parameters, double& limit);
// How much of a context boundary of that length a tangential end takes:
// capExtension × w, at most half the boundary.
double ContextLength(double boundaryLength, double capExtension, double w);
// The part of a context place next to a span: its last `length` units when
// it comes before the span's start, its first when it follows the end;
// the point at that distance interpolated on its segment.
std::vector<ADT::TDoublePoint> ContextPart(const TCollapsion& context, bool followsEnd, double length);

class TTrapBuilder {
public:
    TTrapBuilder(TDataBase& database, TRuleTable& rules, const TEngineParameters& parameters, int32_t mode);
    TTrapBuilder(const TTrapBuilder&) = delete;
    TTrapBuilder& operator=(const TTrapBuilder&) = delete;
    ~TTrapBuilder();

    // Whether the geometry scale is within 0.001 of 1, so that no
    // transforms apply.
    bool IsUnscaled() const { return fUnscaled; }
    double ShrinkFactor() const { return fShrink; }
    double GrowFactor() const { return fGrow; }
    // The element attributes the call made, kept until the builder goes.
    int32_t AttributeCount() const { return int32_t(fAttributes.size()); }
    // The fills of the regions that widening added to receiving areas
    // during the call, in the order they joined.
    const std::vector<TFillRef>& JoinedFills() const { return fJoinedFills; }

private:
    using TRegion = GeoMapper::TGraph::TRegion;
    using TSpanList = std::vector<std::unique_ptr<TCollapsionSpan>>;
    // The records of one spreading fill by region, in the order they came.
    struct TRegionTable {
        std::unordered_map<const GeoMapper::TContourNode*, size_t> index;
        std::vector<const GeoMapper::TContourNode*> order;
        std::vector<TRP_TSpanRegionInfo> records;
        TRP_TSpanRegionInfo* Find(const TRegion& region);
        TRP_TSpanRegionInfo& Get(const TRegion& region, bool source, bool& added);
    };

    void HandleSide(GeoMapper::TGraph& graph, const TBoundary& run, int32_t side);
    void Collect(const TBoundary& run, int32_t side, TSpanList& spans, TRegionTable& regions);
    std::unique_ptr<TCollapsionSpan> BuildSpan(const TBoundary& run, int32_t side);
    bool IsDone(const TBoundary& run, int32_t side) const;
    void RecordDone(const TCollapsionSpan& span);
    bool AcceptSpan(const TCollapsionSpan& span, TRegionTable& regions);
    void Register(const TCollapsionSpan& span, TRegionTable& regions);
    void Widen(const TSpanList& spans, TFillRef source, TRegionTable& regions);
    void Draw(const TSpanList& spans, TFillRef source, TRegionTable& regions);
    // The band of a span with the decision, spreading into the regions
    // of the area.
    void DrawBand(GeoMapper::Input::TGroup& group, const TElementAttribute& attribute, const TCollapsionSpan& span,
                  const TAction& action, const std::vector<const GeoMapper::TContourNode*>& area);
    // The band truncated on the centre through the regions of the area:
    // of the span's boundaries (part 0), or of its start (1) or end (2)
    // extension alone.
    void DrawCentre(GeoMapper::Input::TGroup& group, const TElementAttribute& attribute, const TCollapsionSpan& span,
                    const TAction& action, int32_t part, const std::vector<const GeoMapper::TContourNode*>& area);
    // The part of the boundary beyond the span's end (before its start)
    // that a tangential end without an extension follows along the
    // contour of the spreading region, or of the receiving one, next to
    // the span; empty where there is none.
    std::vector<ADT::TDoublePoint> TangentialContext(const TCollapsionSpan& span, bool atEnd, double w,
                                                     bool receiving = false) const;
    bool ReceivesOnLeft(const TCollapsion& place);
    // The outline of the regions as the group's limit; grown by 2 units
    // on request; with a window, only the part of the regions within it.
    void AddLimit(GeoMapper::Input::TGroup& group, const std::vector<const GeoMapper::TContourNode*>& regions,
                  bool grown = false, const ADT::TIntBox* window = nullptr);
    // The box of a region's outer contour, kept for the call; everything
    // for the outside of the map's contours.
    ADT::TIntBox RegionBox(const GeoMapper::TContourNode* region);
    // Whether the span's band with the decision can reach one of the
    // regions: their boxes meet the span's grown by the decision's reach,
    // which then joins the window.
    bool Reaches(const TCollapsionSpan& span, const TAction& action,
                 const std::vector<const GeoMapper::TContourNode*>& regions, ADT::TIntBox& window);
    // For a region whose nodes trap in several ways: the boundaries of
    // each node group, each group's widest band as its value and the
    // largest reach of them, rounded up.
    void GroupValues(const std::vector<std::vector<TSpanNode*>>& groups, TBoundaryInfoTable& info,
                     std::vector<double>& values, int32_t& largest) const;
    // The region's outline with every segment owned by the group of its
    // boundary, the free outline between them shared halfway.
    static void RegionBoundaryData(const GeoMapper::TContourNode* region, const TBoundaryInfoTable& info,
                                   TAreaOutline& out);
    void DrawPullbacks(GeoMapper::Input::TStack& stack, const TSpanList& spans, TFillRef source);
    const TElementAttribute& Attribute(TFillRef source, TFillRef receiving, const TAction& action);

    TDataBase& fDataBase;
    TRuleTable& fRules;
    const TEngineParameters& fParameters;
    int32_t fMode;
    std::vector<std::unique_ptr<TElementAttribute>> fAttributes;
    std::map<std::pair<TFillRef, TFillRef>, std::vector<const TElementAttribute*>> fAttributesByFills;
    bool fUnscaled = true;
    double fShrink = 1.0;
    double fGrow = 1.0;
    // Per run head: bit 1 when its side 1 was handled, bit 2 its side 0.
    std::unordered_map<const GeoMapper::TCutChain*, uint8_t> fDoneSides;
    GeoMapper::TGraph::TBoundaryBoxCache fBoxCache{8192};
    std::unordered_map<const GeoMapper::TContourNode*, ADT::TIntBox> fRegionBoxes;
    std::vector<TFillRef> fJoinedFills;
    // What the limits of the bands carry: the band's group tells whose
    // limit it is.
    GeoMapper::TTransparentElementAttribute fLimitAttribute;
    GeoMapper::TGraph* fGraph = nullptr;
    // 1 when the map's places have their second region on the left, 0 on
    // the right, -1 not yet known.
    int32_t fReceivingHand = -1;
};

}  // namespace Trapper
