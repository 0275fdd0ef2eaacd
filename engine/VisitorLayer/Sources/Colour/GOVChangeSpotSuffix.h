#pragma once
// Fix that gives spot colorant names another suffix, or removes it
// (identity 3184): the recognised suffixes are those of
// GOVSelectSpotSuffix, codes 0 to 7 choose the new suffix and code 8
// removes it. A Separation or DeviceN space with a renamed colorant is
// replaced by a renamed copy wherever it is used; one hit per space.
#include <cstdint>

#include "GOVChange.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOVChangeSpotSuffix : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3184;

    explicit GOVChangeSpotSuffix(int32_t choice = 0);
    // The choice; nothing of a run.
    GOVChangeSpotSuffix(const GOVChangeSpotSuffix& other);
    ~GOVChangeSpotSuffix() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // Key 1 the choice; version 3 for code 8, else 2.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void FinishRun() override;

    int32_t ChangeColorSpaceResource(GOColorSpaceResource* space) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    int32_t GetSuffixSetting() const { return fChoice; }

private:
    // 3 when the walk has just put renamed spaces into the element's
    // colours, so that its content is written again; the hit was the space's.
    int32_t TakeReplaced();

    int32_t fChoice;
    GTable<GSharedObject<GOColorSpaceResource>> fCopies;
};
