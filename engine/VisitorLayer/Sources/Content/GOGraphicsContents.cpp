/*
 * Copies content objects into a form of the scratch document and keeps, beside the form, the
 * united clipped box of what it holds. SetObjects builds the form and measures it; SetBounds turns
 * that box and a view rectangle into a scale and a shift, which Transform applies to the elements
 * themselves while measuring the box afresh. SetObjects and Transform both end by handing the box
 * to the form and regenerating the content. SetBounds has nothing to work on until SetObjects has
 * given a usable box.
 */
#include "GOGraphicsContents.h"

#include <algorithm>
#include <cmath>

#include "GADoc.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeLogger.h"
#include "GOVChangeMatrix.h"
#include "GOVPageBoxSupport.h"
#include "GOVSelectContentsFromForm.h"
#include "GOVSelectOperator.h"

namespace {
// Unites `box` into `into` (an empty `into` takes it).
void GOGCUnite(GRectBase<double>& into, const GRectBase<double>& box) {
    if (box.IsEmpty()) return;
    if (into.IsEmpty()) {
        into = box;
        return;
    }
    into.left = std::min(into.left, box.left);
    into.bottom = std::min(into.bottom, box.bottom);
    into.right = std::max(into.right, box.right);
    into.top = std::max(into.top, box.top);
}

// The strict comparisons also turn down a box of zero width or height, by which SetBounds would
// otherwise divide.
bool GOGCUsable(const GRectBase<double>& box) {
    return !box.IsEmpty() && !box.IsInfinite() && box.right > box.left && box.top > box.bottom;
}
}  // namespace

GOGraphicsContents::GOGraphicsContents(int32_t fit) : fFit(fit) {}

GOGraphicsContents::~GOGraphicsContents() = default;

void GOGraphicsContents::SetObjects(const GOObjectTableRef& objects) {
    GODocument* scratch = GODocument::GetScratchDocument();
    GOContextScope scope(scratch);
    GOForm* form = nullptr;
    // The new form is made before anything is changed: if that throws, the old form and its box
    // stay in use.
    try {
        form = new GOForm(GADoc::GetScratchDoc(), Rect(0, 0, 1, 1));
    } catch (...) {
        return;
    }
    if (fOwnsForm) delete fForm;
    fForm = form;
    fOwnsForm = true;
    fBox = Rect();
    if (objects) {
        GOCloneStrategyMergeRes merge(GADoc::GetScratchDoc());
        for (int32_t i = 0; i < objects->Count(); ++i) {
            if (!dynamic_cast<GOContentObject*>((*objects)[i])) continue;
            GOObject* made = (*objects)[i]->Clone(merge);
            if (auto* copy = dynamic_cast<GOContentObject*>(made)) {
                fForm->GetContent()->Append(copy);
            } else {
                delete made;
            }
        }
    }
    MeasureContents();
    SetFormBox();
    RegenerateContent();
}

// Adds to fBox without clearing it, so the caller empties the box first, as SetObjects does.
void GOGraphicsContents::MeasureContents() {
    if (!fForm) return;
    GOContent* content = fForm->GetContent();
    for (int32_t i = 0; content && i < content->GetCount(); ++i) {
        Rect box;
        GOVGetClippedBoundingBox measure(false, false, &box);
        GOVisitorBase* const steps[] = {&measure};
        GOVPageBoxSupport::RunSteps(content->GetAt(i), steps, 1);
        GOGCUnite(fBox, box);
    }
}

void GOGraphicsContents::SetFormBox() {
    // An infinite box (a shading without a clip) is never a form's BBox:
    // the previous one stays.
    if (fForm && GOGCUsable(fBox)) fForm->SetBBox(fBox);
}

void GOGraphicsContents::Transform(const Matrix& m) {
    if (!fForm) return;
    GOContextScope scope(GODocument::GetScratchDocument());
    const bool logging = SetChangeLoggingEnabled(false);
    try {
        fBox = Rect();
        GOContent* content = fForm->GetContent();
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            GOContentObject* object = content->GetAt(i);
            if (!dynamic_cast<GOElement*>(object)) continue;
            Rect box;
            GOVSelectOperator all(GOVSelectOperator::kSelectAll);
            GOVSelectContentsFromForm outsideForms(1);
            GOVSelectOperator both(GOVSelectOperator::kAnd);
            GOVChangeMatrix change(m, false, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
            GOVGetClippedBoundingBox measure(false, false, &box);
            GOVSelectOperator pop(GOVSelectOperator::kPop);
            // The selection is set up before the matrix step and the measuring step follows it, so
            // `box` holds the object's place after the move; the last step pops the selection.
            GOVisitorBase* const steps[] = {&all, &outsideForms, &both, &change, &measure, &pop};
            GOVPageBoxSupport::RunSteps(object, steps, 6);
            GOGCUnite(fBox, box);
        }
    } catch (...) {
        // Logging is put back on this path too, or it would stay off for whatever runs after the
        // exception.
        SetChangeLoggingEnabled(logging);
        throw;
    }
    SetChangeLoggingEnabled(logging);
    SetFormBox();
    RegenerateContent();
}

void GOGraphicsContents::SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!GOGCUsable(fBox)) return;
    const double viewWidth = static_cast<double>(right) - left;
    const double viewHeight = static_cast<double>(bottom) - top;
    const double width = fBox.right - fBox.left;
    const double height = fBox.top - fBox.bottom;
    const double sx = viewWidth / width;
    // The smaller ratio keeps both sides inside: a 200 x 100 box in a 100 x 100 view gives min(1,
    // 0.5) = 0.5. With both starting at 0, 0, dx is 50 - 100 x 0.5 = 0 and dy is 50 - 50 x 0.5 =
    // 25.
    const double s = fFit ? std::min(viewHeight / height, sx) : 1;
    const double dx = (static_cast<double>(left) + right) / 2 - (fBox.left + fBox.right) / 2 * s;
    const double dy = (static_cast<double>(top) + bottom) / 2 - (fBox.bottom + fBox.top) / 2 * s;
    // A box already in place gives s near 1 and shifts near 0; returning here spares the elements
    // another rewrite.
    if (std::fabs(s - 1) <= 0.1 && std::fabs(dx) <= 0.1 && std::fabs(dy) <= 0.1) return;
    Transform(Matrix(s, 0, 0, s, dx, dy));
}
