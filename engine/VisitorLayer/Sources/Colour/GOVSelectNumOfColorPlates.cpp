/*
 * Counts the plates an object's colours ink and compares that number with a reference. The select
 * methods differ only in how they fill a local plate table: from fill and stroke colours, from an
 * image or from a shading. Counts then does the shared work of counting and comparing. Operator
 * and reference number live both in fields and in named parameters, so loading has to refresh the
 * parameters, and ApplyParameters carries values the other way, from the parameters into the
 * fields.
 */
#include "GOVSelectNumOfColorPlates.h"

#include "GOColorPlates.h"
#include "GOColorSpec.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectNumPlatesName = 400080;
constexpr int32_t kGOVSelectNumPlatesDescription = 400081;
// Base of a run of texts indexed by operator: operator 1 reads text 440020.
constexpr int32_t kGOVOperatorWords = 440019;
const char* const kGOVSelectNumPlatesOperator = "Operator";
const char* const kGOVSelectNumPlatesRefNum = "RefNum";

// Fill and stroke go into one table, so the object is judged as a whole; a side that is not
// painted adds nothing, whatever colour is set for it.
template <class Object>
void GOVStrokeAndFillPlates(Object* object, GTable<GBuffer>& plates) {
    if (object->IsFilled()) GOColorPlates::OfColor(object->GetFillColor(), plates, false);
    if (object->IsStroked()) GOColorPlates::OfColor(object->GetStrokeColor(), plates, false);
}

}  // namespace

GOVSelectNumOfColorPlates::GOVSelectNumOfColorPlates(int32_t comparison, int32_t refNum)
    : fComparison(comparison), fRefNum(refNum) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

void GOVSelectNumOfColorPlates::Register() { GOVRegistry::RegisterPrototype(new GOVSelectNumOfColorPlates()); }

GOVisitorBase* GOVSelectNumOfColorPlates::Clone() const {
    auto* clone = new GOVSelectNumOfColorPlates(*this);
    // Publishes again so that the clone's parameters hold the clone's own field values.
    clone->PublishParameters();
    return clone;
}

void GOVSelectNumOfColorPlates::GetName(GString& out) const { GStringTable::GetString(kGOVSelectNumPlatesName, out); }

void GOVSelectNumOfColorPlates::GetDescription(GString& out) const {
    const GString word = GStringTable::GetString(kGOVOperatorWords + fComparison);
    out = GOVDocumentSupport::FormatText(kGOVSelectNumPlatesDescription, word, GString(fRefNum));
}

void GOVSelectNumOfColorPlates::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fComparison);
    stored.PutLong(2, fRefNum);
}

// A key that is absent leaves its field as it was. The parameters are replaced at the end,
// otherwise a later ApplyParameters would bring the earlier values back.
void GOVSelectNumOfColorPlates::LoadParameters(const GOValueDict& stored) {
    int32_t value = 0;
    if (stored.GetLong(1, value)) fComparison = value;
    if (stored.GetLong(2, value)) fRefNum = value;
    UpdateParameters();
}

void GOVSelectNumOfColorPlates::PublishParameters() {
    SetParameter(GBuffer(kGOVSelectNumPlatesOperator), GValue(fComparison));
    SetParameter(GBuffer(kGOVSelectNumPlatesRefNum), GValue(fRefNum));
}

void GOVSelectNumOfColorPlates::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVSelectNumPlatesOperator), GValue(fComparison));
    ReplaceParameter(GBuffer(kGOVSelectNumPlatesRefNum), GValue(fRefNum));
}

void GOVSelectNumOfColorPlates::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVSelectNumPlatesOperator, fComparison);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelectNumPlatesRefNum, fRefNum);
}

namespace {
// Names are compared exactly. A table of Cyan, All, None and Magenta gives 2, and an empty one
// gives 0.
long GOVCountPlates(const GTable<GBuffer>& plates) {
    long count = 0;
    for (int32_t i = 0; i < plates.Count(); ++i)
        if (!(plates[i] == GBuffer("None")) && !(plates[i] == GBuffer("All"))) ++count;
    return count;
}
}  // namespace

long GOVSelectNumOfColorPlates::CountTextPlates(GOText* object) {
    if (!object) return 0;
    GTable<GBuffer> plates;
    GOVStrokeAndFillPlates(object, plates);
    return GOVCountPlates(plates);
}

bool GOVSelectNumOfColorPlates::Counts(const GTable<GBuffer>& plates) const {
    const long count = GOVCountPlates(plates);
    // The operator can come from a stored record or a parameter without a range check, so it is
    // tested here before the cast to the enum. With the default of less than 2, a count of 1 is
    // selected and a count of 2 is not.
    if (fComparison < GComparatorBase::kGreater || fComparison > GComparatorBase::kLess) return false;
    const GComparator<long> comparator(static_cast<GComparatorBase::Operator>(fComparison));
    return comparator.Compare(count, static_cast<long>(fRefNum));
}

bool GOVSelectNumOfColorPlates::SelectPath(GOPath* object) {
    // A null object has to be refused here: as an empty table it would count 0 and meet a
    // comparison such as less than 2.
    if (!object) return false;
    GTable<GBuffer> plates;
    GOVStrokeAndFillPlates(object, plates);
    return Counts(plates);
}

bool GOVSelectNumOfColorPlates::SelectText(GOText* object) {
    if (!object) return false;
    GTable<GBuffer> plates;
    GOVStrokeAndFillPlates(object, plates);
    return Counts(plates);
}

bool GOVSelectNumOfColorPlates::SelectImageBase(GOImageInterface* object) {
    if (!object) return false;
    GTable<GBuffer> plates;
    GOColorPlates::OfImage(object, plates, false);
    return Counts(plates);
}

bool GOVSelectNumOfColorPlates::SelectShading(GOShading* object) {
    if (!object) return false;
    GTable<GBuffer> plates;
    GOColorPlates::OfShadingObject(object, plates, false);
    return Counts(plates);
}

std::string GOVSelectNumOfColorPlates::DescribeArguments() const {
    return "(" + std::to_string(fComparison) + ", " + std::to_string(fRefNum) + ")";
}
