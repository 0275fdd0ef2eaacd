#pragma once
// Check that reports a document whose output intent breaks a rule of the
// standard, or does not use the reference characterization or ICC profile
// (identity 3174): one hit naming the first rule broken.
#include <cstdint>
#include <vector>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVPDFXOutputIntentSettings.h"
#include "GOColorSpaceResource.h"
#include "GSharedObject.h"

class GrRecordConfiguration;

class GOVCheckPDFXOutputIntent : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3174;

    GOVCheckPDFXOutputIntent(int32_t code, bool checkRegistration, bool checkProfile, const GString& identifier,
                             const GString& registryName, const GString& colorSpace,
                             const GSharedObject<GOColorSpaceResource>& reference);
    GOVCheckPDFXOutputIntent(const GOVCheckPDFXOutputIntent& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return GOVPDFXOutputIntentSettings::kClassVersion; }
    void GetName(GString& out) const override;
    bool IsReady(GString& message) override { return fSettings.Validate(message); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override { fSettings.Publish(*this, false); }
    void UpdateParameters() override { fSettings.Publish(*this, true); }
    void ApplyParameters() override { fSettings.Apply(*this); }
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;

    const GOVPDFXOutputIntentSettings& GetSettings() const { return fSettings; }
    // The outcome of the last document (0 passed).
    int32_t GetOutcome() const { return fOutcome; }
    // The message id and configuration of the last hit (0 and null before).
    int32_t GetLastMessage() const { return fLastMessage; }
    GrRecordConfiguration* GetLastConfiguration() const { return fLastConfiguration; }

private:
    GString ReferenceCharacterization() const;

    GOVPDFXOutputIntentSettings fSettings;
    int32_t fOutcome = 0;
    int32_t fLastMessage = 0;
    GrRecordConfiguration* fLastConfiguration = nullptr;
    // One configuration per message: outcomes 1 to 18 with the second
    // forms of 1, 7, 16 and 17 after them.
    std::vector<GrRecordConfiguration*> fConfigurations;
};
