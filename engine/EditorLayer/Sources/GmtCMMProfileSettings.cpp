#include "GmtCMMProfileSettings.h"

#include <memory>
#include <vector>

#include "GFileSystem.h"
#include "GICCProfileReader.h"
#include "GSpecialFolder.h"
#include "GmColorManagementSettings.h"
#include "GmProfile.h"
#include "GmtProfileEditorTool.h"
#include "GmtProfileICC.h"

namespace {

namespace cm = GmColorManagement;

constexpr int32_t kKeyIntent = 9310;
constexpr int32_t kKeyImagesIntent = 9410;
constexpr int32_t kKeyEngine = 9311;
constexpr int32_t kKeyImagesEngine = 9411;
constexpr int32_t kKeySourceOption = 9312;
constexpr int32_t kKeyTargetOption = 9313;
constexpr int32_t kKeyImagesSourceOption = 9412;
constexpr int32_t kKeyImagesTargetOption = 9413;
constexpr int32_t kKeyFurtherFlag = 9414;
constexpr uint32_t kDeviceLinkClass = 0x6C696E6B;  // 'link'

// A need-condition: every key reads 1.
struct CMMNeedKey {
    int32_t key;
    bool integer;
};
using CMMNeedCondition = std::vector<CMMNeedKey>;

class GmtCMMProfileSettings {
public:
    explicit GmtCMMProfileSettings(GmtProfileEditorTool* tool) : tool(tool), data(true) {
        need[0] = {{{1010, false}, {13000, false}, {13001, true}}, {{1010, false}, {13000, false}, {13200, false}}};
        need[1] = {{{13002, false}, {1010, false}, {13003, true}}, {{1010, false}, {13002, false}, {13201, false}}};
    }

    GmtProfileEditorTool* tool;
    GmtCMMDataProfile data;
    std::vector<CMMNeedCondition> need[2];
};

std::vector<std::unique_ptr<GmtCMMProfileSettings>>& CMMRegistry() {
    static std::vector<std::unique_ptr<GmtCMMProfileSettings>> registry;
    return registry;
}

GmtCMMProfileSettings* CMMFind(GmtProfileEditorTool* tool) {
    for (const std::unique_ptr<GmtCMMProfileSettings>& settings : CMMRegistry())
        if (settings->tool == tool) return settings.get();
    return nullptr;
}

void CMMLoadSlots(GmtProfileEditorTool& tool, GmtCMMCategoryData& category, int32_t base, int32_t first) {
    for (int32_t slot = first; slot < GotColorManagementCategoryDatabase::kSlotCount; slot += 2)
        category.SelectProfile(LoadProfileICC(*tool.GetProfile(), base + slot), slot);
}

void CMMLoad(GmtCMMProfileSettings& settings) {
    GmtProfileEditorTool& tool = *settings.tool;
    GmtCMMDataProfile& data = settings.data;
    GmtCMMCategoryData& first = *data.GetObjectsCategory();
    GmtCMMCategoryData& second = *data.GetImagesCategory();
    first.SetCMMMode(tool.GetBoolean(cm::kKeyEnabled) ? 1 : 2);
    second.SetCMMMode(tool.GetBoolean(cm::kKeyImagesEnabled) ? 1 : 2);
    data.SetAllObjectsSame(tool.GetBoolean(cm::kKeySameForAll));
    first.SetSameAsSource(tool.GetBoolean(cm::kKeyTargetIsSource));
    second.SetSameAsSource(tool.GetBoolean(cm::kKeyImagesTargetIsSource));
    data.SetEngineType(cm::EngineCode(tool.GetInteger(kKeyEngine)));
    first.SetRenderingIntent(tool.GetInteger(kKeyIntent));
    second.SetRenderingIntent(tool.GetInteger(kKeyImagesIntent));
    data.SetUseBlackPointCompensation(tool.GetInteger(kKeyFurtherFlag));
    CMMLoadSlots(tool, first, cm::kSlotBase, 0);
    first.SetOverrideSourceProfiles(tool.GetBoolean(kKeySourceOption) ? 1 : 2);
    if (!first.sameAsSource) {
        CMMLoadSlots(tool, first, cm::kSlotBase, 1);
        first.SetOverrideTargetProfiles(tool.GetBoolean(kKeyTargetOption) ? 1 : 2);
    }
    if (data.allObjectsSame) return;
    CMMLoadSlots(tool, second, cm::kImageSlotBase, 0);
    second.SetOverrideSourceProfiles(tool.GetBoolean(kKeyImagesSourceOption) ? 1 : 2);
    if (!second.sameAsSource) {
        CMMLoadSlots(tool, second, cm::kImageSlotBase, 1);
        second.SetOverrideTargetProfiles(tool.GetBoolean(kKeyImagesTargetOption) ? 1 : 2);
    }
}

void CMMClear(GmtProfileEditorTool& tool, int32_t base, int32_t first) {
    for (int32_t slot = first; slot < GotColorManagementCategoryDatabase::kSlotCount; slot += 2)
        SetICCProfile(*tool.GetProfile(), base + slot, nullptr);
}

void CMMSaveSlots(GmtProfileEditorTool& tool, const GmtCMMCategoryData& category, int32_t base, int32_t first) {
    for (int32_t slot = first; slot < GotColorManagementCategoryDatabase::kSlotCount; slot += 2)
        SetICCProfile(*tool.GetProfile(), base + slot, category.GetSlot(slot).GetReader());
}

void CMMSaveCategory(GmtProfileEditorTool& tool, const GmtCMMCategoryData& category, bool off, int32_t base,
                     int32_t sourceKey, int32_t targetKey) {
    if (off) {
        CMMClear(tool, base, 0);
        CMMClear(tool, base, 1);
        tool.SetBoolean(sourceKey, false);
        tool.SetBoolean(targetKey, false);
        return;
    }
    CMMSaveSlots(tool, category, base, 0);
    tool.SetBoolean(sourceKey, category.overrideSourceProfiles != 2);
    if (category.sameAsSource) {
        CMMClear(tool, base, 1);
        tool.SetBoolean(targetKey, false);
    } else {
        CMMSaveSlots(tool, category, base, 1);
        tool.SetBoolean(targetKey, category.overrideTargetProfiles != 2);
    }
}

void CMMSave(GmtCMMProfileSettings& settings) {
    GmtProfileEditorTool& tool = *settings.tool;
    GmtCMMDataProfile& data = settings.data;
    const GmtCMMCategoryData& first = *data.GetObjectsCategory();
    const GmtCMMCategoryData& second = *data.GetImagesCategory();
    tool.SetBoolean(cm::kKeySameForAll, data.allObjectsSame);
    tool.SetBoolean(cm::kKeyEnabled, first.cmmMode != 2);
    tool.SetBoolean(cm::kKeyImagesEnabled, second.cmmMode != 2);
    tool.SetBoolean(cm::kKeyTargetIsSource, first.sameAsSource);
    tool.SetBoolean(cm::kKeyImagesTargetIsSource, second.sameAsSource);
    tool.SetInteger(kKeyIntent, first.renderingIntent);
    tool.SetInteger(kKeyImagesIntent, second.renderingIntent);
    const int32_t engine = cm::EngineCode(data.engineType);
    tool.SetInteger(kKeyEngine, engine);
    tool.SetInteger(kKeyImagesEngine, engine);
    tool.SetInteger(kKeyFurtherFlag, data.useBlackPointCompensation);
    CMMSaveCategory(tool, first, first.cmmMode == 2, cm::kSlotBase, kKeySourceOption, kKeyTargetOption);
    CMMSaveCategory(tool, second, data.allObjectsSame || second.cmmMode == 2, cm::kImageSlotBase,
                    kKeyImagesSourceOption, kKeyImagesTargetOption);
}

GmtCMMCategoryData& CMMCategoryOf(GmtCMMDataProfile& data, int32_t side) {
    return side == 1 ? static_cast<GmtCMMCategoryData&>(*data.GetObjectsCategory())
                     : static_cast<GmtCMMCategoryData&>(*data.GetImagesCategory());
}

std::unique_ptr<GmtCMMDefaultSettings>& CMMDefaults() {
    static std::unique_ptr<GmtCMMDefaultSettings> defaults;
    return defaults;
}

// The engine's generic profile of a colour space, or an empty path.
GPathName CMMGenericProfile(const char* leaf) {
    try {
        const GPathName path{GPathName(kSpecialFolderICC), GPathName(GString(leaf))};
        if (!GFileSystem::FileExistsNoThrow(path)) return GPathName();
        GICCProfileReader reader(path);
        if (!reader.IsValid() || reader.GetDeviceClass() == kDeviceLinkClass) return GPathName();
        return path;
    } catch (const GException&) {
        return GPathName();
    }
}

}  // namespace

void RegisterCMMSettings(GmtProfileEditorTool* tool) {
    if (!tool) return;
    UnregisterCMMSettings(tool);
    std::unique_ptr<GmtCMMProfileSettings> settings(new GmtCMMProfileSettings(tool));
    CMMLoad(*settings);
    CMMRegistry().push_back(std::move(settings));
}

void UnregisterCMMSettings(GmtProfileEditorTool* tool) {
    std::vector<std::unique_ptr<GmtCMMProfileSettings>>& registry = CMMRegistry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if ((*it)->tool != tool) continue;
        registry.erase(it);
        return;
    }
}

GmtCMMDataProfile* GetCMMData(GmtProfileEditorTool* tool) {
    GmtCMMProfileSettings* settings = CMMFind(tool);
    return settings ? &settings->data : nullptr;
}

void SaveCMMSettings(GmtProfileEditorTool* tool) {
    if (GmtCMMProfileSettings* settings = CMMFind(tool)) CMMSave(*settings);
}

bool IsColorManagementEnabled(GmtProfileEditorTool* tool, int32_t side) {
    GmtCMMProfileSettings* settings = CMMFind(tool);
    if (!settings) return false;
    GmtCMMDataProfile& data = settings->data;
    return CMMCategoryOf(data, side == 1 || data.allObjectsSame ? 1 : 0).cmmMode == 1;
}

bool IsColorManagementNeeded(GmtProfileEditorTool* tool, int32_t side) {
    GmtCMMProfileSettings* settings = CMMFind(tool);
    if (!settings) return false;
    if (CMMCategoryOf(settings->data, side == 1 ? 1 : 0).cmmMode == 1) return true;
    for (const CMMNeedCondition& condition : settings->need[side == 1 ? 0 : 1]) {
        bool holds = true;
        for (const CMMNeedKey& need : condition)
            holds = holds && (need.integer ? tool->GetInteger(need.key) == 1 : tool->GetBoolean(need.key));
        if (holds) return true;
    }
    return false;
}

void GmtCMMDefaultPart::SetTargetFollowsSource(bool flag) {
    fTargetFollowsSource = flag;
    if (!flag) return;
    for (int32_t slot = 0; slot < GotColorManagementCategoryDatabase::kSlotCount; slot += 2)
        fPaths[slot + 1] = fPaths[slot];
    targetOption = sourceOption;
}

void GmtCMMDefaultPart::SetProfilePath(int32_t slot, const GPathName& path) {
    if (slot >= 0 && slot < GotColorManagementCategoryDatabase::kSlotCount) fPaths[slot] = path;
}

const GPathName& GmtCMMDefaultPart::GetProfilePath(int32_t slot) const {
    static const GPathName none;
    return slot >= 0 && slot < GotColorManagementCategoryDatabase::kSlotCount ? fPaths[slot] : none;
}

GmtCMMDefaultSettings& GetCMMDefaultSettings() {
    std::unique_ptr<GmtCMMDefaultSettings>& defaults = CMMDefaults();
    if (defaults) return *defaults;
    defaults.reset(new GmtCMMDefaultSettings());
    const char* const generic[] = {"Generic Palvenne Gray.icm", "Generic Palvenne RGB.icm",
                                   "Generic Palvenne CMYK.icm", "Generic Palvenne Lab.icm"};
    for (GmtCMMDefaultPart& part : defaults->parts) {
        part.SetTargetFollowsSource(true);
        for (int32_t space = 0; space < GmtCMMCategoryData::kSpaceCount; ++space) {
            const GPathName path = CMMGenericProfile(generic[space]);
            part.SetProfilePath(2 * space, path);
            part.SetProfilePath(2 * space + 1, path);
        }
        part.sourceOption = 2;
        part.targetOption = 2;
    }
    return *defaults;
}

void ReleaseCMMDefaultSettings() { CMMDefaults().reset(); }

bool EnableColorManagement(GmtProfileEditorTool* tool, int32_t side) {
    GmtCMMDataProfile* data = GetCMMData(tool);
    if (!data) return false;
    const GmtCMMDefaultSettings& defaults = GetCMMDefaultSettings();
    const GmtCMMDefaultPart& part = defaults.parts[side == 1 || defaults.allObjectsSame ? 0 : 1];
    for (int32_t slot = 0; slot < GotColorManagementCategoryDatabase::kSlotCount; ++slot)
        if (part.GetProfilePath(slot).GetString().IsEmpty()) return false;
    GmtCMMCategoryData& category = CMMCategoryOf(*data, side == 1 ? 1 : 0);
    category.SetSameAsSource(part.GetTargetFollowsSource());
    category.SetRenderingIntent(part.renderingIntent);
    for (int32_t slot = 0; slot < GotColorManagementCategoryDatabase::kSlotCount; ++slot)
        if (slot % 2 == 0 || !part.GetTargetFollowsSource())
            category.SelectProfile(std::unique_ptr<GICCProfileReader>(new GICCProfileReader(part.GetProfilePath(slot))),
                                   slot);
    category.SetOverrideSourceProfiles(part.sourceOption);
    if (!part.GetTargetFollowsSource()) category.SetOverrideTargetProfiles(part.targetOption);
    category.SetCMMMode(1);
    SaveCMMSettings(tool);
    return true;
}
