#pragma once
// The action that removes the interactive form (identity 3163): its
// program selects the widget annotations and removes them, the catalog
// loses "AcroForm" (also when no widget was selected), and the field
// objects nothing else holds are dropped at the document's end.
#include <cstdint>

#include "GOVDefaultRemove.h"

class GOVRemoveFormFields : public GOVDefaultRemove {
public:
    static constexpr int32_t kIdentity = 3163;

    GOVRemoveFormFields();
    GOVRemoveFormFields(const GOVRemoveFormFields& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVRemoveFormFields(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void VisitDocument(GODocument* document) override;
    void EndDocument(GODocument* document) override;
    int32_t RemoveAnnotation(GOAnnotation* annotation) override;
};
