#pragma once
// Measures the total ink coverage of each page area by area: the chosen page
// box is rendered at 72 dpi (one pixel per point) in CMYK with a channel per
// spot colorant, cut into cells of half the window side, and every window
// of two by two cells is compared with the reference percentage. A page
// with matching windows is one hit naming every matching area as page-space
// rectangles, with the page's highlight view (see
// GOVCheckInkCoverageHighlighting) under "SeverityHighlighting". A render
// that fails is recorded under the failure level (1 ignores it, 2 records
// the reason, any other passes the exception on). Each font that the
// rendering of a page drew with an installed stand-in, or without its text
// when no installed font had its glyphs, is noted on that page.
#include <cstdint>
#include <string>
#include <vector>

#include "GOVCheck.h"
#include "GRectBase.h"
#include "GTable.h"
#include "GprSubstituteFonts.h"

class GrRecordConfiguration;

class GOVCheckInkCoverage : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4731;

    GOVCheckInkCoverage(int32_t reference, int32_t compareOperator, double windowSide, int32_t pageBox);
    GOVCheckInkCoverage(const GOVCheckInkCoverage& other);
    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckInkCoverage(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    int32_t GetVersion() const override { return 2; }

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    void LogPage(GOPage* page) override;
    // Pages are judged, not the document.
    void LogDocument(GODocument*) override {}

    int32_t GetReference() const { return fReference; }
    int32_t GetCompareOperator() const { return fCompareOperator; }
    double GetWindowSide() const { return 2 * fHalfSide; }
    int32_t GetPageBox() const { return fPageBox; }
    // The configuration that failed pages are recorded under, once made.
    GrRecordConfiguration* GetFailureConfiguration() const { return fFailure; }
    // The page-space rectangles of the last page with areas.
    const GTable<GRectBase<double>>& GetRects() const { return fRects; }

    // "(reference, operator, side, box) highlight=level" for listings.
    std::string DescribeArguments() const;

    // The area search's comparison code for a compare operator.
    static int32_t SearchCode(int32_t compareOperator);

private:
    // Notes each font the page's rendering drew with a stand-in, or
    // without its text when none had its glyphs.
    void LogSubstitutions(const std::vector<GprSubstituteFonts::Substitution>& substitutions);
    // Notes how the page's colours were brought into CMYK to be measured
    // (`conversions` in words): through ICC profiles, and which, or by the
    // device formulas. Nothing for a page of CMYK colours alone.
    void LogConversions(const std::string& conversions);

    GrRecordConfiguration* fFailure = nullptr;
    GrRecordConfiguration* fSubstituted = nullptr;
    GrRecordConfiguration* fUnsubstituted = nullptr;
    GrRecordConfiguration* fConverted = nullptr;
    int32_t fReference;
    int32_t fCompareOperator;
    double fHalfSide;
    int32_t fPageBox;
    GTable<GRectBase<double>> fRects;
    int32_t fHitNumber = 0;
};
