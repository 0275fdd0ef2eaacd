/*
 * Ties together the parts that say what a record reports and writes them as one dictionary shared
 * by its records. Constants count when two configurations are compared, while the values of one
 * run sit in a separate table that comparison ignores. Names and category are worked out on first
 * request and kept. Since a run value removes its name from the logged variables, setting one
 * discards the kept name list.
 */
#include "GrRecordConfiguration.h"

#include <atomic>

#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GInstanceNumber.h"
#include "GrAllowSignOff.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrValue.h"
#include "GrValueBuffer.h"
#include "GrWarningLevel.h"
#include "GrWriteSupport.h"

namespace {

// Relaxed order is enough: callers need distinct, rising numbers and no ordering of other memory.
// The first configuration gets 0.
uint64_t NextCreationOrder() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

GrRecordConfiguration::GrRecordConfiguration(GrRecordContext* context, GrRecordConstants* constants,
                                             GrWarningLevel* level, GrRecordConfiguration* update,
                                             GrAllowSignOff* signOff, GrRecordConfigStore* store)
    : fContext(context), fConstants(constants), fLevel(level), fSignOff(signOff), fStore(store), fUpdate(update),
      fConfigID(GNextSerialNumber()), fCreationOrder(NextCreationOrder()) {}

// Deletes just what this object allocates itself; the context, constants, level, sign-off, update
// and related pointers are left alone.
GrRecordConfiguration::~GrRecordConfiguration() {
    delete fPending;
    delete fLoggedNames;
}

void GrRecordConfiguration::SetPendingValue(const GName& name, GAutoPtr<GrValue> value) {
    // Kept apart from the constants: they take part in finding equal
    // configurations, the values of one run do not.
    if (!value.Get()) return;
    if (!fPending) fPending = new GrRecordConstants(fStore);
    fPending->SetOwnedValue(name, value);
    // The new name may have been in the list of logged variables, so the list is rebuilt on the
    // next request. References from GetLoggedVariableNames end here.
    delete fLoggedNames;
    fLoggedNames = nullptr;
}

const GrValue* GrRecordConfiguration::GetPendingValue(const GName& name) const {
    return fPending ? fPending->Get(name) : nullptr;
}

bool GrRecordConfiguration::OwnPartsEqual(const GrRecordConfiguration& other) const {
    return fContext->IsEqual(*other.fContext) && fConstants->IsEqual(*other.fConstants) &&
           fLevel->GetLevel() == other.fLevel->GetLevel() && fSignOff->GetAllow() == other.fSignOff->GetAllow();
}

// Compares the chains link by link, so a chain of two never equals a chain of three, even when the
// first two links agree.
bool GrRecordConfiguration::IsEqual(const GrRecordConfiguration& other) const {
    // Walked as a loop: update chains may be long.
    const GrRecordConfiguration* mine = this;
    const GrRecordConfiguration* theirs = &other;
    while (mine && theirs) {
        if (mine != theirs && !mine->OwnPartsEqual(*theirs)) return false;
        // Once both chains reach the same object, everything behind it is shared and needs no
        // comparison.
        if (mine == theirs) return true;
        mine = mine->fUpdate;
        theirs = theirs->fUpdate;
    }
    return !mine && !theirs;
}

// Zero means both "not looked up yet" and "None", so only a nonzero code is kept. A "Category"
// constant of "Check" gives 3 and is not read again.
int32_t GrRecordConfiguration::GetCategory() {
    if (fCategory == 0) {
        const GrValue* category = fConstants->Get(GName("Category"));
        if (category && category->GetKind() == GrValue::kBuffer)
            fCategory = GrReportCategory::FromName(static_cast<const GrValueBuffer*>(category)->GetBytes());
    }
    return fCategory;
}

bool GrRecordConfiguration::GetRelated(GTable<GrRecordConfiguration*>& out) const {
    out = fRelated;
    return !out.IsEmpty();
}

void GrRecordConfiguration::SetRelated(const GTable<GrRecordConfiguration*>& related) { fRelated = related; }

void GrRecordConfiguration::AddRelated(GrRecordConfiguration* configuration) { fRelated.AddUnique(configuration); }

const GTable<GName>& GrRecordConfiguration::GetLoggedVariableNames() {
    if (!fLoggedNames) {
        fLoggedNames = new GTable<GName>(fContext->GetVariableNames());
        for (GrRecordConstants* own : {fConstants, fPending}) {
            if (!own) continue;
            const GTable<GName>& names = own->GetNames();
            for (int32_t i = 0; i < names.Count(); ++i) {
                // Context names A, B and Instances with a constant A and a run value B leave
                // Instances. A constant the message doesn't mention gives -1 and is skipped.
                const int32_t at = fLoggedNames->Find(names[i]);
                if (at >= 0) fLoggedNames->RemoveAt(at);
            }
        }
    }
    return *fLoggedNames;
}

GAObject GrRecordConfiguration::Write(const GADoc& doc) {
    if (!GrRecordConfigStore::ReusePersisted(fPersisted, doc, fStore, this)) {
        GADict dict = GrNewTypedDict(doc, "Configuration", kGAIndirect);
        // Both variables refer to the same dictionary, so the entries put through dict below also
        // show in fPersisted.
        fPersisted = dict;
        dict.Put(GName("Context"), fContext->Write(doc));
        dict.Put(GName("Constants"), fConstants->Write(doc));
        dict.Put(GName("WarningLevel"), fLevel->Write(doc));
        dict.Put(GName("ConfigID"), GANumber(doc, fConfigID, kGADirect));
        dict.Put(GName("AllowSignOff"), fSignOff->Write(doc));
        fStore->RegisterSaved(dict, this);
    }
    // Stands outside the block above because a reused dictionary may lack the entry. The call
    // recurses along the update chain.
    if (fUpdate && !fPersisted.Has(GName("UpdateConfig"))) fPersisted.Put(GName("UpdateConfig"), fUpdate->Write(doc));
    // Written afresh each time: the run may have given a name a new value
    // since the dictionary was made.
    if (fPending && fPending->GetNames().Count() > 0) {
        GADict values(doc, kGADirect);
        const GTable<GName>& names = fPending->GetNames();
        // Get can't return null here: SetOwnedValue refuses null values, so each listed name has
        // one.
        for (int32_t i = 0; i < names.Count(); ++i) values.Put(names[i], fPending->Get(names[i])->Write(doc));
        fPersisted.Put(GName("RunValues"), values);
    }
    return fPersisted;
}
