#pragma once
// What kind of finding a record holds: the message context, the constants,
// the warning level, whether findings may be signed off, and optionally the
// configuration it updates. The parts belong to the configuration store;
// a configuration saved into a document is one indirect object there that
// every record refers to.
#include <cstdint>

#include "GADict.h"
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GNonCopyable.h"
#include "GTable.h"

class GADoc;
class GrAllowSignOff;
class GrRecordConfigStore;
class GrRecordConstants;
class GrRecordContext;
class GrValue;
class GrWarningLevel;

class GrRecordConfiguration : public GFastAllocatable, public GNonCopyable {
public:
    // Takes a new ConfigID from the engine's serial counter.
    GrRecordConfiguration(GrRecordContext* context, GrRecordConstants* constants, GrWarningLevel* level,
                          GrRecordConfiguration* update, GrAllowSignOff* signOff, GrRecordConfigStore* store);
    virtual ~GrRecordConfiguration();
    // The kept dictionary (cloned into `doc` when it belongs to another
    // document), else a new indirect one, kept and registered.
    virtual GAObject Write(const GADoc& doc);

    // Equal parts (contexts by id, constants by equivalent values, levels by
    // number, sign-off by flag) all along the two update chains.
    bool IsEqual(const GrRecordConfiguration& other) const;
    // The code of the "Category" constant (a byte-string value), else 0.
    int32_t GetCategory();
    bool GetRelated(GTable<GrRecordConfiguration*>& out) const;
    void SetRelated(const GTable<GrRecordConfiguration*>& related);
    // Appends `configuration` to the related list unless it is there.
    void AddRelated(GrRecordConfiguration* configuration);
    // The context's variables less the names the configuration itself
    // gives a value (its constants and the values of the run): those each
    // object logs.
    const GTable<GName>& GetLoggedVariableNames();

    // The named values of the run that its message shows, one per name:
    // a later value replaces an earlier one of the name.
    void SetPendingValue(const GName& name, GAutoPtr<GrValue> value);
    // Null for a name without one.
    const GrValue* GetPendingValue(const GName& name) const;
    // All of them, or null when the run gave none.
    GrRecordConstants* GetPendingValues() const { return fPending; }

    GrRecordContext* GetContext() const { return fContext; }
    GrRecordConstants* GetConstants() const { return fConstants; }
    GrWarningLevel* GetWarningLevel() const { return fLevel; }
    GrRecordConfiguration* GetUpdateConfiguration() const { return fUpdate; }
    GrAllowSignOff* GetAllowSignOff() const { return fSignOff; }
    GrRecordConfigStore* GetStore() const { return fStore; }
    // The place of this configuration among all made in the process: the
    // order the database lists its configurations in, the same from run to
    // run (their addresses are not).
    uint64_t GetCreationOrder() const { return fCreationOrder; }
    int32_t GetConfigID() const { return fConfigID; }
    void SetConfigID(int32_t id) { fConfigID = id; }
    const GADict& GetPersisted() const { return fPersisted; }
    void SetPersisted(const GADict& dict) { fPersisted = dict; }

private:
    // The parts of this configuration alone, without the update chain.
    bool OwnPartsEqual(const GrRecordConfiguration& other) const;

    GADict fPersisted;
    GrRecordContext* fContext;
    GrRecordConstants* fConstants;
    GrWarningLevel* fLevel;
    GrAllowSignOff* fSignOff;
    GrRecordConfigStore* fStore;
    GrRecordConfiguration* fUpdate;
    int32_t fConfigID;
    uint64_t fCreationOrder;
    GTable<GrRecordConfiguration*> fRelated;
    GTable<GName>* fLoggedNames = nullptr;
    GrRecordConstants* fPending = nullptr;  // owned, made on first need
    int32_t fCategory = 0;
};
