/*
 * Selects elements that lie outside their own clip and, when the flag is set, also those outside
 * the box of a form that encloses them. Beginning a form pushes its page box, ending it pops the
 * box, and page boundaries empty the stack. The flag lives both in a member and in a named
 * parameter, and the publish, update and apply methods carry it between the two.
 */
#include "GOVSelectOutsideMask.h"

#include "GOClippingObject.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOVBoundingBoxes.h"
#include "GOVRegistry.h"
#include "GOVSelectionBoxes.h"
#include "GOValueDict.h"
#include "GSharedObject.h"
#include "GConcreteValueImp.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

const char* const kGOVOutsideFormParameter = "SelectOutSideForm";

}  // namespace

GOVSelectOutsideMask::GOVSelectOutsideMask(bool outsideForm) : fOutsideForm(outsideForm) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}

// Open form boxes are not copied, so a copy starts with an empty stack. Clone publishes the
// parameter afterwards.
GOVSelectOutsideMask::GOVSelectOutsideMask(const GOVSelectOutsideMask& other)
    : GOVDefaultSelect(other), fOutsideForm(other.fOutsideForm) {}

void GOVSelectOutsideMask::Register() { GOVRegistry::RegisterPrototype(new GOVSelectOutsideMask(false)); }

GOVisitorBase* GOVSelectOutsideMask::Clone() const {
    GOVSelectOutsideMask* clone = new GOVSelectOutsideMask(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectOutsideMask::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fOutsideForm ? 1 : 0); }

void GOVSelectOutsideMask::LoadParameters(const GOValueDict& stored) {
    int32_t flag = fOutsideForm ? 1 : 0;
    stored.GetLong(0, flag);
    fOutsideForm = flag != 0;
    UpdateParameters();
}

void GOVSelectOutsideMask::PublishParameters() {
    SetParameter(GBuffer(kGOVOutsideFormParameter), GValue(fOutsideForm));
}

void GOVSelectOutsideMask::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVOutsideFormParameter), GValue(fOutsideForm));
}

void GOVSelectOutsideMask::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer(kGOVOutsideFormParameter));
    // A parameter that is absent or not a bool leaves the flag as it was.
    if (value && value->GetType() == GValueTypeOf<bool>::kType) value->GetValue(fOutsideForm);
}

bool GOVSelectOutsideMask::SelectElement(GOElement* object) {
    if (!object) return false;
    GRectBase<double> box;
    object->GetBoundingBox(box);
    GSharedObject<GOClippingObject> clip(object->GetClip());
    if (clip) {
        GRectBase<double> clipBox;
        clip->GetBoundingBox(clipBox);
        // Both boxes are compared here before any transformation; the element's box is moved only
        // for the form test below.
        if (GOVSelectionBoxes::LiesOutside(box, clipBox)) return true;
    }
    if (!fOutsideForm || fFormBoxes.IsEmpty() || !GOVSelectionBoxes::IsUsable(box)) return false;
    // The form boxes are stored in page coordinates, so the element's box has to be brought there
    // first.
    GOContext::TransformRect(box, 0, false);
    // Being outside one enclosing form is enough: a box from x 120 to 130 is selected if an outer
    // form spans 0 to 100, even when the inner form contains it.
    for (int32_t i = 0; i < fFormBoxes.Count(); ++i)
        if (GOVSelectionBoxes::LiesOutside(box, fFormBoxes[i])) return true;
    return false;
}

bool GOVSelectOutsideMask::SelectBeginForm(GOForm* object) {
    // The form is judged where it is placed, before its own BBox applies.
    const bool selected = SelectElement(object);
    // Pushed only after the form was judged, so that a form is tested against the forms around it
    // and not against its own box.
    if (fOutsideForm && object) {
        GRectBase<double> box;
        GOVFormBoxOnPage(object, box);
        fFormBoxes.Append(box);
    }
    return selected;
}

bool GOVSelectOutsideMask::SelectEndForm(GOForm* object) {
    // Repeats the condition of the push, so that the flag must not change while a form is open.
    if (fOutsideForm && object && !fFormBoxes.IsEmpty()) fFormBoxes.RemoveAt(fFormBoxes.Count() - 1);
    return false;
}

bool GOVSelectOutsideMask::SelectBeginPage(GOPage*) {
    // Drops boxes left over from an earlier page, which would otherwise be tested against this
    // page's elements.
    fFormBoxes.RemoveAll();
    return false;
}

bool GOVSelectOutsideMask::SelectEndPage(GOPage*) {
    fFormBoxes.RemoveAll();
    return false;
}

void GOVSelectOutsideMask::GetName(GString& out) const { GStringTable::GetString(472763, out); }
