#pragma once
// Sets a page's trim box and bleed box to the rectangles that its printed
// crop marks describe (identity 4511). No other box of the page changes.
#include <cstdint>

#include "GOVChange.h"
#include "GOVCollectVisitors.h"
#include "GOVCropMarkSettings.h"

class GOPage;
class GrRecordConfiguration;

class GOVChangeSetBoxFromMarks : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4511;

    GOVChangeSetBoxFromMarks();
    // Copies the settings; the page scratch starts empty.
    GOVChangeSetBoxFromMarks(const GOVChangeSetBoxFromMarks& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeSetBoxFromMarks(*this); }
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

    int32_t ChangeBeginPage(GOPage* page) override;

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
    // What the page hook set: 1 trim box, 2 bleed box, 3 both.
    int32_t fSet = 0;
};
