#pragma once
// Selects the paths that draw a page's registration marks (identity 4704):
// at the start of each page the centre, corner and tombo recognisers (the
// tombo one twice: filled bars, then stroked bars) look for their marks
// among all the page's paths; each cross of a mark found gives a rectangle,
// and every path or sub-path whose box lies inside one is selected. The
// page itself is never selected. The four colour settings are always the
// same on all recognisers.
#include <cstdint>
#include <vector>

#include "GOCenterRegistrationMarksSupport.h"
#include "GOIllustratorRegistrationMarksSupport.h"
#include "GOTomboRegistrationMarksSupport.h"
#include "GOVCollectVisitors.h"
#include "GOVDefaultSelect.h"
#include "GRectBase.h"

class GOColorSpec;

class GOVSelectRegistrationMarks : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4704;
    // The container key of the extra colour.
    static constexpr int32_t kKeyColor = 0x7ffffff0;

    GOVSelectRegistrationMarks();
    // The page's paths are not copied: a copy may outlive the page.
    GOVSelectRegistrationMarks(const GOVSelectRegistrationMarks& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectRegistrationMarks(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    // Finds the page's marks; the page is not selected.
    bool SelectBeginPage(GOPage* page) override;
    bool SelectPath(GOPath* path) override;
    bool SelectSubPath(GOSubPath* subPath) override;

    // The same on all recognisers.
    void SetDetectCMYK400(bool on);
    void SetDetectSeparationAll(bool on);
    void SetDetect100PercentBlack(bool on);
    void SetExtraColor(bool enabled, const GOColorSpec& color);

    const GOCenterRegistrationMarksSupport& GetCenter() const { return fCenter; }
    const GOIllustratorRegistrationMarksSupport& GetCorner() const { return fCorner; }
    const GOTomboRegistrationMarksSupport& GetTombo() const { return fTombo; }
    // The rectangles of the current page's marks, in page space.
    const std::vector<GRectBase<double>>& GetMarkRects() const { return fMarkRects; }

private:
    void Publish(bool replace);
    // Runs one recogniser over the page's paths and adds the rectangles of
    // the marks it finds.
    void Recognise(GORegistrationMarksSupport& support, int32_t style, const GRectBase<double>& trim,
                   const GRectBase<double>& media);
    bool InsideMark(const GRectBase<double>& box) const;

    GOCenterRegistrationMarksSupport fCenter;
    GOIllustratorRegistrationMarksSupport fCorner;
    GOTomboRegistrationMarksSupport fTombo;
    GTable<GOVPathRecord> fPaths;
    std::vector<GRectBase<double>> fMarkRects;
};
