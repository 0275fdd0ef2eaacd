#pragma once
// The layout of a schematic page-box diagram: the boxes of a page drawn as
// evenly spaced nested rectangles (not to scale), each side marked with its
// box's letter, and the real distances between neighbouring sides written
// along dimension lines beside the drawing. Diagram units are arbitrary and
// always finite, whatever the page's boxes; only the distance texts show the
// real coordinates.
#include <cstdint>
#include <utility>
#include <vector>

#include "GPointBase.h"
#include "GRectBase.h"
#include "GString.h"
#include "PageBoxSet.h"

class PageBoxDiagramData {
public:
    using Rect = GRectBase<double>;

    // One side of a box along one axis.
    struct Edge {
        double coord = 0;     // the real coordinate
        double position = 0;  // where the diagram puts it along the axis
        int32_t side = 0;     // 0 the lower side (x0 or y0), 1 the upper
        int32_t kind = 0;     // the box slot
    };
    using Edges = std::vector<Edge>;

    // A text to place: a box letter (with its slot, angle 0) or a distance
    // text (slot -1, with its angle in degrees).
    struct Label {
        GString text;
        int32_t kind = -1;
        GPointBase<double> position;
        double angle = 0;
    };
    struct Line {
        GPointBase<double> from;
        GPointBase<double> to;
    };

    // With `effective` every slot takes part with its effective box;
    // without it only the present slots, with their stored boxes.
    PageBoxDiagramData(const PageBoxSet& boxes, bool effective);

    // The left and right sides of the boxes, and their bottom and top sides,
    // in diagram order.
    const Edges& GetHorizontalEdges() const { return fHorizontal; }
    const Edges& GetVerticalEdges() const { return fVertical; }
    // Each box taking part, in slot order, with its rectangle in diagram units.
    const std::vector<std::pair<int32_t, Rect>>& GetSchematicBoxes() const { return fBoxes; }
    // The box's diagram rectangle (zero for a slot that takes no part).
    Rect GetSchematicBox(int32_t kind) const;

    // The letters of the sides of one axis (`vertical` for the vertical
    // edges), `size` high, appended to `out`.
    void LayoutLetters(const Edges& edges, bool vertical, double size, std::vector<Label>& out) const;
    // Extension lines from each side to a dimension line outside `frame`,
    // and the distance between neighbouring sides as texts of height
    // `size`; `unitSuffix` appends the unit's abbreviation to them.
    void LayoutDimensions(const Edges& edges, bool vertical, double size, const Rect& frame, bool unitSuffix,
                          std::vector<Line>& lines, std::vector<Label>& labels) const;
    // Of two sides at exactly the same coordinate, the one of the outer box
    // stays; sides of equal nesting both stay.
    static void RemoveCoincidentEdges(Edges& edges);

private:
    // Sorts the edges of one axis and gives them their diagram positions.
    void Arrange(Edges& edges, bool vertical);
    Rect& SchematicBox(int32_t kind);
    // The anchor of an edge's letter.
    GPointBase<double> Anchor(const Edge& edge, bool vertical) const;

    Edges fHorizontal;
    Edges fVertical;
    std::vector<std::pair<int32_t, Rect>> fBoxes;
};
