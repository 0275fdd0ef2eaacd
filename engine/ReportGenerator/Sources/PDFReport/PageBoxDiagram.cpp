/*
 * Draws a diagram of page boxes with outlines, letters and dimension lines into a page content and
 * fits it into a given area. Draw first adds everything in the diagram's own coordinates, with the
 * Add functions recording each object in a shared list. It then measures the recorded objects
 * together, works out one matrix that scales and moves them, and applies it to each. The same list
 * lets Draw take everything out again when the diagram is too high and may not be scaled to fit.
 */
#include "PageBoxDiagram.h"

#include <cmath>
#include <limits>
#include <vector>

#include "GMatrixBase.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GOFontResource.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"

namespace {

constexpr double kPBDDegreesToRadians = 0.017453292519943295;
constexpr int32_t kPBDFillNonZero = 2;
// Length of both the dashes and the gaps in dimension lines.
constexpr double kPBDDimensionDash = 3;
// This index and the next one pick entries from the same colour table that is indexed by box slot.
constexpr int32_t kPBDDimensionColor = 5;
constexpr int32_t kPBDLetterBackground = 6;

// Every path goes into both the content and the list. One missing from the list would be neither
// measured nor moved by Draw, and would stay behind when the diagram is removed.
GOPath* PBDAppendPath(GOContent& content, GOPath* path, PageBoxAddedObjects& added) {
    content.Append(path);
    added.Append(path);
    return path;
}

GOPath* PBDRectPath(const GRectBase<double>& rect) {
    GOPath* path = new GOPath();
    GOSubPath* sub = new GOSubPath();
    sub->SetRectangle(rect);
    path->AppendSubPath(sub);
    return path;
}

// An infinite edge makes the width infinite, rather than risking the undefined difference of two
// infinities. An area with such an edge therefore never forces the drawing to shrink.
double PBDWidth(const GRectBase<double>& r) {
    if (std::isinf(r.left) || std::isinf(r.right)) return std::numeric_limits<double>::infinity();
    return r.right - r.left;
}

double PBDHeight(const GRectBase<double>& r) {
    if (std::isinf(r.bottom) || std::isinf(r.top)) return std::numeric_limits<double>::infinity();
    return r.top - r.bottom;
}

// The factor that brings `have` down to `room`; a room of no size (or an
// inverted one) shrinks the drawing to nothing rather than flipping it.
double PBDFactor(double room, double have) { return room > 0 ? room / have : 0.0; }

// Scales about the origin, so the position changes along with the size; Draw works out its shift
// from the scaled rectangle for that reason.
GRectBase<double> PBDScaled(GRectBase<double> r, double factor) {
    r.Transform(GMatrixBase<double>(factor, 0, 0, factor, 0, 0));
    return r;
}

}  // namespace

GOPath* AddRectOutline(GOContent& content, const GRectBase<double>& rect, const GOColorSpec& colour,
                       PageBoxAddedObjects& added) {
    GOPath* path = PBDRectPath(rect);
    path->SetStroked(true);
    path->SetFillRule(0);
    path->SetStrokeColor(colour);
    return PBDAppendPath(content, path, added);
}

GOPath* AddFilledRect(GOContent& content, const GRectBase<double>& rect, const GOColorSpec& colour,
                      PageBoxAddedObjects& added) {
    GOPath* path = PBDRectPath(rect);
    path->SetStroked(false);
    path->SetFillRule(kPBDFillNonZero);
    path->SetFillColor(colour);
    return PBDAppendPath(content, path, added);
}

// A dash of 0 gives a solid line. Any other value is used for both dash and gap, so 3 draws 3 on
// and 3 off from the start of the line.
GOPath* AddLine(GOContent& content, const GPointBase<double>& from, const GPointBase<double>& to,
                const GOColorSpec& colour, double dash, PageBoxAddedObjects& added) {
    GOPath* path = new GOPath();
    GOSubPath* sub = new GOSubPath();
    sub->MoveTo(GOSubPath::Point(from.x, from.y));
    sub->LineTo(GOSubPath::Point(to.x, to.y));
    path->AppendSubPath(sub);
    path->SetStroked(true);
    path->SetFillRule(0);
    path->SetStrokeColor(colour);
    if (dash != 0) {
        GTable<double> pattern;
        pattern.Append(dash);
        pattern.Append(dash);
        path->SetDash(pattern, 0);
    }
    return PBDAppendPath(content, path, added);
}

GOText* AddText(GOContent& content, const GString& text, GOFontResource* font, double size,
                const GOColorSpec& colour, const GPointBase<double>& position, double angle,
                const GOColorSpec* background, PageBoxAddedObjects& added) {
    GOText* made = new GOText(text, font);
    made->SetFontSize(size);
    made->SetFillColor(colour);
    // The values for no rotation, used as they are when the angle is 0. An angle of 90 degrees
    // gives c = 0 and s = 1, which makes the text run upwards from its position.
    double c = 1, s = 0;
    if (angle != 0) {
        const double radians = angle * kPBDDegreesToRadians;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    made->SetTextMatrix(GOTextBase::Matrix(c, s, -s, c, position.x, position.y));
    // The text matrix must be set by now, because the background is taken from the bounding box,
    // widened by 1 on each side. The rectangle is appended before the text so that it lies beneath
    // it.
    if (background) {
        GRectBase<double> box;
        made->GetBoundingBox(box);
        AddFilledRect(content, GRectBase<double>(box.left - 1, box.bottom - 1, box.right + 1, box.top + 1), *background,
                      added);
    }
    content.Append(made);
    added.Append(made);
    return made;
}

// Axis 1 takes the vertical edges, any other value the horizontal ones. Each letter gets the
// colour of its box and a background that keeps it readable over the outlines.
void AddLabelRuns(GOContent& content, GOFontResource* font, double size, const PageBoxDiagramData& diagram,
                  int32_t axis, const PageBoxDiagramColors& colours, PageBoxAddedObjects& added) {
    const bool vertical = axis == 1;
    std::vector<PageBoxDiagramData::Label> labels;
    diagram.LayoutLetters(vertical ? diagram.GetVerticalEdges() : diagram.GetHorizontalEdges(), vertical, size, labels);
    for (const PageBoxDiagramData::Label& label : labels) {
        // A kind outside the slots uses the colour of slot 0 instead of indexing past the table.
        const size_t slot = label.kind >= 0 && label.kind < PageBoxSet::kSlotCount ? static_cast<size_t>(label.kind) : 0;
        AddText(content, label.text, font, size, colours[slot], label.position, 0, &colours[kPBDLetterBackground],
                added);
    }
}

// The layout returns lines and labels together for one axis. All of them share one colour, and the
// labels may be rotated but have no background.
void AddDimensionLines(GOContent& content, GOFontResource* font, double size, const PageBoxDiagramData::Edges& edges,
                       int32_t axis, const PageBoxDiagramData& diagram, const GOColorSpec& colour,
                       const GRectBase<double>& boxesUnion, PageBoxAddedObjects& added) {
    std::vector<PageBoxDiagramData::Line> lines;
    std::vector<PageBoxDiagramData::Label> labels;
    diagram.LayoutDimensions(edges, axis == 1, size, boxesUnion, false, lines, labels);
    for (const PageBoxDiagramData::Line& line : lines) AddLine(content, line.from, line.to, colour, kPBDDimensionDash, added);
    for (const PageBoxDiagramData::Label& label : labels)
        AddText(content, label.text, font, size, colour, label.position, label.angle, nullptr, added);
}

PageBoxDiagram::PageBoxDiagram(const PageBoxSet& boxes, bool effective) : fData(boxes, effective) {}

// Returns false, with the content emptied of the diagram again, when the height does not fit and
// scaleToFit is off. Too much width is always scaled down.
bool PageBoxDiagram::Draw(GOContent& content, const GRectBase<double>& box, bool scaleToFit, GOFontResource* font,
                          double size, const PageBoxDiagramColors& colours, double& lowestY) const {
    const double labelSize = size > kMaxLabelSize ? kMaxLabelSize : size;
    PageBoxAddedObjects added;
    GRectBase<double> boxesUnion;
    for (const auto& entry : fData.GetSchematicBoxes()) {
        AddRectOutline(content, entry.second, colours[static_cast<size_t>(entry.first)], added);
        boxesUnion.Unite(entry.second);
    }
    AddLabelRuns(content, font, labelSize, fData, 0, colours, added);
    AddLabelRuns(content, font, labelSize, fData, 1, colours, added);
    // Copies, because coincident edges are dropped only for the dimension lines; the letters above
    // were laid out from the full set in fData.
    PageBoxDiagramData::Edges horizontal = fData.GetHorizontalEdges();
    PageBoxDiagramData::Edges vertical = fData.GetVerticalEdges();
    PageBoxDiagramData::RemoveCoincidentEdges(horizontal);
    PageBoxDiagramData::RemoveCoincidentEdges(vertical);
    AddDimensionLines(content, font, labelSize, horizontal, 0, fData, colours[kPBDDimensionColor], boxesUnion, added);
    AddDimensionLines(content, font, labelSize, vertical, 1, fData, colours[kPBDDimensionColor], boxesUnion, added);

    // Measures what was really added, including labels and dimension lines that reach beyond the
    // boxes themselves.
    GRectBase<double> drawing;
    for (int32_t i = 0; i < added.Count(); ++i) {
        if (auto* element = dynamic_cast<GOElement*>(added[i])) {
            GRectBase<double> one;
            element->GetBoundingBox(one);
            drawing.Unite(one);
        }
    }
    double width = PBDWidth(drawing), height = PBDHeight(drawing);
    const double roomWidth = PBDWidth(box), roomHeight = PBDHeight(box);

    GMatrixBase<double> fit;
    // Height is fitted first and width afterwards, with the width already reduced. A drawing of
    // 400 by 500 in an area of 100 by 250 is halved to 200 by 250, then halved again to 100 by
    // 125.
    if (scaleToFit && roomHeight < height) {
        const double factor = PBDFactor(roomHeight, height);
        fit = GMatrixBase<double>(factor, 0, 0, factor, 0, 0);
        width *= factor;
        height *= factor;
        drawing = PBDScaled(drawing, factor);
    }
    if (roomWidth < width) {
        const double factor = PBDFactor(roomWidth, width);
        fit.PreConcat(GMatrixBase<double>(factor, 0, 0, factor, 0, 0));
        height *= factor;
        drawing = PBDScaled(drawing, factor);
    }
    // The shift is appended after the scaling and computed from the scaled drawing. It centres the
    // drawing across the area and puts its top at the top of the area.
    fit.Concat(GMatrixBase<double>(1, 0, 0, 1, (box.left + box.right) / 2 - (drawing.left + drawing.right) / 2,
                                   box.top - drawing.top));
    for (int32_t i = 0; i < added.Count(); ++i) {
        if (auto* element = dynamic_cast<GOElement*>(added[i])) {
            GMatrixBase<double> matrix;
            element->GetMatrix(matrix);
            // The fit follows the object's own matrix, so rotation and position of a label are
            // kept and scaled with the rest.
            matrix.Concat(fit);
            element->SetMatrix(matrix);
        }
    }
    // Set before the height check, so the caller gets the value even when false is returned.
    lowestY = box.top - height;
    // The height may already have been reduced by the width step. A drawing of 400 by 500 in an
    // area of 200 by 200 becomes 200 by 250, is still too high, and is removed, last object first.
    if (!scaleToFit && height > roomHeight) {
        for (int32_t i = added.Count() - 1; i >= 0; --i) content.Delete(added[i]);
        return false;
    }
    return true;
}
