#pragma once
// Check that reports a document whose creation or modification date is not
// set, read from where ReadFrom says (identity 3110): 0 the entry as the
// document presents it, 1 the XMP metadata, 2 the information dictionary,
// 3 both, 4 either; any other value finds no date.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckDocumentDates : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3110;

    explicit GOVCheckDocumentDates(int32_t readFrom = 0);
    GOVCheckDocumentDates(const GOVCheckDocumentDates& other);

    static void Register();
    // Whether the date is set, read as ReadFrom says.
    static bool IsDateSet(GODocument& document, const GName& key, int32_t readFrom);

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;

    int32_t GetReadFrom() const { return fReadFrom; }
    // Whether the last document passed.
    bool GetPassed() const { return fPassed; }

private:
    int32_t fReadFrom;
    bool fPassed = true;
};
