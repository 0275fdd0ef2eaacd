/*
 * Turns loose parts, persisted dictionaries and configurations of other stores into configurations
 * of this store. These routes meet in GetOrCreate, which compares parts by address; so levels and
 * flags are first reduced to shared objects, persisted parts go through caches keyed by their
 * object, and imported parts are matched by content. A newly made configuration is linked to its
 * equals in the nearest parent database that has some. The plain lists own the objects, while the
 * tables and caches only point to them.
 */
#include "GrRecordConfigStore.h"

#include "GADict.h"
#include "GADictIterator.h"
#include "GANumber.h"
#include "GAException.h"
#include "GName.h"
#include "GrAllowSignOff.h"
#include "GrFactory.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"
#include "GrWarningLevel.h"

namespace {

// The key holds addresses, not contents: two equal contexts that are separate objects give two
// different keys.
GrRecordConfigKey GrConfigStoreKey(const void* a, const void* b, const void* c, const void* d, const void* e) {
    return GrRecordConfigKey{{a, b, c, d, e}};
}

// The parts must stand in the same order as in GetOrCreate, or configurations entered by RelinkAll
// would not be found again.
GrRecordConfigKey GrConfigStoreKeyOf(const GrRecordConfiguration& configuration) {
    return GrConfigStoreKey(configuration.GetContext(), configuration.GetConstants(), configuration.GetWarningLevel(),
                            configuration.GetUpdateConfiguration(), configuration.GetAllowSignOff());
}

// Marks a dictionary as being read for as long as the scope lives.
class GrConfigStoreReading {
public:
    GrConfigStoreReading(GTable<const void*>& reading, const void* dict) : fReading(reading) {
        // A dictionary already on the list has been reached from itself. The throw comes before
        // the append, and the destructor does not run for a failed constructor, so the list stays
        // balanced.
        if (reading.Find(dict) >= 0) throw GAExWrongObjectType();
        reading.Append(dict);
    }
    // Scopes nest, so the last entry is the one this scope added, also when an exception unwinds
    // them.
    ~GrConfigStoreReading() { fReading.RemoveAt(fReading.Count() - 1); }
    GrConfigStoreReading(const GrConfigStoreReading&) = delete;
    GrConfigStoreReading& operator=(const GrConfigStoreReading&) = delete;

private:
    GTable<const void*>& fReading;
};

// Emptying the table after the deletes lets Clear run again, as it does from the destructor,
// without deleting anything twice.
template <class T>
void GrConfigStoreDeleteAll(GTable<T*>& table) {
    for (int32_t i = table.Count() - 1; i >= 0; --i) delete table[i];
    table.RemoveAll();
}

// The values of the run `from` has and `to` lacks, copied: the messages of
// an imported configuration show them as the original did.
void GrConfigStoreCopyRunValues(const GrRecordConfiguration& from, GrRecordConfiguration& to) {
    GrRecordConstants* values = from.GetPendingValues();
    if (!values) return;
    const GTable<GName>& names = values->GetNames();
    // Values that the target already has are kept. The others are cloned, so the two
    // configurations do not share a value object.
    for (int32_t i = 0; i < names.Count(); ++i)
        if (!to.GetPendingValue(names[i])) to.SetPendingValue(names[i], values->Get(names[i])->Clone());
}

}  // namespace

bool GrRecordConfigKey::operator==(const GrRecordConfigKey& other) const {
    for (int i = 0; i < 5; ++i)
        if (parts[i] != other.parts[i]) return false;
    return true;
}

// The sum does not depend on order, so the same addresses in other positions hash alike; the
// comparison, which goes position by position, tells such keys apart.
size_t GDictTraits<GrRecordConfigKey>::Hash(const GrRecordConfigKey& key) {
    size_t sum = 0;
    for (const void* part : key.parts) sum += reinterpret_cast<uintptr_t>(part);
    return sum;
}

GrRecordConfigStore::GrRecordConfigStore(GrReportDatabase* database)
    : fDatabase(database), fConfigurations(7), fConfigurationCache(7), fContextCache(7), fConstantsCache(7),
      fLevelCache(7), fSignOffCache(7), fLevelsByNumber(7), fSignOffsByFlag(7) {}

GrRecordConfigStore::~GrRecordConfigStore() { Clear(); }

// The lookup tables go first, so that none of them points to a deleted object. The extension ID is
// left as it was set.
void GrRecordConfigStore::Clear() {
    fConfigurations.RemoveAll();
    fConfigurationCache.RemoveAll();
    fContextCache.RemoveAll();
    fConstantsCache.RemoveAll();
    fLevelCache.RemoveAll();
    fSignOffCache.RemoveAll();
    fLevelsByNumber.RemoveAll();
    fSignOffsByFlag.RemoveAll();
    // Configurations point to the parts in the lists below, so they are deleted before them.
    GrConfigStoreDeleteAll(fAll);
    GrConfigStoreDeleteAll(fContexts);
    GrConfigStoreDeleteAll(fConstantsList);
    GrConfigStoreDeleteAll(fLevels);
    GrConfigStoreDeleteAll(fSignOffs);
}

GrRecordConfiguration* GrRecordConfigStore::GetOrCreate(GrRecordContext* context, GrRecordConstants* constants,
                                                        GrWarningLevel* level, GrRecordConfiguration* update,
                                                        GrAllowSignOff* signOff) {
    const GrRecordConfigKey key = GrConfigStoreKey(context, constants, level, update, signOff);
    GrRecordConfiguration* configuration = nullptr;
    // A null part is compared like any other address; a null update, for instance, stands for a
    // configuration without one.
    if (fConfigurations.Get(key, configuration)) return configuration;
    configuration = new GrRecordConfiguration(context, constants, level, update, signOff, this);
    fAll.Append(configuration);
    fConfigurations.Set(key, configuration);
    LinkToParent(configuration);
    return configuration;
}

// The number and the flag become shared objects first. Asking twice for level 2 gives the same
// address, so the key matches the second time.
GrRecordConfiguration* GrRecordConfigStore::GetOrCreate(GrRecordContext* context, GrRecordConstants* constants,
                                                        int32_t level, bool allowSignOff) {
    return GetOrCreate(context, constants, GetWarningLevel(level), nullptr, GetAllowSignOff(allowSignOff));
}

// Both parts are new objects, so their key is not in the table and a configuration is made even if
// one with equal content exists.
GrRecordConfiguration* GrRecordConfigStore::CreateConfiguration(int32_t level, bool allowSignOff) {
    GrRecordConstants* constants = NewConstants();
    GrRecordContext* context = NewContext();
    return GetOrCreate(context, constants, level, allowSignOff);
}

GrRecordContext* GrRecordConfigStore::NewContext() {
    GrRecordContext* context = new GrRecordContext(this);
    // Contexts copied by InternContext or read from a dictionary do not pass through here and are
    // not given the ID by this store.
    if (fExtensionID != -1) context->SetExtensionID(fExtensionID);
    fContexts.Append(context);
    return context;
}

GrRecordConstants* GrRecordConfigStore::NewConstants() {
    GrRecordConstants* constants = new GrRecordConstants(this);
    fConstantsList.Append(constants);
    return constants;
}

GrWarningLevel* GrRecordConfigStore::GetWarningLevel(int32_t level) {
    GrWarningLevel* found = nullptr;
    if (fLevelsByNumber.Get(level, found)) return found;
    found = new GrWarningLevel(level);
    fLevels.Append(found);
    fLevelsByNumber.Set(level, found);
    return found;
}

GrAllowSignOff* GrRecordConfigStore::GetAllowSignOff(bool allow) {
    // The key has just two values, so the store holds at most two of these objects.
    const uint8_t flag = allow ? 1 : 0;
    GrAllowSignOff* found = nullptr;
    if (fSignOffsByFlag.Get(flag, found)) return found;
    found = new GrAllowSignOff(allow);
    fSignOffs.Append(found);
    fSignOffsByFlag.Set(flag, found);
    return found;
}

// Compares by content, in the order the contexts were added. A context of another store cannot be
// used itself, since that store deletes it; the copy belongs to this one.
GrRecordContext* GrRecordConfigStore::InternContext(const GrRecordContext& context) {
    for (int32_t i = 0; i < fContexts.Count(); ++i)
        if (fContexts[i]->IsEqual(context)) return fContexts[i];
    GrRecordContext* copy = new GrRecordContext(context, this);
    fContexts.Append(copy);
    return copy;
}

GrRecordConstants* GrRecordConfigStore::InternConstants(const GrRecordConstants& constants) {
    for (int32_t i = 0; i < fConstantsList.Count(); ++i)
        if (fConstantsList[i]->IsEqual(constants)) return fConstantsList[i];
    GrRecordConstants* copy = new GrRecordConstants(constants, this);
    fConstantsList.Append(copy);
    return copy;
}

// Membership is read from the configuration's own store pointer, with no search; null belongs to
// no store.
bool GrRecordConfigStore::Contains(const GrRecordConfiguration* configuration) const {
    return configuration && configuration->GetStore() == this;
}

// Looks at this store alone, unlike FindEqual, because Import needs a configuration owned here.
GrRecordConfiguration* GrRecordConfigStore::FirstEqual(const GrRecordConfiguration& configuration) const {
    for (int32_t i = 0; i < fAll.Count(); ++i)
        if (fAll[i]->IsEqual(configuration)) return fAll[i];
    return nullptr;
}

bool GrRecordConfigStore::FindEqual(const GrRecordConfiguration& configuration,
                                    GTable<GrRecordConfiguration*>& out) const {
    // Up the parent databases as a loop that visits each store once, so that
    // databases layered in a circle end the search too.
    GTable<const GrRecordConfigStore*> visited;
    const GrRecordConfigStore* store = this;
    while (store && visited.Find(store) < 0) {
        visited.Append(store);
        bool found = false;
        for (int32_t i = 0; i < store->fAll.Count(); ++i) {
            if (store->fAll[i]->IsEqual(configuration)) {
                out.Append(store->fAll[i]);
                found = true;
            }
        }
        // The equals within one store are all collected, but a parent database is asked only when
        // this store had none.
        if (found) break;
        GrReportDatabase* parent = store->fDatabase ? store->fDatabase->GetParentDatabase() : nullptr;
        store = parent ? &parent->GetConfigurationStore() : nullptr;
    }
    return !out.IsEmpty();
}

// The search starts in the parent's store, not in this one. Without a parent database the related
// list is set to empty.
void GrRecordConfigStore::LinkToParent(GrRecordConfiguration* configuration) {
    GTable<GrRecordConfiguration*> related;
    GrReportDatabase* parent = fDatabase ? fDatabase->GetParentDatabase() : nullptr;
    if (parent) parent->GetConfigurationStore().FindEqual(*configuration, related);
    configuration->SetRelated(related);
}

// Keys are taken again from the parts the configurations have now, so the table is emptied first;
// otherwise entries under former keys would remain. If two configurations have come to share a
// key, the later one in the list is set last.
void GrRecordConfigStore::RelinkAll() {
    fConfigurations.RemoveAll();
    for (int32_t i = 0; i < fAll.Count(); ++i) {
        LinkToParent(fAll[i]);
        fConfigurations.Set(GrConfigStoreKeyOf(*fAll[i]), fAll[i]);
    }
}

GrRecordConfiguration* GrRecordConfigStore::FromPersisted(const GADict& dict) {
    Cached<GrRecordConfiguration> cached;
    // The cache is asked before the guard, so an update dictionary shared by several
    // configurations is no error once it has been read. Only one still being read fails: if A
    // updates to B and B to A, the list holds A and B when A comes up again, and the guard throws.
    if (fConfigurationCache.Get(dict.GetObjectImp(), cached)) return cached.part;
    GrConfigStoreReading reading(fReading, dict.GetObjectImp());
    GrFactory::ReadScope depth(dict);
    return ReadPersisted(dict);
}

GrRecordConfiguration* GrRecordConfigStore::ReadPersisted(const GADict& dict) {
    GADict contextDict;
    dict.GetDict(contextDict, GName("Context"));
    GADict constantsDict;
    dict.GetDict(constantsDict, GName("Constants"));
    GANumber configID;
    dict.GetNumber(configID, GName("ConfigID"));

    Cached<GrRecordContext> context;
    // Configurations that refer to the same context dictionary get the same context object, which
    // GetOrCreate needs to see them as having equal parts.
    if (!fContextCache.Get(contextDict.GetObjectImp(), context)) {
        context = Cached<GrRecordContext>{contextDict, new GrRecordContext(contextDict, this)};
        fContexts.Append(context.part);
        fContextCache.Set(contextDict.GetObjectImp(), context);
    }
    Cached<GrRecordConstants> constants;
    if (!fConstantsCache.Get(constantsDict.GetObjectImp(), constants)) {
        constants = Cached<GrRecordConstants>{constantsDict, new GrRecordConstants(constantsDict, this)};
        fConstantsList.Append(constants.part);
        fConstantsCache.Set(constantsDict.GetObjectImp(), constants);
    }
    GAObject levelObject;
    dict.Get(levelObject, GName("WarningLevel"));
    Cached<GrWarningLevel> level;
    // A missing level counts as the unknown level, and a missing sign-off below as not allowed.
    if (levelObject.GetType() == kGANull) {
        level.part = GetWarningLevel(GrWarningLevel::kUnknown);
    } else if (!fLevelCache.Get(levelObject.GetObjectImp(), level)) {
        // The temporary object only parses the value. The shared object for that number is what is
        // kept, so equal levels from different persisted objects have one address.
        level = Cached<GrWarningLevel>{levelObject, GetWarningLevel(GrWarningLevel(levelObject).GetLevel())};
        fLevelCache.Set(levelObject.GetObjectImp(), level);
    }
    GAObject signOffObject;
    dict.Get(signOffObject, GName("AllowSignOff"));
    Cached<GrAllowSignOff> signOff;
    if (signOffObject.GetType() == kGANull) {
        signOff.part = GetAllowSignOff(false);
    } else if (!fSignOffCache.Get(signOffObject.GetObjectImp(), signOff)) {
        signOff = Cached<GrAllowSignOff>{signOffObject, GetAllowSignOff(GrAllowSignOff(signOffObject).GetAllow())};
        fSignOffCache.Set(signOffObject.GetObjectImp(), signOff);
    }
    GAObject updateObject;
    dict.Get(updateObject, GName("UpdateConfig"));
    // The update configuration is part of the key, so it must be complete before this one can be
    // looked up. The recursion goes through FromPersisted for its cache and its guard; anything
    // but a dictionary means no update.
    GrRecordConfiguration* update = updateObject.GetType() == kGADict ? FromPersisted(GADict(updateObject)) : nullptr;

    // This may return a configuration read earlier. Two dictionaries with the same context and
    // constants objects, equal level and flag and no update lead to one configuration, which then
    // carries the ConfigID of the one read last.
    GrRecordConfiguration* configuration = GetOrCreate(context.part, constants.part, level.part, update, signOff.part);
    configuration->SetConfigID(configID.GetLong());
    // Files written before the values of a run were kept have none.
    GAObject runValues;
    dict.Get(runValues, GName("RunValues"));
    if (runValues.GetType() == kGADict) {
        GADictIterator it{GADict(runValues)};
        GName key("Type");
        GAObject value;
        while (it.Next(key, value)) configuration->SetPendingValue(key, GrFactory::GetInstance().ReadValue(value));
    }
    configuration->SetPersisted(dict);
    // The entry is made last, so a read that throws leaves no half-read configuration in the
    // cache. A new attempt reads the dictionary again but reuses the parts already cached.
    fConfigurationCache.Set(dict.GetObjectImp(), Cached<GrRecordConfiguration>{dict, configuration});
    return configuration;
}

GrRecordConfiguration* GrRecordConfigStore::ImportOne(GrRecordConfiguration* configuration,
                                                      GrRecordConfiguration* update) {
    if (Contains(configuration)) return configuration;
    // An equal configuration is taken with the update it already has; the update passed in is used
    // only when a new one is made.
    GrRecordConfiguration* result = FirstEqual(*configuration);
    if (!result) {
        GrAllowSignOff* signOff = GetAllowSignOff(configuration->GetAllowSignOff()->GetAllow());
        GrWarningLevel* level = GetWarningLevel(configuration->GetWarningLevel()->GetLevel());
        GrRecordConstants* constants = InternConstants(*configuration->GetConstants());
        GrRecordContext* context = InternContext(*configuration->GetContext());
        result = GetOrCreate(context, constants, level, update, signOff);
    }
    if (result != configuration) {
        // The relation leads from the import back to its source, so a collection of the source's
        // database can resolve the imported configuration to its own.
        result->AddRelated(configuration);
        GrConfigStoreCopyRunValues(*configuration, *result);
    }
    return result;
}

GrRecordConfiguration* GrRecordConfigStore::Import(GrRecordConfiguration* configuration) {
    if (!configuration) return nullptr;
    // The update chain is imported from its far end as a loop, so that long
    // chains cost no stack and a chain that meets itself ends.
    GTable<GrRecordConfiguration*> chain;
    for (GrRecordConfiguration* link = configuration; link && chain.Find(link) < 0; link = link->GetUpdateConfiguration()) {
        chain.Append(link);
        // A link already in this store needs no import, and its own updates come with it, so the
        // walk ends there.
        if (Contains(link)) break;
    }
    GrRecordConfiguration* imported = nullptr;
    // Each result is the update of the next. For A updating to B and B to C, the chain is A, B, C;
    // C is imported with no update, B with the new C, A with the new B, and the last is returned.
    // If B updates to A instead, the chain is A, B and B is imported with no update.
    for (int32_t i = chain.Count() - 1; i >= 0; --i) imported = ImportOne(chain[i], imported);
    return imported;
}

// FromPersisted then returns at its cache lookup, so neither the ConfigID nor the run values are
// read back over the live configuration. Registering does not pass ownership.
void GrRecordConfigStore::RegisterSaved(const GAObject& object, GrRecordConfiguration* configuration) {
    fConfigurationCache.Set(object.GetObjectImp(), Cached<GrRecordConfiguration>{object, configuration});
}

// ReadPersisted asks this cache for each configuration's context, so configurations read later
// that refer to the saved dictionary share this object.
void GrRecordConfigStore::RegisterSaved(const GAObject& object, GrRecordContext* context) {
    fContextCache.Set(object.GetObjectImp(), Cached<GrRecordContext>{object, context});
}

void GrRecordConfigStore::RegisterSaved(const GAObject& object, GrRecordConstants* constants) {
    fConstantsCache.Set(object.GetObjectImp(), Cached<GrRecordConstants>{object, constants});
}
