/*
 * Counts the action dictionaries reached from the document catalog by type and reports them, and
 * in a second visitor removes them. Both create a walker, send it through the catalog with a
 * processing strategy and read its totals afterwards. The check filters those totals by its list
 * of excluded type codes, the one setting it saves and loads. The fix keeps the number removed by
 * its latest run and derives from it the result its base class acts on.
 */
#include "GOVActionChecks.h"

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVCountActionsByType.h"
#include "GAVRemoveActions.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVActionTypes.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GName.h"
#include "GrValueNumber.h"

namespace {
constexpr uint32_t kGOVActionChecksCategory = 0xe3fe0000u;
}  // namespace

// ---------------------------------------------------------------------------
// Actions by type

GOVCheckActionsByType::GOVCheckActionsByType(const GTable<int32_t>& excluded) : fExcluded(excluded) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVActionChecksCategory);
}

void GOVCheckActionsByType::Register() { GOVRegistry::RegisterPrototype(new GOVCheckActionsByType()); }

GOVisitorBase* GOVCheckActionsByType::Clone() const {
    GOVCheckActionsByType* clone = new GOVCheckActionsByType(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckActionsByType::GetName(GString& out) const { GStringTable::GetString(433375, out); }
void GOVCheckActionsByType::GetDescription(GString& out) const { GStringTable::GetString(433375, out); }

// Key 1 is also the key LoadParameters reads, so the two must change together.
void GOVCheckActionsByType::SaveParameters(GOValueDict& stored) { stored.PutLongTable(1, fExcluded); }

void GOVCheckActionsByType::LoadParameters(const GOValueDict& stored) {
    // Whatever the getter answers, the integers it read are taken.
    GTable<int32_t> read;
    stored.GetLongTable(1, read);
    // The stored list replaces the current exclusions instead of adding to them; if nothing was
    // read, the list ends up empty and no type is excluded.
    fExcluded.RemoveAll();
    for (int32_t i = 0; i < read.Count(); ++i) fExcluded.Append(read[i]);
}

void GOVCheckActionsByType::SetUpMessages() { SetMessage(4310480); }

void GOVCheckActionsByType::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    GAVCountActionsByType count;
    GADeepProcessingStrategy strategy;
    catalog.Accept(count, strategy);
    if (count.GetTotal() == 0) return;
    GTable<GBuffer> names;
    int32_t total = 0;
    for (int32_t code = 0; code < kActionTypeCount; ++code) {
        // Each remaining type adds one name but all its occurrences: with 3 actions of code 0, 2
        // of code 1 and code 1 excluded, names holds one entry and total is 3.
        if (count.GetCount(code) == 0 || fExcluded.Find(code) >= 0) continue;
        names.Append(GetActionTypeName(code));
        total += count.GetCount(code);
    }
    // Reached with 0 when every action found is of an excluded type; no hit is logged then.
    if (total == 0) return;
    // One hit carrying both values.
    if (LogHitWithTextList(GBuffer("ActionTypes"), names))
        LogValue(GName("NumActions"), GAutoPtr<GrValue>(new GrValueNumber(total)));
}

// ---------------------------------------------------------------------------
// Removal of actions

GOVChangeRemoveActions::GOVChangeRemoveActions() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVActionChecksCategory);
}

void GOVChangeRemoveActions::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveActions()); }

GOVisitorBase* GOVChangeRemoveActions::Clone() const {
    GOVChangeRemoveActions* clone = new GOVChangeRemoveActions(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveActions::GetName(GString& out) const { GStringTable::GetString(492936, out); }
void GOVChangeRemoveActions::GetDescription(GString& out) const { GStringTable::GetString(492936, out); }
void GOVChangeRemoveActions::SetUpMessages() { SetMessage(4308529); }

int32_t GOVChangeRemoveActions::ChangeDocument(GODocument* document) {
    // Reset before the early returns, so that a run without a document or catalog does not show
    // the count of an earlier one.
    fRemoved = 0;
    if (!document) return 0;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return 0;
    GAVRemoveActions remove;
    GAPartialProcessingStrategy strategy(false, false);
    catalog.Accept(remove, strategy);
    fRemoved = remove.GetCount();
    // The low bit of 3 is what GOVChange tests before it logs the change.
    return fRemoved > 0 ? 3 : 0;
}
