/*
 * Covers pages with a coloured overlay that leaves holes around the areas of a report item, each
 * overlay being an annotation with its own appearance form. MakeOverlay does the work for the
 * public makers: it drops unusable quads, widens the rest with InflateQuad, sorts them with
 * GroupQuads so that overlapping holes do not cancel out, and draws them under the even-odd rule.
 * Page overlays without holes are cached by page index; item highlights are made anew on each
 * call.
 */
#include "GrAnnotatedReportHighlights.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "GAArray.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOXObjectResource.h"
#include "GSharedObject.h"
#include "GrAnnotatedReportSummary.h"

namespace {

typedef GPointBase<double> ARHPoint;

// Compares within the engine's absolute and relative tolerance, read on each call, so the geometry
// below follows the current engine setting.
bool ARHEqual(double a, double b) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(a, b, tolerance.tolerance, tolerance.relative);
}

bool ARHSamePoint(const ARHPoint& p, const ARHPoint& q) { return ARHEqual(p.x, q.x) && ARHEqual(p.y, q.y); }

double ARHAngle(double dx, double dy) { return std::atan2(dy, dx) * 57.29577951308232; }

bool ARHUpright(double angle) { return ARHEqual(angle, 90) || ARHEqual(angle, -90); }

// A vertical direction gives plus or minus DBL_MAX instead of a division by zero, and two
// coinciding points give 0.
double ARHSlope(double dx, double dy) {
    if (ARHEqual(dx, 0)) {
        if (ARHEqual(dy, 0)) return 0;
        return dy < 0 ? -DBL_MAX : DBL_MAX;
    }
    return dy / dx;
}

// The rotation by `degrees` about the origin.
ARHPoint ARHRotate(const ARHPoint& p, double degrees) {
    // Keeps the coordinates exact when no turn is needed, free of rounding from the sine and
    // cosine.
    if (degrees == 0) return p;
    const double r = degrees / 57.29577951308232;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return ARHPoint(p.x * c - p.y * s, p.x * s + p.y * c);
}

// The turn that makes the direction upright: none when it is already.
double ARHUprightTurn(const ARHPoint& from, const ARHPoint& to) {
    // The direction from (0, 0) to (10, 0) has angle 0 and gets a turn of 90, which makes it (0,
    // 10). One pointing straight down counts as upright and is not turned.
    const double angle = ARHAngle(to.x - from.x, to.y - from.y);
    return ARHUpright(angle) ? 0 : 90 - angle;
}

bool ARHFinite(const GOVQuad& quad) {
    for (const ARHPoint& p : quad.corners)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

GRectBase<double> ARHBox(const GOVQuad& quad) {
    GRectBase<double> box(quad.corners[0].x, quad.corners[0].y, quad.corners[0].x, quad.corners[0].y);
    for (const ARHPoint& p : quad.corners) {
        box.left = std::min(box.left, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

bool ARHOverlap(const GRectBase<double>& a, const GRectBase<double>& b) {
    // Boxes that merely touch count as overlapping, so quads sharing an edge are not put side by
    // side in one group.
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

bool ARHNotBelow(double a, double b) { return a >= b || ARHEqual(a, b); }

// Whether `inner` lies inside `outer` (equal sides count as inside).
bool ARHInside(const GRectBase<double>& inner, const GRectBase<double>& outer) {
    return ARHNotBelow(inner.left, outer.left) && ARHNotBelow(inner.bottom, outer.bottom) &&
           ARHNotBelow(outer.right, inner.right) && ARHNotBelow(outer.top, inner.top);
}

// Moves corner `k` (an index that may lie outside 0..3) of the turned quad
// sideways by `offset`; while the edge it leads into (forward, or back
// from it) is upright, that edge moves whole and is done, else the corner
// slides along it. `limit` keeps a degenerate quad from going round.
void ARHMoveCorner(ARHPoint* q, bool* done, int32_t k, double offset, int32_t step, int32_t limit) {
    for (int32_t depth = 0; depth < limit; ++depth, k += step) {
        ARHPoint& corner = q[(k % 4 + 4) % 4];
        const ARHPoint& neighbour = q[((k + step) % 4 + 4) % 4];
        const double dx = neighbour.x - corner.x;
        const double dy = neighbour.y - corner.y;
        // Edge n runs from corner n to corner n + 1, so a backward step names the edge by the
        // corner it arrives at.
        const int32_t edge = step > 0 ? k : k + step;
        const double x0 = corner.x;
        const double y0 = corner.y;
        corner.x += offset;
        if (ARHEqual(dx, 0) && !ARHEqual(dy, 0)) {
            done[(edge % 4 + 4) % 4] = true;
            continue;
        }
        if (step > 0) {
            // Puts the shifted corner back on the line through its old place and its neighbour, so
            // the adjoining edge keeps its direction and merely changes length.
            corner.y = y0 + (corner.x - x0) * ARHSlope(dx, dy);
        } else {
            corner.y = neighbour.y + (corner.x - neighbour.x) * ARHSlope(-dx, -dy);
        }
        return;
    }
}

// Pushes the edges outwards by d one after another. For the square from (0, 0) to (10, 10) and d =
// 2, edge 0 is turned upright, the other corners lie at x = -10, so the offset is +2; turned back,
// the edge lies at y = -2. After the four edges the square runs from -2 to 12 both ways.
void ARHInflatePolygon(GOVQuad& quad, double d) {
    bool done[4] = {false, false, false, false};
    for (int32_t i = 0; i < 4; ++i) {
        // An edge already moved along with a neighbour in the same line must not be moved by d
        // again.
        if (done[i]) continue;
        const ARHPoint origin = quad.corners[i];
        const double turn = ARHUprightTurn(quad.corners[i], quad.corners[(i + 1) % 4]);
        ARHPoint q[4];
        for (int32_t k = 0; k < 4; ++k)
            q[k] = ARHRotate(ARHPoint(quad.corners[k].x - origin.x, quad.corners[k].y - origin.y), turn);
        double offset = -d;
        // Looks for a corner off the edge's line to learn on which side the quad lies, and picks
        // the offset away from it. If none is found, -d stands.
        for (int32_t k = i + 2; k <= i + 4; ++k) {
            const double x = q[k % 4].x;
            if (!ARHEqual(x, 0)) {
                offset = x < 0 ? d : -d;
                break;
            }
        }
        ARHMoveCorner(q, done, i + 1, offset, 1, 3);
        ARHMoveCorner(q, done, i, offset, -1, 3);
        done[i] = true;
        for (int32_t k = 0; k < 4; ++k) {
            const ARHPoint back = ARHRotate(q[k], -turn);
            // Written back in each round, because the next edge starts from corners already moved.
            quad.corners[k] = ARHPoint(back.x + origin.x, back.y + origin.y);
        }
    }
}

}  // namespace

// Quads with fewer than three distinct corners have no inside to tell the outward side by, so they
// are built up separately. The first corner is always distinct, so count is at least 1.
void InflateQuad(GOVQuad& quad, double d) {
    ARHPoint distinct[4];
    int32_t count = 0;
    for (const ARHPoint& corner : quad.corners) {
        bool seen = false;
        for (int32_t k = 0; k < count && !seen; ++k) seen = ARHSamePoint(distinct[k], corner);
        if (!seen) distinct[count++] = corner;
    }
    // A point becomes a square of side 2d: (5, 5) with d = 2 gives (3, 3) to (7, 7).
    if (count == 1) {
        const ARHPoint p = distinct[0];
        quad.corners[0] = ARHPoint(p.x - d, p.y - d);
        quad.corners[1] = ARHPoint(p.x + d, p.y - d);
        quad.corners[2] = ARHPoint(p.x + d, p.y + d);
        quad.corners[3] = ARHPoint(p.x - d, p.y + d);
        return;
    }
    // A segment becomes a rectangle that reaches d beyond it on all sides, built upright and
    // turned back. From (0, 0) to (10, 0) with d = 2 it covers -2 to 12 across and -2 to 2 in
    // height.
    if (count == 2) {
        const double turn = ARHUprightTurn(distinct[0], distinct[1]);
        const ARHPoint p = ARHRotate(distinct[0], turn);
        const ARHPoint q = ARHRotate(distinct[1], turn);
        const double low = std::min(p.y, q.y);
        const double high = std::max(p.y, q.y);
        quad.corners[0] = ARHRotate(ARHPoint(p.x - d, low - d), -turn);
        quad.corners[1] = ARHRotate(ARHPoint(p.x + d, low - d), -turn);
        quad.corners[2] = ARHRotate(ARHPoint(p.x + d, high + d), -turn);
        quad.corners[3] = ARHRotate(ARHPoint(p.x - d, high + d), -turn);
        return;
    }
    ARHInflatePolygon(quad, d);
}

// Places each quad in the first group that has room, judging by bounding boxes. Take boxes
// spanning 0 to 10, 5 to 15 and 20 to 30 across at one height: the first opens group 0, the second
// partly overlaps it and opens group 1, and the third goes into group 0. The boxes table runs
// parallel to the groups and must change with them.
std::vector<std::vector<GOVQuad>> GroupQuads(const GTable<GOVQuad>& quads) {
    std::vector<std::vector<GOVQuad>> groups;
    std::vector<std::vector<GRectBase<double>>> boxes;
    for (int32_t n = 0; n < quads.Count(); ++n) {
        const GOVQuad& quad = quads[n];
        const GRectBase<double> box = ARHBox(quad);
        bool placed = false;
        for (size_t g = 0; g < groups.size() && !placed; ++g) {
            bool overlapped = false;
            for (size_t e = 0; e < groups[g].size() && !placed; ++e) {
                if (!ARHOverlap(box, boxes[g][e])) continue;
                overlapped = true;
                if (ARHInside(box, boxes[g][e])) {
                    placed = true;  // dropped: its hole is there already
                } else if (ARHInside(boxes[g][e], box)) {
                    groups[g][e] = quad;
                    boxes[g][e] = box;
                    placed = true;
                }
            }
            if (!placed && !overlapped) {
                groups[g].push_back(quad);
                boxes[g].push_back(box);
                placed = true;
            }
        }
        if (!placed) {
            groups.emplace_back(1, quad);
            boxes.emplace_back(1, box);
        }
    }
    return groups;
}

// The dictionary is indirect so that other objects can refer to it. It is not on a page yet;
// adding it is up to the caller. Three zeros for the border keep viewers from drawing a frame.
GADict MakeAnnotationDict(const GADoc& document, const char* subtype, const GRectBase<double>& rect) {
    GADict dict(document, kGAIndirect);
    dict.Put(GName("Subtype"), GAName(document, GBuffer(subtype), kGADirect));
    dict.Put(GName("Type"), GAName(document, GBuffer("Annot"), kGADirect));
    GAArray numbers(document, kGADirect);
    for (double value : {rect.left, rect.bottom, rect.right, rect.top})
        numbers.Append(GANumber(document, value, kGADirect));
    dict.Put(GName("Rect"), numbers);
    GAArray border(document, kGADirect);
    for (int32_t i = 0; i < 3; ++i) border.Append(GANumber(document, 0, kGADirect));
    dict.Put(GName("Border"), border);
    return dict;
}

GrAnnotatedReportHighlights::GrAnnotatedReportHighlights(GODocument* document, GrAnnotatedReportSummary* summary,
                                                         const GOColorSpec& colour)
    : fDocument(document), fSummary(summary), fColour(colour), fPageOverlays(7) {}

GrAnnotatedReportHighlights::~GrAnnotatedReportHighlights() = default;

// Each call puts a further annotation on the page, so a caller that needs the highlight again has
// to keep the result.
GADict GrAnnotatedReportHighlights::MakeItemHighlight(int32_t pageIndex, const GrReportItem& item) {
    return MakeOverlay(pageIndex, fSummary->GetItemQuads(pageIndex, item));
}

GADict GrAnnotatedReportHighlights::GetPageOverlay(int32_t pageIndex) {
    if (const GADict* cached = fPageOverlays.Lookup(pageIndex)) return *cached;
    const GADict overlay = MakeOverlay(pageIndex, GTable<GOVQuad>());
    // The result is cached even when it is an empty dictionary, so a page with an unusable media
    // box is not tried again.
    fPageOverlays.Set(pageIndex, overlay);
    return overlay;
}

// An overlay on the first page that shows nothing: its one hole spans the whole overlay rectangle,
// and the even-odd rule leaves that unpainted.
GADict GrAnnotatedReportHighlights::MakeEmptyGroupOverlay() {
    GRectBase<double> rect;
    if (!OverlayRect(fDocument->GetPage(0)->GetBox(GOPage::kMediaBox, false), rect)) return GADict();
    GOVQuad whole;
    whole.corners[0] = ARHPoint(rect.left, rect.bottom);
    whole.corners[1] = ARHPoint(rect.right, rect.bottom);
    whole.corners[2] = ARHPoint(rect.right, rect.top);
    whole.corners[3] = ARHPoint(rect.left, rect.top);
    GTable<GOVQuad> areas;
    areas.Append(whole);
    return MakeOverlay(0, areas);
}

bool GrAnnotatedReportHighlights::OverlayRect(const GRectBase<double>& box, GRectBase<double>& out) {
    // The margin is four page heights on each of the four sides. For 0, 0, 612, 792 it is 3168,
    // giving -3168, -3168, 3780, 3960. On false, out holds values that must not be used.
    const double margin = 4 * (box.top - box.bottom);
    out = GRectBase<double>(box.left - margin, box.bottom - margin, box.right + margin, box.top + margin);
    return std::isfinite(out.left) && std::isfinite(out.bottom) && std::isfinite(out.right) &&
           std::isfinite(out.top);
}

// Returns an empty dictionary, with nothing added to the page, when the media box gives no finite
// rectangle; callers have to expect that.
GADict GrAnnotatedReportHighlights::MakeOverlay(int32_t pageIndex, const GTable<GOVQuad>& areas) {
    GSharedObject<GOPage> page = fDocument->GetPage(pageIndex);
    GRectBase<double> rect;
    if (!OverlayRect(page->GetBox(GOPage::kMediaBox, false), rect)) return GADict();
    const GADoc& doc = fDocument->GetGADoc();
    GADict dict = MakeAnnotationDict(doc, "ZQRN:AnnotatedReport", rect);
    dict.Put(GName("F"), GANumber(doc, kOverlayFlags, kGADirect));

    GTable<GOVQuad> grown;
    for (int32_t i = 0; i < areas.Count(); ++i) {
        if (!ARHFinite(areas[i])) continue;
        GOVQuad quad = areas[i];
        InflateQuad(quad, kAreaMargin);
        grown.Append(quad);
    }
    // Grouping comes after widening, since areas that were apart may overlap once they have grown.
    const std::vector<std::vector<GOVQuad>> groups = GroupQuads(grown);

    auto addRect = [&rect](GOPathBase& path) {
        auto* outline = new GOSubPath();
        outline->SetRectangle(rect);
        path.AppendSubPath(outline);
    };
    auto addHoles = [](GOPathBase& path, const std::vector<GOVQuad>& holes) {
        for (const GOVQuad& hole : holes) {
            auto* contour = new GOSubPath();
            contour->MoveTo(hole.corners[0]);
            for (int32_t k = 1; k < 4; ++k) contour->LineTo(hole.corners[k]);
            path.AppendSubPath(contour);
        }
    };
    auto* path = new GOPath();
    addRect(*path);
    // With no areas there is no group, and the rectangle stays covered in full. A point in one
    // hole lies within two outlines, which is even and so clear; in two overlapping holes it would
    // lie within three and be painted again, hence the clips for several groups.
    if (groups.size() == 1) addHoles(*path, groups[0]);
    path->SetFillRule(1);
    path->SetStroked(false);
    path->SetFillColor(fColour);
    path->SetFillAlpha(kOverlayOpacity);
    if (groups.size() > 1) {
        // Holes of one group do not overlap, so the even-odd rule keeps each
        // clear; each further group clips the rest.
        for (const std::vector<GOVQuad>& group : groups) {
            GOPath shape;
            addRect(shape);
            addHoles(shape, group);
            auto* clip = new GOClipPath(shape);
            clip->SetFillRule(1);
            path->AddClip(clip);
        }
    }

    GOContextScope scope(fDocument);
    GOForm form(doc, rect);
    form.GetContent()->Append(path);
    form.WriteContent(true);
    GADict appearance(doc, kGAIndirect);
    appearance.Put(GName("N"), form.GetResource()->GetObject());
    dict.Put(GName("AP"), appearance);

    // The annotation is already on the page when the dictionary is returned, so callers refer to
    // it but do not add it again.
    page->AddAnnotation(GOObjectFactory::GetInstance()->CreateAnnotation(dict));
    return dict;
}
