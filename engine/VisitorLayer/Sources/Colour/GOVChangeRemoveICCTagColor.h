#pragma once
// Fix that removes ICC tags (identity 2074): every ICC-based colour space
// that the objects in scope paint with is replaced by the device space of
// its family, a Lab profile's space by a Lab space with the profile's
// white and black points. Colour values are not touched. "State" chooses
// the colours concerned as for the tagging fix.
#include <cstdint>

#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpaceResource;

class GOVChangeRemoveICCTagColor : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2074;

    explicit GOVChangeRemoveICCTagColor(int32_t state = 1);
    GOVChangeRemoveICCTagColor(const GOVChangeRemoveICCTagColor& other);
    ~GOVChangeRemoveICCTagColor() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    int32_t GetVersion() const override { return 2; }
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

    int32_t GetState() const { return fState; }
    void SetState(int32_t state);

    // The "State" values as the walk's strategy takes them: whether fill
    // and stroke colour spaces are handed to the visitor.
    static void ApplyState(GOProcessingStrategyDefault& strategy, int32_t state);

private:
    int32_t fState = 1;
    GTable<GSharedObject<GOColorSpaceResource>> fMade;
};
