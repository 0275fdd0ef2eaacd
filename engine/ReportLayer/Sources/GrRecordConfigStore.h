#pragma once
// Makes, shares and keeps the record configurations of one report database
// and their parts. Configurations are unique per combination of their five
// parts; equal warning levels and sign-off flags are one object each; a
// persisted part read twice is one object. Everything made here is owned
// here and deleted with the store.
#include <cstdint>

#include "GADict.h"
#include "GAObject.h"
#include "GDict.h"
#include "GTable.h"
#include "GrWriteSupport.h"

class GADoc;
class GrAllowSignOff;
class GrRecordConfiguration;
class GrRecordConstants;
class GrRecordContext;
class GrReportDatabase;
class GrWarningLevel;

// The five parts that make a configuration unique.
struct GrRecordConfigKey {
    const void* parts[5];
    bool operator==(const GrRecordConfigKey& other) const;
};

template <>
struct GDictTraits<GrRecordConfigKey> {
    static size_t Hash(const GrRecordConfigKey& key);
    static bool Equal(const GrRecordConfigKey& a, const GrRecordConfigKey& b) { return a == b; }
};

class GrRecordConfigStore {
public:
    explicit GrRecordConfigStore(GrReportDatabase* database);
    ~GrRecordConfigStore();
    GrRecordConfigStore(const GrRecordConfigStore&) = delete;
    // Deletes every configuration and part; the store is as new.
    void Clear();
    GrRecordConfigStore& operator=(const GrRecordConfigStore&) = delete;

    // The configuration of exactly these parts, made (and linked to the
    // parent database) when missing.
    GrRecordConfiguration* GetOrCreate(GrRecordContext* context, GrRecordConstants* constants, GrWarningLevel* level,
                                       GrRecordConfiguration* update, GrAllowSignOff* signOff);
    GrRecordConfiguration* GetOrCreate(GrRecordContext* context, GrRecordConstants* constants, int32_t level,
                                       bool allowSignOff);
    // A new configuration with a new context and new constants.
    GrRecordConfiguration* CreateConfiguration(int32_t level, bool allowSignOff);
    GrRecordContext* NewContext();
    GrRecordConstants* NewConstants();
    GrWarningLevel* GetWarningLevel(int32_t level);
    GrAllowSignOff* GetAllowSignOff(bool allow);
    // The first equal part of this store, else a copy made for it.
    GrRecordContext* InternContext(const GrRecordContext& context);
    GrRecordConstants* InternConstants(const GrRecordConstants& constants);

    bool Contains(const GrRecordConfiguration* configuration) const;
    // Appends the configurations equal to `configuration`: this store's, or
    // when there are none, those of the nearest parent database that has
    // some. True when `out` is not empty.
    bool FindEqual(const GrRecordConfiguration& configuration, GTable<GrRecordConfiguration*>& out) const;
    void LinkToParent(GrRecordConfiguration* configuration);
    void RelinkAll();
    // The configuration of a persisted dictionary (read once, then cached).
    // GAExWrongObjectType for a damaged dictionary and for one that is its
    // own update configuration, directly or through a chain.
    GrRecordConfiguration* FromPersisted(const GADict& dict);
    // The configuration of this store equivalent to one of any store.
    GrRecordConfiguration* Import(GrRecordConfiguration* configuration);
    // Reading `object` back gives the part saved into it.
    void RegisterSaved(const GAObject& object, GrRecordConfiguration* configuration);
    void RegisterSaved(const GAObject& object, GrRecordContext* context);
    void RegisterSaved(const GAObject& object, GrRecordConstants* constants);

    // The kept dictionary of a saved part when it can serve `doc`: itself
    // for its own document; with a store, a copy made for `doc`, which is
    // kept and registered. False when the part must write a new one.
    template <class Part>
    static bool ReusePersisted(GADict& persisted, const GADoc& doc, GrRecordConfigStore* store, Part* part) {
        if (!persisted.IsValid()) return false;
        if (GrSameDocument(persisted, doc)) return true;
        if (!store) return false;
        persisted = GADict(GrCopyIntoReport(persisted, doc, false));
        store->RegisterSaved(persisted, part);
        return true;
    }

    // The text id that new contexts take for "%Context%", -1 for none.
    int32_t GetExtensionID() const { return fExtensionID; }
    void SetExtensionID(int32_t id) { fExtensionID = id; }
    GrReportDatabase* GetDatabase() const { return fDatabase; }
    const GTable<GrRecordConfiguration*>& GetConfigurations() const { return fAll; }

private:
    template <class T>
    struct Cached {
        GAObject object;  // keeps the persisted object alive while it is a key
        T* part;
    };
    template <class T>
    using Cache = GDict<const void*, Cached<T>>;

    // One configuration alone: its update configuration is already one of
    // this store's (or none).
    GrRecordConfiguration* ImportOne(GrRecordConfiguration* configuration, GrRecordConfiguration* update);
    GrRecordConfiguration* FirstEqual(const GrRecordConfiguration& configuration) const;
    GrRecordConfiguration* ReadPersisted(const GADict& dict);

    GrReportDatabase* fDatabase;
    GDict<GrRecordConfigKey, GrRecordConfiguration*> fConfigurations;
    GTable<GrRecordConfiguration*> fAll;
    int32_t fExtensionID = -1;
    GTable<GrRecordConstants*> fConstantsList;
    GTable<GrRecordContext*> fContexts;
    GTable<GrWarningLevel*> fLevels;
    GTable<GrAllowSignOff*> fSignOffs;
    Cache<GrRecordConfiguration> fConfigurationCache;
    Cache<GrRecordContext> fContextCache;
    Cache<GrRecordConstants> fConstantsCache;
    Cache<GrWarningLevel> fLevelCache;
    Cache<GrAllowSignOff> fSignOffCache;
    GDict<int32_t, GrWarningLevel*> fLevelsByNumber;
    GDict<uint8_t, GrAllowSignOff*> fSignOffsByFlag;
    // The dictionaries whose reading is under way.
    GTable<const void*> fReading;
};
