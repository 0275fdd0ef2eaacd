/*
 * Keeps the colour settings in one shared object and, beside it, three process-wide values: the
 * selected engine, the XYZ profile and the start count. Slot accessors check their arguments
 * first, so a bad slot, family or direction is ignored on writing and gives a neutral value on
 * reading. Selecting an engine installs its converter factory and records the number. The last
 * stop undoes all of this together, so pointers fetched from here earlier must not be used after
 * it.
 */
#include "GCSettingsContext.h"

#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GStringTable.h"

namespace {

const GStringTableItem kGCColorStrings[] = {
    {kGCErrNoColorManagement, "No Color Management support available"},
    {kGCErrUnknownEngine, "Unknown color engine"},
    {kGCErrEngineFailure, "The color engine failed"},
};

int32_t gGCSelectedEngine = GCColorEngines::kLittleCMS;
std::unique_ptr<GCICCProfile> gGCXYZProfile;
int32_t gGCStarts = 0;

}  // namespace

GCSettingsContext& GCSettingsContext::Instance() {
    static GCSettingsContext context;
    return context;
}

// The list begins with one entry because the layer accessors call back() on it without checking
// for emptiness.
GCSettingsContext::GCSettingsContext() { fEntries.emplace_back(); }

void GCSettingsContext::AddEntry() { fEntries.emplace_back(); }

// With a single entry nothing is removed, yet its engine is still selected again.
void GCSettingsContext::DropNewestEntry() {
    if (fEntries.size() > 1) fEntries.pop_back();
    GCColorEngines::Select(fEntries.back().engine);
}

void GCSettingsContext::SwitchNewestEntryOn() { fEntries.back().on = true; }

void GCSettingsContext::SetMode(int32_t slot, int32_t mode) {
    if (slot >= 0 && slot < kSlotCount) fSlots[slot].mode = mode;
}

int32_t GCSettingsContext::GetMode(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? fSlots[slot].mode : kModeOff;
}

void GCSettingsContext::SetConversion(int32_t slot, int32_t conversion) {
    if (slot >= 0 && slot < kSlotCount) fSlots[slot].conversion = conversion;
}

int32_t GCSettingsContext::GetConversion(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? fSlots[slot].conversion : 0;
}

void GCSettingsContext::SetSideValues(int32_t slot, int32_t source, int32_t destination) {
    if (slot < 0 || slot >= kSlotCount) return;
    fSlots[slot].source = source;
    fSlots[slot].destination = destination;
}

int32_t GCSettingsContext::GetSourceValue(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? fSlots[slot].source : 0;
}

int32_t GCSettingsContext::GetDestinationValue(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? fSlots[slot].destination : 0;
}

// Maps the sparse family numbers to rows of the places table, so Lab, family 8, lands in row 3.
// The -1 for other numbers must be caught by ValidPlace before any indexing.
int32_t GCSettingsContext::FamilyIndex(int32_t family) {
    switch (family) {
        case 2: return 0;
        case 3: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return -1;
    }
}

bool GCSettingsContext::ValidPlace(int32_t family, int32_t direction, int32_t slot) {
    return FamilyIndex(family) >= 0 && (direction == kSource || direction == kDestination) && slot >= 0 &&
           slot < kSlotCount;
}

// Ownership passes before the place is checked, so a profile sent to an invalid place is deleted,
// not leaked. The path is kept only along with a profile. The set mark is left alone: only
// NoticeProfileSet raises it, and it can be true where no profile is held.
void GCSettingsContext::SetProfile(int32_t family, int32_t direction, int32_t slot, GCICCProfile* profile,
                                   const GPathName& path) {
    std::unique_ptr<GCICCProfile> owned(profile);
    if (!ValidPlace(family, direction, slot)) return;
    Place& place = fSlots[slot].places[FamilyIndex(family)][direction];
    place.profile = std::move(owned);
    place.path = place.profile ? path : GPathName();
}

GCICCProfile* GCSettingsContext::GetProfile(int32_t family, int32_t direction, int32_t slot) const {
    if (!ValidPlace(family, direction, slot)) return nullptr;
    return fSlots[slot].places[FamilyIndex(family)][direction].profile.get();
}

GPathName GCSettingsContext::GetProfilePath(int32_t family, int32_t direction, int32_t slot) const {
    if (!ValidPlace(family, direction, slot)) return GPathName();
    return fSlots[slot].places[FamilyIndex(family)][direction].path;
}

void GCSettingsContext::NoticeProfileSet(int32_t family, int32_t direction, int32_t slot) {
    if (ValidPlace(family, direction, slot)) fSlots[slot].places[FamilyIndex(family)][direction].set = true;
}

bool GCSettingsContext::IsProfileSet(int32_t family, int32_t direction, int32_t slot) const {
    return ValidPlace(family, direction, slot) && fSlots[slot].places[FamilyIndex(family)][direction].set;
}

void GCSettingsContext::SetLayerOption(int32_t option, bool flag) {
    fEntries.back().option = option;
    fEntries.back().flag = flag;
}

// Replacing each slot with a new one deletes its profiles and clears its set marks. The selected
// engine lives outside this object and is not touched here.
void GCSettingsContext::Reset() {
    fEntries.clear();
    fEntries.emplace_back();
    for (Slot& slot : fSlots) slot = Slot();
    fGlobalOption = -1;
}

void GCColorEngines::GetIdentifiers(GTable<int32_t>& out) {
    out.RemoveAll();
    for (int32_t engine = 0; engine <= 4; ++engine)
        if (GCConverterFactory::IsAvailable(engine)) out.Append(engine);
}

// Availability is tested first because installing an engine this build lacks would replace the
// working factory with the unavailable one.
bool GCColorEngines::Select(int32_t identifier) {
    if (!GCConverterFactory::IsAvailable(identifier)) return false;
    GCConverterFactory::Install(identifier);
    gGCSelectedEngine = identifier;
    return true;
}

int32_t GCColorEngines::GetSelected() { return gGCSelectedEngine; }

void GCXYZProfile::Install(GCICCProfile* profile) { gGCXYZProfile.reset(profile); }

GCICCProfile* GCXYZProfile::Get() { return gGCXYZProfile.get(); }

void GCColorManagement::Start() {
    if (gGCStarts++ == 0)
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGCColorStrings,
                                 static_cast<int32_t>(sizeof kGCColorStrings / sizeof kGCColorStrings[0]));
}

// Starts and stops must pair up: after two starts the first stop only lowers the count to 1, and
// the second does the reset. A stop without a start does nothing, so the count never falls below
// zero.
void GCColorManagement::Stop() {
    if (gGCStarts > 0 && --gGCStarts == 0) {
        GCSettingsContext::Instance().Reset();
        GCColorManipulation::Instance().ResetLevels();
        gGCXYZProfile.reset();
        gGCSelectedEngine = GCColorEngines::kLittleCMS;
        GCConverterFactory::Install(GCColorEngines::kLittleCMS);
        GCConverterFactory::Release();
    }
}

bool GCColorManagement::IsStarted() { return gGCStarts > 0; }
