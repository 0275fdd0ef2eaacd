#include "GOVDefaultRemove.h"

#include "GBuffer.h"
#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GOClippingObject.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOInlinePS.h"
#include "GOMarkedContainer.h"
#include "GOPSXObject.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVRemoveAnnot.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVDefaultRemoveCode = 1021;
constexpr int32_t kGOVDefaultRemoveName = 410030;
constexpr uint32_t kGOVDefaultRemoveCertify = 0xC01FC80;
constexpr int32_t kGOVDefaultRemoveMessage = 4308145;
constexpr int32_t kGOVDefaultRemovePostScript = 4309531;
constexpr int32_t kGOVDefaultRemoveObject = 4309532;
constexpr int32_t kGOVDefaultRemoveRecordPostScript = 308145;
constexpr int32_t kGOVDefaultRemoveRecordObject = 308121;
constexpr int32_t kGOVDefaultRemovePostScriptField = 16;

// The content being walked: where a removed object is taken out.
GOContent* GOVDefaultRemoveInnermostContent() {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    return contents.IsEmpty() ? nullptr : contents[contents.Count() - 1];
}

int32_t GOVDefaultRemoveContentCount(GOContent* content) { return content ? content->GetCount() : 0; }
}  // namespace

GOVDefaultRemove::GOVDefaultRemove(bool removeNonEmptyForms) : fRemoveNonEmptyForms(removeNonEmptyForms) {
    for (int32_t kind : {6, 7, 47, 51, 55, 17}) GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kGOVDefaultRemoveCode);
    SetCertifyCategory(kGOVDefaultRemoveCertify);
}

GOVDefaultRemove::GOVDefaultRemove(const GOVDefaultRemove& other)
    : GOVDefaultRemoveBase(other), fRemoveNonEmptyForms(other.fRemoveNonEmptyForms) {}

GOVDefaultRemove::~GOVDefaultRemove() {
    if (fOwnsAnnotationRemover) delete fAnnotationRemover;
}

void GOVDefaultRemove::GetName(GString& out) const { GStringTable::GetString(kGOVDefaultRemoveName, out); }

void GOVDefaultRemove::GetDescription(GString& out) const { GetName(out); }

void GOVDefaultRemove::SetUpMessages() { SetMessageID(kGOVDefaultRemoveMessage); }

bool GOVDefaultRemove::WriteRecordReport(XAReportRecordCursor& record) {
    bool postScript = false;
    record.GetBool(kGOVDefaultRemovePostScriptField, postScript);
    return WriteFixedRecord(record, postScript ? kGOVDefaultRemoveRecordPostScript : kGOVDefaultRemoveRecordObject);
}

void GOVDefaultRemove::SetObjectType(int32_t text) {
    if (GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    // A finding is a hit with its values: an object recorded under some of
    // the message's names only is dropped as incomplete.
    LogHitWithTextId(GBuffer("ObjectType"), text);
}

int32_t GOVDefaultRemove::RemoveContentObject(GOContentObject* object) {
    if (!object) return 0;
    if (GOForm* form = dynamic_cast<GOForm*>(object))
        if (!fRemoveNonEmptyForms && GOVDefaultRemoveContentCount(form->GetContent()) > 0) return 0;
    if (GOMarkedContainer* container = dynamic_cast<GOMarkedContainer*>(object))
        if (GOVDefaultRemoveContentCount(container->GetContent()) > 0) return 0;
    GOContent* content = GOVDefaultRemoveInnermostContent();
    // Only what the walked content holds can be taken out of it.
    if (!content || object->GetParent() != content) return 0;
    GOPath* path = dynamic_cast<GOPath*>(object);
    if (!path || path->GetSubPathCount() > 0) {
        NextRemoval();
        const bool postScript = dynamic_cast<GOInlinePS*>(object) || dynamic_cast<GOPSXObject*>(object);
        SetObjectType(postScript ? kGOVDefaultRemovePostScript : kGOVDefaultRemoveObject);
    }
    // The content's live walks step over the gap; the object is gone now.
    content->Delete(object);
    return 1;
}

int32_t GOVDefaultRemove::RemoveClippingObject(GOClippingObject* clip) {
    if (!clip) return 0;
    GOClipPath* path = dynamic_cast<GOClipPath*>(clip);
    if (!path || path->GetSubPathCount() > 0) {
        NextRemoval();
        SetObjectType(kGOVDefaultRemoveObject);
    }
    GetWalkStrategy()->ReplaceSharedChild(clip, nullptr, false);
    if (GOContent* content = GOVDefaultRemoveInnermostContent()) content->MarkModified();
    return 1;
}

int32_t GOVDefaultRemove::RemoveSubPath(GOSubPath* subPath) {
    GOPathBase* owner = subPath ? subPath->GetOwner() : nullptr;
    // A selected owner goes whole at its own visit.
    if (!owner || owner->IsSelected()) return 0;
    if (!dynamic_cast<GOPath*>(owner) && !dynamic_cast<GOClipPath*>(owner)) return 0;
    NextRemoval();
    SetObjectType(kGOVDefaultRemoveObject);
    owner->DeleteSubPath(subPath);
    return 1;
}

int32_t GOVDefaultRemove::RemoveAnnotation(GOAnnotation* annotation) {
    if (!annotation) return 0;
    if (!fAnnotationRemover) {
        fAnnotationRemover = new GOVRemoveAnnot();
        fOwnsAnnotationRemover = true;
    }
    fAnnotationRemover->EnableLogging(GetLevel() != 1);
    fAnnotationRemover->PrepareConfiguration();
    try {
        annotation->Accept(*fAnnotationRemover);
    } catch (...) {
        fAnnotationRemover->FinishLogging();
        throw;
    }
    fAnnotationRemover->FinishLogging();
    // The remover logs its own changes.
    return 0;
}
