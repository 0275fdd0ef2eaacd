/*
 * Moves profile-compare configurations between a preferences module and memory. Opening a file
 * checks its first line, loads the module and lets the configuration read itself from it; saving
 * goes the other way through the same module and then stamps the file type. Acquired
 * configurations do this on a working copy, and the factory refuses file types other than its own.
 * The modified and unwritten flags decide whether a save writes anything.
 */
#include "GcpProfileCompareConfig.h"

#include "GBin2TextStream.h"
#include "GBufferedInStreamDecorator.h"
#include "GDictText.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GPrefFileModule.h"
#include "GStringTable.h"
#include "GUnicodeEncoding.h"
#include "GcpVariableSubstitutionImp.h"

namespace {

const GBuffer kPcGroupProperties("ConfigProperties");
const GBuffer kPcGroupProfiles("ProfileConfig");
const char kPcAtLeastOne[] = "MustHaveAtLeastOneOfTheProfiles";
const char kPcAll[] = "MustHaveAllOfTheProfiles";
constexpr int32_t kPcUntitled = 1600020;

// Index 0 gives "Profile0". Reading and writing both build their keys here, so the two cannot
// drift apart.
GBuffer PcProfileKey(int32_t index) {
    GBuffer key("Profile");
    key.Append(GBuffer(index));
    return key;
}

GString PcBool(bool value) { return GString(value ? "true" : "false"); }

// The value as a one-block dictionary text, a leading byte-order mark
// skipped.
bool PcReadProfilePath(GString value, GString& path) {
    // The mark can be compared as the single unit 0xFEFF once the text is held in Unicode units.
    value.ConvertToUnicode();
    if (value.UnitLength() > 0 && value.UnitAt(0) == 0xFEFF) value.Remove(0, 1);
    GDictTextEntries entries(7);
    if (!GDictTextRead(value, entries)) return false;
    const GString* found = entries.Lookup(GString("ProfilePath"));
    // An entry without a path fails like one that does not parse, and path keeps its old value.
    if (!found) return false;
    path = *found;
    return true;
}

GFileType* PcFileType() { return GFileType::FindByKind(kFileTypeTolvixCompareSettings); }

}  // namespace

GcpProfileCompareConfig::GcpProfileCompareConfig() : fName(GStringTable::GetString(kPcUntitled)) {}

GcpProfileCompareConfig::GcpProfileCompareConfig(const GPrefModule& module) { ReadConfig(module); }

GcpProfileCompareConfig::~GcpProfileCompareConfig() { fAcquired.clear(); }

GFileType* GcpProfileCompareConfig::GetFileType() const { return PcFileType(); }

void GcpProfileCompareConfig::SetName(const GString& name) {
    fName = name;
    fModified = true;
}

void GcpProfileCompareConfig::GetAuthor(GString& out) const { out = GString(); }

void GcpProfileCompareConfig::GetCompany(GString& out) const { out = GString(); }

void GcpProfileCompareConfig::SetDescription(const GString& description) {
    fDescription = description;
    fModified = true;
}

void GcpProfileCompareConfig::GetLastChanged(GDate&) const {}

GmAcquiredProfile* GcpProfileCompareConfig::GetAcquiredProfile(int32_t index) const {
    return index >= 0 && index < GetAcquiredCount() ? fAcquired[static_cast<size_t>(index)].get() : nullptr;
}

// Any value other than kAtLeastOneOfTheProfiles is stored as kAllOfTheProfiles; 5, for example,
// becomes 1.
void GcpProfileCompareConfig::SetCompareMethod(int32_t method) {
    fCompareMethod = method == kAtLeastOneOfTheProfiles ? kAtLeastOneOfTheProfiles : kAllOfTheProfiles;
    fModified = true;
}

void GcpProfileCompareConfig::SetStricterProfilesAllowed(bool allowed) {
    fStricterAllowed = allowed;
    fModified = true;
}

void GcpProfileCompareConfig::SetAdditionalProfilesAllowed(bool allowed) {
    fAdditionalAllowed = allowed;
    fModified = true;
}

// Path and working copy are appended together, so one index means the same profile in both lists.
void GcpProfileCompareConfig::AddProfilePath(const GPathName& path) {
    fPaths.Append(path);
    fAcquired.emplace_back(new GmAcquiredProfile(path));
    fModified = true;
}

void GcpProfileCompareConfig::ReadConfig(const GPrefModule& module) {
    // The flags start out as those of a failed read, so every early return below leaves the
    // configuration invalid; the last two lines turn them round after a complete pass.
    fValid = false;
    fModified = true;
    const char* const keys[] = {"ConfigName",          "ConfigDescription",         "CompareMethod",
                                "StricterProfilesAllowed", "AdditionalProfilesAllowed", "NumProfiles"};
    // All six values are gathered before a field is assigned, so a missing key leaves name,
    // description, method and flags as they were.
    GString values[6];
    for (int32_t i = 0; i < 6; ++i) {
        if (!module.Has(kPcGroupProperties, GBuffer(keys[i]))) return;
        values[i] = module.Get(kPcGroupProperties, GBuffer(keys[i]));
    }
    fName = values[0];
    fDescription = values[1];
    // Text other than the "at least one" word reads as "all", and a flag is true for exactly
    // "true" and false for anything else.
    fCompareMethod = values[2] == GString(kPcAtLeastOne) ? kAtLeastOneOfTheProfiles : kAllOfTheProfiles;
    fStricterAllowed = values[3] == GString("true");
    fAdditionalAllowed = values[4] == GString("true");
    const int32_t count = values[5].ToInt();
    const GcpVariableSubstitutionImp substitution;
    // A count of 3 needs Profile0, Profile1 and Profile2. If Profile1 is missing, the first path
    // stays in the lists but the configuration is invalid. A count of 0 is a valid configuration
    // without profiles.
    for (int32_t i = 0; i < count; ++i) {
        const GBuffer key = PcProfileKey(i);
        if (!module.Has(kPcGroupProfiles, key)) return;
        GString text;
        if (!PcReadProfilePath(module.Get(kPcGroupProfiles, key), text)) return;
        // Stored paths may begin with a folder variable, which has to become a real folder before
        // the path is used; WriteConfig does the reverse.
        substitution.Expand(text);
        const GPathName path(text);
        fPaths.Append(path);
        fAcquired.emplace_back(new GmAcquiredProfile(path));
    }
    fValid = true;
    fModified = false;
}

void GcpProfileCompareConfig::WriteConfig(GPrefModule& module) {
    module.Set(kPcGroupProperties, GBuffer("ConfigName"), fName);
    module.Set(kPcGroupProperties, GBuffer("ConfigDescription"), fDescription);
    module.Set(kPcGroupProperties, GBuffer("CompareMethod"),
               GString(fCompareMethod == kAtLeastOneOfTheProfiles ? kPcAtLeastOne : kPcAll));
    module.Set(kPcGroupProperties, GBuffer("StricterProfilesAllowed"), PcBool(fStricterAllowed));
    module.Set(kPcGroupProperties, GBuffer("AdditionalProfilesAllowed"), PcBool(fAdditionalAllowed));
    module.Set(kPcGroupProperties, GBuffer("NumProfiles"), GString(fPaths.Count()));
    const GcpVariableSubstitutionImp substitution;
    for (int32_t i = 0; i < fPaths.Count(); ++i) {
        // Collapsed on a copy, so fPaths keeps the full paths for use in memory.
        GString text(fPaths[i].GetString());
        substitution.Collapse(text);
        GDictTextEntries entries(7);
        entries.Set(GString("ProfilePath"), text);
        GString value;
        GDictTextWrite(entries, value);
        module.Set(kPcGroupProfiles, PcProfileKey(i), value);
    }
    // Removes entries left from a longer list: three paths written into a module holding Profile0
    // to Profile4 remove Profile3 and Profile4, and the loop ends at Profile5. It stops at the
    // first gap in the numbering.
    for (int32_t k = fPaths.Count(); module.Has(kPcGroupProfiles, PcProfileKey(k)); ++k)
        module.Remove(kPcGroupProfiles, PcProfileKey(k));
    fModified = false;
}

// A missing file, a wrong first line and an engine error all end the same way, with no
// configuration, so IsValid is false and callers need not tell them apart.
GcpProfileCompareConfigFile::GcpProfileCompareConfigFile(const GPathName& path, bool create) : GfmFile(path) {
    try {
        if (create) {
            fConfig.reset(new GcpProfileCompareConfig());
            fUnwritten = true;
            return;
        }
        if (!GFileSystem::FileExistsNoThrow(fPath)) return;
        GString first;
        {
            // The inner scope closes the streams before the module opens the same file.
            GFileInStream file(fPath);
            GBufferedInStreamDecorator buffered(file, 1024);
            GBin2TextStream text(buffered, nullptr);
            if (!text.ReadLine(first)) return;
        }
        if (!(first == GString("#BEGINPREFS"))) return;
        fModule.reset(new GPrefFileModule(fPath, GUnicodeEncoding::Instance()));
        fConfig.reset(new GcpProfileCompareConfig(*fModule));
    } catch (const GException&) {
        // Drops the configuration, so that IsValid reports the failure; exceptions of other types
        // pass on to the caller.
        fConfig.reset();
    }
}

GcpProfileCompareConfigFile::~GcpProfileCompareConfigFile() {
    fConfig.reset();
    fModule.reset();
}

bool GcpProfileCompareConfigFile::Save() {
    // A configuration that could not be read whole counts as nothing to write, so a half-read one
    // does not replace the file's content.
    if (!IsValid()) return true;
    // A new configuration starts unmodified, so fUnwritten is what gets it written the first time.
    if (!fConfig->IsModified() && !fUnwritten) return true;
    // A module made now reads what the file holds first, so that groups and
    // keys this configuration does not write are kept.
    if (!fModule) fModule.reset(new GPrefFileModule(fPath, GUnicodeEncoding::Instance()));
    fConfig->WriteConfig(*fModule);
    fModule->SaveAs(fPath);
    fUnwritten = false;
    if (GFileType* type = PcFileType()) {
        GPathName stamped(fPath);
        GFileSystem::SetFileType(stamped, *type, false);
    }
    return true;
}

bool GcpProfileCompareConfigFile::WriteToFile() {
    if (!IsValid()) return false;
    // Carries an unchanged configuration past the modified check in Save.
    fUnwritten = true;
    return Save();
}

// The base class is built before fFile, so the working copy's path is there to be passed on.
GcpAcquiredProfileCompareConfig::GcpAcquiredProfileCompareConfig()
    : fFile(new GcpProfileCompareConfigFile(GetWorkingCopy(), true)) {}

GcpAcquiredProfileCompareConfig::GcpAcquiredProfileCompareConfig(const GPathName& source)
    : GfmAcquiredFile(source), fFile(new GcpProfileCompareConfigFile(GetWorkingCopy(), false)) {}

GcpAcquiredProfileCompareConfig::~GcpAcquiredProfileCompareConfig() { fFile.reset(); }

GFileType* GcpProfileCompareConfigFileFactory::OpenFile(const GPathName& path, GFileType* type,
                                                        GfmFileHolder& holder) {
    if (!type || type != PcFileType()) return nullptr;
    try {
        std::unique_ptr<GcpProfileCompareConfigFile> file(new GcpProfileCompareConfigFile(path, false));
        // Asked before the move, which leaves file empty. The holder receives the file even when
        // it is invalid; the returned type tells the caller whether it opened.
        const bool valid = file->IsValid();
        holder = std::move(file);
        return valid ? type : nullptr;
    } catch (const GException&) {
        return nullptr;
    }
}

GfmAcquiredHolder GcpProfileCompareConfigFileFactory::CreateNew(GFileType* type) {
    if (!type || type != PcFileType()) return GfmAcquiredHolder();
    return GfmAcquiredHolder(new GcpAcquiredProfileCompareConfig());
}

GfmAcquiredHolder GcpProfileCompareConfigFileFactory::Acquire(const GPathName& path, GFileType* type) {
    if (!type || type != PcFileType()) return GfmAcquiredHolder();
    GfmAcquiredHolder acquired(new GcpAcquiredProfileCompareConfig(path));
    // An empty holder, not an invalid configuration, is what the caller gets for an unreadable
    // file.
    if (!acquired->IsValid()) acquired.reset();
    return acquired;
}
