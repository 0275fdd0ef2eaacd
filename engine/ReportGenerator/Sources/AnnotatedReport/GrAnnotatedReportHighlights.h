#pragma once
// The overlays of an annotated report: annotations of the private subtype
// "ZQRN:AnnotatedReport" whose appearance covers their page with a
// translucent colour and leaves a hole around each area of an item. An
// item's highlight has its areas as holes, the plain overlay of a page has
// none, and the overlay of the empty group has one hole larger than itself
// (it shows nothing). Optional content shows one set of them at a time.
//
// The overlay rectangle reaches four page heights beyond the MediaBox on
// every side, so that it also covers what a viewer shows around the page.
// A page whose MediaBox has an infinite or undefined side gets no overlay,
// and an area with a coordinate that is no finite number is left out: no
// non-finite number is ever written.
#include <cstdint>
#include <vector>

#include "GADict.h"
#include "GDict.h"
#include "GNonCopyable.h"
#include "GOColorSpec.h"
#include "GOVCollectVisitors.h"
#include "GRectBase.h"
#include "GTable.h"

class GADoc;
class GODocument;
class GrAnnotatedReportSummary;
class GrReportItem;

class GrAnnotatedReportHighlights : public GNonCopyable {
public:
    // How far every area is grown.
    static constexpr double kAreaMargin = 5;
    // The overlay's annotation flags: read-only and locked.
    static constexpr int32_t kOverlayFlags = 192;
    // The constant fill opacity of the overlay colour.
    static constexpr double kOverlayOpacity = 0.3;

    // Neither the document nor the summary is owned; the colour is copied.
    GrAnnotatedReportHighlights(GODocument* document, GrAnnotatedReportSummary* summary, const GOColorSpec& colour);
    ~GrAnnotatedReportHighlights();

    // Each call adds a new overlay to the page with the item's areas on it
    // as holes. The annotation's dictionary; empty when the page gets none.
    GADict MakeItemHighlight(int32_t pageIndex, const GrReportItem& item);
    // The page's overlay without holes, made on the first call.
    GADict GetPageOverlay(int32_t pageIndex);
    // The overlay of the first page whose one hole takes in the whole
    // overlay.
    GADict MakeEmptyGroupOverlay();
    GADict MakeOverlay(int32_t pageIndex, const GTable<GOVQuad>& areas);

    // The overlay rectangle of a MediaBox; false when it is not finite.
    static bool OverlayRect(const GRectBase<double>& mediaBox, GRectBase<double>& out);

private:
    GODocument* fDocument;
    GrAnnotatedReportSummary* fSummary;
    GOColorSpec fColour;
    GDict<int32_t, GADict> fPageOverlays;
};

// A new indirect annotation dictionary: "Subtype", "Type" /Annot, "Rect"
// (left, bottom, right, top) and "Border" [0 0 0].
GADict MakeAnnotationDict(const GADoc& document, const char* subtype, const GRectBase<double>& rect);

// Grows the quadrilateral outward by `d`: a point becomes a square of side
// 2d, a line a rectangle 2d wide reaching d past both ends, and any other
// shape has each edge moved outward by d.
void InflateQuad(GOVQuad& quad, double d);

// The quads sorted into groups whose bounding boxes do not overlap
// (touching counts as overlapping). A quad whose box equals or lies inside
// an overlapping one of a group is dropped; one whose box contains it
// takes its place.
std::vector<std::vector<GOVQuad>> GroupQuads(const GTable<GOVQuad>& quads);
