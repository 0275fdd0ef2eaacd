#pragma once
// A banded region of any shape. Band k covers the rows from edge k's y up
// to edge k+1's y; its spans run from edge k's firstSpan up to edge k+1's,
// the same on every row of the band. The last edge only closes the last
// band; a band without spans is a vertical gap.
#include "RessImpl.h"

namespace VOZOrivu {
namespace Private {

class RessImpl_MRess : public RessImpl {
public:
    // Takes the arrays over; the box is computed from them.
    RessImpl_MRess(std::vector<RessBandEdge> edges, std::vector<RessSpan> spans);
    ~RessImpl_MRess() override;

    void Translate(int32_t dx, int32_t dy) override;
    bool Equals(const RessImpl& other) const override;
    int32_t ComplexityHint() const override;
    void AppendRowSpans(int32_t y, std::vector<RessSpan>& spans) const override;
    bool Contains(int32_t x, int32_t y) const override;
    int64_t Area() const override;
    // Joins runs at most one pixel apart, then closes the gaps of thin
    // bands that no neighbouring band has a gap under or over.
    void Simplify() override;

    // Whether the arrays describe a region; a valid shape that the
    // combining operations would not have made (a band of no height, an
    // empty first band, two empty bands in a row, touching runs) is logged
    // as sub-optimal on the info stream of the installed logger.
    bool checkShape() const;

    const std::vector<RessBandEdge>& Edges() const { return fEdges; }
    const std::vector<RessSpan>& Spans() const { return fSpans; }

private:
    // The top edge of the band that holds row y; null outside the rows.
    const RessBandEdge* BandOfRow(int32_t y) const;

    std::vector<RessBandEdge> fEdges;
    std::vector<RessSpan> fSpans;
};

}  // namespace Private
}  // namespace VOZOrivu
