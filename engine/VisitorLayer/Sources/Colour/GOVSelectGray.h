#pragma once
// Selects the paths and texts whose fill (checkWhat 1), stroke (2) or
// either (3) colour is a neutral gray, and the stencil masks painted in
// one: equal red, green and blue, equal cyan, magenta and yellow (black is
// not looked at), or any DeviceGray colour, components counting as equal
// within a tolerance given in percent. Calibrated, Lab, ICC-based,
// Separation and DeviceN colours are never gray here.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOColorSpec;

class GOVSelectGray : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4733;

    // The registered prototype is (1, 1): gray fills within 1 %.
    GOVSelectGray(int32_t checkWhat, double epsilon);
    GOVSelectGray(const GOVSelectGray& other);
    static void Register();
    GOVisitorBase* Clone() const override;

    void GetName(GString& out) const override;
    // "Select <fill|stroke|fill or stroke> gray within <epsilon> % deviation".
    void GetDescription(GString& out) const override;

    // Key 1 checkWhat, 2 the tolerance.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;

    // Whether the colour is gray within `epsilon` percent.
    static bool IsGray(const GOColorSpec& color, double epsilon);

    int32_t GetCheckWhat() const { return fCheckWhat; }
    double GetEpsilon() const { return fEpsilon; }

private:
    bool SelectPainted(bool filled, bool stroked, const GOColorSpec& fill, const GOColorSpec& stroke) const;

    int32_t fCheckWhat;
    double fEpsilon;
};
