/*
 * Offers the colour spaces of groups, paints, images and shadings to the subclass's
 * SelectColorSpace, whose answer decides the selection. The two flags limit only the paints of
 * paths and texts; they have no effect on groups, images and shadings. Loading fills the flags
 * from the stored keys and then rewrites the parameters, while ApplyParameters goes the other way,
 * from parameters to flags.
 */
#include "GOVSelectColorSpaceBase.h"

#include "GOColorSpec.h"
#include "GOForm.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVSelectByColorSpace.h"
#include "GOValueDict.h"
#include "GValue.h"

// Identity number, grouping class and the publishing of the parameters are not taken care of here.
GOVSelectColorSpaceBase::GOVSelectColorSpaceBase(bool selectFill, bool selectStroke)
    : fSelectFill(selectFill), fSelectStroke(selectStroke) {
    SetCertifyCategory(0x1000u);
}

bool GOVSelectColorSpaceBase::SelectBeginPage(GOPage* object) {
    if (!object || !object->IsTransparencyGroup()) return false;
    // A group may come without a colour space of its own; the test is not called then.
    GOColorSpaceResource* space = object->GetGroupColorSpace();
    return space && SelectColorSpace(space);
}

bool GOVSelectColorSpaceBase::SelectBeginForm(GOForm* object) {
    if (!object || !object->IsTransparencyGroup()) return false;
    GOColorSpaceResource* space = object->GetGroupColorSpace();
    return space && SelectColorSpace(space);
}

template <class Painted>
bool GOVSelectColorSpaceBase::SelectPainted(Painted* object) {
    if (!object) return false;
    // The stroke is asked only when the fill has not matched already. The space is passed on
    // without a null check, so SelectColorSpace has to cope with null.
    if (fSelectFill && object->IsFilled() && SelectColorSpace(object->GetFillColor().GetColorSpace())) return true;
    return fSelectStroke && object->IsStroked() && SelectColorSpace(object->GetStrokeColor().GetColorSpace());
}

bool GOVSelectColorSpaceBase::SelectPath(GOPath* object) { return SelectPainted(object); }

bool GOVSelectColorSpaceBase::SelectText(GOText* object) { return SelectPainted(object); }

bool GOVSelectColorSpaceBase::SelectImageBase(GOImageInterface* object) {
    return object && SelectColorSpace(GOVSelectByColorSpace::ImageSpaceOf(object));
}

bool GOVSelectColorSpaceBase::SelectShading(GOShading* object) {
    return object && SelectColorSpace(object->GetColorSpace());
}

void GOVSelectColorSpaceBase::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fSelectFill);
    stored.PutBool(2, fSelectStroke);
}

void GOVSelectColorSpaceBase::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeBool(stored, 1, fSelectFill);
    GOVDocumentSupport::TakeBool(stored, 2, fSelectStroke);
    UpdateParameters();
}

void GOVSelectColorSpaceBase::PublishParameters() {
    SetParameter(GBuffer("SelectFill"), GValue(fSelectFill));
    SetParameter(GBuffer("SelectStroke"), GValue(fSelectStroke));
}

void GOVSelectColorSpaceBase::UpdateParameters() {
    ReplaceParameter(GBuffer("SelectFill"), GValue(fSelectFill));
    ReplaceParameter(GBuffer("SelectStroke"), GValue(fSelectStroke));
}

void GOVSelectColorSpaceBase::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "SelectFill", fSelectFill);
    GOVDocumentSupport::ReadParameter(*this, "SelectStroke", fSelectStroke);
}
