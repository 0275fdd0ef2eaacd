// The colour-management levels of GCColorManipulation.
#include "GCColorManipulation.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"

namespace {

// Maps a lookup category to a stack: 3 reads images, any other value reads objects. The settings
// fallbacks below use the same mapping, so a lookup's levels and its settings value belong to the
// same stack.
int32_t GCStackOf(int32_t category) {
    return category == GCColorManipulation::kImageCategory ? GCColorManipulation::kImages
                                                           : GCColorManipulation::kObjects;
}

// Folds a model number into a row of the per-level profile tables: 2, 6 and 10 share row 0, while
// 8 and 13 share row 3. A model without a row, such as 5 or 9, gives -1, which callers must test
// for before indexing.
int32_t GCFamilyIndex(int32_t model) {
    switch (model) {
        case 2:
        case 6:
        case 10: return 0;
        case 3:
        case 7:
        case 11: return 1;
        case 4:
        case 12: return 2;
        case 8:
        case 13: return 3;
        default: return -1;
    }
}

// Leads back from a row to the family number the settings expect: model 11 folds to row 1 and is
// asked for there as family 3.
const int32_t kGCFamilies[4] = {2, 3, 4, 8};

bool GCValidSide(int32_t side) { return side == 0 || side == 1; }

}  // namespace

// Walks from the newest level down to the stack's base and stops at the first level whose visit
// returns true; the result says whether one did. Several lookups ignore the result: their visitor
// copies a field at each stop, so a field that is still neutral afterwards means that no level,
// base included, decided.
template <typename Visit>
bool GCColorManipulation::Search(int32_t category, Visit visit) const {
    const int32_t stack = GCStackOf(category);
    const auto& levels = stack == kImages ? fImages : fObjects;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        if (visit(**level)) return true;
    return visit(fBase[stack]);
}

// Any stack value other than kImages selects objects. Levels are held by pointer, so the returned
// reference survives later pushes, but not the popping of its own level.
GCCMMLevel& GCColorManipulation::Top(int32_t stack) {
    auto& levels = stack == kImages ? fImages : fObjects;
    return levels.empty() ? fBase[stack == kImages ? kImages : kObjects] : *levels.back();
}

void GCColorManipulation::PushLevel() {
    fObjects.push_back(std::make_unique<GCCMMLevel>());
    fImages.push_back(std::make_unique<GCCMMLevel>());
}

void GCColorManipulation::PopLevel() {
    bool engineNamed = false;
    if (!fObjects.empty()) {
        // Must be read before the pop destroys the level. The objects stack alone is checked
        // because SetEngineType records engines nowhere else.
        engineNamed = fObjects.back()->engine != -1;
        fObjects.pop_back();
    }
    if (!fImages.empty()) fImages.pop_back();
    // A level that chose an engine hands the choice back to the levels below.
    if (!engineNamed) return;
    // Asked after the pop, so the remaining levels answer, or the selected engine when none names
    // one. If a level with engine 3 was popped above one with engine 2, then 2 is installed again;
    // the comparison avoids reinstalling an engine already in place.
    const int32_t engine = GetEngineType();
    if (engine != GCConverterFactory::GetInstalledEngine()) GCConverterFactory::Install(engine);
}

void GCColorManipulation::ResetLevels() {
    fObjects.clear();
    fImages.clear();
    fBase[0] = GCCMMLevel();
    fBase[1] = GCCMMLevel();
}

int32_t GCColorManipulation::GetFlags(int32_t which) const {
    // Bits 0 to 30 are accepted, which keeps the shift clear of the sign bit of the 32-bit word.
    if (which < 0 || which > 30) return 0;
    int32_t word = 0;
    // The nearest nonzero word answers for every bit; words of different levels are not merged.
    // With 4 on top of a level holding 1, bit 2 reads 1 and bit 0 reads 0.
    Search(0, [&](const GCCMMLevel& level) {
        word = level.options;
        return word != 0;
    });
    return (word >> which) & 1;
}

void GCColorManipulation::SetOption(int32_t which, bool on) {
    if (which < 0 || which > 30) return;
    GCCMMLevel& level = Top(kObjects);
    if (on)
        level.options |= 1 << which;
    else
        level.options &= ~(1 << which);
}

bool GCColorManipulation::IsColorManaged(int32_t category) const {
    int32_t mode = 0;
    Search(category, [&](const GCCMMLevel& level) {
        mode = level.cmmMode;
        return mode != 0;
    });
    // The settings are consulted only when no level chose. A level's 2 (off) ends the search and
    // gives false whatever the settings say.
    if (mode == 0) mode = GCSettingsContext::Instance().GetMode(GCStackOf(category));
    return mode == GCSettingsContext::kModeOn;
}

bool GCColorManipulation::GetRenderingIntent(int32_t category, int32_t& intent) const {
    int32_t found = -2;
    Search(category, [&](const GCCMMLevel& level) {
        found = level.renderingIntent;
        return found != -2;
    });
    if (found == -2) {
        const int32_t conversion = GCSettingsContext::Instance().GetConversion(GCStackOf(category));
        // A settings conversion outside 1 to 4 is no intent: the method then returns false and
        // leaves the caller's variable untouched.
        if (conversion >= 1 && conversion <= 4) found = conversion;
    }
    if (found == -2) return false;
    intent = found;
    return true;
}

GICCProfileReader* GCColorManipulation::GetProfile(int32_t model, int32_t side, int32_t category) const {
    const int32_t family = GCFamilyIndex(model);
    if (family < 0 || !GCValidSide(side)) return nullptr;
    GICCProfileReader* profile = nullptr;
    const bool decided = Search(category, [&](const GCCMMLevel& level) {
        // The mode decides, not the pointer: 2 ends the search with null, and so does 1 when the
        // level holds no profile. The settings are asked only if every level's mode was 0.
        const int32_t mode = level.profileModes[family][side];
        if (mode == 1) profile = level.profiles[family][side].get();
        return mode != 0;
    });
    if (decided) return profile;
    return GCSettingsContext::Instance().GetProfile(kGCFamilies[family], side, GCStackOf(category));
}

int32_t GCColorManipulation::GetOverrideSourceProfiles(int32_t category) const {
    int32_t value = 0;
    Search(category, [&](const GCCMMLevel& level) {
        value = level.overrideSource;
        return value != 0;
    });
    if (value == 0) value = GCSettingsContext::Instance().GetSourceValue(GCStackOf(category));
    // With neither a level nor the settings deciding, 2 applies: the output intent's profile does
    // not replace the side's own.
    return value != 0 ? value : 2;
}

int32_t GCColorManipulation::GetOverrideTargetProfiles(int32_t category) const {
    int32_t value = 0;
    Search(category, [&](const GCCMMLevel& level) {
        value = level.overrideTarget;
        return value != 0;
    });
    if (value == 0) value = GCSettingsContext::Instance().GetDestinationValue(GCStackOf(category));
    return value != 0 ? value : 2;
}

GICCProfileReader* GCColorManipulation::FindMappedProfile(const ColorTypePair& pair, int32_t category) const {
    const GCDeviceLinkMapping::Key key(pair.source, pair.target);
    GICCProfileReader* profile = nullptr;
    Search(category, [&](const GCCMMLevel& level) {
        int32_t mode = 0;
        for (const auto& entry : level.deviceLinkModes)
            if (entry.first == key) mode = entry.second;
        GICCProfileReader* here = level.deviceLinks.Find(pair.source, pair.target);
        // Mode 2 is tested first, so it hides even a link stored in the same level. Otherwise a
        // link without a mode is enough to stop here, and mode 1 without a link ends the search
        // with null. Unlike GetProfile, this lookup has no settings fallback.
        if (mode == 2) return true;
        if (mode == 1 || here) {
            profile = here;
            return true;
        }
        return false;
    });
    return profile;
}

bool GCColorManipulation::GetBlackPointCompensation(int32_t) const {
    // The flag is written into the objects stack and belongs to the engines
    // that offer it: a level of another engine is not read.
    bool on = false;
    Search(0, [&](const GCCMMLevel& level) {
        // The separate flag tells an explicit false from no choice at all. The engine tested is
        // the level's own field, so a level still at -1 is passed over even when a lower level
        // names engine 2.
        if (!level.blackPointCompensationSet || (level.engine != 2 && level.engine != 3)) return false;
        on = level.blackPointCompensation;
        return true;
    });
    return on;
}

int32_t GCColorManipulation::GetEngineType() const {
    int32_t engine = -1;
    Search(0, [&](const GCCMMLevel& level) {
        engine = level.engine;
        return engine != -1;
    });
    return engine != -1 ? engine : GCColorEngines::GetSelected();
}

void GCColorManipulation::SetCMMMode(int32_t mode, int32_t stack) { Top(stack).cmmMode = mode; }

void GCColorManipulation::SetEngineType(int32_t engine) {
    if (engine == -1) return;
    // Installing comes first: if it raises for an unknown number, the level keeps the engine it
    // had.
    GCConverterFactory::Install(engine);
    Top(kObjects).engine = engine;
}

void GCColorManipulation::SetRenderingIntent(int32_t intent, int32_t stack) { Top(stack).renderingIntent = intent; }

void GCColorManipulation::SetBlackPointCompensation(bool on) {
    GCCMMLevel& level = Top(kObjects);
    level.blackPointCompensation = on;
    level.blackPointCompensationSet = true;
}

void GCColorManipulation::SetOverrideSourceProfiles(int32_t value, int32_t stack) { Top(stack).overrideSource = value; }

void GCColorManipulation::SetOverrideTargetProfiles(int32_t value, int32_t stack) { Top(stack).overrideTarget = value; }

void GCColorManipulation::SetProfile(int32_t family, int32_t side, GICCProfileReader* profile, int32_t stack) {
    // Ownership is taken before the checks, so a profile passed with an invalid family or side is
    // still freed.
    std::unique_ptr<GICCProfileReader> owned(profile);
    const int32_t index = GCFamilyIndex(family);
    if (index < 0 || !GCValidSide(side)) return;
    // Storing does not activate: GetProfile returns this profile only while the same level's mode
    // for the slot is 1, which SetProfileMode sets.
    Top(stack).profiles[index][side] = std::move(owned);
}

void GCColorManipulation::SetProfileMode(int32_t family, int32_t side, int32_t mode, int32_t stack) {
    const int32_t index = GCFamilyIndex(family);
    if (index < 0 || !GCValidSide(side)) return;
    Top(stack).profileModes[index][side] = mode;
}

void GCColorManipulation::SetMappedProfile(const ColorTypePair& key, GICCProfileReader* profile, int32_t stack) {
    Top(stack).deviceLinks.Add(key.source, key.target, profile);
}

void GCColorManipulation::SetMappedProfileMode(const ColorTypePair& key, int32_t mode, int32_t stack) {
    auto& modes = Top(stack).deviceLinkModes;
    const GCDeviceLinkMapping::Key k(key.source, key.target);
    // An existing entry is overwritten, so repeated calls for one pair do not grow the list.
    for (auto& entry : modes)
        if (entry.first == k) {
            entry.second = mode;
            return;
        }
    modes.emplace_back(k, mode);
}
