#pragma once
// Reports the shadings, images, text, paths, forms and pages whose colour is
// tagged with the very ICC profile of the PDF/X output intent (such colour
// should be left untagged), by the fill colour ("CheckFill") and the stroke
// colour ("CheckStroke"); every hit marks the shared compliance flag
// failed. Its selection is a GOVSelectICCDiffOutputIntent with the two
// settings, made again whenever they change.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckICCDiffOutputIntent : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4405;

    GOVCheckICCDiffOutputIntent(int32_t checkFill, int32_t checkStroke);
    GOVCheckICCDiffOutputIntent(const GOVCheckICCDiffOutputIntent& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogForm(GOForm* object) override;
    void LogPage(GOPage* object) override;
    void LogDocument(GODocument*) override {}

    bool GetCheckFill() const { return fCheckFill; }
    bool GetCheckStroke() const { return fCheckStroke; }
    std::string DescribeArguments() const;

private:
    void InstallSelection();
    void Hit();

    bool fCheckFill;
    bool fCheckStroke;
};
