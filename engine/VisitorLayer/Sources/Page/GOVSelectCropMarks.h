#pragma once
// Selects the paths that draw a page's trim marks, its bleed marks or both
// (identity 4509): at the start of each page the crop-mark recognition
// finds the mark sets among the page's paths, and every path or sub-path
// that draws one of the recognised lines is selected. The page itself is
// never selected.
#include <cstdint>
#include <vector>

#include "GOCropMarksSupport.h"
#include "GOVCollectVisitors.h"
#include "GOVCropMarkSettings.h"
#include "GOVDefaultSelect.h"
#include "GRectBase.h"

class GOColorSpec;

class GOVSelectCropMarks : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4509;

    // The extra colour counts only with `detectExtra`.
    GOVSelectCropMarks(bool detectCMYK400 = true, bool detectSeparationAll = true, bool detect100PercentBlack = false,
                       bool detectExtra = false, const GOColorSpec* extraColor = nullptr, double deviation = 0,
                       bool selectTrim = true, bool selectBleed = true);
    GOVSelectCropMarks(const GOVSelectCropMarks& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectCropMarks(*this); }
    int32_t GetVersion() const override { return GOVCropMarkSettings::kClassVersion; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectPath(GOPath* path) override;
    bool SelectSubPath(GOSubPath* subPath) override;

    GOVCropMarkSettings& GetSettings() { return fSettings; }
    // The lines of the current page whose paths are selected.
    const std::vector<GOCropMarksSupport::Bar>& GetMarkLines() const { return fLines; }

private:
    bool Matches(const GRectBase<double>& box, const GOPath* path, bool subPath) const;

    GOVCropMarkSettings fSettings;
    GTable<GOVPathRecord> fPaths;
    std::vector<GOCropMarksSupport::Bar> fLines;
};
