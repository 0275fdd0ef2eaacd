/*
 * Tests the boxes of a page against one of three rule sets and selects the page when a rule is
 * broken. SelectBeginPage goes through Settings::Check to CheckLayout, which empties the code
 * list, lets the checker of the purpose append problem codes and picks one of them as its answer;
 * a nonzero answer selects the page and, through fLastResult, its objects. The checkers are static
 * and get all they need as arguments, so they run without a selection object. Settings also
 * handles the stored form and the named parameters.
 */
#include "GOVSelectByPageBoxLayout.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVSelectByPageBoxLayoutCategory = 0x20;
// The press layout's distances and crop box comparisons allow a point.
constexpr double kGOVPageBoxLayoutSlack = 1.0;

typedef GRectBase<double> GOVPageBoxLayoutRect;

// "screen viewing", "press layout".
constexpr int32_t kGOVPageBoxLayoutScreenText = 4309443;
constexpr int32_t kGOVPageBoxLayoutPressText = 4309444;
// The PDF/X versions' layouts, 0 to 5.
constexpr int32_t kGOVPageBoxLayoutPDFXTexts[6] = {4309920, 4309922, 4309921, 4309923, 4310410, 4310411};

}  // namespace

void GOVSelectByPageBoxLayout::Settings::Save(GOValueDict& stored, int32_t versionKey) const {
    // The version follows pdfxVersion alone, whatever the purpose: 3 is stored as version 2, and 4
    // as version 3 even for a screen layout.
    GOVDocumentSupport::StoreVersion(stored, pdfxVersion >= 4 ? 3 : 2);
    stored.PutLong(1, purpose);
    stored.PutDouble(2, minMediaOffset);
    stored.PutDouble(3, minBleedOffset);
    stored.PutLong(4, whatWithCropBox);
    stored.PutLong(versionKey, pdfxVersion);
}

int32_t GOVSelectByPageBoxLayout::Settings::Load(const GOValueDict& stored, int32_t versionKey,
                                                 const GOVisitorBase& visitor) {
    const int32_t version = visitor.GetStoredVersion(stored);
    // The fields stay as they were, and the negative answer makes LoadParameters leave the
    // parameters alone as well.
    if (version < 0) return version;
    stored.GetLong(1, purpose);
    stored.GetDouble(2, minMediaOffset);
    stored.GetDouble(3, minBleedOffset);
    stored.GetLong(4, whatWithCropBox);
    // The older form has no such key, so the field is set to 0 explicitly; otherwise it would keep
    // the value of the settings held before loading.
    if (version >= 2)
        stored.GetLong(versionKey, pdfxVersion);
    else
        pdfxVersion = 0;
    return version;
}

void GOVSelectByPageBoxLayout::Settings::Publish(GOVisitorBase& visitor) const {
    visitor.SetParameter(GBuffer("Purpose"), GValue(purpose));
    visitor.SetParameter(GBuffer("MinMediaOffset"), GValue(minMediaOffset));
    visitor.SetParameter(GBuffer("MinBleedOffset"), GValue(minBleedOffset));
    visitor.SetParameter(GBuffer("WhatWithCropBox"), GValue(whatWithCropBox));
    visitor.SetParameter(GBuffer("PDFXVersion"), GValue(pdfxVersion));
}

void GOVSelectByPageBoxLayout::Settings::Update(GOVisitorBase& visitor) const {
    visitor.ReplaceParameter(GBuffer("Purpose"), GValue(purpose));
    visitor.ReplaceParameter(GBuffer("MinMediaOffset"), GValue(minMediaOffset));
    visitor.ReplaceParameter(GBuffer("MinBleedOffset"), GValue(minBleedOffset));
    visitor.ReplaceParameter(GBuffer("WhatWithCropBox"), GValue(whatWithCropBox));
    visitor.ReplaceParameter(GBuffer("PDFXVersion"), GValue(pdfxVersion));
}

void GOVSelectByPageBoxLayout::Settings::Apply(GOVisitorBase& visitor) {
    GOVDocumentSupport::ReadParameter(visitor, "Purpose", purpose);
    GOVDocumentSupport::ReadParameter(visitor, "MinMediaOffset", minMediaOffset);
    GOVDocumentSupport::ReadParameter(visitor, "MinBleedOffset", minBleedOffset);
    GOVDocumentSupport::ReadParameter(visitor, "WhatWithCropBox", whatWithCropBox);
    GOVDocumentSupport::ReadParameter(visitor, "PDFXVersion", pdfxVersion);
}

int32_t GOVSelectByPageBoxLayout::Settings::Check(GOPage* page, GTable<int32_t>& codes) const {
    return CheckLayout(page, purpose, minMediaOffset, minBleedOffset, whatWithCropBox, pdfxVersion, codes);
}

// The braces fill Settings by position, so the values have to follow the order of its fields.
// Several share a type, and swapping those would still compile.
GOVSelectByPageBoxLayout::GOVSelectByPageBoxLayout(int32_t purpose, double minMediaOffset, double minBleedOffset,
                                                   int32_t whatWithCropBox, int32_t pdfxVersion)
    : fSettings{purpose, minMediaOffset, minBleedOffset, whatWithCropBox, pdfxVersion} {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageBoxLayoutCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectByPageBoxLayout::GOVSelectByPageBoxLayout(const GOVSelectByPageBoxLayout& other)
    : GOVDefaultSelect(other), fSettings(other.fSettings), fLastResult(other.fLastResult) {
    PublishParameters();
}

void GOVSelectByPageBoxLayout::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByPageBoxLayout(kScreenViewing, 0, 0, kCropIsMedia, 0));
}

void GOVSelectByPageBoxLayout::SaveParameters(GOValueDict& stored) { fSettings.Save(stored, 5); }

void GOVSelectByPageBoxLayout::LoadParameters(const GOValueDict& stored) {
    if (fSettings.Load(stored, 5, *this) >= 0) UpdateParameters();
}

void GOVSelectByPageBoxLayout::PublishParameters() { fSettings.Publish(*this); }

void GOVSelectByPageBoxLayout::UpdateParameters() { fSettings.Update(*this); }

void GOVSelectByPageBoxLayout::ApplyParameters() { fSettings.Apply(*this); }

// The codes are dropped after the test, as it only matters whether there is one. Problem codes
// start at 1, which leaves 0 free for a page that keeps the rules.
bool GOVSelectByPageBoxLayout::SelectBeginPage(GOPage* page) {
    GTable<int32_t> codes;
    fLastResult = fSettings.Check(page, codes) != 0;
    return fLastResult;
}

// Repeats the answer of the page begun last; a newly constructed selection answers false until a
// page begins.
bool GOVSelectByPageBoxLayout::SelectObject(GOObject*) { return fLastResult; }

int32_t GOVSelectByPageBoxLayout::CheckLayout(GOPage* page, int32_t purpose, double minMediaOffset,
                                              double minBleedOffset, int32_t whatWithCropBox, int32_t pdfxVersion,
                                              GTable<int32_t>& codes) {
    // Emptied before the null test, so a caller that reuses one table does not find the codes of
    // an earlier page in it.
    codes.RemoveAll();
    if (!page) return 0;
    switch (purpose) {
        case kScreenViewing: CheckScreenLayout(page, codes); break;
        case kPressLayout: CheckPressLayout(page, minMediaOffset, minBleedOffset, whatWithCropBox, codes); break;
        case kPDFXLayout: CheckPDFXLayout(page, pdfxVersion, codes); break;
        default: return 0;
    }
    if (codes.Count() == 0) return 0;
    // The order in which the checkers append therefore decides the answer: codes 4 and 7 from the
    // screen check answer 7, codes 1 and 5 from the press check answer 1.
    return purpose == kPressLayout ? codes[0] : codes[codes.Count() - 1];
}

void GOVSelectByPageBoxLayout::CheckScreenLayout(GOPage* page, GTable<int32_t>& codes) {
    if (page->HasBox(GOPage::kCropBox) &&
        !page->GetBox(GOPage::kCropBox, false).IsEqual(page->GetBox(GOPage::kMediaBox, false)))
        codes.Append(kCropNotMedia);
    // At most one of these three is reported: a page with a trim, an art and a bleed box gets
    // kTrimPresent alone.
    if (page->HasBox(GOPage::kTrimBox))
        codes.Append(kTrimPresent);
    else if (page->HasBox(GOPage::kArtBox))
        codes.Append(kArtPresent);
    else if (page->HasBox(GOPage::kBleedBox))
        codes.Append(kBleedPresent);
}

void GOVSelectByPageBoxLayout::CheckPressLayout(GOPage* page, double minMediaOffset, double minBleedOffset,
                                                int32_t whatWithCropBox, GTable<int32_t>& codes) {
    const double s = kGOVPageBoxLayoutSlack;
    const GOVPageBoxLayoutRect media = page->GetBox(GOPage::kMediaBox, false);
    const GOVPageBoxLayoutRect bleed = page->GetBox(GOPage::kBleedBox, true);
    const double m = minMediaOffset, b = minBleedOffset;
    // The slack eases each side. With a media box from 0 to 600 and m = 10, the bleed box may
    // start at 0 + 10 - 1 = 9 and end at 600 - 10 + 1 = 591, while a left side of 8.5 is too
    // close. One code stands for all four sides.
    if (media.left + m - s > bleed.left || media.bottom + m - s > bleed.bottom || media.right - m + s < bleed.right ||
        media.top - m + s < bleed.top)
        codes.Append(kMediaBleedTooClose);
    // Read before HasBox is asked, because the crop box comparison below uses it even when the
    // page defines no trim box.
    const GOVPageBoxLayoutRect trim = page->GetBox(GOPage::kTrimBox, true);
    if (page->HasBox(GOPage::kTrimBox)) {
        if (bleed.left + b - s > trim.left || bleed.bottom + b - s > trim.bottom || bleed.right - b + s < trim.right ||
            bleed.top - b + s < trim.top)
            codes.Append(kBleedTrimTooClose);
    } else {
        codes.Append(kNoTrim);
    }
    if (page->HasBox(GOPage::kCropBox)) {
        const GOVPageBoxLayoutRect crop = page->GetBox(GOPage::kCropBox, true);
        // The slack serves as the tolerance here. A whatWithCropBox value other than the two rules
        // skips both comparisons and accepts whatever crop box there is.
        if (whatWithCropBox == kCropIsTrim && !RectanglesEqual(crop, trim, s))
            codes.Append(kCropNotTrim);
        else if (whatWithCropBox == kCropIsMedia && !RectanglesEqual(crop, media, s))
            codes.Append(kCropNotMedia);
    } else if (whatWithCropBox == kCropIsTrim) {
        codes.Append(kNoCrop);
    }
    if (page->HasBox(GOPage::kArtBox)) codes.Append(kArtPresent);
}

// The boxes are read without the cut to the media box. A cut box would lie inside the media box by
// construction, and the strict tests could not find one that reaches beyond it.
void GOVSelectByPageBoxLayout::CheckPDFXLayout(GOPage* page, int32_t pdfxVersion, GTable<int32_t>& codes) {
    const bool hasTrim = page->HasBox(GOPage::kTrimBox);
    const bool hasArt = page->HasBox(GOPage::kArtBox);
    // The tests further down need exactly one finished box, so having both or neither ends the
    // check with that single code.
    if (hasTrim && hasArt) {
        codes.Append(kTrimAndArt);
        return;
    }
    if (!hasTrim && !hasArt) {
        codes.Append(kNoTrimNorArt);
        return;
    }
    const bool strict = IsStrictVersion(pdfxVersion);
    // The codes of an art box are three above those of a trim box.
    const int32_t shift = hasTrim ? 0 : kArtBeyondBleed - kTrimBeyondBleed;
    const GOVPageBoxLayoutRect finished = page->GetBox(hasTrim ? GOPage::kTrimBox : GOPage::kArtBox, false);
    const GOVPageBoxLayoutRect media = page->GetBox(GOPage::kMediaBox, false);
    const bool hasBleed = page->HasBox(GOPage::kBleedBox);
    const GOVPageBoxLayoutRect bleed = page->GetBox(GOPage::kBleedBox, false);
    // A finished box outside the bleed box hides the test of the bleed box against the media box;
    // the crop box chain below stops at its first break in the same way.
    if (hasBleed) {
        if (!bleed.Contains(finished))
            codes.Append(kTrimBeyondBleed + shift);
        else if (strict && !media.Contains(bleed))
            codes.Append(kBleedBeyondMedia);
    }
    if (page->HasBox(GOPage::kCropBox)) {
        const GOVPageBoxLayoutRect crop = page->GetBox(GOPage::kCropBox, false);
        if (!crop.Contains(finished)) {
            codes.Append(kTrimBeyondCrop + shift);
        } else if (strict) {
            // Both tests apply to versions 2 to 5 only, and a bleed box outside the crop box hides
            // a crop box outside the media box.
            if (hasBleed && !crop.Contains(bleed))
                codes.Append(kBleedBeyondCrop);
            else if (!media.Contains(crop))
                codes.Append(kCropBeyondMedia);
        }
    }
    // With an art box shift is 13 - 10 = 3, which turns code 12 into 15. This test depends on
    // neither chain above and comes last, so CheckLayout answers with it: an art box beyond both
    // the bleed and the media box lists 13 and 15 and answers 15.
    if (strict && !media.Contains(finished)) codes.Append(kTrimBeyondMedia + shift);
}

int32_t GOVSelectByPageBoxLayout::LayoutText(int32_t purpose, int32_t pdfxVersion) {
    switch (purpose) {
        case kScreenViewing: return kGOVPageBoxLayoutScreenText;
        case kPressLayout: return kGOVPageBoxLayoutPressText;
        // The range test guards the six table entries. The text numbers do not rise with the
        // version (1 gives 4309922, 2 gives 4309921), so they have to be looked up, not counted up
        // from the first.
        case kPDFXLayout: return pdfxVersion >= 0 && pdfxVersion <= 5 ? kGOVPageBoxLayoutPDFXTexts[pdfxVersion] : 0;
        default: return 0;
    }
}

void GOVSelectByPageBoxLayout::GetName(GString& out) const { GStringTable::GetString(472754, out); }
