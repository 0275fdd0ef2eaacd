/*
 * Wraps engine ICC profiles in shared handles, keeps the default profile of each colour kind and
 * conversion side, and walks the profiles installed on the system. Lookups of a default go through
 * Get, which asks the engine first, installs a shipped file where the engine has none, and passes
 * the result to Wrap. Wrap files handles in fTable by engine profile, so repeated lookups give the
 * same handle while the engine's profile is unchanged. The iterator builds its handles from
 * installed records, whose files are opened only when GetProfile is called.
 */
#include "ICCProfile.h"

#include <cstring>
#include <stdexcept>

#include "EngineTypes.h"
#include "GBuffer.h"
#include "GCSettingsContext.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GString.h"
#include "ResourceLocations.h"

namespace KvelColor {

namespace {

const char kProfileFolder[] = "Default_Colorprofiles";

// The first folder of shipped default profiles, unset when there is none.
KvelSys::FileSpec ShippedFile(const char* name) {
    const std::vector<KvelSys::FileSpec> folders = KvelSys::FindFolders(kProfileFolder, 1);
    KvelSys::FileSpec file;
    if (folders.empty()) return file;
    file = folders.front();
    // A refused name clears the result, so that callers do not take the bare folder for the file.
    if (!file.SetFileName(std::string(name))) file.Clear();
    return file;
}

// A valid profile read from a shipped file; null when it cannot be had.
GCICCProfile* ReadShipped(const char* name) {
    KvelSys::FileSpec file = ShippedFile(name);
    if (!file.IsSet() || !file.Exists()) return nullptr;
    std::unique_ptr<GCICCProfile> profile(new GCICCProfile(ToEnginePath(file)));
    // The unique_ptr frees a rejected profile here; on success the caller owns the released
    // pointer.
    if (!profile->HasProfile() || !ICCProfile::IsValid(*profile)) return nullptr;
    return profile.release();
}

const char* DefaultFileName(ColorSpace kind) {
    // The null for other kinds is also the test by which GetDefaultProfile refuses None, Hsb and
    // Inks.
    switch (kind) {
        case Gray: return "GenGray.icm";
        case Rgb: return "sRGB_IEC61966-2-1_noBPC.icc";
        case Cmyk: return "ISOcoated.icc";
        case Lab: return "GenLab.icm";
        default: return nullptr;
    }
}

// The engine names the source direction 0, the registry's side 1.
int32_t EngineDirection(int32_t side) {
    return side == kSourceSide ? GCSettingsContext::kSource : GCSettingsContext::kDestination;
}

// Installs a copy of the profile in both setting sets of the engine.
void InstallInEngine(int32_t family, int32_t side, GCICCProfile& profile, const GPathName& path) {
    GCSettingsContext& settings = GCSettingsContext::Instance();
    for (int32_t slot = 0; slot < GCSettingsContext::kSlotCount; ++slot) {
        // Each slot gets a copy of its own, so the caller keeps its profile and the slots share no
        // object.
        settings.SetProfile(family, EngineDirection(side), slot, ICCProfile::Copy(profile), path);
        settings.NoticeProfileSet(family, EngineDirection(side), slot);
    }
}

bool SameRecord(const GCICCInfo& a, const GCICCInfo& b) {
    return a.path == b.path && a.description == b.description && a.space == b.space &&
           std::memcmp(a.digest, b.digest, sizeof a.digest) == 0;
}

}  // namespace

// --- ICCProfile -----------------------------------------------------------

bool ICCProfile::IsValid(GCICCProfile& profile) {
    if (!profile.HasProfile() || !profile.IsValid()) return false;
    // Kinds 2, 3, 4 and 8 are those GetColorSpace maps to Gray, Rgb, Cmyk and Lab. Kind 15 passes
    // here too, yet GetColorSpace throws for it, so a valid profile may still have no editor
    // colour space.
    switch (profile.GetColorSpaceKind()) {
        case 2:
        case 3:
        case 4:
        case 8:
        case 15: return true;
        default: return false;
    }
}

GCICCProfile* ICCProfile::Copy(GCICCProfile& profile) {
    // The bytes go into a new buffer first, so the new reader does not depend on the source
    // profile's lifetime. The caller owns the result.
    return new GCICCProfile(new GMemoryInStream(new GBuffer(profile.GetData())), true);
}

ICCProfile::ICCProfile(const KvelSys::FileSpec& file) {
    KvelSys::FileSpec probe(file);
    if (!probe.IsSet() || !probe.Exists() || probe.IsFolder()) throw std::invalid_argument("ICCProfile file not found");
    // An engine failure while reading becomes invalid_argument, the one exception type
    // LoadFromFile turns into null; others pass through it.
    try {
        fProfile.reset(new GCICCProfile(ToEnginePath(probe)));
    } catch (const GException&) {
        throw std::invalid_argument("Not a valid ICCProfile");
    }
    if (!IsValid(*fProfile)) throw std::invalid_argument("Not a valid ICCProfile");
}

ICCProfile::ICCProfile(const void* bytes, size_t length) {
    // The length is checked as a size_t before the cast to int32_t below, so an oversized length
    // cannot wrap into a plausible one.
    if (!bytes || length == 0 || length > static_cast<size_t>(GCICCProfile::kMaxProfileSize))
        throw std::invalid_argument("Not a valid ICCProfile");
    fProfile.reset(new GCICCProfile(
        new GMemoryInStream(new GBuffer(bytes, static_cast<int32_t>(length))), true));
    if (!IsValid(*fProfile)) throw std::invalid_argument("Not a valid ICCProfile");
}

// Unlike the two constructors above, this one does not check the profile, so callers have to
// validate it first where that matters.
ICCProfile::ICCProfile(GCICCProfile* profile) : fProfile(profile) {}

ICCProfile::ICCProfile(GCICCInfo* info) : fInfo(info) {}

std::shared_ptr<GCICCProfile> ICCProfile::GetProfile() const {
    // A record is opened on the first call and its reader kept in the mutable fProfile. A failed
    // read is not remembered, so the next call tries again.
    if (!fProfile && fInfo) {
        std::unique_ptr<GCICCProfile> read(fInfo->Open());
        if (read && read->HasProfile()) fProfile.reset(read.release());
    }
    return fProfile;
}

ColorSpace ICCProfile::GetColorSpace() const {
    std::shared_ptr<GCICCProfile> profile = GetProfile();
    // A profile that cannot be read counts as kind 0 and throws like an unsupported one.
    switch (profile ? profile->GetColorSpaceKind() : 0) {
        case 2: return Gray;
        case 3: return Rgb;
        case 4: return Cmyk;
        case 8: return Lab;
        default: throw std::logic_error("Invalid color space");
    }
}

KvelSys::Core::uni16string ICCProfile::GetDescription() const {
    // A record carries its own description, so this path does not open the profile's file.
    if (fInfo) return ToUni16String(fInfo->description);
    std::shared_ptr<GCICCProfile> profile = GetProfile();
    GString text;
    if (profile) profile->GetDescription(text);
    return ToUni16String(text);
}

std::vector<uint8_t> ICCProfile::GetData() const {
    std::shared_ptr<GCICCProfile> profile = GetProfile();
    if (!profile) return std::vector<uint8_t>();
    const GBuffer& data = profile->GetData();
    return std::vector<uint8_t>(data.Data(), data.Data() + data.Length());
}

bool ICCProfile::operator==(const ICCProfile& other) const {
    if (this == &other) return true;
    std::shared_ptr<GCICCProfile> mine = GetProfile();
    std::shared_ptr<GCICCProfile> theirs = other.GetProfile();
    // Two handles without a readable profile are unequal, unless they are the same handle.
    if (!mine || !theirs) return false;
    if (mine == theirs) return true;
    // The full comparison runs only when the header hashes agree.
    return mine->GetHeaderHash() == theirs->GetHeaderHash() && mine->IsSameProfile(*theirs);
}

std::shared_ptr<ICCProfile> ICCProfile::LoadFromFile(const KvelSys::FileSpec& file) {
    try {
        return std::make_shared<ICCProfile>(file);
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

std::shared_ptr<ICCProfile> ICCProfile::LoadFromMemory(const void* bytes, size_t length) {
    try {
        return std::make_shared<ICCProfile>(bytes, length);
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

// --- DefaultProfiles ------------------------------------------------------

DefaultProfiles& DefaultProfiles::Instance() {
    static DefaultProfiles registry;
    return registry;
}

DefaultProfiles::DefaultProfiles() {
    // Asking for each default once puts the shipped profiles into the engine from the start
    // wherever it had none. The returned handles are dropped here, but Wrap has already filed them
    // in fTable.
    for (ColorSpace kind : {Gray, Rgb, Cmyk, Lab}) {
        Get(kind, kSourceSide);
        Get(kind, kDestinationSide);
    }
    // XYZ has no kind in ColorSpace and so cannot go through Get; it is installed separately, and
    // only when the engine has none.
    if (!GCXYZProfile::Get()) {
        if (GCICCProfile* xyz = ReadShipped("GenXYZ.icm")) GCXYZProfile::Install(xyz);
    }
}

std::shared_ptr<ICCProfile> DefaultProfiles::GetDefaultProfile(ColorSpace kind, int32_t side) {
    if (!DefaultFileName(kind)) throw std::logic_error("Unimplemented color space.");
    return Get(kind, side);
}

std::shared_ptr<ICCProfile> DefaultProfiles::Get(ColorSpace kind, int32_t side) {
    // The kind has to be Gray, Rgb, Cmyk or Lab: for others DefaultFileName gives null, which
    // ShippedFile would turn into a std::string.
    const int32_t family = GetEngineColorType(kind);
    GCSettingsContext& settings = GCSettingsContext::Instance();
    // Reading slot 0 is enough for profiles installed from here, as InstallInEngine writes the
    // same profile to every slot.
    GCICCProfile* engine = settings.GetProfile(family, EngineDirection(side), 0);
    if (!engine || !engine->HasProfile()) {
        std::unique_ptr<GCICCProfile> shipped(ReadShipped(DefaultFileName(kind)));
        if (shipped) {
            InstallInEngine(family, side, *shipped, ToEnginePath(ShippedFile(DefaultFileName(kind))));
            // The engine was given copies, not the shipped object itself, so its own pointer has
            // to be fetched again before Wrap can use it as a key.
            engine = settings.GetProfile(family, EngineDirection(side), 0);
        }
    }
    if (!engine || !engine->HasProfile()) return nullptr;
    return Wrap(engine);
}

std::shared_ptr<ICCProfile> DefaultProfiles::Wrap(GCICCProfile* engineProfile) {
    // The engine frees a default it replaces, and may place another at the
    // same address: an entry stands only while it holds the same bytes.
    auto found = fTable.find(engineProfile);
    if (found != fTable.end()) {
        std::shared_ptr<GCICCProfile> held = found->second->GetProfile();
        if (held && held->IsSameProfile(*engineProfile)) return found->second;
    }
    // The handle owns a copy, so it stays usable after the engine frees the profile it was made
    // from. The engine's address serves only as the key.
    auto made = std::make_shared<ICCProfile>(ICCProfile::Copy(*engineProfile));
    fTable[engineProfile] = made;
    return made;
}

std::shared_ptr<ICCProfile> DefaultProfiles::GetGenericCmykProfile() {
    if (fGenericCmyk) return fGenericCmyk;
    std::unique_ptr<GCICCProfile> read(ReadShipped("GenCMYK.icm"));
    // The fallback is not stored in fGenericCmyk, so a later call looks for the file again and
    // otherwise follows the current destination default.
    if (!read) return GetCmykProfile(kDestinationSide);
    fGenericCmyk = std::make_shared<ICCProfile>(read.release());
    // The key is the handle's own reader rather than an engine default, so Wrap would give this
    // handle back for that reader.
    fTable[fGenericCmyk->GetProfile().get()] = fGenericCmyk;
    return fGenericCmyk;
}

void DefaultProfiles::InstallWorking(int32_t family, const std::shared_ptr<ICCProfile>& profile, int32_t side) {
    std::shared_ptr<GCICCProfile> engine = profile ? profile->GetProfile() : nullptr;
    // An empty or unreadable profile throws before the engine's settings or fTable are changed.
    if (!engine) throw std::invalid_argument("Not a valid ICCProfile");
    InstallInEngine(family, side, *engine, GPathName());
    // The engine's new default is wrapped by the profile handed in, so that
    // asking for the default gives it back.
    fTable[GCSettingsContext::Instance().GetProfile(family, EngineDirection(side), 0)] = profile;
}

void DefaultProfiles::SetRgbWorkingProfile(const std::shared_ptr<ICCProfile>& profile, int32_t side) {
    InstallWorking(GetEngineColorType(Rgb), profile, side);
}

void DefaultProfiles::SetCmykWorkingProfile(const std::shared_ptr<ICCProfile>& profile, int32_t side) {
    InstallWorking(GetEngineColorType(Cmyk), profile, side);
}

void DefaultProfiles::SetWorkingCmykProfile(const std::shared_ptr<ICCProfile>& profile) {
    // Unlike SetCmykWorkingProfile, this leaves the engine's settings alone. An empty pointer
    // makes GetWorkingCmykProfile return the destination default again.
    fWorkingCmyk = profile;
    if (profile && profile->GetProfile()) fTable[profile->GetProfile().get()] = profile;
}

std::shared_ptr<ICCProfile> DefaultProfiles::GetWorkingCmykProfile() {
    return fWorkingCmyk ? fWorkingCmyk : GetCmykProfile(kDestinationSide);
}

void DefaultProfiles::SetColorEngine(int32_t choice) {
    // The editor counts from 0 and the engine from 1, so choice 2 selects 3. The range test comes
    // first, so choice 7 never reaches Select as 8 but falls back to 1.
    if (choice < 0 || choice > 2 || !GCColorEngines::Select(choice + 1)) GCColorEngines::Select(1);
}

int32_t DefaultProfiles::GetColorEngine() const {
    // Reverses the mapping of SetColorEngine: 3 gives 2, and anything other than 2 or 3 reports 0.
    switch (GCColorEngines::GetSelected()) {
        case 2: return 1;
        case 3: return 2;
        default: return 0;
    }
}

bool DefaultProfiles::IsColorEngineAvailable(int32_t choice) const {
    GTable<int32_t> engines;
    GCColorEngines::GetIdentifiers(engines);
    for (int32_t i = 0; i < engines.Count(); ++i)
        if (choice >= 0 && choice <= 2 && engines[i] == choice + 1) return true;
    return false;
}

void DefaultProfiles::SetBlackPointCompensation(bool on) {
    GCColorManipulation::Instance().SetBlackPointCompensation(on);
    // The getter reads this field rather than the engine, so both have to be set together; it is
    // false until the first call.
    fBlackPointCompensation = on;
}

bool DefaultProfiles::GetBlackPointCompensation() const { return fBlackPointCompensation; }

// --- PlatformProfileIterator ----------------------------------------------

PlatformProfileIterator PlatformProfileIterator::ProfilesOf(ColorSpace kind) {
    PlatformProfileIterator it;
    const int32_t type = GetEngineColorType(kind);
    if (!type) return it;
    it.fImpl = std::make_shared<Impl>();
    GCColorManipulation::Instance().GetProfiles(type, it.fImpl->records);
    // There is one empty handle slot per record. The resize has to precede Seek, which
    // dereferences the iterator and thereby fills these slots.
    it.fImpl->profiles.resize(static_cast<size_t>(it.fImpl->records.Count()));
    it.Seek(0);
    return it;
}

bool PlatformProfileIterator::AtEnd() const { return !fImpl || fImpl->position >= fImpl->records.Count(); }

const std::shared_ptr<ICCProfile>& PlatformProfileIterator::operator*() const {
    if (AtEnd()) throw std::logic_error("<KvelColor::PlatformProfileIterator> past the end");
    std::shared_ptr<ICCProfile>& slot = fImpl->profiles[static_cast<size_t>(fImpl->position)];
    // The handle takes over its own copy of the record and stays in the slot, so a later
    // dereference at this position gives the same handle with any profile it has read.
    if (!slot) slot = std::make_shared<ICCProfile>(new GCICCInfo(fImpl->records[fImpl->position]));
    return slot;
}

void PlatformProfileIterator::Seek(int32_t from) {
    // The position is set before the dereference because operator* reads it. Testing the device
    // class opens the profile, and unreadable ones are skipped. With a profile of another class at
    // 0 and a "mntr" one at 1, Seek(0) stops at 1 and the next increment starts from 2.
    for (fImpl->position = from; !AtEnd(); ++fImpl->position) {
        std::shared_ptr<GCICCProfile> profile = (**this)->GetProfile();
        if (!profile) continue;
        switch (profile->GetDeviceClass()) {
            case GCICCProfile::Signature("scnr"):
            case GCICCProfile::Signature("mntr"):
            case GCICCProfile::Signature("prtr"):
            case GCICCProfile::Signature("spac"): return;
            default: break;
        }
    }
}

PlatformProfileIterator& PlatformProfileIterator::operator++() {
    // Copies of an iterator share fImpl, position included, so advancing one moves the others too.
    if (!AtEnd()) Seek(fImpl->position + 1);
    return *this;
}

bool PlatformProfileIterator::operator==(const PlatformProfileIterator& other) const {
    // Two ended iterators are equal whatever they listed, which is what makes the comparison with
    // End() work.
    if (AtEnd() || other.AtEnd()) return AtEnd() && other.AtEnd();
    if (fImpl->position != other.fImpl->position) return false;
    if (fImpl == other.fImpl) return true;
    // Iterators from separate ProfilesOf calls are equal only if their whole record lists match,
    // entry by entry and in order.
    const GTable<GCICCInfo>& a = fImpl->records;
    const GTable<GCICCInfo>& b = other.fImpl->records;
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 0; i < a.Count(); ++i)
        if (!SameRecord(a[i], b[i])) return false;
    return true;
}

}  // namespace KvelColor
