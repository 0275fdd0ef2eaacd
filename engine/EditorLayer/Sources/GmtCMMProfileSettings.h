#pragma once
// The colour-management settings of a preflight profile while it is edited:
// a settings object per profile editor tool, loaded from the profile's keys
// 9295 to 9414 (the chosen ICC profiles embedded in the profile) and saved
// back into them, the tests that tell the editor colour management is
// needed, and the built-in defaults applied when it is switched on.
#include <cstdint>

#include "GPathName.h"
#include "GmtCMMData.h"

class GmtProfileEditorTool;

// The settings of a tool, loaded from its profile's keys when registered.
// A tool registered twice keeps one settings object, loaded anew.
void RegisterCMMSettings(GmtProfileEditorTool* tool);
void UnregisterCMMSettings(GmtProfileEditorTool* tool);
// Null for a tool that is not registered.
GmtCMMDataProfile* GetCMMData(GmtProfileEditorTool* tool);
// Writes the settings into the keys; nothing for a tool that is not registered.
void SaveCMMSettings(GmtProfileEditorTool* tool);
// Side 1 the first category, side 0 the second. Needed: the category is
// on, or one of its need-conditions holds; false for an unregistered tool.
bool IsColorManagementNeeded(GmtProfileEditorTool* tool, int32_t side);
bool IsColorManagementEnabled(GmtProfileEditorTool* tool, int32_t side);

// One part of the built-in defaults (slot order of the categories).
class GmtCMMDefaultPart {
public:
    // When set, the source paths and the source option go to the targets.
    void SetTargetFollowsSource(bool flag);
    bool GetTargetFollowsSource() const { return fTargetFollowsSource; }
    void SetProfilePath(int32_t slot, const GPathName& path);
    const GPathName& GetProfilePath(int32_t slot) const;

    int32_t renderingIntent = 0;
    int32_t sourceOption = 2;
    int32_t targetOption = 2;

private:
    bool fTargetFollowsSource = true;
    GPathName fPaths[GotColorManagementCategoryDatabase::kSlotCount];
};

struct GmtCMMDefaultSettings {
    // For all objects, or all but images; and for images.
    GmtCMMDefaultPart parts[2];
    bool allObjectsSame = true;
    int32_t engineCode = -1;
    int32_t furtherFlag = 0;
};

// Made on first use from the engine's generic profiles ("Generic Palvenne
// Gray.icm" and so on in the engine's ICC folder; a path is empty when its
// file is missing or a device link).
GmtCMMDefaultSettings& GetCMMDefaultSettings();
void ReleaseCMMDefaultSettings();

// Switches colour management on for one side of the tool's settings with
// the built-in defaults and saves them into the keys; false, changing
// nothing, when the tool is not registered or a default path is empty.
bool EnableColorManagement(GmtProfileEditorTool* tool, int32_t side);
