#pragma once
// Recognition of printers' registration marks: groups of small crosses, a
// horizontal and a vertical bar each, drawn in a registration colour in
// search regions around the trim box. From the paths of a page it keeps the
// straight bars of mark length and width, pairs them into crosses per
// region and matches the crosses against the layout of a mark style. The
// three styles (centre, corner and tombo marks) are the subclasses; the
// bar record and the reading of a sub-path's segments serve the crop-mark
// recognition too.
#include <cstdint>
#include <vector>

#include "GMatrixBase.h"
#include "GOColorSpec.h"
#include "GOMarkColors.h"
#include "GOVCollectVisitors.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GTable.h"

class GOPath;
class GOSubPath;

class GORegistrationMarksSupport : public GOMarkColors {
public:
    typedef GRectBase<double> Rect;
    typedef GPointBase<double> Point;

    // One mark line in page space, normalised so that x0 <= x1, y0 <= y1.
    // The path is only valid while the page that holds it is.
    struct Bar {
        const GOPath* path = nullptr;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int32_t subPath = -1;
        int32_t segment = 0;
        bool stroked = false;
        bool filled = false;
        // How far the painted bar reaches beside its line: half the stroke
        // width of a stroked bar, half the short side of a filled one.
        double halfWidth = 0;

        // The bar from a to b, normalised.
        static Bar Make(const GOPath* path, int32_t subPath, int32_t segment, const Point& a, const Point& b,
                        bool stroked, bool filled, double halfWidth);

        bool SameBar(const Bar& other) const {
            return path == other.path && subPath == other.subPath && segment == other.segment;
        }
        double Length() const { return (x1 - x0) + (y1 - y0); }
        // The painted extent.
        Rect PaintedBox() const { return Rect(x0 - halfWidth, y0 - halfWidth, x1 + halfWidth, y1 + halfWidth); }
    };

    // A group of crosses, each a horizontal bar followed by its vertical
    // bar: four crosses (bottom, right, left, top) for centre and tombo
    // marks, eight for corner marks.
    struct Match {
        int32_t crossCount = 0;
        Bar bars[16];

        // The painted extent of cross `part`.
        Rect PartBox(int32_t part) const;
    };

    // A drawing segment of a sub-path in page space: a line (control points
    // equal to the ends) or a cubic curve.
    struct Segment {
        Point p0, c1, c2, p1;
        bool curve = false;
        bool Straight() const {
            return !curve || ((c1.x == p0.x && c1.y == p0.y) && (c2.x == p1.x && c2.y == p1.y));
        }
    };
    // The segments of the sub-path mapped through `m`; a rectangle is a
    // move, three lines and a close. False when a point is not finite.
    static bool ReadSegments(const GOSubPath& sub, const GMatrixBase<double>& m, std::vector<Segment>& out,
                             bool& closed);

    // No table holds more bars than this, and crosses and their
    // combinations are bounded so that a page of many thin lines in the
    // regions (a barcode, a hatch) ends quickly: beyond a bound the page
    // gives no match.
    static constexpr int32_t kMaxBars = 20000;
    static constexpr int64_t kMaxCrossTests = 4000000;
    static constexpr size_t kMaxCrosses = 2000;
    static constexpr int64_t kMaxCombinations = 1000000;

    GORegistrationMarksSupport();
    GORegistrationMarksSupport(const GORegistrationMarksSupport& other) = default;
    GORegistrationMarksSupport& operator=(const GORegistrationMarksSupport& other) = default;
    virtual ~GORegistrationMarksSupport();

    // Empties the bar and region tables.
    void Reset();

    // On only with a colour that has a colour space; off clears the colour.
    void SetCustomColor(bool enabled, const GOColorSpec& color);

    // The style's regions around `inner` (the trim box clipped to the media
    // box) reaching out beyond `outer` (the media box).
    virtual void SetSearchRegions(const Rect& inner, const Rect& outer) = 0;
    virtual uint32_t GetCertifyCategory() const { return 0x5000; }
    virtual bool IsMarkLength(double length) const = 0;
    virtual bool IsMarkLineWidth(double width) const = 0;

    // Fills the bar tables from the page's paths.
    void CollectBars(const GTable<GOVPathRecord>& paths);
    // Each replaces `out` with the groups of the style found, in the order
    // found; a group may share bars with another.
    void FindCenterMarks(std::vector<Match>& out);
    void FindIllustratorMarks(std::vector<Match>& out);
    void FindTomboMarks(std::vector<Match>& out);

    bool IsRegistrationColor(const GOColorSpec& color) const;
    bool InSearchRegion(double x, double y) const;
    // Whether the path is mark material, and whether by its stroke.
    bool QualifyPath(const GOVPathRecord& entry, bool& stroked) const;
    // Files the bar that sub-path `index` draws, if it draws one.
    bool CollectBar(const GOVPathRecord& entry, int32_t index, bool stroked);

    const std::vector<Bar>& GetHorizontalBars() const { return fHorizontal; }
    const std::vector<Bar>& GetVerticalBars() const { return fVertical; }
    const std::vector<Rect>& GetSearchRegions() const { return fRegions; }

protected:
    // The centre and tombo regions: above, left of, below and right of the
    // middle of the sides of `inner`, `halfWidth` to either side of it.
    void SideRegions(const Rect& inner, const Rect& outer, double halfWidth);

    std::vector<Rect> fRegions;

private:
    struct Cross {
        const Bar* h;
        const Bar* v;
    };
    // The crosses whose horizontal bar starts in each region, in the order
    // of the sorted tables; false when a bound was passed.
    bool BuildCrosses(bool centred, std::vector<std::vector<Cross>>& byRegion);
    void SortBars();
    // The centre and tombo matching: top, bottom, left and right crosses
    // whose lengths and positions agree within `tolerance`.
    void MatchSideCrosses(bool centred, double tolerance, bool byStroke, std::vector<Match>& out);

    std::vector<Bar> fHorizontal;
    std::vector<Bar> fVertical;

protected:
    // Tombo marks: bars painted as strokes (true) or as filled shapes.
    bool fStrokedParts = false;
};
