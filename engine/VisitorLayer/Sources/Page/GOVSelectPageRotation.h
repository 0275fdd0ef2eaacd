#pragma once
// Selects the pages whose /Rotate angle, brought to 0..359, equals the
// given angle brought to 0..359: with 270, pages of 270, -90 and 630. The
// page's answer reaches every object of the page.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOPage;

class GOVSelectPageRotation : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4500;

    explicit GOVSelectPageRotation(int32_t rotate);
    GOVSelectPageRotation(const GOVSelectPageRotation& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectPageRotation(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;
    bool SelectDocument(GODocument* document) override;
    bool SelectEndDocument(GODocument* document) override;

    int32_t GetRotate() const { return fRotate; }

    // An angle in degrees brought to 0..359.
    static int32_t Normalized(int32_t degrees);

private:
    int32_t fRotate;
    bool fLastResult = false;
};
