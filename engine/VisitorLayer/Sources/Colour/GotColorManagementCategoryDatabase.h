#pragma once
// The settings of one object category of the colour-management fix (all
// objects, or images alone) as its editor pane works on them. The plain
// fields are the fix's parameters of the same names; how the eight profile
// slots list and keep their choices is the concrete model's business (an
// action list keeps profiles in its file, a preflight profile by name).
//
// Slots: 0 "SourceDeviceGray", 1 "TargetDeviceGray", 2 "SourceDeviceRGB",
// 3 "TargetDeviceRGB", 4 "SourceDeviceCMYK", 5 "TargetDeviceCMYK",
// 6 "SourceLab", 7 "TargetLab": even slots are sources, odd ones targets.
#include <cstdint>

#include "GString.h"
#include "GTable.h"

class GotColorManagementCategoryDatabase {
public:
    static constexpr int32_t kSlotCount = 8;

    explicit GotColorManagementCategoryDatabase(bool sameAsSource) : sameAsSource(sameAsSource) {}
    virtual ~GotColorManagementCategoryDatabase();

    virtual void SetCMMMode(int32_t value) { cmmMode = value; }
    virtual int32_t GetCMMMode() const { return cmmMode; }
    // The menu entries of a slot ("(Default)", "(None)", profile names).
    virtual void GetProfileChoices(int32_t slot, GTable<GString>& names) const = 0;
    // The menu index of the slot's current choice.
    virtual int32_t GetProfileChoiceIndex(int32_t slot) const = 0;
    virtual GString GetProfileNote(int32_t slot) const = 0;
    // Makes the menu entry at `index` the slot's choice.
    virtual void SelectProfileChoice(int32_t index, int32_t slot) = 0;
    virtual void SetRenderingIntent(int32_t value) { renderingIntent = value; }
    // With the target following the source, the target takes the value too.
    virtual void SetOverrideSourceProfiles(int32_t value);
    virtual void SetOverrideTargetProfiles(int32_t value) { overrideTargetProfiles = value; }
    virtual void SetSameAsSource(bool value) { sameAsSource = value; }

    int32_t cmmMode = 2;
    int32_t renderingIntent = 0;
    int32_t overrideSourceProfiles = 2;
    int32_t overrideTargetProfiles = 2;
    bool sameAsSource;
};
