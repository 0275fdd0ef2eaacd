#pragma once
// "Check XY scaling difference": reports every image and inline image of
// page and form contents whose scales along its two axes, in page space
// per pixel, differ by more than the limit in percent (plus 0.05). Only
// the lengths of the axes count, so a turned image measures as it would
// unturned. Each hit records "ScalingDifference" (two decimals), "XScaling"
// and "YScaling"; an image without pixels or with a matrix that gives no
// number is not judged.
#include <cstdint>
#include <string>

#include "GMatrixBase.h"
#include "GOVCheck.h"

class GOVCheckXYScalingDifference : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1126;

    explicit GOVCheckXYScalingDifference(int32_t scalingDifferenceLimit);
    GOVCheckXYScalingDifference(const GOVCheckXYScalingDifference& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckXYScalingDifference(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    // The limit under key 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogImageInterface(GOImageInterface* image) override;
    // Its hits are images: the selected document itself is never one.
    void LogDocument(GODocument*) override {}

    // The two scales of an image of `width` x `height` pixels under the
    // page-space matrix and their difference in percent; false when they
    // give no number.
    static bool Measure(const GMatrixBase<double>& m, int32_t width, int32_t height, double& x, double& y,
                        double& difference);
    // Whether the difference is over the limit.
    static bool IsHit(double difference, int32_t limit) { return difference > limit + 0.05; }

    int32_t GetScalingDifferenceLimit() const { return fLimit; }
    std::string DescribeArguments() const { return "(" + std::to_string(fLimit) + ")"; }

private:
    int32_t fLimit;
};
