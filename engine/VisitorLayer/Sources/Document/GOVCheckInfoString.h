#pragma once
// Check that reports the document when a text field of its information
// (GOVDocInfoMatch) satisfies the operation against the compare text:
// 1 equals, 2 does not equal, 3 contains one of its words, 4 contains none
// (identity 1159). Under identity 1160 it is the fixed test whether the
// Producer holds "PDFWriter". ReadFrom: 0 the current value, 1 the XMP
// metadata, 2 the Info dictionary, 3 both (they must agree, else the
// inconsistency is reported), 4 either.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDocInfoMatch.h"
#include "GString.h"

class GrRecordConfiguration;

class GOVCheckInfoString : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 1159;
    static constexpr int32_t kProducerIdentity = 1160;

    GOVCheckInfoString(int32_t infoType, int32_t operation, bool exactMatch, const GString& compareString,
                       int32_t readFrom);
    // Kind 0 is the plain check, kind 1 the PDFWriter test; the field
    // follows from the old index; contains, the current value.
    GOVCheckInfoString(int32_t kind, int32_t oldIndex, const GString& compareString, bool exactMatch);
    GOVCheckInfoString(const GOVCheckInfoString& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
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

    int32_t GetInfoType() const { return fInfoType; }
    int32_t GetOldIndex() const { return fOldIndex; }
    int32_t GetOperation() const { return fOperation; }
    bool GetExactMatch() const { return fExactMatch; }
    const GString& GetCompareString() const { return fCompareString; }
    int32_t GetReadFrom() const { return fReadFrom; }
    void SetInfoType(int32_t infoType);

    GrRecordConfiguration* GetMainConfiguration() const { return fMain; }
    GrRecordConfiguration* GetInconsistencyConfiguration() const { return fInconsistent; }

    // The comparator of an operation (1, 2, 4, 5 for 1 to 4; 0 otherwise).
    static int32_t ComparatorOf(int32_t operation);

private:
    void Report(const GTable<GString>& matched);

    int32_t fInfoType;
    int32_t fOldIndex;
    int32_t fOperation;
    bool fExactMatch;
    GString fCompareString;
    int32_t fReadFrom;
    GOVDocInfoMatch fMatch;
    GrRecordConfiguration* fMain = nullptr;
    GrRecordConfiguration* fInconsistent = nullptr;
};
