#pragma once
// The colour-management settings that a configuration holds for each of the
// colour engine's two slots, and how they reach the colour engine and are
// checked.
#include <cstdint>

#include "GDate.h"
#include "GDict.h"
#include "GPathName.h"

// One ICC profile path per colour-space family; empty means no profile.
class GDCICCProfiles {
public:
    GDCICCProfiles() = default;
    GDCICCProfiles(const GDCICCProfiles& other) = default;
    GDCICCProfiles& operator=(const GDCICCProfiles& other) = default;
    virtual ~GDCICCProfiles();
    virtual GDCICCProfiles* Clone() const { return new GDCICCProfiles(*this); }

    // Family codes 2 gray, 3 RGB, 4 CMYK, 8 Lab; an empty path for others.
    const GPathName& GetPath(int32_t family) const;
    void SetPath(int32_t family, const GPathName& path);

    GPathName gray;
    GPathName rgb;
    GPathName cmyk;
    GPathName lab;
};

// The settings of one colour-management slot.
class GDCColourSettings {
public:
    GDCColourSettings() = default;
    GDCColourSettings(const GDCColourSettings& other) = default;
    virtual ~GDCColourSettings();
    virtual GDCColourSettings* Clone() const { return new GDCColourSettings(*this); }

    bool enabled = false;
    int32_t conversion = 0;
    // The destination takes the source's profiles and side value.
    bool destinationIsSource = false;
    int32_t sourceValue = 0;
    int32_t destinationValue = 0;
    GDCICCProfiles source;
    GDCICCProfiles destination;
};

// The ICC profile files already checked, with the modification time each
// had then.
using GDCICCStamps = GDict<GPathName, GDate>;

namespace GDCColour {

// The family of a profile's colour space: 2, 3, 4, 8, 15 (XYZ), or 0 when
// the file holds no usable profile.
int32_t FamilyOfFile(const GPathName& path);

// Pushes a slot's settings into the colour engine; no settings, or disabled
// ones, switch the slot off. Throws GDCException 2018 (a profile file is
// missing), 2014 (not a usable profile) or 2015 (of another family than its
// place), leaving the places set so far.
void ApplyColourSlot(const GDCColourSettings* settings, int32_t slot);
// Both slots off.
void SwitchColourOff();
// The global option when it is not -1, and the current layer's option and flag.
void ApplyColourOptions(int32_t option, bool flag);

// Whether each profile of one direction (0 source, 1 destination) exists
// and has its place's family; a destination that is the source passes at
// once. Each file checked is entered in `stamps`.
bool CheckColourSettings(int32_t direction, const GDCColourSettings& settings, GDCICCStamps& stamps);
bool CheckICCProfile(const GPathName& path, int32_t family, GDCICCStamps& stamps);

}  // namespace GDCColour
