/*
 * Runs the colours an element paints with through its transfer functions and then drops those
 * functions. Each Change method fetches the element's functions and returns 0 without logging when
 * there are none; custom functions go to copies of the colours or into an image conversion before
 * anything is removed. An element that loses its functions returns 3 after LogHit, and one that
 * cannot take them returns 0 after LogNotApplied. The not-applied configuration is null until
 * SetUpMessages creates it.
 */
#include "GOVChangeApplyTR.h"

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOImageConversion.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"
#include "TransferFunctionSupport.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVApplyTRName = 405430;
constexpr int32_t kGOVApplyTRMessage = 4308494;
constexpr int32_t kGOVApplyTRNotAppliedMessage = 4308611;
constexpr int32_t kGOVApplyTRNotAppliedCategory = 14;
constexpr int32_t kGOVApplyTRReport = 308494;
constexpr uint32_t kGOVApplyTRCategory = 0x1000u;
constexpr int32_t kGOVApplyTRKeyPurpose = 1;
const char* const kGOVApplyTRParameter = "Purpose";

// The return value says whether there is anything to treat; the table stays filled for the
// IsCustom and Apply calls that follow.
bool GOVApplyTRTake(GOElement& element, GTable<GOFunction*>& out) {
    element.GetTransferFunctions(out);
    return !out.IsEmpty();
}

}  // namespace

// The default purpose is 0x400 + 0x4000 + 0x8000 = 0xC400, so paths, text and images are all on.
// PublishParameters reads fPurpose, which the initialiser list has set by then.
GOVChangeApplyTR::GOVChangeApplyTR(int32_t purpose) : fPurpose(purpose) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    WalkPatternCells();
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVApplyTRCategory);
}

// fNotApplied is not taken over: it starts as null in the copy, which gets a configuration of its
// own from SetUpMessages.
GOVChangeApplyTR::GOVChangeApplyTR(const GOVChangeApplyTR& other) : GOVDefaultChange(other), fPurpose(other.fPurpose) {}

GOVChangeApplyTR::~GOVChangeApplyTR() = default;

void GOVChangeApplyTR::Register() { GOVRegistry::RegisterPrototype(new GOVChangeApplyTR()); }

GOVisitorBase* GOVChangeApplyTR::Clone() const {
    GOVChangeApplyTR* clone = new GOVChangeApplyTR(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeApplyTR::GetName(GString& out) const { GStringTable::GetString(kGOVApplyTRName, out); }

// Keys 2 to 4 are flags of no meaning here; they are kept false for the
// readers of stored lists.
void GOVChangeApplyTR::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVApplyTRKeyPurpose, fPurpose);
    for (int32_t key = 2; key <= 4; ++key) stored.PutBool(key, false);
}

void GOVChangeApplyTR::LoadParameters(const GOValueDict& stored) {
    // The published parameter still holds the value from before the load, so UpdateParameters has
    // to follow.
    GOVDocumentSupport::TakeLong(stored, kGOVApplyTRKeyPurpose, fPurpose);
    UpdateParameters();
}

// Publish and Update carry the field into the parameter; Apply goes the other way and reads the
// parameter back into the field.
void GOVChangeApplyTR::PublishParameters() { SetParameter(GBuffer(kGOVApplyTRParameter), GValue(fPurpose)); }
void GOVChangeApplyTR::UpdateParameters() { ReplaceParameter(GBuffer(kGOVApplyTRParameter), GValue(fPurpose)); }
void GOVChangeApplyTR::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, kGOVApplyTRParameter, fPurpose); }

void GOVChangeApplyTR::SetUpMessages() {
    SetMessage(kGOVApplyTRMessage);
    fNotApplied = CreateConfiguration(GetFailureLevel(), kGOVApplyTRNotAppliedCategory);
    SetConfigurationMessage(fNotApplied, kGOVApplyTRNotAppliedMessage);
}

bool GOVChangeApplyTR::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVApplyTRReport);
}

void GOVChangeApplyTR::LogNotApplied() {
    if (ShouldLog(fNotApplied)) LogConfiguration(fNotApplied);
}

template <class Painted>
int32_t GOVChangeApplyTR::ApplyToColors(Painted& object, bool stroke, bool fill) {
    GTable<GOFunction*> functions;
    if (!GOVApplyTRTake(object, functions)) return 0;
    // Identity functions change no colour, so they skip this block and are simply dropped below.
    if (TransferFunctionSupport::IsCustom(functions)) {
        // Applied to copies first: an object that cannot take them all
        // stays as it was.
        GOColorSpec strokeColor(object.GetStrokeColor());
        GOColorSpec fillColor(object.GetFillColor());
        // A colour the object does not paint with passes untried. For a filled, unstroked path
        // strokeOk is true at once and fillColor alone decides.
        const bool strokeOk = !stroke || TransferFunctionSupport::Apply(functions, strokeColor);
        const bool fillOk = !fill || TransferFunctionSupport::Apply(functions, fillColor);
        if (!strokeOk || !fillOk) {
            LogNotApplied();
            return 0;
        }
        if (stroke) object.SetStrokeColor(strokeColor);
        if (fill) object.SetFillColor(fillColor);
    }
    // Reached with both flags false as well: an object neither stroked nor filled loses its
    // functions, keeps its colours and counts as a hit.
    object.SetTransfer(nullptr);
    LogHit();
    return 3;
}

int32_t GOVChangeApplyTR::ChangePath(GOPath* object) {
    if (!object || !(fPurpose & kPaths)) return 0;
    return ApplyToColors(*object, object->IsStroked(), object->IsFilled());
}

int32_t GOVChangeApplyTR::ChangeText(GOText* object) {
    if (!object || !(fPurpose & kText)) return 0;
    return ApplyToColors(*object, object->IsStroked(), object->IsFilled());
}

// The shading's colours are not changed: an identity set goes, a custom
// one stays and is reported, since removing it would change the print.
int32_t GOVChangeApplyTR::ChangeShading(GOShading* object) {
    GTable<GOFunction*> functions;
    // No bit of fPurpose is tested here, unlike in the other three Change methods.
    if (!object || !GOVApplyTRTake(*object, functions)) return 0;
    if (TransferFunctionSupport::IsCustom(functions)) {
        LogNotApplied();
        return 0;
    }
    object->SetTransfer(nullptr);
    LogHit();
    return 3;
}

int32_t GOVChangeApplyTR::ChangeImageInterface(GOImageInterface* object) {
    if (!object || !(fPurpose & kImages)) return 0;
    GOElement* element = object->GetElement();
    GTable<GOFunction*> functions;
    if (!element || !GOVApplyTRTake(*element, functions)) return 0;
    // A mask is painted with one colour, so that colour takes the functions and the samples stay
    // untouched.
    if (object->IsImageMask()) {
        if (TransferFunctionSupport::IsCustom(functions)) {
            GOColorSpec color(object->GetMaskColor());
            if (!TransferFunctionSupport::Apply(functions, color)) {
                LogNotApplied();
                return 0;
            }
            object->SetMaskColor(color);
        }
        element->SetTransfer(nullptr);
        LogHit();
        return 3;
    }
    if (!TransferFunctionSupport::IsCustom(functions)) {
        element->SetTransfer(nullptr);
        LogHit();
        return 3;
    }
    GOColorSpaceResource* space = object->GetColorSpace();
    // For an Indexed image the base space is both what CanApply judges and the target of the
    // conversion; with an Indexed space over RGB that is the RGB space.
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) space = space->GetBaseSpace();
    // The conversion into the image's own space runs its samples through
    // the transfer functions and removes them.
    if (!space || !TransferFunctionSupport::CanApply(space) || !ConvertImage(object, space)) {
        LogNotApplied();
        return 0;
    }
    // The functions are fetched again because the conversion may have taken them away; SetTransfer
    // is needed just for what is left.
    GOVApplyTRTake(*element, functions);
    if (!functions.IsEmpty()) element->SetTransfer(nullptr);
    LogHit();
    return 3;
}
