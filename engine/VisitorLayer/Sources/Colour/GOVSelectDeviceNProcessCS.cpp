/*
 * Compares the process colour space named in a DeviceN attributes dictionary with the one expected
 * for the document's output intent. SelectDocument stores the intent's kind in fKind, and
 * HasWrongProcessSpace hands that kind to Judge for each space it is asked about. The document
 * therefore has to be visited before its content, or the verdict rests on the constructor's
 * kKindOther or on an earlier document.
 */
#include "GOVSelectDeviceNProcessCS.h"

#include "GADict.h"
#include "GAName.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVDeviceNSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVDeviceNProcessName = 494240;
constexpr int32_t kGOVDeviceNProcessDescription = 494241;

}  // namespace

GOVSelectDeviceNProcessCS::GOVSelectDeviceNProcessCS()
    : GOVDeviceNSpaceSelect(kIdentity), fKind(GOVDeviceNSupport::kKindOther) {}

GOVSelectDeviceNProcessCS::GOVSelectDeviceNProcessCS(const GOVSelectDeviceNProcessCS& other)
    : GOVDeviceNSpaceSelect(other), fKind(other.fKind) {}

void GOVSelectDeviceNProcessCS::Register() { GOVRegistry::RegisterPrototype(new GOVSelectDeviceNProcessCS()); }

GOVisitorBase* GOVSelectDeviceNProcessCS::Clone() const { return new GOVSelectDeviceNProcessCS(*this); }

void GOVSelectDeviceNProcessCS::GetName(GString& out) const { GStringTable::GetString(kGOVDeviceNProcessName, out); }

void GOVSelectDeviceNProcessCS::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVDeviceNProcessDescription, out);
}

bool GOVSelectDeviceNProcessCS::SelectDocument(GODocument* object) {
    // A null document is treated like one without an output intent, which makes
    // HasWrongProcessSpace answer false for every space.
    fKind = object ? GOPDFXSupport::GetOutputIntentKind(*object, 0) : GOVDeviceNSupport::kKindNone;
    return false;
}

GOVSelectDeviceNProcessCS::Verdict GOVSelectDeviceNProcessCS::Judge(GOColorSpaceResource* space, int32_t kind) {
    GODeviceNSpace* deviceN = GOVDeviceNSupport::DeviceNBehind(space, true);
    const GADict attributes = GOVDeviceNSupport::Attributes(deviceN);
    if (!attributes.IsValid()) return kFine;
    const GADict process = GOVDeviceNSupport::DictEntry(attributes, "Process");
    if (!process.IsValid()) return deviceN->IsNChannel() ? kNoProcess : kFine;
    const GAObject family = GOVDeviceNSupport::Entry(process, "ColorSpace");
    // An array has no plain name to compare, so it is a mismatch under any kind; without this line
    // it would fall through to kInvalid.
    if (family.IsValid() && family.GetType() == kGAArray) return kMismatch;
    if (!family.IsValid() || family.GetType() != kGAName) return kInvalid;
    const GBuffer expected = GOVDeviceNSupport::ExpectedProcessSpace(kind);
    // An empty expected name sets no requirement, so any name passes.
    return !expected.IsEmpty() && !GAName(family).Equals(expected) ? kMismatch : kFine;
}

bool GOVSelectDeviceNProcessCS::HasWrongProcessSpace(GOColorSpaceResource* space) const {
    return fKind != GOVDeviceNSupport::kKindNone && Judge(space, fKind) != kFine;
}
