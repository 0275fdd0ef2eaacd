#pragma once
// Selects paths and text by the total ink coverage of their fill (else their
// stroke) colour, stencil masks by the colour painted through them and, when
// asked, sampled images whole when some block of their samples (twice the
// window each way) has a coverage that compares with the reference. Only
// CMYK, gray, Separation and DeviceN inks count; RGB, Lab, calibrated and
// ICC-based colours and patterns are never selected. Percentages are
// truncate(100 x coverage + 0.0005), compared as the operator says: 1 <,
// 2 >, 3 <=, 4 =, 5 !=, 6 >=; any other code selects no colour.
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"

class GOColorSpec;

class GOVSelectCMYKInkCoverage : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4334;

    // The window is taken as both its width and its height, in points.
    GOVSelectCMYKInkCoverage(int32_t referenceCoverage, int32_t compareOperator, bool selectWholeImage,
                             double window);
    GOVSelectCMYKInkCoverage(const GOVSelectCMYKInkCoverage& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }

    // Keys 1 reference, 2 operator, 3 and 4 the window, 5 whole images; the
    // versions become 1 for the operators 1 and 2. An absent key keeps the
    // setting.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;

    virtual bool ImageMeetsCondition(GOImageInterface& image);
    virtual bool ColorMeetsCondition(const GOColorSpec& color);
    // The comparison with the coverage in percent.
    bool MeetsCondition(double percent) const;
    // The report's comparator code of the operator (0 for none).
    int32_t GetReportComparator() const;

    int32_t GetReferenceCoverage() const { return fReference; }
    int32_t GetCompareOperator() const { return fOperator; }
    double GetWindowWidth() const { return fWindowWidth; }
    double GetWindowHeight() const { return fWindowHeight; }
    bool GetSelectWholeImage() const { return fSelectWholeImage; }

private:
    int32_t fReference;
    int32_t fOperator;
    double fWindowWidth;
    double fWindowHeight;
    bool fSelectWholeImage;
};
