/*
 * Finds DeviceN spaces that use a colorant nobody defines. SelectDocument fixes which process
 * colorants the output intent provides, and HasUndefinedColorant builds a list of known names from
 * the space's attributes and that set, then looks for a used name outside it. The document has to
 * be visited first for its intent to count.
 */
#include "GOVSelectDeviceNColorants.h"

#include "GAArray.h"
#include "GADict.h"
#include "GName.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVDeviceNSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVDeviceNColorantsName = 494225;
constexpr int32_t kGOVDeviceNColorantsDescription = 494226;

}  // namespace

// Starts with CMYK, the same fallback that SelectDocument uses.
GOVSelectDeviceNColorants::GOVSelectDeviceNColorants()
    : GOVDeviceNSpaceSelect(kIdentity), fKind(GOVDeviceNSupport::kKindCMYK) {}

GOVSelectDeviceNColorants::GOVSelectDeviceNColorants(const GOVSelectDeviceNColorants& other)
    : GOVDeviceNSpaceSelect(other), fKind(other.fKind) {}

void GOVSelectDeviceNColorants::Register() { GOVRegistry::RegisterPrototype(new GOVSelectDeviceNColorants()); }

GOVisitorBase* GOVSelectDeviceNColorants::Clone() const { return new GOVSelectDeviceNColorants(*this); }

void GOVSelectDeviceNColorants::GetName(GString& out) const { GStringTable::GetString(kGOVDeviceNColorantsName, out); }

void GOVSelectDeviceNColorants::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVDeviceNColorantsDescription, out);
}

bool GOVSelectDeviceNColorants::SelectDocument(GODocument* object) {
    // A null document is treated like one without an intent and ends up as CMYK.
    fKind = object ? GOPDFXSupport::GetOutputIntentKind(*object, 0) : GOVDeviceNSupport::kKindNone;
    // Without an output intent the process colorants are taken as CMYK.
    if (fKind == GOVDeviceNSupport::kKindNone) fKind = GOVDeviceNSupport::kKindCMYK;
    return false;
}

bool GOVSelectDeviceNColorants::HasUndefinedColorant(GOColorSpaceResource* space) const {
    // A space with no DeviceN behind it has nothing to check and is not reported.
    GODeviceNSpace* deviceN = GOVDeviceNSupport::DeviceNBehind(space, true);
    if (!deviceN) return false;
    GTable<GBuffer> known;
    bool ownProcess = false;
    const GADict attributes = GOVDeviceNSupport::Attributes(deviceN);
    if (attributes.IsValid()) {
        GOVDeviceNSupport::DefinedColorants(deviceN, known);
        const GAObject components =
            GOVDeviceNSupport::Entry(GOVDeviceNSupport::DictEntry(attributes, "Process"), "Components");
        if (components.IsValid() && components.GetType() == kGAArray) {
            GTable<GBuffer> names;
            GOVDeviceNSupport::NamesOf(components, names);
            for (int32_t i = 0; i < names.Count(); ++i) known.Append(names[i]);
            // Set even for an empty Components array: once the space names its own process
            // colorants, those of the output intent are no longer added.
            ownProcess = true;
        }
    }
    if (!ownProcess) {
        GTable<GBuffer> names;
        GOVDeviceNSupport::ProcessColorants(fKind, names);
        for (int32_t i = 0; i < names.Count(); ++i) known.Append(names[i]);
    }
    // None is a reserved colorant name in PDF that leaves no marks, so it needs no definition.
    known.Append(GBuffer("None"));
    GTable<GBuffer> used;
    deviceN->GetColorantNames(used);
    // The first unknown name decides: with Cyan and None known, a space using Cyan and Orange
    // returns true at Orange.
    for (int32_t i = 0; i < used.Count(); ++i)
        if (known.IndexOf(used[i]) < 0) return true;
    return false;
}
