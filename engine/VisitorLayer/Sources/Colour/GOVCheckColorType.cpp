/*
 * Reports the use of a chosen colour type by a chosen kind of element, with both choices held in
 * the selection. The pair decides the identity, and the identity in turn decides the messages,
 * whether spot names are gathered and how the report line is built. Loading or applying parameters
 * therefore works the identity out again. The Log methods reduce an object to its colours, collect
 * colorant names where wanted and end in Hit, which logs and marks the failure.
 */
#include "GOVCheckColorType.h"

#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOForm.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVColorCounts.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVColorTypeName = 400200;
constexpr int32_t kGOVColorTypeDescription = 400201;
// The element, list and record texts are bases to which an element or colour type is added; the
// other text numbers are used as they stand. With the list base, types 4 and 5 both give 471919, 6
// gives 471920 and 12 gives 471926.
constexpr int32_t kGOVColorTypeElementTexts = 471905;
constexpr int32_t kGOVColorTypeListTexts = 471915;
constexpr int32_t kGOVColorTypeRecordTexts = 4309455;
constexpr int32_t kGOVColorTypeUsedFor = 4301080;
constexpr int32_t kGOVColorTypeUsed = 4301090;
constexpr int32_t kGOVColorTypeUnknown = 4301091;
constexpr int32_t kGOVColorTypeSpotFor = 4310420;
constexpr int32_t kGOVColorTypeSpotUsed = 4310421;
constexpr int32_t kGOVColorTypeGeneral = 2078;
constexpr int32_t kGOVColorTypeUnknownCode = 1240;
constexpr int32_t kGOVColorTypeSpot = 12;

// The text of a colour type: types above 4 are one lower, 5 shares 4's.
int32_t GOVColorTypeText(int32_t base, int32_t colorType) { return base + colorType - (colorType > 4 ? 1 : 0); }

// Zero means that the element has no object text, as for element 2; SetUpMessages then sets no
// ObjectType.
int32_t GOVColorTypeObjectText(int32_t elementType) {
    switch (elementType) {
        case 0: return 4309470;
        case 1: return 4309471;
        case 3: return 4310210;
        default: return 0;
    }
}

// The fixed report line of each fixed identity.
int32_t GOVColorTypeTemplate(int32_t code) {
    static const int32_t kLines[10] = {301080, 301082, 301084, 301086, 301088, 301081, 301083, 301085, 301087, 301089};
    if (code >= 1135 && code <= 1144) return kLines[code - 1135];
    return code == kGOVColorTypeUnknownCode ? 301091 : 0;
}

}  // namespace

// The last two arguments are flags, and any value but 0 turns them on. The selection is set before
// PublishParameters, which reads its values from there.
GOVCheckColorType::GOVCheckColorType(int32_t elementType, int32_t colorType, int32_t extraFlag,
                                     int32_t ignoreDeviceNProcessColors) {
    SetIdentityNumber(IdentityOf(elementType, colorType));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().RemoveTypes(GOTypeSet(10));
    SetSelection(new GOVSelectColorType(elementType, colorType, extraFlag != 0, ignoreDeviceNProcessColors != 0));
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVCheckColorType::Register() {
    // Colour type 5 is registered for element 1 only, because its identity is 1240 for element 0
    // as well. The last prototype stands for the general identity 2078.
    for (int32_t type = 0; type <= 4; ++type) GOVRegistry::RegisterPrototype(new GOVCheckColorType(0, type, 0, 1));
    for (int32_t type = 0; type <= 5; ++type) GOVRegistry::RegisterPrototype(new GOVCheckColorType(1, type, 0, 1));
    GOVRegistry::RegisterPrototype(new GOVCheckColorType(2, 0, 0, 1));
}

// Publishing again on the copy fills its parameters from the selection that the copy itself holds.
GOVisitorBase* GOVCheckColorType::Clone() const {
    auto* clone = new GOVCheckColorType(*this);
    clone->PublishParameters();
    return clone;
}

// Elements 0 and 1 have five fixed identities each: element 0 with type 3 gives 1138, element 1
// with type 3 gives 1143. Elements 2 and 3 give 2078 whatever the colour type, as do types 6 to 15
// for elements 0 and 1. Other pairs give -1.
int32_t GOVCheckColorType::IdentityOf(int32_t elementType, int32_t colorType) {
    if (elementType == 2 || elementType == 3) return kGOVColorTypeGeneral;
    if (elementType != 0 && elementType != 1) return -1;
    if (colorType >= 0 && colorType <= 4) return 1135 + 5 * elementType + colorType;
    if (colorType == 5) return kGOVColorTypeUnknownCode;
    if (colorType >= 6 && colorType <= 15) return kGOVColorTypeGeneral;
    return -1;
}

// The cast is unchecked, so the selection set in the constructor may only be replaced by another
// GOVSelectColorType.
GOVSelectColorType& GOVCheckColorType::Select() const { return *static_cast<GOVSelectColorType*>(GetSelection()); }

const GOVSelectColorType& GOVCheckColorType::GetColorTypeSelection() const { return Select(); }

void GOVCheckColorType::GetName(GString& out) const { GStringTable::GetString(kGOVColorTypeName, out); }

void GOVCheckColorType::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVColorTypeDescription,
                                         GStringTable::GetString(GOVColorTypeText(kGOVColorTypeListTexts, Select().GetColorType())),
                                         GStringTable::GetString(kGOVColorTypeElementTexts + Select().GetElementType()));
}

void GOVCheckColorType::SaveParameters(GOValueDict& stored) { Select().SaveParameters(stored); }

void GOVCheckColorType::LoadParameters(const GOValueDict& stored) {
    Select().LoadParameters(stored);
    // The stored values may name another element or colour type, so the identity of the
    // constructor no longer holds.
    SetIdentityNumber(IdentityOf(Select().GetElementType(), Select().GetColorType()));
    UpdateParameters();
}

// The check's parameters are its selection's, published under the same keys.
void GOVCheckColorType::PublishParameters() {
    // The selection publishes first, since the loop copies what FindParameter finds there; a key
    // it does not have is skipped.
    Select().PublishParameters();
    for (const char* key : {"ColorType", "ElementType", "IgnoreDeviceNProcessColors", "SpecialColorRangeIncludesICC"})
        if (GValue* value = Select().FindParameter(GBuffer(key))) SetParameter(GBuffer(key), *value);
}

// Walks the same four keys as PublishParameters, but replaces values that the check already holds.
// A new key has to be added to the lists in all three parameter methods.
void GOVCheckColorType::UpdateParameters() {
    Select().UpdateParameters();
    for (const char* key : {"ColorType", "ElementType", "IgnoreDeviceNProcessColors", "SpecialColorRangeIncludesICC"})
        if (GValue* value = Select().FindParameter(GBuffer(key))) ReplaceParameter(GBuffer(key), *value);
}

// Runs the other way: the check's values are put into the selection, which then applies them. Only
// after that do its getters give the types from which the new identity is made.
void GOVCheckColorType::ApplyParameters() {
    for (const char* key : {"ColorType", "ElementType", "IgnoreDeviceNProcessColors", "SpecialColorRangeIncludesICC"})
        if (GValue* value = FindParameter(GBuffer(key))) Select().ReplaceParameter(GBuffer(key), *value);
    Select().ApplyParameters();
    SetIdentityNumber(IdentityOf(Select().GetElementType(), Select().GetColorType()));
}

void GOVCheckColorType::SetSpecialColorRangeIncludesICC(bool on) {
    Select().SetSpecialColorRangeIncludesICC(on);
    UpdateParameters();
}

bool GOVCheckColorType::GetIncludeICCBased() const { return Select().GetSpecialColorRangeIncludesICC(); }

void GOVCheckColorType::SetUpMessages() {
    const int32_t code = GetIdentityCode();
    const int32_t element = Select().GetElementType();
    const int32_t type = Select().GetColorType();
    // The unknown type has a message of its own and needs no record values, hence the early
    // return.
    if (code == kGOVColorTypeUnknownCode) {
        SetMessage(kGOVColorTypeUnknown);
        return;
    }
    // Element 2 names no kind of object, so it gets the messages without one; type 12 has a spot
    // version of both. The fixed identities use the ordinary message with an object.
    if (code == kGOVColorTypeGeneral && element == 2)
        SetMessage(type == kGOVColorTypeSpot ? kGOVColorTypeSpotUsed : kGOVColorTypeUsed);
    else if (code == kGOVColorTypeGeneral)
        SetMessage(type == kGOVColorTypeSpot ? kGOVColorTypeSpotFor : kGOVColorTypeUsedFor);
    else
        SetMessage(kGOVColorTypeUsedFor);
    if (const int32_t object = GOVColorTypeObjectText(element)) SetRecordValue(GBuffer("ObjectType"), object);
    SetRecordValue(GBuffer("ColorSpace"), GOVColorTypeText(kGOVColorTypeRecordTexts, type));
}

// Appends the names found in one colour to the table, so a caller can gather several colours in
// it. The space is first resolved to its underlying one; a colour without a space, or with one
// that has no colorants, adds nothing.
void GOVCheckColorType::CollectSpotNames(const GOColorSpec& color, GTable<GString>& out) const {
    GOColorSpaceResource* own = color.GetColorSpace();
    GOColorSpaceResource* resolved = own ? GOGetUnderlyingSpace(own) : nullptr;
    auto* special = dynamic_cast<GOSpecialColorSpace*>(resolved);
    if (!special) return;
    const int32_t type = resolved->GetColorSpaceType();
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    for (int32_t i = 0; i < names.Count(); ++i) {
        const int32_t kind = GOGetColorantKind(names[i]);
        // A Separation gives its name only if it is a spot. A DeviceN space with one process and
        // one spot colorant gives one name while process colours are ignored, and two when they
        // are not.
        const bool wanted = type == GOColorSpaceResource::kSeparation
                                ? kind == kGOColorantSpot
                                : (kind == kGOColorantSpot ||
                                   (!Select().GetIgnoreDeviceNProcessColors() && kind == kGOColorantProcess));
        // The type is the same on each pass, so for any other kind of space this leaves on the
        // first one, before a name is added.
        if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return;
        if (wanted) out.Append(GOVColorCounts::NameText(names[i]));
    }
}

// Null asks for a plain hit. A table, even an empty one, goes through the logging with names, so
// the two cases are not the same.
void GOVCheckColorType::Hit(const GTable<GString>* spotNames) {
    if (spotNames)
        GOVColorCounts::LogHitWithNames(*this, "SpotColorName", *spotNames);
    else
        LogHit();
    SetFailed();
}

namespace {
// The same pair of conditions picks the two spot messages in SetUpMessages; the two places have to
// change together.
bool GOVColorTypeWantsNames(int32_t code, int32_t colorType) {
    return code == kGOVColorTypeGeneral && colorType == kGOVColorTypeSpot;
}
}  // namespace

// Fill and stroke share one table and make a single hit. A spot colour used for both is added to
// the table twice.
template <class Painted>
void GOVCheckColorType::LogPainted(Painted* object) {
    if (!object) return;
    if (!GOVColorTypeWantsNames(GetIdentityCode(), Select().GetColorType())) return Hit(nullptr);
    GTable<GString> names;
    if (object->IsFilled()) CollectSpotNames(object->GetFillColor(), names);
    if (object->IsStroked()) CollectSpotNames(object->GetStrokeColor(), names);
    Hit(&names);
}

void GOVCheckColorType::LogColor(const GOColorSpec& color) {
    if (!GOVColorTypeWantsNames(GetIdentityCode(), Select().GetColorType())) return Hit(nullptr);
    GTable<GString> names;
    CollectSpotNames(color, names);
    Hit(&names);
}

void GOVCheckColorType::LogPath(GOPath* object) { LogPainted(object); }

void GOVCheckColorType::LogText(GOText* object) { LogPainted(object); }

void GOVCheckColorType::LogImageInterface(GOImageInterface* object) {
    // A stencil mask has no samples in a space of its own, so the colour it is painted with is
    // used; for other images the colour space is wrapped as a colour.
    if (object) LogColor(object->IsImageMask() ? object->GetMaskColor() : GOColorSpec(object->GetColorSpace()));
}

void GOVCheckColorType::LogShading(GOShading* object) {
    if (object) LogColor(GOColorSpec(object->GetColorSpace()));
}

// What is judged is the space of the page's transparency group, not the page contents. The hit is
// logged even when no names are found.
void GOVCheckColorType::LogPage(GOPage* object) {
    if (object) LogColor(GOColorSpec(object->GetGroupColorSpace()));
}

void GOVCheckColorType::LogForm(GOForm* object) {
    if (object) LogColor(GOColorSpec(object->GetGroupColorSpace()));
}

bool GOVCheckColorType::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    const int32_t code = GetIdentityCode();
    // A fixed identity already says element and colour type, so its line needs no values from the
    // record. An identity without a line, such as -1, writes nothing and still returns the
    // verdict.
    if (code != kGOVColorTypeGeneral) {
        if (const int32_t line = GOVColorTypeTemplate(code))
            GOVDocumentSupport::WriteLine(word, GStringTable::GetString(line));
        return word == GOVDocumentSupport::kWordWarning;
    }
    // Starts from the selection's type, which the record's own value is meant to override.
    int32_t colorType = Select().GetColorType();
    record.GetLong(17, colorType);
    int32_t element = 2;
    // Sets the element to 2 again after a failed read, so the result does not depend on what the
    // call left in the variable.
    if (!record.GetLong(20, element)) element = 2;
    const int32_t line = element == 0 ? 308442 : element == 1 ? 308443 : element == 2 ? 301090 : 0;
    if (line)
        GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(
                                                line, GStringTable::GetString(GOVColorTypeText(kGOVColorTypeListTexts, colorType))));
    return word == GOVDocumentSupport::kWordWarning;
}

// The four values follow the order of the constructor's arguments. The ICC setting is added as a
// word after the bracket because the constructor has no argument for it.
std::string GOVCheckColorType::DescribeArguments() const {
    std::string out = "(" + std::to_string(Select().GetElementType()) + ", " + std::to_string(Select().GetColorType()) +
                      ", " + std::to_string(Select().GetExtraFlag() ? 1 : 0) + ", " +
                      std::to_string(Select().GetIgnoreDeviceNProcessColors() ? 1 : 0) + ")";
    return GetIncludeICCBased() ? out + " IncludeICCBased" : out;
}
