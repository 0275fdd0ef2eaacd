#pragma once
// Selects the paths, texts, images, forms, shadings, clipping paths and
// clipping texts that are turned, in page space, away from a multiple of
// 90 degrees by more than 0.005 degrees. With AllowRotation only those
// turned by less than Angle + 0.005 degrees away from such a multiple are
// selected: larger turns are allowed. Nothing inside Type 3 glyphs, tiling
// patterns and soft masks is selected.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOVDefaultSelect.h"

class GOVSelectRotated : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4226;

    GOVSelectRotated(int32_t angle, bool allowRotation);
    GOVSelectRotated(const GOVSelectRotated& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectRotated(*this); }
    void GetName(GString& out) const override;
    // Key 0 the angle, key 1 the flag.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectElement(GOElement* object) override;
    bool SelectClipText(GOClipText* object) override;
    bool SelectClipPath(GOClipPath* object) override;

    // Whether an object painted under `m` (in its own content) is selected.
    bool IsRotated(const GMatrixBase<double>& m) const;
    // The test on a page-space matrix.
    static bool IsRotatedOnPage(const GMatrixBase<double>& m, int32_t angle, bool allowRotation);

    int32_t GetAngle() const { return fAngle; }
    bool GetAllowRotation() const { return fAllowRotation; }

private:
    int32_t fAngle;
    bool fAllowRotation;
};
