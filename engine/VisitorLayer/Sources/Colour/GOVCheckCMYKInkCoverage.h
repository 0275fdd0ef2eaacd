#pragma once
// Reports the paths, text, stencil masks and (when asked) sampled images that
// its selection, a GOVSelectCMYKInkCoverage, picks by their total ink
// coverage: flat colours under one message, images under another. The
// identity follows the operator: 1152 for "<", 1153 for ">", 4721 for any
// other. Its settings are its selection's: parameters, stored values and
// version are forwarded there.
#include <cstdint>
#include <string>

#include "GOVCheck.h"

class GOVSelectCMYKInkCoverage;
class GrRecordConfiguration;

class GOVCheckCMYKInkCoverage : public GOVDefaultCheck {
public:
    // Images are looked at through blocks of `windowSide` points: the
    // selection's cells are half of it.
    GOVCheckCMYKInkCoverage(int32_t referenceCoverage, int32_t compareOperator, bool selectWholeImage,
                            double windowSide);
    GOVCheckCMYKInkCoverage(const GOVCheckCMYKInkCoverage& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetParameter(const GBuffer& name, const GValue& value) override;
    GValue* FindParameter(const GBuffer& name) override;
    void ReplaceParameter(const GBuffer& name, const GValue& value) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void PrepareRun() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogDocument(GODocument*) override {}

    // The identity of an operator.
    static int32_t IdentityOf(int32_t compareOperator);
    GOVSelectCMYKInkCoverage* GetInkSelection() const;
    GrRecordConfiguration* GetFlatConfiguration() const { return fFlat; }
    GrRecordConfiguration* GetImageConfiguration() const { return fImage; }
    double GetHalfWindow() const { return fHalfWindow; }
    // (reference, operator, whole images, window side).
    std::string DescribeArguments() const;

private:
    void FollowOperator();

    GrRecordConfiguration* fFlat = nullptr;
    GrRecordConfiguration* fImage = nullptr;
    bool fSelectWholeImage;
    double fHalfWindow;
};
