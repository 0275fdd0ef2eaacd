/*
 * Finds halftones in the graphics state of content elements and takes out those that are not
 * accepted. IsPDFXHalftone judges a halftone object, and SelectElement applies it to an element's
 * state, with the mode deciding whether colorant names matter. The change asks its own mode 1
 * selector about each element and, on a match, writes the state back without a halftone.
 */
#include "GOVNonPDFXHalftones.h"

#include "GADict.h"
#include "GADictIterator.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"

namespace {

// The dictionary of a halftone dictionary or stream; invalid otherwise.
GADict GOVHTDict(const GAObject& object) {
    if (!object.IsValid()) return GADict();
    if (object.GetType() == kGADict) return GADict(object);
    if (object.GetType() == kGAStream) {
        GADict dict;
        GAStream(object).GetDict(dict);
        return dict;
    }
    return GADict();
}

// HalftoneType as an integer; -1 when absent or no number.
int32_t GOVHTType(const GADict& dict) {
    GAObject type;
    dict.Get(type, GName("HalftoneType"));
    // The -1 equals neither accepted type, so a halftone without a usable HalftoneType is refused
    // by the same comparisons as a wrong one.
    return type.IsValid() && type.GetType() == kGANumber ? static_cast<int32_t>(GANumber(type).GetLong()) : -1;
}

bool GOVHTHasName(const GADict& dict) { return dict.Has(GName("HalftoneName")); }

bool GOVHTAcceptedColorant(const GBuffer& name) {
    static const char* const kColorants[] = {"Red", "Green", "Blue", "Cyan", "Magenta",
                                             "Yellow", "Black", "Gray", "Default"};
    for (const char* colorant : kColorants)
        if (name == GBuffer(colorant)) return true;
    return false;
}

}  // namespace

GOVSelectExtGState::GOVSelectExtGState(int32_t mode) : fMode(mode) { SetIdentityNumber(2091); }

void GOVSelectExtGState::Register() { GOVRegistry::RegisterPrototype(new GOVSelectExtGState(1)); }

void GOVSelectExtGState::SaveParameters(GOValueDict& stored) {
    if (fMode != 1) stored.PutLong(0, fMode);
}

void GOVSelectExtGState::LoadParameters(const GOValueDict& stored) { stored.GetLong(0, fMode); }

bool GOVSelectExtGState::IsPDFXHalftone(const GAObject& halftone, bool anyColorant) {
    // No halftone, or the name of the device's own.
    if (!halftone.IsValid() || halftone.GetType() == kGANull || halftone.GetType() == kGAName) return true;
    const GADict dict = GOVHTDict(halftone);
    // Tested before the type, because a HalftoneName rules out type 1 and type 5 alike.
    if (!dict.IsValid() || GOVHTHasName(dict)) return false;
    const int32_t type = GOVHTType(dict);
    if (type == 1) return true;
    if (type != 5) return false;
    GADictIterator it(dict);
    GName key("Type");
    GAObject value;
    while (it.Next(key, value)) {
        const GBuffer& colorant = key.GetText();
        // These entries describe the halftone itself. Without the skip, "Type" would be judged as
        // a colorant and every type 5 halftone carrying it refused.
        if (colorant == GBuffer("Type") || colorant == GBuffer("HalftoneType") || colorant == GBuffer("HalftoneName"))
            continue;
        // A component under "Orange" is refused here, but with `anyColorant` it goes on to the
        // checks below.
        if (!anyColorant && !GOVHTAcceptedColorant(colorant)) return false;
        const GADict component = GOVHTDict(value);
        // A component must itself be of type 1, so a type 5 nested in a type 5 is refused and no
        // recursion is needed. One bad component refuses the whole halftone.
        if (!component.IsValid() || GOVHTHasName(component) || GOVHTType(component) != 1) return false;
    }
    return true;
}

bool GOVSelectExtGState::SelectElement(GOElement* object) {
    // A mode other than 1 or 2, which stored parameters could bring in, selects nothing.
    if (!object || (fMode != 1 && fMode != 2)) return false;
    GOGraphicsState state;
    object->GetGraphicsState(state);
    return !IsPDFXHalftone(state.GetHalftone(), fMode == 2);
}

GOVChangeRemoveNonPDFXHT::GOVChangeRemoveNonPDFXHT() {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
}

void GOVChangeRemoveNonPDFXHT::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveNonPDFXHT()); }
void GOVChangeRemoveNonPDFXHT::GetName(GString& out) const { GStringTable::GetString(433090, out); }
void GOVChangeRemoveNonPDFXHT::SetUpMessages() { SetMessage(4309940); }

int32_t GOVChangeRemoveNonPDFXHT::ChangeElement(GOElement* object) {
    if (!object || !fSelection.SelectElement(object)) return 0;
    GOGraphicsState state;
    object->GetGraphicsState(state);
    // An invalid object counts as no halftone in IsPDFXHalftone, so a changed element is not
    // selected again. The edit is made on a local state and reaches the element through
    // SetGraphicsState.
    state.SetHalftone(GAObject());
    object->SetGraphicsState(state);
    // An element without a parent is changed all the same; only the marking is left out.
    if (GOContent* parent = object->GetParent()) parent->MarkModified();
    // One hit per element changed; the family logs the change itself.
    if (GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogHit();
    return 2;
}

void GOVSelectExtGState::GetName(GString& out) const { GStringTable::GetString(472757, out); }
