/*
 * Compares the size a text has on the page with a reference size and logs the actual size, the
 * comparator and the reference for each hit. The flavour determines the identity and the default
 * comparison, and flavour 3 adds a test on the number of plates painted. The comparison is a
 * setting of its own, so it is stored and published beside the flavour. TakeSettings derives the
 * identity again whenever the flavour may have changed.
 */
#include "GOVCheckTextPointSize.h"

#include <cmath>

#include "GAutoPtr.h"
#include "GComparator.h"
#include "GName.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVSelectNumOfColorPlates.h"
#include "GOVSelectTextPointSize.h"
#include "GOVTextPointSize.h"
#include "GOValueDict.h"
#include "GValue.h"
#include "GrValueComparator.h"
#include "GrValueNumber.h"

namespace {
constexpr int32_t kGOVTextPointSizeMessage = 4301166;
}

GOVCheckTextPointSize::GOVCheckTextPointSize(double pointSize, int32_t checkFlavor, int32_t numOfPlates)
    : fPointSize(pointSize), fCheckFlavor(checkFlavor), fNumOfPlates(numOfPlates),
      fCompareOperator(OperatorOf(checkFlavor)) {
    // Every object with a text part, and the content of forms, patterns and
    // glyphs, whose text is on the page too.
    GetStrategy().AddTypes(GOTypeSet(24));
    GetStrategy().AddTypes(GOTypeSet(85));
    TakeSettings();
    PublishParameters();
}

void GOVCheckTextPointSize::Register() {
    // The plate count of -1 is a filler here, as LogTextBase consults it for flavour 3 alone.
    GOVRegistry::RegisterPrototype(new GOVCheckTextPointSize(5.0, 1, -1));
    GOVRegistry::RegisterPrototype(new GOVCheckTextPointSize(5.0, 2, -1));
    GOVRegistry::RegisterPrototype(new GOVCheckTextPointSize(8.0, 3, 2));
}

GOVisitorBase* GOVCheckTextPointSize::Clone() const { return new GOVCheckTextPointSize(*this); }

void GOVCheckTextPointSize::GetName(GString& out) const {
    if (!GOVFontFacts::GetActionName(GetIdentityCode(), out)) GOVDefaultCheck::GetName(out);
}

// Values other than 2 and 3 share the identity of flavour 1, so an unknown flavour still gets a
// valid one.
int32_t GOVCheckTextPointSize::IdentityOf(int32_t checkFlavor) {
    return checkFlavor == 3 ? 1147 : checkFlavor == 2 ? 1122 : 1121;
}

// The operator has the reference on its left: for flavour 1 with reference 5, text of 4 points is
// a hit because 5 > 4; for flavour 2, text of 6 points is a hit because 5 < 6.
int32_t GOVCheckTextPointSize::OperatorOf(int32_t checkFlavor) {
    return checkFlavor == 2 ? GComparatorBase::kLess : GComparatorBase::kGreater;
}

void GOVCheckTextPointSize::TakeSettings() { SetIdentityNumber(IdentityOf(fCheckFlavor)); }

void GOVCheckTextPointSize::SetUpMessages() { SetMessage(kGOVTextPointSizeMessage); }

void GOVCheckTextPointSize::LogTextBase(GOTextBase* object) {
    if (!object) return;
    const double size = GOVTextPointSize::OnPage(*object);
    // The unrounded size is compared. Text of 7.996 points against a reference of 8 therefore is a
    // hit under flavour 1, although the report shows it rounded to 8.
    if (!GOVSelectTextPointSize::Compares(fCompareOperator, fPointSize, size)) return;
    // The third flavour judges only text painted on at least that many
    // separations; a clipping text paints none.
    if (fCheckFlavor == 3 &&
        GOVSelectNumOfColorPlates::CountTextPlates(dynamic_cast<GOText*>(object)) < fNumOfPlates)
        return;
    // The values below describe the hit just logged, so they are left out when LogHit returns
    // false.
    if (!LogHit()) return;
    // The text's size to the hundredth of a point: finer differences are
    // no difference on paper and would split the report's range.
    LogValue(GName("ActualPointSize"), GAutoPtr<GrValue>(new GrValueNumber(std::round(size * 100) / 100)));
    // The report's comparator codes read text against reference as the
    // engine's operators read the reference against the text.
    LogValue(GName("Comparator"), GAutoPtr<GrValue>(new GrValueComparator(fCompareOperator)));
    LogValue(GName("ReferencePointSize"), GAutoPtr<GrValue>(new GrValueNumber(fPointSize)));
}

void GOVCheckTextPointSize::SaveParameters(GOValueDict& stored) {
    stored.PutDouble(0, fPointSize);
    stored.PutLong(1, fCheckFlavor);
    stored.PutLong(2, fNumOfPlates);
    // Key 3 is written just for a comparison that departs from the flavour's default. Its absence
    // tells LoadParameters to derive the operator.
    if (fCompareOperator != OperatorOf(fCheckFlavor)) stored.PutLong(3, fCompareOperator);
}

void GOVCheckTextPointSize::LoadParameters(const GOValueDict& stored) {
    stored.GetDouble(0, fPointSize);
    stored.GetLong(1, fCheckFlavor);
    stored.GetLong(2, fNumOfPlates);
    int32_t compareOperator = 0;
    // The flavour has to be loaded before this line, since the fallback uses it: stored flavour 2
    // without key 3 gives kLess, even if this object compared with kGreater before.
    fCompareOperator = stored.GetLong(3, compareOperator) ? compareOperator : OperatorOf(fCheckFlavor);
    TakeSettings();
    UpdateParameters();
}

void GOVCheckTextPointSize::PublishParameters() {
    SetParameter(GBuffer("PointSize"), GValue(fPointSize));
    SetParameter(GBuffer("CompareOperator"), GValue(fCompareOperator));
    SetParameter(GBuffer("CheckFlavor"), GValue(fCheckFlavor));
    SetParameter(GBuffer("NumOfPlates"), GValue(fNumOfPlates));
}

void GOVCheckTextPointSize::UpdateParameters() {
    ReplaceParameter(GBuffer("PointSize"), GValue(fPointSize));
    ReplaceParameter(GBuffer("CompareOperator"), GValue(fCompareOperator));
    ReplaceParameter(GBuffer("CheckFlavor"), GValue(fCheckFlavor));
    ReplaceParameter(GBuffer("NumOfPlates"), GValue(fNumOfPlates));
}

void GOVCheckTextPointSize::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PointSize", fPointSize);
    GOVDocumentSupport::ReadParameter(*this, "CompareOperator", fCompareOperator);
    GOVDocumentSupport::ReadParameter(*this, "CheckFlavor", fCheckFlavor);
    GOVDocumentSupport::ReadParameter(*this, "NumOfPlates", fNumOfPlates);
    // The identity depends on the flavour, so it is set after the parameters have been read.
    TakeSettings();
}
