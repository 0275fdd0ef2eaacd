#pragma once
// Selection of the document whose standard metadata the metadata
// consistency fix would change (identity 4380): the rules of
// GOVCheckMetadataConsistent, Copyright included, up to the first problem.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GOVMetadataConsistency.h"

class GOVSelectMetadataConsistent : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4380;

    GOVSelectMetadataConsistent(bool checkStandardList, int32_t location, bool allowMultipleAuthors);
    GOVSelectMetadataConsistent(const GOVSelectMetadataConsistent& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override { fRules.Save(stored, false); }
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override { fRules.Publish(*this, false); }
    void UpdateParameters() override { fRules.Publish(*this, true); }
    void ApplyParameters() override { fRules.Apply(*this); }
    bool SelectDocument(GODocument* document) override;

    const GOVMetadataConsistency& GetRules() const { return fRules; }

private:
    GOVMetadataConsistency fRules;
};
