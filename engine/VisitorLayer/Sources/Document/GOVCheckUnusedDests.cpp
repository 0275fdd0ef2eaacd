/*
 * Compares the destinations a document defines with those its objects use and logs one hit when a
 * defined one is unused. LogDocument fetches the catalog and HasUnused does the work: CollectUsed
 * first gathers the used names and strings, then the "Dests" dictionary is checked, and last
 * TreeHasUnused walks the name tree. The search stops at the first unused destination. Since the
 * tree walk consumes the set it is given, it works on a copy.
 */
#include "GOVCheckUnusedDests.h"

#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAObject.h"
#include "GAPartialProcessingStrategy.h"
#include "GAString.h"
#include "GAVGetUsedDests.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckUDName = 492454;
constexpr int32_t kGOVCheckUDMessage = 4308448;
constexpr int32_t kGOVCheckUDLine = 308448;

}  // namespace

GOVCheckUnusedDests::GOVCheckUnusedDests() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(3825074176u);
}

void GOVCheckUnusedDests::Register() { GOVRegistry::RegisterPrototype(new GOVCheckUnusedDests()); }

GOVisitorBase* GOVCheckUnusedDests::Clone() const { return new GOVCheckUnusedDests(*this); }

void GOVCheckUnusedDests::GetName(GString& out) const { GStringTable::GetString(kGOVCheckUDName, out); }

void GOVCheckUnusedDests::SetUpMessages() { SetMessage(kGOVCheckUDMessage); }

bool GOVCheckUnusedDests::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVCheckUDLine));
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckUnusedDests::CollectUsed(const GADict& catalog, GAVGetUsedDests& out) {
    GAPartialProcessingStrategy strategy(false, false);
    // `out` is itself the visitor: it is handed to the catalog and holds the result when Accept
    // returns.
    catalog.Accept(out, strategy);
}

bool GOVCheckUnusedDests::TreeHasUnused(const GADict& root, std::set<std::string>& used) {
    // Depth first in array order, without recursion: a tree of any depth
    // costs no stack, and the depth limit and the set of nodes met end a
    // damaged one.
    std::vector<std::pair<GADict, int32_t>> pending;
    GDict<const void*, bool> seen;
    pending.emplace_back(root, 0);
    while (!pending.empty()) {
        const GADict node = pending.back().first;
        const int32_t depth = pending.back().second;
        pending.pop_back();
        // The root has depth 0, so nodes at depth 64 are still read and one at 65 raises the
        // error. The node is tested before it is marked, so meeting it a second time raises the
        // error too.
        if (depth > kMaxTreeDepth || seen.Contains(node.GetObjectImp())) throw GAExWrongObjectType();
        seen.Set(node.GetObjectImp(), true);
        GAObject kids;
        GOVDocumentSupport::ReadEntry(node, GName("Kids"), kids);
        if (kids.GetType() == kGAArray) {
            const GAArray array(kids);
            // Pushed last first, so that the first kid is walked first.
            for (int32_t i = array.GetCount() - 1; i >= 0; --i) {
                GAObject kid;
                if (GOVDocumentSupport::ReadElement(array, i, kid)) pending.emplace_back(GADict(kid), depth + 1);
            }
            // A node with a Kids array is treated as an inner node, and any Names array beside it
            // is not read.
            continue;
        }
        GAObject names;
        GOVDocumentSupport::ReadEntry(node, GName("Names"), names);
        if (names.GetType() != kGAArray) continue;
        const GAArray array(names);
        // Names alternates keys and values, so only even positions are read as keys. With 5
        // elements, keys 0 and 2 are looked up; the last element has no partner and is ignored.
        for (int32_t i = 0; i + 1 < array.GetCount(); i += 2) {
            GAObject key;
            array.Get(key, i);
            GBuffer bytes;
            GAString(key).GetBytes(bytes);
            const auto found = used.find(GBufferToStdString(bytes));
            // The first key that is not in the set settles the answer, and the rest of the tree is
            // not read.
            if (found == used.end()) return true;
            used.erase(found);
        }
    }
    return false;
}

bool GOVCheckUnusedDests::HasUnused(const GADict& catalog) {
    GAVGetUsedDests usedDests;
    CollectUsed(catalog, usedDests);
    GAObject dests;
    GOVDocumentSupport::ReadEntry(catalog, GName("Dests"), dests);
    // A missing or malformed "Dests" dictionary is passed over, and the name tree is still
    // checked.
    if (dests.GetType() == kGADict) {
        GADictIterator it{GADict(dests)};
        GName key("Dests");
        while (it.NextKey(key))
            if (!usedDests.GetNames().count(GBufferToStdString(key.GetText()))) return true;
    }
    GAObject names;
    GOVDocumentSupport::ReadEntry(catalog, GName("Names"), names);
    // Without a name tree there is nothing left to compare, and the dictionary above held no
    // unused name.
    if (names.GetType() != kGADict) return false;
    GAObject tree;
    GOVDocumentSupport::ReadEntry(GADict(names), GName("Dests"), tree);
    if (tree.GetType() != kGADict) return false;
    // TreeHasUnused erases the keys it meets, so it gets a copy of its own.
    std::set<std::string> used = usedDests.GetStrings();
    return TreeHasUnused(GADict(tree), used);
}

void GOVCheckUnusedDests::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    // A document without a usable catalog yields no hit.
    if (!catalog.IsValid()) return;
    if (HasUnused(catalog)) LogHit();
}
