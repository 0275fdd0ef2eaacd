/*
 * Builds report values and matrices, and runs small chains of visitors over a page for the page
 * box fixes. TransformWholePage puts a selection, a matrix change and a pop in a row and lets
 * RunSteps carry them through preparation, walk and finish. AppendOnSelectedPages instead only
 * adds its steps to an expansion. The functions keep no state between calls.
 */
#include "GOVPageBoxSupport.h"

#include <cmath>

#include "GException.h"
#include "GName.h"
#include "GOFormContent.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVChangeMatrix.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPageIfObjSel.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueSize.h"
#include "GrValueWithUnit.h"

namespace GOVPageBoxSupport {

GAutoPtr<GrValue> LengthValue(double points) {
    return GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueNumber(points)));
}

GAutoPtr<GrValue> SizeValue(double width, double height) {
    return GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueSize(width, height)));
}

GAutoPtr<GrValue> RectValue(const GRectBase<double>& rect) {
    return GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueRect(rect)));
}

void PutRunValue(GrRecordConfiguration* configuration, const char* name, GAutoPtr<GrValue> value) {
    // The null test has to come first, as the context is reached through the configuration.
    if (!configuration || !configuration->GetContext()->HasVariable(GName(name))) return;
    configuration->SetPendingValue(GName(name), value);
}

bool IsUsableMatrix(const GMatrixBase<double>& m) {
    for (double number : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(number)) return false;
    // Finite factors can still overflow in the products, so the determinant is tested again.
    // Scaling(2, 0) has determinant 0 and is refused.
    const double determinant = m.a * m.d - m.b * m.c;
    return std::isfinite(determinant) && std::fabs(determinant) > GMatrixBase<double>::kSingularLimit;
}

GMatrixBase<double> Scaling(double sx, double sy) { return GMatrixBase<double>(sx, 0, 0, sy, 0, 0); }

GMatrixBase<double> Rotation(double degrees) {
    const double t = degrees * 0.017453292519943295;
    double c = std::cos(t), s = std::sin(t);
    const double quarters = degrees / 90;
    if (std::isfinite(quarters) && quarters == std::floor(quarters)) {
        // The inner fmod keeps the sign of its operand, so 4 is added before the second one to
        // land in 0 to 3. For -90 degrees, quarters is -1, then 3, which gives cosine 0 and sine
        // -1; 450 degrees gives 5, then 1.
        const int32_t q = static_cast<int32_t>(std::fmod(std::fmod(quarters, 4) + 4, 4));
        const double cosines[4] = {1, 0, -1, 0}, sines[4] = {0, 1, 0, -1};
        c = cosines[q];
        s = sines[q];
    }
    return GMatrixBase<double>(c, s, -s, c, 0, 0);
}

GMatrixBase<double> Translation(double tx, double ty) { return GMatrixBase<double>(1, 0, 0, 1, tx, ty); }

void LoadDouble(const GOValueDict& stored, int32_t key, double& out) {
    // Read into a local first, so the caller's field is written only after a successful read.
    double value = 0;
    if (stored.GetDouble(key, value)) out = value;
}

void LoadBool(const GOValueDict& stored, int32_t key, bool& out) {
    bool value = false;
    if (stored.GetBool(key, value)) out = value;
}

void RunSteps(GOObject* object, GOVisitorBase* const* steps, int32_t count) {
    // All steps are prepared before the first one walks the object, since a later step may build
    // on an earlier one.
    for (int32_t i = 0; i < count; ++i) steps[i]->PrepareRun();
    struct Finish {
        GOVisitorBase* const* steps;
        int32_t count;
        ~Finish() {
            for (int32_t i = 0; i < count; ++i) {
                // An exception that leaves a destructor ends the program, and one step's failure
                // must not keep the following steps from finishing.
                try {
                    steps[i]->FinishRun();
                } catch (...) {
                    // The page has changed or not; a finishing step has nothing left to undo.
                }
            }
        }
    } finish{steps, count};
    for (int32_t i = 0; i < count; ++i) object->Accept(*steps[i]);
}

void TransformWholePage(GOPage* page, const GMatrixBase<double>& m) {
    if (!page) return;
    GOVSelectOperator all(GOVSelectOperator::kSelectAll);
    GOVChangeMatrix change(m, false, GOPage::kMediaBox, GOVChangeMatrix::kIdentity);
    // Form contents are taken out of the types this change visits; otherwise what lies in a form
    // would be mapped once with the form and again by itself.
    if (auto* strategy = dynamic_cast<GOProcessingStrategyDefault*>(change.GetProcessingStrategy()))
        strategy->RemoveTypes(GOTypeSet(GOFormContent::kKind));
    GOVSelectOperator pop(GOVSelectOperator::kPop);
    GOVisitorBase* const steps[] = {&all, &change, &pop};
    RunSteps(page, steps, 3);
}

void AppendOnSelectedPages(GTable<GOVisitorBase*>& out, GOVisitorBase* fix) {
    // The order matters: the pages found are joined to a duplicate of the selection, the fix runs
    // on that, and the pop drops it so that later steps meet the selection they had before.
    GOVisitorBase::AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    GOVisitorBase::AppendStep(out, new GOVSelectPageIfObjSel(true));
    GOVisitorBase::AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kOr));
    GOVisitorBase::AppendStep(out, fix);
    GOVisitorBase::AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

double UserUnit(GOPage* page) {
    double unit = 1;
    if (!page) return 1;
    try {
        if (!page->GetUserUnit(unit)) return 1;
    } catch (const GException&) {
        // A /UserUnit that is no number.
        return 1;
    }
    return std::isfinite(unit) && unit > 0 ? unit : 1;
}

}  // namespace GOVPageBoxSupport
