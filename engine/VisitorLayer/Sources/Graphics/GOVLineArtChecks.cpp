// The line-art selections, checks and fixes: their arguments, stored under
// keys 0, 1, ..., their texts and their registration.
#include "GOVLineArtChecks.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "GBuffer.h"
#include "GComparator.h"
#include "GOClipPath.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOVChangeFlatness.h"
#include "GOVChangeLineWidth.h"
#include "GOVCheckFlatness.h"
#include "GOVCheckLineWidth.h"
#include "GOVCheckPathLength.h"
#include "GOVDeclaredFlatness.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectFlatness.h"
#include "GOVSelectLineWidth.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GToleranceComparator.h"

namespace {

// Names.
constexpr int32_t kGOVSelectLineWidthName = 494561;
constexpr int32_t kGOVCheckLineWidthName = 494562;
constexpr int32_t kGOVChangeLineWidthName = 494515;
constexpr int32_t kGOVSelectFlatnessName = 494564;
constexpr int32_t kGOVCheckFlatnessName = 494565;
constexpr int32_t kGOVChangeFlatnessName = 494566;
constexpr int32_t kGOVCheckPathLengthName = 494567;
// Not a name but the text with which GOVChangeLineWidth::IsReady refuses a negative width.
constexpr int32_t kGOVChangeLineWidthNegative = 494569;
// Messages.
constexpr int32_t kGOVLineThinner = 4310951;
// In the width and flatness pairs the second message belongs to mode 2, the maximum, and the first
// to the minimum.
constexpr int32_t kGOVLineThicker = 4310952;
constexpr int32_t kGOVLineChanged = 4310953;
constexpr int32_t kGOVFlatnessLess = 4310954;
constexpr int32_t kGOVFlatnessMore = 4310955;
constexpr int32_t kGOVFlatnessChanged = 4310956;
constexpr int32_t kGOVPathTooLong = 4310957;

GString GOVLineArtNumber(double value) {
    // %g writes at most six significant digits, so 0.25 stays 0.25 and 1234567 becomes
    // 1.23457e+06. Even with sign and exponent the text fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return GString(text);
}

void GOVLineArtLoadReal(const GOValueDict& stored, int32_t key, double& out) {
    // Read into a local first, so a missing key leaves the current setting as it was.
    double value = 0;
    if (stored.GetDouble(key, value)) out = value;
}

using Parameter = GOVImageFacts::Parameter;

// A value that is not finite is kept as it is, for IsReady to refuse.
double GOVLineArtClamp(double flatness) { return std::isfinite(flatness) ? GOVClampFlatness(flatness) : flatness; }

}  // namespace

// The named parameters carry addresses of member fields. The copy therefore publishes its own
// list, so that the addresses refer to the clone's fields and not to those of the object it was
// copied from.
#define OV_LINE_ART_CLONE(Class)                   \
    GOVisitorBase* Class::Clone() const {          \
        Class* clone = new Class(*this);           \
        clone->PublishParameters();                \
        return clone;                              \
    }

// ---------------------------------------------------------------------------
// Line width

GOVSelectLineWidth::GOVSelectLineWidth(int32_t comparator, double width) : fComparator(comparator), fWidth(width) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
OV_LINE_ART_CLONE(GOVSelectLineWidth)
void GOVSelectLineWidth::GetName(GString& out) const { GStringTable::GetString(kGOVSelectLineWidthName, out); }
// The kind tells which of the two pointers is set: comparisons and integers use the first, reals
// the second, and the other is null. They point into this object and are valid only while it
// lives.
std::vector<Parameter> GOVSelectLineWidth::GetNamedParameters() {
    return {{"Operator", Parameter::kComparison, &fComparator, nullptr},
            {"RefVisualWidth", Parameter::kReal, nullptr, &fWidth}};
}
void GOVSelectLineWidth::SaveParameters(GOValueDict& stored) {
    // The operator is under key 0 and the width under key 1. GOVCheckLineWidth stores its width
    // first, so the two layouts cannot be exchanged, and renumbering would misread settings
    // already stored.
    stored.PutLong(0, fComparator);
    stored.PutDouble(1, fWidth);
}
void GOVSelectLineWidth::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fComparator);
    GOVLineArtLoadReal(stored, 1, fWidth);
    // Called after the fields are loaded, so that it works on the new values.
    UpdateParameters();
}
bool GOVSelectLineWidth::Selects(GOElement* element) {
    double width = 0;
    // An element without a visual line width is not selected, whatever the operator is.
    if (!GOVLineArtFacts::GetVisualLineWidth(element, width)) return false;
    // The stored integer is used directly as the operator code, so its values must stay those of
    // GComparatorBase::Operator.
    const GToleranceComparator comparator(static_cast<GComparatorBase::Operator>(fComparator),
                                          GOVLineArtFacts::WidthTolerance());
    return comparator.Compare(width, fWidth);
}

GOVCheckLineWidth::GOVCheckLineWidth(double width, int32_t mode) : fWidth(width), fMode(mode) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
OV_LINE_ART_CLONE(GOVCheckLineWidth)
void GOVCheckLineWidth::GetName(GString& out) const { GStringTable::GetString(kGOVCheckLineWidthName, out); }
std::vector<Parameter> GOVCheckLineWidth::GetNamedParameters() {
    return {{"Operator", Parameter::kLong, &fMode, nullptr}, {"LineWidth", Parameter::kReal, nullptr, &fWidth}};
}
void GOVCheckLineWidth::SaveParameters(GOValueDict& stored) {
    stored.PutDouble(0, fWidth);
    stored.PutLong(1, fMode);
}
void GOVCheckLineWidth::LoadParameters(const GOValueDict& stored) {
    GOVLineArtLoadReal(stored, 0, fWidth);
    GOVDocumentSupport::LoadLong(stored, 1, fMode);
    UpdateParameters();
}
void GOVCheckLineWidth::SetUpMessages() {
    // A mode other than 2 takes the message for thinner lines, but Judges accepts only 1 and 2, so
    // no other mode produces a hit under it.
    SetMessage(fMode == 2 ? kGOVLineThicker : kGOVLineThinner);
    SetRecordText(GBuffer("LineWidth"), GOVLineArtNumber(fWidth));
}
bool GOVCheckLineWidth::Judges(GOElement* element, double& width) const {
    // An unknown mode finds nothing; without this test it would be handled as a maximum below.
    if (fMode != 1 && fMode != 2) return false;
    if (!GOVLineArtFacts::GetVisualLineWidth(element, width)) return false;
    // Minimum: thinner than the width; maximum: thicker.
    const GToleranceComparator comparator(fMode == 1 ? GComparatorBase::kGreater : GComparatorBase::kLess,
                                          GOVLineArtFacts::WidthTolerance());
    // The measured width is the first operand and the limit the second. Mode 1 goes with kGreater
    // and the message for thinner lines, mode 2 with kLess and the one for thicker lines, so the
    // operators and the operand order may only be changed together.
    return comparator.Compare(width, fWidth);
}
void GOVCheckLineWidth::Judge(GOContentObject* object) {
    double width = 0;
    // Judges also hands back the measured width, which is logged with the hit; the limit itself
    // was put into the record text by SetUpMessages.
    if (Judges(dynamic_cast<GOElement*>(object), width))
        LogHitWithText(GBuffer("VisualLineWidth"), GOVLineArtNumber(width));
}

GOVChangeLineWidth::GOVChangeLineWidth(double width) : fWidth(width) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
OV_LINE_ART_CLONE(GOVChangeLineWidth)
void GOVChangeLineWidth::GetName(GString& out) const { GStringTable::GetString(kGOVChangeLineWidthName, out); }
std::vector<Parameter> GOVChangeLineWidth::GetNamedParameters() {
    return {{"NewVisualLineWidth", Parameter::kReal, nullptr, &fWidth}};
}
void GOVChangeLineWidth::SaveParameters(GOValueDict& stored) { stored.PutDouble(0, fWidth); }
void GOVChangeLineWidth::LoadParameters(const GOValueDict& stored) {
    GOVLineArtLoadReal(stored, 0, fWidth);
    UpdateParameters();
}
void GOVChangeLineWidth::SetUpMessages() {
    SetMessage(kGOVLineChanged);
    SetRecordText(GBuffer("NewVisualLineWidth"), GOVLineArtNumber(fWidth));
}
bool GOVChangeLineWidth::IsReady(GString& message) {
    // The base class's own conditions come first, and its message is kept if they fail.
    if (!GOVLineArtChange::IsReady(message)) return false;
    // Zero is accepted and -0.5 is refused. NaN is refused as well, since a comparison with it is
    // false.
    if (fWidth >= 0) return true;
    GStringTable::GetString(kGOVChangeLineWidthNegative, message);
    return false;
}
// The target is the visual width, the same measure the selection and the check read, and not a raw
// line width operand.
bool GOVChangeLineWidth::Apply(GOElement* element) { return GOVLineArtFacts::SetVisualLineWidth(element, fWidth); }

// ---------------------------------------------------------------------------
// Flatness

GOVSelectFlatness::GOVSelectFlatness(double flatness, int32_t mode) : fFlatness(GOVLineArtClamp(flatness)), fMode(mode) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
OV_LINE_ART_CLONE(GOVSelectFlatness)
void GOVSelectFlatness::GetName(GString& out) const { GStringTable::GetString(kGOVSelectFlatnessName, out); }
// The mode is published as a plain integer here, while GOVSelectLineWidth publishes its operator
// as a comparison.
std::vector<Parameter> GOVSelectFlatness::GetNamedParameters() {
    return {{"Operator", Parameter::kLong, &fMode, nullptr}, {"Flatness", Parameter::kReal, nullptr, &fFlatness}};
}
// Applies the constructor's clamp again, because loading writes to the field directly and could
// leave it outside the range.
void GOVSelectFlatness::Normalize() { fFlatness = GOVLineArtClamp(fFlatness); }
void GOVSelectFlatness::SaveParameters(GOValueDict& stored) {
    // The flatness is under key 0 and the mode under key 1, the opposite order to
    // GOVSelectLineWidth.
    stored.PutDouble(0, fFlatness);
    stored.PutLong(1, fMode);
}
void GOVSelectFlatness::LoadParameters(const GOValueDict& stored) {
    GOVLineArtLoadReal(stored, 0, fFlatness);
    GOVDocumentSupport::LoadLong(stored, 1, fMode);
    // Has to come before UpdateParameters, so that the clamped value is in place by then.
    Normalize();
    UpdateParameters();
}
bool GOVSelectFlatness::Selects(GOElement* element) {
    double flatness = 0;
    // The comparison runs only if the element yields a flatness. The mode is handed on unchecked,
    // unlike in GOVCheckFlatness, which admits only 1 and 2.
    return GOVLineArtFacts::GetFlatness(element, flatness) &&
           GOVLineArtFacts::CompareFlatness(flatness, fMode, fFlatness);
}

GOVCheckFlatness::GOVCheckFlatness(double flatness, int32_t mode) : fFlatness(GOVLineArtClamp(flatness)), fMode(mode) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
OV_LINE_ART_CLONE(GOVCheckFlatness)
void GOVCheckFlatness::GetName(GString& out) const { GStringTable::GetString(kGOVCheckFlatnessName, out); }
std::vector<Parameter> GOVCheckFlatness::GetNamedParameters() {
    return {{"Operator", Parameter::kLong, &fMode, nullptr}, {"Flatness", Parameter::kReal, nullptr, &fFlatness}};
}
void GOVCheckFlatness::Normalize() { fFlatness = GOVLineArtClamp(fFlatness); }
void GOVCheckFlatness::SaveParameters(GOValueDict& stored) {
    stored.PutDouble(0, fFlatness);
    stored.PutLong(1, fMode);
}
void GOVCheckFlatness::LoadParameters(const GOValueDict& stored) {
    GOVLineArtLoadReal(stored, 0, fFlatness);
    GOVDocumentSupport::LoadLong(stored, 1, fMode);
    Normalize();
    UpdateParameters();
}
void GOVCheckFlatness::SetUpMessages() {
    // As with the line width, every mode but 2 takes the minimum's message, and Judges lets no
    // mode other than 1 and 2 reach a hit.
    SetMessage(fMode == 2 ? kGOVFlatnessMore : kGOVFlatnessLess);
    // The text shows the limit after clamping, which can differ from the number that was entered
    // or stored.
    SetRecordText(GBuffer("Flatness"), GOVLineArtNumber(fFlatness));
}
bool GOVCheckFlatness::Judges(GOElement* element, double& flatness) const {
    // Minimum and maximum are the selection's codes 1 (less) and 2 (more).
    if (fMode != 1 && fMode != 2) return false;
    // Fills `flatness` with the element's own value, which Judge then reports as ObjectFlatness
    // beside the limit.
    return GOVLineArtFacts::GetFlatness(element, flatness) &&
           GOVLineArtFacts::CompareFlatness(flatness, fMode, fFlatness);
}
void GOVCheckFlatness::Judge(GOContentObject* object) {
    double flatness = 0;
    if (Judges(dynamic_cast<GOElement*>(object), flatness))
        LogHitWithText(GBuffer("ObjectFlatness"), GOVLineArtNumber(flatness));
}

GOVChangeFlatness::GOVChangeFlatness(double flatness) : fFlatness(GOVLineArtClamp(flatness)) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
OV_LINE_ART_CLONE(GOVChangeFlatness)
void GOVChangeFlatness::GetName(GString& out) const { GStringTable::GetString(kGOVChangeFlatnessName, out); }
std::vector<Parameter> GOVChangeFlatness::GetNamedParameters() {
    return {{"Flatness", Parameter::kReal, nullptr, &fFlatness}};
}
void GOVChangeFlatness::Normalize() { fFlatness = GOVLineArtClamp(fFlatness); }
void GOVChangeFlatness::SaveParameters(GOValueDict& stored) { stored.PutDouble(0, fFlatness); }
void GOVChangeFlatness::LoadParameters(const GOValueDict& stored) {
    // If the key is missing, the flatness from the constructor stays in force and is merely
    // clamped again.
    GOVLineArtLoadReal(stored, 0, fFlatness);
    Normalize();
    UpdateParameters();
}
void GOVChangeFlatness::SetUpMessages() {
    SetMessage(kGOVFlatnessChanged);
    SetRecordText(GBuffer("Flatness"), GOVLineArtNumber(fFlatness));
}
// Writes the clamped flatness; the result tells the caller whether the element was changed.
bool GOVChangeFlatness::Apply(GOElement* element) { return GOVLineArtFacts::SetFlatness(element, fFlatness); }

// ---------------------------------------------------------------------------
// Path length

GOVCheckPathLength::GOVCheckPathLength(int32_t numNodes) : fNumNodes(numNodes) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}
OV_LINE_ART_CLONE(GOVCheckPathLength)
void GOVCheckPathLength::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPathLengthName, out); }
std::vector<Parameter> GOVCheckPathLength::GetNamedParameters() {
    return {{"NumNodes", Parameter::kLong, &fNumNodes, nullptr}};
}
void GOVCheckPathLength::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fNumNodes); }
void GOVCheckPathLength::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fNumNodes);
    UpdateParameters();
}
void GOVCheckPathLength::SetUpMessages() {
    SetMessage(kGOVPathTooLong);
    // Recorded as a number, not as text like the widths and flatnesses, since a node count needs
    // no formatting.
    SetRecordNumber(GBuffer("NumNodes"), fNumNodes);
}
void GOVCheckPathLength::Judge(GOContentObject* object) {
    // Objects that are not paths are passed over without a hit.
    const GOPathBase* path = dynamic_cast<const GOPathBase*>(object);
    if (!path) return;
    const int32_t count = GOVLineArtFacts::GetNodeCount(path);
    // The limit itself is still allowed: with fNumNodes at 1000, a path of 1000 nodes passes and
    // one of 1001 is reported with its count.
    if (count > fNumNodes) LogHitWithNumber(GBuffer("NumberOfNodes"), count);
}

#undef OV_LINE_ART_CLONE

// ---------------------------------------------------------------------------

void GOVLineArtChecks::Register() {
    // Each prototype is built with its default arguments; stored settings reach an object later
    // through LoadParameters. A new line-art class has to be added to this list to be registered
    // with the others.
    GOVRegistry::RegisterPrototype(new GOVSelectLineWidth());
    GOVRegistry::RegisterPrototype(new GOVCheckLineWidth());
    GOVRegistry::RegisterPrototype(new GOVChangeLineWidth());
    GOVRegistry::RegisterPrototype(new GOVSelectFlatness());
    GOVRegistry::RegisterPrototype(new GOVCheckFlatness());
    GOVRegistry::RegisterPrototype(new GOVChangeFlatness());
    GOVRegistry::RegisterPrototype(new GOVCheckPathLength());
}
