/*
 * Rearranges the boxes of a page into one of three layouts: screen viewing, press or PDF/X.
 * ChangeBeginPage lets fSettings.Check decide whether there is anything to do, copies the boxes
 * into a Boxes object and has the layout method for the purpose edit that copy, which is written
 * back only if something changed and the edited boxes are proper. Within a layout method later
 * steps read the boxes set by earlier ones, so their order matters. SetUpMessages has to run
 * before the pages, as it creates the configuration that refused pages are logged to. Settings
 * exist as fields, numbered stored values and named parameters, which must be kept in step.
 */
#include "GOVChangePageBoxLayout.h"

#include <cmath>
#include <cstdio>

#include "GBuffer.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBoxLayout.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVChangePageBoxLayoutName = 410651;
constexpr uint32_t kGOVChangePageBoxLayoutCategory = 0x20;
constexpr int32_t kGOVChangePageBoxLayoutMessage = 4310527;
constexpr int32_t kGOVChangePageBoxLayoutFailedMessage = 4310532;
constexpr int32_t kGOVChangePageBoxLayoutFailureCategory = 14;
// Report lines of screen viewing, press layout and PDF/X, and of a page
// left alone.
constexpr int32_t kGOVChangePageBoxLayoutLines[3] = {308703, 308704, 308705};
constexpr int32_t kGOVChangePageBoxLayoutFailedLine = 308710;
// A side within a point of the distance asked for stays where it is.
constexpr double kGOVChangePageBoxLayoutSlack = 1.0;

typedef GRectBase<double> GOVCPBLRect;

// The screen and press layouts take the first box of the order that the page has as their
// reference, so the position in this list is a priority. The media box comes last because the
// other boxes are more specific.
const GOPage::PageBoxType kGOVCPBLDefaultOrder[5] = {GOPage::kArtBox, GOPage::kTrimBox, GOPage::kCropBox,
                                                     GOPage::kBleedBox, GOPage::kMediaBox};

// Builds a list of exactly five entries. A given list of only the trim box becomes trim, art,
// crop, bleed, media. Duplicates in the given list are kept and use up places: trim, trim becomes
// trim, trim, art, crop, bleed, and the media box no longer fits. Entries after the fifth are
// ignored.
GOVChangePageBoxLayout::BoxOrder GOVCPBLOrder(const GTable<int32_t>& given) {
    GOVChangePageBoxLayout::BoxOrder order;
    for (int32_t i = 0; i < given.Count() && order.Count() < 5; ++i)
        order.Append(static_cast<GOPage::PageBoxType>(given[i]));
    // A short list goes on with the default order's boxes it lacks.
    for (GOPage::PageBoxType kind : kGOVCPBLDefaultOrder) {
        if (order.Count() >= 5) break;
        bool listed = false;
        for (int32_t i = 0; i < order.Count(); ++i) listed = listed || order[i] == kind;
        if (!listed) order.Append(kind);
    }
    return order;
}

// Takes the first rectangle by value because Intersect works in place; the caller's box stays as
// it was.
GOVCPBLRect GOVCPBLIntersection(GOVCPBLRect a, const GOVCPBLRect& b) {
    a.Intersect(b);
    return a;
}

// Both comparisons are strict, so a box without width or height is refused as well as an inverted
// one. The finite test is needed besides them: a box from minus to plus infinity would pass the
// comparisons.
bool GOVCPBLIsProper(const GOVCPBLRect& r) {
    return std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right) && std::isfinite(r.top) &&
           r.left < r.right && r.bottom < r.top;
}

// Gives six significant digits without trailing zeros, so 841.8898 becomes 841.89. Very large or
// small values come out with an exponent, which still fits the buffer.
std::string GOVCPBLNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// The boxes of one page as the scheme builds them, read as GOPage reads
// them (a missing crop box is the media box, a missing art, trim or bleed
// box the crop box), and written to the page only at the end.
struct GOVChangePageBoxLayout::Boxes {
    // Takes a snapshot, so later edits are seen by the layout methods but not by the page until
    // Write. The arrays are indexed by the box kind itself, so every kind has to stay below their
    // size of 6.
    explicit Boxes(GOPage* page) : fPage(page) {
        for (int32_t kind = GOPage::kMediaBox; kind <= GOPage::kBleedBox; ++kind) {
            fHas[kind] = page->HasBox(kind);
            if (fHas[kind]) fBox[kind] = page->GetBox(kind, false);
        }
    }
    bool Has(int32_t kind) const { return fHas[kind]; }
    // The fallback is worked out at each call: a missing trim box follows a crop box set a moment
    // ago, and clipping uses the media box as it is in the copy now, not the one the page came
    // with. A caller that needs the old value must fetch it before the Set.
    GOVCPBLRect Get(int32_t kind, bool clip) const {
        GOVCPBLRect box;
        if (fHas[kind])
            box = fBox[kind];
        else if (kind == GOPage::kCropBox)
            box = Get(GOPage::kMediaBox, false);
        else if (kind != GOPage::kMediaBox)
            box = Get(GOPage::kCropBox, false);
        // Only the outermost call clips; the recursive calls pass false, so a box that falls back
        // to another one is cut once, at the end.
        if (clip && kind != GOPage::kMediaBox) box.Intersect(Get(GOPage::kMediaBox, false));
        return box;
    }
    void Set(int32_t kind, const GOVCPBLRect& box) {
        fHas[kind] = true;
        fBox[kind] = box;
        fTouched[kind] = true;
    }
    // The old rectangle stays in fBox but is no longer read, since Get, AreProper and Write test
    // fHas first. From here on Get answers with the fallback box.
    void Remove(int32_t kind) {
        fHas[kind] = false;
        fTouched[kind] = true;
    }
    // Looks only at boxes that were set. A faulty box that the page already had and no step
    // touched does not stop the change.
    bool AreProper() const {
        for (int32_t kind = GOPage::kMediaBox; kind <= GOPage::kBleedBox; ++kind)
            if (fTouched[kind] && fHas[kind] && !GOVCPBLIsProper(fBox[kind])) return false;
        return true;
    }
    // The media box first, so that the others are written against the new one.
    void Write() const {
        for (int32_t kind = GOPage::kMediaBox; kind <= GOPage::kBleedBox; ++kind) {
            // Skipping untouched kinds keeps the fallback rectangles of Get from being written as
            // real boxes to a page that lacks them.
            if (!fTouched[kind]) continue;
            if (fHas[kind])
                fPage->SetBox(kind, fBox[kind], false);
            else
                fPage->RemoveBox(kind);
        }
    }

    GOPage* fPage;
    bool fHas[6] = {false, false, false, false, false, false};
    bool fTouched[6] = {false, false, false, false, false, false};
    GOVCPBLRect fBox[6];
};

// An empty or short order is completed by GOVCPBLOrder before it is stored, so the rest of the
// class can count on five entries. PublishParameters comes last because it reads the fields.
GOVChangePageBoxLayout::GOVChangePageBoxLayout(int32_t purpose, double minMediaOffset, double minBleedOffset,
                                               int32_t whatWithCropBox, const GTable<int32_t>& order,
                                               int32_t pdfxVersion, bool setMissingTrimBox, double left, double right,
                                               double top, double bottom)
    : fSettings{purpose, minMediaOffset, minBleedOffset, whatWithCropBox, pdfxVersion},
      fWantedBoxOrder(GOVCPBLOrder(order)),
      fSetMissingTrimBox(setMissingTrimBox),
      fTrimBoxOffsetLeft(left),
      fTrimBoxOffsetRight(right),
      fTrimBoxOffsetTop(top),
      fTrimBoxOffsetBottom(bottom) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangePageBoxLayoutCategory);
    PublishParameters();
}

// Leaves the two distances at 0, the crop box following the media box and the order at its
// default. fShortForm makes DescribeArguments give back this shorter argument list.
GOVChangePageBoxLayout::GOVChangePageBoxLayout(int32_t purpose, int32_t pdfxVersion, bool setMissingTrimBox,
                                               double left, double right, double top, double bottom)
    : GOVChangePageBoxLayout(purpose, 0, 0, GOVSelectByPageBoxLayout::kCropIsMedia, GTable<int32_t>(), pdfxVersion,
                             setMissingTrimBox, left, right, top, bottom) {
    fShortForm = true;
}

// fFailed is not copied: a copy gets its own failure configuration when SetUpMessages runs on it.
GOVChangePageBoxLayout::GOVChangePageBoxLayout(const GOVChangePageBoxLayout& other)
    : GOVDefaultChange(other),
      fSettings(other.fSettings),
      fWantedBoxOrder(other.fWantedBoxOrder),
      fSetMissingTrimBox(other.fSetMissingTrimBox),
      fTrimBoxOffsetLeft(other.fTrimBoxOffsetLeft),
      fTrimBoxOffsetRight(other.fTrimBoxOffsetRight),
      fTrimBoxOffsetTop(other.fTrimBoxOffsetTop),
      fTrimBoxOffsetBottom(other.fTrimBoxOffsetBottom),
      fShortForm(other.fShortForm) {
    PublishParameters();
}

void GOVChangePageBoxLayout::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangePageBoxLayout(GOVSelectByPageBoxLayout::kScreenViewing, 0, 0,
                                                              GOVSelectByPageBoxLayout::kCropIsMedia,
                                                              GTable<int32_t>(), 0, false, 0, 0, 0, 0));
}

void GOVChangePageBoxLayout::GetName(GString& out) const {
    GStringTable::GetString(kGOVChangePageBoxLayoutName, out);
}

void GOVChangePageBoxLayout::GetDescription(GString& out) const { GetName(out); }

// The order takes keys 5 to 9 and the trim box settings keys 11 to 15; the other settings are
// stored by fSettings. LoadParameters reads the same keys, so a key must not be moved or reused in
// one of the two alone.
void GOVChangePageBoxLayout::SaveParameters(GOValueDict& stored) {
    fSettings.Save(stored, 10);
    for (int32_t i = 0; i < 5; ++i) stored.PutLong(5 + i, i < fWantedBoxOrder.Count() ? fWantedBoxOrder[i] : 0);
    stored.PutBool(11, fSetMissingTrimBox);
    stored.PutDouble(12, fTrimBoxOffsetLeft);
    stored.PutDouble(13, fTrimBoxOffsetRight);
    stored.PutDouble(14, fTrimBoxOffsetTop);
    stored.PutDouble(15, fTrimBoxOffsetBottom);
}

void GOVChangePageBoxLayout::LoadParameters(const GOValueDict& stored) {
    const int32_t version = fSettings.Load(stored, 10, *this);
    // A negative version ends the loading before the order, the trim box settings and the
    // published parameters are touched.
    if (version < 0) return;
    for (int32_t i = 0; i < 5 && i < fWantedBoxOrder.Count(); ++i) {
        // Starts from the current entry, and the entry is replaced only if the key is found, so a
        // missing key keeps the box already at that place.
        int32_t kind = fWantedBoxOrder[i];
        if (stored.GetLong(5 + i, kind)) fWantedBoxOrder[i] = static_cast<GOPage::PageBoxType>(kind);
    }
    // Loaded settings may differ from the values the short constructor implies, so from now on the
    // full argument list has to be described.
    fShortForm = false;
    // Version 1 ends with the order.
    if (version >= 2) {
        stored.GetBool(11, fSetMissingTrimBox);
        stored.GetDouble(12, fTrimBoxOffsetLeft);
        stored.GetDouble(13, fTrimBoxOffsetRight);
        stored.GetDouble(14, fTrimBoxOffsetTop);
        stored.GetDouble(15, fTrimBoxOffsetBottom);
    }
    UpdateParameters();
}

// The names used here have to match those in UpdateParameters and ApplyParameters; a new setting
// needs an entry in all three, and in SaveParameters and LoadParameters to be stored.
void GOVChangePageBoxLayout::PublishParameters() {
    fSettings.Publish(*this);
    SetParameter(GBuffer("WantedBoxOrder"), GValue(fWantedBoxOrder));
    SetParameter(GBuffer("TrimBoxOffsetLeft"), GValue(fTrimBoxOffsetLeft));
    SetParameter(GBuffer("TrimBoxOffsetRight"), GValue(fTrimBoxOffsetRight));
    SetParameter(GBuffer("TrimBoxOffsetTop"), GValue(fTrimBoxOffsetTop));
    SetParameter(GBuffer("TrimBoxOffsetBottom"), GValue(fTrimBoxOffsetBottom));
    SetParameter(GBuffer("SetMissingTrimBox"), GValue(fSetMissingTrimBox));
}

void GOVChangePageBoxLayout::UpdateParameters() {
    fSettings.Update(*this);
    ReplaceParameter(GBuffer("WantedBoxOrder"), GValue(fWantedBoxOrder));
    ReplaceParameter(GBuffer("TrimBoxOffsetLeft"), GValue(fTrimBoxOffsetLeft));
    ReplaceParameter(GBuffer("TrimBoxOffsetRight"), GValue(fTrimBoxOffsetRight));
    ReplaceParameter(GBuffer("TrimBoxOffsetTop"), GValue(fTrimBoxOffsetTop));
    ReplaceParameter(GBuffer("TrimBoxOffsetBottom"), GValue(fTrimBoxOffsetBottom));
    ReplaceParameter(GBuffer("SetMissingTrimBox"), GValue(fSetMissingTrimBox));
}

void GOVChangePageBoxLayout::ApplyParameters() {
    fSettings.Apply(*this);
    // Reads into a copy, so that a list of the wrong length can be dropped without losing the
    // order in use.
    BoxOrder order = fWantedBoxOrder;
    GOVDocumentSupport::ReadParameter(*this, "WantedBoxOrder", order);
    // The order always names five boxes.
    if (order.Count() == 5) fWantedBoxOrder = order;
    GOVDocumentSupport::ReadParameter(*this, "TrimBoxOffsetLeft", fTrimBoxOffsetLeft);
    GOVDocumentSupport::ReadParameter(*this, "TrimBoxOffsetRight", fTrimBoxOffsetRight);
    GOVDocumentSupport::ReadParameter(*this, "TrimBoxOffsetTop", fTrimBoxOffsetTop);
    GOVDocumentSupport::ReadParameter(*this, "TrimBoxOffsetBottom", fTrimBoxOffsetBottom);
    GOVDocumentSupport::ReadParameter(*this, "SetMissingTrimBox", fSetMissingTrimBox);
}

void GOVChangePageBoxLayout::SetUpMessages() {
    SetMessage(kGOVChangePageBoxLayoutMessage);
    const int32_t layout = GOVSelectByPageBoxLayout::LayoutText(fSettings.purpose, fSettings.pdfxVersion);
    if (layout != 0) SetRecordValue(GBuffer("BoxLayoutType"), layout);
    // A failure level above 1 is used for the pages that could not be changed; otherwise they are
    // recorded at the level of the change itself.
    fFailed = CreateConfiguration(GetFailureLevel() > 1 ? GetFailureLevel() : GetLevel(),
                                  kGOVChangePageBoxLayoutFailureCategory);
    if (fFailed) SetConfigurationMessage(fFailed, kGOVChangePageBoxLayoutFailedMessage);
}

void GOVChangePageBoxLayout::LogPage(GOPage*) { LogHit(); }

bool GOVChangePageBoxLayout::WriteRecordReport(XAReportRecordCursor& record) {
    if (GOVDocumentSupport::FixWord(record) == GOVDocumentSupport::kWordError) {
        GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordError,
                                      GOVDocumentSupport::FormatText(kGOVChangePageBoxLayoutFailedLine));
        return false;
    }
    // The purpose is taken from the record, not from fSettings, so the line fits what was
    // recorded. A purpose other than press layout or PDF/X gets the screen viewing line.
    int32_t purpose = GOVSelectByPageBoxLayout::kScreenViewing;
    record.GetLong(kFieldPurpose, purpose);
    int32_t line = kGOVChangePageBoxLayoutLines[0];
    if (purpose == GOVSelectByPageBoxLayout::kPressLayout)
        line = kGOVChangePageBoxLayoutLines[1];
    else if (purpose == GOVSelectByPageBoxLayout::kPDFXLayout)
        line = kGOVChangePageBoxLayoutLines[2];
    return WriteFixedRecord(record, line);
}

int32_t GOVChangePageBoxLayout::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    GTable<int32_t> codes;
    if (fSettings.Check(page, codes) == 0) return 0;
    // From here to Write the page itself is not modified, so each early return leaves it exactly
    // as it was.
    Boxes boxes(page);
    bool changed = false;
    switch (fSettings.purpose) {
        case GOVSelectByPageBoxLayout::kScreenViewing: changed = ScreenLayout(boxes); break;
        case GOVSelectByPageBoxLayout::kPressLayout: changed = PressLayout(boxes); break;
        case GOVSelectByPageBoxLayout::kPDFXLayout: changed = PDFXLayout(boxes); break;
        default: break;
    }
    if (!changed) return 0;
    // Offsets that invert a box or overflow leave the page as it was.
    if (!boxes.AreProper()) {
        // The edits are dropped as a whole: one improper box means that none of the others is
        // written either.
        LogConfiguration(fFailed);
        return 0;
    }
    boxes.Write();
    return 3;
}

// Cuts the page down to one reference box: the media box takes its size, an existing crop box
// follows, and the trim, art and bleed boxes go. With a media box of 0 0 612 792 and a trim box of
// 20 20 592 772 as the first box found, the media box becomes 20 20 592 772.
bool GOVChangePageBoxLayout::ScreenLayout(Boxes& boxes) const {
    GOVCPBLRect reference = boxes.Get(GOPage::kMediaBox, false);
    for (int32_t i = 0; i < fWantedBoxOrder.Count(); ++i) {
        if (boxes.Has(fWantedBoxOrder[i])) {
            // Clipped to the media box, so the new media box cannot become larger than the old
            // one.
            reference = boxes.Get(fWantedBoxOrder[i], true);
            break;
        }
    }
    bool changed = false;
    if (!boxes.Get(GOPage::kMediaBox, false).IsEqual(reference)) {
        boxes.Set(GOPage::kMediaBox, reference);
        changed = true;
    }
    // A missing crop box is not added, since it reads as the media box and so already equals the
    // reference.
    if (boxes.Has(GOPage::kCropBox) && !boxes.Get(GOPage::kCropBox, false).IsEqual(reference)) {
        boxes.Set(GOPage::kCropBox, reference);
        changed = true;
    }
    for (int32_t kind : {GOPage::kTrimBox, GOPage::kArtBox, GOPage::kBleedBox}) {
        if (!boxes.Has(kind)) continue;
        boxes.Remove(kind);
        changed = true;
    }
    return changed;
}

// Works from the inside out: the trim box is fixed first, the bleed box is placed around it, the
// media box around the bleed box, and the crop box is then matched to the trim or media box. Each
// step needs the final value of the one before.
bool GOVChangePageBoxLayout::PressLayout(Boxes& boxes) const {
    const double s = kGOVChangePageBoxLayoutSlack;
    GOVCPBLRect trim = boxes.Get(GOPage::kMediaBox, false);
    for (int32_t i = 0; i < fWantedBoxOrder.Count(); ++i) {
        if (boxes.Has(fWantedBoxOrder[i])) {
            trim = boxes.Get(fWantedBoxOrder[i], true);
            break;
        }
    }
    bool changed = false;
    // The trim box as stored: one that reaches beyond the media box is set
    // too, or it would stick out of the new bleed box.
    if (!boxes.Has(GOPage::kTrimBox) || !boxes.Get(GOPage::kTrimBox, false).IsEqual(trim)) {
        boxes.Set(GOPage::kTrimBox, trim);
        changed = true;
    }
    // Each side of `outer` that lies less than the distance (and a point)
    // outside `inner` moves to exactly the distance; whether any moved.
    const auto around = [s](GOVCPBLRect& outer, const GOVCPBLRect& inner, double distance) {
        bool moved = false;
        // With a distance of 10 and inner.left at 100, an outer.left of 91 stays, while 92 moves
        // to 90. A side that moves always goes outwards, so this never shrinks a box.
        if (outer.left > inner.left - distance + s) outer.left = inner.left - distance, moved = true;
        if (outer.bottom > inner.bottom - distance + s) outer.bottom = inner.bottom - distance, moved = true;
        if (outer.right < inner.right + distance - s) outer.right = inner.right + distance, moved = true;
        if (outer.top < inner.top + distance - s) outer.top = inner.top + distance, moved = true;
        return moved;
    };
    const double c = fSettings.minBleedOffset;
    GOVCPBLRect bleed;
    if (boxes.Has(GOPage::kBleedBox)) {
        // Clipped to the media box the page came with, as that one has not been enlarged yet.
        // Parts of the bleed box outside it do not count towards the distance.
        bleed = boxes.Get(GOPage::kBleedBox, true);
        if (around(bleed, trim, c)) {
            boxes.Set(GOPage::kBleedBox, bleed);
            changed = true;
        }
    } else {
        // A new bleed box gets exactly the distance on every side; the slack applies only to boxes
        // the page already has.
        bleed = GOVCPBLRect(trim.left - c, trim.bottom - c, trim.right + c, trim.top + c);
        boxes.Set(GOPage::kBleedBox, bleed);
        changed = true;
    }
    // For a page of 0 0 612 792 with only a media box, a bleed distance of 10 gives a bleed box of
    // -10 -10 622 802, and a media distance of 20 then moves the media box to -30 -30 642 822.
    GOVCPBLRect media = boxes.Get(GOPage::kMediaBox, false);
    if (around(media, bleed, fSettings.minMediaOffset)) {
        boxes.Set(GOPage::kMediaBox, media);
        changed = true;
    }
    if (fSettings.whatWithCropBox == GOVSelectByPageBoxLayout::kCropIsTrim) {
        if (!boxes.Has(GOPage::kCropBox) || !boxes.Get(GOPage::kCropBox, true).IsEqual(trim)) {
            boxes.Set(GOPage::kCropBox, trim);
            changed = true;
        }
    } else if (fSettings.whatWithCropBox == GOVSelectByPageBoxLayout::kCropIsMedia) {
        // Compares with the enlarged media box, so a crop box that matched the old one is moved
        // along. A missing crop box already reads as the media box and is not added.
        if (boxes.Has(GOPage::kCropBox) && !RectanglesEqual(boxes.Get(GOPage::kCropBox, true), media, s)) {
            boxes.Set(GOPage::kCropBox, media);
            changed = true;
        }
    }
    if (boxes.Has(GOPage::kArtBox)) {
        // Removing the art box counts as a change by itself, which is why this branch goes on to
        // the clipping without setting the flag.
        boxes.Remove(GOPage::kArtBox);
    } else if (!changed) {
        return false;
    }
    // The slack can leave the media box slightly inside the bleed box. With a trim box starting at
    // 0, a bleed distance of 0.5 and a media distance of 0, the bleed box starts at -0.5 but the
    // media box stays at 0; clipping brings the bleed box back to 0.
    for (int32_t kind : {GOPage::kCropBox, GOPage::kTrimBox, GOPage::kBleedBox})
        if (boxes.Has(kind)) boxes.Set(kind, boxes.Get(kind, true));
    return true;
}

bool GOVChangePageBoxLayout::PDFXLayout(Boxes& boxes) const {
    // This layout never sets the media box, so the value read here holds for the whole method.
    const GOVCPBLRect media = boxes.Get(GOPage::kMediaBox, false);
    bool changed = false;
    if (boxes.Has(GOPage::kTrimBox) && boxes.Has(GOPage::kArtBox)) {
        boxes.Remove(GOPage::kArtBox);
        changed = true;
    } else if (!boxes.Has(GOPage::kTrimBox) && !boxes.Has(GOPage::kArtBox)) {
        // Without a trim or art box there is no finished size to check the others against, so the
        // page is left alone unless a trim box may be made up.
        if (!fSetMissingTrimBox) return false;
        // The offsets point inwards: a media box of 0 0 612 792 with 20 left and right and 30 top
        // and bottom gives 20 30 592 762. Offsets that together exceed the width or height give an
        // inverted box.
        boxes.Set(GOPage::kTrimBox, GOVCPBLRect(media.left + fTrimBoxOffsetLeft, media.bottom + fTrimBoxOffsetBottom,
                                                media.right - fTrimBoxOffsetRight, media.top - fTrimBoxOffsetTop));
        changed = true;
    }
    const bool strict = GOVSelectByPageBoxLayout::IsStrictVersion(fSettings.pdfxVersion);
    if (strict) {
        // Done before the comparisons below, so that they see the clipped boxes. A bleed box from
        // -10 to 622 on a media box from 0 to 612 is cut to 0 to 612.
        for (int32_t kind : {GOPage::kArtBox, GOPage::kTrimBox, GOPage::kBleedBox, GOPage::kCropBox}) {
            if (!boxes.Has(kind) || media.Contains(boxes.Get(kind, false))) continue;
            boxes.Set(kind, GOVCPBLIntersection(boxes.Get(kind, false), media));
            changed = true;
        }
    }
    // Exactly one of the trim and art box is left at this point: of two the art box was removed,
    // and with none a trim box was set or the method has returned.
    const int32_t finishedKind = boxes.Has(GOPage::kTrimBox) ? GOPage::kTrimBox : GOPage::kArtBox;
    if (boxes.Has(GOPage::kBleedBox) &&
        !boxes.Get(GOPage::kBleedBox, false).Contains(boxes.Get(finishedKind, false))) {
        boxes.Set(finishedKind, boxes.Get(GOPage::kBleedBox, false));
        changed = true;
    }
    // Comes last because it tests against the final finished box. A crop box that cuts into it, or
    // for strict versions into the bleed box, is opened up to the whole media box; a missing one
    // is not added.
    if (boxes.Has(GOPage::kCropBox)) {
        const GOVCPBLRect crop = boxes.Get(GOPage::kCropBox, false);
        if (!crop.Contains(boxes.Get(finishedKind, false)) ||
            (strict && boxes.Has(GOPage::kBleedBox) && !crop.Contains(boxes.Get(GOPage::kBleedBox, false)))) {
            boxes.Set(GOPage::kCropBox, media);
            changed = true;
        }
    }
    return changed;
}

std::string GOVChangePageBoxLayout::DescribeArguments() const {
    const GOVSelectByPageBoxLayout::Settings& s = fSettings;
    // The offsets follow in the order left, right, top, bottom, as the constructors take them, and
    // not in the order of a rectangle's sides. Both forms share this ending, including the closing
    // bracket.
    const std::string tail = std::to_string(s.pdfxVersion) + ", " + (fSetMissingTrimBox ? "1" : "0") + ", " +
                             GOVCPBLNumber(fTrimBoxOffsetLeft) + ", " + GOVCPBLNumber(fTrimBoxOffsetRight) + ", " +
                             GOVCPBLNumber(fTrimBoxOffsetTop) + ", " + GOVCPBLNumber(fTrimBoxOffsetBottom) + ")";
    if (fShortForm) return "(" + std::to_string(s.purpose) + ", " + tail;
    std::string order = "[";
    for (int32_t i = 0; i < fWantedBoxOrder.Count(); ++i)
        order += (i ? ", " : "") + std::to_string(static_cast<int32_t>(fWantedBoxOrder[i]));
    return "(" + std::to_string(s.purpose) + ", " + GOVCPBLNumber(s.minMediaOffset) + ", " +
           GOVCPBLNumber(s.minBleedOffset) + ", " + std::to_string(s.whatWithCropBox) + ", " + order + "], " + tail;
}
