#pragma once
// "Check page box layout": reports every page whose boxes break the layout
// rule set of its purpose (GOVSelectByPageBoxLayout), naming each broken
// rule in one hit. As a rule of a PDF/X check it marks the shared flag
// failed on every such page.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVSelectByPageBoxLayout.h"

class GOPage;

class GOVCheckPageBoxLayout : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3172;

    GOVCheckPageBoxLayout(int32_t purpose, double minMediaOffset, double minBleedOffset, int32_t whatWithCropBox,
                          int32_t pdfxVersion);
    // The PDF/X form: no offsets, crop box rule 7778.
    GOVCheckPageBoxLayout(int32_t purpose, int32_t pdfxVersion);
    GOVCheckPageBoxLayout(const GOVCheckPageBoxLayout& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPageBoxLayout(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // PDF/X-4 and PDF/X-4p need version 3, every other setting version 2;
    // version 1 had no PDF/X version (it reads as 0).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    // Pages are judged, not the document.
    void LogDocument(GODocument*) override {}
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The arguments in the form the check was built with.
    std::string DescribeArguments() const;

    int32_t GetPurpose() const { return fSettings.purpose; }
    double GetMinMediaOffset() const { return fSettings.minMediaOffset; }
    double GetMinBleedOffset() const { return fSettings.minBleedOffset; }
    int32_t GetWhatWithCropBox() const { return fSettings.whatWithCropBox; }
    int32_t GetPDFXVersion() const { return fSettings.pdfxVersion; }

    // Field of the stored report records that holds the purpose.
    static constexpr int32_t kFieldPurpose = 17;

private:
    GOVSelectByPageBoxLayout::Settings fSettings;
    // Built by the PDF/X form.
    bool fShortForm = false;
};
