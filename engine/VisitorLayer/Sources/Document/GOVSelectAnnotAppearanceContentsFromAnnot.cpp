/*
 * Decides by position in the walk: the object handed in is ignored, and the top of the annotation
 * stack shared through GOContext gives the answer. The action value is held twice, in a field that
 * the decisions read and in a published parameter. Loading refreshes the parameter from the field,
 * while ApplyParameters goes the other way and must run before a changed parameter has effect.
 */
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"

#include "GOAnnotation.h"
#include "GOContext.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelAppearanceName = 494547;
}  // namespace

GOVSelectAnnotAppearanceContentsFromAnnot::GOVSelectAnnotAppearanceContentsFromAnnot(int32_t selectAction)
    : fSelectAction(selectAction) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
    SetGroupingClass(kGroupNever);
    PublishParameters();
}

void GOVSelectAnnotAppearanceContentsFromAnnot::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectAnnotAppearanceContentsFromAnnot(1));
}

GOVisitorBase* GOVSelectAnnotAppearanceContentsFromAnnot::Clone() const {
    GOVSelectAnnotAppearanceContentsFromAnnot* clone = new GOVSelectAnnotAppearanceContentsFromAnnot(*this);
    // The copy publishes the parameter again from its own field.
    clone->PublishParameters();
    return clone;
}

void GOVSelectAnnotAppearanceContentsFromAnnot::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelAppearanceName, out);
}
void GOVSelectAnnotAppearanceContentsFromAnnot::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVSelAppearanceName, out);
}

void GOVSelectAnnotAppearanceContentsFromAnnot::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fSelectAction); }

void GOVSelectAnnotAppearanceContentsFromAnnot::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fSelectAction);
    // The parameter must follow the loaded field, or a later ApplyParameters would bring the old
    // value back.
    UpdateParameters();
}

void GOVSelectAnnotAppearanceContentsFromAnnot::PublishParameters() {
    SetParameter(GBuffer("SelectAction"), GValue(fSelectAction));
}
void GOVSelectAnnotAppearanceContentsFromAnnot::UpdateParameters() {
    ReplaceParameter(GBuffer("SelectAction"), GValue(fSelectAction));
}
void GOVSelectAnnotAppearanceContentsFromAnnot::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "SelectAction", fSelectAction);
}

bool GOVSelectAnnotAppearanceContentsFromAnnot::SelectObject(GOObject*) {
    // The stack's bottom entry is null: outside every annotation.
    const GTable<GOAnnotation*>& annotations = GOContext::AnnotationStack();
    // An empty stack is treated like the null bottom entry. With action 0 and a stack of null and
    // a selected annotation the result is true; with only the null entry it is false.
    GOAnnotation* current = annotations.Count() > 0 ? annotations[annotations.Count() - 1] : nullptr;
    if (current) return current->IsSelected();
    return fSelectAction != 0;
}

// The annotation stack plays no part here, and no action value but 1 gives true.
bool GOVSelectAnnotAppearanceContentsFromAnnot::SelectEnd(GOObject*) { return fSelectAction == 1; }
