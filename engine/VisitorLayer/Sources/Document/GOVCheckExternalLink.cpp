/*
 * Reports the annotations that a link selection lets through and does no testing of link kinds
 * itself. The mask in fKinds is passed to a GOVSelectExtLinkAnnot when that is built, so
 * construction, loading and applying parameters each install a new selection to bring a changed
 * mask into effect.
 */
#include "GOVCheckExternalLink.h"

#include "GOAnnotation.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectExtLinkAnnot.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVCheckExtLinkName = 494550;
constexpr int32_t kGOVCheckExtLinkMessage = 4306962;
constexpr uint32_t kGOVCheckExtLinkCategory = 3072u;
}  // namespace

GOVCheckExternalLink::GOVCheckExternalLink(int32_t kinds) : fKinds(kinds) {
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckExtLinkCategory);
    SetGroupingClass(kGroupAnywhere);
    SetSelection(new GOVSelectExtLinkAnnot(fKinds));
    PublishParameters();
}

// 7 is 1 + 2 + 4, so the prototype reports all three kinds; a mask of 5 would leave out Launch.
void GOVCheckExternalLink::Register() { GOVRegistry::RegisterPrototype(new GOVCheckExternalLink(7)); }

GOVisitorBase* GOVCheckExternalLink::Clone() const {
    GOVCheckExternalLink* clone = new GOVCheckExternalLink(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckExternalLink::GetName(GString& out) const { GStringTable::GetString(kGOVCheckExtLinkName, out); }
void GOVCheckExternalLink::GetDescription(GString& out) const { GStringTable::GetString(kGOVCheckExtLinkName, out); }

void GOVCheckExternalLink::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fKinds); }

void GOVCheckExternalLink::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fKinds);
    // Built after the stored mask has been taken, since the selection from the constructor was
    // made with the old one.
    SetSelection(new GOVSelectExtLinkAnnot(fKinds));
    UpdateParameters();
}

void GOVCheckExternalLink::PublishParameters() { SetParameter(GBuffer("Types"), GValue(fKinds)); }
void GOVCheckExternalLink::UpdateParameters() { ReplaceParameter(GBuffer("Types"), GValue(fKinds)); }

void GOVCheckExternalLink::ApplyParameters() {
    // The old mask is kept so that the selection is replaced only when the parameter really
    // changed it.
    const int32_t before = fKinds;
    GOVDocumentSupport::ReadParameter(*this, "Types", fKinds);
    if (fKinds != before) SetSelection(new GOVSelectExtLinkAnnot(fKinds));
}

void GOVCheckExternalLink::SetUpMessages() { SetMessage(kGOVCheckExtLinkMessage); }

bool GOVCheckExternalLink::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVDocumentSupport::WriteCheckObjectLine(record, kGOVCheckExtLinkMessage);
}

// The kind is not looked at again here: each annotation that arrives is one hit and fails the
// check.
void GOVCheckExternalLink::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    LogHit();
    SetFailed();
}
