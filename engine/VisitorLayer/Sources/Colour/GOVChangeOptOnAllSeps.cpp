/*
 * Alters overprinting paths, text, images and shadings so that plates they have no ink for keep
 * what lies below. AppendExpansion puts a clone behind steps that select the overprinting objects,
 * and the Change methods then branch on the kind of colour space. Zero colourants of a DeviceN
 * space become None, gray and some neutral RGB colours go to a Black separation, and CMYK gets
 * overprint mode 1 or a process DeviceN space. Changes are logged under one of two configurations,
 * one for new colour spaces and one for the mode. The Black separation is cached for one document
 * at a time.
 */
#include "GOVChangeOptOnAllSeps.h"

#include "GAutoPtr.h"
#include "GDict.h"
#include "GName.h"
#include "GOCMMOffConversions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByOverprint.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPathFromSubPath.h"
#include "GOZeroColorants.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrValueColorSpace.h"
#include "GrValueNumber.h"
#include "GrValueStringID.h"

namespace {
constexpr int32_t kGOVOptOnAllSepsName = 410675;
constexpr int32_t kGOVOptOnAllSepsNoSide = 492797;
constexpr int32_t kGOVOptOnAllSepsRemapped = 4309519;
constexpr int32_t kGOVOptOnAllSepsKeepingOverprint = 4309525;
constexpr int32_t kGOVOptOnAllSepsModeChanged = 4308533;
constexpr uint32_t kGOVOptOnAllSepsCategory = 0x1F000u;
constexpr int32_t kGOVOptOnAllSepsNotConsidered = 999;

GAutoPtr<GrValue> GOVOASSpaceValue(GOColorSpaceResource* space) {
    GrValueColorSpace* value = new GrValueColorSpace();
    value->SetColorSpace(space);
    return GAutoPtr<GrValue>(value);
}

int32_t GOVOASType(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

GADoc GOVOASCurrentDoc() {
    GODocument* document = GOContext::CurrentDocument();
    return document ? document->GetGADoc() : GADoc();
}

template <class Element>
bool GOVOASConvertSide(Element* element, bool stroke, GOColorSpaceResource* space) {
    // A null space is what GetBlackSeparation gives without a factory. The colour is written only
    // after the conversion succeeds, so a failure leaves the element as it was.
    if (!element || !space) return false;
    GOColorSpec converted;
    if (!ConvertColorCMMOff(element, stroke ? element->GetStrokeColor() : element->GetFillColor(), space, converted))
        return false;
    if (stroke)
        element->SetStrokeColor(converted);
    else
        element->SetFillColor(converted);
    return true;
}

}  // namespace

GOVChangeOptOnAllSeps::GOVChangeOptOnAllSeps(bool changeFill, bool changeStroke)
    : fChangeFill(changeFill), fChangeStroke(changeStroke) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVOptOnAllSepsCategory);
}

// Clones share the Black separation of the document it was made for.
GOVChangeOptOnAllSeps::GOVChangeOptOnAllSeps(const GOVChangeOptOnAllSeps& other)
    : GOVDefaultChange(other),
      fChangeFill(other.fChangeFill),
      fChangeStroke(other.fChangeStroke),
      fBlackDocument(other.fBlackDocument),
      fBlack(other.fBlack) {}

GOVChangeOptOnAllSeps::~GOVChangeOptOnAllSeps() = default;

void GOVChangeOptOnAllSeps::Register() { GOVRegistry::RegisterPrototype(new GOVChangeOptOnAllSeps(true, true)); }

GOVisitorBase* GOVChangeOptOnAllSeps::Clone() const {
    GOVChangeOptOnAllSeps* clone = new GOVChangeOptOnAllSeps(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeOptOnAllSeps::GetName(GString& out) const { GStringTable::GetString(kGOVOptOnAllSepsName, out); }
void GOVChangeOptOnAllSeps::GetDescription(GString& out) const { GetName(out); }

bool GOVChangeOptOnAllSeps::IsReady(GString& message) {
    // With both sides off every Change method would return 0, so the fix refuses to run and fills
    // in the message.
    if (fChangeFill || fChangeStroke) return true;
    GStringTable::GetString(kGOVOptOnAllSepsNoSide, message);
    return false;
}

// The steps work on a stack of selections and must balance. Duplicate adds a copy of the incoming
// selection S, the sub-path step adds its own result, and the first Or merges these two. The
// overprint steps add one result each, the second Or merges them, and And leaves the objects that
// pass both tests on top. The clone works on that, and Pop brings S back for the steps that
// follow.
void GOVChangeOptOnAllSeps::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    AppendStep(out, new GOVSelectPathFromSubPath(0));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kOr));
    // Each of these two steps tests one side and passes 999 for the other, so an object with
    // either side overprinting passes the Or.
    AppendStep(out, new GOVSelectByOverprint(1, kGOVOptOnAllSepsNotConsidered));
    AppendStep(out, new GOVSelectByOverprint(kGOVOptOnAllSepsNotConsidered, 1));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kOr));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVChangeOptOnAllSeps::SaveParameters(GOValueDict& stored) {
    // Both sides on is what the first version always did: it is stored as
    // that version.
    if (fChangeFill && fChangeStroke) {
        GTable<int32_t> versions;
        versions.Append(1);
        stored.PutLongTable(kKeyVersions, versions);
        // The dictionary may still hold the flags of an earlier save with one side off, so both
        // keys are taken out.
        stored.Remove(1);
        stored.Remove(2);
        return;
    }
    stored.PutBool(1, fChangeFill);
    stored.PutBool(2, fChangeStroke);
}

void GOVChangeOptOnAllSeps::LoadParameters(const GOValueDict& stored) {
    // Stores below version 2 have no flags and mean both sides. In later ones a missing key leaves
    // that side as it is.
    if (GetStoredVersion(stored) < 2) {
        fChangeFill = fChangeStroke = true;
    } else {
        bool value = true;
        if (stored.GetBool(1, value)) fChangeFill = value;
        if (stored.GetBool(2, value)) fChangeStroke = value;
    }
    UpdateParameters();
}

void GOVChangeOptOnAllSeps::PublishParameters() {
    SetParameter(GBuffer("ChangeFillColor"), GValue(fChangeFill));
    SetParameter(GBuffer("ChangeStrokeColor"), GValue(fChangeStroke));
}

void GOVChangeOptOnAllSeps::UpdateParameters() {
    ReplaceParameter(GBuffer("ChangeFillColor"), GValue(fChangeFill));
    ReplaceParameter(GBuffer("ChangeStrokeColor"), GValue(fChangeStroke));
}

void GOVChangeOptOnAllSeps::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ChangeFillColor", fChangeFill);
    GOVDocumentSupport::ReadParameter(*this, "ChangeStrokeColor", fChangeStroke);
}

void GOVChangeOptOnAllSeps::SetUpMessages() {
    SetMessage(kGOVOptOnAllSepsRemapped);
    MakeConfigurations();
}

// Both handles are made together. PrepareRun clears them, so LogRemapped and LogOverprintMode call
// this again at the first hit that needs them.
void GOVChangeOptOnAllSeps::MakeConfigurations() {
    fRemapped = CreateConfiguration(GetLevel());
    fModeChanged = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRemapped, kGOVOptOnAllSepsRemapped);
    SetConfigurationMessage(fModeChanged, kGOVOptOnAllSepsModeChanged);
}

void GOVChangeOptOnAllSeps::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    // Configurations belong to the database of the run that made them.
    fRemapped = fModeChanged = nullptr;
}

void GOVChangeOptOnAllSeps::LogRemapped(GOColorSpaceResource* before, GOColorSpaceResource* after) {
    // Tested first, so that no configurations are made while logging is off.
    if (!IsLoggingActive()) return;
    if (!fRemapped) MakeConfigurations();
    // If none could be made, the hit goes unlogged but the change to the object stands.
    if (!fRemapped) return;
    ConfigurationScope scope(*this, fRemapped);
    LogValue(GName("ActualColorType"), GOVOASSpaceValue(before));
    LogValue(GName("RequiredColorType"), GOVOASSpaceValue(after));
    LogValue(GName("OverprintAction"), GAutoPtr<GrValue>(new GrValueStringID(kGOVOptOnAllSepsKeepingOverprint)));
    LogHit();
}

void GOVChangeOptOnAllSeps::LogOverprintMode() {
    if (!IsLoggingActive()) return;
    if (!fModeChanged) MakeConfigurations();
    if (!fModeChanged) return;
    ConfigurationScope scope(*this, fModeChanged);
    // The 1 matches the mode that the callers have just set on the element.
    LogValue(GName("RequiredOPMState"), GAutoPtr<GrValue>(new GrValueNumber(1)));
    LogHit();
}

GOColorSpaceResource* GOVChangeOptOnAllSeps::GetBlackSeparation() {
    const GADoc document = GOVOASCurrentDoc();
    // The space is created within a document, so a cached one serves only that document and is
    // rebuilt when the current one differs. fBlack keeps ownership; callers get a plain pointer,
    // which is null if there is no factory.
    if (!fBlack || !GDictTraits<GADoc>::Equal(fBlackDocument, document)) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (!factory) return nullptr;
        // The last four numbers are the CMYK equivalent of the full tint: no cyan, magenta or
        // yellow, and full black.
        fBlack = factory->CreateCMYKSeparationSpace(document, GString("Black"), 0, 0, 0, 1);
        fBlackDocument = document;
    }
    return fBlack.Get();
}

bool GOVChangeOptOnAllSeps::ConvertPathColorCMMOff(GOPath* path, bool stroke, GOColorSpaceResource* space) {
    return GOVOASConvertSide(path, stroke, space);
}

bool GOVChangeOptOnAllSeps::ConvertTextColorCMMOff(GOText* text, bool stroke, GOColorSpaceResource* space) {
    return GOVOASConvertSide(text, stroke, space);
}

template <class Element>
bool GOVChangeOptOnAllSeps::ChangeSide(Element* element, bool stroke) {
    const GOColorSpec color(stroke ? element->GetStrokeColor() : element->GetFillColor());
    GOColorSpaceResource* space = color.GetColorSpace();
    switch (GOVOASType(space)) {
        case GOColorSpaceResource::kDeviceN: {
            GTable<GBuffer> zero;
            GetZeroColorants(color, zero);
            // Without a zero colourant there is nothing to free, and false means no change and no
            // hit. Take Cyan 0.5 and Black 0: the list holds Black, which becomes None in the
            // reduced space. The colour keeps its values 0.5 and 0, and the Black plate is no
            // longer painted.
            if (zero.Count() == 0) return false;
            GSharedObject<GOColorSpaceResource> reduced(MakeZeroColorantsNone(space, zero));
            if (!reduced) return false;
            GOColorSpec changed(color);
            changed.SetColorSpace(reduced.Get());
            if (stroke)
                element->SetStrokeColor(changed);
            else
                element->SetFillColor(changed);
            LogRemapped(space, reduced.Get());
            return true;
        }
        case GOColorSpaceResource::kDeviceRGB:
            // Only a neutral RGB colour can be shown with Black alone; it then takes the same path
            // as gray. Other RGB colours are left as they are.
            if (!IsNeutral(color)) return false;
            [[fallthrough]];
        case GOColorSpaceResource::kDeviceGray: {
            // The conversion overwrites the element's colour, so the old space is held here until
            // it has been logged.
            GSharedObject<GOColorSpaceResource> before(space);
            if (!GOVOASConvertSide(element, stroke, GetBlackSeparation())) return false;
            LogRemapped(before.Get(), (stroke ? element->GetStrokeColor() : element->GetFillColor()).GetColorSpace());
            return true;
        }
        case GOColorSpaceResource::kDeviceCMYK:
            // In overprint mode 1 a DeviceCMYK component of 0 leaves its plate untouched, so the
            // colour can stay as it is. The mode is shared by both sides: if fill and stroke are
            // both CMYK, the first call sets it and the second finds 1 and returns false.
            if (element->GetOverprintMode() == 1) return false;
            element->SetOverprintMode(1);
            LogOverprintMode();
            return true;
        default: return false;
    }
}

int32_t GOVChangeOptOnAllSeps::ChangePath(GOPath* object) {
    if (!object) return 0;
    bool changed = false;
    // A side is handled only if it is enabled, painted and overprinting. The |= runs ChangeSide
    // for the stroke even when the fill has already changed; a short-circuiting || would skip it.
    if (fChangeFill && object->IsFilled() && object->GetFillOverprint()) changed |= ChangeSide(object, false);
    if (fChangeStroke && object->IsStroked() && object->GetStrokeOverprint()) changed |= ChangeSide(object, true);
    return changed ? 3 : 0;
}

int32_t GOVChangeOptOnAllSeps::ChangeText(GOText* object) {
    if (!object) return 0;
    bool changed = false;
    // These are the same conditions as in ChangePath, and the two should be kept in step.
    if (fChangeFill && object->IsFilled() && object->GetFillOverprint()) changed |= ChangeSide(object, false);
    if (fChangeStroke && object->IsStroked() && object->GetStrokeOverprint()) changed |= ChangeSide(object, true);
    return changed ? 3 : 0;
}

int32_t GOVChangeOptOnAllSeps::ChangeImageInterface(GOImageInterface* image) {
    if (!image || !fChangeFill) return 0;
    GOElement* element = image->GetElement();
    // Images paint with the fill side: only one that overprints it keeps
    // the other plates.
    if (!element || !element->GetFillOverprint()) return 0;
    // Holds the old space while the image gets a new one, because LogRemapped still needs it at
    // the end.
    GSharedObject<GOColorSpaceResource> before(image->GetColorSpace());
    GOColorSpaceResource* space = before.Get();
    bool changed = false;
    switch (GOVOASType(space)) {
        case GOColorSpaceResource::kDeviceN: {
            GTable<GBuffer> zero;
            GetZeroColorants(image, zero);
            if (zero.Count() == 0) break;
            GSharedObject<GOColorSpaceResource> reduced(MakeZeroColorantsNone(space, zero));
            if (!reduced) break;
            // An image mask paints with a single colour, so the reduced space goes into that
            // colour; other images carry the space themselves.
            if (image->IsImageMask()) {
                GOColorSpec mask(image->GetMaskColor());
                // The mask colour may come without a value while the image holds one separately.
                // It is cloned in, so that the new space is set on a complete colour.
                if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
                mask.SetColorSpace(reduced.Get());
                image->SetMaskColor(mask);
            } else {
                image->SetColorSpace(reduced.Get());
            }
            changed = true;
            break;
        }
        case GOColorSpaceResource::kDeviceRGB: {
            // Neutrality is tested on the one colour of a mask; an RGB image with samples of its
            // own is left unchanged.
            if (!image->IsImageMask()) break;
            GOColorSpec mask(image->GetMaskColor());
            if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
            if (IsNeutral(mask)) changed = ConvertImageColorCMMOff(GetBlackSeparation(), image);
            break;
        }
        case GOColorSpaceResource::kDeviceCMYK: {
            GTable<GBuffer> zero;
            GetZeroColorants(image, zero);
            if (zero.Count() == 0) break;
            // For the single colour of a mask, overprint mode 1 is enough, as with CMYK text and
            // paths. That mode does not cover the samples of an image, so other CMYK images get a
            // DeviceN space below.
            if (image->IsImageMask()) {
                if (element->GetOverprintMode() == 1) break;
                element->SetOverprintMode(1);
                LogOverprintMode();
                // Returns at once because the mode change is already logged and the space is the
                // same; going on would miss the result, since changed is still false.
                return 3;
            }
            GOObjectFactory* factory = GOObjectFactory::GetInstance();
            if (!factory) break;
            // Built from the process colourants, so that single ones can become None. If the image
            // has no cyan anywhere, the list holds Cyan and only that entry is taken out; the
            // samples are not rewritten here.
            GSharedObject<GOColorSpaceResource> process(factory->CreateProcessDeviceNSpace(GOVOASCurrentDoc()));
            GSharedObject<GOColorSpaceResource> reduced(MakeZeroColorantsNone(process.Get(), zero));
            if (!reduced) break;
            image->SetColorSpace(reduced.Get());
            changed = true;
            break;
        }
        case GOColorSpaceResource::kDeviceGray:
            changed = ConvertImageColorCMMOff(GetBlackSeparation(), image);
            break;
        default: break;
    }
    if (!changed) return 0;
    LogRemapped(space, image->GetColorSpace());
    return 3;
}

int32_t GOVChangeOptOnAllSeps::ChangeShadingResource(GOShadingResource* shading) {
    if (!shading || !fChangeFill) return 0;
    // Only the shading of an object that this run changes: the selection
    // in front of the fix keeps the overprinting ones.
    GOContentObject* current = GOContext::CurrentElement();
    // The resource does not tell which object paints it, so the object comes from the context. A
    // current object that is not an element gives null and ends the method with 0.
    auto* element = dynamic_cast<GOElement*>(current);
    if (!element || !element->IsSelected() || !element->GetFillOverprint()) return 0;
    // Tells a shading object that paints by itself from another object that uses the shading, such
    // as a filled path; the search for zero colourants and the process conversion both take this
    // into account.
    const bool paintedAlone = current->GetTypeSet() == GOShading::ClassTypeSet();
    GOColorSpaceResource* space = shading->GetColorSpace();
    // Stays null in each branch that finds nothing to do or fails, so the test after the switch
    // covers all of them.
    GSharedObject<GOShadingResource> made;
    switch (GOVOASType(space)) {
        case GOColorSpaceResource::kDeviceN: {
            GTable<GBuffer> zero;
            GetZeroColorants(shading, paintedAlone, zero);
            if (zero.Count() == 0) break;
            GSharedObject<GOColorSpaceResource> reduced(MakeZeroColorantsNone(space, zero));
            if (!reduced) break;
            // A new shading is made in the reduced space and replaces the old resource below.
            made = ProcessDeviceNConversions::ShadingWithSpace(shading, reduced.Get());
            break;
        }
        case GOColorSpaceResource::kDeviceCMYK: {
            GTable<GBuffer> zero;
            GetZeroColorants(shading, paintedAlone, zero);
            // The list only decides whether to convert; unlike in the DeviceN branch, it is not
            // passed on to the conversion.
            if (zero.Count() == 0) break;
            ProcessDeviceNConversions process;
            made = process.ShadingToProcess(shading, true, paintedAlone);
            break;
        }
        case GOColorSpaceResource::kDeviceGray:
            made = ConvertShadingColorCMMOff(GetBlackSeparation(), shading);
            break;
        default: break;
    }
    if (!made) return 0;
    GetWalkStrategy()->ReplaceResource(shading, made.Get(), false);
    LogRemapped(space, made->GetColorSpace());
    return 3;
}
