/*
 * Reads the OPI dictionary of a visited image or form into a GOOpiInfo, logs its values under the
 * configuration of the versions found, and later rebuilds an XAReportOPIInfo from the stored
 * record. SetUpMessages has to run before the visit, since it creates the configurations that
 * LogOPIInfo picks from. Both XObject callbacks meet in InformOPIDictionary. Settings that are
 * absent are logged as an empty string value, and WriteRecordReport turns several of them back
 * into -1, so the markers on the two sides have to agree.
 */
#include "GOVInformOPI.h"

#include <cmath>

#include "GODBInterpreter.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOOpiInfo.h"
#include "GOTypeSet.h"
#include "GOVInformEntry.h"
#include "GOVOPIInformation.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"
#include "XAReportRecordCursor.h"

namespace {

// Indexed by the version bits: 0 for none, 1 for 1.3, 2 for 2.0, 3 for both.
constexpr int32_t kGOVOPIMessages[4] = {4309905, 4309902, 4309903, 4309904};
constexpr double kGOVOPITolerance = 1e-6;

void GOVInformOPIRegister() { GOVRegistry::RegisterPrototype(new GOVInformOPI()); }

// Logged where a setting is absent, so the key is still present in the record while its value has
// a type that the number and rectangle readers do not take for data.
GrValue* GOVOPIEmpty() { return new GrValueString(); }

GrValue* GOVOPINumbers(const double* numbers, int32_t count) {
    GrValueTable* table = new GrValueTable();
    for (int32_t i = 0; i < count; ++i) table->Append(GAutoPtr<GrValue>(new GrValueNumber(numbers[i])));
    return table;
}

// Serves as the test for a rectangle that was given: four zeros mean there is none, while a single
// nonzero edge is enough to log it.
bool GOVOPIAnyNonZero(const double* numbers, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (numbers[i] != 0) return true;
    return false;
}

}  // namespace

GOVInformOPI::GOVInformOPI() {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
}

GOVRegistrationBlock* GOVInformOPI::MakeRegistration() { return new GOVRegistrationBlock(GOVInformOPIRegister, nullptr); }

void GOVInformOPI::GetName(GString& out) const { GStringTable::GetString(400220, out); }

void GOVInformOPI::SetUpMessages() {
    // The object's own message is the one for both versions; the loop then gives each combination
    // of versions a configuration with its own message.
    SetMessage(kGOVOPIMessages[3]);
    for (int32_t versions = 0; versions < 4; ++versions) {
        // Level and category are read at this moment, so they must be settled before this call. A
        // clone made afterwards copies these pointers and does not create configurations of its
        // own.
        fConfigurations[versions] = CreateConfiguration(GetLevel(), GetCategory());
        SetConfigurationMessage(fConfigurations[versions], kGOVOPIMessages[versions]);
    }
}

GrRecordConfiguration* GOVInformOPI::GetVersionConfiguration(int32_t versions) const {
    return versions >= 0 && versions < 4 ? fConfigurations[versions] : nullptr;
}

void GOVInformOPI::InformImage(GOImage* object) {
    GOVInformLogWhenRun::InformImage(object);
    InformOPIDictionary(object);
}

void GOVInformOPI::InformBeginForm(GOForm* object) {
    GOVInformLogWhenRun::InformBeginForm(object);
    InformOPIDictionary(object);
}

void GOVInformOPI::InformOPIDictionary(GOXObject* object) {
    const GADict opi = GOVOPIDict(object);
    if (!opi.IsValid()) return;
    GOOpiInfo info;
    info.Read(opi);
    LogOPIInfo(info);
}

void GOVInformOPI::LogOPIInfo(const GOOpiInfo& info) {
    // The mask keeps the index within the four configurations whatever other bits are set.
    const int32_t versions = info.versions & 3;
    GrRecordConfiguration* configuration = fConfigurations[versions];
    if (!configuration || !IsLoggingActive()) {
        // The dictionary still counts as found when there is nowhere to log it, although no values
        // are recorded.
        SetFound();
        return;
    }
    {
        // The scope directs LogHit, UsesVariable and LogValue to the configuration of these
        // versions. It ends at the closing brace, which is why LogObjectInfoWith below is handed
        // the configuration explicitly.
        ConfigurationScope scope(*this, configuration);
        if (!LogHit()) return;
        if (versions & GOOpiInfo::kVersion13) LogOPI13(info);
        if (versions & GOOpiInfo::kVersion20) LogOPI20(info);
        // Automatic picture replacement takes precedence over the versions; otherwise 1.3 gives
        // 4300519, 2.0 gives 4300520 and both give 4300521. As the replacement type hides the
        // versions, WriteRecordReport works them out from the file keys instead.
        const int32_t type = info.automaticPictureReplacement ? 4300546 : 4300518 + versions;
        if (UsesVariable(GName("OPIType")))
            LogValue(GName("OPIType"), GAutoPtr<GrValue>(new GrValueStringID(type)));
    }
    LogObjectInfoWith(configuration);
    SetFound();
}

namespace {

// Logs the value under the key when the configuration in use has it.
void GOVOPILog(GrDefaultLogging& logger, const char* key, GrValue* value) {
    // Takes ownership before the key is tested, so callers can pass a fresh value without knowing
    // whether the configuration uses it.
    GAutoPtr<GrValue> owned(value);
    if (logger.UsesVariable(GName(key))) logger.LogValue(GName(key), owned);
}

}  // namespace

void GOVInformOPI::LogOPI13(const GOOpiInfo& info) {
    // Logged even when the name is empty, because WriteRecordReport takes the presence of this key
    // as the sign of version 1.3.
    GOVOPILog(*this, "FileSpecification", new GrValueBuffer(info.file13));
    GOVOPILog(*this, "CropRectangleFor1pt3",
              new GrValueRect(info.cropRect13[0], info.cropRect13[1], info.cropRect13[2], info.cropRect13[3]));
    // The casts to GrValue* here and below are needed because the two branches of a conditional
    // must share one pointer type.
    GOVOPILog(*this, "CropFixed",
              GOVOPIAnyNonZero(info.cropFixed, 4)
                  ? static_cast<GrValue*>(new GrValueRect(GRectBase<double>(info.cropFixed[0], info.cropFixed[1],
                                                                           info.cropFixed[2], info.cropFixed[3])))
                  : GOVOPIEmpty());
    GOVOPILog(*this, "Position", GOVOPINumbers(info.position, 8));
    // The colour values mean something only together with a name, so without one both keys are
    // logged as empty.
    const bool named = !info.colorName.IsEmpty();
    GOVOPILog(*this, "ColorName", named ? static_cast<GrValue*>(new GrValueBuffer(info.colorName)) : GOVOPIEmpty());
    GOVOPILog(*this, "ColorValues", named ? GOVOPINumbers(info.color, 4) : GOVOPIEmpty());
    // Stored as a string ID offset by 4306023, which the reading side subtracts again: type 2 is
    // written as 4306025 and comes back as 2.
    GOVOPILog(*this, "ColorType",
              info.colorType != GOOpiInfo::kColorNone
                  ? static_cast<GrValue*>(new GrValueStringID(4306023 + info.colorType))
                  : GOVOPIEmpty());
    // A tint of -1 means none was given. The comparison allows for rounding, so -0.9995 is absent
    // too, while 0 is a real tint and is logged.
    GOVOPILog(*this, "ColorTint",
              std::fabs(info.tint + 1) <= 0.001 ? GOVOPIEmpty() : static_cast<GrValue*>(new GrValueNumber(info.tint)));
    GOVOPILog(*this, "Comments",
              info.comments.IsEmpty() ? GOVOPIEmpty() : static_cast<GrValue*>(new GrValueBuffer(info.comments)));
    // The two numbers describe the image type together: with 4 samples but -1 bits, both keys are
    // logged as empty.
    const bool imageType = info.samplesPerPixel != -1 && info.bitsPerSample != -1;
    GOVOPILog(*this, "ImageSamplesPerPixel",
              imageType ? static_cast<GrValue*>(new GrValueNumber(info.samplesPerPixel)) : GOVOPIEmpty());
    GOVOPILog(*this, "ImageBitsPerSample",
              imageType ? static_cast<GrValue*>(new GrValueNumber(info.bitsPerSample)) : GOVOPIEmpty());
    GOVOPILog(*this, "IsOverprint", new GrValueBool(info.overprint13));
    // One direction above the tolerance is enough; the pair is left out only if both are
    // practically zero.
    const bool resolved =
        std::fabs(info.resolution[0]) > kGOVOPITolerance || std::fabs(info.resolution[1]) > kGOVOPITolerance;
    GOVOPILog(*this, "Resolution",
              resolved ? static_cast<GrValue*>(new GrValueSize(info.resolution[0], info.resolution[1]))
                       : GOVOPIEmpty());
    GOVOPILog(*this, "PixelSize",
              info.size[0] != 0 || info.size[1] != 0 ? static_cast<GrValue*>(new GrValueSize(info.size[0], info.size[1]))
                                                     : GOVOPIEmpty());
    // Three states are kept apart: -1 is not given, 0 is false and a positive number is true.
    // Positive values other than 1 come back as 1.
    GOVOPILog(*this, "Transparency",
              info.transparency == -1 ? GOVOPIEmpty() : static_cast<GrValue*>(new GrValueBool(info.transparency > 0)));
}

void GOVInformOPI::LogOPI20(const GOOpiInfo& info) {
    // The counterpart of FileSpecification: its presence tells WriteRecordReport that the record
    // holds version 2.0.
    GOVOPILog(*this, "FileSpecificationFor2pt0", new GrValueBuffer(info.file20));
    // Presence is decided by a flag here, not by a test for zero, so a proxy size of 0 by 0 would
    // still be logged.
    GOVOPILog(*this, "ProxyPixelSize",
              info.hasProxySize ? static_cast<GrValue*>(new GrValueSize(info.proxySize[0], info.proxySize[1]))
                                : GOVOPIEmpty());
    GOVOPILog(*this, "CropRectangleFor2pt0",
              GOVOPIAnyNonZero(info.cropRect20, 4)
                  ? static_cast<GrValue*>(new GrValueRect(GRectBase<double>(info.cropRect20[0], info.cropRect20[1],
                                                                           info.cropRect20[2], info.cropRect20[3])))
                  : GOVOPIEmpty());
    GOVOPILog(*this, "IncludedImageSize",
              info.includedImageWidth != 0 || info.includedImageHeight != 0
                  ? static_cast<GrValue*>(new GrValueSize(info.includedImageWidth, info.includedImageHeight))
                  : GOVOPIEmpty());
    GOVOPILog(*this, "IncludedImageQuality",
              info.includedImageQuality == -1 ? GOVOPIEmpty()
                                              : static_cast<GrValue*>(new GrValueNumber(info.includedImageQuality)));
    // The offset differs from that of ColorType: inks are stored from 4306026 on, and
    // WriteRecordReport has to subtract the same number.
    GOVOPILog(*this, "InksType",
              info.inks != GOOpiInfo::kInksNone ? static_cast<GrValue*>(new GrValueStringID(4306026 + info.inks))
                                                : GOVOPIEmpty());
    GOVOPILog(*this, "IsOverprintFor2pt0", new GrValueBool(info.overprint20));
    GOVOPILog(*this, "MainImage",
              info.mainImage.IsEmpty() ? GOVOPIEmpty() : static_cast<GrValue*>(new GrValueBuffer(info.mainImage)));
}

namespace {

// The numbers of a table value, at most `count` of them.
int32_t GOVOPIReadNumbers(const XAReportRecordCursor& entry, const char* key, double* out, int32_t count) {
    const GAutoPtr<GrValue> value = GOVInformEntry::Read(entry, key);
    const GrValueTable* table = dynamic_cast<const GrValueTable*>(value.Get());
    int32_t read = 0;
    // A missing key or a value of another type yields a null table and reads nothing. Entries that
    // are not numbers are skipped without leaving a gap, so 1, text, 3 fills out[0] and out[1]
    // with 1 and 3. Elements past the returned count keep what they held.
    for (int32_t i = 0; table && i < table->GetCount() && read < count; ++i)
        if (const GrValueNumber* number = dynamic_cast<const GrValueNumber*>(table->GetAt(i)))
            out[read++] = number->GetValue();
    return read;
}

// `out` is written only on success, so the caller can use one rectangle for several keys as long
// as it checks the result.
bool GOVOPIReadRect(const XAReportRecordCursor& entry, const char* key, GRectBase<double>& out) {
    const GAutoPtr<GrValue> value = GOVInformEntry::Read(entry, key);
    const GrValueRect* rect = dynamic_cast<const GrValueRect*>(value.Get());
    if (rect) out = rect->GetRect();
    return rect != nullptr;
}

// Converting a double outside the range of int32_t is undefined in C++, so the limits are tested
// first. 3e9 becomes INT32_MAX, -3e9 becomes INT32_MIN, NaN becomes 0, and 2.9 is cut to 2.
int32_t GOVOPIClampToInt(double value) {
    if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

bool GOVInformOPI::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    XAReportOPIInfo info;
    int32_t type = 0;
    GOVInformEntry::GetStringID(record, "OPIType", type);
    info.automaticPictureReplacement = type == 4300546;
    // The test is for a value under the key, not for a name with content, so an empty file name
    // still marks its version. A record with only the 2.0 key gives versions = 2.
    const bool has13 = GOVInformEntry::Read(record, "FileSpecification").Get() != nullptr;
    const bool has20 = GOVInformEntry::Read(record, "FileSpecificationFor2pt0").Get() != nullptr;
    info.versions = (has13 ? 1 : 0) | (has20 ? 2 : 0);
    GOVInformEntry::GetBytes(record, "FileSpecification", info.file13);
    GRectBase<double> rect;
    // This rectangle is held as integers and goes through the clamp; CropFixed and the 2.0
    // rectangle below keep their fractions.
    if (GOVOPIReadRect(record, "CropRectangleFor1pt3", rect)) {
        info.cropRect13[0] = GOVOPIClampToInt(rect.left);
        info.cropRect13[1] = GOVOPIClampToInt(rect.bottom);
        info.cropRect13[2] = GOVOPIClampToInt(rect.right);
        info.cropRect13[3] = GOVOPIClampToInt(rect.top);
    }
    if (GOVOPIReadRect(record, "CropFixed", rect)) {
        info.cropFixed[0] = rect.left, info.cropFixed[1] = rect.bottom;
        info.cropFixed[2] = rect.right, info.cropFixed[3] = rect.top;
    }
    GOVOPIReadNumbers(record, "Position", info.position, 8);
    GOVInformEntry::GetBytes(record, "ColorName", info.colorName);
    GOVOPIReadNumbers(record, "ColorValues", info.color, 4);
    int32_t colorType = 0;
    if (GOVInformEntry::GetStringID(record, "ColorType", colorType)) info.colorType = colorType - 4306023;
    // Set before the read, as -1 is what LogOPI13 treats as no tint.
    info.tint = -1;
    GOVInformEntry::GetNumber(record, "ColorTint", info.tint);
    GOVInformEntry::GetBytes(record, "Comments", info.comments);
    // Shared by three reads, so the return value decides each time and a number left from an
    // earlier key is not used.
    double number = -1;
    info.samplesPerPixel = GOVInformEntry::GetNumber(record, "ImageSamplesPerPixel", number) ? GOVOPIClampToInt(number) : -1;
    info.bitsPerSample = GOVInformEntry::GetNumber(record, "ImageBitsPerSample", number) ? GOVOPIClampToInt(number) : -1;
    GOVInformEntry::GetBool(record, "IsOverprint", info.overprint13);
    GOVInformEntry::GetSize(record, "Resolution", info.resolution[0], info.resolution[1]);
    double width = 0, height = 0;
    if (GOVInformEntry::GetSize(record, "PixelSize", width, height)) {
        info.size[0] = GOVOPIClampToInt(width);
        info.size[1] = GOVOPIClampToInt(height);
    }
    bool flag = false;
    // Restores the three states of LogOPI13, with -1 when no boolean was logged.
    info.transparency = GOVInformEntry::GetBool(record, "Transparency", flag) ? (flag ? 1 : 0) : -1;
    GOVInformEntry::GetBytes(record, "FileSpecificationFor2pt0", info.file20);
    GOVInformEntry::GetSize(record, "ProxyPixelSize", info.size20[0], info.size20[1]);
    if (GOVOPIReadRect(record, "CropRectangleFor2pt0", rect)) {
        info.cropRect20[0] = rect.left, info.cropRect20[1] = rect.bottom;
        info.cropRect20[2] = rect.right, info.cropRect20[3] = rect.top;
    }
    if (GOVInformEntry::GetSize(record, "IncludedImageSize", width, height)) {
        info.includedImageDimensions[0] = GOVOPIClampToInt(width);
        info.includedImageDimensions[1] = GOVOPIClampToInt(height);
    }
    info.includedImageQuality =
        GOVInformEntry::GetNumber(record, "IncludedImageQuality", number) ? GOVOPIClampToInt(number) : -1;
    int32_t inks = 0;
    if (GOVInformEntry::GetStringID(record, "InksType", inks)) info.inks = inks - 4306026;
    GOVInformEntry::GetBytes(record, "MainImage", info.mainImage);
    GOVInformEntry::GetBool(record, "IsOverprintFor2pt0", info.overprint20);
    GRectBase<double> box;
    const int32_t page = GOVInformEntry::GetPage(record, box);
    // The line is opened with all its values and closed at once; nothing is added in between.
    interpreter->AddOPILine(info, 0, page, box);
    interpreter->EndOPILine();
    return true;
}
