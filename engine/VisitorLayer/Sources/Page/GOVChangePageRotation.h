#pragma once
// "Rotate page": sets the /Rotate entry of every selected page to the
// angle. Angles are compared and written brought to 0..359, so a page
// already shown at the angle (-90 for 270) is left alone and reported once
// at most.
#include <cstdint>

#include "GOVChange.h"

class GOPage;

class GOVChangePageRotation : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4340;

    explicit GOVChangePageRotation(int32_t rotate);
    GOVChangePageRotation(const GOVChangePageRotation& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangePageRotation(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    int32_t GetRotate() const { return fRotate; }

private:
    int32_t fRotate;
};
