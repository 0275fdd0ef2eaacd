#pragma once
// A stored action list: an ordered list of actions kept in the dictionaries
// of a container document. The root dictionary holds the list's format
// version, its descriptive properties (Info), one value dictionary per
// action (Data), the cosmetic entries (Cosmetics) and, when locked, the
// enciphered list (Elm, Epw, Kxl, Emd5). Constructors never throw: a root
// that is no action list, or whose lock does not open, gives an invalid list.
#include <cstdint>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GBuffer.h"
#include "GPtrTable.h"
#include "GmMutator.h"

class GADoc;
class GDate;
class GName;
class GOContainerFile;
class GOContentObject;
class GOValueDict;

class GmActionList : public GmMutator {
public:
    // The integer keys of an action's value dictionary that name its
    // entries in the container's repository.
    static constexpr int32_t kFirstRepositoryKey = 2147483632;
    static constexpr int32_t kLastRepositoryKey = 2147483646;

    // Loads the list of an existing root dictionary.
    GmActionList(const GADict& root, GOContainerFile* container);
    // A new list whose root is a new indirect dictionary of `doc`.
    GmActionList(const GADoc& doc, GOContainerFile* container);
    ~GmActionList() override;

    // Becomes the list a new one over `root` would be (an invalid one
    // without a root), so that whoever holds this object goes on with the
    // file read back after a save.
    void Reload(const GADict& root, GOContainerFile* container);

    GFileType* GetFileType() const override;
    bool IsValid() const override { return fValid; }
    bool IsModified() const override { return fValid && fModified; }
    void GetName(GString& out) const override;
    void SetName(const GString& name) override;
    void GetAuthor(GString& out) const override;
    void GetCompany(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SetDescription(const GString& description) override;
    void GetLastChanged(GDate& out) const override;

    int32_t GetKind() const override { return kKindActionList; }
    void SetAuthor(const GString& author) override;
    void SetCompany(const GString& company) override;
    void SetVersion(int32_t major, int32_t minor) override;
    void GetVersion(int32_t& major, int32_t& minor) const override;
    bool IsLocked() const override { return fLockMode != 0; }
    int32_t GetLockMode() const override { return fLockMode; }
    void SetLockMode(int32_t mode) override;
    void SetPassword(const GBuffer& password) override;
    bool CheckPassword(const GBuffer& password) const override;

    // The global change record, or null; a record stamped otherwise than
    // the list is stale and removed.
    GOValueDict* GetGlobalChangeInfo();
    void SetGlobalChangeInfo(const GADict& record);
    bool ShouldDropGlobalChangeInfo() const { return fDropGlobalChange; }
    void SetDropGlobalChangeInfo(bool drop) { fDropGlobalChange = drop; }
    void RemoveGlobalChangeInfo();
    bool HasLockData() const;
    // Enciphers the list into the lock keys and empties Data and Cosmetics.
    bool Lock();
    // Restores the list from the lock keys.
    bool Unlock();

    const GADict& GetRoot() const { return fRoot; }
    GOContainerFile* GetContainer() const { return fContainer; }
    bool IsChangedElsewhere() const { return fChangedElsewhere; }

    // Writes the change stamps and marks the list modified.
    void Touch(const GDate& date);
    GAArray GetData();
    int32_t GetActionCount();
    // Binds `out` to the action at `index`; leaves it for another index.
    void GetAction(int32_t index, GOValueDict& out);
    void ClearData();
    GAArray GetCosmetics();
    int32_t GetCosmeticCount();
    void GetCosmetic(int32_t index, GOValueDict& out);
    void ClearCosmetics();
    void RemoveRepositoryEntries(int32_t index);
    void FetchRepositoryObjects(int32_t index, int32_t key, GPtrTable<GOContentObject>& out);
    // Makes this list a copy of `other`, its repository entries included.
    bool CopyFrom(GmActionList& other);

private:
    void Load();
    void CreateNew();
    void TouchNow();
    void GetInfoText(const char* key, GString& out) const;
    void SetInfoText(const char* key, const GString& text);
    GAArray GetArray(const char* key, GAArray& cache);

    GADict fRoot;
    GOContainerFile* fContainer;            // not owned
    std::unique_ptr<GOValueDict> fInfo;
    std::unique_ptr<GOValueDict> fGlobalChange;
    bool fValid = false;
    bool fModified = false;
    bool fDropGlobalChange = false;
    bool fChangedElsewhere = false;
    GAArray fData;
    GAArray fCosmetics;
    int32_t fLockMode = 0;
    GBuffer fPasswordDigest;
};
