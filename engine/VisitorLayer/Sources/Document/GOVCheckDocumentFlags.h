/*
 * Declares a document check whose only setting is a boolean state and whose variant is carried by
 * its identity number.
 */
#pragma once
// Check of a document flag, registered twice: identity 1161 reports by the
// needs-repair state (flag 1), identity 1162 by Fast Web View (flag 2).
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckDocumentFlags : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kRepairIdentity = 1161;
    static constexpr int32_t kWebViewIdentity = 1162;

    // `flag` is expected to be 1 or 2; other values match neither identity in the constructor.
    GOVCheckDocumentFlags(int32_t flag = 1, bool state = false);
    GOVCheckDocumentFlags(const GOVCheckDocumentFlags& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    bool GetState() const { return fState; }

private:
    // Needs the identity set first, and must run again after each change of fState, since the
    // selection gets the state as a constructor argument.
    void MakeSelection();

    bool fState;
};
