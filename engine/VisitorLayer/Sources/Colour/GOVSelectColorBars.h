#pragma once
// Selects the objects that make up printers' colour bars: the filled square
// patches of the bars a page holds, and the paths and texts drawn under the
// same matrix inside a bar's rectangle grown by a border (labels and small
// marks within the bar). The page itself is never selected (identity 4705).
#include <cstdint>
#include <vector>

#include "GOFindColorBars.h"
#include "GOVCollectVisitors.h"
#include "GOVDefaultSelect.h"
#include "GRectBase.h"

class GOElement;

class GOVSelectColorBars : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4705;
    // A little above 4 mm, so that a 4 mm patch is too small.
    static constexpr double kDefaultMinPatchSize = 11.3386;
    static constexpr double kDefaultMaxPatchSize = 16.5;
    static constexpr double kDefaultBorder = 2.2;
    static constexpr int32_t kMinPatchCount = 3;
    static constexpr int32_t kMaxPatchCount = 50;

    GOVSelectColorBars(double minPatchSize = kDefaultMinPatchSize, double maxPatchSize = kDefaultMaxPatchSize,
                       double border = kDefaultBorder);
    // Copies the settings; the copy starts without bars.
    GOVSelectColorBars(const GOVSelectColorBars& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectColorBars(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Keys 1 to 3.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    // Finds the page's bars; the page is not selected.
    bool SelectBeginPage(GOPage* page) override;
    bool SelectPath(GOPath* path) override;
    bool SelectText(GOText* text) override;
    // Forgets the page's bars.
    bool SelectEndPage(GOPage* page) override;

    const std::vector<GOColorBar>& GetBars() const { return fBars; }
    double GetMinPatchSize() const { return fMinPatchSize; }
    double GetMaxPatchSize() const { return fMaxPatchSize; }
    double GetBorder() const { return fBorder; }

private:
    bool InsideBar(GOElement* element) const;

    double fMinPatchSize;
    double fMaxPatchSize;
    double fBorder;
    std::vector<GOColorBar> fBars;
    GTable<GOVPathRecord> fPaths;
};
