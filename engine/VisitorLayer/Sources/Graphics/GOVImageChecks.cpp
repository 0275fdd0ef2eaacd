// The image selections and checks: their arguments, stored under keys 0, 1,
// ..., their texts and their registration.
#include "GOVImageChecks.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "GOImageInterface.h"
#include "GOVChangeImageCompression.h"
#include "GOVIndexImage.h"
#include "GOVChangeImageResolution.h"
#include "GOVChangeRemoveAlternates.h"
#include "GOVCheckBitsPerChannel.h"
#include "GOVCheckImageAlternates.h"
#include "GOVCheckImageCompression.h"
#include "GOVCheckImageFilters.h"
#include "GOVCheckImageInterpolate.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectImageAlternates.h"
#include "GOVSelectImageByFilterType.h"
#include "GOVSelectImageType.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

// Returns the bits by value so that the list can be used inside a larger expression. The list is
// empty for an image without filters, and also for one whose only filter is Crypt, as that has bit
// 0.
std::vector<int32_t> GOVImageFilterBits(GOImageInterface* image) {
    std::vector<int32_t> bits;
    GOVImageFacts::FilterBits(image, bits);
    return bits;
}

}  // namespace

// Writes the members shared by visitors with a single int32_t argument. Field is the member name
// without its leading f, so ImageType stands for fImageType. Clone publishes again on the copy,
// because the copy's parameters have to come from its own field. LoadParameters calls
// UpdateParameters after the field is loaded, so that the update works with the new value;
// swapping the two would leave it with the old one.
#define OV_IMAGE_VISITOR_ONE_ARGUMENT(Class, Field, NameText)                                          \
    GOVisitorBase* Class::Clone() const {                                                              \
        Class* clone = new Class(*this);                                                               \
        clone->PublishParameters();                                                                    \
        return clone;                                                                                  \
    }                                                                                                  \
    void Class::GetName(GString& out) const { GStringTable::GetString(NameText, out); }               \
    void Class::SaveParameters(GOValueDict& stored) { stored.PutLong(0, f##Field); }                  \
    void Class::LoadParameters(const GOValueDict& stored) {                                            \
        GOVDocumentSupport::LoadLong(stored, 0, f##Field);                                             \
        UpdateParameters();                                                                            \
    }

// ---------------------------------------------------------------------------
// Selections

GOVSelectImageType::GOVSelectImageType(int32_t type) : fImageType(type) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
std::vector<GOVImageFacts::Parameter> GOVSelectImageType::GetNamedParameters() {
    // The entry points at this object's own field. The list must therefore not outlive the object,
    // and a copy has to build its own list instead of taking over this one.
    return {{"ImageType", GOVImageFacts::Parameter::kLong, &fImageType, nullptr}};
}
OV_IMAGE_VISITOR_ONE_ARGUMENT(GOVSelectImageType, ImageType, 494501)
bool GOVSelectImageType::Selects(GOImageInterface* image) { return GOVImageFacts::IsOfType(image, fImageType); }

GOVSelectImageByFilterType::GOVSelectImageByFilterType(int32_t mask) : fFilterMask(mask) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
std::vector<GOVImageFacts::Parameter> GOVSelectImageByFilterType::GetNamedParameters() {
    return {{"ImageFilterType", GOVImageFacts::Parameter::kLong, &fFilterMask, nullptr}};
}
OV_IMAGE_VISITOR_ONE_ARGUMENT(GOVSelectImageByFilterType, FilterMask, 494502)
bool GOVSelectImageByFilterType::Selects(GOImageInterface* image) {
    // The last argument makes the strict bit look at the first filter only, where
    // GOVCheckImageFilters looks at all of them. With the strict bit and kFlate, an image stored
    // as FlateDecode then DCTDecode is selected here but not reported there.
    return GOVImageFacts::MatchesFilterMask(GOVImageFilterBits(image), fFilterMask, true);
}

GOVSelectImageAlternates::GOVSelectImageAlternates(int32_t onlyDefault) : fOnlyDefault(onlyDefault) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
std::vector<GOVImageFacts::Parameter> GOVSelectImageAlternates::GetNamedParameters() {
    // The field is an integer but is exchanged as a bool: any value other than 0 is published as
    // true, and true is read back as 1.
    return {{"DefaultForPrintOnly", GOVImageFacts::Parameter::kSwitch, &fOnlyDefault, nullptr}};
}
OV_IMAGE_VISITOR_ONE_ARGUMENT(GOVSelectImageAlternates, OnlyDefault, 494503)
bool GOVSelectImageAlternates::Selects(GOImageInterface* image) {
    return GOVImageFacts::HasAlternates(image, fOnlyDefault != 0);
}

// ---------------------------------------------------------------------------
// Checks

GOVCheckImageFilters::GOVCheckImageFilters(int32_t mask) : fFilterMask(mask) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
std::vector<GOVImageFacts::Parameter> GOVCheckImageFilters::GetNamedParameters() {
    return {{"Type", GOVImageFacts::Parameter::kLong, &fFilterMask, nullptr}};
}
OV_IMAGE_VISITOR_ONE_ARGUMENT(GOVCheckImageFilters, FilterMask, 494504)
void GOVCheckImageFilters::SetUpMessages() { SetMessage(fFilterMask == 0 ? 4310969 : 4310968); }
bool GOVCheckImageFilters::Judges(GOImageInterface* image) {
    // With the strict bit, every filter of the image must be in the mask; without it one is
    // enough. Mask 0 matches only images without filters, which is why SetUpMessages has a
    // separate message for it.
    return GOVImageFacts::MatchesFilterMask(GOVImageFilterBits(image), fFilterMask, false);
}

GOVCheckBitsPerChannel::GOVCheckBitsPerChannel(int32_t bits) : fBitsPerChannel(bits) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
// The bit depth has no named parameter. It comes from the constructor or from stored key 0.
std::vector<GOVImageFacts::Parameter> GOVCheckBitsPerChannel::GetNamedParameters() {
    return {};
}
OV_IMAGE_VISITOR_ONE_ARGUMENT(GOVCheckBitsPerChannel, BitsPerChannel, 494505)
void GOVCheckBitsPerChannel::SetUpMessages() { SetMessage(4310903); }
bool GOVCheckBitsPerChannel::Judges(GOImageInterface* image) {
    // The depth of the image's soft mask or mask image counts as well, so an 8-bit image with a
    // 1-bit mask is a hit for 1 as well as for 8.
    return GOVImageFacts::UsesBitsPerComponent(image, fBitsPerChannel);
}
void GOVCheckBitsPerChannel::LogImageHit(GOImageInterface*) {
    // Logs the depth that was looked for. It need not be the image's own depth, since the match
    // may come from its mask.
    LogHitWithNumber(GBuffer("BitsPerChannel"), fBitsPerChannel);
}

GOVCheckImageInterpolate::GOVCheckImageInterpolate(int32_t mode) : fMode(mode) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
// Like the bit depth, the mode is not offered by name and is exchanged only under stored key 0.
std::vector<GOVImageFacts::Parameter> GOVCheckImageInterpolate::GetNamedParameters() {
    return {};
}
OV_IMAGE_VISITOR_ONE_ARGUMENT(GOVCheckImageInterpolate, Mode, 494506)
void GOVCheckImageInterpolate::SetUpMessages() { SetMessage(4310904); }
// Mode 0, the one the builders pass, is the only mode there is: every mode
// judges as it does.
bool GOVCheckImageInterpolate::Judges(GOImageInterface* image) { return GOVImageFacts::Interpolates(image); }

GOVCheckImageAlternates::GOVCheckImageAlternates(int32_t onlyDefault) : fOnlyDefault(onlyDefault) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
std::vector<GOVImageFacts::Parameter> GOVCheckImageAlternates::GetNamedParameters() {
    return {{"DefaultForPrintOnly", GOVImageFacts::Parameter::kSwitch, &fOnlyDefault, nullptr}};
}
OV_IMAGE_VISITOR_ONE_ARGUMENT(GOVCheckImageAlternates, OnlyDefault, 494507)
void GOVCheckImageAlternates::SetUpMessages() { SetMessage(fOnlyDefault ? 4310906 : 4310905); }
bool GOVCheckImageAlternates::Judges(GOImageInterface* image) {
    // Only image XObjects can have alternates here, so an inline image is not a hit for either
    // setting.
    return GOVImageFacts::HasAlternates(image, fOnlyDefault != 0);
}

#undef OV_IMAGE_VISITOR_ONE_ARGUMENT

// This check has three arguments, so the members that the macro writes for the others are spelled
// out here and must follow the same order of steps.
GOVCheckImageCompression::GOVCheckImageCompression(int32_t filterType, int32_t compareOperator,
                                                   double compressionValue)
    : fFilterType(filterType), fCompareOperator(compareOperator), fCompressionValue(compressionValue) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}

GOVisitorBase* GOVCheckImageCompression::Clone() const {
    GOVCheckImageCompression* clone = new GOVCheckImageCompression(*this);
    clone->PublishParameters();
    return clone;
}

std::vector<GOVImageFacts::Parameter> GOVCheckImageCompression::GetNamedParameters() {
    // The kind decides which of the two pointers is read: kReal uses the last one, the other kinds
    // use the one before it. The unused pointer is null, so changing a kind means moving the
    // pointer too.
    return {{"FilterType", GOVImageFacts::Parameter::kLong, &fFilterType, nullptr},
            {"CompareOperator", GOVImageFacts::Parameter::kComparison, &fCompareOperator, nullptr},
            {"CompressionValue", GOVImageFacts::Parameter::kReal, nullptr, &fCompressionValue}};
}

void GOVCheckImageCompression::GetName(GString& out) const { GStringTable::GetString(494508, out); }

// The keys are positions, not names. LoadParameters has to read the same ones, and renumbering
// them would make values stored earlier load into the wrong fields.
void GOVCheckImageCompression::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fFilterType);
    stored.PutLong(1, fCompareOperator);
    stored.PutDouble(2, fCompressionValue);
}

void GOVCheckImageCompression::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fFilterType);
    GOVDocumentSupport::LoadLong(stored, 1, fCompareOperator);
    double value = 0;
    // The number is read into a local first, so a missing key 2 keeps the present bound instead of
    // setting it to 0.
    if (stored.GetDouble(2, value)) fCompressionValue = value;
    UpdateParameters();
}

void GOVCheckImageCompression::SetUpMessages() {
    // Only "at most" has its own message; the other five comparisons share the second one.
    SetMessage(fCompareOperator == kAtMost ? 4310907 : 4310908);
}

void GOVCheckImageCompression::LogImageHit(GOImageInterface*) {
    char text[32];
    // Logs the bound, not the ratio measured for the image. The %g format drops trailing zeros and
    // keeps six significant digits, so 10 becomes "10" and 2.5 becomes "2.5", well within the
    // buffer.
    std::snprintf(text, sizeof(text), "%g", fCompressionValue);
    LogHitWithText(GBuffer("CompressionValue"), GString(text));
}

bool GOVCheckImageCompression::Satisfies(double ratio, int32_t compareOperator, double value) {
    return GOVImageFacts::Satisfies(ratio, compareOperator, value);
}

bool GOVCheckImageCompression::Judges(GOImageInterface* image) {
    // Only the filter types 0 to 8 have a bit; the bits follow the type codes.
    if (fFilterType < 0 || fFilterType > 8) return false;
    // Type 3, the default, gives 1 << 3 = 8. The range test above has to come first, because
    // shifting by a negative count is undefined.
    const int32_t bit = 1 << fFilterType;
    bool filtered = false;
    // One matching filter anywhere in the chain is enough, so a JPEG wrapped in ASCII85 is still
    // judged as a JPEG.
    for (int32_t filter : GOVImageFilterBits(image)) filtered = filtered || filter == bit;
    if (!filtered || image->GetEncodedLength() <= 0) return false;
    const double ratio = image->GetCompressionRatio();
    // The hit is the failed comparison. With "at most" 10, a ratio of 12 gives 12 <= 10, which is
    // false, so the image is reported; a ratio of 8 passes. An operator outside 1 to 6 is
    // satisfied by every ratio, so such a check reports nothing.
    return std::isfinite(ratio) && !Satisfies(ratio, fCompareOperator, fCompressionValue);
}

// ---------------------------------------------------------------------------

void GOVImageChecks::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectImageType());
    GOVRegistry::RegisterPrototype(new GOVSelectImageByFilterType());
    GOVRegistry::RegisterPrototype(new GOVSelectImageAlternates());
    GOVRegistry::RegisterPrototype(new GOVCheckImageFilters());
    GOVRegistry::RegisterPrototype(new GOVCheckBitsPerChannel());
    GOVRegistry::RegisterPrototype(new GOVCheckImageInterpolate());
    GOVRegistry::RegisterPrototype(new GOVCheckImageAlternates());
    GOVRegistry::RegisterPrototype(new GOVCheckImageCompression());
    // The resolution visitors are registered from here, so a caller of Register must not call
    // RegisterResolution as well, or they would be registered twice.
    RegisterResolution();
    GOVChangeRemoveAlternates::Register();
    GOVChangeImageResolution::Register();
    GOVChangeImageCompression::Register();
    GOVIndexImage::Register();
}
