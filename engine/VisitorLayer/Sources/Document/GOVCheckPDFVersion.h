#pragma once
// Check that reports the document whose PDF version stands in a relation
// to a reference Acrobat or PDF version (identity 1120). It numbers the
// relations 1 >=, 2 >, 3 !=, 4 =, 5 <, 6 <= and selects the documents
// through GOVSelectByPDFVersion with the relation in that one's numbering.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckPDFVersion : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 1120;

    GOVCheckPDFVersion(int32_t version, int32_t comparison);
    GOVCheckPDFVersion(const GOVCheckPDFVersion& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 5; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;

    int32_t GetVersionCode() const { return fVersion; }
    int32_t GetComparison() const { return fComparison; }

private:
    void MakeSelection();

    int32_t fVersion;
    int32_t fComparison;
};
