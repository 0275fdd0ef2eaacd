#pragma once
// Selects an annotation whose type bit is in the mask (identity 2062).
// The stored mask names its format: format 1 knows the types up to TrapNet
// (bits 0 to 15), format 2 also Squiggly, PrinterMark and Widget (bits 16
// to 18), format 3 also Polygon to 3D (bits 19 to 24). On loading, the
// types the stored format did not know follow the "other types" bit 30.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOAnnotation;

// The type bit of an annotation by its subtype: one bit per known subtype,
// 0x40000000 for any other subtype and for an annotation without one.
int32_t GOVAnnotationTypeBit(const GOAnnotation& annotation);

class GOVSelectAnnotation : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2062;
    static constexpr int32_t kOtherTypes = 0x40000000;

    explicit GOVSelectAnnotation(int32_t mask = 0);
    GOVSelectAnnotation(const GOVSelectAnnotation& other) = default;

    static void Register();
    // The oldest format that holds the mask.
    static int32_t StoredFormat(int32_t mask);
    // The mask read under the format: the types the format did not know
    // are set when bit 30 is, cleared otherwise.
    static int32_t MaskOfFormat(int32_t mask, int32_t format);

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectAnnotation(GOAnnotation* object) override;

    int32_t GetMask() const { return fMask; }

private:
    int32_t fMask;
};
