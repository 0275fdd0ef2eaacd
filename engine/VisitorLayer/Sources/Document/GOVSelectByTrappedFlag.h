#pragma once
// Selection of the document whose Trapped value (1 Unknown, 2 True,
// 3 False) is the code given (identity 3109), read where ReadFrom says as
// the trapped flag check reads it; with 3 both locations must hold the
// code, with 4 either. Every object visited after the document gets the
// document's answer; a ReadFrom outside 0 to 4 keeps the previous one.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectByTrappedFlag : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3109;

    GOVSelectByTrappedFlag(int32_t trappedFlagCondition, int32_t readFrom);
    GOVSelectByTrappedFlag(const GOVSelectByTrappedFlag& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectDocument(GODocument* document) override;
    bool SelectObject(GOObject* object) override;

    int32_t GetTrappedCode() const { return fCondition; }
    int32_t GetReadFrom() const { return fReadFrom; }

private:
    int32_t fCondition;
    int32_t fReadFrom;
    bool fSelected = false;
};
