#pragma once
// Fix that bakes the transfer functions of the graphics state into the
// colours they would affect and removes them (identity 3185), so that the
// page prints the same without them. "Purpose" chooses the objects: 0x400
// paths, 0x4000 text, 0x8000 images; shadings are always treated. A set of
// identity functions is just removed. An object whose colour cannot take
// the functions without a colour conversion keeps them and is reported
// under the not-applied configuration.
#include <cstdint>

#include "GOVChange.h"

class GOElement;
class GOImageInterface;
class GrRecordConfiguration;

class GOVChangeApplyTR : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3185;
    static constexpr int32_t kPaths = 0x400;
    static constexpr int32_t kText = 0x4000;
    static constexpr int32_t kImages = 0x8000;

    explicit GOVChangeApplyTR(int32_t purpose = kPaths | kText | kImages);
    GOVChangeApplyTR(const GOVChangeApplyTR& other);
    ~GOVChangeApplyTR() override;

    static void Register();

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

    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    int32_t GetPurpose() const { return fPurpose; }
    // The configuration of objects whose functions could not be applied
    // (none before a run is prepared).
    GrRecordConfiguration* GetNotAppliedConfiguration() const { return fNotApplied; }

private:
    // The graphics-state step over an element's fill and stroke colours:
    // 3 when the functions went, 0 when there were none or they could not
    // be applied (then reported).
    template <class Painted>
    int32_t ApplyToColors(Painted& object, bool stroke, bool fill);
    void LogNotApplied();

    int32_t fPurpose;
    GrRecordConfiguration* fNotApplied = nullptr;
};
