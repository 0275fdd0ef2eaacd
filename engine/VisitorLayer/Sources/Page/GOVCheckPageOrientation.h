#pragma once
// "Check page orientation", judged on one page box as the page is shown:
// purpose 969 reports the landscape pages, 970 the portrait pages (through
// a GOVSelectByPageOrientation selection); 971 reports a document once when
// it has both portrait and landscape pages. Square pages count for neither.
#include <cstdint>

#include "GOVCheck.h"
#include "GConcreteValueImp.h"
#include "GValueImp.h"

class GODocument;
class GOPage;

class GOVCheckPageOrientation : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3164;
    enum CheckAction : int32_t { kAllPortrait = 969, kAllLandscape = 970, kSameOrientation = 971 };

    GOVCheckPageOrientation(int32_t purpose, int32_t referenceBox);
    GOVCheckPageOrientation(const GOVCheckPageOrientation& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPageOrientation(*this); }
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    // Version 1 (the purpose alone) for the media box, else version 2 with
    // the box under key 2.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    // A document is judged at its end, not when it begins.
    void LogDocument(GODocument* document) override;
    void EndDocument(GODocument* document) override;
    void LogDocumentEnd() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t GetPurpose() const { return fPurpose; }
    int32_t GetReferenceBox() const { return fReferenceBox; }

    // Fields of the stored report records that the report lines read.
    enum RecordField : int32_t { kFieldPurpose = 17 };

private:
    void MakeSelection();

    int32_t fPurpose;
    int32_t fReferenceBox;
    GODocument* fEndingDocument = nullptr;
};

template <>
struct GValueTypeOf<GOVCheckPageOrientation::CheckAction> {
    static constexpr uint32_t kType = GValueImp::kTypeCheckPageOrientationAction;
};
