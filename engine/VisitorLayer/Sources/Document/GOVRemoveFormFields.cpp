/*
 * Strips the form from a document in steps that the walk calls in order. VisitDocument runs the
 * base visit and then cuts the catalog's form entry, RemoveAnnotation handles the annotations that
 * the expanded program selected, and EndDocument clears out fields once those annotations have
 * been dealt with. The expansion places a clone of the action among selection operators, so the
 * choice of annotations is made by the neighbouring steps and not tested again here.
 */
#include "GOVRemoveFormFields.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GODocument.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"
#include "GOVRegistry.h"
#include "GOVAnnotationSelections.h"
#include "GODBInterpreter.h"
#include "GOTypeSet.h"
#include "GOVSelectOperator.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVRemoveFormFieldsName = 492475;
constexpr int32_t kGOVRemoveFormFieldsMessage = 4308459;
constexpr int32_t kGOVRemoveFormFieldsLine = 308459;
constexpr uint32_t kGOVRemoveFormFieldsCertify = 0x1F000;
// The annotation kinds of the selection: widgets.
constexpr int32_t kGOVRemoveFormFieldsWidgets = 0x40000;
constexpr int32_t kGOVRemoveFormFieldsKinds = 85;
}  // namespace

GOVRemoveFormFields::GOVRemoveFormFields() {
    GetStrategy().AddTypes(GOTypeSet(kGOVRemoveFormFieldsKinds));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVRemoveFormFieldsCertify);
}

void GOVRemoveFormFields::Register() { GOVRegistry::RegisterPrototype(new GOVRemoveFormFields()); }

void GOVRemoveFormFields::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveFormFieldsName, out); }

// The incoming selection is duplicated first because the And uses up one copy when it narrows it
// to widgets. The clone then acts on the narrowed result, and the Pop discards that result so that
// the selection from before the program is left.
void GOVRemoveFormFields::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    AppendStep(out, new GOVSelectAnnotation(kGOVRemoveFormFieldsWidgets));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVRemoveFormFields::SetUpMessages() { SetMessageID(kGOVRemoveFormFieldsMessage); }

bool GOVRemoveFormFields::WriteRecordReport(XAReportRecordCursor& record) {
    // Written without the count: the line says the form went.
    GString text;
    GStringTable::GetString(kGOVRemoveFormFieldsLine, text);
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) interpreter->WriteMessage(301000, text, 0);
    (void)record;
    // The result is true even when no interpreter is current and no line was written.
    return true;
}

void GOVRemoveFormFields::VisitDocument(GODocument* document) {
    GOVDefaultRemove::VisitDocument(document);
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    // No hit is logged for this removal; hits come from RemoveAnnotation.
    if (catalog.IsValid() && catalog.Has(GName("AcroForm"))) catalog.Remove(GName("AcroForm"));
}

void GOVRemoveFormFields::EndDocument(GODocument* document) {
    // Fields are dropped before the base class ends the document, and a missing factory or form
    // manager just skips the step.
    if (document)
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
            if (GOInteractiveFormManager* fields = factory->GetInteractiveFormManager(document->GetGADoc()))
                fields->DropUnusedFields();
    GOVDefaultRemove::EndDocument(document);
}

int32_t GOVRemoveFormFields::RemoveAnnotation(GOAnnotation* annotation) {
    if (!annotation) return 0;
    // The hit is logged before the base class removes the annotation. The base result is ignored,
    // so each non-null annotation reports 1.
    LogHit();
    GOVDefaultRemove::RemoveAnnotation(annotation);
    return 1;
}
