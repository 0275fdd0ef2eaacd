/*
 * Finds painted objects that come near or cross a trim edge without reaching the outer limit set
 * for that edge. SelectBeginPage must run first: it turns the page boxes and margins into fInner,
 * fTrim and fOuter, which the later tests share. SelectElement, SelectPath, SelectBeginForm and
 * TestSubPath drop what cannot show, sort out the rest by bounding box in IsEdgeCandidate, and
 * leave the costlier hit tests on the real shape to IsCloseToAnyEdge. The margins are also kept as
 * named parameters, which ShowValues and ReadValues exchange with another visitor.
 */
#include "GOVSelectCloseToPageEdge.h"

#include <cmath>

#include "GBuffer.h"
#include "GNumerics.h"
#include "GOClipPath.h"
#include "GOClippingObject.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectHitElement.h"
#include "GOValueDict.h"
#include "GPointBase.h"
#include "GQuad.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectCloseToPageEdgeName = 494368;
constexpr int32_t kGOVSelectCloseToPageEdgeDescription = 494369;
constexpr uint32_t kGOVSelectCloseToPageEdgeCategory = 0x4020;
// How far inside the zones a box must lie to count as inside, and how far
// the zones are shrunk before a box must touch them.
constexpr double kGOVEdgeEpsilon = 0.001;
// How far a strip or a line is grown before its hit test.
constexpr double kGOVEdgeStripGrowth = 1.0;

typedef GRectBase<double> Rect;

// Must hold the same names as OV_EDGE_PARAMETERS. ShowValues and ReadValues walk this list, so a
// name that is absent here would not pass between visitors.
const char* const kGOVEdgeKeys[] = {
    "CloseToTrim_ValueLeft",        "CloseToTrim_ValueRight",        "CloseToTrim_ValueTop",
    "CloseToTrim_ValueBottom",      "CloseToTrim_MirrorMargin",      "ExtendBeyondTrimChoice",
    "ExtendBeyondTrim_ValueLeft",   "ExtendBeyondTrim_ValueRight",   "ExtendBeyondTrim_ValueTop",
    "ExtendBeyondTrim_ValueBottom", "ExtendBeyondTrim_MirrorMargin", "DubiousCheck"};

// The unrotated edges: 0 left (x0), 1 right (x1), 2 bottom (y0), 3 top (y1).
enum GOVEdge { kGOVEdgeX0 = 0, kGOVEdgeX1 = 1, kGOVEdgeY0 = 2, kGOVEdgeY1 = 3 };

// Moves an edge towards the box centre by `amount` (outwards when negative).
void GOVEdgeMoveInwards(Rect& box, int edge, double amount) {
    // Left and bottom grow and right and top shrink, so a positive amount makes the box smaller at
    // whichever edge is named. Any index other than the first three is handled as the top.
    switch (edge) {
        case kGOVEdgeX0: box.left += amount; break;
        case kGOVEdgeX1: box.right -= amount; break;
        case kGOVEdgeY0: box.bottom += amount; break;
        default: box.top -= amount; break;
    }
}

// Nothing stops the sides from crossing when the box is narrower than twice the amount. A negative
// amount grows the box, which GOVEdgeGrown relies on.
Rect GOVEdgeShrunk(const Rect& box, double by) {
    return Rect(box.left + by, box.bottom + by, box.right - by, box.top - by);
}

Rect GOVEdgeGrown(const Rect& box, double by) { return GOVEdgeShrunk(box, -by); }

// The unrotated edge under each displayed edge (left, right, top, bottom)
// by rotation; null for a rotation that is no multiple of 90.
const int* GOVEdgeTable(int32_t rotation) {
    // Rows are the rotations 0, 90, 180 and 270; columns are the displayed left, right, top and
    // bottom. At 90 the displayed left is the stored bottom edge, so a left margin of 10 raises
    // box.bottom by 10.
    static const int kTable[4][4] = {{kGOVEdgeX0, kGOVEdgeX1, kGOVEdgeY1, kGOVEdgeY0},
                                     {kGOVEdgeY0, kGOVEdgeY1, kGOVEdgeX0, kGOVEdgeX1},
                                     {kGOVEdgeX1, kGOVEdgeX0, kGOVEdgeY0, kGOVEdgeY1},
                                     {kGOVEdgeY1, kGOVEdgeY0, kGOVEdgeX1, kGOVEdgeX0}};
    switch (rotation) {
        case 0: return kTable[0];
        case 90: return kTable[1];
        case 180: return kTable[2];
        case 270: return kTable[3];
        default: return nullptr;
    }
}

// Text and paths that are neither filled nor stroked, and objects whose box
// is no wider or higher than the engine tolerance (text of blank glyphs),
// paint nothing and so cannot leave a sliver.
bool GOVEdgePaintsNothing(GOElement* element, const Rect& box) {
    const double flat = GEngineTolerance::kDefault;
    // The comparisons are negated so that a box with a NaN or reversed side counts as flat too.
    if (!(box.right - box.left > flat) || !(box.top - box.bottom > flat)) return true;
    if (const auto* text = dynamic_cast<const GOText*>(element)) return !text->IsFilled() && !text->IsStroked();
    if (const auto* path = dynamic_cast<const GOPath*>(element)) return !path->IsFilled() && !path->IsStroked();
    // Other kinds of element have no fill or stroke to ask about here and count as painting.
    return false;
}

Rect GOVEdgeBoxOnPage(Rect box) {
    GOContext::TransformRect(box, 0, false);
    return box;
}

// A stroked path is judged by its solid stroke: the dash is taken off for
// the test and put back on every way out, with the content's change
// tracking off for both changes and left as it was found.
class GOVEdgeSolidStroke {
public:
    explicit GOVEdgeSolidStroke(GOPath* path) : fPath(path) {
        // A path without a stroke or a dash needs no change; the null pointer tells the destructor
        // that there is nothing to put back.
        if (!fPath || !fPath->IsStroked() || fPath->GetDashArray().Count() == 0) {
            fPath = nullptr;
            return;
        }
        // Both values have to be copied before SetDash below clears them.
        fArray = fPath->GetDashArray();
        fPhase = fPath->GetDashPhase();
        fContent = fPath->GetParent();
        // A path with no parent falls back to the content on top of the context's stack. If that
        // is empty as well, fContent stays null and Untracked only makes the change.
        if (!fContent) {
            const GTable<GOContent*>& contents = GOContext::ContentStack();
            if (contents.Count() > 0) fContent = contents[contents.Count() - 1];
        }
        Untracked([&] { fPath->SetDash(GTable<double>(), 0); });
    }
    ~GOVEdgeSolidStroke() {
        if (fPath) Untracked([&] { fPath->SetDash(fArray, fPhase); });
    }
    GOVEdgeSolidStroke(const GOVEdgeSolidStroke&) = delete;
    GOVEdgeSolidStroke& operator=(const GOVEdgeSolidStroke&) = delete;

private:
    template <class Change>
    void Untracked(Change change) {
        const bool tracking = fContent && fContent->IsTracking();
        if (fContent) fContent->DisableTracking();
        // The destructor of this local switches tracking back on even when the change throws, and
        // only if it was on before.
        struct Restore {
            GOContent* content;
            bool tracking;
            ~Restore() {
                if (content && tracking) content->EnableTracking();
            }
        } restore{fContent, tracking};
        change();
    }

    GOPath* fPath;
    GOContent* fContent = nullptr;
    GTable<double> fArray;
    double fPhase = 0;
};

}  // namespace

GOVSelectCloseToPageEdge::GOVSelectCloseToPageEdge() { Setup(); }

GOVSelectCloseToPageEdge::GOVSelectCloseToPageEdge(double closeLeft, double closeRight, double closeTop,
                                                   double closeBottom, bool closeMirror, int32_t extendChoice,
                                                   double extendLeft, double extendRight, double extendTop,
                                                   double extendBottom, bool extendMirror, bool dubiousCheck)
    : fCloseLeft(closeLeft),
      fCloseRight(closeRight),
      fCloseTop(closeTop),
      fCloseBottom(closeBottom),
      fCloseMirror(closeMirror),
      fExtendChoice(extendChoice),
      fExtendLeft(extendLeft),
      fExtendRight(extendRight),
      fExtendTop(extendTop),
      fExtendBottom(extendBottom),
      fExtendMirror(extendMirror),
      fDubiousCheck(dubiousCheck) {
    Setup();
}

// The tuple uses other names for the same settings: its bleedBox is the extend choice, its bleed
// margins are the extend margins and its subPaths is the dubious check. GetTuple must map them
// back the same way.
GOVSelectCloseToPageEdge::GOVSelectCloseToPageEdge(const GOVPageEdgeTuple& t)
    : GOVSelectCloseToPageEdge(t.closeLeft, t.closeRight, t.closeTop, t.closeBottom, t.closeMirror, t.bleedBox,
                               t.bleedLeft, t.bleedRight, t.bleedTop, t.bleedBottom, t.bleedMirror, t.subPaths) {}

// The three zones are copied along with the settings, so a clone made after SelectBeginPage can
// judge elements of that page at once.
GOVSelectCloseToPageEdge::GOVSelectCloseToPageEdge(const GOVSelectCloseToPageEdge& other)
    : GOVDefaultSelect(other),
      fCloseLeft(other.fCloseLeft),
      fCloseRight(other.fCloseRight),
      fCloseTop(other.fCloseTop),
      fCloseBottom(other.fCloseBottom),
      fCloseMirror(other.fCloseMirror),
      fExtendChoice(other.fExtendChoice),
      fExtendLeft(other.fExtendLeft),
      fExtendRight(other.fExtendRight),
      fExtendTop(other.fExtendTop),
      fExtendBottom(other.fExtendBottom),
      fExtendMirror(other.fExtendMirror),
      fInner(other.fInner),
      fOuter(other.fOuter),
      fTrim(other.fTrim),
      fDubiousCheck(other.fDubiousCheck) {
    PublishParameters();
}

// Called from constructor bodies, after the fields have their values, because PublishParameters
// reads those fields.
void GOVSelectCloseToPageEdge::Setup() {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectCloseToPageEdgeCategory);
}

void GOVSelectCloseToPageEdge::Register() { GOVRegistry::RegisterPrototype(new GOVSelectCloseToPageEdge()); }

void GOVSelectCloseToPageEdge::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectCloseToPageEdgeName, out);
}

void GOVSelectCloseToPageEdge::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVSelectCloseToPageEdgeDescription, out);
}

GOVPageEdgeTuple GOVSelectCloseToPageEdge::GetTuple() const {
    GOVPageEdgeTuple t;
    t.closeLeft = fCloseLeft, t.closeRight = fCloseRight, t.closeTop = fCloseTop, t.closeBottom = fCloseBottom;
    t.closeMirror = fCloseMirror;
    t.bleedBox = fExtendChoice;
    t.bleedLeft = fExtendLeft, t.bleedRight = fExtendRight, t.bleedTop = fExtendTop, t.bleedBottom = fExtendBottom;
    t.bleedMirror = fExtendMirror;
    t.subPaths = fDubiousCheck;
    return t;
}

void GOVSelectCloseToPageEdge::SaveParameters(GOValueDict& stored) {
    stored.PutDouble(1, fCloseLeft);
    stored.PutDouble(2, fCloseRight);
    stored.PutDouble(3, fCloseTop);
    stored.PutDouble(4, fCloseBottom);
    stored.PutBool(5, fCloseMirror);
    stored.PutDouble(6, fExtendLeft);
    stored.PutDouble(7, fExtendRight);
    stored.PutDouble(8, fExtendTop);
    stored.PutDouble(9, fExtendBottom);
    stored.PutBool(10, fExtendMirror);
    // The choice has key 11, after the extend margins, although the constructor takes it before
    // them.
    stored.PutLong(11, fExtendChoice);
    stored.PutBool(12, fDubiousCheck);
}

void GOVSelectCloseToPageEdge::LoadParameters(const GOValueDict& stored) {
    // A negative version leaves both the fields and the named parameters untouched.
    if (GetStoredVersion(stored) < 0) return;
    // Reads into a local first, so that a key absent from the record leaves the field with its
    // present value.
    auto real = [&](int32_t key, double& field) {
        double value = 0;
        if (stored.GetDouble(key, value)) field = value;
    };
    auto flag = [&](int32_t key, bool& field) {
        bool value = false;
        if (stored.GetBool(key, value)) field = value;
    };
    real(1, fCloseLeft);
    real(2, fCloseRight);
    real(3, fCloseTop);
    real(4, fCloseBottom);
    flag(5, fCloseMirror);
    real(6, fExtendLeft);
    real(7, fExtendRight);
    real(8, fExtendTop);
    real(9, fExtendBottom);
    flag(10, fExtendMirror);
    int32_t choice = 0;
    if (stored.GetLong(11, choice)) fExtendChoice = choice;
    flag(12, fDubiousCheck);
    UpdateParameters();
}

// One list of name and field pairs serves three methods, which pass in setting, replacing or
// reading as Put. A new setting goes here and also into kGOVEdgeKeys, the record methods, the copy
// constructor and the tuple mapping.
#define OV_EDGE_PARAMETERS(Put)                                   \
    Put("CloseToTrim_ValueLeft", fCloseLeft);                     \
    Put("CloseToTrim_ValueRight", fCloseRight);                   \
    Put("CloseToTrim_ValueTop", fCloseTop);                       \
    Put("CloseToTrim_ValueBottom", fCloseBottom);                 \
    Put("CloseToTrim_MirrorMargin", fCloseMirror);                \
    Put("ExtendBeyondTrimChoice", fExtendChoice);                 \
    Put("ExtendBeyondTrim_ValueLeft", fExtendLeft);               \
    Put("ExtendBeyondTrim_ValueRight", fExtendRight);             \
    Put("ExtendBeyondTrim_ValueTop", fExtendTop);                 \
    Put("ExtendBeyondTrim_ValueBottom", fExtendBottom);           \
    Put("ExtendBeyondTrim_MirrorMargin", fExtendMirror);          \
    Put("DubiousCheck", fDubiousCheck)

void GOVSelectCloseToPageEdge::PublishParameters() {
#define OV_EDGE_SET(key, field) SetParameter(GBuffer(key), GValue(field))
    OV_EDGE_PARAMETERS(OV_EDGE_SET);
#undef OV_EDGE_SET
}

void GOVSelectCloseToPageEdge::UpdateParameters() {
#define OV_EDGE_REPLACE(key, field) ReplaceParameter(GBuffer(key), GValue(field))
    OV_EDGE_PARAMETERS(OV_EDGE_REPLACE);
#undef OV_EDGE_REPLACE
}

void GOVSelectCloseToPageEdge::ApplyParameters() {
#define OV_EDGE_READ(key, field) GOVDocumentSupport::ReadParameter(*this, key, field)
    OV_EDGE_PARAMETERS(OV_EDGE_READ);
#undef OV_EDGE_READ
}

#undef OV_EDGE_PARAMETERS

// Copies what the selection holds as parameters, not its fields, so a field changed without
// UpdateParameters would not show up in the visitor.
void GOVSelectCloseToPageEdge::ShowValues(GOVSelectCloseToPageEdge& selection, GOVisitorBase& visitor,
                                          bool replace) {
    for (const char* key : kGOVEdgeKeys) {
        const GValue* value = selection.FindParameter(GBuffer(key));
        if (!value) continue;
        if (replace)
            visitor.ReplaceParameter(GBuffer(key), *value);
        else
            visitor.SetParameter(GBuffer(key), *value);
    }
}

// A temporary selection starts from `values`, has the visitor's parameters laid over its own, and
// then reads them into its fields. A parameter the visitor does not have therefore keeps the value
// from `values`.
GOVPageEdgeTuple GOVSelectCloseToPageEdge::ReadValues(GOVisitorBase& visitor, const GOVPageEdgeTuple& values) {
    GOVSelectCloseToPageEdge reader(values);
    for (const char* key : kGOVEdgeKeys) {
        const GValue* value = visitor.FindParameter(GBuffer(key));
        if (value) reader.ReplaceParameter(GBuffer(key), *value);
    }
    reader.ApplyParameters();
    return reader.GetTuple();
}

Rect GOVSelectCloseToPageEdge::NormaliseBox(const Rect& box) {
    Rect r = box;
    // A box with no height or width is opened by half a point each way so that it has an area: a
    // height of zero at y = 100 becomes 99.5 to 100.5. An infinite box is left alone.
    if (!r.IsInfinite()) {
        if (r.top - r.bottom == 0) {
            r.top += 0.5;
            r.bottom -= 0.5;
        }
        if (r.right - r.left == 0) {
            r.right += 0.5;
            r.left -= 0.5;
        }
    }
    GPointBase<double> corners[4] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    GOContext::TransformQuad(corners, 0, false);
    // The transform may turn or flip the box, so the corners no longer come in a known order; the
    // result is rebuilt as the smallest upright rectangle around all four.
    Rect out(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const auto& p : corners) {
        if (p.x < out.left) out.left = p.x;
        if (p.x > out.right) out.right = p.x;
        if (p.y < out.bottom) out.bottom = p.y;
        if (p.y > out.top) out.top = p.y;
    }
    return out;
}

bool GOVSelectCloseToPageEdge::SelectBeginPage(GOPage* page) {
    if (!page) return false;
    const Rect trim = page->GetBox(GOPage::kTrimBox, true);
    fTrim = NormaliseBox(trim);
    Rect bleed = page->GetBox(GOPage::kBleedBox, true);

    // Both arrays run left, right, top, bottom, the column order of GOVEdgeTable, and the loop
    // below pairs them by index.
    double close[4] = {fCloseLeft, fCloseRight, fCloseTop, fCloseBottom};
    double extend[4] = {fExtendLeft, fExtendRight, fExtendTop, fExtendBottom};
    // An odd index is an even page, counting pages from 1 and indexes from 0. With mirrored close
    // margins of 10 left and 20 right, such a page uses 20 left and 10 right.
    const bool even = page->GetIndex() % 2 == 1;
    if (even && fCloseMirror) std::swap(close[0], close[1]);
    if (even && fExtendMirror) std::swap(extend[0], extend[1]);

    int32_t rotation = page->GetRotate() % 360;
    // The remainder keeps the sign in C++, so -90 stays -90 and has to be raised to 270 for the
    // table to know it.
    if (rotation < 0) rotation += 360;
    Rect inner = trim, outer = trim;
    // With a rotation the table does not know, no margin is applied and the three boxes stay as
    // they were read.
    if (const int* edges = GOVEdgeTable(rotation)) {
        for (int side = 0; side < 4; ++side) {
            // For an unturned page with trim left 0, bleed left -9, close margin 10 and extend
            // margin 5, the inner edge lands at 10, the outer at -5 and the bleed limit at -4. The
            // extend margin thus widens the trim box but pulls the bleed box in.
            GOVEdgeMoveInwards(inner, edges[side], close[side]);
            GOVEdgeMoveInwards(outer, edges[side], -extend[side]);
            GOVEdgeMoveInwards(bleed, edges[side], extend[side]);
        }
    }
    fInner = NormaliseBox(inner);
    if (fExtendChoice == GOPage::kTrimBox) {
        fOuter = NormaliseBox(outer);
    } else {
        // The bleed limit always holds the trim box.
        if (!bleed.Contains(trim)) bleed.Unite(trim);
        fOuter = NormaliseBox(bleed);
    }
    // The page itself is not selected; the call is there to prepare the zones for its objects.
    return false;
}

bool GOVSelectCloseToPageEdge::GetEdgeZones(GOPage* page, Rect& inner, Rect& outer) {
    const bool result = SelectBeginPage(page);
    inner = fInner;
    outer = fOuter;
    return result;
}

// Compares boxes only, to spare the hit tests. A box wholly within the inner zone is far enough
// from the edges, and one that does not touch both the outer and the trim zone has no part in the
// page area being judged.
bool GOVSelectCloseToPageEdge::IsEdgeCandidate(const Rect& box) const {
    const Rect inner = GOVEdgeShrunk(fInner, kGOVEdgeEpsilon);
    // The inner zone is shrunk first, so a box that just touches its border remains a candidate:
    // with the zone starting at 10, a box starting at 10 is left of 10.001.
    if (inner.left <= box.left && box.right <= inner.right && inner.bottom <= box.bottom && box.top <= inner.top)
        return false;
    if (!box.Intersects(GOVEdgeShrunk(fOuter, kGOVEdgeEpsilon))) return false;
    return box.Intersects(GOVEdgeShrunk(fTrim, kGOVEdgeEpsilon));
}

bool GOVSelectCloseToPageEdge::HitsStrip(GOElement* element, const Rect& rect) {
    // Growing by 1 on each side gives even a line of no width an area 2 wide, so the limit lines
    // passed in by the edge tests can be hit.
    GOVSelectHitElement hit(GOVEdgeGrown(rect, kGOVEdgeStripGrowth), true, false, false);
    hit.SetUseClipping(true);
    hit.SetSubPathFlag(true);
    return hit.SelectElement(element);
}

// True when the element touches the strip between trim and inner zone but not the line at the
// outer limit. With trim 0, inner 10 and outer -5, the strip is tested from -1 to 11 and the line
// from -6 to -4. An element from 5 to 200 is selected; one that starts at -8 reaches the limit and
// is not.
bool GOVSelectCloseToPageEdge::IsCloseToLeftEdge(GOElement* element) const {
    const Rect& t = fTrim;
    return HitsStrip(element, Rect(t.left, t.bottom, fInner.left, t.top)) &&
           !HitsStrip(element, Rect(fOuter.left, t.bottom, fOuter.left, t.top));
}

// On this side the strip starts at the inner zone and ends at the trim edge, so that left stays
// below right in the rectangle.
bool GOVSelectCloseToPageEdge::IsCloseToRightEdge(GOElement* element) const {
    const Rect& t = fTrim;
    return HitsStrip(element, Rect(fInner.right, t.bottom, t.right, t.top)) &&
           !HitsStrip(element, Rect(fOuter.right, t.bottom, fOuter.right, t.top));
}

bool GOVSelectCloseToPageEdge::IsCloseToTopEdge(GOElement* element) const {
    const Rect& t = fTrim;
    return HitsStrip(element, Rect(t.left, fInner.top, t.right, t.top)) &&
           !HitsStrip(element, Rect(t.left, fOuter.top, t.right, fOuter.top));
}

bool GOVSelectCloseToPageEdge::IsCloseToBottomEdge(GOElement* element) const {
    const Rect& t = fTrim;
    return HitsStrip(element, Rect(t.left, t.bottom, t.right, fInner.bottom)) &&
           !HitsStrip(element, Rect(t.left, fOuter.bottom, t.right, fOuter.bottom));
}

// One edge is enough, and the tests stop at the first that holds. Reaching the limit at one edge
// does not excuse the element at another.
bool GOVSelectCloseToPageEdge::IsCloseToAnyEdge(GOElement* element) const {
    return IsCloseToLeftEdge(element) || IsCloseToRightEdge(element) || IsCloseToTopEdge(element) ||
           IsCloseToBottomEdge(element);
}

bool GOVSelectCloseToPageEdge::IsHiddenByFormClip(const GOContentObject* object, const GQuad& pageQuad) {
    const GOContentObject* current = object;
    // Each level is judged in the space of the content that draws its form,
    // mapped from the page-space corners.
    for (int depth = 0; current && depth < 1000; ++depth) {
        GOContent* content = current->GetParent();
        if (!content) return false;
        const GOForm* form = dynamic_cast<const GOForm*>(content->GetOwner());
        if (!form) return false;
        GOContent* drawing = form->GetParent();
        if (!drawing) return false;
        GPointBase<double> corners[4];
        // Copied afresh at each level, because the inverse transform changes the corners in place
        // and the next level needs the page-space ones again.
        for (int i = 0; i < 4; ++i) corners[i] = pageQuad.Corner(i);
        GOContext::InverseTransformQuadAt(corners, drawing);
        GSharedObject<GOClippingObject> clip(form->GetClip());
        // A form without a clip hides nothing, so the climb goes on to the next level.
        if (clip && !GOClipIntersectsQuad(GQuad(corners[0], corners[1], corners[2], corners[3]), clip.Get()))
            return true;
        current = form;
    }
    return false;
}

bool GOVSelectCloseToPageEdge::SelectElement(GOElement* element) {
    if (!element || GOContext::PatternLikeCount() > 0) return false;
    Rect box;
    element->GetBoundingBox(box);
    box = GOVEdgeBoxOnPage(box);
    // Both tests come before the zone tests, since something that paints nothing or is clipped
    // away cannot be seen near an edge however its box lies.
    if (GOVEdgePaintsNothing(element, box) || IsHiddenByFormClip(element, GQuad(box))) return false;
    return IsEdgeCandidate(box) && IsCloseToAnyEdge(element);
}

bool GOVSelectCloseToPageEdge::SelectPath(GOPath* path) {
    if (!path || GOContext::PatternLikeCount() > 0 || (!path->IsFilled() && !path->IsStroked())) return false;
    // Has to be a named local that lives until the test has returned; a temporary would put the
    // dash back before SelectPathOnPage runs.
    GOVEdgeSolidStroke solid(path);
    return SelectPathOnPage(path);
}

bool GOVSelectCloseToPageEdge::SelectPathOnPage(GOPath* path) {
    Rect box;
    path->GetBoundingBox(box);
    box = GOVEdgeBoxOnPage(box);
    if (GOVEdgePaintsNothing(path, box) || IsHiddenByFormClip(path, GQuad(box))) return false;
    // Without the dubious check the path is judged as a whole, so one contour that reaches the
    // outer limit clears another that stops short at the same edge.
    if (!fDubiousCheck) return IsEdgeCandidate(box) && IsCloseToAnyEdge(path);
    // Here each contour is judged alone and the first that qualifies selects the path. The zone
    // test on the box is left to TestSubPath, which makes it for each contour.
    for (int32_t i = 0; i < path->GetSubPathCount(); ++i)
        if (TestSubPath(path->GetSubPath(i))) return true;
    return false;
}

bool GOVSelectCloseToPageEdge::SelectBeginForm(GOForm* form) {
    if (!form || GOContext::PatternLikeCount() > 0) return false;
    Rect box;
    form->GetBoundingBox(box);
    Rect onPage = GOVEdgeBoxOnPage(box);
    // Asked of the form itself, because the rectangle built below is not placed in any content and
    // would have no enclosing forms to climb through.
    if (IsHiddenByFormClip(form, GQuad(onPage))) return false;
    // SelectPath maps the box to the page again, so the rectangle has to be brought back to the
    // current space or it would be transformed twice.
    GOContext::InverseTransformRect(onPage, 0, false);
    // The form is judged as a filled rectangle of its box.
    GOPath shape;
    auto* rectangle = new GOSubPath();
    rectangle->SetRectangle(onPage);
    shape.AppendSubPath(rectangle);
    shape.SetFillRule(1);
    shape.SetStroked(false);
    // IsHiddenByFormClip starts at the content around the form and does not look at this clip, so
    // it is handed to the rectangle for the hit tests to use.
    GSharedObject<GOClippingObject> clip(form->GetClip());
    shape.SetClip(clip.Get());
    static_cast<GOSelectable&>(shape) = static_cast<const GOSelectable&>(*form);
    return SelectPath(&shape);
}

// Chooses the test by what owns the contour: a painted path, or a clip path that has no paint of
// its own. Any other owner, or none, gives false.
bool GOVSelectCloseToPageEdge::TestSubPath(GOSubPath* subPath) {
    if (!subPath || GOContext::PatternLikeCount() > 0) return false;
    Rect box;
    subPath->GetBoundingBox(box);
    box = GOVEdgeBoxOnPage(box);
    GOPathBase* owner = subPath->GetOwner();
    if (auto* path = dynamic_cast<GOPath*>(owner)) {
        if (!IsEdgeCandidate(box)) return false;
        // The contour alone, painted as its path paints it.
        GOGraphicsState state;
        path->GetGraphicsState(state);
        GOPathBase none;
        GOPath alone(none, state);
        // Works on a copy, so the contour stays in its own path while the hit tests see it without
        // its neighbours.
        alone.AppendSubPath(new GOSubPath(*subPath));
        return IsCloseToAnyEdge(&alone);
    }
    if (auto* clipPath = dynamic_cast<GOClipPath*>(owner)) {
        if (!IsEdgeCandidate(box)) return false;
        GOPath area;
        area.AppendSubPath(new GOSubPath(*subPath));
        // SelectPath turns away a path that is neither filled nor stroked, so the clip area is
        // given a fill to be judged by.
        area.SetFillRule(1);
        area.SetStroked(false);
        static_cast<GOSelectable&>(area) = static_cast<const GOSelectable&>(*clipPath);
        GMatrixBase<double> matrix;
        // The contour's coordinates belong with the clip path's matrix, so the stand-alone area
        // needs that matrix to lie in the same place.
        clipPath->GetMatrix(matrix);
        area.SetMatrix(matrix);
        // With the dubious check on, SelectPath comes back to this method with the copied contour.
        return SelectPath(&area);
    }
    return false;
}
