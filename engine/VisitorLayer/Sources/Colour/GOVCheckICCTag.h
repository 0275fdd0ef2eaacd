#pragma once
// Reports the paths, text and images that break an ICC tagging rule (see
// GOVSelectICCTag): its selection is a GOVSelectICCTag with the check's
// settings that takes the objects breaking the rule. Rule 1 compares with
// the profile read from the file at the path when the check is made; a
// file that holds no gray, RGB, CMYK or Lab profile gives no reference, and
// the check is then not ready. Fetching the parameters rebuilds the
// selection, so an edited check tests the rule as edited.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVSelectICCTag.h"

class GPathName;

class GOVCheckICCTag : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3171;

    // An empty path stands for none.
    GOVCheckICCTag(int32_t rule, const GPathName& profilePath);
    GOVCheckICCTag(int32_t rule, int32_t fillStrokeType, const GPathName& profilePath);
    GOVCheckICCTag(const GOVCheckICCTag& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    int32_t GetVersion() const override { return 3; }
    void PrepareRun() override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImage(GOImage* object) override;
    // The document itself is no hit.
    void LogDocument(GODocument*) override {}

    int32_t GetMode() const { return fRule.fCheckType; }
    const GOVICCTagRule& GetRule() const { return fRule; }
    // The reference space of rule 1; none when no profile was read.
    GOColorSpaceResource* GetICCSpace() const { return fRule.fICCSpace.Get(); }
    const GOVSelectICCTag& GetTagSelection() const;
    // The rule, then the reference profile by description.
    std::string DescribeArguments() const;

private:
    void InstallSelection();
    void Hit(int32_t objectText);

    GOVICCTagRule fRule;
};
