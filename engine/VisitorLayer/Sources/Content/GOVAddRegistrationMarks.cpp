/*
 * Draws four registration targets around the trim box of a page, built from plain vector paths.
 * AddBeginPage picks the layout from the style, a placing method computes the four centres, a
 * drawing method stacks the strokes and fills, and the Build methods supply bare geometry without
 * colour. The stacking order is part of the design: wide white shapes lie beneath thin black ones
 * to keep the marks readable on dark artwork. Finished paths go to the page through
 * GOVAddPageBoxMarks::AppendMark together with the set of added objects, whose count decides
 * whether a hit is logged.
 */
#include "GOVAddRegistrationMarks.h"

#include <cmath>

#include "GOColorSpec.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVAddPageBoxMarks.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVRegistrationMarksName = 473435;
constexpr uint32_t kGOVRegistrationMarksCertify = 0x0C01F080;
constexpr int32_t kGOVRegistrationMarksMessage = 4310600;
constexpr int32_t kGOVRegistrationMarksRing = 4310601;
constexpr int32_t kGOVRegistrationMarksCross = 4310602;
constexpr int32_t kGOVRegistrationMarksAdjustOn = 2;
constexpr double kGOVRegistrationMarksSmoothness = 0.001;
// The control distance of a quarter circle drawn as one cubic curve.
const double kGOVRegistrationMarksKappa = (std::sqrt(7.0) - 1) / 3;

// Each segment gets a subpath of its own, so the lines of a cross are not joined to each other.
void GOVRegistrationMarksSegment(GOPath* path, double x0, double y0, double x1, double y1) {
    GOSubPath* line = new GOSubPath();
    path->AppendSubPath(line);
    line->MoveTo(GOSubPath::Point(x0, y0));
    line->LineTo(GOSubPath::Point(x1, y1));
}

// Stroking is switched off so that a disc keeps exactly its built diameter, with no line width
// added around it.
void GOVRegistrationMarksFill(GOPath* path, const GOColorSpec& color) {
    path->SetStroked(false);
    path->SetFillRule(2);
    path->SetFillColor(color);
}
}  // namespace

// The style is not checked here. Styles 0 and 1 have a drawing; with another value AddBeginPage
// draws nothing.
GOVAddRegistrationMarks::GOVAddRegistrationMarks(int32_t style) : fStyle(style) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRegistrationMarksCertify);
}

GOVAddRegistrationMarks::GOVAddRegistrationMarks(const GOVAddRegistrationMarks& other)
    : GOVDefaultAdd(other), fStyle(other.fStyle) {
    PublishParameters();
}

GOVAddRegistrationMarks::~GOVAddRegistrationMarks() = default;

void GOVAddRegistrationMarks::Register() { GOVRegistry::RegisterPrototype(new GOVAddRegistrationMarks(0)); }

void GOVAddRegistrationMarks::GetName(GString& out) const {
    GStringTable::GetString(kGOVRegistrationMarksName, out);
}

void GOVAddRegistrationMarks::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    GOVAddPageBoxMarks::AppendClearLastAdded(out);
    AppendStep(out, Clone());
}

void GOVAddRegistrationMarks::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fStyle); }

// A record of a version other than 1 leaves style 0, and the parameter table is refreshed in
// either case.
void GOVAddRegistrationMarks::LoadParameters(const GOValueDict& stored) {
    fStyle = 0;
    if (GetStoredVersion(stored) == 1) stored.GetLong(0, fStyle);
    UpdateParameters();
}

void GOVAddRegistrationMarks::PublishParameters() { SetParameter(GBuffer("MarkStyle"), GValue(fStyle)); }

void GOVAddRegistrationMarks::UpdateParameters() { ReplaceParameter(GBuffer("MarkStyle"), GValue(fStyle)); }

// A missing value or one that is not an integer keeps the current style.
void GOVAddRegistrationMarks::ApplyParameters() {
    if (const GValue* value = FindParameter(GBuffer("MarkStyle")))
        if (value->GetType() == GValueImp::kTypeLong) value->GetValue(fStyle);
}

void GOVAddRegistrationMarks::SetUpMessages() {
    SetMessage(kGOVRegistrationMarksMessage);
    // A style outside 0 and 1 sets no record value.
    if (fStyle == 0)
        SetRecordValue(GBuffer("Style"), kGOVRegistrationMarksRing);
    else if (fStyle == 1)
        SetRecordValue(GBuffer("Style"), kGOVRegistrationMarksCross);
}

// Here d is the full length, centred on the point: d = 12 reaches 6 to each side. BuildCross
// treats its d differently.
GOPath* GOVAddRegistrationMarks::BuildLine(double x, double y, bool horizontal, double d) {
    GOPath* path = new GOPath();
    if (horizontal)
        GOVRegistrationMarksSegment(path, x - d / 2, y, x + d / 2, y);
    else
        GOVRegistrationMarksSegment(path, x, y - d / 2, x, y + d / 2);
    return path;
}

// Here d is half the long arm's length, and the short arm is half as long. With d = 14 and
// horizontal set, the cross is 28 wide and 14 high; otherwise it is 14 wide and 28 high.
GOPath* GOVAddRegistrationMarks::BuildCross(double x, double y, bool horizontal, double d) {
    const double h = horizontal ? d : d / 2;
    const double v = horizontal ? d / 2 : d;
    GOPath* path = new GOPath();
    GOVRegistrationMarksSegment(path, x - h, y, x + h, y);
    GOVRegistrationMarksSegment(path, x, y - v, x, y + v);
    return path;
}

// c is the length of each diagonal, so its ends lie on a circle of diameter c. For c = 6.2 the
// offset e is about 2.19 along both axes.
GOPath* GOVAddRegistrationMarks::BuildDiagonalCross(double x, double y, double c) {
    const double e = std::sqrt(c * c / 2) / 2;
    GOPath* path = new GOPath();
    GOVRegistrationMarksSegment(path, x - e, y - e, x + e, y + e);
    GOVRegistrationMarksSegment(path, x - e, y + e, x + e, y - e);
    return path;
}

// c is the diameter. Four cubic curves run counterclockwise from the rightmost point and end where
// they began.
GOPath* GOVAddRegistrationMarks::BuildCircle(double x, double y, double c) {
    typedef GOSubPath::Point P;
    const double r = c / 2;
    // The factor is about 0.549, so a radius of 3 puts the control points about 1.65 from the ends
    // of each quarter.
    const double q = kGOVRegistrationMarksKappa * r;
    GOPath* path = new GOPath();
    GOSubPath* circle = new GOSubPath();
    path->AppendSubPath(circle);
    circle->MoveTo(P(x + r, y));
    circle->CurveTo(P(x + r, y + q), P(x + q, y + r), P(x, y + r));
    circle->CurveTo(P(x - q, y + r), P(x - r, y + q), P(x - r, y));
    circle->CurveTo(P(x - r, y - q), P(x - q, y - r), P(x, y - r));
    circle->CurveTo(P(x + q, y - r), P(x + r, y - q), P(x + r, y));
    // The last curve already returns to the start; closing joins the two ends there instead of
    // leaving two line caps.
    circle->Close();
    return path;
}

// With c = 6 the ring is 10 across, the lines are 12 long and so pass the ring by 1 at each end,
// and the disc is 6 across. c must be above 1 for the ring to have a positive size.
void GOVAddRegistrationMarks::DrawRingTarget(double x, double y, double c, GOPage* page, GOVAddedObjects& added) {
    const GOColorSpec white = GOVAddPageBoxMarks::RegistrationColor(page, 0.0);
    const GOColorSpec black = GOVAddPageBoxMarks::RegistrationColor(page, 1.0);
    auto stroke = [&](GOPath* path, const GOColorSpec& color, double width) {
        GOVAddPageBoxMarks::SetStroke(path, color, width);
        path->SetStrokeAdjustment(kGOVRegistrationMarksAdjustOn);
        GOVAddPageBoxMarks::AppendMark(path, page, added);
    };
    // White at 1.25 under black at 0.25 leaves a white edge of 0.5 on both sides of the ring and
    // the lines.
    stroke(BuildCircle(x, y, 2 * (c - 1)), white, 1.25);
    stroke(BuildLine(x, y, false, 2 * c), white, 1.25);
    stroke(BuildLine(x, y, true, 2 * c), white, 1.25);
    stroke(BuildCircle(x, y, 2 * (c - 1)), black, 0.25);
    // Comes after the black ring but before the black lines and the disc. The disc covers its
    // inner half, leaving a white gap of 0.625 around the disc that the black lines still cross.
    stroke(BuildCircle(x, y, c), white, 1.25);
    stroke(BuildLine(x, y, false, 2 * c), black, 0.25);
    stroke(BuildLine(x, y, true, 2 * c), black, 0.25);
    GOPath* disc = BuildCircle(x, y, c);
    GOVRegistrationMarksFill(disc, black);
    GOVAddPageBoxMarks::AppendMark(disc, page, added);
    // The lines have the disc's diameter, so the cross turns white inside the disc and continues
    // in black outside it.
    stroke(BuildLine(x, y, false, c), white, 0.25);
    stroke(BuildLine(x, y, true, c), white, 0.25);
}

// d goes to BuildCross as the half length of the long arm, while e and f are the diameters of ring
// and disc.
void GOVAddRegistrationMarks::DrawCrossTarget(double x, double y, bool horizontal, double d, double e, double f,
                                              GOPage* page, GOVAddedObjects& added) {
    const GOColorSpec white = GOVAddPageBoxMarks::RegistrationColor(page, 0.0);
    const GOColorSpec black = GOVAddPageBoxMarks::RegistrationColor(page, 1.0);
    auto stroke = [&](GOPath* path, const GOColorSpec& color, double width) {
        GOVAddPageBoxMarks::SetStroke(path, color, width);
        path->SetSmoothness(kGOVRegistrationMarksSmoothness);
        GOVAddPageBoxMarks::AppendMark(path, page, added);
    };
    auto fill = [&](GOPath* path, const GOColorSpec& color) {
        GOVRegistrationMarksFill(path, color);
        GOVAddPageBoxMarks::AppendMark(path, page, added);
    };
    // White at 0.65 under black at 0.25 leaves an edge of 0.2 on both sides.
    stroke(BuildCross(x, y, horizontal, d), white, 0.65);
    stroke(BuildCircle(x, y, e), white, 0.65);
    // With f = 6.2 the white disc is 6.4 across and the later black one 6.0, which leaves a white
    // rim of 0.2. The black cross is drawn between the two, so it crosses the rim but not the
    // disc.
    fill(BuildCircle(x, y, f + 0.2), white);
    stroke(BuildCross(x, y, horizontal, d), black, 0.25);
    stroke(BuildCircle(x, y, e), black, 0.25);
    fill(BuildCircle(x, y, f - 0.2), black);
    // Must come last, as it shows only on top of the black disc.
    stroke(BuildDiagonalCross(x, y, f), white, 0.25);
}

// Centres lie a + b / 2 outside the trim edges. With 6 and 15 that is 13.5; a ring target of size
// 6 reaches 6 each way and so occupies 7.5 to 19.5 from the trim.
void GOVAddRegistrationMarks::PlaceSideTargets(const Rect& t, double a, double b, double size, GOPage* page,
                                               GOVAddedObjects& added) {
    const double cx = (t.left + t.right) / 2;
    const double cy = (t.bottom + t.top) / 2;
    DrawRingTarget(cx, t.top + a + b / 2, size, page, added);
    DrawRingTarget(cx, t.bottom - a - b / 2, size, page, added);
    DrawRingTarget(t.left - a - b / 2, cy, size, page, added);
    DrawRingTarget(t.right + a + b / 2, cy, size, page, added);
}

// Centres follow the middle of the trim box along an edge, but the frame across it. The long arm
// runs along the edge. With b and d both 14, the short arm reaches 7 each way and exactly fills
// the band just inside the frame edge.
void GOVAddRegistrationMarks::PlaceFrameTargets(const Rect& t, const Rect& f, double b, double d, double e,
                                                double disc, GOPage* page, GOVAddedObjects& added) {
    const double cx = (t.left + t.right) / 2;
    const double cy = (t.bottom + t.top) / 2;
    DrawCrossTarget(cx, f.top - b / 2, true, d, e, disc, page, added);
    DrawCrossTarget(cx, f.bottom + b / 2, true, d, e, disc, page, added);
    DrawCrossTarget(f.left + b / 2, cy, false, d, e, disc, page, added);
    DrawCrossTarget(f.right - b / 2, cy, false, d, e, disc, page, added);
}

int32_t GOVAddRegistrationMarks::AddBeginPage(GOPage* page, GOVAddedObjects& added) {
    // The targets are positioned from the trim box, so a page without one is skipped, as is a page
    // without content.
    if (!page || !page->GetContent() || !page->HasBox(GOPage::kTrimBox)) return 0;
    const Rect trim = page->GetBox(GOPage::kTrimBox, false);
    if (fStyle == 0) {
        PlaceSideTargets(trim, 6, 15, 6, page, added);
    } else if (fStyle == 1) {
        const Rect frame = GOVAddPageBoxMarks::MarksFrame(page->GetBox(GOPage::kMediaBox, false),
                                                          page->GetBox(GOPage::kBleedBox, false), trim);
        PlaceFrameTargets(trim, frame, 14, 14, 10, 6.2, page, added);
    }
    // Nothing added means no hit, so an unknown style is not reported as a change.
    if (added.Count() == 0) return 0;
    LogHit();
    return 1;
}
