/*
 * Draws printer's marks for the trim box, the bleed box or both, on pages that have those boxes.
 * The style picks the layout: 0 puts marks outside the corners of the box, 1 runs them inwards
 * from a surrounding frame computed by MarksFrame, and other values draw nothing. AddBeginPage
 * reads the boxes and passes them to the Draw methods. These build the same lines twice, a wide
 * pass without ink and then a narrow one with full ink on top, and hand each path to AppendMark,
 * which flags it and adds it to the page.
 */
#include "GOVAddPageBoxMarks.h"

#include "GOColorSpec.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOTintValue.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVPageBoxMarksName = 473420;
constexpr int32_t kGOVPageBoxMarksNotReady = 473421;
constexpr uint32_t kGOVPageBoxMarksCertify = 0x0C01F080;
constexpr int32_t kGOVPageBoxMarksMessage = 4310570;
constexpr int32_t kGOVPageBoxMarksTrim = 4310571;
constexpr int32_t kGOVPageBoxMarksBleed = 4310572;
constexpr int32_t kGOVPageBoxMarksBoth = 4310573;
constexpr int32_t kGOVPageBoxMarksCorner = 4310574;
constexpr int32_t kGOVPageBoxMarksFrame = 4310575;
// Stroke adjustment On.
constexpr int32_t kGOVPageBoxMarksAdjustOn = 2;
constexpr double kGOVPageBoxMarksSmoothness = 0.001;
constexpr double kGOVPageBoxMarksFrameMargin = 23;

// Each line gets a subpath of its own, so no stroke connects one mark with the next.
void GOVPageBoxMarksLine(GOPath* path, double x0, double y0, double x1, double y1) {
    GOSubPath* line = new GOSubPath();
    path->AppendSubPath(line);
    line->MoveTo(GOSubPath::Point(x0, y0));
    line->LineTo(GOSubPath::Point(x1, y1));
}

// Moves the four edges outwards: (100, 100, 400, 500) grown by 23 gives (77, 77, 423, 523).
GOVAddPageBoxMarks::Rect GOVPageBoxMarksGrown(const GOVAddPageBoxMarks::Rect& r, double by) {
    return GOVAddPageBoxMarks::Rect(r.left - by, r.bottom - by, r.right + by, r.top + by);
}

// Shared edges count as contained, so a rectangle contains itself.
bool GOVPageBoxMarksContains(const GOVAddPageBoxMarks::Rect& outer, const GOVAddPageBoxMarks::Rect& inner) {
    return outer.left <= inner.left && outer.right >= inner.right && outer.bottom <= inner.bottom &&
           outer.top >= inner.top;
}
}  // namespace

GOVAddPageBoxMarks::GOVAddPageBoxMarks(bool trimMarks, bool bleedMarks, int32_t style)
    : fTrimMarks(trimMarks), fBleedMarks(bleedMarks), fStyle(style) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVPageBoxMarksCertify);
}

GOVAddPageBoxMarks::GOVAddPageBoxMarks(const GOVAddPageBoxMarks& other)
    : GOVDefaultAdd(other), fTrimMarks(other.fTrimMarks), fBleedMarks(other.fBleedMarks), fStyle(other.fStyle) {
    PublishParameters();
}

GOVAddPageBoxMarks::~GOVAddPageBoxMarks() = default;

void GOVAddPageBoxMarks::Register() { GOVRegistry::RegisterPrototype(new GOVAddPageBoxMarks(true, false, 0)); }

void GOVAddPageBoxMarks::GetName(GString& out) const { GStringTable::GetString(kGOVPageBoxMarksName, out); }

bool GOVAddPageBoxMarks::IsReady(GString& message) {
    if (fTrimMarks || fBleedMarks) return true;
    GStringTable::GetString(kGOVPageBoxMarksNotReady, message);
    return false;
}

// Unlike a select-all, this touches only the objects that carry the flag. The pop removes the
// selection made for it, which leaves the stack as it was.
void GOVAddPageBoxMarks::AppendClearLastAdded(GTable<GOVisitorBase*>& out) {
    AppendStep(out, new GOVSelectLastAdded());
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVAddPageBoxMarks::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendClearLastAdded(out);
    AppendStep(out, Clone());
}

void GOVAddPageBoxMarks::SaveParameters(GOValueDict& stored) {
    stored.PutBool(0, fTrimMarks);
    stored.PutBool(1, fBleedMarks);
    stored.PutLong(2, fStyle);
}

void GOVAddPageBoxMarks::LoadParameters(const GOValueDict& stored) {
    // These are the values the registered prototype starts with. They stand when the stored
    // version is not 1, and for a single value that is missing.
    fTrimMarks = true;
    fBleedMarks = false;
    fStyle = 0;
    if (GetStoredVersion(stored) == 1) {
        stored.GetBool(0, fTrimMarks);
        stored.GetBool(1, fBleedMarks);
        stored.GetLong(2, fStyle);
    }
    UpdateParameters();
}

void GOVAddPageBoxMarks::PublishParameters() {
    SetParameter(GBuffer("AddTrimMarks"), GValue(fTrimMarks));
    SetParameter(GBuffer("AddBleedMarks"), GValue(fBleedMarks));
    SetParameter(GBuffer("MarkStyle"), GValue(fStyle));
}

void GOVAddPageBoxMarks::UpdateParameters() {
    ReplaceParameter(GBuffer("AddTrimMarks"), GValue(fTrimMarks));
    ReplaceParameter(GBuffer("AddBleedMarks"), GValue(fBleedMarks));
    ReplaceParameter(GBuffer("MarkStyle"), GValue(fStyle));
}

void GOVAddPageBoxMarks::ApplyParameters() {
    // A parameter that is missing or of the wrong type leaves its field as it was.
    if (const GValue* value = FindParameter(GBuffer("AddTrimMarks")))
        if (value->GetType() == GValueImp::kTypeBool) value->GetValue(fTrimMarks);
    if (const GValue* value = FindParameter(GBuffer("AddBleedMarks")))
        if (value->GetType() == GValueImp::kTypeBool) value->GetValue(fBleedMarks);
    if (const GValue* value = FindParameter(GBuffer("MarkStyle")))
        if (value->GetType() == GValueImp::kTypeLong) value->GetValue(fStyle);
}

void GOVAddPageBoxMarks::SetUpMessages() {
    SetMessage(kGOVPageBoxMarksMessage);
    // With both kinds on, one combined text is used, so that case has to be tested first. With
    // neither kind, or a style other than 0 and 1, the matching record value is not set.
    if (fTrimMarks && fBleedMarks)
        SetRecordValue(GBuffer("Marks"), kGOVPageBoxMarksBoth);
    else if (fTrimMarks)
        SetRecordValue(GBuffer("Marks"), kGOVPageBoxMarksTrim);
    else if (fBleedMarks)
        SetRecordValue(GBuffer("Marks"), kGOVPageBoxMarksBleed);
    if (fStyle == 0)
        SetRecordValue(GBuffer("Style"), kGOVPageBoxMarksCorner);
    else if (fStyle == 1)
        SetRecordValue(GBuffer("Style"), kGOVPageBoxMarksFrame);
}

// Two lines per corner, where a is the gap to the box and b the length. For left 100, top 500, a 6
// and b 15, the top left corner gets a line from (94, 500) to (79, 500) and one from (100, 506) to
// (100, 521). The gap keeps ink off the corner itself.
GOPath* GOVAddPageBoxMarks::BuildCornerMarks(const Rect& r, double a, double b) {
    GOPath* path = new GOPath();
    GOVPageBoxMarksLine(path, r.left - a, r.top, r.left - a - b, r.top);
    GOVPageBoxMarksLine(path, r.left, r.top + a, r.left, r.top + a + b);
    GOVPageBoxMarksLine(path, r.right + a, r.top, r.right + a + b, r.top);
    GOVPageBoxMarksLine(path, r.right, r.top + a, r.right, r.top + a + b);
    GOVPageBoxMarksLine(path, r.right + a, r.bottom, r.right + a + b, r.bottom);
    GOVPageBoxMarksLine(path, r.right, r.bottom - a, r.right, r.bottom - a - b);
    GOVPageBoxMarksLine(path, r.left - a, r.bottom, r.left - a - b, r.bottom);
    GOVPageBoxMarksLine(path, r.left, r.bottom - a, r.left, r.bottom - a - b);
    return path;
}

// Two lines per corner, in line with the edges of the inner box i but starting at the outer frame
// o and running x inwards. With the frame's left at 77, the box's left at 100 and x 14, the line
// runs from 77 to 91 and stops 9 short of the box.
GOPath* GOVAddPageBoxMarks::BuildFrameMarks(const Rect& i, const Rect& o, double x) {
    GOPath* path = new GOPath();
    GOVPageBoxMarksLine(path, o.left, i.top, o.left + x, i.top);
    GOVPageBoxMarksLine(path, i.left, o.top, i.left, o.top - x);
    GOVPageBoxMarksLine(path, o.right, i.top, o.right - x, i.top);
    GOVPageBoxMarksLine(path, i.right, o.top, i.right, o.top - x);
    GOVPageBoxMarksLine(path, o.right, i.bottom, o.right - x, i.bottom);
    GOVPageBoxMarksLine(path, i.right, o.bottom, i.right, o.bottom + x);
    GOVPageBoxMarksLine(path, o.left, i.bottom, o.left + x, i.bottom);
    GOVPageBoxMarksLine(path, i.left, o.bottom, i.left, o.bottom + x);
    return path;
}

GOVAddPageBoxMarks::Rect GOVAddPageBoxMarks::MarksFrame(const Rect& media, const Rect& bleed, const Rect& trim) {
    const Rect around = GOVPageBoxMarksGrown(trim, kGOVPageBoxMarksFrameMargin);
    // If the bleed reaches more than 23 beyond the trim on any side, the frame is the trim grown
    // by 23 and the media box plays no part.
    if (!GOVPageBoxMarksContains(around, bleed)) return around;
    Rect frame = media;
    const Rect bleedAround = GOVPageBoxMarksGrown(bleed, kGOVPageBoxMarksFrameMargin);
    // Otherwise the frame is the media box, cut down to the bleed grown by 23. With media (0, 0,
    // 500, 600) and bleed (91, 91, 409, 509), the frame becomes (68, 68, 432, 532). When the media
    // box already lies inside the grown bleed, cutting would change nothing and is skipped.
    if (!GOVPageBoxMarksContains(bleedAround, media)) frame.Intersect(bleedAround);
    return frame;
}

GOColorSpec GOVAddPageBoxMarks::RegistrationColor(GOPage* page, double tint) {
    // The space's tint 1 paints its gray, so full ink on every plate is
    // gray 0.
    GODocument* document = page ? page->GetDocument() : nullptr;
    // In PDF a Separation space named All addresses every colorant at once, so the marks show on
    // each plate. Tint 0 is then no ink and tint 1 full ink. Without a page or document the space
    // is null.
    GOColorSpaceResource* space =
        document ? GOObjectFactory::GetInstance()->CreateGraySeparationSpace(document->GetGADoc(), GString("All"), 0)
                 : nullptr;
    return GOColorSpec(space, new GOTintValue(tint));
}

void GOVAddPageBoxMarks::SetStroke(GOPath* path, const GOColorSpec& color, double width) {
    path->SetStroked(true);
    path->SetFillRule(0);
    path->SetStrokeColor(color);
    path->SetLineWidth(width);
}

// Relies on the page having content, which AddBeginPage checks before any drawing. After this call
// the page holds the path, so the caller must not use it for another mark.
void GOVAddPageBoxMarks::AppendMark(GOPath* path, GOPage* page, GOVAddedObjects& added) {
    path->SetFlags(GOVSetLastAdded::kLastAddedFlag);
    page->GetContent()->Append(path);
    added.Append(path);
}

void GOVAddPageBoxMarks::DrawCornerMarks(const Rect& box, double offset, double length, GOPage* page,
                                         GOVAddedObjects& added) {
    // The order matters: the wide pass without ink lies below and the narrow inked one on top. The
    // difference in width leaves (1.25 - 0.25) / 2 = 0.5 of clear edge on each side, which keeps
    // the line visible over dark artwork. The other way round, the wide pass would cover the line.
    const struct {
        double tint;
        double width;
    } passes[] = {{0.0, 1.25}, {1.0, 0.25}};
    for (const auto& pass : passes) {
        GOPath* path = BuildCornerMarks(box, offset, length);
        SetStroke(path, RegistrationColor(page, pass.tint), pass.width);
        path->SetStrokeAdjustment(kGOVPageBoxMarksAdjustOn);
        AppendMark(path, page, added);
    }
}

void GOVAddPageBoxMarks::DrawFrameMarks(const Rect& box, const Rect& frame, double length, GOPage* page,
                                        GOVAddedObjects& added) {
    // The same two passes as for corner marks, with a thinner clear edge of (0.65 - 0.25) / 2 =
    // 0.2 on each side.
    const struct {
        double tint;
        double width;
    } passes[] = {{0.0, 0.65}, {1.0, 0.25}};
    for (const auto& pass : passes) {
        // A new path is needed for each pass because AppendMark gives it away to the page.
        GOPath* path = BuildFrameMarks(box, frame, length);
        SetStroke(path, RegistrationColor(page, pass.tint), pass.width);
        path->SetSmoothness(kGOVPageBoxMarksSmoothness);
        AppendMark(path, page, added);
    }
}

int32_t GOVAddPageBoxMarks::AddBeginPage(GOPage* page, GOVAddedObjects& added) {
    if (!page || !page->GetContent()) return 0;
    // A kind of mark that is switched on is still skipped when the page does not have that box.
    const bool trim = fTrimMarks && page->HasBox(GOPage::kTrimBox);
    const bool bleed = fBleedMarks && page->HasBox(GOPage::kBleedBox);
    if (fStyle == 0) {
        // Trim marks start 6 from their box and bleed marks 3, yet both end 21 away from it: 6 +
        // 15 and 3 + 18.
        if (trim) DrawCornerMarks(page->GetBox(GOPage::kTrimBox, false), 6, 15, page, added);
        if (bleed) DrawCornerMarks(page->GetBox(GOPage::kBleedBox, false), 3, 18, page, added);
    } else if (fStyle == 1) {
        const Rect media = page->GetBox(GOPage::kMediaBox, false);
        const Rect bleedBox = page->GetBox(GOPage::kBleedBox, false);
        const Rect trimBox = page->GetBox(GOPage::kTrimBox, false);
        // The frame depends on all three boxes, so they are read even if only one kind of mark is
        // drawn. Trim and bleed marks share it and so start from the same outer edges.
        const Rect frame = MarksFrame(media, bleedBox, trimBox);
        if (trim) DrawFrameMarks(trimBox, frame, 14, page, added);
        if (bleed) DrawFrameMarks(bleedBox, frame, 14, page, added);
    }
    // Whether anything was drawn is read from the list, which therefore has to be empty on entry.
    // Missing boxes and unknown styles end here without a logged hit.
    if (added.Count() == 0) return 0;
    LogHit();
    return 1;
}
