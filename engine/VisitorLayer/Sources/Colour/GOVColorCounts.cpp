/*
 * Serves the colour visitors with helpers that keep no state apart from one serial counter. A
 * check that has found names passes them to LogHitWithNames, which records the hit first and
 * attaches the list second. Names are compared as raw bytes and then as decoded text, and painted
 * objects are turned into a short ordered list of colour spaces. Registration runs from
 * MakeRegistration through one function that also pulls in the DeviceN visitors, while the DeviceN
 * helpers call back into PaintSpaces here, so the two depend on each other.
 */
#include "GOVColorCounts.h"

#include <atomic>

#include "GAValueUtilities.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GOVCheckColorSet.h"
#include "GOVCheckColorSpaceMismatch.h"
#include "GOColorSpec.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVCheckColorType.h"
#include "GOVCheckICCTag.h"
#include "GOVCheckNumSeparations.h"
#include "GOVCheckNumSpotColors.h"
#include "GOVCheckSolidities.h"
#include "GOVCheckSpotAltSpace.h"
#include "GOVCheckCMYKInkCoverage.h"
#include "GOVCheckDefaultColors.h"
#include "GOVCheckPageHasBlendCS.h"
#include "GOVCheckRenderingIntent.h"
#include "GOVSelectByRenderingIntent.h"
#include "GOVSelectCMYKInkCoverage.h"
#include "GOVSelectDefaultColors.h"
#include "GOVSelectPageWithoutBlendCS.h"
#include "GOVCheckInkCoverage.h"
#include "GOVCheckSpotAmbiguity.h"
#include "GOVCheckSpotByName.h"
#include "GOVCheckSpotEquivalence.h"
#include "GOVCheckSpotSuffix.h"
#include "GOVChangeRenameSpot.h"
#include "GOVChangeSpotColor.h"
#include "GOVChangeSpotSuffix.h"
#include "GOVDeviceNSupport.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectByICCTagSubType.h"
#include "GOVSelectColorRange.h"
#include "GOVSelectColorSpaceResource.h"
#include "GOVSelectColorUI.h"
#include "GOVSelectGray.h"
#include "GOVSelectICCTag.h"
#include "GOVSelectNonSolidColors.h"
#include "GOVSelectNumOfColorPlates.h"
#include "GOVSelectSpotAltSpace.h"
#include "GOVSelectSpotColor.h"
#include "GOVSelectSpotSuffix.h"
#include "GOVisitorBase.h"
#include "GrValueString.h"
#include "GrValueTable.h"

// The hit has to be logged before the value, and a refused hit ends the call with nothing
// attached. When the message does not use the variable the table is never built and the result is
// still true.
bool GOVColorCounts::LogHitWithNames(GOVisitorBase& visitor, const char* name, const GTable<GString>& names) {
    if (!visitor.LogHit()) return false;
    if (!visitor.UsesVariable(GName(name))) return true;
    GAutoPtr<GrValueTable> table(new GrValueTable());
    // Order and duplicates are kept, and an empty list still logs an empty table.
    for (int32_t i = 0; i < names.Count(); ++i) table->Append(GAutoPtr<GrValue>(new GrValueString(names[i])));
    // Release gives up the table so that the GrValue pointer becomes its one owner; without it
    // both pointers would delete it.
    return visitor.LogValue(GName(name), GAutoPtr<GrValue>(table.Release()));
}

GString GOVColorCounts::NameText(const GBuffer& name) {
    GString text;
    DecodePDFTextString(name, text);
    return text;
}

// The byte comparison comes first and spares the decoding when it succeeds. Names that differ in
// bytes still match when both decode to the same text.
bool GOVColorCounts::SameSpotName(const GBuffer& a, const GBuffer& b) { return a == b || NameText(a) == NameText(b); }

// The counter lives as long as the process and starts at 0, so the first call returns 1 and the
// second 2. Being atomic, it gives concurrent callers different numbers.
int32_t GOVColorCounts::NextSerialNumber() {
    static std::atomic<int32_t> serial{0};
    return ++serial;
}

namespace {
// One body serves paths and texts. An object both filled and stroked gives fill, stroke, or
// stroke, fill with strokeFirst; if both use the same space it is listed twice. The pointers are
// added without a null test.
template <class Painted>
GTable<GOColorSpaceResource*> GOVColorCountsPaintSpaces(Painted* object, bool strokeFirst) {
    GTable<GOColorSpaceResource*> out;
    if (!object) return out;
    if (strokeFirst && object->IsStroked()) out.Append(object->GetStrokeColor().GetColorSpace());
    if (object->IsFilled()) out.Append(object->GetFillColor().GetColorSpace());
    if (!strokeFirst && object->IsStroked()) out.Append(object->GetStrokeColor().GetColorSpace());
    return out;
}
}  // namespace

GTable<GOColorSpaceResource*> GOVColorCounts::PaintSpaces(GOPath* object, bool strokeFirst) {
    return GOVColorCountsPaintSpaces(object, strokeFirst);
}

GTable<GOColorSpaceResource*> GOVColorCounts::PaintSpaces(GOText* object, bool strokeFirst) {
    return GOVColorCountsPaintSpaces(object, strokeFirst);
}

namespace {
void GOVColorCountsRegister() {
    GOVCheckColorType::Register();
    GOVSelectByColorSpace::Register();
    GOVSelectColorSpaceResource::Register();
    GOVCheckColorSpaceMismatch::Register();
    GOVSelectICCTag::Register();
    GOVCheckICCTag::Register();
    GOVSelectByICCTagSubType::Register();
    GOVCheckNumSeparations::Register();
    GOVCheckNumSpotColors::Register();
    GOVSelectNumOfColorPlates::Register();
    GOVCheckSpotAmbiguity::Register();
    GOVCheckInkCoverage::Register();
    GOVCheckSpotEquivalence::Register();
    GOVCheckSolidities::Register();
    GOVSelectSpotColor::Register();
    GOVCheckSpotByName::Register();
    GOVSelectSpotSuffix::Register();
    GOVCheckSpotSuffix::Register();
    GOVChangeSpotSuffix::Register();
    GOVChangeRenameSpot::Register();
    GOVChangeSpotColor::Register();
    GOVSelectSpotAltSpace::Register();
    GOVCheckSpotAltSpace::Register();
    GOVCheckColorSet::Register();
    GOVSelectColorRange::Register();
    GOVSelectColorUI::Register();
    GOVSelectGray::Register();
    GOVSelectNonSolidColors::Register();
    GOVSelectCMYKInkCoverage::Register();
    GOVCheckCMYKInkCoverage::Register();
    GOVSelectDefaultColors::Register();
    GOVCheckDefaultColors::Register();
    GOVSelectByRenderingIntent::Register();
    GOVCheckRenderingIntent::Register();
    GOVSelectPageWithoutBlendCS::Register();
    GOVCheckPageHasBlendCS::Register();
    // The DeviceN group is filed through this same function, so removing the call would drop it
    // from this block.
    GOVDeviceNSupport::RegisterVisitors();
}
}  // namespace

GOVRegistrationBlock* GOVColorCounts::MakeRegistration() {
    return new GOVRegistrationBlock(GOVColorCountsRegister, nullptr);
}
