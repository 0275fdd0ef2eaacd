#pragma once
// A stored preflight profile: numbered settings (texts, mostly, under the
// decimal keys of Data), action lists embedded as whole action-list files,
// descriptive properties (Info) and the user's lock. Generation 1 profiles
// carry settings only; generation 2 (version 2.0, the default of new ones)
// also embeds action lists. Constructors never throw: a root that is no
// profile, or whose lock does not open, gives an invalid profile.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "GTable.h"
#include "GmMutator.h"

class GADoc;
class GAArray;
class GAObject;
class GAStream;
class GDate;
class GPathName;
class GRangeSet;
class GmActionList;
class GmCachedActionList;

class GmProfile : public GmMutator {
public:
    // Loads the profile of an existing root dictionary.
    explicit GmProfile(const GADict& root);
    // A new profile in `doc`, of the version the mutator layer keeps.
    explicit GmProfile(const GADoc& doc);
    ~GmProfile() override;

    // Becomes the profile a new one over `root` would be (an invalid one
    // without a root), so that whoever holds this object goes on with the
    // file read back after a save.
    void Reload(const GADict& root);

    GFileType* GetFileType() const override;
    bool IsValid() const override { return fValid; }
    bool IsModified() const override { return fValid && fModified; }
    void GetName(GString& out) const override;
    void SetName(const GString& name) override;
    void GetAuthor(GString& out) const override;
    void GetCompany(GString& out) const override;
    // Stored under Info Creator.
    void GetDescription(GString& out) const override;
    void SetDescription(const GString& description) override;
    void GetLastChanged(GDate& out) const override;

    int32_t GetKind() const override { return kKindProfile; }
    void SetAuthor(const GString& author) override;
    void SetCompany(const GString& company) override;
    void SetVersion(int32_t major, int32_t minor) override;
    void GetVersion(int32_t& major, int32_t& minor) const override;
    bool IsLocked() const override { return fLockMode != 0; }
    int32_t GetLockMode() const override { return fLockMode; }
    void SetLockMode(int32_t mode) override;
    // An empty password clears the one in force.
    void SetPassword(const GBuffer& password) override;
    // True when not locked; an empty password never opens a lock.
    bool CheckPassword(const GBuffer& password) const override;

    int32_t GetGeneration() const;
    bool HasLockData() const;
    // Enciphers the profile into the lock keys and empties Data.
    bool Lock();
    bool Unlock();

    const GADict& GetRoot() const { return fRoot; }

    // Settings by number; each reads as absent when it holds another type.
    bool GetSettingText(int32_t number, GString& out) const;
    GString GetSetting(int32_t number) const;
    bool GetSettingBytes(int32_t number, GBuffer& out) const;
    GBuffer GetSettingBytesValue(int32_t number) const;
    bool GetSettingObject(int32_t number, GAObject& out) const;
    bool HasSetting(int32_t number) const;
    // Stores and touches only when the value differs from the stored one.
    void SetSettingText(int32_t number, const GString& text);
    void SetSettingBytes(int32_t number, const GBuffer& bytes);
    void PutSettingObject(int32_t number, const GAObject& object);
    void RemoveSetting(int32_t number);
    void ClearSettings();
    // Removes every setting whose number the range list does not hold.
    void KeepSettings(const GRangeSet& keep);
    int32_t GetSettingArrayCount(int32_t number) const;
    bool GetSettingStream(int32_t number, int32_t index, GAStream& out) const;

    // Action lists embedded under a setting: an array of streams, each a
    // whole action-list file named by ActionListName.
    void GetEmbeddedListNames(int32_t number, GTable<GString>& out) const;
    // Opened on first use from a temporary file; null for an element that
    // is no stream.
    GmCachedActionList* GetEmbeddedList(int32_t number, int32_t index);
    void GetEmbeddedListPath(int32_t number, int32_t index, GPathName& out);
    GmActionList* GetEmbeddedActionList(int32_t number, int32_t index);
    // Appends the action-list file at `path`; false when it holds no valid
    // action list.
    bool AddEmbeddedList(int32_t number, const GPathName& path);
    void RemoveEmbeddedList(int32_t number, int32_t index);
    void SwapEmbeddedLists(int32_t number, int32_t i, int32_t j);

    void Touch(const GDate& date);
    void ClearModified() { fModified = false; }
    bool CopyFrom(GmProfile& other);
    // MD5 (32 lower-case hex digits) of the name, author, company,
    // description, lock mode, password digest, version and the canonical
    // bytes of Data.
    void GetFingerprint(GBuffer& out);

private:
    using ListCache = std::vector<std::unique_ptr<GmCachedActionList>>;

    void Load();
    void CreateNew(int32_t major, int32_t minor);
    void TouchNow();
    void GetInfoText(const char* key, GString& out) const;
    void SetInfoText(const char* key, const GString& text);
    bool GetSettingArray(int32_t number, GAArray& out) const;
    ListCache& CacheOf(int32_t number);
    void DropCaches();

    GADict fRoot;
    GADict fInfo;
    GADict fData;
    bool fValid = false;
    bool fModified = false;
    int32_t fLockMode = 0;
    GBuffer fPasswordDigest;
    std::map<int32_t, ListCache> fLists;
};

// The layer of stored action lists and profiles: a counted start of the
// object model that keeps, from its first start, the version new profiles
// get (2.0 unless the first start names another).
bool GmInitializeMutatorLayer(int32_t major, int32_t minor);
bool GmInitializeMutatorLayer();
void GmTerminateMutatorLayer();
void GmGetMutatorLayerSettings(int32_t& major, int32_t& minor);
