/*
 * Turns the objects its selection lets through into hits, for one DeviceN type and one attribute
 * bit. The two fields are the master copy of these settings; the selection, the parameters and the
 * stored dictionary are filled from them. Loading and editing change the fields first and then
 * make a new selection, because the old one would go on testing the former values. The message
 * words are also taken from the fields, in SetUpMessages.
 */
#include "GOVCheckDeviceNAttr.h"

#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectDeviceNWithAttr.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVDeviceNAttrName = 433235;
constexpr int32_t kGOVDeviceNAttrDescription = 433236;
constexpr int32_t kGOVDeviceNAttrDeviceN = 494309;
constexpr int32_t kGOVDeviceNAttrNChannel = 494310;
constexpr int32_t kGOVDeviceNAttrMessage = 4310330;
constexpr int32_t kGOVDeviceNAttrWordDeviceN = 4310331;
constexpr int32_t kGOVDeviceNAttrWordNChannel = 4310332;

// The description text and the report word of an attribute bit; -1 for
// any other value.
struct GOVDeviceNAttrTexts {
    int32_t bit;
    int32_t description;
    int32_t word;
};
const GOVDeviceNAttrTexts kGOVDeviceNAttrTexts[] = {
    {GOVSelectDeviceNWithAttr::kColorants, 494317, 4310334},
    {GOVSelectDeviceNWithAttr::kProcess, 494318, 4310335},
    {GOVSelectDeviceNWithAttr::kMixingHints, 494319, 4310336},
    {GOVSelectDeviceNWithAttr::kSolidities, 494320, 4310337},
    {GOVSelectDeviceNWithAttr::kPrintingOrder, 494321, 4310338},
    {GOVSelectDeviceNWithAttr::kDotGain, 494322, 4310339},
};

// Compares the whole value, not single bits: a mask with two bits set matches no row and gives
// null, just like an unknown bit. Callers must allow for null.
const GOVDeviceNAttrTexts* GOVDeviceNAttrTextsOf(int32_t bit) {
    for (const GOVDeviceNAttrTexts& texts : kGOVDeviceNAttrTexts)
        if (texts.bit == bit) return &texts;
    return nullptr;
}

}  // namespace

GOVCheckDeviceNAttr::GOVCheckDeviceNAttr(int32_t deviceNType, int32_t attribute)
    : fDeviceNType(deviceNType), fAttribute(attribute) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    InstallSelection();
    PublishParameters();
}

// Publishes the copied fields as the copy's parameters. InstallSelection is not called here, so
// the selection is left to the base class copy.
GOVCheckDeviceNAttr::GOVCheckDeviceNAttr(const GOVCheckDeviceNAttr& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fDeviceNType(other.fDeviceNType),
      fAttribute(other.fAttribute) {
    PublishParameters();
}

void GOVCheckDeviceNAttr::Register() {
    // One prototype is enough, since LoadParameters and ApplyParameters can turn a clone into any
    // other combination.
    GOVRegistry::RegisterPrototype(
        new GOVCheckDeviceNAttr(GOVSelectDeviceNWithAttr::kNChannel, GOVSelectDeviceNWithAttr::kDotGain));
}

GOVisitorBase* GOVCheckDeviceNAttr::Clone() const { return new GOVCheckDeviceNAttr(*this); }

void GOVCheckDeviceNAttr::GetName(GString& out) const { GStringTable::GetString(kGOVDeviceNAttrName, out); }

// Fills the pattern with a type text and an attribute text. Every type other than NChannel takes
// the DeviceN text, and an attribute without a row in the table leaves an empty string.
void GOVCheckDeviceNAttr::GetDescription(GString& out) const {
    const GOVDeviceNAttrTexts* texts = GOVDeviceNAttrTextsOf(fAttribute);
    out = GOVDocumentSupport::FormatText(
        kGOVDeviceNAttrDescription,
        GStringTable::GetString(fDeviceNType == GOVSelectDeviceNWithAttr::kNChannel ? kGOVDeviceNAttrNChannel
                                                                                     : kGOVDeviceNAttrDeviceN),
        texts ? GStringTable::GetString(texts->description) : GString());
}

// The cast is unchecked and the result is dereferenced, so a selection must be present and must be
// a GOVSelectDeviceNWithAttr. InstallSelection is what keeps this true; do not set a selection of
// another class.
const GOVSelectDeviceNWithAttr& GOVCheckDeviceNAttr::GetAttrSelection() const {
    return *static_cast<const GOVSelectDeviceNWithAttr*>(GetSelection());
}

// The selection receives the type and attribute when it is made, so a change to the fields has no
// effect on what is tested until this runs. The two true arguments ask for fill and stroke.
void GOVCheckDeviceNAttr::InstallSelection() {
    SetSelection(new GOVSelectDeviceNWithAttr(true, true, fDeviceNType, fAttribute));
}

// The attribute comes before the type here, the reverse of the constructor's order. LoadParameters
// must use the same key numbers.
void GOVCheckDeviceNAttr::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fAttribute);
    stored.PutLong(2, fDeviceNType);
}

void GOVCheckDeviceNAttr::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fAttribute);
    GOVDocumentSupport::TakeLong(stored, 2, fDeviceNType);
    // Needs the fields already read above; the parameters are then replaced so that they show the
    // loaded values as well.
    InstallSelection();
    UpdateParameters();
}

void GOVCheckDeviceNAttr::PublishParameters() {
    SetParameter(GBuffer("Attribute"), GValue(fAttribute));
    SetParameter(GBuffer("DeviceNType"), GValue(fDeviceNType));
}

void GOVCheckDeviceNAttr::UpdateParameters() {
    ReplaceParameter(GBuffer("Attribute"), GValue(fAttribute));
    ReplaceParameter(GBuffer("DeviceNType"), GValue(fDeviceNType));
}

// Works in the opposite direction to UpdateParameters: the edited parameters are read back into
// the fields.
void GOVCheckDeviceNAttr::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Attribute", fAttribute);
    GOVDocumentSupport::ReadParameter(*this, "DeviceNType", fDeviceNType);
    // An edited check tests what it now says, not what it was made with.
    InstallSelection();
}

void GOVCheckDeviceNAttr::SetUpMessages() {
    SetMessage(kGOVDeviceNAttrMessage);
    // These are the numbers of the words, not texts. They depend only on the settings, so they are
    // set once here and not at each hit.
    SetRecordValue(GBuffer("DeviceNType"), fDeviceNType == GOVSelectDeviceNWithAttr::kNChannel
                                               ? kGOVDeviceNAttrWordNChannel
                                               : kGOVDeviceNAttrWordDeviceN);
    const GOVDeviceNAttrTexts* texts = GOVDeviceNAttrTextsOf(fAttribute);
    SetRecordValue(GBuffer("Attribute"), texts ? texts->word : -1);
}

void GOVCheckDeviceNAttr::Hit() {
    LogHit();
    SetFailed();
}

// The selection has already tested the colour, so this and the other log methods check only for
// null.
void GOVCheckDeviceNAttr::LogPath(GOPath* object) {
    if (object) Hit();
}

void GOVCheckDeviceNAttr::LogText(GOText* object) {
    if (object) Hit();
}

void GOVCheckDeviceNAttr::LogImageInterface(GOImageInterface* object) {
    if (object) Hit();
}

void GOVCheckDeviceNAttr::LogShading(GOShading* object) {
    if (object) Hit();
}

// Type first, then attribute, as the constructor takes them.
std::string GOVCheckDeviceNAttr::DescribeArguments() const {
    return "(" + std::to_string(fDeviceNType) + ", " + std::to_string(fAttribute) + ")";
}
