/*
 * Stretches objects in height until their matrix has the required ratio. The factor is the
 * required ratio over the present one, and the stretch is combined with a shift that holds the
 * middle of the object's box in place. The checks come before Apply, so an object that fails one
 * is not touched.
 */
#include "GOVChangeAspectRatio.h"

#include <cmath>

#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr uint32_t kGOVChangeAspectRatioCategory = 0x4000;
constexpr int32_t kGOVChangeAspectRatioName = 4310675;
constexpr int32_t kGOVChangeAspectRatioDescription = 4310676;
// Determinants up to this size, of either sign, count as singular.
constexpr double kGOVChangeAspectRatioSingular = 2.56e-10;

}  // namespace

GOVChangeAspectRatio::GOVChangeAspectRatio(double ratio) : fRatio(ratio) {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangeAspectRatioCategory);
}

GOVChangeAspectRatio::GOVChangeAspectRatio(const GOVChangeAspectRatio& other)
    : GOVOwnMatrixChange(other), fRatio(other.fRatio) {}

void GOVChangeAspectRatio::Register() { GOVRegistry::RegisterPrototype(new GOVChangeAspectRatio(1)); }

void GOVChangeAspectRatio::GetName(GString& out) const { GStringTable::GetString(kGOVChangeAspectRatioName, out); }

void GOVChangeAspectRatio::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVChangeAspectRatioDescription, GString(fRatio, 6));
}

void GOVChangeAspectRatio::SaveParameters(GOValueDict& stored) { stored.PutDouble(0, fRatio); }

void GOVChangeAspectRatio::LoadParameters(const GOValueDict& stored) {
    GOVPageBoxSupport::LoadDouble(stored, 0, fRatio);
}

// A matrix with a 3, b 4, c -8 and d 6 has axes of length 5 and 10, so its ratio is 2.
double GOVChangeAspectRatio::RatioOf(const Matrix& m) {
    const double horizontal = std::hypot(m.a, m.b);
    return horizontal > 0 ? std::hypot(m.c, m.d) / horizontal : 0;
}

int32_t GOVChangeAspectRatio::ChangeOwnMatrix(GOContentObject* object, const Matrix& own) {
    // A ratio of 0, below 0 or not finite would flatten, mirror or wreck
    // the object.
    if (!(std::isfinite(fRatio) && fRatio > 0)) return 0;
    if (std::fabs(own.b * own.c - own.d * own.a) <= kGOVChangeAspectRatioSingular) return 0;
    const double rho = RatioOf(own);
    // Written as a negated comparison so that NaN is refused along with 0.
    if (!(rho > 0) || !std::isfinite(rho)) return 0;
    Rect box;
    if (!ObjectBox(object, box)) return 0;
    // An upright object 100 wide and 200 high has a ratio of 2, so a required 1.5 gives a factor
    // of 0.75 and a height of 150. With the middle at 100 the shift is 25: a point at 100 stays,
    // one at 200 goes to 175.
    const double k = fRatio / rho;
    const double cy = (box.bottom + box.top) / 2;
    return Apply(object, Matrix(1, 0, 0, k, 0, cy * (1 - k)), GOPage::kCropBox);
}
