/*
 * Pushes one slot's colour settings into the shared settings context, and checks the profile files
 * that such settings name. Applying sets the mode, conversion and side values, then fills the
 * source and destination place of each family, and throws at the first file that does not serve.
 * Checking walks the paths of one direction without touching the context, answers with a bool and
 * enters file times in the caller's table.
 */
#include "GDCICCProfiles.h"

#include <memory>

#include "GCSettingsContext.h"
#include "GDCException.h"
#include "GFileSystem.h"

namespace {

// The order in which a slot's places are set.
constexpr int32_t kGDCApplyOrder[] = {2, 3, 4, 8};
// The order in which a direction's profiles are checked.
constexpr int32_t kGDCCheckOrder[] = {3, 4, 2, 8};

const GPathName& GDCEmptyPath() {
    static const GPathName empty;
    return empty;
}

// Any failure of the existence test counts as a missing file.
bool GDCFileExists(const GPathName& path) {
    try {
        return GFileSystem::FileExists(path);
    } catch (...) {
        return false;
    }
}

// An empty path is passed on with a null profile instead of being skipped, so the context is told
// of each place, used or not.
void GDCSetProfile(int32_t family, int32_t direction, int32_t slot, const GPathName& path) {
    GCSettingsContext& context = GCSettingsContext::Instance();
    if (path.GetString().IsEmpty()) {
        context.SetProfile(family, direction, slot, nullptr, path);
    } else {
        if (!GDCFileExists(path)) throw GDCException(2018);
        // The pointer owns the profile until both tests have passed, so a throw frees it. An RGB
        // file (3) in the CMYK place (4) ends in 2015.
        std::unique_ptr<GCICCProfile> profile(new GCICCProfile(path));
        const int32_t kind = profile->GetColorSpaceKind();
        if (kind == 0) throw GDCException(2014);
        if (kind != family) throw GDCException(2015);
        context.SetProfile(family, direction, slot, profile.release(), path);
    }
    context.NoticeProfileSet(family, direction, slot);
}

}  // namespace

GDCICCProfiles::~GDCICCProfiles() = default;

const GPathName& GDCICCProfiles::GetPath(int32_t family) const {
    switch (family) {
        case 2: return gray;
        case 3: return rgb;
        case 4: return cmyk;
        case 8: return lab;
        default: return GDCEmptyPath();
    }
}

void GDCICCProfiles::SetPath(int32_t family, const GPathName& path) {
    switch (family) {
        case 2: gray = path; break;
        case 3: rgb = path; break;
        case 4: cmyk = path; break;
        case 8: lab = path; break;
        default: break;
    }
}

GDCColourSettings::~GDCColourSettings() = default;

namespace GDCColour {

int32_t FamilyOfFile(const GPathName& path) {
    GCICCProfile profile(path);
    return profile.GetColorSpaceKind();
}

void ApplyColourSlot(const GDCColourSettings* settings, int32_t slot) {
    GCSettingsContext& context = GCSettingsContext::Instance();
    if (!settings || !settings->enabled) {
        context.SetMode(slot, GCSettingsContext::kModeOff);
        return;
    }
    context.SetMode(slot, GCSettingsContext::kModeOn);
    context.SetConversion(slot, settings->conversion);
    const bool same = settings->destinationIsSource;
    // With source value 1 and destination value 5, destinationIsSource sends 1 and 1.
    context.SetSideValues(slot, settings->sourceValue, same ? settings->sourceValue : settings->destinationValue);
    const GDCICCProfiles& destination = same ? settings->source : settings->destination;
    // Both sides of a family are set before the next one. If the source CMYK file is missing, gray
    // and RGB are already set on both sides and the slot's mode is on.
    for (int32_t family : kGDCApplyOrder) {
        GDCSetProfile(family, GCSettingsContext::kSource, slot, settings->source.GetPath(family));
        GDCSetProfile(family, GCSettingsContext::kDestination, slot, destination.GetPath(family));
    }
}

void SwitchColourOff() {
    GCSettingsContext& context = GCSettingsContext::Instance();
    context.SetMode(0, GCSettingsContext::kModeOff);
    context.SetMode(1, GCSettingsContext::kModeOff);
}

void ApplyColourOptions(int32_t option, bool flag) {
    GCSettingsContext& context = GCSettingsContext::Instance();
    if (option != -1) context.SetGlobalOption(option);
    context.SetLayerOption(option, flag);
}

bool CheckColourSettings(int32_t direction, const GDCColourSettings& settings, GDCICCStamps& stamps) {
    if (direction == 1 && settings.destinationIsSource) return true;
    const GDCICCProfiles& profiles = direction == 0 ? settings.source : settings.destination;
    // The first profile that fails ends the walk, so files after it get no entry in the stamps.
    for (int32_t family : kGDCCheckOrder) {
        const GPathName& path = profiles.GetPath(family);
        if (path.GetString().IsEmpty()) continue;
        if (!CheckICCProfile(path, family, stamps)) return false;
    }
    return true;
}

bool CheckICCProfile(const GPathName& path, int32_t family, GDCICCStamps& stamps) {
    if (!GDCFileExists(path)) return false;
    GDate stamp;
    try {
        GFileSystem::GetModificationDate(path, stamp);
    } catch (...) {
        return false;
    }
    const bool fits = FamilyOfFile(path) == family;
    // A profile of the wrong family is entered too; a missing file or an unreadable date has
    // returned before this point.
    stamps.Set(path, stamp);
    return fits;
}

}  // namespace GDCColour
