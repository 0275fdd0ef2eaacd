#pragma once
// Check for file specification dictionaries of one kind (identity 4403):
// "FileSpecTypes" 0 local, 1 URL specifications; "EmbeddedState" 0 those
// with embedded data, 1 those without, 2 all. One hit with the number
// found, which marks the linked PDF/X category failed.
//
// Stored in two formats: format 1 holds one code for the three common pairs
// (1 embedded local, 2 non-embedded local, 4 URL of any embedding), format 2
// the two numbers. Saving writes format 1 whenever it can hold the pair.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GADoc;

class GOVCheckFileSpecs : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4403;

    GOVCheckFileSpecs(int32_t fileSpecTypes = 0, int32_t embeddedState = 0);
    GOVCheckFileSpecs(const GOVCheckFileSpecs& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogDocument(GODocument*) override {}
    void EndDocument(GODocument* document) override;

    int32_t GetFileSpecTypes() const { return fFileSpecTypes; }
    int32_t GetEmbeddedState() const { return fEmbeddedState; }

private:
    int32_t fFileSpecTypes;
    int32_t fEmbeddedState;
};
