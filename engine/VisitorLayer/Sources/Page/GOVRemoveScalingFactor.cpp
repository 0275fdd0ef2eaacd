/*
 * Removes a page's user unit or works it into the page, depending on one flag that also decides
 * identity, name and messages. For each page ChangeBeginPage reads the unit, asks Fits whether the
 * scaled page stays in range, and then drops the entry, scales content and boxes, or logs a
 * failure. SetUpMessages must run before that with the flag already final, because it creates the
 * failure configuration that is logged.
 */
#include "GOVRemoveScalingFactor.h"

#include <cmath>

#include "GBuffer.h"
#include "GODBInterpreter.h"
#include "GOPage.h"
#include "GOVBoundingBoxes.h"
#include "GMatrixBase.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrRecordConfiguration.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVScalingRemoveName = 433060;
constexpr int32_t kGOVScalingApplyName = 433061;
constexpr uint32_t kGOVScalingCertify = 0x4060;
constexpr int32_t kGOVScalingRemoved = 4309302;
constexpr int32_t kGOVScalingApplied = 4309308;
constexpr int32_t kGOVScalingFailed = 4309304;
constexpr int32_t kGOVScalingFailedCategory = 14;
constexpr double kGOVScalingLimit = 32767;

void GOVScalingRegister() {
    // Both variants are filed, as each has its own identity.
    GOVRegistry::RegisterPrototype(new GOVRemoveScalingFactor(1));
    GOVRegistry::RegisterPrototype(new GOVRemoveScalingFactor(0));
}
}  // namespace

GOVRemoveScalingFactor::GOVRemoveScalingFactor(int32_t apply) : fScale(apply != 0) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityFromScale();
    SetCertifyCategory(kGOVScalingCertify);
    PublishParameters();
}

// Has to be called after every change of fScale, or the object would go by the other variant's
// identity.
void GOVRemoveScalingFactor::SetIdentityFromScale() { SetIdentityNumber(fScale ? kIdentityApply : kIdentityRemove); }

void GOVRemoveScalingFactor::Register() { GOVScalingRegister(); }

void GOVRemoveScalingFactor::GetName(GString& out) const {
    GStringTable::GetString(fScale ? kGOVScalingApplyName : kGOVScalingRemoveName, out);
}

void GOVRemoveScalingFactor::SaveParameters(GOValueDict& stored) { stored.PutBool(1, fScale); }

void GOVRemoveScalingFactor::LoadParameters(const GOValueDict& stored) {
    GOVPageBoxSupport::LoadBool(stored, 1, fScale);
    // A stored flag can turn one variant into the other, so the identity follows before the
    // parameters are refreshed.
    SetIdentityFromScale();
    UpdateParameters();
}

void GOVRemoveScalingFactor::PublishParameters() { SetParameter(GBuffer("Scale"), GValue(fScale)); }

void GOVRemoveScalingFactor::UpdateParameters() { ReplaceParameter(GBuffer("Scale"), GValue(fScale)); }

void GOVRemoveScalingFactor::ApplyParameters() {
    if (const GValue* v = FindParameter(GBuffer("Scale"))) v->GetValue(fScale);
    SetIdentityFromScale();
}

void GOVRemoveScalingFactor::SetUpMessages() {
    SetMessageID(fScale ? kGOVScalingApplied : kGOVScalingRemoved);
    // Cleared first so that no configuration from an earlier set-up remains; the removing variant
    // never logs a failure and leaves it null.
    fFailed = nullptr;
    if (fScale) {
        fFailed = CreateConfiguration(GetFailureLevel(), kGOVScalingFailedCategory);
        SetConfigurationMessage(fFailed, kGOVScalingFailed);
    }
}

bool GOVRemoveScalingFactor::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t level = 0;
    // Failed records are told apart by the category given to their configuration in SetUpMessages;
    // a record without field 7 counts as a success.
    const bool failed = record.GetLong(7, level) && level == kGOVScalingFailedCategory;
    // The report text has the message's number less 4000000: 4309302 becomes 309302 and 4309308
    // becomes 309308.
    if (!failed) return WriteFixedRecord(record, fScale ? kGOVScalingApplied - 4000000 : kGOVScalingRemoved - 4000000);
    int32_t count = 1;
    if (!record.GetLong(8, count)) count = 1;
    GString text;
    GStringTable::GetString(kGOVScalingFailed - 4000000, text);
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) {
        if (count > 1) {
            interpreter->WriteLine(301002, text, count, 0);
        } else {
            interpreter->WriteMessage(301002, text, 0);
        }
    }
    return true;
}

bool GOVRemoveScalingFactor::Fits(GOPage* page, double unit) {
    if (!page) return false;
    // The measuring visitor is run over the page as a program of one step and keeps the box it
    // found for the query below.
    GOVGetFixedBoundingBox measure(false, false, nullptr, nullptr);
    GOVisitorBase* const steps[] = {&measure};
    GOVPageBoxSupport::RunSteps(page, steps, 1);
    GRectBase<double> box = page->GetBox(GOPage::kMediaBox, false);
    GRectBase<double> content;
    // Content may reach beyond the MediaBox, so the box is widened to hold both; a page with no
    // measurable content is judged by its MediaBox alone.
    if (measure.GetBoundingBox(content) && !content.IsEmpty()) {
        box.left = std::min(box.left, content.left);
        box.bottom = std::min(box.bottom, content.bottom);
        box.right = std::max(box.right, content.right);
        box.top = std::max(box.top, content.top);
    }
    for (double v : {box.left, box.bottom, box.right, box.top}) {
        const double scaled = v * unit;
        // With a unit of 2.5 an edge at 13000 becomes 32500 and fits, while one at 14400 becomes
        // 36000 and does not. The finite test also catches an overflowing product.
        if (!std::isfinite(scaled) || std::fabs(scaled) > kGOVScalingLimit) return false;
    }
    return true;
}

int32_t GOVRemoveScalingFactor::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    double unit = 1;
    // A page without a unit is left alone and logs neither a hit nor a failure.
    if (!page->GetUserUnit(unit)) return 0;
    // A unit read as an integer would turn 2.5 into 2 and a legal 0.5 into
    // 0; the real number is applied, and one that is not a positive finite
    // number cannot be.
    const bool usable = std::isfinite(unit) && unit > 0;
    // Fits is reached only with a usable unit, thanks to the short circuit.
    const bool fits = usable && Fits(page, unit);
    // The removing variant drops the entry even when the unit is unusable or too large; the
    // applying one keeps it unless the scaled page fits.
    if (fits || !fScale) page->RemoveUserUnit();
    // A unit of 1 would change nothing, so the scaling is skipped, though the entry is gone and
    // the page still counts as a hit.
    if (fScale && fits && unit != 1) {
        // Content and boxes scale about the origin of the page space, as
        // the unit scales them for a reader.
        GOVPageBoxSupport::TransformWholePage(page, GMatrixBase<double>(unit, 0, 0, unit, 0, 0));
        for (int32_t kind : {GOPage::kMediaBox, GOPage::kCropBox, GOPage::kArtBox, GOPage::kTrimBox, GOPage::kBleedBox}) {
            // Only boxes the page has are written, so none is added to it. With a unit of 2, a box
            // from 0, 0 to 612, 792 ends at 1224, 1584.
            if (!page->HasBox(kind)) continue;
            GRectBase<double> box = page->GetBox(kind, false);
            box.left *= unit;
            box.bottom *= unit;
            box.right *= unit;
            box.top *= unit;
            page->SetBox(kind, box, false);
        }
    }
    if (fScale && !fits) {
        LogConfiguration(fFailed);
    } else {
        LogHit();
    }
    return 3;
}
