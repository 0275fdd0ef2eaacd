#pragma once
// Check that reports every standard entry whose information dictionary
// and XMP metadata disagree, whose XMP property has the wrong form, or
// which one location lacks as the parameters ask (identity 4381); each
// problem is a hit of its own.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVMetadataConsistency.h"

class GrRecordConfiguration;

class GOVCheckMetadataConsistent : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4381;

    GOVCheckMetadataConsistent(bool checkStandardList, int32_t location, bool allowMultipleAuthors);
    GOVCheckMetadataConsistent(const GOVCheckMetadataConsistent& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override { fRules.Publish(*this, false); }
    void UpdateParameters() override { fRules.Publish(*this, true); }
    void ApplyParameters() override { fRules.Apply(*this); }
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    void LogDocument(GODocument* document) override;

    const GOVMetadataConsistency& GetRules() const { return fRules; }
    // The configuration of a problem (GOVMetadataConsistency::Problem).
    GrRecordConfiguration* GetProblemConfiguration(int32_t problem) const { return fConfigurations[problem]; }

private:
    GOVMetadataConsistency fRules;
    int32_t fHitNumber = 0;
    GrRecordConfiguration* fConfigurations[5] = {};
};
