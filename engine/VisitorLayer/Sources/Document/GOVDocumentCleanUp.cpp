/*
 * Removes leftovers from a document: unused resources, unused named destinations and the certified
 * edit history. The resource fix only marks contents modified, while the other two act once for
 * the whole document in ChangeDocument and return 3 after a change, 0 otherwise. For destinations,
 * the used names and strings are collected from the catalog first; the dictionary is then filtered
 * by name and the name tree pruned bottom-up by string. Pruning consumes its set of used strings,
 * so it has to work on a copy.
 */
#include "GOVDocumentCleanUp.h"

#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocSignals.h"
#include "GAString.h"
#include "GAVGetUsedDests.h"
#include "GOVCheckUnusedDests.h"
#include "GName.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GPair.h"
#include "GSignal.h"
#include "GStringTable.h"
#include "GcwCertifyWorkflowInterface.h"

namespace {

constexpr uint32_t kGOVCleanUpDestsCategory = 0xe3fe0000u;
constexpr uint32_t kGOVCleanUpCWInfoCategory = 0x40000u;

// The bytes of a name-tree key; empty for a key that is no string.
std::string GOVCleanUpKeyText(const GAObject& key) {
    // The empty result stands both for a key of another type and for a string of no bytes. Callers
    // that must tell them apart test the type themselves, as PruneNames does.
    if (key.GetType() != kGAString) return std::string();
    GBuffer bytes;
    GAString(key).GetBytes(bytes);
    return GBufferToStdString(bytes);
}

// A limit of a pruned node: a direct string holding the key's text, so that
// no object is shared between arrays; a key of another type as it is.
GAObject GOVCleanUpLimit(const GAObject& key, const GADoc& doc) {
    if (key.GetType() != kGAString) return key;
    GBuffer bytes;
    GAString(key).GetBytes(bytes);
    return GAString(doc, bytes, kGADirect);
}

// Rewrites the limits in place and only where the node already has an array. A node without
// "Limits", as the root of a name tree is, does not gain one.
void GOVCleanUpSetLimits(const GADict& node, const GAObject& low, const GAObject& high) {
    GAObject limits;
    node.Get(limits, GName("Limits"));
    if (limits.GetType() != kGAArray) return;
    const GAArray array(limits);
    const GADoc doc = node.GetDoc();
    array.Clear();
    array.Append(GOVCleanUpLimit(low, doc));
    array.Append(GOVCleanUpLimit(high, doc));
}

// The element of a kid's "Limits" (0 lower, 1 upper); false when the kid
// has none.
bool GOVCleanUpKidLimit(const GAArray& kids, int32_t index, int32_t which, GAObject& out) {
    GAObject kid;
    kids.Get(kid, index);
    if (kid.GetType() != kGADict) return false;
    GAObject limits;
    GADict(kid).Get(limits, GName("Limits"));
    // An array with fewer than two elements counts as no limits, so index 1 is never read past the
    // end.
    if (limits.GetType() != kGAArray || GAArray(limits).GetCount() < 2) return false;
    GAArray(limits).Get(out, which);
    return true;
}

// One object serves a whole traversal. The set is held by reference, so a key consumed in one leaf
// is gone for all leaves visited later, and the caller sees the consumed set afterwards.
struct GOVCleanUpPruning {
    std::set<std::string>& used;
    std::vector<const GAObjectImp*> path;  // the nodes above, for loops

    GOVChangeRemoveUnusedDests::PruneResult Prune(const GADict& node) {
        GOVChangeRemoveUnusedDests::PruneResult result;
        // The early returns here and below give neither changed nor empty, so the parent keeps the
        // kid and its own limits are not touched on its account.
        for (const GAObjectImp* above : path)
            if (above == node.GetObjectImp()) return result;
        // The root is entered with an empty path, so levels 0 to 63 are handled and a node at
        // level 64 is left alone.
        if (static_cast<int32_t>(path.size()) >= GOVChangeRemoveUnusedDests::kMaxTreeDepth) return result;
        path.push_back(node.GetObjectImp());
        GAObject kids;
        node.Get(kids, GName("Kids"));
        // "Kids" takes precedence: when a node has both arrays, its "Names" is not looked at.
        if (kids.GetType() == kGAArray)
            PruneKids(node, GAArray(kids), result);
        else
            PruneNames(node, result);
        path.pop_back();
        return result;
    }

    void PruneKids(const GADict& node, const GAArray& kids, GOVChangeRemoveUnusedDests::PruneResult& result) {
        // Running from last to first keeps the indexes still to be visited valid after RemoveAt.
        // It also makes the last pair of a repeated key the first one met, which is the one that
        // stays.
        for (int32_t i = kids.GetCount() - 1; i >= 0; --i) {
            GAObject kid;
            kids.Get(kid, i);
            if (kid.GetType() != kGADict) continue;
            const GOVChangeRemoveUnusedDests::PruneResult below = Prune(GADict(kid));
            if (below.changed) result.changed = true;
            // A kid is empty only when this pruning took its last entry. A leaf that had no pairs
            // to begin with reports no change and stays in place.
            if (below.empty) {
                kids.RemoveAt(i);
                result.changed = true;
            }
        }
        if (!result.changed) return;
        if (kids.GetCount() == 0) {
            result.empty = true;
            return;
        }
        // The kids have already corrected their own limits by now, so the new range is the lower
        // limit of the first kid and the upper limit of the last. If either has none, the node
        // keeps its old limits, which may be wider than needed.
        GAObject low, high;
        if (GOVCleanUpKidLimit(kids, 0, 0, low) && GOVCleanUpKidLimit(kids, kids.GetCount() - 1, 1, high))
            GOVCleanUpSetLimits(node, low, high);
    }

    void PruneNames(const GADict& node, GOVChangeRemoveUnusedDests::PruneResult& result) {
        GAObject names;
        node.Get(names, GName("Names"));
        if (names.GetType() != kGAArray) return;
        const GAArray pairs(names);
        // An odd trailing key has no value: it is not a pair and stays.
        for (int32_t i = pairs.GetCount() / 2 * 2 - 2; i >= 0; i -= 2) {
            // With 7 entries the start is 7 / 2 * 2 - 2 = 4, so keys at 4, 2 and 0 are visited and
            // index 6 is left. With 0 or 1 entry the start is -2 and the loop does not run.
            GAObject key;
            pairs.Get(key, i);
            const std::string text = GOVCleanUpKeyText(key);
            // A key that is no string never counts as used, even if the set holds an empty string,
            // and its pair is removed.
            auto found = key.GetType() == kGAString ? used.find(text) : used.end();
            if (found != used.end()) {
                // Consuming the key is what drops duplicates: for keys a, b, a with only "a" used,
                // the last pair is kept, then b and the first a go.
                used.erase(found);
                continue;
            }
            // The value goes first; removing the key first would move the value down to index i.
            pairs.RemoveAt(i + 1);
            pairs.RemoveAt(i);
            result.changed = true;
        }
        if (!result.changed) return;
        if (pairs.GetCount() == 0) {
            result.empty = true;
            return;
        }
        GAObject low, high;
        pairs.Get(low, 0);
        // Finds the last key position. Four entries give 3 / 2 * 2 = 2, and five give 4, the odd
        // trailing key, which thus counts for the upper limit.
        pairs.Get(high, pairs.GetCount() >= 2 ? (pairs.GetCount() - 1) / 2 * 2 : 0);
        GOVCleanUpSetLimits(node, low, high);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Unused resources

GOVChangeCleanRes::GOVChangeCleanRes() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
}

void GOVChangeCleanRes::Register() { GOVRegistry::RegisterPrototype(new GOVChangeCleanRes()); }
GOVisitorBase* GOVChangeCleanRes::Clone() const { return new GOVChangeCleanRes(*this); }
void GOVChangeCleanRes::GetName(GString& out) const { GStringTable::GetString(494025, out); }
void GOVChangeCleanRes::GetDescription(GString& out) const { GStringTable::GetString(494025, out); }

// Returns 0 and logs nothing although the content is marked, since at this point it is not known
// whether any resource will turn out unused.
int32_t GOVChangeCleanRes::ChangeBeginContent(GOContent* object) {
    if (object) object->MarkModified();
    return 0;
}

// ---------------------------------------------------------------------------
// Unused destinations

GOVChangeRemoveUnusedDests::GOVChangeRemoveUnusedDests() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCleanUpDestsCategory);
}

void GOVChangeRemoveUnusedDests::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveUnusedDests()); }
GOVisitorBase* GOVChangeRemoveUnusedDests::Clone() const { return new GOVChangeRemoveUnusedDests(*this); }
void GOVChangeRemoveUnusedDests::GetName(GString& out) const { GStringTable::GetString(492920, out); }
void GOVChangeRemoveUnusedDests::GetDescription(GString& out) const { GStringTable::GetString(492920, out); }
void GOVChangeRemoveUnusedDests::SetUpMessages() { SetMessage(4308496); }

bool GOVChangeRemoveUnusedDests::WriteRecordReport(XAReportRecordCursor& record) {
    // The record's text id is the message id less 4000000; keep the two in step.
    return WriteFixedRecord(record, 308496);
}

GOVChangeRemoveUnusedDests::PruneResult GOVChangeRemoveUnusedDests::PruneNameTree(const GADict& node,
                                                                                  std::set<std::string>& used) {
    GOVCleanUpPruning pruning{used, {}};
    return pruning.Prune(node);
}

int32_t GOVChangeRemoveUnusedDests::ChangeDocument(GODocument* document) {
    if (!document) return 0;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return 0;
    GAVGetUsedDests usedDests;
    GOVCheckUnusedDests::CollectUsed(catalog, usedDests);

    bool removed = false;
    GAObject dests;
    catalog.Get(dests, GName("Dests"));
    if (dests.GetType() == kGADict) {
        const GADict old(dests);
        std::vector<GName> unused;
        {
            // Unused keys are gathered first and removed after the iterator's scope has ended, so
            // the dictionary does not change under the iterator. The initial value of key is only
            // a placeholder for Next to overwrite.
            GADictIterator it(old);
            GName key("Dests");
            GAObject value;
            while (it.Next(key, value))
                if (!usedDests.GetNames().count(GBufferToStdString(key.GetText()))) unused.push_back(key);
        }
        for (const GName& key : unused) old.Remove(key);
        removed = !unused.empty();
    }
    GAObject names;
    catalog.Get(names, GName("Names"));
    if (names.GetType() == kGADict) {
        GAObject tree;
        GADict(names).Get(tree, GName("Dests"));
        if (tree.GetType() == kGADict) {
            // A copy, because pruning erases the strings it finds and usedDests must keep its own
            // set.
            std::set<std::string> used = usedDests.GetStrings();
            // The root stays, emptied or not.
            if (PruneNameTree(GADict(tree), used).changed) {
                // Sent once after the whole tree is done, and only if something changed, so that
                // listeners see the finished tree.
                GSignal<GPair<GADoc, GAObject>>::Get(kGADocNameTreeChanged)
                    ->Send(GPair<GADoc, GAObject>(document->GetGADoc(), tree));
                removed = true;
            }
        }
    }
    if (!removed) return 0;
    LogHit();
    return 3;
}

// ---------------------------------------------------------------------------
// Certified history

GOVChangeRemoveCWInfo::GOVChangeRemoveCWInfo() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCleanUpCWInfoCategory);
}

void GOVChangeRemoveCWInfo::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveCWInfo()); }
GOVisitorBase* GOVChangeRemoveCWInfo::Clone() const { return new GOVChangeRemoveCWInfo(*this); }
void GOVChangeRemoveCWInfo::GetName(GString& out) const { GStringTable::GetString(472550, out); }
void GOVChangeRemoveCWInfo::GetDescription(GString& out) const { GStringTable::GetString(472550, out); }

void GOVChangeRemoveCWInfo::SetUpMessages() {
    // Success and failure need separate configurations because they differ in level as well as in
    // message: success uses the visitor's own level, failure the fixed level 14.
    fRemoved = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRemoved, 4308174);
    fFailed = CreateConfiguration(14);
    SetConfigurationMessage(fFailed, 4309582);
}

bool GOVChangeRemoveCWInfo::WriteRecordReport(XAReportRecordCursor& record) { return WriteFixedRecord(record, 308174); }

int32_t GOVChangeRemoveCWInfo::ChangeDocument(GODocument* document) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    // Without the workflow no document carries a certified history.
    if (!document || !workflow) return 0;
    const GADoc doc = document->GetGADoc();
    if (!workflow->IsCertified(doc)) return 0;
    workflow->RemoveCertification(doc);
    // RemoveCertification's outcome is judged by asking again. If the history is still there, the
    // failure is logged and 0 returned, so the run is not counted as a change.
    if (workflow->IsCertified(doc)) {
        LogConfiguration(fFailed);
        return 0;
    }
    LogConfiguration(fRemoved);
    return 3;
}
