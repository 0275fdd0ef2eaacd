#pragma once
// Reports the pages and transparency-group forms whose blending colour space
// breaks its rule: which kinds are accepted (the ten GOColorSpaceChoices,
// Lab kinds never) and whether a missing one is accepted. By default every
// page and group form must have one of any kind. The rule exists only as
// its selection, a GOVSelectPageWithoutBlendCS of the opposite settings, so
// that exactly what breaks it is visited.
#include <cstdint>
#include <string>

#include "GOVCheck.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOVSelectPageWithoutBlendCS;
class GrRecordConfiguration;

class GOVCheckPageHasBlendCS : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3144;

    GOVCheckPageHasBlendCS();
    GOVCheckPageHasBlendCS(const GOVCheckPageHasBlendCS& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    bool IsReady(GString& message) override;

    // Key 1 the accepted "NotDefined", 2 the accepted kinds; left out
    // (version 1) for the default.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void PrepareRun() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogPage(GOPage* object) override;
    void LogForm(GOForm* object) override;
    void LogDocument(GODocument*) override {}

    // The kinds accepted, in the order 0, 1, 2, 7, 8, 3, 4, 5; whether a
    // missing space is accepted.
    GTable<int32_t> GetAccepted() const;
    bool GetAcceptsNotDefined() const;
    void SetAccepted(const GTable<int32_t>& accepted, bool notDefined);
    const GOVSelectPageWithoutBlendCS* GetBlendSelection() const;
    // The configurations of the first and second kind of hit, of pages
    // and of forms (null before a run).
    GrRecordConfiguration* GetConfiguration(bool form, bool second) const;
    std::string DescribeArguments() const { return "()"; }

private:
    // Which configuration the space breaks the rule under, or null.
    GrRecordConfiguration* Judge(GOColorSpaceResource* space, bool form) const;
    // The report text of a hit, with the accepted kinds filled in.
    GString HitText(bool form, int32_t page) const;

    GrRecordConfiguration* fConfigurations[4] = {nullptr, nullptr, nullptr, nullptr};
};
