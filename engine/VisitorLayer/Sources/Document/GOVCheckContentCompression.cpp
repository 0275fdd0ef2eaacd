#include "GOVCheckContentCompression.h"

#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectContentCompression.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"
#include "XAReportRecordCursor.h"

GOVCheckContentCompression::GOVCheckContentCompression() {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x2);
    SetSelection(new GOVSelectContentCompression());
}

void GOVCheckContentCompression::Register() { GOVRegistry::RegisterPrototype(new GOVCheckContentCompression()); }

GOVisitorBase* GOVCheckContentCompression::Clone() const {
    GOVCheckContentCompression* clone = new GOVCheckContentCompression(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckContentCompression::GetName(GString& out) const { GStringTable::GetString(472500, out); }
void GOVCheckContentCompression::GetDescription(GString& out) const { GStringTable::GetString(472500, out); }
void GOVCheckContentCompression::SetUpMessages() { SetMessage(4308173); }

bool GOVCheckContentCompression::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(308173));
    return word == GOVDocumentSupport::kWordWarning;
}

template <class Content, class Visit>
void GOVCheckContentCompression::CheckContent(Content* object, Visit visit) {
    if (!object) return;
    bool selected = object->IsSelected();
    if (fSelection) {
        object->PushCopy();
        visit(*fSelection, object);
        object->PopAnd();
        selected = object->IsSelected();
        object->Pop();
    }
    if (selected && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogHit();
}

void GOVCheckContentCompression::BeginPageContent(GOPageContent* object) {
    CheckContent(object, [](GOVisitorBase& selection, GOPageContent* content) { selection.BeginPageContent(content); });
}

void GOVCheckContentCompression::BeginFormContent(GOFormContent* object) {
    CheckContent(object, [](GOVisitorBase& selection, GOFormContent* content) { selection.BeginFormContent(content); });
}
