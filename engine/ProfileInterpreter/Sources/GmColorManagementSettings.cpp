/*
 * Resolves which stored colour-management key really applies and turns stored codes into the ones
 * visitors take. ColorKeyFallBack rewrites a key step by step, and ImagesEnabled and
 * FillTargetProfileFile use its result. The switches are read from the profile on each call, with
 * nothing cached.
 */
#include "GmColorManagementSettings.h"

#include "GPathName.h"
#include "GmProfile.h"
#include "GmProfileData.h"
#include "GmProfileVisitorBuilder.h"

namespace {

namespace build = GmProfileBuild;

bool GmCMSwitch(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

// A target slot of all objects, or its source when the targets are the
// sources.
int32_t GmCMTargetOfAll(const GmProfile& profile, int32_t key) {
    // Targets are the odd keys 9301 to 9307 and each source sits one below, so 9303 becomes 9302.
    const bool target = key >= 9301 && key <= 9307 && (key - 9300) % 2 == 1;
    return target && GmCMSwitch(profile, GmColorManagement::kKeyTargetIsSource) ? key - 1 : key;
}

}  // namespace

int32_t GmColorManagement::SlotKey(int32_t category, int32_t space, int32_t side) {
    return (category == 0 ? kSlotBase : kImageSlotBase) + 2 * space + side;
}

int32_t GmColorManagement::ColorKeyFallBack(const GmProfile& profile, int32_t key) {
    if (GmCMSwitch(profile, kKeySameForAll)) {
        // 9403 becomes 9303 here, then 9302 in the last step if 9299 is on; 9399 is not read on
        // this branch.
        if (key == 9398 || (key >= 9400 && key <= 9407) || key == 9410) key -= 100;
    } else if (GmCMSwitch(profile, kKeyImagesTargetIsSource)) {
        if (key == 9401 || key == 9403 || key == 9405 || key == 9407) key -= 1;
    }
    return GmCMTargetOfAll(profile, key);
}

bool GmColorManagement::ImagesEnabled(const GmProfile& profile) {
    return GmCMSwitch(profile, ColorKeyFallBack(profile, kKeyImagesEnabled));
}

int32_t GmColorManagement::RenderingIntentCode(int32_t stored) {
    // Indexed by the stored value: 3 gives 2 and 4 gives 1.
    static const int32_t kCodes[] = {0, 3, 4, 2, 1};
    return stored >= 0 && stored <= 4 ? kCodes[stored] : 0;
}

int32_t GmColorManagement::EngineCode(int32_t stored) { return stored == 2 || stored == 3 ? stored : 1; }

bool GmColorManagement::FillTargetProfileFile(const GmProfile& profile, int32_t category, int32_t space,
                                              const GPathName& path) {
    int32_t primary = 0, second = 0;
    if (category == 0) {
        primary = GmCMTargetOfAll(profile, SlotKey(0, space, 1));
        second = SlotKey(0, space, 0);
    } else {
        primary = ColorKeyFallBack(profile, SlotKey(1, space, 1));
        second = SlotKey(GmCMSwitch(profile, kKeySameForAll) ? 0 : 1, space, 0);
    }
    // The source slot is tried only when the first extraction fails; it can be the same key when
    // targets are sources.
    return ExtractProfileData(profile, primary, path) || ExtractProfileData(profile, second, path);
}
