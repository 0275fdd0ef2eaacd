#pragma once
// Profile-compare configurations: a set of reference profiles and the rule
// by which profiles are compared with them, kept in ".pcc" files (file type
// kind 31). A file is preferences text in UTF-16 (little-endian, with its
// byte-order mark, CR LF line ends):
//
//   #BEGINPREFS
//
//   "ConfigProperties"
//   #BEGINDICT
//   "ConfigName" "..."            "ConfigDescription" "..."
//   "CompareMethod" "MustHaveAtLeastOneOfTheProfiles" | "MustHaveAllOfTheProfiles"
//   "StricterProfilesAllowed" "true"|"false"   "AdditionalProfilesAllowed" ...
//   "NumProfiles" "n"
//   #ENDDICT
//
//   "ProfileConfig"
//   #BEGINDICT
//   "Profile0" "<a dictionary text holding ProfilePath>" ... up to n - 1
//   #ENDDICT
//
//   #ENDPREFS
//
// (one entry per line inside a dictionary). Profile paths are stored
// collapsed by the profile-path variables, so that a configuration written
// on one machine finds the same profiles on another.
#include <cstdint>
#include <memory>

#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileProperties.h"
#include "GmAcquiredFile.h"
#include "GmActionListFile.h"

class GPrefFileModule;
class GPrefModule;

class GcpProfileCompareConfig : public GfmFileProperties {
public:
    static constexpr int32_t kAtLeastOneOfTheProfiles = 0;
    static constexpr int32_t kAllOfTheProfiles = 1;

    // Empty: valid, not modified, method 0, both flags true, no profiles,
    // named "Untitled".
    GcpProfileCompareConfig();
    // Read from the module; invalid (and modified) when a key is missing or
    // a profile entry does not parse.
    explicit GcpProfileCompareConfig(const GPrefModule& module);
    ~GcpProfileCompareConfig() override;

    GFileType* GetFileType() const override;
    bool IsValid() const override { return fValid; }
    bool IsModified() const override { return fModified; }
    void GetName(GString& out) const override { out = fName; }
    void SetName(const GString& name) override;
    void GetAuthor(GString& out) const override;
    void GetCompany(GString& out) const override;
    void GetDescription(GString& out) const override { out = fDescription; }
    void SetDescription(const GString& description) override;
    void GetLastChanged(GDate& out) const override;

    void ReadConfig(const GPrefModule& module);
    // Writes the configuration into the module and clears the modified flag.
    void WriteConfig(GPrefModule& module);

    int32_t GetCompareMethod() const { return fCompareMethod; }
    bool GetStricterProfilesAllowed() const { return fStricterAllowed; }
    bool GetAdditionalProfilesAllowed() const { return fAdditionalAllowed; }
    const GTable<GPathName>& GetProfilePaths() const { return fPaths; }
    // The working copy of each reference profile after a complete read, in
    // the order of the paths.
    int32_t GetAcquiredCount() const { return static_cast<int32_t>(fAcquired.size()); }
    GmAcquiredProfile* GetAcquiredProfile(int32_t index) const;

    // Changes that the next save writes.
    void SetCompareMethod(int32_t method);
    void SetStricterProfilesAllowed(bool allowed);
    void SetAdditionalProfilesAllowed(bool allowed);
    void AddProfilePath(const GPathName& path);

private:
    bool fValid = true;
    bool fModified = false;
    int32_t fCompareMethod = kAtLeastOneOfTheProfiles;
    bool fStricterAllowed = true;
    bool fAdditionalAllowed = true;
    GTable<GPathName> fPaths;
    std::vector<std::unique_ptr<GmAcquiredProfile>> fAcquired;
    GString fName;
    GString fDescription;
};

class GcpProfileCompareConfigFile : public GfmFile {
public:
    // With create, a new empty configuration that the first save writes;
    // otherwise the file is read when it begins with "#BEGINPREFS". An engine
    // error while reading leaves the file without configuration.
    GcpProfileCompareConfigFile(const GPathName& path, bool create);
    ~GcpProfileCompareConfigFile() override;

    GfmFileProperties* GetProperties() override { return fConfig.get(); }
    GmMutator* GetMutator() override { return nullptr; }
    bool IsValid() override { return fConfig && fConfig->IsValid(); }
    // Writes a valid, modified configuration (keeping the file's other
    // groups and keys); true also when nothing needed writing. The text is
    // written beside the file and renamed over it. Write errors raise.
    bool Save();
    bool SaveIfModified() override { return Save(); }
    // Writes a valid configuration whether or not it changed.
    bool WriteToFile() override;

    GcpProfileCompareConfig* GetConfig() { return fConfig.get(); }

private:
    std::unique_ptr<GPrefFileModule> fModule;
    std::unique_ptr<GcpProfileCompareConfig> fConfig;
    // A new file is written at its first save even when unchanged.
    bool fUnwritten = false;
};

// The working copy of a configuration that the file database hands out.
class GcpAcquiredProfileCompareConfig : public GfmAcquiredFile {
public:
    // A new configuration, not stored anywhere yet.
    GcpAcquiredProfileCompareConfig();
    explicit GcpAcquiredProfileCompareConfig(const GPathName& source);
    ~GcpAcquiredProfileCompareConfig() override;

    GfmFile* GetFile() override { return fFile.get(); }
    GcpProfileCompareConfigFile* GetConfigFile() { return fFile.get(); }

private:
    std::unique_ptr<GcpProfileCompareConfigFile> fFile;
};

// How the file database opens, acquires and creates configuration files.
class GcpProfileCompareConfigFileFactory : public GfmFileBaseFactoryClient {
public:
    GFileType* OpenFile(const GPathName& path, GFileType* type, GfmFileHolder& holder) override;
    GfmAcquiredHolder CreateNew(GFileType* type) override;
    GfmAcquiredHolder Acquire(const GPathName& path, GFileType* type) override;
};
