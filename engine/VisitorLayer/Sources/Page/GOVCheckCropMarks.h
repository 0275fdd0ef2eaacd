#pragma once
// Reports the pages whose trim box or bleed box disagrees with the crop
// marks printed on them (identity 4512). It has no selection of its own: it
// judges the pages of the current selection.
#include <cstdint>

#include "GOVCheck.h"
#include "GOVCollectVisitors.h"
#include "GOVCropMarkSettings.h"

class GOPage;
class GrRecordConfiguration;

class GOVCheckCropMarks : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4512;

    GOVCheckCropMarks();
    GOVCheckCropMarks(const GOVCheckCropMarks& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckCropMarks(*this); }
    int32_t GetVersion() const override { return GOVCropMarkSettings::kClassVersion; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    // Only pages are judged.
    void LogDocument(GODocument*) override {}

    GOVCropMarkSettings& GetSettings() { return fSettings; }
    // The records of the bleed box alone and of both boxes; the trim box
    // alone records under the action's own configuration.
    GrRecordConfiguration* GetBleedConfiguration() const { return fBleedConfiguration; }
    GrRecordConfiguration* GetBothConfiguration() const { return fBothConfiguration; }

private:
    GOVCropMarkSettings fSettings;
    GTable<GOVPathRecord> fPaths;
    GrRecordConfiguration* fBleedConfiguration = nullptr;
    GrRecordConfiguration* fBothConfiguration = nullptr;
};
