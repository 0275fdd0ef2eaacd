#pragma once
// The colour-management settings of a version-2 profile, shared by the
// colour-management conversion, the ICC tagging fixes and the ICC tag
// checks. Two categories of keys: 0 (92xx/93xx: all objects when 9295 is
// on, else everything but images) and 1 (93xx/94xx: images, used only when
// 9295 is off). A profile slot is base + 2 x space + side (base 9300 or
// 9400; space 0 Gray, 1 RGB, 2 CMYK, 3 Lab; side 0 source, 1 target); its
// description is under the slot key, its bytes under the key + 20.
#include <cstdint>

class GPathName;
class GmProfile;

namespace GmColorManagement {

constexpr int32_t kKeySameForAll = 9295;
constexpr int32_t kKeyEnabled = 9298;
constexpr int32_t kKeyImagesEnabled = 9398;
constexpr int32_t kKeyTargetIsSource = 9299;
constexpr int32_t kKeyImagesTargetIsSource = 9399;
constexpr int32_t kSlotBase = 9300;
constexpr int32_t kImageSlotBase = 9400;
constexpr int32_t kSpaceCount = 4;

// The slot of a category (0, 1), space (0-3) and side (0 source, 1 target).
int32_t SlotKey(int32_t category, int32_t space, int32_t side);

// The key whose stored value applies in place of the given one: image keys
// fall back on the keys of all objects when 9295 is on, image targets on
// image sources when 9399 is on, and targets of all objects on their
// sources when 9299 is on, in that order.
int32_t ColorKeyFallBack(const GmProfile& profile, int32_t key);

// Whether colour management is on for images (9298 when 9295 is on).
bool ImagesEnabled(const GmProfile& profile);

// The code a visitor takes for a stored rendering intent (0 object
// defined, 1 perceptual, 2 saturation, 3 relative and 4 absolute
// colorimetric); an unknown value is 0.
int32_t RenderingIntentCode(int32_t stored);

// The colour engine of 9311: 2 and 3 as they are, anything else 1.
int32_t EngineCode(int32_t stored);

// Fills the file at the path with the target profile of the category and
// space, or its fall-back; false when neither slot holds a profile (the
// file then holds none).
bool FillTargetProfileFile(const GmProfile& profile, int32_t category, int32_t space, const GPathName& path);

// The template of the temporary files through which stored profiles reach
// the visitors.
constexpr const char* kTemporaryICCTemplate = "CrProfile_XXX.icm";

}  // namespace GmColorManagement
