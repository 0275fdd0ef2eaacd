#pragma once
// Check that reports the pages whose content holds operators the content
// parser did not recognise (identity 3208); each hit marks the PDF/X
// category failed when the check is one of its rules.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GRangeSet;

class GOVCheckUnknown : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3208;
    // The field of a stored record that holds its pages.
    static constexpr int32_t kFieldPages = 9;

    GOVCheckUnknown();
    GOVCheckUnknown(const GOVCheckUnknown& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The document itself is no hit.
    void LogDocument(GODocument*) override {}
    void LogUnknownObject(GOUnknownObject* object) override;

    // The pages (counted from 0) written as numbers from 1: "1-3,7".
    static GString PageListText(const GRangeSet& pages);
};
