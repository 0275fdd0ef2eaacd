#pragma once
// The base of the checks that judge each colour space a painted object uses
// (the fill before the stroke of paths and texts, the space of images and
// shadings) on its own: no settings, every kind of content walked, one
// answer per space. Each is also one rule of a compliance check.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOColorSpaceResource;

class GOVDeviceNSpaceCheck : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    explicit GOVDeviceNSpaceCheck(int32_t identity);
    GOVDeviceNSpaceCheck(const GOVDeviceNSpaceCheck& other);

    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    // Judges one colour of the object being visited (null for none).
    virtual void CheckColorSpace(GOColorSpaceResource* space) = 0;
};
