#pragma once
// Selects the paths, texts, images, forms and shadings whose bounding box
// in page space (turned with the page's /Rotate when UsePageRotation is
// set) has a width (direction 1) or height (direction 2) that compares
// with the size: operator 1 less than, 2 at most, 3 equal, 4 not equal, 5
// at least, 6 more than, each within 0.01 point; any other operator
// selects nothing, any other direction measures 0. Nothing inside Type 3
// glyphs, tiling patterns and soft masks is selected; a box without a
// number (NaN) compares with nothing.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectSize : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2053;

    GOVSelectSize(int32_t direction, int32_t op, double size);
    GOVSelectSize(const GOVSelectSize& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectSize(*this); }
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Keys 1 to 3; key 4 (version 2) only when UsePageRotation is off.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectElement(GOElement* object) override;

    // Whether a measured width or height is selected.
    bool Compares(double value) const;

    int32_t GetDirection() const { return fDirection; }
    int32_t GetOperator() const { return fOperator; }
    double GetSize() const { return fSize; }
    bool GetUsePageRotation() const { return fUsePageRotation; }
    void SetUsePageRotation(bool on) { fUsePageRotation = on; }

private:
    int32_t fDirection;
    int32_t fOperator;
    double fSize;
    bool fUsePageRotation = true;
};
