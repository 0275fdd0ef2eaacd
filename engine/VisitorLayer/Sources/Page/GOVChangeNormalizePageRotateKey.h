#pragma once
// The fix that brings the pages' /Rotate entries to one normal form by
// running other page actions in its place: 0 every page turned into its
// content so it keeps its look at rotation 0; 1 portrait geometry for every
// page, landscape pages shown through a rotation of 90; 2 every rotation
// cleared, which changes how rotated pages look. Any other method runs
// nothing.
#include <cstdint>

#include "GOPage.h"
#include "GOVChange.h"

class GOVChangeNormalizePageRotateKey : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4701;
    enum Method : int32_t { kApplyRotation = 0, kPortraitGeometry = 1, kClearRotation = 2 };

    GOVChangeNormalizePageRotateKey(int32_t method, int32_t referenceBox);
    GOVChangeNormalizePageRotateKey(const GOVChangeNormalizePageRotateKey& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeNormalizePageRotateKey(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    int32_t GetChangeKinds() const override { return 32; }
    // Version 1 (key 1) with the media box as reference, else version 2
    // (keys 2 and 1).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    int32_t GetNormalizeMethod() const { return fNormalizeMethod; }
    int32_t GetReferenceBox() const { return fReferenceBox; }

private:
    int32_t fNormalizeMethod;
    int32_t fReferenceBox;
};
