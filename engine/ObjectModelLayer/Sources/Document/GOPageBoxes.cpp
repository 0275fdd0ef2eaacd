// The typed attributes of a page that live in its dictionary: the five
// boxes with their inheritance and fallbacks, rotation, the page matrix and
// orientation, the user unit, private data, the page's transparency group
// and the alternate crop box of the view-mode dictionary.
#include <cmath>
#include <limits>

#include "GAArray.h"
#include "GASaveStamp.h"
#include "GABool.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocDidChangePagesMessage.h"
#include "GADocSignals.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GAUndoSuspender.h"
#include "GDate.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPageImp.h"
#include "GOSimpleException.h"
#include "GPair.h"
#include "GSharedObject.h"
#include "GSignal.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

using GOPageBoxRect = GRectBase<double>;
constexpr double kGOPageBoxRadiansPerDegree = 0.017453292519943295;
// Thrown by SetGroupColorSpace in place of any GAException raised while the "CS" entry is written.
constexpr int32_t kGOPageBoxGroupColorSpaceFailed = 1121000;

// A change of the page's view-mode data: neither the document's changed
// state nor its undo history records it.
class GOPageBoxViewModeBracket {
public:
    // The suspender is a member, so undo is already suspended when the constructor body opens the
    // untracked changes. The destructor body closes them before the members are destroyed, so the
    // two brackets nest strictly.
    explicit GOPageBoxViewModeBracket(const GADoc& doc) : fDoc(doc), fSuspender(doc) { fDoc.BeginUntrackedChanges(); }
    ~GOPageBoxViewModeBracket() { fDoc.EndUntrackedChanges(); }
    // A copy would end the untracked changes a second time, so the bracket cannot be copied.
    GOPageBoxViewModeBracket(const GOPageBoxViewModeBracket&) = delete;
    GOPageBoxViewModeBracket& operator=(const GOPageBoxViewModeBracket&) = delete;

private:
    GADoc fDoc;
    GAUndoSuspender fSuspender;
};

// Writes the four numbers in the order left, bottom, right, top, which GOPageBoxRead expects back.
GAArray GOPageBoxArray(const GADoc& doc, const GOPageBoxRect& box) {
    const GAArray array(doc, kGADirect);
    for (double value : {box.left, box.bottom, box.right, box.top}) array.Append(GANumber(doc, value, kGADirect));
    return array;
}

// When reading an element raises a GAException, the sides read so far are kept and the others stay
// as the default rectangle has them. The corners are not sorted here, so an array with left
// greater than right comes back that way.
GOPageBoxRect GOPageBoxRead(const GAArray& array) {
    GOPageBoxRect box;
    try {
        box.left = GetArrayNumber(array, 0);
        box.bottom = GetArrayNumber(array, 1);
        box.right = GetArrayNumber(array, 2);
        box.top = GetArrayNumber(array, 3);
    } catch (GAException&) {
    }
    return box;
}

// Equal edges count as inside, so a box identical to the media box needs no fitting.
bool GOPageBoxContains(const GOPageBoxRect& outer, const GOPageBoxRect& inner) {
    return outer.left <= inner.left && outer.bottom <= inner.bottom && outer.right >= inner.right &&
           outer.top >= inner.top;
}

// Sharing an edge is enough: a box from 612 to 700 still touches a media box from 0 to 612.
// FitBoxToMediaBox uses this to choose between clipping and removing.
bool GOPageBoxTouches(const GOPageBoxRect& a, const GOPageBoxRect& media) {
    return a.right >= media.left && a.left <= media.right && a.top >= media.bottom && a.bottom <= media.top;
}

GOPageBoxRect GOPageBoxIntersect(const GOPageBoxRect& a, const GOPageBoxRect& b) {
    GOPageBoxRect r(std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                    std::min(a.top, b.top));
    // Boxes that lie apart give crossed edges: 0..100 against 200..300 makes left 200 and right
    // 100. The default rectangle is returned instead of that inverted one.
    if (r.right < r.left || r.top < r.bottom) return GOPageBoxRect();
    return r;
}

// An empty operand is passed over, not merged, so a loop can start from a default rectangle
// without pulling the result towards the origin.
GOPageBoxRect GOPageBoxUnion(const GOPageBoxRect& a, const GOPageBoxRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return GOPageBoxRect(std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
                         std::max(a.top, b.top));
}

// A page of no document has nobody to ask, so the change goes ahead unchecked.
void GOPageBoxCheck(const GOPage& page, int32_t mask) {
    if (GODocument* document = page.GetDocument()) document->CheckPermission(mask);
}

}  // namespace

// While "UsingAltCropBox" is set, the crop box in the page dictionary is the substitute and the
// page's own one lies in the view-mode dictionary. If none was saved there, the page had no crop
// box and the media box answers. The const_cast is needed only because GetViewModeSupport is not
// const; with false it creates nothing.
GOPage::Rect GOPage::GetBox(int32_t type, bool clip) const {
    Rect box;
    bool done = false;
    if (type == kCropBox && fDict.IsValid()) {
        const GADict modes = const_cast<GOPage*>(this)->GetViewModeSupport(false);
        if (modes.IsValid() && modes.Has(GName("UsingAltCropBox"))) {
            GAObject own;
            modes.Get(own, GName("CropBox"));
            box = own.GetType() == kGAArray ? GOPageBoxRead(GAArray(own)) : LookUpBox(kMediaBox);
            done = true;
        }
    }
    if (!done) box = LookUpBox(type);
    // A crop box of 0 0 700 800 on a media box of 0 0 612 792 comes back as 0 0 612 792.
    if (clip && type != kMediaBox) box = GOPageBoxIntersect(box, LookUpBox(kMediaBox));
    return box;
}

void GOPage::SendBoxChanged(int32_t type) {
    GSharedObject<GOPage> self(this);
    GSignal<GPair<GSharedObject<GOPage>, int32_t>>::Get(kPageBoxChangedSignal)->Send(GPair<GSharedObject<GOPage>, int32_t>(self, type));
}

// Counts the nested changes of one page. SetBox on the media box with `adjust` may call SetBox
// again for the crop box: the count is then 2 and the inner Made stays silent, so listeners get
// one message. The destructor lowers the count even when an exception leaves the method, and in
// that case nothing is sent.
struct GOPage::BoxChangeScope {
    BoxChangeScope(GOPage& page, int32_t kind) : fPage(page), fKind(kind) { ++fPage.fBoxChanges; }
    ~BoxChangeScope() { --fPage.fBoxChanges; }
    BoxChangeScope(const BoxChangeScope&) = delete;
    BoxChangeScope& operator=(const BoxChangeScope&) = delete;
    // The change is made; nested changes leave the telling to the outermost.
    void Made() {
        // Must run while the scope is alive, since the outermost change is recognised by a count
        // of exactly 1.
        if (fPage.fBoxChanges != 1 || !fPage.fDict.IsValid()) return;
        const int32_t index = fPage.GetIndex();
        GSignal<GADocDidChangePagesMessage>::Get(kGADocDidChangePages)
            ->Send(GADocDidChangePagesMessage(fPage.fDict.GetDoc(), index, index, 0, fKind));
    }

private:
    GOPage& fPage;
    int32_t fKind;
};

void GOPage::FitBoxToMediaBox(int32_t type, const Rect& media) {
    if (!HasBox(type)) return;
    const Rect box = GetBox(type, false);
    if (GOPageBoxContains(media, box)) return;
    if (GOPageBoxTouches(box, media)) {
        // `adjust` is false so that the nested call writes this one box and does not start another
        // round of fitting.
        SetBox(type, GOPageBoxIntersect(box, media), false);
    } else {
        RemoveBox(type);
    }
}

void GOPage::SetBox(int32_t type, const Rect& box, bool adjust) {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    BoxChangeScope change(*this, GADocDidChangePagesMessage::kBoxesChanged);
    // Must come before the write: it puts the saved crop box back into the page and would
    // otherwise overwrite the new one.
    if (type == kCropBox) RemoveAlternateCropBox();
    fImp->SetBox(type, box);
    // Unlike the message of Made, this signal goes out for each box written, nested calls
    // included.
    SendBoxChanged(type);
    if (!adjust) return change.Made();
    const Rect media = GetBox(kMediaBox, false);
    if (type == kMediaBox) {
        for (int32_t other : {kCropBox, kBleedBox, kTrimBox, kArtBox}) FitBoxToMediaBox(other, media);
        return change.Made();
    }
    // The boxes are read unclipped, since clipped ones would always seem to fit. `grown` collects
    // the union of the four; if one of them reaches outside, that union becomes the media box.
    // With all four at 0 0 700 800 and a media box of 0 0 612 792, the media box becomes 0 0 700
    // 800.
    Rect grown;
    bool inside = true;
    for (int32_t other : {kCropBox, kBleedBox, kTrimBox, kArtBox}) {
        const Rect r = GetBox(other, false);
        inside = inside && GOPageBoxContains(media, r);
        grown = GOPageBoxUnion(grown, r);
    }
    if (!inside) SetBox(kMediaBox, grown, false);
    change.Made();
}

void GOPage::RemoveBox(int32_t type) {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    BoxChangeScope change(*this, GADocDidChangePagesMessage::kBoxesChanged);
    // Puts the page's own crop box back first, so that the removal below takes out that one and no
    // view-mode data is left describing a replaced box.
    if (type == kCropBox) RemoveAlternateCropBox();
    fImp->RemoveBox(type);
    SendBoxChanged(type);
    change.Made();
}

void GOPage::TransformBoxes(const GMatrixBase<double>& matrix, bool inViewSpace) {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    BoxChangeScope change(*this, GADocDidChangePagesMessage::kBoxesChanged);
    // Done before anything is read, so that the page matrix and the loop both work from the page's
    // own crop box.
    RemoveAlternateCropBox();
    // `p` is settled before the loop, because the loop changes the very boxes from which
    // GetPageMatrix derives its result.
    GMatrixBase<double> p = matrix;
    if (inViewSpace) {
        GMatrixBase<double> m;
        GetPageMatrix(m, kCropBox);
        GMatrixBase<double> inverse = m;
        inverse.Invert();
        // M first, then S, then back out of the view.
        p = m;
        // For an unrotated crop box with its corner at (100, 50) and a scaling by 2, that corner
        // goes to (0, 0), stays there under the scaling and returns to (100, 50): the scaling is
        // anchored at the visible corner.
        p.Concat(matrix);
        p.Concat(inverse);
    }
    for (int32_t type : {kMediaBox, kCropBox, kArtBox, kTrimBox, kBleedBox}) {
        // GetBox would answer with a fallback for a missing box, and writing that back would give
        // the page an entry it did not have.
        if (!HasBox(type)) continue;
        const Rect box = GetBox(type, false);
        // All four corners are mapped because a rotation or skew can make any of them the extreme
        // one. A quarter turn with a=0, b=1, c=-1, d=0 takes 0 0 612 792 to -792 0 0 612.
        const double xs[4] = {box.left, box.right, box.left, box.right};
        const double ys[4] = {box.bottom, box.bottom, box.top, box.top};
        Rect mapped;
        for (int i = 0; i < 4; ++i) {
            const double x = p.a * xs[i] + p.c * ys[i] + p.e;
            const double y = p.b * xs[i] + p.d * ys[i] + p.f;
            if (i == 0) {
                // The first corner seeds the bounds; starting from the default rectangle could
                // stretch the result to the origin.
                mapped = Rect(x, y, x, y);
            } else {
                mapped.left = std::min(mapped.left, x);
                mapped.right = std::max(mapped.right, x);
                mapped.bottom = std::min(mapped.bottom, y);
                mapped.top = std::max(mapped.top, y);
            }
        }
        // Without `adjust`, as fitting in mid-loop would compare boxes already mapped with boxes
        // still waiting.
        SetBox(type, mapped, false);
    }
    change.Made();
}

// Moves to the origin the corner that becomes the lower left one after turning, then turns. For 0
// 0 612 792 with rotation 90 that is (612, 0); the opposite corner (0, 792) lands on (792, 612),
// so the view is 792 wide and 612 high.
void GOPage::GetPageMatrix(GMatrixBase<double>& out, int32_t type) const {
    const Rect box = GetBox(type, type != kMediaBox);
    const int32_t rotate = GetRotate();
    double x = 0;
    double y = 0;
    // The remainder keeps the sign of a negative rotation, hence the paired cases: -90 shares the
    // corner of 270. An angle that is no multiple of 90 is turned about the origin without a
    // shift.
    switch (rotate % 360) {
    case 0: x = box.left; y = box.bottom; break;
    case 90: case -270: x = box.right; y = box.bottom; break;
    case 180: case -180: x = box.right; y = box.top; break;
    case 270: case -90: x = box.left; y = box.top; break;
    default: break;
    }
    // The page rotation counts clockwise, while a positive angle in the matrix turns
    // counterclockwise.
    const double theta = -static_cast<double>(rotate) * kGOPageBoxRadiansPerDegree;
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    out = GMatrixBase<double>(1, 0, 0, 1, -x, -y);
    out.Concat(GMatrixBase<double>(cosine, sine, -sine, cosine, 0, 0));
}

int32_t GOPage::GetOrientation(int32_t type) const {
    const Rect box = GetBox(type, type != kMediaBox);
    double width = box.right - box.left;
    double height = box.top - box.bottom;
    // Both sides become infinite and compare equal, so an unbounded box is reported as kSquare
    // unless the tests below find a difference, which they cannot.
    if (box.IsInfinite()) width = height = std::numeric_limits<double>::infinity();
    // A quarter turn swaps the sides: 612 by 792 is portrait as stored, but landscape with a
    // rotation of 90 or -90.
    const bool quarter = GetRotate() % 180 != 0;
    if (height < width) return quarter ? kPortrait : kLandscape;
    if (height > width) return quarter ? kLandscape : kPortrait;
    return kSquare;
}

void GOPage::SetRotate(int32_t degrees) {
    GOPageBoxCheck(*this, 0x20);
    BoxChangeScope change(*this, GADocDidChangePagesMessage::kRotationChanged);
    fImp->SetRotate(degrees);
    // Reached whatever the implementation did with the value, so listeners are told even when the
    // rotation stays the same.
    change.Made();
}

bool GOPage::GetUserUnit(double& out) const {
    // Set before the lookup, so the caller has a usable unit even when the answer is false.
    out = 1.0;
    GAObject unit;
    fDict.Get(unit, GName("UserUnit"));
    // A missing entry reads as a null object; an entry that is no number
    // is no unit either.
    if (!unit.IsValid() || unit.GetType() != kGANumber) return false;
    out = GANumber(unit).GetValue();
    return true;
}

bool GOPage::GetUserUnit(long& out) const {
    double unit = 1.0;
    const bool found = GetUserUnit(unit);
    // The cast drops the fraction: a unit of 1.5 is reported as 1.
    out = static_cast<long>(unit);
    return found;
}

void GOPage::SetUserUnit(double unit) {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    fDict.Put(GName("UserUnit"), GANumber(fDict.GetDoc(), unit, kGADirect));
}

bool GOPage::RemoveUserUnit() {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    if (!fDict.Has(GName("UserUnit"))) return false;
    fDict.Remove(GName("UserUnit"));
    return true;
}

void GOPage::RemovePieceInfo() {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    if (fDict.Has(GName("PieceInfo"))) fDict.Remove(GName("PieceInfo"));
}

void GOPage::RemovePieceInfoEntry(const GBuffer& name) {
    // Stands outside the try block, so a refused permission reaches the caller while a malformed
    // "PieceInfo" is passed over silently.
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    try {
        GAObject info;
        fDict.Get(info, GName("PieceInfo"));
        if (!info.IsValid()) return;
        const GADict dict(info);
        const GName key(name);
        if (dict.Has(key)) dict.Remove(key);
    } catch (GAException&) {
    }
}

// `out` is emptied first. Names gathered before a GAException stay in it, so a damaged dictionary
// can yield a partial list.
void GOPage::GetPieceInfoNames(GTable<GString>& out) const {
    out.RemoveAll();
    try {
        GAObject info;
        fDict.Get(info, GName("PieceInfo"));
        if (!info.IsValid()) return;
        GADictIterator it{GADict(info)};
        GName key("");
        while (it.NextKey(key)) out.Append(GString(key.GetText(), GUTF8Encoding::Instance()));
    } catch (GAException&) {
    }
}

void GOPage::SetLastModified() {
    GBuffer text;
    GASaveStampNow().ToPDFString(text);
    fDict.Put(GName("LastModified"), GAString(fDict.GetDoc(), text, kGADirect));
}

bool GOPage::IsTransparencyGroup() const {
    GAObject group;
    fDict.Get(group, GName("Group"));
    if (group.GetType() != kGADict) return false;
    GAObject subtype;
    GADict(group).Get(subtype, GName("S"));
    if (subtype.GetType() != kGAName) return false;
    GBuffer name;
    GAName(subtype).GetString(name);
    return name == GBuffer("Transparency");
}

void GOPage::RemoveTransparencyGroup() {
    // A "Group" of another subtype is left alone, and permission is asked for only when there is
    // something to remove.
    if (!IsTransparencyGroup()) return;
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    fDict.Remove(GName("Group"));
}

// Permission is needed only where the dictionary is written; a group that already has the right
// "S" is returned without a check. An existing dictionary of another subtype keeps its other
// entries.
GADict GOPage::GetGroupDict() {
    GAObject group;
    fDict.Get(group, GName("Group"));
    if (group.GetType() == kGADict) {
        const GADict dict(group);
        if (!IsTransparencyGroup()) {
            GOPageBoxCheck(*this, GODocument::kModifyPermission);
            dict.Put(GName("S"), GAName(fDict.GetDoc(), GBuffer("Transparency"), kGADirect));
        }
        return dict;
    }
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    const GADict dict(fDict.GetDoc(), kGAIndirect);
    dict.Put(GName("S"), GAName(fDict.GetDoc(), GBuffer("Transparency"), kGADirect));
    fDict.Put(GName("Group"), dict);
    return dict;
}

bool GOPage::IsKnockout() const {
    GAObject group;
    fDict.Get(group, GName("Group"));
    if (group.GetType() != kGADict) return false;
    GAObject value;
    GADict(group).Get(value, GName("K"));
    return value.GetType() == kGABool && GABool(value).GetValue();
}

bool GOPage::IsIsolated() const {
    GAObject group;
    fDict.Get(group, GName("Group"));
    if (group.GetType() != kGADict) return false;
    GAObject value;
    GADict(group).Get(value, GName("I"));
    return value.GetType() == kGABool && GABool(value).GetValue();
}

void GOPage::SetKnockout(bool knockout) {
    // Checked here as well, because GetGroupDict does not ask when the group is already complete.
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    GetGroupDict().Put(GName("K"), GABool(fDict.GetDoc(), knockout, kGADirect));
}

void GOPage::SetIsolated(bool isolated) {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    GetGroupDict().Put(GName("I"), GABool(fDict.GetDoc(), isolated, kGADirect));
}

GOColorSpaceResource* GOPage::GetGroupColorSpace() {
    // Only a successful result is kept; a missing or rejected colour space is looked up again on
    // the next call.
    if (fGroupColorSpace) return fGroupColorSpace.Get();
    GAObject group;
    fDict.Get(group, GName("Group"));
    if (group.GetType() != kGADict) return nullptr;
    GAObject space;
    GADict(group).Get(space, GName("CS"));
    if (!space.IsValid() || space.GetType() == kGANull) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GSharedObject<GOColorSpaceResource> made(factory ? factory->CreateColorSpace(space, false) : nullptr);
    // Pattern spaces are refused: they name a paint, not a set of colour components in which a
    // group could be blended.
    if (made && made->GetColorSpaceType() != GOColorSpaceResource::kShadingPattern &&
        made->GetColorSpaceType() != GOColorSpaceResource::kTilingPattern &&
        made->GetColorSpaceType() != GOColorSpaceResource::kUncoloredTilingPattern)
        fGroupColorSpace = made;
    return fGroupColorSpace.Get();
}

void GOPage::SetGroupColorSpace(GOColorSpaceResource* space) {
    GOPageBoxCheck(*this, GODocument::kModifyPermission);
    try {
        if (space) {
            const GADict group = GetGroupDict();
            GAObject object = space->GetObject();
            GAAdoptObject(object, fDict.GetDoc(), false);
            group.Put(GName("CS"), object);
        } else {
            // The group is looked up directly, since GetGroupDict would create one merely to take
            // an entry out of it.
            GAObject group;
            fDict.Get(group, GName("Group"));
            if (group.GetType() == kGADict && GADict(group).Has(GName("CS"))) GADict(group).Remove(GName("CS"));
        }
    } catch (GAException&) {
        // The throw skips the assignment below, so the kept colour space remains the earlier one.
        throw GOSimpleException(kGOPageBoxGroupColorSpaceFailed);
    }
    fGroupColorSpace = space;
}

void GOPage::SetAlternateCropBox(const Rect& box) {
    GOPageBoxViewModeBracket bracket(fDict.GetDoc());
    const GADict modes = GetViewModeSupport(true);
    // The own crop box is saved only on the first call. A second call finds the flag and just
    // replaces the substitute, which would otherwise be saved as the page's own.
    if (!modes.Has(GName("UsingAltCropBox"))) {
        if (HasBox(kCropBox)) {
            // Read before the flag is stored; once it is set, GetBox looks for the answer in the
            // view-mode dictionary.
            Rect own = GetBox(kCropBox, false);
            if (own.left > own.right) std::swap(own.left, own.right);
            if (own.bottom > own.top) std::swap(own.bottom, own.top);
            modes.Put(GName("CropBox"), GOPageBoxArray(fDict.GetDoc(), own));
        }
        // The flag without a "CropBox" entry records that the page had none, and
        // RemoveAlternateCropBox then removes the box instead of restoring it.
        modes.Put(GName("UsingAltCropBox"), GABool(fDict.GetDoc(), true, kGADirect));
    }
    fImp->SetBox(kCropBox, box);
}

void GOPage::RemoveAlternateCropBox() {
    if (!fDict.IsValid()) return;
    const GADict modes = GetViewModeSupport(false);
    if (!modes.IsValid()) return;
    GOPageBoxViewModeBracket bracket(fDict.GetDoc());
    if (modes.Has(GName("UsingAltCropBox"))) {
        GAObject own;
        modes.Get(own, GName("CropBox"));
        if (own.GetType() == kGAArray) {
            // Goes straight to the implementation: the page's SetBox calls this method for a crop
            // box and would also send change signals.
            fImp->SetBox(kCropBox, GOPageBoxRead(GAArray(own)));
            modes.Remove(GName("CropBox"));
            modes.Remove(GName("UsingAltCropBox"));
        } else {
            // The page had no crop box of its own: the alternate one goes.
            modes.Remove(GName("UsingAltCropBox"));
            fImp->RemoveBox(kCropBox);
        }
    }
    // The dictionary also serves the alternate content, so it is dropped only when neither flag is
    // left.
    if (!modes.Has(GName("UsingAltContents")) && !modes.Has(GName("UsingAltCropBox")))
        fDict.Remove(GName("ZQRN:ViewModeSupport"));
}
