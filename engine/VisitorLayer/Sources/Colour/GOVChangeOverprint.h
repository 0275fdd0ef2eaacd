#pragma once
// Fix that turns the fill and the stroke overprint of every element on or
// off (identity 1003), or leaves either alone. Two more identities run the
// same fix for text: 1016 reports "Changed black text to overprint", 1017
// "Changed white text to knockout"; the profile builders give them their
// requests. A request is 0 (knock out), 1 (latent: leave alone), 2
// (overprint) or 999 (do not change); other values overprint.
#include <cstdint>

#include "GOVChange.h"

class GOVChangeOverprint : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 1003;
    static constexpr int32_t kIdentityWhiteKnockout = 1017;
    static constexpr int32_t kIdentityBlackOverprint = 1016;

    static constexpr int32_t kKnockout = 0;
    static constexpr int32_t kLatent = 1;
    static constexpr int32_t kOverprint = 2;
    static constexpr int32_t kLeaveAlone = 999;

    // Variant 1 gives identity 1017, 2 gives 1016, any other 1003.
    GOVChangeOverprint(int32_t fillRequest = kOverprint, int32_t strokeRequest = kOverprint, int32_t variant = 0);
    GOVChangeOverprint(const GOVChangeOverprint& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeElement(GOElement* element) override;

    int32_t GetFillRequest() const { return fFillRequest; }
    int32_t GetStrokeRequest() const { return fStrokeRequest; }
    // 0 plain, 1 white text to knockout, 2 black text to overprint.
    int32_t GetKind() const { return fVariant; }

private:
    int32_t fFillRequest;
    int32_t fStrokeRequest;
    int32_t fVariant;
};
