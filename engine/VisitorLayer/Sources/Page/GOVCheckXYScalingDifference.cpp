/*
 * Measures how unevenly an image is stretched along its two axes and reports it when the
 * difference passes the limit. LogImageInterface brings the image matrix into page space, Measure
 * turns it and the pixel size into two scales and a percentage, and IsHit compares that with the
 * limit. The figures of a hit are logged as named values, and WriteRecordReport later reads the
 * difference back from the record.
 */
#include "GOVCheckXYScalingDifference.h"

#include <cmath>

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOContext.h"
#include "GOFormContent.h"
#include "GOImageInterface.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVInformEntry.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrValueNumber.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVXYScalingName = 410535;
constexpr int32_t kGOVXYScalingMessage = 4301121;
constexpr int32_t kGOVXYScalingLine = 301121;

}  // namespace

GOVCheckXYScalingDifference::GOVCheckXYScalingDifference(int32_t scalingDifferenceLimit)
    : fLimit(scalingDifferenceLimit) {
    GetStrategy().AddTypes(GOTypeSet(GOPageContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x4000);
    PublishParameters();
}

GOVCheckXYScalingDifference::GOVCheckXYScalingDifference(const GOVCheckXYScalingDifference& other)
    : GOVDefaultCheck(other), fLimit(other.fLimit) {
    PublishParameters();
}

void GOVCheckXYScalingDifference::Register() { GOVRegistry::RegisterPrototype(new GOVCheckXYScalingDifference(15)); }

void GOVCheckXYScalingDifference::GetName(GString& out) const { GStringTable::GetString(kGOVXYScalingName, out); }

void GOVCheckXYScalingDifference::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fLimit); }

void GOVCheckXYScalingDifference::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fLimit);
    UpdateParameters();
}

void GOVCheckXYScalingDifference::PublishParameters() {
    SetParameter(GBuffer("ScalingDifferenceLimit"), GValue(fLimit));
}

void GOVCheckXYScalingDifference::UpdateParameters() {
    ReplaceParameter(GBuffer("ScalingDifferenceLimit"), GValue(fLimit));
}

void GOVCheckXYScalingDifference::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ScalingDifferenceLimit", fLimit);
}

void GOVCheckXYScalingDifference::SetUpMessages() {
    SetMessage(kGOVXYScalingMessage);
    SetRecordNumber(GBuffer("ScalingDifferenceLimit"), fLimit);
}

// The lengths of the matrix rows (a, b) and (c, d) are divided by the pixel counts. With a = 200,
// d = 230, b = c = 0 and 100 x 100 pixels, the scales are 2 and 2.3, the ratio 1.15 and the
// difference about 15, which a limit of 15 lets pass; d = 232 gives about 16 and is a hit.
bool GOVCheckXYScalingDifference::Measure(const GMatrixBase<double>& m, int32_t width, int32_t height, double& x,
                                          double& y, double& difference) {
    if (width <= 0 || height <= 0) return false;
    x = std::hypot(m.a, m.b) / width;
    y = std::hypot(m.c, m.d) / height;
    // Rules out an axis of length zero before the division below, along with infinite and NaN
    // scales.
    if (!std::isfinite(x) || !std::isfinite(y) || !(x > 0) || !(y > 0)) return false;
    // Dividing the larger by the smaller keeps the ratio at 1 or above, so the result does not
    // depend on which axis is stretched.
    const double ratio = x > y ? x / y : y / x;
    difference = (ratio - 1) * 100;
    // Two finite scales that lie extremely far apart can still overflow the ratio.
    return std::isfinite(difference);
}

void GOVCheckXYScalingDifference::LogImageInterface(GOImageInterface* image) {
    if (!image) return;
    GMatrixBase<double> m;
    image->GetMatrix(m);
    GOContext::TransformMatrix(m, 0, false);
    int32_t width = 0, height = 0;
    image->GetSize(width, height);
    double x = 0, y = 0, difference = 0;
    if (!Measure(m, width, height, x, y, difference) || !IsHit(difference, fLimit)) return;
    // When LogHit returns false, no values are logged for this image.
    if (!LogHit()) return;
    // Rounds to two decimals for the record only, so 15.256 becomes 15.26; the limit was tested
    // against the unrounded difference.
    const double rounded = std::floor(difference * 100 + 0.5) / 100;
    auto record = [this](const char* name, double value) {
        // A value is created and logged only if its name is in use.
        if (UsesVariable(GName(name))) LogValue(GName(name), GAutoPtr<GrValue>(new GrValueNumber(value)));
    };
    record("ScalingDifference", rounded);
    record("XScaling", x);
    record("YScaling", y);
}

bool GOVCheckXYScalingDifference::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    // The stored records carry the difference in their value field; a
    // record of this run, under its named value.
    double difference = 0;
    if (!record.GetReal(GOVDocumentSupport::kFieldOldValue2, difference))
        GOVInformEntry::GetNumber(record, "ScalingDifference", difference);
    // The report line cuts off the decimals instead of rounding, so 15.97 is shown as 15.
    const double whole = std::trunc(difference);
    // Converting a double outside the int32_t range is undefined, so NaN, infinity and magnitudes
    // from 2e9 up are shown as 0.
    const int32_t shown = std::isfinite(whole) && std::fabs(whole) < 2e9 ? static_cast<int32_t>(whole) : 0;
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVXYScalingLine, GString(shown)));
    return word == GOVDocumentSupport::kWordWarning;
}
