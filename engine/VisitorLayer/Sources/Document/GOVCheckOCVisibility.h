#pragma once
// Check of layer properties (identity 4366): for the layers chosen by name
// (or all of them), their default visibility against the one required and
// their presence in the layers palette (the Order tree of the default
// configuration) against the one required. Only the document is visited.
#include <cstdint>

#include "GOVCheck.h"
#include "GString.h"

class GrRecordConfiguration;

class GOVCheckOCVisibility : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4366;

    GOVCheckOCVisibility();
    GOVCheckOCVisibility(const GOVCheckOCVisibility& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    void LogDocument(GODocument* document) override;

    // The configurations of the visibility and the palette messages; null
    // for a test that is off.
    GrRecordConfiguration* GetVisibilityConfiguration() const { return fVisibility; }
    GrRecordConfiguration* GetPaletteConfiguration() const { return fPalette; }

private:
    bool fCheckVisible = true;
    bool fVisible = true;
    bool fCheckLayersPalette = false;
    bool fInLayersPalette = false;
    bool fAllLayers = false;
    GString fLayerName;
    bool fIgnoreCase = false;
    bool fSubString = false;
    bool fNot = false;
    GrRecordConfiguration* fVisibility = nullptr;
    GrRecordConfiguration* fPalette = nullptr;
};
