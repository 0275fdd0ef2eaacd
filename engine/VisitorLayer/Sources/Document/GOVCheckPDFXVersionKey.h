#pragma once
// Check that reports the identification keys of a PDF/X or PDF/A file that
// do not match a standard code (identity 3167): a wrong or empty version,
// a wrong conformance, a conformance key where none is allowed and a
// version key string in the wrong encoding. Its standard code is kept,
// stored and published by its selection.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVSelectPDFXVersionKey;
class GrRecordConfiguration;

class GOVCheckPDFXVersionKey : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3167;

    explicit GOVCheckPDFXVersionKey(int32_t code);
    GOVCheckPDFXVersionKey(const GOVCheckPDFXVersionKey& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;

    int32_t GetVersionCode() const;
    // The problem bits of the last document reported (0 before).
    int32_t GetLastBits() const { return fBits; }
    // The configuration of a message: 0 empty version, 1 wrong version,
    // 2 conformance, 3 conformance key, 4 encoding.
    GrRecordConfiguration* GetConfiguration(int32_t slot) const { return fConfigurations[slot]; }
    using GOVDefaultCheck::GetConfiguration;

private:
    GOVSelectPDFXVersionKey* KeySelection() const;

    int32_t fBits = 0;
    GrRecordConfiguration* fConfigurations[5] = {};
};
