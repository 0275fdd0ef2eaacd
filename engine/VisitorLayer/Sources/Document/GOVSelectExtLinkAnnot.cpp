/*
 * Selects link annotations whose external action is among the kinds in a bit mask.
 * SelectAnnotation first rejects other annotation types, then tests the link's action kind against
 * fKinds. The mask is kept in step with the "LinkAnnotationTypes" parameter and stored key 1.
 */
#include "GOVSelectExtLinkAnnot.h"

#include "GOAnnotLink.h"
#include "GOAnnotation.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectAnnotation.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelExtLinkName = 494546;
constexpr uint32_t kGOVSelExtLinkCategory = 3072u;
constexpr int32_t kGOVLinkTypeBit = 2;
}  // namespace

GOVSelectExtLinkAnnot::GOVSelectExtLinkAnnot(int32_t kinds) : fKinds(kinds) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelExtLinkCategory);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVSelectExtLinkAnnot::Register() { GOVRegistry::RegisterPrototype(new GOVSelectExtLinkAnnot(kAllKinds)); }

GOVisitorBase* GOVSelectExtLinkAnnot::Clone() const {
    GOVSelectExtLinkAnnot* clone = new GOVSelectExtLinkAnnot(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectExtLinkAnnot::GetName(GString& out) const { GStringTable::GetString(kGOVSelExtLinkName, out); }
void GOVSelectExtLinkAnnot::GetDescription(GString& out) const { GStringTable::GetString(kGOVSelExtLinkName, out); }

void GOVSelectExtLinkAnnot::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fKinds); }

void GOVSelectExtLinkAnnot::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fKinds);
    // Passes the loaded mask on to the parameter, from which ApplyParameters would otherwise bring
    // back the old one.
    UpdateParameters();
}

void GOVSelectExtLinkAnnot::PublishParameters() { SetParameter(GBuffer("LinkAnnotationTypes"), GValue(fKinds)); }
void GOVSelectExtLinkAnnot::UpdateParameters() { ReplaceParameter(GBuffer("LinkAnnotationTypes"), GValue(fKinds)); }
void GOVSelectExtLinkAnnot::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "LinkAnnotationTypes", fKinds);
}

bool GOVSelectExtLinkAnnot::SelectAnnotation(GOAnnotation* object) {
    if (!object || GOVAnnotationTypeBit(*object) != kGOVLinkTypeBit) return false;
    // The cast gives null if the object is not a GOAnnotLink despite its type bit, and the next
    // line then answers false.
    const GOAnnotLink* link = dynamic_cast<const GOAnnotLink*>(object);
    // One shared bit is enough: a mask of 3 accepts kind 2 but not kind 4. A kind of 0 matches no
    // mask, and a mask of 0 selects nothing.
    return link && (link->GetExternalActionKind() & fKinds) != 0;
}
