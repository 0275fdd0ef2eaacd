#pragma once
// Selects the paths, texts, images and shadings whose Separation or DeviceN
// colour space (Indexed and pattern spaces followed to their base) has an
// alternate space of a chosen kind (GOColorSpaceChoices). The alternate is
// judged as the space array writes it: an ICC-based alternate is of an ICC
// kind, never DeviceCMYK, whatever its profile.
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOVSelectSpotAltSpace : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4221;

    // Every kind but DeviceCMYK and DeviceGray.
    GOVSelectSpotAltSpace();
    explicit GOVSelectSpotAltSpace(const GTable<int32_t>& chosen);
    GOVSelectSpotAltSpace(const GOVSelectSpotAltSpace& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    // False, with "No color spaces selected", when no kind is chosen.
    bool IsReady(GString& message) override;

    // Key 1 the chosen kinds, left out (version 1) for the default.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    bool MatchesSpace(GOColorSpaceResource* space) const;
    const GTable<int32_t>& GetChosen() const { return fChosen; }
    static GTable<int32_t> DefaultChoices();

private:
    GTable<int32_t> fChosen;
};
