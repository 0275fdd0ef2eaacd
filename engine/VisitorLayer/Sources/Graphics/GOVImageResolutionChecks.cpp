// The resolution selection and the two effective-resolution checks: their
// arguments, stored under keys 0 and 1, their texts and their registration.
#include <cstdint>
#include <vector>

#include "GBuffer.h"
#include "GOImageInterface.h"
#include "GOVCheckMaxEffectiveRes.h"
#include "GOVCheckMinEffectiveRes.h"
#include "GOVDocumentSupport.h"
#include "GOVImageChecks.h"
#include "GOVImageFacts.h"
#include "GOVRegistry.h"
#include "GOVSelectByImageResolution.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

// The resolution the comparison looks at: the higher one for "less than"
// and "at most", the lower one otherwise. False for an edge of no length.
bool GOVResolutionFor(GOImageInterface* image, bool higher, double& out) {
    // When EffectiveResolution answers false, `out` keeps the caller's value, so the result must
    // be tested before the number is used. An image placed at 100 along one edge and 300 along the
    // other gives 300 with `higher` and 100 without it.
    double low = 0, high = 0;
    if (!GOVImageFacts::EffectiveResolution(image, low, high)) return false;
    out = higher ? high : low;
    return true;
}

// A text id of the checks' messages by kind: 0 every image, 1 colour or
// grayscale, 2 1-bit.
int32_t GOVResolutionMessage(int32_t first, int32_t kind) {
    // The three texts of a check have consecutive ids: from 4310909, kind 1 gives 4310910 and kind
    // 2 gives 4310911, and the other check starts at 4310912. A kind outside 1 and 2 falls back to
    // the first text.
    return first + (kind == 1 || kind == 2 ? kind : 0);
}

}  // namespace

// ---------------------------------------------------------------------------

GOVSelectByImageResolution::GOVSelectByImageResolution(int32_t resolution, int32_t comparison)
    : fResolution(resolution), fComparison(comparison) {
    SetIdentityNumber(kIdentity);
    // Publishing here puts both settings under their names from the start; UpdateParameters later
    // refreshes only names that are present.
    PublishParameters();
}

GOVisitorBase* GOVSelectByImageResolution::Clone() const {
    GOVSelectByImageResolution* clone = new GOVSelectByImageResolution(*this);
    // Stores the clone's own settings under their names, so that its published values and its
    // members agree from the outset.
    clone->PublishParameters();
    return clone;
}

void GOVSelectByImageResolution::GetName(GString& out) const { GStringTable::GetString(494509, out); }

std::vector<GOVImageFacts::Parameter> GOVSelectByImageResolution::GetNamedParameters() {
    // The entries point into this object, so ApplyParameters writes straight into the members and
    // the list must not outlive the object. The comparison is published as a plain long with its
    // code from 1 to 6, not as a comparator operator.
    return {{"CompareOperator", GOVImageFacts::Parameter::kLong, &fComparison, nullptr},
            {"Resolution", GOVImageFacts::Parameter::kLong, &fResolution, nullptr}};
}

// The keys are positions shared with LoadParameters: 0 is the resolution, 1 the comparison. The
// order of the named parameters differs, which does no harm because those go by name.
void GOVSelectByImageResolution::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fResolution);
    stored.PutLong(1, fComparison);
}

void GOVSelectByImageResolution::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fResolution);
    GOVDocumentSupport::LoadLong(stored, 1, fComparison);
    // Brings the published values in line with the loaded ones; otherwise a later ApplyParameters
    // would copy the old values back over them.
    UpdateParameters();
}

bool GOVSelectByImageResolution::Selects(GOImageInterface* image) {
    double resolution = 0;
    // For "less than" and "at most", testing the higher edge means that both edges must meet the
    // limit: with code 1 and 150, an image at 100 and 300 is not selected, one at 100 and 140 is.
    // For "at least" and "greater than" the lower edge does the same. "Equal" and "not equal" look
    // at the lower edge alone.
    if (!GOVResolutionFor(image, fComparison == 1 || fComparison == 2, resolution)) return false;
    return GOVImageFacts::Satisfies(resolution, fComparison, fResolution);
}

// ---------------------------------------------------------------------------

#define OV_EFFECTIVE_RESOLUTION_CHECK(Which, Kind0, Kind1, Kind2, NameText, FirstMessage, Higher)        \
    GOVCheck##Which##EffectiveRes::GOVCheck##Which##EffectiveRes(int32_t resolution, int32_t kind)       \
        : f##Which##Resolution(resolution), fKind(kind) {                                                 \
        SetIdentityNumber(IdentityOf(kind));                                                             \
        PublishParameters();                                                                              \
    }                                                                                                     \
    int32_t GOVCheck##Which##EffectiveRes::IdentityOf(int32_t kind) {                                     \
        return kind == 1 ? Kind1 : kind == 2 ? Kind2 : Kind0;                                             \
    }                                                                                                     \
    GOVisitorBase* GOVCheck##Which##EffectiveRes::Clone() const {                                         \
        GOVCheck##Which##EffectiveRes* clone = new GOVCheck##Which##EffectiveRes(*this);                  \
        clone->PublishParameters();                                                                       \
        return clone;                                                                                     \
    }                                                                                                     \
    void GOVCheck##Which##EffectiveRes::GetName(GString& out) const { GStringTable::GetString(NameText, out); } \
    std::vector<GOVImageFacts::Parameter> GOVCheck##Which##EffectiveRes::GetNamedParameters() {           \
        return {{#Which "Resolution", GOVImageFacts::Parameter::kLong, &f##Which##Resolution, nullptr}};  \
    }                                                                                                     \
    void GOVCheck##Which##EffectiveRes::SaveParameters(GOValueDict& stored) {                             \
        stored.PutLong(0, f##Which##Resolution);                                                          \
        stored.PutLong(1, fKind);                                                                         \
    }                                                                                                     \
    void GOVCheck##Which##EffectiveRes::LoadParameters(const GOValueDict& stored) {                       \
        GOVDocumentSupport::LoadLong(stored, 0, f##Which##Resolution);                                    \
        GOVDocumentSupport::LoadLong(stored, 1, fKind);                                                   \
        SetIdentityNumber(IdentityOf(fKind));                                                             \
        UpdateParameters();                                                                               \
    }                                                                                                     \
    void GOVCheck##Which##EffectiveRes::SetUpMessages() { SetMessage(GOVResolutionMessage(FirstMessage, fKind)); } \
    bool GOVCheck##Which##EffectiveRes::Judges(GOImageInterface* image) {                                 \
        double resolution = 0;                                                                            \
        if (!GOVImageFacts::IsOfResolutionKind(image, fKind) || !GOVResolutionFor(image, Higher, resolution)) \
            return false;                                                                                 \
        return GOVImageFacts::Satisfies(resolution, Higher ? 6 : 1, f##Which##Resolution);               \
    }                                                                                                     \
    void GOVCheck##Which##EffectiveRes::LogImageHit(GOImageInterface*) {                                  \
        LogHitWithNumber(GBuffer(#Which "Resolution"), f##Which##Resolution);                             \
    }

// Each use defines a whole check class. Min reports when the lower edge is below its limit, Max
// when the higher edge is above it, so one edge out of range is enough: 100 and 300 fails a
// minimum of 150, while exactly 150 passes. The identities stand in the order of the kinds 0, 1, 2
// and are not ascending. Loading a kind sets the identity again, since the identity depends on it.
// Only the limit is a named parameter; the kind travels through the stored values alone. A hit
// carries the limit, not the resolution found.
OV_EFFECTIVE_RESOLUTION_CHECK(Min, 1133, 1150, 1148, 494510, 4310909, false)
OV_EFFECTIVE_RESOLUTION_CHECK(Max, 1134, 1151, 1149, 494511, 4310912, true)

#undef OV_EFFECTIVE_RESOLUTION_CHECK

void GOVImageChecks::RegisterResolution() {
    // The default selects images whose two edges both lie below 150.
    GOVRegistry::RegisterPrototype(new GOVSelectByImageResolution(150, 1));
    // The kinds give six prototypes, each with its own identity from IdentityOf.
    for (int32_t kind : {0, 1, 2}) {
        // The 1-bit and stencil kind passes from 550 to 3600, the others from 150 to 450, limits
        // included. Kind 0 judges 1-bit images too, so one at 600 passes its own pair and still
        // exceeds the maximum of kind 0.
        GOVRegistry::RegisterPrototype(new GOVCheckMinEffectiveRes(kind == 2 ? 550 : 150, kind));
        GOVRegistry::RegisterPrototype(new GOVCheckMaxEffectiveRes(kind == 2 ? 3600 : 450, kind));
    }
}
