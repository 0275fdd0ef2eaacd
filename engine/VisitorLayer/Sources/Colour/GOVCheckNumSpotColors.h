#pragma once
// Reports a document whose colour spaces hold another number of distinct
// spot colours than required. Separation and DeviceN colorants count by
// their key name (see GOSpotColorCollection): letter case never makes two
// colours, and with IgnoreSuffixes neither do the letters after the first
// run of digits. The count is kept across runs until the settings change.
#include <cstdint>
#include <string>

#include "GOSpotColorCollection.h"
#include "GOVCheck.h"

class GOVCheckNumSpotColors : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1145;

    GOVCheckNumSpotColors(int32_t numOfSpotColors = 0, int32_t ignoreSuffixes = 0);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }

    // The number under key 1; IgnoreSuffixes under key 2 (version 2) only
    // when it is on, else version 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    // The spots counted belong to the run.
    void PrepareRun() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogColorSpaceResource(GOColorSpaceResource* object) override;
    void LogDocument(GODocument*) override {}
    void LogDocumentEnd() override;

    int32_t GetNumOfSpotColors() const { return fNumOfSpotColors; }
    bool GetIgnoreSuffixes() const { return fIgnoreSuffixes; }
    const GOSpotColorCollection& GetCollection() const { return fCollection; }
    std::string DescribeArguments() const;

private:
    GOSpotColorCollection fCollection;
    int32_t fNumOfSpotColors;
    bool fIgnoreSuffixes;
};
