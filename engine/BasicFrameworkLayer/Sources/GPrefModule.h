#pragma once
// Preference modules: settings kept as text values in named groups of named
// keys. A module holds one such two-level table; modules are registered
// process-wide under small integer ids, and the typed accessors look values
// up across them. Subclasses decide where the table is stored (Load, Save).
//
// Well-known ids: -2 the shared module (it holds the groups that the group
// "PrefSharing" marks as shared: key = group name, value "true"), -3 the
// user's module (the default target of writes), -5 a second module of a
// standalone start, 4 the action-list settings.
//
// Transactions: changes made between the outermost BeginTransaction and its
// EndTransaction are rolled back unless one of the nested ends asks to keep
// them; values stored with SetPermanent survive a roll-back.
//
// Modules and the registry take no locks: they belong to the engine's
// calling thread.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GSettingsInterface.h"
#include "GString.h"
#include "GTable.h"

class GEncoding;
class GOutStream;

// A group: key -> value. The table: group name -> group.
using GPrefGroup = GDict<GBuffer, GString>;
using GPrefTable = GDict<GBuffer, GPrefGroup>;

class GPrefModule : public GSettingsInterface {
public:
    static constexpr int32_t kSharedModule = -2;
    static constexpr int32_t kUserModule = -3;
    static constexpr int32_t kSecondaryModule = -5;
    static constexpr int32_t kActionListModule = 4;

    GPrefModule(const GPrefModule&) = delete;
    GPrefModule& operator=(const GPrefModule&) = delete;
    ~GPrefModule() override;

    // A shared empty text when the group or the key is absent.
    const GString& Get(const GBuffer& group, const GBuffer& key) const override;
    void Set(const GBuffer& group, const GBuffer& key, const GString& value) override;
    bool Has(const GBuffer& group, const GBuffer& key) const override;

    // Save and Load.
    virtual void Flush();
    virtual void Revert();

    virtual void BeginTransaction();
    virtual bool IsModified() const;
    virtual void SetModified(bool modified);
    // An end without a matching begin does nothing.
    virtual void EndTransaction(bool keep);
    // As Set; during a transaction the value also survives a roll-back.
    virtual void SetPermanent(const GBuffer& group, const GBuffer& key, const GString& value);
    virtual void RemoveGroup(const GBuffer& group);
    // Takes a reference to the encoding (which may be null) and releases the old one.
    virtual void SetEncoding(const GEncoding* encoding);
    // Appends every group name, empty groups included.
    virtual void GetGroupNames(GTable<GBuffer>& names) const;
    // Empties `out` and copies the group's keys and values into it; false
    // when there is no such group.
    virtual bool GetGroup(const GBuffer& group, GPrefGroup& out) const;
    // Appends every key of the group.
    virtual void GetKeys(const GBuffer& group, GTable<GBuffer>& keys) const;
    // Removes the key; the group stays, even when it becomes empty.
    virtual void Remove(const GBuffer& group, const GBuffer& key);
    // Set for every group, key and value of the other module.
    virtual void CopyFrom(const GPrefModule& other);
    // Replaces the table from the module's store.
    virtual void Load() = 0;
    // Writes the table to the module's store.
    virtual void Save() = 0;

    const GEncoding* Encoding() const { return fEncoding; }
    const GPrefTable& Groups() const { return *fGroups; }

    // Writes the table in the preferences text form and the module's
    // encoding (the platform's 8-bit encoding when it has none). Groups
    // without keys are left out.
    void WriteTo(GOutStream& out) const;

    // --- The registry --------------------------------------------------

    // Puts the module under the id; a module registered there before is
    // replaced (and destroyed when the registry owned it).
    static void Register(int32_t id, GPrefModule* module, bool owned);
    // Removes the entry (destroying an owned module); nothing without one.
    static void Unregister(int32_t id);
    // The module of the id, or null.
    static GPrefModule* GetModule(int32_t id);
    // The module of the id asked directly; false, the empty text and nothing
    // when there is no such module.
    static bool HasValue(int32_t id, const GBuffer& group, const GBuffer& key);
    static GString GetValue(int32_t id, const GBuffer& group, const GBuffer& key);
    static void RemoveValue(int32_t id, const GBuffer& group, const GBuffer& key);
    // The value of the first module (in order of registration, the shared
    // module skipped) that has the key; the empty text when none has it.
    static GString Lookup(const GBuffer& group, const GBuffer& key);
    // Whether any registered module, the shared one included, has the key.
    static bool HasAnywhere(const GBuffer& group, const GBuffer& key);
    // Whether "PrefSharing" marks the group as shared ("PrefSharing" itself never is).
    static bool IsShared(const GBuffer& group);

    // --- Typed access --------------------------------------------------

    // The shared module's value for a shared group, else Lookup.
    static GString GetString(const GBuffer& group, const GBuffer& key);
    static void GetString(const GBuffer& group, const GBuffer& key, GString& out);
    // The text's decimal value (0 for an absent key).
    static int32_t GetInt(const GBuffer& group, const GBuffer& key);
    // True exactly when the text is "true".
    static bool GetBool(const GBuffer& group, const GBuffer& key);
    // Hands the text to an object that takes its value from text, such as
    // a GPathName (SetString).
    template <class T>
    static void GetObject(const GBuffer& group, const GBuffer& key, T& object) {
        object.SetString(GetString(group, key));
    }

    // Set on the module of the id; the user's module stands for the shared
    // one when the group is shared. Nothing when there is no such module.
    static void SetString(int32_t id, const GBuffer& group, const GBuffer& key, const GString& value);
    // An ASCII text.
    static void SetString(int32_t id, const GBuffer& group, const GBuffer& key, const char* value);
    // Bytes of ASCII text.
    static void SetString(int32_t id, const GBuffer& group, const GBuffer& key, const GBuffer& value);
    // "true" or "false".
    static void SetBool(int32_t id, const GBuffer& group, const GBuffer& key, bool value);
    // The decimal text.
    static void SetInt(int32_t id, const GBuffer& group, const GBuffer& key, int32_t value);
    // Stores the text form of an object, such as a GPathName (GetString).
    template <class T>
    static void SetObject(int32_t id, const GBuffer& group, const GBuffer& key, const T& object) {
        SetString(id, group, key, GString(object.GetString()));
    }
    // SetString unless the module of the id already has the key.
    static void SetIfAbsent(int32_t id, const GBuffer& group, const GBuffer& key, const GString& value);

    // Engine shut-down: flushes every registered module in order, then
    // destroys the owned modules and empties the registry. A failed flush
    // does not keep the other modules from being flushed and destroyed; the
    // first exception is passed on afterwards.
    static void ShutDown();

protected:
    explicit GPrefModule(const GEncoding* encoding);

    GPrefTable& MutableGroups() { return *fGroups; }

private:
    int32_t fTransactionDepth;
    bool fKeepChanges;
    GPrefTable* fSnapshot;
    bool fModified;
    bool fSnapshotModified;
    GPrefTable* fGroups;
    GEncoding* fEncoding;
};
