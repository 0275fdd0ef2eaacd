/*
 * Measures each visited image, logs the results under named keys, and later reads the same keys
 * back from a stored record to build one report line. InformImageInterface does the logging, with
 * the matrix helpers supplying rotation, skew and mirroring, and WriteRecordReport does the
 * reading. The two sides share nothing but the key strings and the numeric offsets of the string
 * IDs, so a change to either has to be made on both.
 */
#include "GOVInformImages.h"

#include <cmath>

#include "GADict.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOImageInterface.h"
#include "GOTypeSet.h"
#include "GOVInformEntry.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrValueBool.h"
#include "GrValueColorSpace.h"
#include "GrValueNumber.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr double kGOVDegreesPerRadian = 57.29577951308232;
// A limit on a cosine, not on an angle: the cosine of 89 degrees is about 0.01745, so axes between
// 89 and 91 degrees apart still count as perpendicular.
constexpr double kGOVSkewLimit = 0.01745;

void GOVInformImagesRegister() { GOVRegistry::RegisterPrototype(new GOVInformImages()); }

// A halftone other than the default one: a dictionary or stream whose type
// is not 1. The name /Default is the device's own halftone.
bool GOVHasCustomHalftone(const GAObject& halftone) {
    if (!halftone.IsValid()) return false;
    GADict dict;
    if (halftone.GetType() == kGADict)
        dict = GADict(halftone);
    else if (halftone.GetType() == kGAStream)
        GAStream(halftone).GetDict(dict);
    else
        return false;
    // A type that is missing or not a number leaves the test below false, so such a dictionary
    // counts as custom; the number 1 alone makes it a default one.
    GAObject type;
    dict.Get(type, GName("HalftoneType"));
    return !(type.IsValid() && type.GetType() == kGANumber && GANumber(type).GetValue() == 1);
}

}  // namespace

GOVInformImages::GOVInformImages() {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
}

GOVRegistrationBlock* GOVInformImages::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformImagesRegister, nullptr);
}

void GOVInformImages::GetName(GString& out) const { GStringTable::GetString(400215, out); }

void GOVInformImages::SetUpMessages() { SetMessage(kMessage); }

// Uses the direction of the transformed x axis alone. A matrix with a = 0 and b = 1 gives 90,
// which folds to 0; 135 folds to 45 and -120 to -30.
double GOVInformImages::Angle(const GMatrixBase<double>& m) {
    double angle = std::atan2(m.b, m.a) * kGOVDegreesPerRadian;
    if (!std::isfinite(angle)) return 0;
    while (angle <= -89.995) angle += 90;
    while (angle >= 89.995) angle -= 90;
    // Absorbs rounding noise left by the folding: 90.003 becomes 0.003 and then 0.
    return std::fabs(angle) <= 0.005 ? 0 : angle;
}

bool GOVInformImages::IsSkewed(const GMatrixBase<double>& m, double& cosine) {
    // The dot product of the two axes divided by their lengths is the cosine between them. For a =
    // 1, b = 0, c = 1, d = 1 that is 1 / 1.414, about 0.707, or 45 degrees.
    const double lengths = std::hypot(m.a, m.b) * std::hypot(m.c, m.d);
    // Written as a negated comparison so that NaN is turned away together with zero.
    if (!(lengths > 0) || !std::isfinite(lengths)) return false;
    const double value = (m.a * m.c + m.b * m.d) / lengths;
    // `cosine` is not written on this path, so the caller must not rely on it after a false
    // result.
    if (!std::isfinite(value) || std::fabs(value) <= kGOVSkewLimit) return false;
    cosine = value;
    return true;
}

void GOVInformImages::InformImageInterface(GOImageInterface* image) {
    GOVDefaultInform::InformImageInterface(image);
    if (!image || !IsLoggingActive() || !LogHit()) return;
    auto log = [this](const char* key, GrValue* value) {
        // The value is owned before the key is tested, so one whose key the configuration does not
        // use is not left behind.
        GAutoPtr<GrValue> owned(value);
        if (UsesVariable(GName(key))) LogValue(GName(key), owned);
    };
    // The kind is stored as a string ID: kind 2 becomes 4305016, which WriteRecordReport passes on
    // as 305016.
    log("ImageType", new GrValueStringID(4305014 + image->GetImageKind()));
    GrValueColorSpace* space = new GrValueColorSpace();
    space->SetColorSpace(image->GetColorSpace());
    log("MainColorSpace", space);
    int32_t width = 0, height = 0;
    image->GetSize(width, height);
    log("PhysicalResolution", new GrValueSize(width, height));
    double horizontal = 0, vertical = 0;
    image->GetResolution(horizontal, vertical, true);
    log("EffectiveResolution", new GrValueSize(horizontal, vertical));
    log("BitsPerChannel", new GrValueNumber(image->GetBitsPerComponent()));
    GMatrixBase<double> matrix;
    image->GetMatrix(matrix);
    log("Angle", new GrValueNumber(Angle(matrix)));
    double cosine = 0;
    const bool skewed = IsSkewed(matrix, cosine);
    log("IsSkewed", new GrValueBool(skewed));
    // Without skew the key still gets a value, but a string one, so that perpendicular axes are
    // not reported as a number.
    log("Skew", skewed ? static_cast<GrValue*>(new GrValueNumber(cosine)) : new GrValueString());
    log("IsFlipped", new GrValueBool(IsFlipped(matrix)));
    const GOElement* element = image->GetElement();
    GTable<GOFunction*> transfers;
    // Without an element the table stays empty and all four graphics state flags below are logged
    // as false.
    if (element) element->GetTransferFunctions(transfers);
    log("HasCustomBlackGeneration", new GrValueBool(element && element->GetBlackGeneration()));
    log("HasCustomUnderColorRemoval", new GrValueBool(element && element->GetUndercolorRemoval()));
    log("HasCustomTransfer", new GrValueBool(transfers.Count() > 0));
    log("HasCustomHalftone", new GrValueBool(element && GOVHasCustomHalftone(element->GetHalftone())));
    LogObjectInfo();
    SetFound();
}

bool GOVInformImages::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    int32_t type = 0;
    GOVInformEntry::GetStringID(record, "ImageType", type);
    int32_t family = 0;
    const GAutoPtr<GrValue> space = GOVInformEntry::Read(record, "MainColorSpace");
    if (const GrValueColorSpace* value = dynamic_cast<const GrValueColorSpace*>(space.Get()))
        family = value->GetNameValue().GetID();
    double width = 0, height = 0, horizontal = 0, vertical = 0, angle = 0;
    GOVInformEntry::GetSize(record, "PhysicalResolution", width, height);
    GOVInformEntry::GetSize(record, "EffectiveResolution", horizontal, vertical);
    GOVInformEntry::GetNumber(record, "Angle", angle);
    // The position in this list is the bit number in `properties`: a skewed image with its own
    // halftone gives 1 + 8 = 9. Reordering the names changes the meaning of the reported number.
    static const char* const kFlags[] = {"IsSkewed", "IsFlipped", "HasCustomTransfer", "HasCustomHalftone",
                                         "HasCustomBlackGeneration", "HasCustomUnderColorRemoval"};
    int32_t properties = 0;
    for (int32_t i = 0; i < 6; ++i) {
        // Reset on every round, so a missing entry cannot inherit the flag before it.
        bool on = false;
        if (GOVInformEntry::GetBool(record, kFlags[i], on) && on) properties |= 1 << i;
    }
    GRectBase<double> box;
    const int32_t page = GOVInformEntry::GetPage(record, box);
    // The colour space is named by the word its value carries.
    interpreter->AddImageLine(type > 4000000 ? type - 4000000 : 0, 0, family, 0, static_cast<int32_t>(width),
                              static_cast<int32_t>(height), horizontal, vertical, angle, properties, 0, page, box);
    return true;
}
