#include "PageBoxDiagramData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GNumerics.h"
#include "GStringTable.h"
#include "GUnits.h"

namespace {

// Steps between neighbouring sides in diagram units.
constexpr double kPBDCoincidentStep = 3;
constexpr double kPBDStep = 15;
constexpr double kPBDHorizontalGap = 75;
constexpr double kPBDVerticalGap = 90;
// Distance of the dimension line from the drawing, and of its texts from the line.
constexpr double kPBDDimensionOffset = 20;
constexpr double kPBDTextOffset = 10;

int32_t PBDSignedRank(const PageBoxDiagramData::Edge& edge) {
    const int32_t rank = PageBoxSet::NestingRank(edge.kind);
    return edge.side == 0 ? -rank : rank;
}

// Sides within a unit of each other count as one place of the drawing.
bool PBDNear(double a, double b) { return GIsEqualDouble(a, b, 1.0, GGetEngineTolerance().relative); }

// A total order of coordinates, so that no page's boxes can break the sort.
double PBDSortKey(double v) { return std::isnan(v) ? std::numeric_limits<double>::infinity() : v; }

// Sorts by coordinate and signed rank: at one place the lower sides of the
// outer boxes first and the upper sides of the inner boxes first. The exact
// sort keeps a strict order; the tolerance applies in a second pass, which
// orders every run of sides within the tolerance of its first by rank alone.
void PBDSortEdges(PageBoxDiagramData::Edges& edges) {
    using Edge = PageBoxDiagramData::Edge;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        const double ka = PBDSortKey(a.coord), kb = PBDSortKey(b.coord);
        if (ka != kb) return ka < kb;
        return PBDSignedRank(a) < PBDSignedRank(b);
    });
    const GEngineTolerance t = GGetEngineTolerance();
    size_t start = 0;
    while (start < edges.size()) {
        size_t end = start + 1;
        while (end < edges.size() && GIsEqualDouble(edges[start].coord, edges[end].coord, t.tolerance, t.relative))
            ++end;
        if (end - start > 1)
            std::stable_sort(edges.begin() + static_cast<std::ptrdiff_t>(start),
                             edges.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const Edge& a, const Edge& b) { return PBDSignedRank(a) < PBDSignedRank(b); });
        start = end;
    }
}

GString PBDDistanceText(double distance, bool unitSuffix) {
    GString text = GUnits::FormatLength(distance, 2);
    // A distance too small for two decimals is shown, not hidden as 0.
    if (text == GUnits::FormatLength(0, 2)) text = GUnits::FormatLength(distance, 6);
    if (unitSuffix) {
        text += GString(" ");
        text += GUnits::CurrentName();
    }
    return text;
}

}  // namespace

PageBoxDiagramData::PageBoxDiagramData(const PageBoxSet& boxes, bool effective) {
    for (int32_t kind = 0; kind < PageBoxSet::kSlotCount; ++kind) {
        if (!effective && !boxes.IsPresent(kind)) continue;
        const Rect box = effective ? boxes.GetEffectiveBox(kind) : boxes.GetBox(kind);
        fHorizontal.push_back(Edge{box.left, 0, 0, kind});
        fHorizontal.push_back(Edge{box.right, 0, 1, kind});
        fVertical.push_back(Edge{box.bottom, 0, 0, kind});
        fVertical.push_back(Edge{box.top, 0, 1, kind});
        fBoxes.emplace_back(kind, Rect());
    }
    Arrange(fHorizontal, false);
    Arrange(fVertical, true);
    for (bool vertical : {false, true}) {
        bool seen[PageBoxSet::kSlotCount] = {false, false, false, false, false};
        for (const Edge& edge : vertical ? fVertical : fHorizontal) {
            Rect& box = SchematicBox(edge.kind);
            if (!seen[edge.kind]) {
                (vertical ? box.bottom : box.left) = edge.position;
                seen[edge.kind] = true;
            } else {
                (vertical ? box.top : box.right) = edge.position;
            }
        }
    }
}

void PageBoxDiagramData::Arrange(Edges& edges, bool vertical) {
    PBDSortEdges(edges);
    const size_t n = edges.size();
    // The size of each box along the axis; the first side met again closes
    // its box, and the first closing side splits the lower sides from the upper.
    double extent[PageBoxSet::kSlotCount] = {0, 0, 0, 0, 0};
    bool measured[PageBoxSet::kSlotCount] = {false, false, false, false, false};
    size_t split = 2 * n;
    for (size_t i = 0; i < n; ++i) {
        const int32_t kind = edges[i].kind;
        if (measured[kind]) {
            split = std::min(split, i);
            continue;
        }
        for (size_t j = i + 1; j < n; ++j)
            if (edges[j].kind == kind) {
                extent[kind] = std::fabs(edges[j].coord - edges[i].coord);
                break;
            }
        measured[kind] = true;
    }
    // Among coinciding sides the larger box opens earlier and closes later.
    auto size = [&](size_t i) { return extent[edges[i].kind]; };
    for (size_t j = 0; j + 1 < n; ++j) {
        if (!PBDNear(edges[j].coord, edges[j + 1].coord)) continue;
        if (j < split) {
            for (size_t k = j + 1; k > 0 && size(k) > size(k - 1); --k) std::swap(edges[k], edges[k - 1]);
        } else {
            for (size_t k = j; k + 1 < n && size(k + 1) < size(k); ++k) std::swap(edges[k], edges[k + 1]);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (i == 0)
            edges[i].position = 0;
        else if (i == split)
            edges[i].position = edges[i - 1].position + (vertical ? kPBDVerticalGap : kPBDHorizontalGap);
        else if (PBDNear(edges[i].coord, edges[i - 1].coord))
            edges[i].position = edges[i - 1].position + kPBDCoincidentStep;
        else
            edges[i].position = edges[i - 1].position + kPBDStep;
    }
}

PageBoxDiagramData::Rect& PageBoxDiagramData::SchematicBox(int32_t kind) {
    for (auto& entry : fBoxes)
        if (entry.first == kind) return entry.second;
    fBoxes.emplace_back(kind, Rect());
    return fBoxes.back().second;
}

PageBoxDiagramData::Rect PageBoxDiagramData::GetSchematicBox(int32_t kind) const {
    for (const auto& entry : fBoxes)
        if (entry.first == kind) return entry.second;
    return Rect();
}

GPointBase<double> PageBoxDiagramData::Anchor(const Edge& edge, bool vertical) const {
    const Rect box = GetSchematicBox(edge.kind);
    if (vertical) return GPointBase<double>((box.left + box.right) / 2, edge.position);
    return GPointBase<double>(edge.position, (box.bottom + box.top) / 2);
}

void PageBoxDiagramData::LayoutLetters(const Edges& edges, bool vertical, double size, std::vector<Label>& out) const {
    size_t start = 0;
    while (start < edges.size()) {
        size_t end = start + 1;
        while (end < edges.size() && PBDNear(edges[start].coord, edges[end].coord) &&
               edges[end].kind != edges[end - 1].kind)
            ++end;
        const size_t n = end - start;
        GPointBase<double> anchor;
        for (size_t k = start; k < end; ++k) {
            const GPointBase<double> one = Anchor(edges[k], vertical);
            anchor.x += one.x / static_cast<double>(n);
            anchor.y += one.y / static_cast<double>(n);
        }
        // Coinciding sides put their letters side by side across the axis,
        // centred on the common anchor.
        for (size_t k = 0; k < n; ++k) {
            const Edge& edge = edges[start + k];
            const double offset = -size * (static_cast<double>(k) - static_cast<double>(n / 2));
            Label label;
            GStringTable::GetString(PageBoxSet::LetterTextID(edge.kind), label.text);
            label.kind = edge.kind;
            label.position = GPointBase<double>(anchor.x - size / 2 + (vertical && n > 1 ? offset : 0),
                                                anchor.y - size / 2 + (!vertical && n > 1 ? offset : 0));
            out.push_back(label);
        }
        start = end;
    }
}

void PageBoxDiagramData::LayoutDimensions(const Edges& edges, bool vertical, double size, const Rect& frame,
                                          bool unitSuffix, std::vector<Line>& lines,
                                          std::vector<Label>& labels) const {
    const double d = vertical ? frame.right + kPBDDimensionOffset : frame.bottom - kPBDDimensionOffset;
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& edge = edges[i];
        const Rect box = GetSchematicBox(edge.kind);
        const double p = edge.position;
        if (vertical)
            lines.push_back(Line{GPointBase<double>(d, p), GPointBase<double>(box.right, p)});
        else
            lines.push_back(Line{GPointBase<double>(p, d), GPointBase<double>(p, box.bottom)});
        if (i == 0) continue;
        const double before = edges[i - 1].position;
        const double w = before + (p - before - size) * 0.5;
        Label label;
        label.text = PBDDistanceText(std::fabs(edge.coord - edges[i - 1].coord), unitSuffix);
        label.position = vertical ? GPointBase<double>(d - kPBDTextOffset, w) : GPointBase<double>(w, d + kPBDTextOffset);
        label.angle = vertical ? 0 : -90;
        labels.push_back(label);
    }
}

void PageBoxDiagramData::RemoveCoincidentEdges(Edges& edges) {
    if (edges.size() < 2) return;
    for (size_t j = edges.size() - 1; j-- > 0;) {
        if (edges[j].coord != edges[j + 1].coord) continue;
        const int32_t here = std::abs(PBDSignedRank(edges[j]));
        const int32_t next = std::abs(PBDSignedRank(edges[j + 1]));
        if (here > next)
            edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(j + 1));
        else if (next > here)
            edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(j));
    }
}
