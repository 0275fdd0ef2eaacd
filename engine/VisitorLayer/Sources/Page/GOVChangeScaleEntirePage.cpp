/*
 * Works out the factors that bring a page box, or the page's content, to a target size, then
 * rewrites the boxes and scales the content to match. The settings live twice, as fields and as
 * parameters: setters and LoadParameters write the fields and republish them, and ApplyParameters
 * reads the parameters back. ChangeBeginPage rejects unusable factors before it touches the page,
 * then changes the boxes first, because GOVChangeTransformPage aligns the content on the boxes as
 * they stand by then. In mode 1 it also overwrites the target fields for the page at hand, and
 * LogPage reports those.
 */
#include "GOVChangeScaleEntirePage.h"

#include <algorithm>
#include <cmath>

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOTypeSet.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeMoveBoxToOrigin.h"
#include "GOVChangeTransformPage.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVScaleEntirePageCategory = 0x4020;
constexpr int32_t kGOVScaleEntirePageName = 4310692;
constexpr int32_t kGOVScaleEntirePageMessage = 4310689;
// "page" and "page boxes".
constexpr int32_t kGOVScaleEntirePageWordPage = 4310690;
constexpr int32_t kGOVScaleEntirePageWordBoxes = 4310691;
constexpr int32_t kGOVScaleEntirePageBoxWords = 4308604;
constexpr double kGOVScaleEntirePageTolerance = 0.001;

// A number outside kMediaBox to kBleedBox becomes 1. The setters and LoadParameters store the box
// unchecked, so ChangeBeginPage and SetUpMessages pass it through here before they use it as a box
// or as a word offset.
int32_t GOVScaleKind(int32_t box) { return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? box : 1; }

// A target of 100 over a box width of 0 gives infinity and 0 over 0 gives NaN; both fail here, as
// do a zero and a negative factor.
bool GOVScaleUsable(double factor) { return std::isfinite(factor) && factor > 0; }

// Runs a single measuring step over the page. When the step yields no box the caller gets a
// default rectangle, so the result has to be tested before it is relied on.
GRectBase<double> GOVScaleContentBox(GOPage* page) {
    GOVGetFixedBoundingBox measure(false, false, nullptr, nullptr);
    GOVisitorBase* const steps[] = {&measure};
    GOVPageBoxSupport::RunSteps(page, steps, 1);
    GRectBase<double> box;
    if (!measure.GetBoundingBox(box)) return GRectBase<double>();
    return box;
}

}  // namespace

GOVChangeScaleEntirePage::GOVChangeScaleEntirePage() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVScaleEntirePageCategory);
    PublishParameters();
}

GOVChangeScaleEntirePage::GOVChangeScaleEntirePage(const GOVChangeScaleEntirePage& other)
    : GOVDefaultChange(other),
      fSourceBox(other.fSourceBox),
      fTargetPageWidth(other.fTargetPageWidth),
      fTargetPageHeight(other.fTargetPageHeight),
      fScaleHint(other.fScaleHint),
      fScaleContent(other.fScaleContent),
      fScaleMode(other.fScaleMode),
      fTargetPageWidthPercent(other.fTargetPageWidthPercent),
      fTargetPageHeightPercent(other.fTargetPageHeightPercent) {
    PublishParameters();
}

void GOVChangeScaleEntirePage::Register() { GOVRegistry::RegisterPrototype(new GOVChangeScaleEntirePage()); }

void GOVChangeScaleEntirePage::GetName(GString& out) const {
    GStringTable::GetString(kGOVScaleEntirePageName, out);
}

void GOVChangeScaleEntirePage::GetDescription(GString& out) const { GetName(out); }

void GOVChangeScaleEntirePage::SetSourceBox(int32_t box) {
    fSourceBox = box;
    UpdateParameters();
}

// The target counts outside mode 1. In mode 1 ChangeBeginPage computes it anew from each page's
// media box and overwrites what is set here.
void GOVChangeScaleEntirePage::SetTarget(double width, double height) {
    fTargetPageWidth = width;
    fTargetPageHeight = height;
    UpdateParameters();
}

void GOVChangeScaleEntirePage::SetScaleHint(int32_t hint) {
    fScaleHint = hint;
    UpdateParameters();
}

void GOVChangeScaleEntirePage::SetScaleContent(bool on) {
    fScaleContent = on;
    UpdateParameters();
}

void GOVChangeScaleEntirePage::SetFactors(double width, double height) {
    fScaleMode = 1;
    fTargetPageWidthPercent = width;
    fTargetPageHeightPercent = height;
    UpdateParameters();
}

// The mode itself is not stored: version 3 stands for mode 1, and a lower version loads as mode 0.
// The two factors are written in mode 1 alone, so they are lost when saved in another mode.
void GOVChangeScaleEntirePage::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fSourceBox);
    stored.PutDouble(2, fTargetPageWidth);
    stored.PutDouble(3, fTargetPageHeight);
    stored.PutLong(4, fScaleHint);
    if (fScaleMode == 1) {
        GOVDocumentSupport::StoreVersion(stored, 3);
        stored.PutBool(5, fScaleContent);
        stored.PutDouble(6, fTargetPageWidthPercent);
        stored.PutDouble(7, fTargetPageHeightPercent);
    } else if (!fScaleContent) {
        GOVDocumentSupport::StoreVersion(stored, 2);
        stored.PutBool(5, fScaleContent);
    } else {
        GOVDocumentSupport::StoreVersion(stored, 1);
    }
}

// The version is read first because it decides the mode and which keys exist. A version 1
// dictionary has no key 5, hence the content is scaled with the page.
void GOVChangeScaleEntirePage::LoadParameters(const GOValueDict& stored) {
    fTargetPageWidthPercent = 1.0;
    fTargetPageHeightPercent = 1.0;
    fScaleMode = 0;
    const int32_t version = GetStoredVersion(stored);
    if (version == 3) {
        GOVPageBoxSupport::LoadBool(stored, 5, fScaleContent);
        GOVPageBoxSupport::LoadDouble(stored, 6, fTargetPageWidthPercent);
        GOVPageBoxSupport::LoadDouble(stored, 7, fTargetPageHeightPercent);
        fScaleMode = 1;
    } else if (version == 2) {
        GOVPageBoxSupport::LoadBool(stored, 5, fScaleContent);
    } else {
        fScaleContent = true;
    }
    fSourceBox = GOPage::kCropBox;
    GOVDocumentSupport::LoadLong(stored, 1, fSourceBox);
    fTargetPageWidth = 100.0;
    GOVPageBoxSupport::LoadDouble(stored, 2, fTargetPageWidth);
    fTargetPageHeight = 100.0;
    GOVPageBoxSupport::LoadDouble(stored, 3, fTargetPageHeight);
    fScaleHint = 0;
    GOVDocumentSupport::LoadLong(stored, 4, fScaleHint);
    UpdateParameters();
}

// One list serves both publishing and replacing, so the two cannot drift apart. ApplyParameters
// repeats the names by hand and must match them to the letter, including the small h in
// "TargetPageheight". The box goes out as the enum type, which is also the type ApplyParameters
// reads.
#define OV_SCALE_PAGE_PARAMETERS(Put)                                                   \
    Put(GBuffer("SourceBox"), GValue(static_cast<GOPage::PageBoxType>(fSourceBox)));    \
    Put(GBuffer("TargetPageWidth"), GValue(fTargetPageWidth));                          \
    Put(GBuffer("TargetPageheight"), GValue(fTargetPageHeight));                        \
    Put(GBuffer("ScaleHint"), GValue(fScaleHint));                                      \
    Put(GBuffer("ScaleContent"), GValue(fScaleContent));                                \
    Put(GBuffer("ScaleMode"), GValue(fScaleMode));                                      \
    Put(GBuffer("TargetPageWidthPercent"), GValue(fTargetPageWidthPercent));            \
    Put(GBuffer("TargetPageHeightPercent"), GValue(fTargetPageHeightPercent));

void GOVChangeScaleEntirePage::PublishParameters() { OV_SCALE_PAGE_PARAMETERS(SetParameter) }

void GOVChangeScaleEntirePage::UpdateParameters() { OV_SCALE_PAGE_PARAMETERS(ReplaceParameter) }

#undef OV_SCALE_PAGE_PARAMETERS

void GOVChangeScaleEntirePage::ApplyParameters() {
    auto box = static_cast<GOPage::PageBoxType>(fSourceBox);
    GOVDocumentSupport::ReadParameter(*this, "SourceBox", box);
    fSourceBox = box;
    GOVDocumentSupport::ReadParameter(*this, "TargetPageWidth", fTargetPageWidth);
    GOVDocumentSupport::ReadParameter(*this, "TargetPageheight", fTargetPageHeight);
    GOVDocumentSupport::ReadParameter(*this, "ScaleHint", fScaleHint);
    GOVDocumentSupport::ReadParameter(*this, "ScaleContent", fScaleContent);
    GOVDocumentSupport::ReadParameter(*this, "ScaleMode", fScaleMode);
    GOVDocumentSupport::ReadParameter(*this, "TargetPageWidthPercent", fTargetPageWidthPercent);
    GOVDocumentSupport::ReadParameter(*this, "TargetPageHeightPercent", fTargetPageHeightPercent);
}

void GOVChangeScaleEntirePage::SetUpMessages() {
    SetMessage(kGOVScaleEntirePageMessage);
    SetRecordValue(GBuffer("ScaleContent"), fScaleContent ? kGOVScaleEntirePageWordPage : kGOVScaleEntirePageWordBoxes);
    // The box word is found by adding the box number to a base text number, so the number has to
    // be brought into range first.
    SetRecordValue(GBuffer("BoxType"), kGOVScaleEntirePageBoxWords + GOVScaleKind(fSourceBox));
}

void GOVChangeScaleEntirePage::LogPage(GOPage*) {
    // In mode 1 these are the dimensions that ChangeBeginPage computed last, so the value belongs
    // to the page just handled.
    if (GetLevel() != 1)
        GOVPageBoxSupport::PutRunValue(GetConfiguration(), "RequiredDimensions",
                                       GOVPageBoxSupport::SizeValue(fTargetPageWidth, fTargetPageHeight));
    LogHit();
}

int32_t GOVChangeScaleEntirePage::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    const int32_t kind = GOVScaleKind(fSourceBox);
    const GRectBase<double> media0 = page->GetBox(GOPage::kMediaBox, false);
    const GRectBase<double> source0 = page->GetBox(kind, true);
    // A media box 600 wide with a factor of 0.5 gives a target width of 300. The fields are
    // republished so that the parameters show the same target.
    if (fScaleMode == 1) {
        fTargetPageWidth = (media0.right - media0.left) * fTargetPageWidthPercent;
        fTargetPageHeight = (media0.top - media0.bottom) * fTargetPageHeightPercent;
        UpdateParameters();
    }
    // With a target of 100 by 100 and a source box of 200 by 400, fx is 0.5 and fy is 0.25. Hint 0
    // then uses 0.25 throughout, hint 1 scales the boxes by 0.5 and 0.25 but the content by 0.25,
    // and hint 2 uses 0.5 and 0.25 for both.
    const double fx = fTargetPageWidth / (source0.right - source0.left);
    const double fy = fTargetPageHeight / (source0.top - source0.bottom);
    double bx = fx, by = fy, cx = fx, cy = fy;
    const bool contentFit = fScaleHint < 0 || fScaleHint > 2;
    if (fScaleHint == 0) bx = by = cx = cy = std::min(fx, fy);
    if (fScaleHint == 1) cx = cy = std::min(fx, fy);
    if (contentFit) {
        const GRectBase<double> content = GOVScaleContentBox(page);
        cx = fTargetPageWidth / (content.right - content.left);
        cy = fTargetPageHeight / (content.top - content.bottom);
    }
    // A box or content of no width or height (or a target of none) would
    // need an infinite or empty factor: the page is left as it is.
    // The smaller of two factors would hide an infinite one.
    for (double factor : {fx, fy, bx, by, cx, cy})
        if (!GOVScaleUsable(factor)) return 0;

    // The move comes after the factor check, so a rejected page stays untouched. It also counts as
    // a change of its own: when the factors turn out to be 1, the result is still 1 if the page
    // was moved.
    int32_t result = 0;
    if (media0.left < 0 || media0.bottom < 0 || media0.right < 0 || media0.top < 0) {
        GOVChangeMoveBoxToOrigin move;
        result = move.ChangeBeginPage(page) ? 1 : 0;
    }
    auto one = [](double f) { return std::fabs(f - 1) < kGOVScaleEntirePageTolerance; };
    if (one(bx) && one(by) && one(cx) && one(cy)) return result;

    // Measured after the move and before any scaling, because the correction below needs the
    // content's place in the page as it is now. The source box is read again for the same reason.
    const GRectBase<double> content = GOVScaleContentBox(page);
    const GRectBase<double> source = page->GetBox(kind, true);
    // Scales about the lower-left corner of the source box, which stays put. With left at 10 and a
    // factor of 0.5, an edge at 0 goes to 5 and one at 210 goes to 110.
    GMatrixBase<double> boxes = GOVPageBoxSupport::Translation(-source.left, -source.bottom);
    boxes.Concat(GOVPageBoxSupport::Scaling(bx, by));
    boxes.Concat(GOVPageBoxSupport::Translation(source.left, source.bottom));
    for (int32_t each : {GOPage::kBleedBox, GOPage::kTrimBox, GOPage::kArtBox, GOPage::kCropBox, GOPage::kMediaBox}) {
        // A box the page lacks is not created. The media box is written last, so the others are
        // read while it still has its old size.
        if (!page->HasBox(each)) continue;
        GRectBase<double> box = page->GetBox(each, true);
        box.Transform(boxes);
        page->SetBox(each, box, false);
    }
    if (fScaleContent) {
        // The box has its new size by now, and corner 0 is the center, so the scaled content ends
        // up centred on the new box.
        if (fScaleHint == 1) {
            GOVChangeTransformPage scale(cx, cy, 0, static_cast<GOPage::PageBoxType>(kind), true, false);
            scale.ChangeBeginPage(page);
        } else {
            // The corner shown where the unrotated lower-left corner lies.
            int32_t corner = GRotateAnchor(-(page->GetRotate() % 360), 1);
            if (corner < 0) corner = 1;
            GOVChangeTransformPage scale(cx, cy, corner, GOPage::kMediaBox, true, false);
            scale.ChangeBeginPage(page);
            // Then the content is put where scaling about the media box's
            // origin puts it.
            const GRectBase<double> scaled = GOVScaleContentBox(page);
            const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
            if (!content.IsEmpty() && !scaled.IsEmpty()) {
                // With the media box starting at 0 this repeats the mapping of the boxes. For a
                // source left of 10 and a factor of 0.5 the media box now starts at 5, and content
                // that began at 30 belongs at 5 + 15 = 20, just as 10 + 20 * 0.5 gives.
                const GMatrixBase<double> correction =
                    GOVPageBoxSupport::Translation(media.left + content.left * cx - scaled.left,
                                                   media.bottom + content.bottom * cy - scaled.bottom);
                // Shifts of up to 1e-9 are rounding noise and are not worth another pass over the
                // page.
                if (GOVPageBoxSupport::IsUsableMatrix(correction) &&
                    (std::fabs(correction.e) > 1e-9 || std::fabs(correction.f) > 1e-9))
                    GOVPageBoxSupport::TransformWholePage(page, correction);
            }
        }
    }
    return 1;
}
