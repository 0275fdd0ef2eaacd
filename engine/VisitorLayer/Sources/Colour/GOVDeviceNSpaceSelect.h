#pragma once
// The base of the selections that pick a painted object when one of the
// colour spaces it uses (fill or stroke of paths and texts, the space of
// images and shadings) matches: no settings.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;

class GOVDeviceNSpaceSelect : public GOVDefaultSelect {
public:
    explicit GOVDeviceNSpaceSelect(int32_t identity);
    GOVDeviceNSpaceSelect(const GOVDeviceNSpaceSelect& other) = default;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    virtual bool MatchesSpace(GOColorSpaceResource* space) const = 0;
};
