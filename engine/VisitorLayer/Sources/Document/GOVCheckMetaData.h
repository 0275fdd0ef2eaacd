#pragma once
// Check that reports documents carrying interactive or navigation data, one
// identity per kind (DataToCheck): 0 form fields (3150), 1 thumbnails
// (3151), 2 bookmarks (3152), 3 article threads (3153), 4 marked content
// (3155). Its selection (GOVSelectMetaData) picks the objects that carry
// the data; each one picked is a hit.
#include <cstdint>

#include "GOVCheck.h"

class GOVCheckMetaData : public GOVDefaultCheck {
public:
    explicit GOVCheckMetaData(int32_t dataToCheck);
    GOVCheckMetaData(const GOVCheckMetaData& other) = default;

    static void Register();
    // 3150 to 3153 for the kinds 0 to 3, 3155 for marked content; -1 otherwise.
    static int32_t IdentityOf(int32_t dataToCheck);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;
    void LogPage(GOPage* page) override;
    void LogMarkedContainer(GOMarkedContainer* object) override;
    void LogMark(GOMark* object) override;

    int32_t GetItem() const { return fDataToCheck; }

private:
    void Install();

    int32_t fDataToCheck;
};
